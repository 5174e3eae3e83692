#pragma once

#include <optional>
#include <string_view>

// The languages of the game's texts. The user record stores the member name ("EN" … "JP"), the
// device preference the number.
enum class Language : int { NONE = 0, EN = 1, KR = 2, TC = 3, SC = 4, JP = 5 };

// "NONE", "EN", "KR", "TC", "SC", "JP"; the empty text for a value that is no member.
const char* LanguageName(Language lan);
// The member with that name (exact letters), or nothing.
std::optional<Language> ParseLanguage(std::string_view name);
// Whether the number is a member's value.
bool IsLanguageValue(int value);
