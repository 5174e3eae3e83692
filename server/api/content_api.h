#pragma once

#include <string_view>

#include "server/api/api_types.h"

namespace server {

class ServerCore;

// The content server: the balance document of a version, as published.
ApiResponse BalanceDocumentReply(ServerCore& core, std::string_view versionText);

// GET /healthz: whether the store answers.
ApiResponse HealthReply(ServerCore& core);

}  // namespace server
