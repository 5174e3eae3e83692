/*
 * Shows desktop notifications through libnotify and remembers each by its id. Show starts the
 * library when needed and stores the notification only once it is on screen; CloseAll later closes
 * and releases whatever is stored.
 */
#include "engine/services/desktop_notifier.h"

#include <libnotify/notify.h>

#include <map>

namespace engine::desktop {
namespace {
// The map owns one reference to each notification, to be released when its entry is replaced or
// cleared.
std::map<int, NotifyNotification*>& Shown() {
  static std::map<int, NotifyNotification*> shown;
  return shown;
}

bool Ready() { return notify_is_initted() || notify_init("Velmora"); }

// Takes over the error: the message is copied out before the error is freed, and a null error gets
// a stock text.
std::string TakeMessage(GError* error) {
  std::string text = error && error->message ? error->message : "no reason given";
  if (error) g_error_free(error);
  return text;
}
}  // namespace

bool Show(int id, const std::string& title, const std::string& text, std::string* error) {
  if (!Ready()) {
    if (error) *error = "the notification library could not start";
    return false;
  }
  NotifyNotification* n = notify_notification_new(title.c_str(), text.c_str(), nullptr);
  notify_notification_set_app_name(n, "Velmora");
  GError* gerror = nullptr;
  if (!notify_notification_show(n, &gerror)) {
    std::string message = TakeMessage(gerror);
    if (error) *error = message;
    g_object_unref(n);
    return false;
  }
  auto& shown = Shown();
  // A repeated id would otherwise overwrite the pointer and leak the earlier object.
  if (auto it = shown.find(id); it != shown.end()) g_object_unref(it->second);
  shown[id] = n;
  return true;
}

void CloseAll() {
  for (auto& [id, n] : Shown()) {
    GError* gerror = nullptr;
    // A failed close is ignored, but its error still has to be freed.
    if (!notify_notification_close(n, &gerror) && gerror) g_error_free(gerror);
    g_object_unref(n);
  }
  Shown().clear();
}

}  // namespace engine::desktop
