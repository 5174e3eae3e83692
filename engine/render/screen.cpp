/*
 * Reports the active backend's pixel size; setting it works only on a NullBackend, where both
 * sides are raised to at least 1.
 */
#include "engine/render/screen.h"

#include "engine/render/graphics.h"
#include "engine/render/render_backend.h"

namespace engine {

int Screen::width() { return Graphics::backend().width(); }
int Screen::height() { return Graphics::backend().height(); }

void Screen::SetResolution(int width, int height) {
  if (auto* n = dynamic_cast<NullBackend*>(&Graphics::backend()))
    n->SetSize(width < 1 ? 1 : width, height < 1 ? 1 : height);
}

}  // namespace engine
