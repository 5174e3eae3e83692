/*
 * Owns the shared context and one instance of each service, and hands out references to them. The
 * services are all built on the same context, so they share its store and options. The references
 * point into this object and must not be used after it is destroyed.
 */
#pragma once

#include "server/core/account_service.h"
#include "server/core/balance_catalogue.h"
#include "server/core/config_service.h"
#include "server/core/core_context.h"
#include "server/core/custom_log_service.h"
#include "server/core/post_box_service.h"
#include "server/core/ranking_service.h"
#include "server/core/save_service.h"

namespace server {

// The server's logic, without any transport: one object per area over a shared store.
class ServerCore {
 public:
  ServerCore(Store& store, CoreOptions options)
      : ctx_(store, std::move(options)),
        accounts_(ctx_),
        saves_(ctx_),
        rankings_(ctx_),
        postBox_(ctx_),
        config_(ctx_),
        balance_(ctx_),
        logs_(ctx_) {}
  // Services keep a reference to ctx_, so those of a copied core would still refer to the context
  // of the original.
  ServerCore(const ServerCore&) = delete;
  ServerCore& operator=(const ServerCore&) = delete;

  const CoreContext& context() const { return ctx_; }
  AccountService& accounts() { return accounts_; }
  SaveService& saves() { return saves_; }
  RankingService& rankings() { return rankings_; }
  PostBoxService& postBox() { return postBox_; }
  ConfigService& config() { return config_; }
  BalanceCatalogue& balance() { return balance_; }
  CustomLogService& logs() { return logs_; }

 private:
  // Has to stay the first member. Members are built in declaration order and destroyed in reverse,
  // so the services start with a finished context and are gone before it is; CustomLogService
  // already reads the options in its constructor.
  CoreContext ctx_;
  AccountService accounts_;
  SaveService saves_;
  RankingService rankings_;
  PostBoxService postBox_;
  ConfigService config_;
  BalanceCatalogue balance_;
  CustomLogService logs_;
};

}  // namespace server
