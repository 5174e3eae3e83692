/*
 * Fills the player's records from the lobby answer or from starting values, and sends them to the
 * server through SaveData. SetUserData copies the currencies and wave into live fields, the Add
 * and Use methods change those fields, and SaveData has RefreshUserData copy them back before it
 * builds the entries. The answer reaches OnSaveAnswer, which finishes the save, reports a
 * duplicated device or schedules SaveData again. Timers are compared with NowSeconds, so a source
 * installed through SetNowSource shifts them together.
 */
#include "game/data/data_manager.h"

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "game/app/date_time.h"
#include "game/app/json_helper.h"
#include "game/app/ostrel_utils.h"
#include "game/app/preference.h"
#include "game/app/run.h"
#include "game/data/language_manager.h"
#include "game/data/player_data_client.h"
#include "game/data/spec_data_manager.h"
#include "game/online/response_records.h"

namespace {
constexpr int64_t kSecondsPerDay = 86400;

// The function-local static is built on first use, so a source can be installed before any
// DataManager exists.
DataManager::NowSource& NowSourceSlot() {
  static DataManager::NowSource source;
  return source;
}

// The end of a period extended by `seconds`: from now when it has already ended.
int64_t Extend(int64_t end, int64_t seconds, double now) {
  // With now at 1000, an end of 900 extended by 60 becomes 1060, while an end of 1200 becomes
  // 1260, keeping the time still left.
  if (static_cast<double>(end) < now) return static_cast<int64_t>(now) + seconds;
  return end + seconds;
}

// Seconds left until `end`, or −1 when it has passed.
int64_t SecondsLeft(int64_t end, double now) {
  if (!(now < static_cast<double>(end))) return -1;
  // The fraction is dropped: an end of 100 at 98.5 gives 1, and the last partial second gives 0.
  // At exactly 100 the result is already −1.
  return static_cast<int64_t>(static_cast<double>(end) - now);
}
}  // namespace

void DataManager::SetNowSource(NowSource source) {
  NowSourceSlot() = std::move(source);
}

double DataManager::NowSeconds() {
  if (const auto& source = NowSourceSlot()) return source();
  // The engine clock counts from the Unix epoch, so the offset moves it to the year-1 epoch used
  // by the time record.
  return engine::Clock::NowUnixSeconds() + static_cast<double>(engine::Clock::kYear1ToUnixSeconds);
}

void DataManager::SetUserData(::UserData data) {
  user_ = std::make_unique<::UserData>(std::move(data));
  if (user_->lan.empty()) user_->lan = LanguageName(LanguageManager::GetRecommand());
  // From here on changes go to the live fields; a value written straight into these record fields
  // is overwritten by the next RefreshUserData.
  coin_ = user_->coin;
  jewel_ = user_->jewel;
  crown_ = user_->crown;
  trophy_ = user_->trophy;
  wave_ = user_->wave;
}

void DataManager::SetUnitCardData(UnitCardData data) {
  unitCard_ = std::make_unique<UnitCardData>(std::move(data));
}

void DataManager::SetUserTimeData(TimeData data) {
  time_ = std::make_unique<TimeData>(std::move(data));
}

void DataManager::RefreshUserData() {
  if (!user_) return;
  user_->lv = 1;
  user_->ver = Ostrel::Utils::GetVersionAsNumber();
  user_->coin = coin_;
  user_->jewel = jewel_;
  user_->crown = crown_;
  user_->trophy = trophy_;
  user_->wave = wave_;
}

// The user record alone decides whether the player is known. A known player lacking a legion gets
// an empty one, not the starting legion, and one lacking a time record gets a new one.
void DataManager::SetServerData(const LobbyInfo& lobby) {
  const UserServerData* saved = lobby.UserData ? &*lobby.UserData : nullptr;
  if (saved && saved->user) {
    SetUserData(*saved->user);
    SetUnitCardData(saved->unit_card ? *saved->unit_card : UnitCardData{});
    SetUserTimeData(saved->time ? *saved->time : CreateUserTimeData());
    isDataLoaded = true;
    return;
  }
  // A player the server does not know: fresh records, sent at once.
  CreateAllData();
  // The records must be in place before this call, because SaveData leaves out any record that is
  // still null.
  SaveData(DataType::All);
  isDataLoaded = true;
}

void DataManager::CreateAllData() {
  SetUserData(CreateUserData());
  SetUnitCardData(CreateUnitCardData());
  SetUserTimeData(CreateUserTimeData());
}

::UserData DataManager::CreateUserData() const {
  ::UserData user;
  PlayerDataClient* client = PlayerDataClient::Current();
  // Without a client the uid is 0; without balance data the coin and jewel amounts keep the
  // record's defaults.
  user.uid = client ? client->UID() : 0;
  const SpecDataManager* spec = SpecDataManager::Instance();
  if (const CommonMetaData* common = spec ? spec->GetCommonData() : nullptr) {
    user.coin = static_cast<int64_t>(common->init_coin);
    user.jewel = static_cast<int64_t>(common->init_jewel);
  }
  user.wave = 1;
  user.lan = LanguageName(LanguageManager::GetRecommand());
  user.ct = DateTime::FromCalendarSeconds(NowSeconds()).ToString();
  user.nickName = "";
  user.lv = 1;
  return user;
}

UnitCardData DataManager::CreateUnitCardData() const {
  UnitCardData legion;
  const SpecDataManager* spec = SpecDataManager::Instance();
  if (!spec) return legion;
  for (const InitUnitMetaData& row : spec->InitUnit()) {
    // The card entry is added before GetUnitType looks up the same type, since the lookup's result
    // is dereferenced without a null check.
    legion.AddUnitCard(row.unit_id, 0);
    UnitCardStatData group;
    group.index = row.index;
    group.posIdx = row.pos_idx;
    group.type = row.unit_id;
    group.level = row.level;
    group.star = row.star;
    // Only the value 1 marks the group as in use.
    group.isUse = row.use == 1;
    legion.GetUnitType(row.unit_id)->list.push_back(group);
  }
  return legion;
}

TimeData DataManager::LoadUserTimeData() const {
  std::string text = Preference::LoadPreference(Pref::DATA_TIME, "");
  if (text.empty()) return CreateUserTimeData();
  return JsonHelper::FromJson<TimeData>(text);
}

void DataManager::SaveData(DataType type, std::function<void(bool)> onComplete) {
  PlayerDataClient* net = PlayerDataClient::Current();
  if (!net) {
    // Without a game-server client there is nowhere to send them; the data stays in memory.
    engine::Log::Warning("DataManager.SaveData: no game-server client, nothing was sent");
    if (onComplete) onComplete(false);
    return;
  }
  std::vector<SaveEntry> entries;
  if (Selects(type, DataType::User) && user_) {
    // The live values must be copied in before the entry is built, or the server would receive the
    // balances of the previous refresh.
    RefreshUserData();
    entries.push_back(net->GetUserRequest(*user_));
  }
  if (Selects(type, DataType::UnitCard) && unitCard_)
    entries.push_back(net->GetUnitCardRequest(*unitCard_));
  if (Selects(type, DataType::Time) && time_) entries.push_back(net->GetTimeRequest(*time_));
  // The answer may arrive after this object is destroyed; the Ref is tested in the callback, and
  // the answer is then dropped.
  engine::Ref<DataManager> self(this);
  net->SaveDataAll(std::move(entries), [self, type, onComplete](NetworkState state, int code) {
    if (self) self->OnSaveAnswer(type, onComplete, state, code);
  });
}

void DataManager::OnSaveAnswer(DataType type, const std::function<void(bool)>& onComplete,
                               NetworkState state, int code) {
  // A duplicate leaves the retry count as it is, neither a success nor a failure.
  if (state == NetworkState::DUPLICATED) return;
  if (state == NetworkState::NORMAL) {
    // Any normal answer ends the run of failures, even one carrying the duplicated-device code.
    saveRetryCount = 0;
    if (code == static_cast<int>(NetworkCode::Duplicated_Device_ID)) {
      ShowDuplicatedDevice();
      return;
    }
    if (onComplete) onComplete(true);
    return;
  }
  // The count is shared by all saves, so failures of different saves add up until a normal answer
  // clears it.
  ++saveRetryCount;
  if (saveRetryCount > SAVE_RETRY_LIMIT) {
    // The records stay in memory and go with the next save that gets through.
    if (onComplete) onComplete(false);
    return;
  }
  // The wait grows with each failure: the first waits 0.5 s, the third 1.5 s and the tenth 5.0 s;
  // the eleventh gives up.
  float wait = static_cast<float>(saveRetryCount) * SAVE_RETRY_STEP;
  engine::Log::Info("Save failed ({} in a row): trying again in {:.1f} s", saveRetryCount, wait);
  engine::Ref<DataManager> self(this);
  Run::After(wait, [self, type, onComplete] {
    // The retry goes through SaveData again, so its entries are rebuilt and carry the balances of
    // that moment, not those of the failed attempt.
    if (self) self->SaveData(type, onComplete);
  });
}

void DataManager::ShowDuplicatedDevice() {
  // Every later save of this session gets the same answer; one message is enough.
  if (duplicatedDeviceShown_) return;
  duplicatedDeviceShown_ = true;
  engine::Log::Error("The account is in use on another device: saves are refused from now on");
  DuplicatedDevice.Invoke();
}

void DataManager::AddCoin(int64_t amount, CurrencyLocation) {
  coin_ += amount;
}
void DataManager::UseCoin(int64_t amount, CurrencyLocation) {
  coin_ -= amount;
}

void DataManager::AddJewel(int64_t amount, CurrencyLocation) {
  jewel_ += amount;
  // The running total lives only in the record, so without a user record the balance changes but
  // the total does not.
  if (user_) user_->accGetJewel += amount;
}

void DataManager::UseJewel(int64_t amount, CurrencyLocation) {
  jewel_ -= amount;
  if (user_) user_->accUseJewel += amount;
}

void DataManager::AddCrown(int amount) {
  crown_ += amount;
}
void DataManager::UseCrown(int amount) {
  crown_ -= amount;
}
void DataManager::ChangeTrophy(int amount) {
  trophy_ += amount;
}
void DataManager::AddWave() {
  wave_ += 1;
}

int DataManager::GetExpLevel(int) const {
  return 1;
}
float DataManager::GetCardPackDiscountRate() const {
  return 0.1f;
}
int DataManager::GetPartyTicketPrice() const {
  // The price rises by 100 with each purchase counted in partyBuyC: 100 at 0, 300 at 2. Without a
  // time record it is 100.
  return (time_ ? time_->partyBuyC : 0) * 100 + 100;
}

bool DataManager::IsAdFree() const {
  return time_ && NowSeconds() < static_cast<double>(time_->adFreeT);
}
bool DataManager::IsAdJewel() const {
  return time_ && NowSeconds() < static_cast<double>(time_->adJewelT);
}
bool DataManager::IsAdChest() const {
  return time_ && NowSeconds() < static_cast<double>(time_->adChestT);
}

void DataManager::AddAdFree(int days) {
  if (!time_) return;
  // Days are widened to 64 bits before multiplying, so a large count can't overflow int.
  time_->adFreeT =
      Extend(time_->adFreeT, static_cast<int64_t>(days) * kSecondsPerDay, NowSeconds());
}

void DataManager::AddFastPlay(int64_t seconds) {
  if (!time_) return;
  time_->fastPlayT = Extend(time_->fastPlayT, seconds, NowSeconds());
}

void DataManager::AddAdJewel(int64_t endTime) {
  // Takes an absolute end on the game clock and replaces the old one, unlike AddAdFree, which adds
  // a duration.
  if (time_) time_->adJewelT = endTime;
}
void DataManager::AddAdChest(int64_t endTime) {
  if (time_) time_->adChestT = endTime;
}

void DataManager::Update() {
  if (!time_) return;
  // The clock is read once so that both countdowns refer to the same moment. Without a time record
  // they keep their last values.
  double now = NowSeconds();
  adsJewelTime = SecondsLeft(time_->adJewelT, now);
  adsChestTime = SecondsLeft(time_->adChestT, now);
}
