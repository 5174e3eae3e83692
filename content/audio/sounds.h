#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/audio/audio_clip.h"

// The game's sounds, all made in code: how each identifier sounds, which category's volume
// scales it and how loud it plays by default.
namespace content {

struct SoundRecipe {
  std::string_view id;
  std::string_view category;
  float volume;
  engine::AudioClip (*make)();
};

// Every sound of the game, music first.
std::span<const SoundRecipe> SoundRecipes();

// The clip of one identifier, made afresh; nothing for an unknown identifier.
std::optional<engine::AudioClip> SynthesizeSound(std::string_view id);

// Makes every clip and registers it with the audio toolkit under its identifier; answers how many
// were registered.
int RegisterSounds();

// Writes every clip as <identifier>.wav into the folder (for listening); answers how many files
// were written.
int ExportSounds(const std::string& folder);

}  // namespace content
