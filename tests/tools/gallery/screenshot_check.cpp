// velmora-gallery-check FILE: fails unless FILE is a picture with something drawn on it (more
// than a flat fill), for the gallery's screenshot test.
#include <cstdio>
#include <map>
#include <memory>

#include "engine/render/texture.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: velmora-gallery-check FILE.png\n");
    return 2;
  }
  std::shared_ptr<engine::Texture> picture = engine::Texture::LoadPng(argv[1]);
  if (!picture) return 1;  // LoadPng has said why
  std::map<uint32_t, int> colours;
  for (uint32_t p : picture->pixels()) ++colours[p];
  int commonest = 0;
  for (const auto& [colour, count] : colours) commonest = count > commonest ? count : commonest;
  const double total = static_cast<double>(picture->pixels().size());
  const double otherShare = 1.0 - commonest / total;
  std::printf("%s: %d x %d, %zu colours, %.1f%% off the commonest colour\n", argv[1],
              picture->width(), picture->height(), colours.size(), otherShare * 100.0);
  // A blank or nearly blank frame has a handful of colours and almost all pixels alike.
  if (colours.size() < 64 || otherShare < 0.2) {
    std::fprintf(stderr, "%s looks blank\n", argv[1]);
    return 1;
  }
  return 0;
}
