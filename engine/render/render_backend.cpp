/*
 * Gives backends without pixel output a save that logs and returns false.
 */
#include "engine/render/render_backend.h"

#include "engine/core/log.h"

namespace engine {

bool RenderBackend::SavePng(const std::string& path) {
  Log::Error("Cannot save {}: this backend draws no pixels", path);
  return false;
}

}  // namespace engine
