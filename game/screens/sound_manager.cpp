/*
 * Plays music and effects through the audio toolkit, after checking the player's volume settings.
 * UpdateOption loads both volumes when the singleton attaches, and the setters derive onBGM and
 * onSFX from them. Each play call tests its flag first and returns an empty handle when that kind
 * of sound is off.
 */
#include "game/screens/sound_manager.h"

#include "engine/core/random.h"
#include "game/app/preference.h"

namespace {
constexpr std::string_view kMusicCategory = "BGM";
constexpr std::string_view kEffectCategories[] = {"FX", "FX_CARD", "FX_INGAME"};
}  // namespace

void SoundManager::AttachSingleton() {
  GameObjectSingleton<SoundManager>::AttachSingleton();
  UpdateOption();
}

engine::SoundHandle SoundManager::PlayBGM(SoundBGM bgm) {
  return PlayBGM(SoundBGMName(bgm));
}

engine::SoundHandle SoundManager::PlayBGM(std::string_view audioID) {
  if (!onBGM) return {};
  // Both tests are needed: the same id counts as playing only while there is current music. Asking
  // again for the same track then lets it run on instead of starting over.
  if (engine::Audio::CurrentMusic() && engine::Audio::CurrentMusicId() == audioID) return {};
  engine::Audio::StopMusic();
  return engine::Audio::PlayMusic(audioID);
}

void SoundManager::StopBGM() {
  engine::Audio::StopMusic();
}
void SoundManager::PauseBGM() {
  engine::Audio::PauseMusic();
}
void SoundManager::UnPauseBGM() {
  engine::Audio::ResumeMusic();
}

engine::SoundHandle SoundManager::PlaySFX(SoundFX sfx, bool forceInSilence) {
  const char* audioID = SoundFXName(sfx);
  // The explicit string_view picks the overload that takes an id.
  return forceInSilence ? PlaySFXWithoutSilence(audioID) : PlaySFX(std::string_view(audioID));
}

engine::SoundHandle SoundManager::PlaySFX(std::string_view audioID) {
  if (!onSFX) return {};
  // Silence is looked at only when a sound starts, so effects already playing keep their volume
  // when the mode changes.
  if (isSilence) return engine::Audio::PlaySound(audioID, SILENCE_VOLUME);
  return engine::Audio::PlaySound(audioID);
}

engine::SoundHandle SoundManager::PlaySFXWithoutSilence(std::string_view audioID) {
  if (!onSFX) return {};
  return engine::Audio::PlaySound(audioID);
}

void SoundManager::StopSFX(SoundFX sfx) {
  StopSFX(std::string_view(SoundFXName(sfx)));
}
void SoundManager::StopSFX(std::string_view audioID) {
  engine::Audio::StopSound(audioID);
}

void SoundManager::Silence(bool silence) {
  isSilence = silence;
}

void SoundManager::PlayButtonClick() {
  PlaySFX(SoundFX::sfx_click);
}

// Closing a popup makes no sound of its own.
void SoundManager::PlayCancel() {}

void SoundManager::PlayAttack() {
  // The random number is cast straight to SoundFX, so the attack effects must keep their enum
  // values in this range; PlayDamage relies on the 200s in the same way.
  PlaySFX(static_cast<SoundFX>(engine::Random::Range(101, 104)));
}

void SoundManager::PlayDamage() {
  PlaySFX(static_cast<SoundFX>(engine::Random::Range(201, 204)));
}

void SoundManager::UpdateOption() {
  // The second argument, full volume, is the fallback value.
  const float music = Preference::LoadPreference(Pref::BGM_V, 1.0f);
  const float effects = Preference::LoadPreference(Pref::SFX_V, 1.0f);
  SetBGMVolumn(music);
  SetSFXVolumn(effects);
}

void SoundManager::SetBGMVolumn(float f) {
  engine::Audio::SetCategoryVolume(kMusicCategory, f);
  // Raising the volume from 0 only sets the flag again: music that PlayBGM refused meanwhile has
  // to be requested once more.
  onBGM = f > 0.0f;
}

void SoundManager::SetSFXVolumn(float f) {
  // The effect categories share one volume, so a new effect category must be added to the list to
  // follow the setting.
  for (std::string_view category : kEffectCategories) engine::Audio::SetCategoryVolume(category, f);
  onSFX = f > 0.0f;
}
