#pragma once

namespace engine {

// Adds the interface layer's frame hooks once: input, the event system, the canvases' layout
// update and their drawing pass. Canvases and the event system call it on first use.
void InstallInterfaceLayer();

}  // namespace engine
