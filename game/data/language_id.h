#pragma once

#include <array>
#include <string_view>

// Keys of the keyed text table. The key space is split into groups by prefix; only the keys the
// game refers to are named here. No keyed text table ships with the game, so every key reads as
// the empty text (LanguageManager::GetText).
enum class LanguageID : int {
  COMMON_CONFIRM = 100001,
  COMMON_MESSAGE = 100050,
};

// One group of keys: its prefix, how many keys it holds and its lowest and highest key. The
// groups' ranges interleave, so a key's group is known by its name, not by its number.
struct LanguageIDGroup {
  std::string_view prefix;
  int count;
  int lowest;
  int highest;
};

inline constexpr std::array<LanguageIDGroup, 18> kLanguageIDGroups = {{
    {"COMMON_", 162, 100001, 100202},
    {"TYPE_", 7, 100181, 100187},
    {"MSG_", 72, 100203, 101257},
    {"GROUP_", 6, 100211, 100216},
    {"TARGET_", 6, 100221, 100226},
    {"TAB_", 6, 100301, 100306},
    {"SERVER_", 6, 100311, 100316},
    {"SETTING_", 5, 100321, 100325},
    {"USER_", 7, 100331, 100337},
    {"CARD_", 2, 100351, 100352},
    {"EMOTE_", 3, 100361, 100363},
    {"MAILBOX_", 5, 100401, 100405},
    {"TUTO_", 20, 102001, 102020},
    {"PUSH_", 8, 103001, 103008},
    {"INGAME_", 39, 104001, 104044},
    {"CHALLENGE_", 12, 107001, 107109},
    {"EVENT_", 52, 108001, 108955},
    {"PACKAGE_", 25, 109001, 109025},
}};
