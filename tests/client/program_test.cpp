// The velmora program run as a child process: wave runs against a separately started server
// that carry on from one run to the next, the export, scripts and pictures, and runs that stop
// instead of hanging.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/local_time.h"
#include "engine/core/settings.h"
#include "engine/json/json.h"
#include "engine/render/texture.h"
#include "engine/services/local_notifications.h"
#include "tests/server/support/server_process.h"
#include "tests/support/exported_records.h"
#include "tests/support/fixtures.h"
#include "tests/support/program_run.h"
#include "tests/support/recording_server.h"
#include "tests/support/time_zone.h"

namespace {

using velmora::test::ExportedRecords;
using velmora::test::ProgramRun;
using velmora::test::Quote;
using velmora::test::ReadFile;

// Each test gets its own temporary directory, and the runs inside one test share state only by
// naming the same data directory in it.
class ProgramTest : public ::testing::Test {
 protected:
  std::string Path(const std::string& name) const { return (temp.path() / name).string(); }

  // The dummy SDL drivers let the program run without a display or sound device. The language is
  // fixed to Korean because some tests look for Korean messages in its output.
  ProgramRun Velmora(const std::string& args) {
    return velmora::test::RunProgram(
        std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy LANGUAGE=ko LANG=ko_KR.UTF-8 ") +
            VELMORA_BIN + " " + args,
        temp.path());
  }
  // The stream is a temporary, so the file is flushed and closed at the end of that statement,
  // before a program run reads it.
  std::string Script(const std::string& name, const std::string& text) {
    std::ofstream(Path(name)) << text;
    return Path(name);
  }

  // The wave numbers of a wave table, in order, and the wave counter of its summary.
  static std::vector<int> Waves(const std::string& out) {
    std::vector<int> waves;
    std::istringstream in(out);
    for (std::string l; std::getline(in, l);) {
      std::istringstream words(l);
      int number = 0;
      std::string result;
      // Both a leading number and a known result word are required. The summary "3 waves on seed
      // 7: " also starts with a number, but its second word is "waves", so it is not taken for a
      // table row.
      if ((words >> number >> result) &&
          (result == "victory" || result == "defeat" || result == "stalled"))
        waves.push_back(number);
    }
    return waves;
  }
  // Answers -1 when the mark is missing, which no test can mistake for a wave reached; atoi stops
  // at the first character after the digits.
  static int Counter(const std::string& out) {
    const std::string mark = "wave counter now ";
    size_t at = out.find(mark);
    return at == std::string::npos ? -1 : std::atoi(out.c_str() + at + mark.size());
  }

  velmora::test::TempDir temp;
};

// Plays two runs of three waves with one player directory and one server, and checks that the
// second starts at the wave counter the first one printed. The second run also exports the
// records, which are compared with its own output.
TEST_F(ProgramTest, HeadlessWaveRunsAgainstASeparateServerCarryOnFromTheWaveReached) {
  std::string store = Path("server");
  std::filesystem::create_directories(store);
  velmora::test::ServerProcess server(VELMORA_SERVER_BIN,
                                      {"--data-dir", store, "--assets", velmora::test::AssetsDir()},
                                      Path("server.log"));
  // Without a port there is nothing to connect to, so the test stops here and shows the server's
  // log.
  ASSERT_GT(server.port(), 0) << ReadFile(Path("server.log"));
  // Both runs use this same string, so they share the player directory, the seed and the server;
  // only the export option is added to the second.
  std::string common = "--headless --waves 3 --seed 7 --data-dir " + Quote(Path("player")) +
                       " --server http://127.0.0.1:" + std::to_string(server.port()) +
                       "/tallowmere/";

  ProgramRun first = Velmora(common);
  ASSERT_EQ(first.exit, 0) << first.err;
  EXPECT_NE(first.out.find(" wave  result       time  allies  enemies       coins"),
            std::string::npos)
      << first.out;
  EXPECT_NE(first.out.find("3 waves on seed 7: "), std::string::npos) << first.out;
  std::vector<int> waves = Waves(first.out);
  ASSERT_EQ(waves.size(), 3u) << first.out;
  EXPECT_EQ(waves[0], 1) << "a new player starts at wave 1";
  int reached = Counter(first.out);
  // Has to be past 1, or the check on the second run could not tell carrying on from starting
  // again at wave 1.
  ASSERT_GT(reached, 1);

  ProgramRun second = Velmora(common + " --export " + Quote(Path("records.json")));
  ASSERT_EQ(second.exit, 0) << second.err;
  waves = Waves(second.out);
  ASSERT_EQ(waves.size(), 3u) << second.out;
  EXPECT_EQ(waves[0], reached) << "the second run goes on where the first stopped";

  // The export: the three records, each as its save carries it.
  std::string doc = ReadFile(Path("records.json"));
  // Searching backwards from position 0 can match only at the very start, so this checks how the
  // document begins.
  ASSERT_EQ(doc.rfind("{\"user\":{\"uid\":", 0), 0u) << doc;
  size_t legion = doc.find(",\"unit_card\":{\"listOwnUnit\":"), time = doc.find(",\"time\":{");
  EXPECT_NE(legion, std::string::npos);
  // Fixes the order of the records. A missing unit_card fails here too, as npos is the largest
  // size_t.
  EXPECT_GT(time, legion);
  EXPECT_EQ(doc.find("\"isRecruit\""), std::string::npos) << "what a save never carries";
  ExportedRecords records;
  ASSERT_TRUE(engine::json::FromJson(doc, records).ok()) << doc;
  // The export must show the wave after this run's three waves, not the one it began with.
  EXPECT_EQ(records.user.wave, Counter(second.out));
  EXPECT_EQ(records.user.lv, 1);
  EXPECT_FALSE(records.unit_card.listOwnUnit.empty());
}

// Drives a new player's game by script alone, without a server address. The background and
// foreground pair checks that the game goes on afterwards, since the later commands still have to
// succeed for exit code 0.
TEST_F(ProgramTest, AScriptPlaysTheGameTakesPicturesAndQuits) {
  std::string script = Script("play.script",
                              "# the first minutes of a new player\n"
                              "wait 4\n"
                              "screenshot " +
                                  Path("battle.png") +
                                  "\n"
                                  "background\n"
                                  "foreground\n"
                                  "key Escape\n"
                                  "click-on GameUI\n"
                                  "click 1800 100\n"
                                  "quit\n");
  ProgramRun r = Velmora("--headless --seed 3 --data-dir " + Quote(Path("player")) + " --script " +
                         Quote(script));
  ASSERT_EQ(r.exit, 0) << r.err;
  auto picture = engine::Texture::LoadPng(Path("battle.png"));
  // Stops the test when the file is missing or unreadable, because the lines below dereference the
  // picture.
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->width(), 1280);
  EXPECT_EQ(picture->height(), 720);
  // The battle's sky at the top, the field below: not one flat colour.
  EXPECT_NE(picture->GetPixel(640, 10).ToString(), picture->GetPixel(640, 600).ToString());
}

// Tells the two failures apart by exit code: 2 when the script can't be read, so the game never
// starts, and 3 when a command fails while the game is running.
TEST_F(ProgramTest, ABadScriptIsRefusedBeforeTheGameStartsAndAMissingTargetStopsIt) {
  ProgramRun bad = Velmora("--headless --data-dir " + Quote(Path("p")) + " --script " +
                           Quote(Script("bad.script", "wait 1\n\nclick here\n")));
  EXPECT_EQ(bad.exit, 2);
  EXPECT_NE(bad.err.find("line 3: click needs two numbers"), std::string::npos) << bad.err;
  EXPECT_FALSE(std::filesystem::exists(Path("p/device_id"))) << "refused before anything ran";

  // The same directory can be used again because the refused run left no player in it.
  ProgramRun missing =
      Velmora("--headless --data-dir " + Quote(Path("p")) + " --script " +
              Quote(Script("missing.script", "wait 1\nclick-on Nowhere/At/All\n")));
  // The script reads correctly, as whether an object exists is known only once the click is tried;
  // "wait 1" runs first.
  EXPECT_EQ(missing.exit, 3);
  EXPECT_NE(missing.err.find("line 2: nothing to click at Nowhere/At/All"), std::string::npos)
      << missing.err;
}

// Runs without --headless and without a script: the picture is asked for on the command line,
// together with a count of 40 frames.
TEST_F(ProgramTest, AScreenshotRunDrawsTheAskedFrame) {
  ProgramRun r = Velmora("--data-dir " + Quote(Path("p")) + " --seed 2 --screenshot " +
                         Quote(Path("splash.png")) + " --frames 40");
  ASSERT_EQ(r.exit, 0) << r.err;
  auto picture = engine::Texture::LoadPng(Path("splash.png"));
  ASSERT_TRUE(picture);
  engine::Color centre = picture->GetPixel(640, 300);  // the crest's blue field
  // The margin of 0.2 makes a black, grey or white pixel fail, since their blue and red are equal.
  EXPECT_GT(centre.b, centre.r + 0.2f) << centre.ToString();
}

// Covers three ways a run can get stuck at the start: a server that does not answer, one under
// maintenance, and an address of the wrong kind. Each must end with exit code 2 and its reason on
// the error output.
TEST_F(ProgramTest, AHeadlessRunThatNobodyCanAnswerStopsInsteadOfWaiting) {
  struct Case {
    std::string args;
    std::string says;
  };
  // Answers a request whose path ends in "version" with the maintenance status, and any other
  // request with a bare success, so that only the version check can stop the run.
  velmora::test::RecordingServer maintenance([](const velmora::test::RecordedRequest& req) {
    if (req.path.ends_with("version"))
      return velmora::test::CannedReply{200,
                                        R"({"code":200,"data":{"status":3,"spec_version":1}})"};
    return velmora::test::CannedReply{200, R"({"code":200})"};
  });
  // Nothing listens on the unused port, so the first case fails to connect. The Korean texts match
  // because Velmora sets the language.
  const Case cases[] = {
      {"--server http://127.0.0.1:" + std::to_string(velmora::test::UnusedLoopbackPort()) +
           "/tallowmere/",
       "다시 시도해 주세요."},
      {"--server " + maintenance.origin() + "/tallowmere/", "서버 점검"},
      {"--server ftp://example.invalid/", "not an http(s) address"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    ProgramRun r = Velmora("--headless --waves 1 --data-dir " + Quote(Path("p")) + " " + c.args);
    EXPECT_EQ(r.exit, 2);
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
  }
}

// Compares three views of the same schedule: what the program lists, what this process reads from
// the player's directory, and what a later run leaves there.
TEST_F(ProgramTest, InTheBackgroundTheScheduleIsListedAndTheNextRunStartsItAfresh) {
  // The sign in a POSIX zone is reversed: KST-9 is nine hours ahead of UTC.
  velmora::test::ScopedTimeZone zone("KST-9");  // the game's and the listing's local time
  const std::string player = Path("player");
  ProgramRun away = Velmora("--headless --data-dir " + Quote(player) + " --script " +
                            Quote(Script("away.script", "wait 3\nbackground\nquit\n")));
  ASSERT_EQ(away.exit, 0) << away.err;
  ProgramRun list = Velmora("notifications --data-dir " + Quote(player));
  ASSERT_EQ(list.exit, 0) << list.err;

  // Points this process at the player's directory, so that Scheduled below reads what the child
  // process left there.
  engine::Settings::SetDataDir(player);
  auto scheduled = engine::LocalNotifications::Scheduled();
  ASSERT_FALSE(scheduled.empty());
  EXPECT_NE(list.out.find(std::to_string(scheduled.size()) + " scheduled"), std::string::npos)
      << list.out;
  int offline = 0;
  for (const auto& n : scheduled) {
    // Has to match the program's listing character by character, including the padding to 19 and
    // 12 columns.
    std::string line =
        fmt::format("{:<19}  {:<12}  {} / {}", engine::FormatLocalTime(n.fireTimeMillis), n.channel,
                    n.title, n.text);
    EXPECT_NE(list.out.find(line), std::string::npos) << line << "\n" << list.out;
    if (n.channel == "TIME_REWARD") ++offline;
  }
  EXPECT_EQ(offline, 1) << "the offline reward is always among them";

  // The next run cancels that set when it starts and when it comes back; quitting sends the
  // game to the background once more, which leaves a fresh set, not one added to the old.
  ProgramRun back = Velmora("--headless --data-dir " + Quote(player) + " --script " +
                            Quote(Script("back.script", "wait 3\nbackground\nforeground\nquit\n")));
  ASSERT_EQ(back.exit, 0) << back.err;
  auto fresh = engine::LocalNotifications::Scheduled();
  EXPECT_EQ(fresh.size(), scheduled.size());
  // The highest id of the first set. Any notification left over from that set would have an id no
  // greater than this and fail the check below.
  int lastOfFirstRun = 0;
  for (const auto& n : scheduled) lastOfFirstRun = std::max(lastOfFirstRun, n.id);
  for (const auto& n : fresh) EXPECT_GT(n.id, lastOfFirstRun) << n.title;
  // Each start and each return was reported to the analytics.
  std::string analytics = ReadFile(player + "/analytics.jsonl");
  size_t activations = 0;
  // Moving on by one after each match keeps find from returning the same place for ever.
  for (size_t at = 0; (at = analytics.find("\"type\":\"activate\"", at)) != std::string::npos; ++at)
    ++activations;
  // One for the start of the first run, then two for the second run: its start and its foreground
  // command.
  EXPECT_EQ(activations, 3u) << analytics;
}

}  // namespace
