#pragma once

#include <exception>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/coroutine.h"
#include "engine/core/log.h"
#include "engine/ui/font.h"
#include "game/app/game_object_singleton.h"
#include "game/data/language.h"
#include "game/data/language_id.h"

// A text font: one face of a font file. The drawing layer opens the file at that face.
struct LanguageFont {
  std::string name;
  std::string file;   // the file the drawing layer opens; empty when none was found
  int faceIndex = 0;  // an engine::FontFace
  bool IsValid() const { return !file.empty(); }
};

// Knows the player's language: picks the device's language for a new player, answers the font
// of the current language, the fixed system messages in it, ranking texts, names for computer
// opponents, and checks nicknames against the forbidden words.
class LanguageManager : public GameObjectSingleton<LanguageManager> {
 public:
  // The face of each script in the font collection whose faces cover the five scripts.
  static constexpr int kFaceJP = static_cast<int>(engine::FontFace::Japanese);
  static constexpr int kFaceKR = static_cast<int>(engine::FontFace::Korean);
  static constexpr int kFaceSC = static_cast<int>(engine::FontFace::SimplifiedChinese);
  static constexpr int kFaceTC = static_cast<int>(engine::FontFace::TraditionalChinese);

  ::Language Language() const { return lan; }

  // The language for the device's system language: Korean KR, traditional Chinese TC,
  // simplified Chinese SC, Japanese JP, anything else EN.
  static ::Language GetRecommand();
  // The same for a locale text such as "ko_KR.UTF-8", "zh-Hant" or "ja".
  static ::Language RecommandFor(std::string_view locale);
  // The device's system language as a locale text (empty when unknown).
  static std::string DeviceLanguage();

  // EN → fontEN; TC and JP → fontJP; SC → fontCN_SC; KR and anything else → fontKR.
  const LanguageFont& GetFont() const;

  // Puts the current language's face on a text element (unless it already draws with a font of
  // that name) and sets its text. A missing element is logged and skipped; a failure while
  // setting is logged, never thrown. Works with any element shaped like engine::Text.
  template <class TextElement>
  void SetText(TextElement* uiText, const std::string& text);
  template <class TextElement>
  void SetText(TextElement* uiText, LanguageID key) {
    SetText(uiText, GetText(key));
  }

  // No keyed text table ships with the game: every key reads as the empty text.
  std::string GetText(int key) const;
  std::string GetText(LanguageID key) const { return GetText(static_cast<int>(key)); }

  // The fixed messages, in the current language (empty for NONE).
  std::string GetNeedUpdateText() const;
  std::string GetConfirmText() const;
  std::string GetServerCheckText() const;
  std::string GetAccountLockedText() const;
  std::string GetNeedDownloadFromStoreText() const;
  std::string GetNeedNewVersionText() const;
  std::string GetContactUSText() const;
  std::string GetNeedLoginText() const;
  std::string GetDuplicatedDeviceText() const;
  std::string GetCheckingDataText() const;
  std::string GetDownloadDataText() const;
  std::string GetLoginToServerText() const;
  std::string GetWelcomeText() const;
  std::string GetTryAgainText() const;
  std::string GetGoogleLoginText() const;
  std::string GetAppleLoginText() const;
  std::string GetGuestLoginText() const;
  std::string GetStartText() const;

  // A language's name in its own script; empty for NONE.
  static std::string GetLanguageNameText(::Language language);
  std::string GetSecText() const;
  // "1st", "2nd", "3rd", "4th" … (EN); "3위" (KR); "第3名" (TC, SC); "3位" (JP).
  std::string GetRankingText(int rank) const;
  std::string GetGradeString(int grade) const;
  // A name drawn uniformly from the opponent names (empty while there are none).
  std::string GetAIName() const;
  // False when a forbidden word contains the nickname or is contained in it (letter case aside).
  bool CanUseNick(std::string_view nickName) const;

  // A word list: the first line is a header; the lines after it up to the first empty line.
  static std::vector<std::string> ParseWordList(std::string_view text);

  ::Language lan = ::Language::EN;
  LanguageFont fontKR, fontEN, fontJP, fontCN_SC;
  std::string nameEnAsset = "words/names_en.txt";
  std::string badEnAsset = "words/bad_words_en.txt";
  std::vector<std::string> names;
  std::vector<std::string> badNames;

 protected:
  void AttachSingleton() override;
  void Start() override;

 private:
  // Takes the font file the drawing layer uses and fills the four fonts; a missing file is
  // reported, not fatal.
  void SetupFonts();
  void LoadWordLists();
  engine::Coroutine TakeUserLanguage();
  std::string Message(int id) const;

  bool badNamesLoaded_ = false;
};

template <class TextElement>
void LanguageManager::SetText(TextElement* uiText, const std::string& text) {
  if (!uiText) {
    engine::Log::Error("WARNINIG!!!!!!! uiText is null");
    return;
  }
  try {
    using FontType = typename std::remove_cvref_t<decltype(uiText->font())>::element_type;
    if (auto font = FontType::Get(static_cast<engine::FontFace>(GetFont().faceIndex))) {
      const auto& present = uiText->font();
      if (!present || present->name() != font->name()) uiText->SetFont(std::move(font));
    }
    uiText->SetText(text);
  } catch (const std::exception& e) {
    engine::Log::Error("LanguageManager.SetText: {}", e.what());
  } catch (...) {
    engine::Log::Error("LanguageManager.SetText: failed");
  }
}
