#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/nullable_string.h"
#include "engine/ui/ui_event.h"
#include "game/app/date_time.h"
#include "game/app/game_object_singleton.h"
#include "game/data/player_data_client.h"
#include "game/online/request_records.h"
#include "game/online/response_records.h"

// The game's client of its game server and of the content server that holds the balance
// documents. Each call builds its request record, writes it as JSON, starts one exchange on this
// object and later hands onResult a state and the endpoint's payload. It also holds the signed-in
// account (in memory only), keeps the server-corrected clock, saves the player's data when the
// application goes to the background and resynchronises the clock when it comes back.
class NetworkManager : public GameObjectSingleton<NetworkManager>, public PlayerDataClient {
 public:
  template <class T>
  using OnResult = std::function<void(NetworkState, std::optional<T>)>;

  // Raised for the game manager, which sits above this client: after the background save (to
  // refresh its interface) and when the application is back without a connection.
  static inline engine::UIEvent<> RefreshUIRequested;
  static inline engine::UIEvent<> InternetNotReachable;

  // --- the signed-in account
  int UID() const override { return uid; }
  static std::string GetServerName() { return "DEV"; }

  // --- calls (paths are relative to the server_DEV setting)
  void CheckVersion(engine::NullableString h, OnResult<VersionInfo> onResult);
  void GetConfig(OnResult<ServerConfig> onResult);
  // GET of the cdn_DEV template with "{0}" replaced by the version; the whole file as text.
  void GetSpecData(int version, std::function<void(NetworkState, engine::NullableString)> onResult);
  void AuthLogin(engine::NullableString authID, engine::NullableString authPlatform,
                 OnResult<AuthLoginInfo> onResult);
  void LobbyInfo(OnResult<::LobbyInfo> onResult);
  // (NORMAL, code) answered; (ERROR, HTTP status or 0); (DUPLICATED, 0) nothing sent.
  void SaveDataAll(std::vector<SaveEntry> dataList,
                   std::function<void(NetworkState, int)> onResult) override;
  // (NORMAL, code == 200) answered; (ERROR, false) failed.
  void ChangeNickName(engine::NullableString nickname,
                      std::function<void(NetworkState, bool)> onResult);
  void UpdateWeeklyRanking(engine::NullableString key, int score, std::optional<RankInfo> info,
                           OnResult<WeeklyRankingInfo> onResult);
  void GetWeeklyRanking(engine::NullableString key, OnResult<WeeklyRankingInfo> onResult);
  void GetRankingNumbers(OnResult<RankingNumber> onResult);
  void UpdateDailyRanking(engine::NullableString key, double score, int dateNumber, bool needList,
                          std::optional<RankInfo> info, OnResult<DailyRankingInfo> onResult);
  void GetDailyRanking(engine::NullableString key, OnResult<DailyRankingInfo> onResult);
  void OpenPackLog(::OpenPackLog log);  // the answer is ignored
  void GetPostBox(OnResult<PostBoxInfo> onResult);
  void GetPostBoxReward(int id, OnResult<PostBoxReward> onResult);

  // The save-entry builders (GetUserRequest …) come with PlayerDataClient.

  // --- the clock: the device's UTC clock corrected by the offset learnt from the server
  static DateTime UtcNow();
  static double NowSeconds();        // calendar-scale seconds (from 0001-01-01), with fractions
  static double NowMilliseconds();   // the same in milliseconds
  static int64_t NowDays();          // whole days since 0001-01-01
  static int DateNumber();           // yyyymmdd of UtcNow
  static DateTime Tommorrow();       // the next midnight (UTC) after UtcNow's date
  static double ServerNowSeconds();  // Unix seconds of UtcNow
  // gapSecond = serverTime − the device's Unix seconds (truncated).
  static void SetServerTime(int64_t serverTime);
  static int64_t GapSecond() { return gapSecond; }
  static void ResetClock() { gapSecond = 0; }
  // Posts "{}" to "time" until an answer comes: every failure tries again a second later.
  void UpdateServerTime(std::function<void()> onComplete);

  static constexpr DateTime Jan1st1970{DateTime::UNIX_EPOCH_TICKS};

  int uid = 0;
  engine::NullableString token;  // null until signed in; never stored on the device
  std::string saveReqeustJson;   // the last save text sent; empty after a failure

 protected:
  void OnAttached() override;
  void OnDetached() override;
  void Start() override;

 private:
  // Starts one exchange on this object.
  void Post(const std::string& path, bool withToken, std::string json,
            std::function<void(bool, engine::NullableString)> done);
  void OnLifecycle(bool paused);
  void CheckReachabilityAndSync();

  static inline int64_t gapSecond = 0;
  int lifecycleListener_ = 0;
};
