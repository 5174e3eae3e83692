/*
 * Prints the scheduled notifications as a table, or one line naming the schedule's path when there
 * are none; both cases return 0.
 */
#include "client/notifications_command.h"

#include <fmt/format.h>

#include "engine/core/local_time.h"
#include "engine/services/local_notifications.h"

int RunNotificationsList(std::ostream& out) {
  const auto list = engine::LocalNotifications::Scheduled();
  if (list.empty()) {
    out << "No notifications are scheduled (" << engine::LocalNotifications::SchedulePath() << ").\n";
    return 0;
  }
  out << fmt::format("{} scheduled ({}):\n", list.size(), engine::LocalNotifications::SchedulePath());
  // The widths 19 and 12 must match the row format below, or the headings drift from their
  // columns.
  out << fmt::format("{:<19}  {:<12}  {}\n", "local time", "channel", "title / text");
  for (const auto& n : list)
    out << fmt::format("{:<19}  {:<12}  {} / {}{}\n", engine::FormatLocalTime(n.fireTimeMillis), n.channel,
                       n.title, n.text, n.shown ? "  (shown)" : "");
  return 0;
}
