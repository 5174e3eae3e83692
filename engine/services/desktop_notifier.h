#pragma once

#include <string>

// The desktop's notification service (freedesktop notifications over the session D-Bus),
// behind the local-notification service.
namespace engine::desktop {

// Shows a notification now; answers false (with the reason) when there is no desktop session
// or its notification service refuses.
bool Show(int id, const std::string& title, const std::string& text, std::string* error);
// Closes every notification shown by this run.
void CloseAll();

}  // namespace engine::desktop
