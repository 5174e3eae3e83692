#pragma once

#include <string>
#include <utility>

#include "game/online/request_base.h"

namespace server {

// How a request ended, independent of the transport: the HTTP layer turns Verdict into a
// status and code/msg into the answer's envelope.
enum class Verdict {
  Ok,          // done; code 200
  BadRequest,  // the request cannot be read or breaks a rule of its fields
  NoSession,   // no token, or one this server never issued (or that was withdrawn)
  Forbidden,   // the token is fine but the request is not the caller's to make
  Superseded,  // a later sign-in replaced this token; nothing was changed
  Refused,     // understood and declined; code says why
  NotFound,
  TooMany,  // a limit on how often this may be done was reached; try again later
  Failed,   // the server could not do it (storage failure)
};

struct Outcome {
  Verdict verdict = Verdict::Ok;
  int code = 200;
  std::string msg = "ok";

  bool ok() const { return verdict == Verdict::Ok; }

  static Outcome Ok() { return {}; }
  static Outcome Bad(std::string m) { return {Verdict::BadRequest, 400, std::move(m)}; }
  static Outcome NoSession() { return {Verdict::NoSession, 401, "sign in first"}; }
  static Outcome Forbidden(std::string m) { return {Verdict::Forbidden, 403, std::move(m)}; }
  static Outcome Superseded();
  static Outcome Refused(int code, std::string m) { return {Verdict::Refused, code, std::move(m)}; }
  static Outcome NotFound(std::string m) { return {Verdict::NotFound, 404, std::move(m)}; }
  static Outcome TooMany(std::string m) { return {Verdict::TooMany, 429, std::move(m)}; }
  static Outcome Failed(std::string m) { return {Verdict::Failed, 500, std::move(m)}; }
};

template <class T>
struct Result {
  Outcome outcome;
  T value{};
  bool ok() const { return outcome.ok(); }
};

// Application codes of refused requests (HTTP 200, this code in the answer).
namespace Code {
inline constexpr int NicknameInvalid = 1001;
inline constexpr int NicknameTaken = 1002;
inline constexpr int MailNotFound = 2001;
inline constexpr int MailClaimed = 2002;
inline constexpr int MailExpired = 2003;
inline constexpr int RankingKeyInvalid = 3001;
inline constexpr int RankingScoreInvalid = 3002;
inline constexpr int LogInvalid = 4001;
inline constexpr int DuplicatedDevice = static_cast<int>(NetworkCode::Duplicated_Device_ID);
}  // namespace Code

inline Outcome Outcome::Superseded() {
  return {Verdict::Superseded, Code::DuplicatedDevice,
          "this account was signed in on another device"};
}

}  // namespace server
