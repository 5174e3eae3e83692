/*
 * Settles which language the game speaks and answers texts, fonts and name lists for it. On
 * attach, lan comes from the stored preference or from the device's locale, then the fonts and
 * word lists are set up; a coroutine begun in Start later replaces lan with the user record's
 * choice and stores that for the next run. The message getters look lan up in one table at the
 * moment of the call, so they follow a change at once. The word lists feed opponent names and the
 * nickname check.
 */
#include "game/data/language_manager.h"

#include <cctype>
#include <optional>
#include <string>

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/services/device_info.h"
#include "engine/ui/font.h"
#include "game/app/ostrel_utils.h"
#include "game/app/preference.h"
#include "game/data/data_manager.h"

namespace {

// The fixed system messages; columns in the order EN, KR, TC, SC, JP.
enum Msg {
  // Each value is a row number in kMessages, so a new message must take the same place in both
  // lists; otherwise the getters after it answer with a neighbour's text.
  kNeedUpdate,
  kConfirm,
  kServerCheck,
  kAccountLocked,
  kNeedDownloadFromStore,
  kNeedNewVersion,
  kContactUS,
  kNeedLogin,
  kDuplicatedDevice,
  kCheckingData,
  kDownloadData,
  kLoginToServer,
  kWelcome,
  kTryAgain,
  kGoogleLogin,
  kAppleLogin,
  kGuestLogin,
  kStart,
  // Must stay last, since its value is the table's row count. A value added without its row leaves
  // null pointers in the table, and Message cannot build a string from null.
  kMsgCount
};

// One row per message, named by the getter that answers it.
constexpr const char* kMessages[kMsgCount][5] = {
    // GetNeedUpdateText
    {"A new version has been released. Please update.",
     "새로운 버전이 출시되었습니다. 업데이트 해주세요.", "新版本已經發布。請更新。",
     "新版本已经发布。请更新。",
     "新しいバージョンがリリースされました。アップデートしてください。"},
    // GetConfirmText
    {"OKAY", "확인", "檢查一下", "检查一下", "確認"},
    // GetServerCheckText
    {"Sorry. The server is currently being checked.", "죄송합니다. 현재 서버 점검 중입니다.",
     "不好意思 當前正在檢查服務器。", "不好意思 当前正在检查服务器。",
     "申し訳ありません。現在のサーバーメンテナンス中です。"},
    // GetAccountLockedText
    {"Your account has been suspended.", "계정이 정지되었습니다.", "您的帳戶已被暫停。",
     "您的帐户已被暂停。", "アカウントが停止されました。"},
    // GetNeedDownloadFromStoreText
    {"Please download the app from the store.", "스토어에 정식으로 앱을 다운로드 받아주세요.",
     "請從商店下載該應用程序。", "请从商店下载该应用程序。",
     "ストアからアプリをダウンロードしてください。"},
    // GetNeedNewVersionText
    {"Restart to apply the new data version.", "신규 데이터 패치를 위해 재시작 합니다.",
     "將重新開始以套用新版本的資料。", "为加载新版本的数据，即将重启游戏。",
     "新しいバージョンのデータを適用するため、再起動します"},
    // GetContactUSText
    {"Contact us", "문의 하기", "聯繫我們", "联系我们", "お問い合わせ"},
    // GetNeedLoginText
    {"Reconnection is required.", "재접속이 필요합니다.", "需要重新連接。", "需要重新连接。",
     "再接続が必要です。"},
    // GetDuplicatedDeviceText
    {"A connection was detected from another device.", "다른기기에서 접속이 감지 되었습니다.",
     "從另一台設備檢測到連接。", "从另一台设备检测到连接。",
     "他の機器からの接続が検出されました。"},
    // GetCheckingDataText
    {"Checking Data..", "데이터 체크중..", "正在檢查數據..", "正在检查数据..",
     "データをチェックしています.."},
    // GetDownloadDataText
    {"Download Data...", "데이터 다운로드 중...", "下載數據...", "下载数据...",
     "データをダウンロード..."},
    // GetLoginToServerText
    {"Login to Server....", "서버에 로그인 중....", "登錄到服務器....", "登录到服务器....",
     "サーバーにログイン...."},
    // GetWelcomeText
    {"Welcome to Velmora.", "Velmora에 오신걸 환영합니다.", "歡迎來到Velmora。",
     "欢迎来到Velmora。", "Velmoraへようこそ。"},
    // GetTryAgainText
    {"Please try again.", "다시 시도해 주세요.", "請再試一遍。", "请再试一遍。",
     "もう一度やり直してください。"},
    // GetGoogleLoginText
    {"Sign in with Google Play", "구글 로그인", "在與谷歌播放", "在与谷歌播放",
     "Google Playのアカウントでサインイン"},
    // GetAppleLoginText
    {"Sign in with Apple", "애플 로그인", "登錄與蘋果", "登录与苹果", "アップルでサインイン"},
    // GetGuestLoginText
    {"Play as Guest", "게스트 플레이", "扮演客戶", "扮演客户", "ゲストとして遊ぶ"},
    // GetStartText
    {"START", "시작 하기", "開始", "开始", "開始"},
};

// The cast to unsigned char is needed because tolower is undefined for negative values, which
// bytes of UTF-8 text can be where char is signed. In the default "C" locale only A to Z change,
// so Korean or Japanese text passes through intact.
std::string AsciiLower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

// --- language choice

std::string LanguageManager::DeviceLanguage() {
  return engine::DeviceInfo::SystemLanguage();
}

::Language LanguageManager::RecommandFor(std::string_view locale) {
  // Brings the different spellings of a locale to one form before comparing: "zh-Hant-TW" becomes
  // "zh_hant_tw", and "ko_KR.UTF-8" becomes "ko_kr" once the encoding is cut off.
  std::string tag = AsciiLower(locale);
  for (char& c : tag)
    if (c == '-') c = '_';
  // Without a "." or "@" the search gives npos, and substr then keeps the whole tag.
  tag = tag.substr(0, tag.find_first_of(".@"));
  std::string language = tag.substr(0, tag.find('_'));
  if (language == "ko") return ::Language::KR;
  if (language == "ja") return ::Language::JP;
  if (language == "zh") {
    // Starts at the underscore after "zh", so that the first part is also preceded by one: "zh_tw"
    // leaves "_tw".
    std::string rest = tag.size() > 2 ? tag.substr(2) : std::string();
    // Matches a whole part of the tag, not just its beginning: "_mo" counts when the text ends
    // there or another underscore follows, but not inside "_mong".
    auto has = [&rest](std::string_view part) {
      std::string key = "_" + std::string(part);
      size_t at = rest.find(key);
      return at != std::string::npos &&
             (at + key.size() == rest.size() || rest[at + key.size()] == '_');
    };
    // The script, when named, decides; otherwise the regions that write traditional Chinese.
    if (has("hans")) return ::Language::SC;
    // A tag such as "zh-Hans-HK" has already returned SC above, so a region is consulted only when
    // simplified script was not named.
    if (has("hant") || has("tw") || has("hk") || has("mo")) return ::Language::TC;
    // Plain "zh" and regions such as "zh_CN" or "zh_SG" end here.
    return ::Language::SC;
  }
  // Also the answer for an empty locale, when the device's language is unknown.
  return ::Language::EN;
}

::Language LanguageManager::GetRecommand() {
  return RecommandFor(DeviceLanguage());
}

// --- lifecycle

void LanguageManager::AttachSingleton() {
  GameObjectSingleton<LanguageManager>::AttachSingleton();
  // The device's recommendation is worked out on each attach, even when a stored number then takes
  // its place.
  int stored = Preference::LoadPreference(Pref::LANGUAGE, static_cast<int>(GetRecommand()));
  // A number that names no language (an edited or foreign preference file) is not kept.
  lan = IsLanguageValue(stored) ? static_cast<::Language>(stored) : GetRecommand();
  SetupFonts();
  LoadWordLists();
}

// The user record is not needed for the first screens: until the coroutine gets it, the language
// chosen in AttachSingleton applies.
void LanguageManager::Start() {
  StartCoroutine(TakeUserLanguage());
}

engine::Coroutine LanguageManager::TakeUserLanguage() {
  // The condition tests the instance as well as the loaded flag, because the data manager may not
  // exist yet when waiting begins.
  co_await engine::WaitUntil{[] {
    const DataManager* data = DataManager::Instance();
    return data && data->IsDataLoaded();
  }};
  // Fetched afresh, as the pointer inside the wait condition is local to it.
  DataManager* data = DataManager::Instance();
  const ::UserData* user = data ? data->UserData() : nullptr;
  if (!user) co_return;
  std::optional<::Language> chosen = ParseLanguage(user->lan.str());
  // An unknown or differently cased name, such as "en", leaves both lan and the stored preference
  // as they were.
  if (!chosen) {
    engine::Log::Warning("LanguageManager: the user record names no known language (\"{}\")",
                         user->lan.str());
    co_return;
  }
  lan = *chosen;
  // Stored as the number, which AttachSingleton reads back on the next start before the user
  // record is available.
  Preference::SavePreference(Pref::LANGUAGE, static_cast<int>(lan));
}

void LanguageManager::SetupFonts() {
  std::optional<std::string> found = engine::Font::FindCjkFontFile();
  if (!found) {
    // A non-empty name means a font was set by hand but not found, so the log names that file
    // instead of advising an installation.
    if (std::string chosen = engine::Font::ChosenFontFile(); !chosen.empty()) {
      engine::Log::Error("LanguageManager: the font file {} (setting font) does not exist", chosen);
    } else {
      engine::Log::Error(
          "LanguageManager: no font for the game's texts was found; install the Noto CJK fonts "
          "({}) or name the file in the setting font ($VELMORA_FONT)",
          engine::Font::kCjkFontFileName);
    }
  }
  // With no font found, the four fonts still get their names and faces but an empty file, so
  // IsValid is false for them and startup goes on.
  std::string file = found.value_or(std::string());
  auto make = [&file](const char* name, int face) { return LanguageFont{name, file, face}; };
  fontJP = make("NotoSansCJK-JP", kFaceJP);
  fontKR = make("NotoSansCJK-KR", kFaceKR);
  fontCN_SC = make("NotoSansCJK-SC", kFaceSC);
  // Latin is the same in every face; the Korean one also draws the game's Korean texts.
  fontEN = make("NotoSansCJK-EN", kFaceKR);
}

// Cuts one line off the front of text per pass. For "name\nAnn\nBob\n\nCid" the result is Ann and
// Bob: the header is dropped and the empty line ends the list before Cid.
std::vector<std::string> LanguageManager::ParseWordList(std::string_view text) {
  std::vector<std::string> out;
  bool header = true;
  while (!text.empty()) {
    // A last line without a newline gives npos; substr then takes all that remains, and text is
    // emptied to end the loop.
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    // Must come before the test for an empty line, because in a file with Windows line ends a
    // blank line still holds "\r".
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Comes before the test for an empty line, so a blank first line counts as the header and does
    // not end the list.
    if (header) {
      header = false;
      continue;
    }
    if (line.empty()) break;
    out.emplace_back(line);
  }
  return out;
}

void LanguageManager::LoadWordLists() {
  auto load = [](const std::string& path, std::vector<std::string>& into) {
    std::optional<std::string> text = engine::Resources::LoadText(path);
    if (!text) {
      engine::Log::Error("LanguageManager: the word list {} is missing", path);
      return;
    }
    // Appends to the list and does not replace what it already holds.
    for (auto& word : ParseWordList(*text)) into.push_back(std::move(word));
  };
  load(nameEnAsset, names);
  // The forbidden words are loaded once per manager. The flag is set even when the file is
  // missing, so a later call does not try again.
  if (!badNamesLoaded_) {
    load(badEnAsset, badNames);
    badNamesLoaded_ = true;
  }
}

// --- texts

const LanguageFont& LanguageManager::GetFont() const {
  switch (lan) {
    case ::Language::EN:
      return fontEN;
    case ::Language::TC:
    case ::Language::JP:
      return fontJP;
    case ::Language::SC:
      return fontCN_SC;
    default:
      return fontKR;
  }
}

std::string LanguageManager::GetText(int) const {
  return {};
}

// Language numbers start at EN = 1 and columns at 0, hence the minus one: SC is 4 and reads column
// 3, while NONE gives -1 and the empty text. The id is not checked, so it must be a Msg below
// kMsgCount.
std::string LanguageManager::Message(int id) const {
  int column = static_cast<int>(lan) - 1;
  if (column < 0 || column >= 5) return {};
  return kMessages[id][column];
}

// Like the getters below, returns a fresh copy in the language of the moment; text already put on
// screen stays as it was until it is set again.
std::string LanguageManager::GetNeedUpdateText() const {
  return Message(kNeedUpdate);
}
std::string LanguageManager::GetConfirmText() const {
  return Message(kConfirm);
}
std::string LanguageManager::GetServerCheckText() const {
  return Message(kServerCheck);
}
std::string LanguageManager::GetAccountLockedText() const {
  return Message(kAccountLocked);
}
std::string LanguageManager::GetNeedDownloadFromStoreText() const {
  return Message(kNeedDownloadFromStore);
}
std::string LanguageManager::GetNeedNewVersionText() const {
  return Message(kNeedNewVersion);
}
std::string LanguageManager::GetContactUSText() const {
  return Message(kContactUS);
}
std::string LanguageManager::GetNeedLoginText() const {
  return Message(kNeedLogin);
}
std::string LanguageManager::GetDuplicatedDeviceText() const {
  return Message(kDuplicatedDevice);
}
std::string LanguageManager::GetCheckingDataText() const {
  return Message(kCheckingData);
}
std::string LanguageManager::GetDownloadDataText() const {
  return Message(kDownloadData);
}
std::string LanguageManager::GetLoginToServerText() const {
  return Message(kLoginToServer);
}
std::string LanguageManager::GetWelcomeText() const {
  return Message(kWelcome);
}
std::string LanguageManager::GetTryAgainText() const {
  return Message(kTryAgain);
}
std::string LanguageManager::GetGoogleLoginText() const {
  return Message(kGoogleLogin);
}
std::string LanguageManager::GetAppleLoginText() const {
  return Message(kAppleLogin);
}
std::string LanguageManager::GetGuestLoginText() const {
  return Message(kGuestLogin);
}
std::string LanguageManager::GetStartText() const {
  return Message(kStart);
}

// Does not depend on lan, so a language has the same name whichever one is current.
std::string LanguageManager::GetLanguageNameText(::Language language) {
  switch (language) {
    case ::Language::EN:
      return "ENGLISH";
    case ::Language::KR:
      return "한국어";
    case ::Language::TC:
      return "繁體中文";
    case ::Language::SC:
      return "简体中文";
    case ::Language::JP:
      return "日本語";
    default:
      return {};
  }
}

std::string LanguageManager::GetSecText() const {
  switch (lan) {
    case ::Language::EN:
      return "sec";
    case ::Language::KR:
      return "초";
    case ::Language::TC:
    case ::Language::SC:
    case ::Language::JP:
      return "秒";
    default:
      return {};
  }
}

// The rank is used as given, without a range check; for NONE the result is empty.
std::string LanguageManager::GetRankingText(int rank) const {
  std::string n = std::to_string(rank);
  switch (lan) {
    case ::Language::EN:
      if (rank == 1) return "1st";
      if (rank == 2) return "2nd";
      if (rank == 3) return "3rd";
      return n + "th";
    case ::Language::KR:
      return n + "위";
    case ::Language::TC:
    case ::Language::SC:
      return "第" + n + "名";
    case ::Language::JP:
      return n + "位";
    default:
      return {};
  }
}

std::string LanguageManager::GetGradeString(int grade) const {
  if (grade >= 0 && grade <= 4) return {};
  return "NONE";
}

std::string LanguageManager::GetAIName() const {
  return Ostrel::Utils::RandomPick(names).value_or(std::string{});
}

// Compares in both directions after lowering ASCII letters. With the word "abcd", the nickname
// "xABCDx" is refused because it contains the word, and "bc" because the word contains it. Very
// short nicknames are therefore refused easily, and an empty one is refused as soon as the list
// holds one non-empty word.
bool LanguageManager::CanUseNick(std::string_view nickName) const {
  std::string nick = AsciiLower(nickName);
  for (const std::string& word : badNames) {
    // An empty word is found inside every nickname and would refuse them all.
    if (word.empty()) continue;
    std::string w = AsciiLower(word);
    if (w.find(nick) != std::string::npos || nick.find(w) != std::string::npos) return false;
  }
  // Also reached when the list is empty, for instance because its file was missing; every nickname
  // is then accepted.
  return true;
}
