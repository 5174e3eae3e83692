#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/storage/obscured.h"
#include "engine/ui/ui_event.h"
#include "game/app/game_object_singleton.h"
#include "game/data/data_type.h"
#include "game/data/records/entry_data.h"
#include "game/data/records/time_data.h"
#include "game/data/records/unit_card_data.h"
#include "game/data/records/user_data.h"

struct LobbyInfo;
enum class NetworkState : int;

// Where a currency change comes from. Every caller passes NONE; it changes nothing.
enum class CurrencyLocation : int { NONE = 0, REWARD_QUEST = 1 };

// Owns the player's records for the whole run, with the live currency values and the
// advertisement timers on top of them. The live values are the truth during play: the record
// fields coin, jewel, crown, trophy and wave are copies taken when the records are put in place
// and written back before a save. None of the currency operations checks a balance, clamps,
// saves or refreshes the screen: callers test the balance first and save themselves.
class DataManager : public GameObjectSingleton<DataManager> {
 public:
  // "Now" on the game clock: seconds from 0001-01-01 00:00:00 UTC, with fractions. The default
  // reads the engine clock; an installed source replaces it (the battle simulator installs one
  // that follows its own time).
  using NowSource = std::function<double()>;
  static void SetNowSource(NowSource source);  // null: back to the engine clock
  static double NowSeconds();

  // --- the records (shared, not copies; null until put in place)
  ::UserData* UserData() { return user_.get(); }
  UnitCardData* UnitCard() { return unitCard_.get(); }
  TimeData* UserTimeData() { return time_.get(); }
  bool IsDataLoaded() const { return isDataLoaded; }

  // Puts a user record in place and takes the live values from it; a record without a language
  // gets the device's recommended one.
  void SetUserData(::UserData data);
  void SetUnitCardData(UnitCardData data);
  void SetUserTimeData(TimeData data);
  // Readies the user record for a save: lv 1, the app version number in ver, and the live
  // coin, jewel, crown, trophy and wave copied in.
  void RefreshUserData();
  // A new player's quest list: empty.
  std::vector<QuestData> CreateQuestData() const { return {}; }

  // --- persistence: the game server is the only lasting home of these records
  // Takes over the records of the lobby answer, or creates and saves a new player's when the
  // answer holds no user record; the data counts as loaded from then on.
  void SetServerData(const LobbyInfo& lobby);
  // A new player's user record, legion and time record, put in place.
  void CreateAllData();
  // uid of the signed-in account, init_coin and init_jewel of the balance truncated, wave 1,
  // the recommended language, the server clock's date-time, lv 1.
  ::UserData CreateUserData() const;
  // The starting legion: one group per InitUnit row, in document order, no cards.
  UnitCardData CreateUnitCardData() const;
  TimeData CreateUserTimeData() const { return {}; }
  // The time record kept on the device (DATA_TIME), or a new one.
  TimeData LoadUserTimeData() const;
  void LoadLocalData() {}

  // Sends the selected records to the game server (entries in the order user, legion, time),
  // retrying a failed save after 0.5, 1.0 … 5.0 seconds of game time; onComplete learns
  // success or, after the tenth retry failed, failure. A save answered with the duplicated-device
  // code tells the player and restarts the game from its button; onComplete is not called then,
  // nor for a save identical to the last one sent.
  void SaveData(DataType type, std::function<void(bool)> onComplete = nullptr);
  static constexpr int SAVE_RETRY_LIMIT = 10;
  // Raised once when a save is answered with the duplicated-device code; the game manager
  // tells the player and restarts the game from the message's button.
  static inline engine::UIEvent<> DuplicatedDevice;
  static constexpr float SAVE_RETRY_STEP = 0.5f;

  // --- currencies and wave
  int64_t Coin() const { return coin_; }
  int64_t Jewel() const { return jewel_; }
  int Crown() const { return crown_; }
  int Trophy() const { return trophy_; }
  int Wave() const { return wave_; }

  void AddCoin(int64_t amount, CurrencyLocation location = CurrencyLocation::NONE);
  void UseCoin(int64_t amount, CurrencyLocation location = CurrencyLocation::NONE);
  // Jewels also keep running totals in the user record (accGetJewel, accUseJewel).
  void AddJewel(int64_t amount, CurrencyLocation location = CurrencyLocation::NONE);
  void UseJewel(int64_t amount, CurrencyLocation location = CurrencyLocation::NONE);
  void AddCrown(int amount);
  void UseCrown(int amount);
  void ChangeTrophy(int amount);  // may be negative
  void AddWave();                 // a wave was cleared

  int GetExpLevel(int exp) const;
  float GetCardPackDiscountRate() const;
  int GetPartyTicketPrice() const;

  // --- timers (time record fields in game-clock seconds)
  bool IsAdFree() const;
  bool IsAdJewel() const;  // the free-jewel advertisement is locked
  bool IsAdChest() const;  // the free-chest advertisement is locked
  // Extends the advertisement-free period by whole days, counting from now when it has ended.
  void AddAdFree(int days);
  // The same for the fast-play period, in seconds.
  void AddFastPlay(int64_t seconds);
  void AddAdJewel(int64_t endTime);
  void AddAdChest(int64_t endTime);
  // Seconds left on the two advertisement locks as of the last frame, −1 when unlocked.
  int64_t AdsJewelTime() const { return adsJewelTime; }
  int64_t AdsChestTime() const { return adsChestTime; }

  bool isDataLoaded = false;
  int saveRetryCount = 0;  // consecutive failed saves

 protected:
  void Update() override;

 private:
  void OnSaveAnswer(DataType type, const std::function<void(bool)>& onComplete, NetworkState state,
                    int code);
  void ShowDuplicatedDevice();
  bool duplicatedDeviceShown_ = false;

  std::unique_ptr<::UserData> user_;
  std::unique_ptr<UnitCardData> unitCard_;
  std::unique_ptr<TimeData> time_;

  engine::Obscured<int64_t> coin_{0};
  engine::Obscured<int64_t> jewel_{0};
  engine::Obscured<int> crown_{0};
  engine::Obscured<int> trophy_{0};
  engine::Obscured<int> wave_{1};

  int64_t adsJewelTime = -1;
  int64_t adsChestTime = -1;
};
