/*
 * Holds the current balance document and searches its rows one by one. Until SetServerSpecData is
 * first called the lookups run on an empty document, so they give null, −1 or an empty list.
 * Pointers handed out aim into the document held at that moment, not at copies.
 */
#include "game/data/spec_data_manager.h"

void SpecDataManager::SetServerSpecData(ServerSpecData data) {
  // Rows fetched earlier belong to the previous document, so look them up again after this call.
  data_ = std::make_shared<const ServerSpecData>(std::move(data));
  isDataLoaded = true;
}

int64_t SpecDataManager::GetUnitCoinCost(int unitType, int star) const {
  const UnitStatMetaData* r = data_->FindUnitStat(unitType, star);
  // −1 keeps a missing row apart from a row whose cost is 0.
  return r ? r->need_coin : -1;
}

int SpecDataManager::GetUnitNeedCardCount(int unitType, int star) const {
  const UnitStatMetaData* r = data_->FindUnitStat(unitType, star);
  return r ? r->need_count : -1;
}

const CommonMetaData* SpecDataManager::GetCommonData() const {
  return data_->Common.empty() ? nullptr : &data_->Common.front();
}

const ShopMetaData* SpecDataManager::GetShopMetaData(int productType) const {
  for (const auto& r : data_->Shop)
    if (r.product_type == productType) return &r;
  return nullptr;
}

const ShopMetaData* SpecDataManager::GetShopMetaData(int productType, int currencyType) const {
  for (const auto& r : data_->Shop)
    if (r.product_type == productType && r.currency_type == currencyType) return &r;
  return nullptr;
}

std::vector<const ShopMetaData*> SpecDataManager::GetShopMetaListData(int productType) const {
  std::vector<const ShopMetaData*> out;
  for (const auto& r : data_->Shop)
    if (r.product_type == productType) out.push_back(&r);
  return out;
}

const CardChestMetaData* SpecDataManager::GetChestMetaData(int boxType) const {
  for (const auto& r : data_->Chest)
    if (r.box_type == boxType) return &r;
  return nullptr;
}

std::vector<const CardChestMetaData*> SpecDataManager::GetChestMetaDataList(int boxType) const {
  std::vector<const CardChestMetaData*> out;
  for (const auto& r : data_->Chest)
    if (r.box_type == boxType) out.push_back(&r);
  return out;
}
