/*
 * Checks which language the game picks and the texts, fonts and word lists that follow from it. At
 * creation the language comes from a saved preference, or from the device's locale if there is no
 * usable one; once the player's data is loaded, the next frame takes over the language in the user
 * record and saves it as the preference. The tests control these sources through environment
 * variables, a preference store reset around each test, and a data manager made by hand. Where the
 * choice itself is not under test, they set the manager's language directly and read its answers.
 */
#include "game/data/language_manager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>

#include "engine/core/construction_scope.h"
#include "engine/core/game_object.h"
#include "engine/core/resources.h"
#include "engine/core/settings.h"
#include "engine/storage/preference_store.h"
#include "game/app/preference.h"
#include "game/data/data_manager.h"
#include "tests/support/fixtures.h"

namespace {

// Sets the locale environment for one test and puts the old one back afterwards.
class ScopedLocale {
 public:
  explicit ScopedLocale(std::initializer_list<std::pair<const char*, const char*>> values) {
    // All four variables are saved and cleared, not just those the test sets, so the locale of the
    // machine running the tests cannot influence the result.
    for (const char* name : kNames) {
      const char* old = std::getenv(name);
      // An unset variable is kept as an empty optional, because restoring it as a set variable
      // with no text would not be the same state.
      saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
      unsetenv(name);
    }
    for (const auto& [name, value] : values) setenv(name, value, 1);
  }
  // A copy would restore the environment a second time, at the wrong moment.
  ScopedLocale(const ScopedLocale&) = delete;
  ScopedLocale& operator=(const ScopedLocale&) = delete;
  ~ScopedLocale() {
    for (const auto& [name, value] : saved_) {
      if (value)
        setenv(name.c_str(), value->c_str(), 1);
      else
        unsetenv(name.c_str());
    }
  }

 private:
  static constexpr const char* kNames[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
  std::map<std::string, std::optional<std::string>> saved_;
};

class LanguageManagerTest : public velmora::test::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    // A language saved by an earlier test would otherwise win over the device's language here.
    engine::PreferenceStore::ResetDefault();
    assets_ = engine::Resources::AssetsPath();
  }
  void TearDown() override {
    // Overrides and the assets path belong to the whole process, so whatever a test changed is
    // undone for the ones that follow.
    engine::Settings::ClearOverrides();
    engine::Resources::SetAssetsPath(assets_);
    WorldTest::TearDown();
    engine::PreferenceStore::ResetDefault();
  }

  LanguageManager* MakeManager(const std::string& names = "words/names_en.txt",
                               const std::string& bad = "words/bad_words_en.txt") {
    // The scope stays open until the function returns, so the component's start-up happens after
    // both asset names are set. Callers rely on this: they read the word lists right after the
    // call, without running a frame.
    engine::ConstructionScope scope;
    auto* m = engine::GameObject::Create("DontDestroyObject")->AddComponent<LanguageManager>();
    m->nameEnAsset = names;
    m->badEnAsset = bad;
    return m;
  }

 private:
  std::string assets_;
};

// The language part must match as a whole, so "kok" is not taken for "ko". Both "_" and "-"
// separate the parts, and a trailing encoding or modifier is ignored. For Chinese a script decides
// first, then the region; with neither, it is Simplified. Languages the game does not have fall
// back to English.
TEST_F(LanguageManagerTest, RecommendedLanguageFromTheLocale) {
  struct Case {
    const char* locale;
    Language lan;
  } cases[] = {
      {"ko_KR.UTF-8", Language::KR}, {"ko", Language::KR},
      {"kok_IN", Language::EN},      {"ja_JP.UTF-8", Language::JP},
      {"zh_CN.UTF-8", Language::SC}, {"zh_SG", Language::SC},
      {"zh-Hans", Language::SC},     {"zh", Language::SC},
      {"zh_TW.UTF-8", Language::TC}, {"zh_HK", Language::TC},
      {"zh-Hant-TW", Language::TC},  {"zh_MO.Big5", Language::TC},
      // A named script wins over the region.
      {"zh-Hans-HK", Language::SC},  {"zh_Hans_TW", Language::SC},
      {"zh-Hans-MO", Language::SC},  {"zh-Hant-CN", Language::TC},
      {"en_US.UTF-8", Language::EN}, {"fr_FR@euro", Language::EN},
      {"C", Language::EN},           {"", Language::EN},
  };
  for (const Case& c : cases) EXPECT_EQ(LanguageManager::RecommandFor(c.locale), c.lan) << c.locale;
}

TEST_F(LanguageManagerTest, DeviceLanguageFollowsTheLocaleVariablesInOrder) {
  {
    // LANGUAGE may hold a list separated by colons. Its first entry is the one used, and it goes
    // before LC_ALL and LANG.
    ScopedLocale env({{"LANGUAGE", "ja:en"}, {"LC_ALL", "ko_KR.UTF-8"}, {"LANG", "en_US"}});
    EXPECT_EQ(LanguageManager::DeviceLanguage(), "ja");
    EXPECT_EQ(LanguageManager::GetRecommand(), Language::JP);
  }
  {
    // LC_ALL is preferred to LANG, so the answer is Traditional Chinese and not Korean.
    ScopedLocale env({{"LANGUAGE", ""}, {"LC_ALL", "zh_TW.UTF-8"}, {"LANG", "ko_KR.UTF-8"}});
    EXPECT_EQ(LanguageManager::GetRecommand(), Language::TC);
  }
  {
    // LC_MESSAGES comes before LANG in the same way.
    ScopedLocale env({{"LC_MESSAGES", "ko_KR.UTF-8"}, {"LANG", "en_US.UTF-8"}});
    EXPECT_EQ(LanguageManager::GetRecommand(), Language::KR);
  }
  {
    ScopedLocale env({});
    EXPECT_EQ(LanguageManager::DeviceLanguage(), "");
    EXPECT_EQ(LanguageManager::GetRecommand(), Language::EN);
  }
}

TEST_F(LanguageManagerTest, NewPlayerOnASimplifiedChineseDevice) {
  ScopedLocale env({{"LANG", "zh_CN.UTF-8"}});
  auto* data = engine::GameObject::Create("Data")->AddComponent<DataManager>();
  LanguageManager* lm = MakeManager();
  EXPECT_EQ(lm->Language(), Language::SC);  // no preference yet: the device's language

  // The data store fills a new player's language with the recommended one.
  UserData user;
  // The record holds the language by its short name, not by its number; the preference holds the
  // number.
  user.lan = LanguageName(LanguageManager::GetRecommand());
  data->SetUserData(user);
  EXPECT_EQ(data->UserData()->lan, "SC");
  // The record is already set during these frames, but it must not be taken over before
  // isDataLoaded is true. Reading the preference with a default of -1 shows that nothing has been
  // saved either.
  Frames(3);
  EXPECT_EQ(lm->Language(), Language::SC);
  EXPECT_EQ(Preference::LoadPreference(Pref::LANGUAGE, -1), -1);  // waits for the loaded flag

  // With the flag set, one frame is enough for the manager to adopt the record's language and save
  // it.
  data->isDataLoaded = true;
  Frames(1);
  EXPECT_EQ(lm->Language(), Language::SC);
  // Comparing addresses shows that GetFont returns the member itself and not merely an equal font.
  EXPECT_EQ(&lm->GetFont(), &lm->fontCN_SC);
  EXPECT_EQ(lm->GetRankingText(2), "第2名");
  EXPECT_EQ(Preference::LoadPreference(Pref::LANGUAGE, -1), static_cast<int>(Language::SC));
}

TEST_F(LanguageManagerTest, TheUserRecordDecidesOnceDataIsLoaded) {
  // The three sources name three languages, English for the device, Korean for the preference and
  // Japanese for the record, so each answer tells which source won.
  ScopedLocale env({{"LANG", "en_US.UTF-8"}});
  Preference::SavePreference(Pref::LANGUAGE, static_cast<int>(Language::KR));
  auto* data = engine::GameObject::Create("Data")->AddComponent<DataManager>();
  LanguageManager* lm = MakeManager();
  EXPECT_EQ(lm->Language(), Language::KR);  // the device preference first

  UserData user;
  user.lan = "JP";
  data->SetUserData(user);
  data->isDataLoaded = true;
  Frames(1);
  EXPECT_EQ(lm->Language(), Language::JP);
  // The number itself is written out because it is what stays in the player's preferences;
  // renumbering the languages would make saved values mean something else.
  EXPECT_EQ(Preference::LoadPreference(Pref::LANGUAGE, -1), 5);
}

TEST_F(LanguageManagerTest, UnusableLanguagesAreNotTakenOver) {
  ScopedLocale env({{"LANG", "ko_KR.UTF-8"}});
  // A number outside the known languages is treated as no preference, so the device's Korean is
  // used.
  Preference::SavePreference(Pref::LANGUAGE, 42);  // names no language
  auto* data = engine::GameObject::Create("Data")->AddComponent<DataManager>();
  LanguageManager* lm = MakeManager();
  EXPECT_EQ(lm->Language(), Language::KR);

  UserData user;
  // An unknown name in the record leaves the current language in place and is named in a warning.
  // The saved preference is not touched, so it still reads 42 below.
  user.lan = "Klingon";
  data->SetUserData(user);
  data->isDataLoaded = true;
  Frames(1);
  EXPECT_EQ(lm->Language(), Language::KR);
  EXPECT_TRUE(log().ContainsWarning("Klingon"));
  EXPECT_EQ(Preference::LoadPreference(Pref::LANGUAGE, -1), 42);
}

TEST_F(LanguageManagerTest, FontsPerLanguage) {
  const std::string font = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
  // The expected faces depend on this font collection, so the test is skipped on machines without
  // it.
  if (!std::filesystem::exists(font)) GTEST_SKIP() << "fonts-noto-cjk is not installed";
  LanguageManager* lm = MakeManager();
  EXPECT_TRUE(log().Errors().empty());
  struct Case {
    Language lan;
    // A pointer to member lets each row name the font it expects, which is then compared by
    // address.
    LanguageFont LanguageManager::*font;
    int face;
  } cases[] = {
      {Language::EN, &LanguageManager::fontEN, LanguageManager::kFaceKR},
      {Language::KR, &LanguageManager::fontKR, LanguageManager::kFaceKR},
      {Language::TC, &LanguageManager::fontJP, LanguageManager::kFaceJP},
      {Language::SC, &LanguageManager::fontCN_SC, LanguageManager::kFaceSC},
      {Language::JP, &LanguageManager::fontJP, LanguageManager::kFaceJP},
      {Language::NONE, &LanguageManager::fontKR, LanguageManager::kFaceKR},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(LanguageName(c.lan));
    // Setting the field directly bypasses the preference and the user record, so all languages can
    // be tried on one manager.
    lm->lan = c.lan;
    const LanguageFont& f = lm->GetFont();
    EXPECT_EQ(&f, &(lm->*c.font));
    EXPECT_TRUE(f.IsValid());
    EXPECT_TRUE(std::filesystem::is_regular_file(f.file));
    EXPECT_EQ(f.faceIndex, c.face);
  }
}

TEST_F(LanguageManagerTest, AMissingFontFileIsReportedNotFatal) {
  // The override has to come before the manager is made, because the font file is looked up during
  // its creation and the error is logged there.
  engine::Settings::Override("font", (dataDir() / "no-such-font.ttc").string());
  LanguageManager* lm = MakeManager();
  EXPECT_TRUE(log().ContainsError("no-such-font.ttc"));
  EXPECT_FALSE(lm->GetFont().IsValid());
  // Fixed messages do not depend on a usable font.
  EXPECT_EQ(lm->GetConfirmText(), "OKAY");  // texts still work
}

// A text element and font shaped like the interface's.
struct FakeFont {
  std::string fontName;
  const std::string& name() const { return fontName; }
  // The face's number indexes the table, so the names must stay in the order of the engine's
  // FontFace values. Each call makes a new object, so two results for one face are equal by name
  // but not by pointer.
  static std::shared_ptr<FakeFont> Get(engine::FontFace face) {
    static const char* names[] = {"JP", "KR", "SC", "TC"};
    return std::make_shared<FakeFont>(FakeFont{names[static_cast<int>(face)]});
  }
};

struct FakeText {
  std::shared_ptr<FakeFont> current;
  std::string shown = "old";
  // Counts how often a font is put on, which the element's final state alone could not show.
  int fontChanges = 0;
  bool fail = false;
  const std::shared_ptr<FakeFont>& font() const { return current; }
  void SetFont(std::shared_ptr<FakeFont> f) {
    current = std::move(f);
    ++fontChanges;
  }
  void SetText(std::string t) {
    // Thrown before the text is stored, so a failed call leaves the old text in place.
    if (fail) throw std::runtime_error("no glyphs");
    shown = std::move(t);
  }
};

TEST_F(LanguageManagerTest, SetTextPutsTheLanguagesFontOnce) {
  LanguageManager* lm = MakeManager();
  lm->lan = Language::SC;
  FakeText label;
  lm->SetText(&label, std::string("你好"));
  EXPECT_EQ(label.shown, "你好");
  ASSERT_TRUE(label.current);
  EXPECT_EQ(label.current->name(), "SC");
  // The second call needs the same font, so it changes the text and leaves the font alone.
  lm->SetText(&label, std::string("再见"));
  EXPECT_EQ(label.fontChanges, 1);  // the same font is not put on again

  // A change of language shows up at the next SetText, which sees that the label's font no longer
  // fits and replaces it.
  lm->lan = Language::TC;  // drawn with the Japanese face
  lm->SetText(&label, LanguageID::COMMON_MESSAGE);
  EXPECT_EQ(label.current->name(), "JP");
  EXPECT_EQ(label.shown, "");  // no keyed text table

  // A missing element is logged as an error and the call returns normally. The cast is needed
  // because a bare nullptr would not tell the template which element type is meant.
  lm->SetText(static_cast<FakeText*>(nullptr), std::string("x"));
  EXPECT_TRUE(log().HasError("WARNINIG!!!!!!! uiText is null"));

  // An exception from the element is caught and logged with its message, so one bad label cannot
  // stop the caller; the label keeps the text it had.
  label.fail = true;
  lm->SetText(&label, std::string("boom"));
  EXPECT_TRUE(log().ContainsError("no glyphs"));
  EXPECT_EQ(label.shown, "");
}

// Every fixed message in every language, byte for byte.
TEST_F(LanguageManagerTest, FixedMessagesInAllLanguages) {
  using Getter = std::string (LanguageManager::*)() const;
  // Each row pairs a getter with its five texts, so a new message needs one more row and no new
  // test code. The name is there to identify the row when a check fails.
  struct Row {
    const char* name;
    Getter getter;
    const char* text[5];  // EN, KR, TC, SC, JP
  } rows[] = {
      {"GetNeedUpdateText",
       &LanguageManager::GetNeedUpdateText,
       {"A new version has been released. Please update.",
        "새로운 버전이 출시되었습니다. 업데이트 해주세요.", "新版本已經發布。請更新。",
        "新版本已经发布。请更新。",
        "新しいバージョンがリリースされました。アップデートしてください。"}},
      {"GetConfirmText",
       &LanguageManager::GetConfirmText,
       {"OKAY", "확인", "檢查一下", "检查一下", "確認"}},
      {"GetServerCheckText",
       &LanguageManager::GetServerCheckText,
       {"Sorry. The server is currently being checked.", "죄송합니다. 현재 서버 점검 중입니다.",
        "不好意思 當前正在檢查服務器。", "不好意思 当前正在检查服务器。",
        "申し訳ありません。現在のサーバーメンテナンス中です。"}},
      {"GetAccountLockedText",
       &LanguageManager::GetAccountLockedText,
       {"Your account has been suspended.", "계정이 정지되었습니다.", "您的帳戶已被暫停。",
        "您的帐户已被暂停。", "アカウントが停止されました。"}},
      {"GetNeedDownloadFromStoreText",
       &LanguageManager::GetNeedDownloadFromStoreText,
       {"Please download the app from the store.", "스토어에 정식으로 앱을 다운로드 받아주세요.",
        "請從商店下載該應用程序。", "请从商店下载该应用程序。",
        "ストアからアプリをダウンロードしてください。"}},
      {"GetNeedNewVersionText",
       &LanguageManager::GetNeedNewVersionText,
       {"Restart to apply the new data version.", "신규 데이터 패치를 위해 재시작 합니다.",
        "將重新開始以套用新版本的資料。", "为加载新版本的数据，即将重启游戏。",
        "新しいバージョンのデータを適用するため、再起動します"}},
      {"GetContactUSText",
       &LanguageManager::GetContactUSText,
       {"Contact us", "문의 하기", "聯繫我們", "联系我们", "お問い合わせ"}},
      {"GetNeedLoginText",
       &LanguageManager::GetNeedLoginText,
       {"Reconnection is required.", "재접속이 필요합니다.", "需要重新連接。", "需要重新连接。",
        "再接続が必要です。"}},
      {"GetDuplicatedDeviceText",
       &LanguageManager::GetDuplicatedDeviceText,
       {"A connection was detected from another device.", "다른기기에서 접속이 감지 되었습니다.",
        "從另一台設備檢測到連接。", "从另一台设备检测到连接。",
        "他の機器からの接続が検出されました。"}},
      {"GetCheckingDataText",
       &LanguageManager::GetCheckingDataText,
       {"Checking Data..", "데이터 체크중..", "正在檢查數據..", "正在检查数据..",
        "データをチェックしています.."}},
      {"GetDownloadDataText",
       &LanguageManager::GetDownloadDataText,
       {"Download Data...", "데이터 다운로드 중...", "下載數據...", "下载数据...",
        "データをダウンロード..."}},
      {"GetLoginToServerText",
       &LanguageManager::GetLoginToServerText,
       {"Login to Server....", "서버에 로그인 중....", "登錄到服務器....", "登录到服务器....",
        "サーバーにログイン...."}},
      {"GetWelcomeText",
       &LanguageManager::GetWelcomeText,
       {"Welcome to Velmora.", "Velmora에 오신걸 환영합니다.", "歡迎來到Velmora。",
        "欢迎来到Velmora。", "Velmoraへようこそ。"}},
      {"GetTryAgainText",
       &LanguageManager::GetTryAgainText,
       {"Please try again.", "다시 시도해 주세요.", "請再試一遍。", "请再试一遍。",
        "もう一度やり直してください。"}},
      {"GetGoogleLoginText",
       &LanguageManager::GetGoogleLoginText,
       {"Sign in with Google Play", "구글 로그인", "在與谷歌播放", "在与谷歌播放",
        "Google Playのアカウントでサインイン"}},
      {"GetAppleLoginText",
       &LanguageManager::GetAppleLoginText,
       {"Sign in with Apple", "애플 로그인", "登錄與蘋果", "登录与苹果", "アップルでサインイン"}},
      {"GetGuestLoginText",
       &LanguageManager::GetGuestLoginText,
       {"Play as Guest", "게스트 플레이", "扮演客戶", "扮演客户", "ゲストとして遊ぶ"}},
      {"GetStartText",
       &LanguageManager::GetStartText,
       {"START", "시작 하기", "開始", "开始", "開始"}},
  };
  LanguageManager* lm = MakeManager();
  // This order must match the columns of the table above, because the same index picks both the
  // language and the expected text.
  const Language langs[] = {Language::EN, Language::KR, Language::TC, Language::SC, Language::JP};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    for (int i = 0; i < 5; ++i) {
      lm->lan = langs[i];
      EXPECT_EQ((lm->*row.getter)(), row.text[i]) << LanguageName(langs[i]);
    }
    lm->lan = Language::NONE;
    EXPECT_EQ((lm->*row.getter)(), "");
  }
}

TEST_F(LanguageManagerTest, RankingSecondsAndLanguageNames) {
  LanguageManager* lm = MakeManager();
  // English adds a suffix, while Korean and Japanese add one character and both forms of Chinese
  // wrap the number, as in 第15名.
  struct Case {
    Language lan;
    int rank;
    const char* text;
  } ranks[] = {
      {Language::EN, 1, "1st"},     {Language::EN, 2, "2nd"},   {Language::EN, 3, "3rd"},
      {Language::EN, 4, "4th"},     {Language::EN, 11, "11th"}, {Language::EN, 12, "12th"},
      {Language::EN, 21, "21th"},   {Language::EN, 22, "22th"}, {Language::KR, 3, "3위"},
      {Language::TC, 15, "第15名"}, {Language::SC, 2, "第2名"}, {Language::JP, 7, "7位"},
      {Language::NONE, 1, ""},
  };
  for (const Case& c : ranks) {
    lm->lan = c.lan;
    EXPECT_EQ(lm->GetRankingText(c.rank), c.text) << LanguageName(c.lan) << " " << c.rank;
  }

  // Traditional Chinese, Simplified Chinese and Japanese share one character for seconds.
  const std::pair<Language, const char*> secs[] = {{Language::EN, "sec"},
                                                   {Language::KR, "초"},
                                                   {Language::TC, "秒"},
                                                   {Language::SC, "秒"},
                                                   {Language::JP, "秒"}};
  for (const auto& [lan, text] : secs) {
    lm->lan = lan;
    EXPECT_EQ(lm->GetSecText(), text);
  }

  // Language names are written in their own language, whatever the current one is; Korean is set
  // here so that a translated name would show.
  lm->lan = Language::KR;
  EXPECT_EQ(LanguageManager::GetLanguageNameText(Language::JP), "日本語");
  EXPECT_EQ(LanguageManager::GetLanguageNameText(Language::EN), "ENGLISH");
  EXPECT_EQ(LanguageManager::GetLanguageNameText(Language::KR), "한국어");
  EXPECT_EQ(LanguageManager::GetLanguageNameText(Language::TC), "繁體中文");
  EXPECT_EQ(LanguageManager::GetLanguageNameText(Language::SC), "简体中文");
  EXPECT_EQ(LanguageManager::GetLanguageNameText(Language::NONE), "");

  // Grades 0 to 4 form the known range, tested at both ends; 5 and -1 lie just outside it and give
  // "NONE".
  EXPECT_EQ(lm->GetGradeString(0), "");
  EXPECT_EQ(lm->GetGradeString(4), "");
  EXPECT_EQ(lm->GetGradeString(5), "NONE");
  EXPECT_EQ(lm->GetGradeString(-1), "NONE");
  EXPECT_EQ(lm->GetText(LanguageID::COMMON_MESSAGE), "");
  EXPECT_EQ(lm->GetText(100001), "");
}

// The first line is a header and is dropped, and reading stops at the first blank line, so "Gamma"
// is not taken. Windows line ends are removed from the words, and a line break at the end adds no
// extra word. A blank line straight after the header therefore leaves an empty list.
TEST_F(LanguageManagerTest, WordListLineFormat) {
  using List = std::vector<std::string>;
  EXPECT_EQ(LanguageManager::ParseWordList("header\nAlpha\nBeta\n\nGamma"),
            (List{"Alpha", "Beta"}));
  EXPECT_EQ(LanguageManager::ParseWordList("header\r\nAlpha\r\nBeta\r\n"), (List{"Alpha", "Beta"}));
  EXPECT_EQ(LanguageManager::ParseWordList("header only"), List{});
  EXPECT_EQ(LanguageManager::ParseWordList(""), List{});
  EXPECT_EQ(LanguageManager::ParseWordList("h\n\nAlpha"), List{});
}

TEST_F(LanguageManagerTest, WordListsComeFromTextAssets) {
  velmora::test::TempDir assets;
  std::filesystem::create_directories(assets.path() / "words");
  // Each stream is a temporary that closes at the end of its statement, so the contents are on
  // disk before the manager reads them.
  std::ofstream(assets.path() / "words/names.txt") << "name\nAlpha\nBeta\n\nGamma\n";
  std::ofstream(assets.path() / "words/bad.txt") << "word\nabc\n";
  // The path must point to the temporary folder before the manager is made, since the lists are
  // read at creation. TearDown puts the old path back.
  engine::Resources::SetAssetsPath(assets.str());

  LanguageManager* lm = MakeManager("words/names.txt", "words/bad.txt");
  EXPECT_EQ(lm->names, (std::vector<std::string>{"Alpha", "Beta"}));
  EXPECT_EQ(lm->badNames, (std::vector<std::string>{"abc"}));
  std::set<std::string> drawn;
  // If both names are equally likely, 50 draws miss one of them with a chance of about 2 in 2^50,
  // so the check is steady in practice despite the random choice.
  for (int i = 0; i < 50; ++i) drawn.insert(lm->GetAIName());
  EXPECT_EQ(drawn, (std::set<std::string>{"Alpha", "Beta"}));
}

TEST_F(LanguageManagerTest, MissingWordListsLeaveEmptyLists) {
  // Two different missing names are used so that each error can be traced to its own list. The
  // manager still works: with no forbidden words, nothing stands against a nickname.
  LanguageManager* lm = MakeManager("words/none.txt", "words/none-either.txt");
  EXPECT_TRUE(log().ContainsError("words/none.txt"));
  EXPECT_TRUE(log().ContainsError("words/none-either.txt"));
  EXPECT_EQ(lm->GetAIName(), "");
  EXPECT_TRUE(lm->CanUseNick("anything"));
}

TEST_F(LanguageManagerTest, NicknamesThatTouchAForbiddenWordAreRefused) {
  LanguageManager* lm = MakeManager("words/names_en.txt", "words/none.txt");
  // The list is replaced after creation, so the cases do not depend on the shipped words.
  lm->badNames = {"abc", "", "병신"};
  struct Case {
    const char* nick;
    bool ok;
  } cases[] = {
      {"ab", false},   {"xABCx", false}, {"abc", false},    {"ABC", false}, {"abd", true},
      {"Orrin", true}, {"병", false},    {"나병신", false}, {"용사", true}, {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(lm->CanUseNick(c.nick), c.ok) << c.nick;
}

TEST_F(LanguageManagerTest, ShippedWordLists) {
  LanguageManager* lm = MakeManager();
  EXPECT_GE(lm->names.size(), 60u);
  // A set drops duplicates, so equal sizes mean that no name appears twice in the list.
  std::set<std::string> unique(lm->names.begin(), lm->names.end());
  EXPECT_EQ(unique.size(), lm->names.size());
  // The two shipped files have to agree. A new forbidden word that contains one of these names, or
  // is contained in one, fails here with the name printed.
  for (const std::string& name : lm->names) EXPECT_TRUE(lm->CanUseNick(name)) << name;
  EXPECT_FALSE(lm->badNames.empty());
  EXPECT_FALSE(lm->CanUseNick("Admin"));
}

}  // namespace
