// Writes every synthesised sound of the game as a WAVE file, for listening and checking.
//   velmora-sounds [folder]      (default: ./sounds)

#include <cstdio>
#include <string>

#include "content/audio/sounds.h"

int main(int argc, char** argv) {
  const std::string folder = argc > 1 ? argv[1] : "sounds";
  const int written = content::ExportSounds(folder);
  const int expected = static_cast<int>(content::SoundRecipes().size());
  std::printf("%d of %d sounds written to %s\n", written, expected, folder.c_str());
  return written == expected ? 0 : 1;
}
