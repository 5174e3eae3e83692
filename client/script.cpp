/*
 * Turns script text into a list of commands in one pass over its lines. ParseScript cuts out a
 * line, splits it with Words and chooses a branch by the first word; Number, Rest and KeyFromName
 * then check the arguments. The first mistake ends the pass and clears what was gathered, so a
 * caller gets either the whole script or an error with its line number, never a part of a script.
 */
#include "client/script.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <sstream>

namespace {

std::vector<std::string> Words(std::string_view line) {
  std::vector<std::string> out;
  std::istringstream in{std::string(line)};
  // Reading with >> skips runs of whitespace, including the "\r" of a Windows line end, and a
  // blank line gives an empty list.
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

bool Number(const std::string& text, double& out) {
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  // The whole word must be used up: "1.5s" stops at the "s" and is refused. The last test is
  // needed because from_chars accepts "inf" and "nan".
  return ec == std::errc() && p == text.data() + text.size() && std::isfinite(out);
}

// The rest of the line after the command word, trimmed (paths and file names may hold spaces).
std::string Rest(std::string_view line, std::string_view command) {
  // The command is the first word of the line, so the first match is the command itself, even when
  // the path repeats it. In "  click-on Root/A b" it starts at 2 and the rest begins at 10, giving
  // "Root/A b".
  size_t at = line.find(command) + command.size();
  std::string_view rest = line.substr(at);
  while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
  while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t' || rest.back() == '\r'))
    rest.remove_suffix(1);
  return std::string(rest);
}

}  // namespace

// Names are matched with their case: "Tab" is found, "tab" gives None.
engine::KeyCode KeyFromName(std::string_view name) {
  using engine::KeyCode;
  struct Named {
    std::string_view name;
    KeyCode key;
  };
  static const Named kNamed[] = {
      {"Escape", KeyCode::Escape},       {"Return", KeyCode::Return},
      {"Enter", KeyCode::Return},        {"Space", KeyCode::Space},
      {"Backspace", KeyCode::Backspace}, {"Tab", KeyCode::Tab},
      {"LeftArrow", KeyCode::LeftArrow}, {"RightArrow", KeyCode::RightArrow},
      {"UpArrow", KeyCode::UpArrow},     {"DownArrow", KeyCode::DownArrow},
      {"LeftShift", KeyCode::LeftShift}, {"LeftControl", KeyCode::LeftControl},
  };
  for (const Named& n : kNamed)
    if (n.name == name) return n.key;
  // Counts on the letter codes being consecutive: "C" becomes A + 2. The digits and function keys
  // below work the same way.
  if (name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z')
    return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (name[0] - 'A'));
  if (name.size() == 1 && name[0] >= '0' && name[0] <= '9')
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (name[0] - '0'));
  // A lone "F" was already taken as the letter above. "F12" gives F1 + 11, while "F13" and "F1x"
  // fall through to None.
  if (name.size() >= 2 && name[0] == 'F') {
    int n = 0;
    auto [p, ec] = std::from_chars(name.data() + 1, name.data() + name.size(), n);
    if (ec == std::errc() && p == name.data() + name.size() && n >= 1 && n <= 12)
      return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (n - 1));
  }
  return KeyCode::None;
}

ScriptParse ParseScript(std::string_view text) {
  ScriptParse out;
  int number = 0;
  size_t start = 0;
  // With <=, empty text still makes one pass. A last line without a newline moves start to size +
  // 1 and ends the loop: "quit" has 4 characters, so start becomes 5.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    std::string_view line =
        text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    start = end == std::string_view::npos ? text.size() + 1 : end + 1;
    // Counted before blank lines and remarks are skipped, so the number matches the line in an
    // editor.
    ++number;
    std::vector<std::string> w = Words(line);
    if (w.empty() || w[0].starts_with("#")) continue;
    auto fail = [&](const std::string& why) {
      out.error = fmt::format("line {}: {}", number, why);
      out.commands.clear();
    };
    ScriptCommand c;
    c.line = number;
    const std::string& cmd = w[0];
    if (cmd == "wait") {
      c.kind = ScriptCommand::Kind::Wait;
      // The word count is tested first; w[1] may be read only when it exists.
      if (w.size() != 2 || !Number(w[1], c.seconds) || c.seconds < 0) {
        fail("wait needs one number of seconds, 0 or more");
        return out;
      }
    } else if (cmd == "click") {
      c.kind = ScriptCommand::Kind::Click;
      double x = 0, y = 0;
      if (w.size() != 3 || !Number(w[1], x) || !Number(w[2], y)) {
        fail("click needs two numbers, X and Y on the 1920 x 1080 reference screen");
        return out;
      }
      c.x = static_cast<float>(x);
      c.y = static_cast<float>(y);
    } else if (cmd == "click-on") {
      c.kind = ScriptCommand::Kind::ClickOn;
      c.text = Rest(line, cmd);
      if (c.text.empty()) {
        fail("click-on needs an object path such as DontDestroyObject/PopupCanvas/...");
        return out;
      }
    } else if (cmd == "key") {
      c.kind = ScriptCommand::Kind::Key;
      // None stands for both a wrong word count and an unknown name; the message below tells them
      // apart by the count.
      c.key = w.size() == 2 ? KeyFromName(w[1]) : engine::KeyCode::None;
      if (c.key == engine::KeyCode::None) {
        fail(w.size() == 2 ? "unknown key \"" + w[1] + "\"" : "key needs one key name");
        return out;
      }
    } else if (cmd == "background" || cmd == "foreground" || cmd == "quit") {
      c.kind = cmd == "background"   ? ScriptCommand::Kind::Background
               : cmd == "foreground" ? ScriptCommand::Kind::Foreground
                                     : ScriptCommand::Kind::Quit;
      if (w.size() != 1) {
        fail(cmd + " takes nothing after it");
        return out;
      }
    } else if (cmd == "screenshot") {
      c.kind = ScriptCommand::Kind::Screenshot;
      c.text = Rest(line, cmd);
      if (c.text.empty()) {
        fail("screenshot needs a file name");
        return out;
      }
    } else {
      fail("unknown command \"" + cmd + "\"");
      return out;
    }
    out.commands.push_back(std::move(c));
  }
  return out;
}
