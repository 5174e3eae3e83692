#pragma once

#include <string_view>

#include "engine/audio/audio.h"
#include "game/app/game_object_singleton.h"
#include "game/app/sound_enums.h"

// The game's one way to make a sound. It honours the music and effect volumes of the device's
// settings, offers a silence mode in which effects play quietly, and hands everything to the
// audio toolkit, which owns the clips, the categories and the voices.
class SoundManager : public GameObjectSingleton<SoundManager> {
 public:
  // The effect volume while silence mode is on.
  static constexpr float SILENCE_VOLUME = 0.2f;

  bool isSilence = false;
  bool onBGM = true;  // the music volume is above 0
  bool onSFX = true;  // the effect volume is above 0

  // The music now playing, or an empty handle when nothing was started: music off, or the same
  // music already playing (it is not restarted).
  engine::SoundHandle PlayBGM(SoundBGM bgm);
  engine::SoundHandle PlayBGM(std::string_view audioID);
  void StopBGM();
  void PauseBGM();
  void UnPauseBGM();

  engine::SoundHandle PlaySFX(SoundFX sfx, bool forceInSilence = false);
  // At the sound's own volume, or quietly in silence mode; nothing while effects are off.
  engine::SoundHandle PlaySFX(std::string_view audioID);
  // At the sound's own volume also in silence mode; nothing while effects are off.
  engine::SoundHandle PlaySFXWithoutSilence(std::string_view audioID);
  void StopSFX(SoundFX sfx);
  void StopSFX(std::string_view audioID);

  void Silence(bool isSilence);

  void PlayButtonClick();
  void PlayCancel();
  void PlayAttack();
  void PlayDamage();

  // Reads both volumes from the settings and applies them.
  void UpdateOption();
  void SetBGMVolumn(float f);
  void SetSFXVolumn(float f);

 protected:
  void AttachSingleton() override;
};
