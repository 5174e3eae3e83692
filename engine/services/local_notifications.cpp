/*
 * Keeps notifications and their channels in one JSON file and shows those that are due.
 * Process-wide state holds the schedule in memory with the path it came from, and Current reads it
 * again when the data folder changes. Registering, sending and cancelling work on a copy that
 * replaces the one in memory only after it was written, so a failed write changes nothing.
 * Initialize must succeed before a channel is registered, and the channel must exist before a
 * notification names it. Listings read the file directly; a frame hook drives ShowDue.
 */
#include "engine/services/local_notifications.h"

#include <SDL.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/application.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/settings.h"
#include "engine/json/json.h"
#include "engine/services/desktop_notifier.h"
#include "engine/storage/preference_store.h"

namespace engine {
namespace {
namespace fs = std::filesystem;

// The names given to the visitor are the keys in the file, so renaming one cuts off what earlier
// runs wrote. nextId is stored too, so numbering goes on across runs.
struct ScheduleFile {
  int nextId = 1;
  std::vector<NotificationChannel> channels;
  std::vector<ScheduledNotification> notifications;

  template <class V>
  void Fields(V& v) {
    v("nextId", nextId);
    v("channels", channels);
    v("notifications", notifications);
  }
};

struct State {
  bool initialised = false;
  std::string path;  // the file `file` was read from; empty: nothing read yet
  ScheduleFile file;
  bool displayAvailable = true;
  bool hookInstalled = false;
  LocalNotifications::Display display;
  std::function<bool(const LocalNotification&)> sendFilter;
};

State& S() {
  static State s;
  return s;
}

std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Reads the schedule at `path`; a missing file is an empty schedule. An unreadable one is
// moved aside when `setAside` (the service itself), and only reported otherwise (a listing).
ScheduleFile ReadSchedule(const std::string& path, bool setAside) {
  ScheduleFile file;
  std::error_code ec;
  // With an error code, exists does not throw; a path that cannot be checked is treated like a
  // missing file.
  if (!fs::exists(path, ec)) return file;
  std::string text = ReadWholeFile(path);
  json::Status st = json::FromJson(text, file);
  if (st.ok()) return file;
  if (setAside) {
    // The time in milliseconds keeps the names of files set aside at different moments apart.
    std::string aside = path + ".corrupt-" + std::to_string(Clock::NowMillis());
    fs::rename(path, aside, ec);
    Log::Warning("Notification schedule {} is unreadable ({}); kept it as {} and started empty",
                 path, st.ToString(), ec ? std::string("(could not move it)") : aside);
  } else {
    Log::Warning("Notification schedule {} is unreadable ({})", path, st.ToString());
  }
  // A new object, so nothing a failed parse left in `file` gets through.
  return ScheduleFile{};
}

// The schedule of the current data folder, read again when the folder changed.
ScheduleFile& Current() {
  State& s = S();
  std::string path = LocalNotifications::SchedulePath();
  // The path starts empty, so the first call always reads the file.
  if (s.path != path) {
    s.file = ReadSchedule(path, true);
    s.path = path;
  }
  return s.file;
}

// Writes to the path that Current recorded, so Current must have run before this.
bool Save(const ScheduleFile& file) {
  std::string error;
  if (WriteFileAtomically(S().path, json::ToJson(file, true), &error)) return true;
  Log::Error("Notification schedule not written: {}", error);
  return false;
}

// Shows due notifications while the application is in the background and has a window (or a
// test display stands in for the desktop).
void InstallHook() {
  State& s = S();
  if (s.hookInstalled) return;
  // The hook is added once per process, however often Initialize runs; a second one would call
  // ShowDue twice a frame.
  s.hookInstalled = true;
  Application::AddHook(FramePhase::PostUpdate, [] {
    if (!Application::IsPaused() || !S().initialised) return;
    if (!S().display && SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
    LocalNotifications::ShowDue();
  });
}
}  // namespace

std::string LocalNotifications::SchedulePath() {
  return (fs::path(Settings::DataDir()) / "local_notifications.json").string();
}

bool LocalNotifications::Initialize() {
  State& s = S();
  if (!Settings::GetBool("local_notifications", true)) {
    // Switching the setting off and initialising again also stops a service that was running.
    s.initialised = false;
    return false;
  }
  // Reads the schedule now, so an unreadable file is moved aside at the start and not at the first
  // send.
  Current();
  s.initialised = true;
  InstallHook();
  return true;
}

bool LocalNotifications::IsInitialized() { return S().initialised; }

bool LocalNotifications::RegisterNotificationChannel(const NotificationChannel& channel) {
  if (!S().initialised) {
    Log::Error("Notification channel {} not registered: the service is not initialised", channel.id);
    return false;
  }
  ScheduleFile next = Current();
  // Channels are matched by id: a known id is overwritten in place, a new one goes to the end.
  auto it = std::find_if(next.channels.begin(), next.channels.end(),
                         [&](const NotificationChannel& c) { return c.id == channel.id; });
  if (it != next.channels.end())
    *it = channel;
  else
    next.channels.push_back(channel);
  if (!Save(next)) return false;
  Current() = std::move(next);
  return true;
}

int LocalNotifications::SendNotification(const LocalNotification& n) {
  State& s = S();
  if (!s.initialised) {
    Log::Error("Notification \"{}\" not scheduled: the service is not initialised", n.title);
    return -1;
  }
  ScheduleFile next = Current();
  bool known = std::any_of(next.channels.begin(), next.channels.end(),
                           [&](const NotificationChannel& c) { return c.id == n.channelId; });
  if (!known) {
    Log::Error("Notification \"{}\" not scheduled: no channel {}", n.title, n.channelId);
    return -1;
  }
  if (s.sendFilter && !s.sendFilter(n)) {
    Log::Error("Notification \"{}\" not scheduled: the schedule could not be written", n.title);
    return -1;
  }
  ScheduledNotification e;
  // Taken from the copy: with nextId at 7 the entry gets 7 and the file stores 8. If the write
  // fails, memory still says 7 and the next attempt uses it again.
  e.id = next.nextId++;
  e.channel = n.channelId;
  e.title = n.title;
  e.text = n.text;
  e.fireTimeMillis = n.fireTimeMillis;
  e.largeIcon = n.largeIcon;
  e.smallIcon = n.smallIcon;
  next.notifications.push_back(e);
  if (!Save(next)) return -1;
  Current() = std::move(next);
  return e.id;
}

void LocalNotifications::CancelAllNotifications() {
  // Comes before the early return, so notifications on the screen are closed even when the
  // schedule is empty. This needs no initialised service.
  desktop::CloseAll();
  ScheduleFile& file = Current();
  if (file.notifications.empty()) return;
  ScheduleFile next = file;
  // Only the list is emptied; nextId stays, so ids of cancelled notifications are not given out
  // again.
  next.notifications.clear();
  if (Save(next)) file = std::move(next);
}

std::vector<ScheduledNotification> LocalNotifications::Scheduled() {
  std::vector<ScheduledNotification> list = ReadSchedule(SchedulePath(), false).notifications;
  // A stable sort keeps notifications with the same fire time in the order they were scheduled.
  std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
    return a.fireTimeMillis < b.fireTimeMillis;
  });
  return list;
}

std::vector<NotificationChannel> LocalNotifications::Channels() {
  return ReadSchedule(SchedulePath(), false).channels;
}

int LocalNotifications::ShowDue() {
  State& s = S();
  // After one refusal nothing more is tried, which spares a failing call and a warning on each
  // background frame.
  if (!s.displayAvailable) return 0;
  ScheduleFile& file = Current();
  const int64_t now = Clock::NowMillis();
  int shown = 0;
  for (ScheduledNotification& n : file.notifications) {
    // An entry due exactly now is shown; one shown before is skipped but stays in the list until
    // it is cancelled.
    if (n.shown || n.fireTimeMillis > now) continue;
    std::string error;
    bool ok = s.display ? s.display(n) : desktop::Show(n.id, n.title, n.text, &error);
    if (!ok) {
      // Leaving the loop keeps this entry and the later ones unmarked; those shown before it are
      // still saved below.
      s.displayAvailable = false;
      Log::Warning("Desktop notifications are unavailable{}{}; the schedule is kept",
                   error.empty() ? "" : ": ", error);
      break;
    }
    n.shown = true;
    ++shown;
  }
  if (shown > 0) Save(file);
  return shown;
}

bool LocalNotifications::DisplayAvailable() { return S().displayAvailable; }

void LocalNotifications::SetDisplayForTests(Display display) {
  S().display = std::move(display);
  S().displayAvailable = true;
}

void LocalNotifications::SetSendFilterForTests(std::function<bool(const LocalNotification&)> filter) {
  S().sendFilter = std::move(filter);
}

// hookInstalled is left alone, because the frame hook itself stays registered and a new Initialize
// must not add another.
void LocalNotifications::ResetForTests() {
  State& s = S();
  s.initialised = false;
  s.path.clear();
  s.file = ScheduleFile{};
  s.displayAvailable = true;
  s.display = nullptr;
  s.sendFilter = nullptr;
}

}  // namespace engine
