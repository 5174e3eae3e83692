#pragma once

#include <cstdint>
#include <string>

#include "game/online/response_records.h"
#include "server/core/core_context.h"
#include "server/core/outcome.h"

namespace server {

// Mails per account. A mail is listed until it is claimed or expires; it can be claimed once.
class PostBoxService {
 public:
  explicit PostBoxService(const CoreContext& ctx) : ctx_(ctx) {}

  Result<PostBoxInfo> List(const Caller& caller);
  Result<PostBoxReward> Claim(const Caller& caller, int postId);
  // Sends a mail to mail.uid, which expires after `days` (0: the default lifetime). Its id,
  // expiry, claim and creation time are the store's to set.
  Result<int> Send(const MailRow& mail, int days = 0);

 private:
  const CoreContext& ctx_;
};

}  // namespace server
