/*
 * Converts between languages and their names through one table indexed by the enum's number, so
 * kNames must keep the order and length of Language.
 */
#include "game/data/language.h"

namespace {
constexpr const char* kNames[] = {"NONE", "EN", "KR", "TC", "SC", "JP"};
}

bool IsLanguageValue(int value) {
  return value >= 0 && value <= 5;
}

const char* LanguageName(Language lan) {
  int v = static_cast<int>(lan);
  return IsLanguageValue(v) ? kNames[v] : "";
}

std::optional<Language> ParseLanguage(std::string_view name) {
  for (int v = 0; v <= 5; ++v)
    if (name == kNames[v]) return static_cast<Language>(v);
  return std::nullopt;
}
