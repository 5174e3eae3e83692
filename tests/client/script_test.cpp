/*
 * Checks how ParseScript turns script text into commands, without running any. The first test
 * reads one script with every command and compares the arguments and line numbers; the second
 * gives it bad lines and expects an error that names the line, with no commands kept.
 */
#include "client/script.h"

#include <gtest/gtest.h>

namespace {

using Kind = ScriptCommand::Kind;

// The text also mixes in a comment, a blank line, a CRLF ending and a last line without a newline.
TEST(Script, EveryCommandReadsWithItsArguments) {
  ScriptParse p = ParseScript(
      "# a comment\n"
      "wait 1.5\n"
      "\n"
      "click 960 540\n"
      "click-on DontDestroyObject/PopupCanvas/PopupAnchor/PopupCommon/Window/Buttons/Confirm\n"
      "click-on MessagePop/Window/Buttons/Button1\r\n"
      "key Escape\n"
      "key F5\n"
      "key 7\n"
      "background\n"
      "foreground\n"
      "screenshot shots/game in play.png\n"
      "quit");
  ASSERT_TRUE(p.ok()) << p.error;
  // Thirteen lines, less the comment and the blank one.
  ASSERT_EQ(p.commands.size(), 11u);
  EXPECT_EQ(p.commands[0].kind, Kind::Wait);
  EXPECT_DOUBLE_EQ(p.commands[0].seconds, 1.5);
  // Line numbers count from 1 and include skipped lines, so wait is on 2 and click on 4.
  EXPECT_EQ(p.commands[0].line, 2);
  EXPECT_EQ(p.commands[1].kind, Kind::Click);
  EXPECT_FLOAT_EQ(p.commands[1].x, 960.0f);
  EXPECT_EQ(p.commands[1].line, 4);
  EXPECT_EQ(p.commands[2].text,
            "DontDestroyObject/PopupCanvas/PopupAnchor/PopupCommon/Window/Buttons/Confirm");
  // The carriage return must not end up in the path.
  EXPECT_EQ(p.commands[3].text, "MessagePop/Window/Buttons/Button1");
  EXPECT_EQ(p.commands[4].key, engine::KeyCode::Escape);
  EXPECT_EQ(p.commands[5].key, engine::KeyCode::F5);
  EXPECT_EQ(p.commands[6].key, engine::KeyCode::Alpha7);
  EXPECT_EQ(p.commands[7].kind, Kind::Background);
  EXPECT_EQ(p.commands[8].kind, Kind::Foreground);
  // A file name runs to the end of the line, spaces included.
  EXPECT_EQ(p.commands[9].text, "shots/game in play.png");
  EXPECT_EQ(p.commands[10].kind, Kind::Quit);
}

TEST(Script, ABadLineIsRefusedByItsNumber) {
  struct Case {
    const char* text;
    const char* error;
  };
  // The nan case matters because nan compares false with everything, so a check for negative
  // values alone would let it through.
  const Case cases[] = {
      {"wait\n", "line 1: wait needs"},
      {"wait 1\nwait -2\n", "line 2: wait needs"},
      {"wait soon", "line 1: wait needs"},
      {"wait nan", "line 1: wait needs"},
      {"click 10\n", "line 1: click needs two numbers"},
      {"\n\nclick 1 2 3", "line 3: click needs"},
      {"click-on\n", "line 1: click-on needs an object path"},
      {"key\n", "line 1: key needs one key name"},
      {"key Hyper\n", "line 1: unknown key \"Hyper\""},
      {"key F13\n", "line 1: unknown key"},
      {"quit now\n", "line 1: quit takes nothing"},
      {"screenshot\n", "line 1: screenshot needs a file name"},
      {"# fine\njump 3\n", "line 2: unknown command \"jump\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ScriptParse p = ParseScript(c.text);
    EXPECT_FALSE(p.ok());
    // Matches only at the start, so a case may give just the beginning of the message.
    EXPECT_EQ(p.error.rfind(c.error, 0), 0u) << p.error;
    // Good lines before the bad one are dropped too, as with "wait 1" ahead of "wait -2".
    EXPECT_TRUE(p.commands.empty());
  }
}

}  // namespace
