/*
 * Builds the replies for a published balance document and for the health probe.
 */
#include "server/api/content_api.h"

#include <charconv>

#include "server/api/api_support.h"
#include "server/core/server_log.h"

namespace server {

ApiResponse BalanceDocumentReply(ServerCore& core, std::string_view versionText) {
  int version = 0;
  auto [end, ec] =
      std::from_chars(versionText.data(), versionText.data() + versionText.size(), version);
  // The whole text must be a number: "12x" stops before the x, while an empty text or a value too
  // large for int sets ec.
  if (ec != std::errc() || end != versionText.data() + versionText.size() || version < 0)
    return Reply(Outcome::NotFound("no such balance document"));
  Result<std::optional<std::string>> doc = core.balance().Document(version);
  if (!doc.ok()) return Reply(doc.outcome);
  ApiResponse out;
  out.body = std::move(*doc.value);
  return out;
}

ApiResponse HealthReply(ServerCore& core) {
  // A trivial query shows whether the store answers; the error text goes to the log, not the
  // caller.
  StoreStatus st = core.context().store().Read([](StoreSession& s) { s.Run("SELECT 1"); });
  ApiResponse out;
  out.contentType = "text/plain";
  out.status = st ? 200 : 503;
  out.body = st ? "ok\n" : "store unavailable\n";
  if (!st) ServerLog::Error("health check: " + st.error);
  return out;
}

}  // namespace server
