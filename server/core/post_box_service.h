#pragma once

#include <cstdint>
#include <string>

#include "game/online/response_records.h"
#include "server/core/core_context.h"
#include "server/core/outcome.h"

namespace server {

// A mail an operator sends to one account.
struct MailDraft {
  int uid = 0;
  int senderUid = 0;
  std::string senderNickname;
  std::string rewardType;
  int rewardId = 0;
  int rewardCount = 0;
  std::string title;
  std::string desc;
  int days = 0;  // lifetime; 0 takes the default
};

// Mails per account. A mail is listed until it is claimed or expires; it can be claimed once.
class PostBoxService {
 public:
  explicit PostBoxService(const CoreContext& ctx) : ctx_(ctx) {}

  Result<PostBoxInfo> List(const Caller& caller);
  Result<PostBoxReward> Claim(const Caller& caller, int postId);
  Result<int> Send(const MailDraft& mail);

 private:
  const CoreContext& ctx_;
};

}  // namespace server
