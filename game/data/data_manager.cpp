#include "game/data/data_manager.h"

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "game/app/ostrel_utils.h"

namespace {
constexpr int64_t kSecondsPerDay = 86400;

DataManager::NowSource& NowSourceSlot() {
  static DataManager::NowSource source;
  return source;
}

// The end of a period extended by `seconds`: from now when it has already ended.
int64_t Extend(int64_t end, int64_t seconds, double now) {
  if (static_cast<double>(end) < now) return static_cast<int64_t>(now) + seconds;
  return end + seconds;
}

// Seconds left until `end`, or −1 when it has passed.
int64_t SecondsLeft(int64_t end, double now) {
  if (!(now < static_cast<double>(end))) return -1;
  return static_cast<int64_t>(static_cast<double>(end) - now);
}
}  // namespace

void DataManager::SetNowSource(NowSource source) {
  NowSourceSlot() = std::move(source);
}

double DataManager::NowSeconds() {
  if (const auto& source = NowSourceSlot()) return source();
  return engine::Clock::NowUnixSeconds() + static_cast<double>(engine::Clock::kYear1ToUnixSeconds);
}

void DataManager::SetUserData(::UserData data) {
  user_ = std::make_unique<::UserData>(std::move(data));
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

void DataManager::SaveData(DataType type, std::function<void(bool)> onComplete) {
  (void)type;
  // Saves travel through the game-server client; without one there is nowhere to send them,
  // and the data stays in memory for the next save.
  engine::Log::Warning("DataManager.SaveData: no game-server client, nothing was sent");
  if (onComplete) onComplete(false);
}

void DataManager::AddCoin(int64_t amount, CurrencyLocation) {
  coin_ += amount;
}
void DataManager::UseCoin(int64_t amount, CurrencyLocation) {
  coin_ -= amount;
}

void DataManager::AddJewel(int64_t amount, CurrencyLocation) {
  jewel_ += amount;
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
  time_->adFreeT =
      Extend(time_->adFreeT, static_cast<int64_t>(days) * kSecondsPerDay, NowSeconds());
}

void DataManager::AddFastPlay(int64_t seconds) {
  if (!time_) return;
  time_->fastPlayT = Extend(time_->fastPlayT, seconds, NowSeconds());
}

void DataManager::AddAdJewel(int64_t endTime) {
  if (time_) time_->adJewelT = endTime;
}
void DataManager::AddAdChest(int64_t endTime) {
  if (time_) time_->adChestT = endTime;
}

void DataManager::Update() {
  if (!time_) return;
  double now = NowSeconds();
  adsJewelTime = SecondsLeft(time_->adJewelT, now);
  adsChestTime = SecondsLeft(time_->adChestT, now);
}
