#pragma once

#include <cstdint>

// Every sound of the game. A value's name is its audio identifier: the sound registered under
// that name is what plays.
enum class SoundBGM : int32_t {
  NONE = -1,
  bgm_ingame = 0,
};

enum class SoundFX : int32_t {
  NONE = -1,
  sfx_click = 1,
  sfx_get_coin = 2,
  sfx_wave_clear = 3,
  sfx_wave_start = 4,
  sfx_get_reward = 5,
  sfx_attack_1 = 101,
  sfx_attack_2 = 102,
  sfx_attack_3 = 103,
  sfx_damage_1 = 201,
  sfx_damage_2 = 202,
  sfx_damage_3 = 203,
};

// The value's name ("bgm_ingame", "NONE"); empty for a number that names no value.
constexpr const char* SoundBGMName(SoundBGM bgm) {
  switch (bgm) {
    case SoundBGM::NONE:
      return "NONE";
    case SoundBGM::bgm_ingame:
      return "bgm_ingame";
  }
  return "";
}

constexpr const char* SoundFXName(SoundFX sfx) {
  switch (sfx) {
    case SoundFX::NONE:
      return "NONE";
    case SoundFX::sfx_click:
      return "sfx_click";
    case SoundFX::sfx_get_coin:
      return "sfx_get_coin";
    case SoundFX::sfx_wave_clear:
      return "sfx_wave_clear";
    case SoundFX::sfx_wave_start:
      return "sfx_wave_start";
    case SoundFX::sfx_get_reward:
      return "sfx_get_reward";
    case SoundFX::sfx_attack_1:
      return "sfx_attack_1";
    case SoundFX::sfx_attack_2:
      return "sfx_attack_2";
    case SoundFX::sfx_attack_3:
      return "sfx_attack_3";
    case SoundFX::sfx_damage_1:
      return "sfx_damage_1";
    case SoundFX::sfx_damage_2:
      return "sfx_damage_2";
    case SoundFX::sfx_damage_3:
      return "sfx_damage_3";
  }
  return "";
}
