/*
 * Sends the game's requests to the server and reports each outcome to a callback. Most calls build
 * a request, serialise it and give it to Post with a handler made by Answer, which parses the body
 * through ReadData and passes the result on through Report. AuthLogin stores the uid and token
 * that later calls read, so it comes before the calls that need them. The clock functions rest on
 * UtcNow, the device clock shifted by gapSecond, which UpdateServerTime sets from the server's
 * answer.
 */
#include "game/online/client/network_manager.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <utility>

#include "engine/core/application.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/json/json.h"
#include "engine/net/reachability.h"
#include "engine/services/device_info.h"
#include "game/app/ostrel_utils.h"
#include "game/app/run.h"
#include "game/app/string_const.h"
#include "game/data/data_manager.h"
#include "game/online/client/restful_api.h"

namespace {

// Reads an answer body; a body that is not the endpoint's record is a failed call.
template <class Response>
std::optional<Response> ReadAnswer(const std::string& path, const engine::NullableString& body) {
  Response r;
  engine::json::Status s = engine::json::FromJson(body.str(), r);
  if (!s.ok()) {
    engine::Log::Error("The answer of {} cannot be read: {}", path, s.ToString());
    return std::nullopt;
  }
  return r;
}

// The data of an answer whenever the exchange succeeded and the body carries it; calls that
// judge the answer also want code 200.
template <class Response>
auto ReadData(const std::string& path, bool ok, const engine::NullableString& body,
              bool needCode200) -> decltype(Response{}.data) {
  // A failed exchange, an unreadable body and an unwanted code all end as an empty result.
  // Response::data is itself an optional, so nullopt fits the return type.
  std::optional<Response> r = ok ? ReadAnswer<Response>(path, body) : std::nullopt;
  if (!r) return std::nullopt;
  if (needCode200 && r->code != 200) return std::nullopt;
  // Only missing data is logged here; a judged answer with another code has already returned
  // without a log line.
  if (!r->data) engine::Log::Error("The answer of {} carries no data (code {})", path, r->code);
  return std::move(r->data);
}

template <class T>
void Report(const NetworkManager::OnResult<T>& onResult, std::optional<T> data) {
  if (!onResult) return;
  // The state follows from the data, so a callback that gets NORMAL can count on a value being
  // present.
  NetworkState state = data ? NetworkState::NORMAL : NetworkState::ERROR;
  onResult(state, std::move(data));
}

// A call answered with the endpoint's data: unjudged (any code) or judged (code 200 only).
template <class Response, class T>
std::function<void(bool, engine::NullableString)> Answer(std::string path, bool judged,
                                                         NetworkManager::OnResult<T> onResult) {
  // The handler owns its path and callback, since the answer arrives after the calling method has
  // returned.
  return [path = std::move(path), judged, onResult = std::move(onResult)](
             bool ok, engine::NullableString body) {
    Report(onResult, ReadData<Response>(path, ok, body, judged));
  };
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  // Sizes are compared first because std::equal reads as many characters from b as a has. The
  // casts matter because tolower is undefined for negative char values.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

int ParseStatus(const engine::NullableString& text) {
  int v = 0;
  const std::string& s = text.str();
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // The whole text must be a number: "404" gives 404, while "404 x", an empty text or an
  // overflowing number gives 0.
  return ec == std::errc() && p == s.data() + s.size() ? v : 0;
}

std::string Replace(std::string text, std::string_view what, std::string_view with) {
  // The search resumes behind the inserted text, so a replacement that contains the pattern is not
  // replaced again. The pattern must not be empty, as that matches at every position.
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
  return text;
}

}  // namespace

// --- lifecycle

void NetworkManager::OnAttached() {
  RequestBase::SetDeviceFacts(Ostrel::Utils::GetVersionAsNumber(),
                              engine::DeviceInfo::IsIPhone() ? "ios" : "android",
                              engine::DeviceInfo::DeviceUniqueIdentifier());
  // While attached, DataManager takes its time from the server-adjusted clock; OnDetached
  // withdraws the function again.
  DataManager::SetNowSource(&NetworkManager::NowSeconds);
  RegisterClient();
  lifecycleListener_ =
      engine::Application::AddLifecycleListener([this](engine::Application::LifecycleEvent e) {
        if (e != engine::Application::LifecycleEvent::Quit)
          OnLifecycle(e == engine::Application::LifecycleEvent::Pause);
      });
}

void NetworkManager::OnDetached() {
  // The listener holds a plain this pointer, so it must be removed before the manager goes away.
  engine::Application::RemoveLifecycleListener(lifecycleListener_);
  lifecycleListener_ = 0;
  DataManager::SetNowSource(nullptr);
  UnregisterClient();
}

void NetworkManager::Start() {
  CheckReachabilityAndSync();
}

void NetworkManager::OnLifecycle(bool paused) {
  // A pause saves only when the data has been loaded, but asks for the UI refresh either way. Any
  // other event passed on here counts as a return and measures the clock again.
  if (paused) {
    DataManager* data = DataManager::Instance();
    if (data && data->IsDataLoaded()) data->SaveData(DataType::All);
    RefreshUIRequested.Invoke();
    return;
  }
  CheckReachabilityAndSync();
}

void NetworkManager::CheckReachabilityAndSync() {
  if (!engine::Reachability::IsReachable(StringConst::server_DEV())) {
    // No retry is scheduled on this path, unlike a failed time request, which repeats itself.
    InternetNotReachable.Invoke();
    return;
  }
  UpdateServerTime(nullptr);
}

// --- exchanges

void NetworkManager::Post(const std::string& path, bool withToken, std::string json,
                          std::function<void(bool, engine::NullableString)> done) {
  // The token is read when the call is made, so a later login does not change exchanges already
  // started.
  engine::NullableString bearer = withToken ? token : engine::NullableString(nullptr);
  StartCoroutine(
      RESTfulApi::Post(StringConst::server_DEV() + path, bearer, std::move(json), std::move(done)));
}

void NetworkManager::CheckVersion(engine::NullableString h, OnResult<VersionInfo> onResult) {
  InfoRequest req(std::move(h));
  Post("version", false, engine::json::ToJson(req),
       Answer<VersionInfoResponse>("version", false, onResult));
}

void NetworkManager::GetConfig(OnResult<ServerConfig> onResult) {
  // Carries neither id nor token, so it can be asked before login.
  RequestBase req;
  Post("config", false, engine::json::ToJson(req),
       Answer<ConfigResponse>("config", false, onResult));
}

void NetworkManager::GetSpecData(
    int version, std::function<void(NetworkState, engine::NullableString)> onResult) {
  // Each "{0}" in the address becomes the version, so version 12 puts "12" there.
  std::string url = Replace(StringConst::cdn_DEV(), "{0}", std::to_string(version));
  StartCoroutine(RESTfulApi::Get(url, nullptr, [onResult](bool ok, engine::NullableString body) {
    if (!onResult) return;
    // The body is handed over unparsed: NORMAL says only that the download worked, and the
    // receiver still has to check the content.
    if (ok)
      onResult(NetworkState::NORMAL, std::move(body));
    else
      onResult(NetworkState::ERROR, nullptr);
  }));
}

void NetworkManager::AuthLogin(engine::NullableString authID, engine::NullableString authPlatform,
                               OnResult<AuthLoginInfo> onResult) {
  AuthLoginRequest req(std::move(authID), std::move(authPlatform));
  Post("auth/login", false, engine::json::ToJson(req),
       [this, onResult](bool ok, engine::NullableString body) {
         std::optional<AuthLoginInfo> info =
             ReadData<AuthLoginResponse>("auth/login", ok, body, false);
         // Stored before the callback runs, so the callback can make calls with a token at once. A
         // failed login leaves the earlier id and token in place.
         if (info) {
           uid = info->uid;
           token = info->token;
         }
         Report(onResult, std::move(info));
       });
}

void NetworkManager::LobbyInfo(OnResult<::LobbyInfo> onResult) {
  RequestBase req(uid);
  Post("users/lobby", true, engine::json::ToJson(req),
       Answer<LobbyInfoResponse>("users/lobby", false, onResult));
}

void NetworkManager::SaveDataAll(std::vector<SaveEntry> dataList,
                                 std::function<void(NetworkState, int)> onResult) {
  SaveDataListRequest req(uid, std::move(dataList));
  std::string json = engine::json::ToJson(req);
  if (SameIgnoringCase(json, saveReqeustJson)) {
    // Reported before SaveDataAll returns, with nothing sent; the 0 is not a server code.
    if (onResult) onResult(NetworkState::DUPLICATED, 0);
    return;
  }
  // Replaced before the answer is known, so the same save asked again meanwhile is not sent twice.
  saveReqeustJson = json;
  Post("users/data/save", true, std::move(json),
       [this, onResult](bool ok, engine::NullableString body) {
         std::optional<EmptyResponse> r =
             ok ? ReadAnswer<EmptyResponse>("users/data/save", body) : std::nullopt;
         if (r) {
           // NORMAL means a readable answer with any code, so the caller has to judge the code it
           // receives.
           if (onResult) onResult(NetworkState::NORMAL, r->code);
           return;
         }
         // Sent again by the caller's retry, even with the same entries.
         saveReqeustJson.clear();
         // On a failed exchange the body is read as a status number, giving 0 if it is not one; 0
         // also stands for an answer that arrived but could not be parsed.
         if (onResult) onResult(NetworkState::ERROR, ok ? 0 : ParseStatus(body));
       });
}

void NetworkManager::ChangeNickName(engine::NullableString nickname,
                                    std::function<void(NetworkState, bool)> onResult) {
  NickNameRequest req(uid, std::move(nickname));
  Post("users/nickname/save", true, engine::json::ToJson(req),
       [onResult](bool ok, engine::NullableString body) {
         std::optional<NickNameResponse> r =
             ok ? ReadAnswer<NickNameResponse>("users/nickname/save", body) : std::nullopt;
         if (!onResult) return;
         // NORMAL with false means the server answered with a code other than 200; ERROR means
         // there was no readable answer.
         if (r)
           onResult(NetworkState::NORMAL, r->code == 200);
         else
           onResult(NetworkState::ERROR, false);
       });
}

void NetworkManager::UpdateWeeklyRanking(engine::NullableString key, int score,
                                         std::optional<RankInfo> info,
                                         OnResult<WeeklyRankingInfo> onResult) {
  UpdateWeeklyRankingRequest req(uid);
  req.key = std::move(key);
  req.score = score;
  // Follows from whether info was given: 1 sends a record along, 0 sends the score without one.
  req.update = info ? 1 : 0;
  DataManager* data = DataManager::Instance();
  // Week 0 is sent when the player's time record is not available.
  req.week = data && data->UserTimeData() ? data->UserTimeData()->latWeekIndex : 0;
  req.data = std::move(info);
  Post("rankings/weekly", true, engine::json::ToJson(req),
       Answer<WeeklyRankingResponse>("rankings/weekly", true, onResult));
}

void NetworkManager::GetWeeklyRanking(engine::NullableString key,
                                      OnResult<WeeklyRankingInfo> onResult) {
  SearchWeeklyRankingRequest req(uid, std::move(key));
  Post("rankings/weekly/search", true, engine::json::ToJson(req),
       Answer<WeeklyRankingResponse>("rankings/weekly/search", true, onResult));
}

void NetworkManager::GetRankingNumbers(OnResult<RankingNumber> onResult) {
  RequestBase req;  // without the id, as the week numbers belong to no one
  // The token still goes along, although the body names no player.
  Post("rankings/weekly/number", true, engine::json::ToJson(req),
       Answer<WeekNumberResponse>("rankings/weekly/number", true, onResult));
}

void NetworkManager::UpdateDailyRanking(engine::NullableString key, double score, int dateNumber,
                                        bool needList, std::optional<RankInfo> info,
                                        OnResult<DailyRankingInfo> onResult) {
  UpdateDailyRankingRequest req(uid);
  req.key = std::move(key);
  req.score = score;
  // Both flags travel as 1 or 0: this one for an attached record, listing for whether the caller
  // wants the list.
  req.update = info ? 1 : 0;
  req.day = dateNumber;
  req.listing = needList ? 1 : 0;
  req.data = std::move(info);
  Post("rankings/daily", true, engine::json::ToJson(req),
       Answer<DailyRankingResponse>("rankings/daily", true, onResult));
}

void NetworkManager::GetDailyRanking(engine::NullableString key,
                                     OnResult<DailyRankingInfo> onResult) {
  SearchDailyRankingRequest req(uid, std::move(key));
  Post("rankings/daily/search", true, engine::json::ToJson(req),
       Answer<DailyRankingResponse>("rankings/daily/search", true, onResult));
}

void NetworkManager::OpenPackLog(::OpenPackLog log) {
  OpenPackLogRequest req(uid, std::move(log));
  // The answer is ignored, so a log entry that fails to arrive is neither reported nor sent again.
  Post("logs/custom", true, engine::json::ToJson(req), [](bool, engine::NullableString) {});
}

void NetworkManager::GetPostBox(OnResult<PostBoxInfo> onResult) {
  DataManager* data = DataManager::Instance();
  // The country sent is the user record's lan field, or null while there is no such record.
  engine::NullableString country =
      data && data->UserData() ? data->UserData()->lan : engine::NullableString(nullptr);
  PostBoxRequest req(uid, country);
  Post("postbox/list", true, engine::json::ToJson(req),
       Answer<PostBoxResponse>("postbox/list", true, onResult));
}

void NetworkManager::GetPostBoxReward(int id, OnResult<PostBoxReward> onResult) {
  PostBoxRewardRequest req(uid, id);
  // Judged, so a code other than 200 reaches the callback as ERROR without a reward.
  Post("postbox/reward", true, engine::json::ToJson(req),
       Answer<PostBoxRewardResponse>("postbox/reward", true, onResult));
}

// --- the clock

DateTime NetworkManager::UtcNow() {
  // The other time functions here build on this one, so a new gapSecond shifts them all together.
  return DateTime::FromUnixMillis(engine::Clock::NowMillis()).AddSeconds(gapSecond);
}

double NetworkManager::NowSeconds() {
  // A tick is 100 ns, so 10,000,000 ticks make 1 second. The count starts at DateTime's own zero;
  // ServerNowSeconds is the one that counts from 1970.
  return static_cast<double>(UtcNow().ticks) * 1e-7;
}

double NetworkManager::NowMilliseconds() {
  return static_cast<double>(UtcNow().ticks) * 1e-4;
}

int64_t NetworkManager::NowDays() {
  // Integer division drops the time of day, so calls within one day compare equal.
  return UtcNow().ticks / DateTime::TICKS_PER_DAY;
}

int NetworkManager::DateNumber() {
  // Read once, so that year, month and day belong to the same instant even around midnight.
  DateTime now = UtcNow();
  // Month and day take two digits each, so the numbers sort in calendar order: month 3, day 5 ends
  // in 0305.
  return now.Year() * 10000 + now.Month() * 100 + now.Day();
}

DateTime NetworkManager::Tommorrow() {
  // Midnight at the start of the next UTC day, not 24 hours from now.
  return UtcNow().Date().AddDays(1);
}

double NetworkManager::ServerNowSeconds() {
  return static_cast<double>(UtcNow().ticks - Jan1st1970.ticks) /
         static_cast<double>(DateTime::TICKS_PER_SECOND);
}

void NetworkManager::SetServerTime(int64_t serverTime) {
  // Measured against the raw device clock, so repeated calls replace the gap rather than add to
  // it. Server 1000 and device 940 give 60; a device running ahead gives a negative gap.
  gapSecond = serverTime - static_cast<int64_t>(engine::Clock::NowUnixSeconds());
}

void NetworkManager::UpdateServerTime(std::function<void()> onComplete) {
  // Sent without a token, so the clock can be set before login.
  Post("time", false, "{}", [this, onComplete](bool ok, engine::NullableString body) {
    std::optional<TimeInfoResponse> r =
        ok ? ReadAnswer<TimeInfoResponse>("time", body) : std::nullopt;
    // The answer's code is not looked at; having data is enough. onComplete runs only after the
    // gap is set, so it may wait through many retries.
    if (r && r->data) {
      SetServerTime(r->data->serverTime);
      if (onComplete) onComplete();
      return;
    }
    // The clock never gives up: once a second until the server answers.
    engine::Ref<NetworkManager> self(this);
    // The reference is tested after the wait, because the manager may be gone by then. The
    // callback travels along, so it still runs once a later attempt succeeds.
    Run::After(1.0f, [self, onComplete] {
      if (self) self->UpdateServerTime(onComplete);
    });
  });
}
