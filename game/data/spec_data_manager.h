#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "game/app/game_object_singleton.h"
#include "game/data/spec/server_spec_data.h"

// Holds the balance document for the whole run and answers lookups. Rows handed out are shared,
// read-only views into the document; lookups take the first match in document order.
class SpecDataManager : public GameObjectSingleton<SpecDataManager> {
 public:
  // Stores the document (replacing any earlier one whole) and marks the data loaded.
  void SetServerSpecData(ServerSpecData data);
  bool IsDataLoaded() const { return isDataLoaded; }

  int SpecVersion() const { return specVersion_; }
  void SetSpecVersion(int v) { specVersion_ = v; }

  const std::vector<UnitMetaData>& Unit() const { return data_->Unit; }
  const std::vector<UnitStatMetaData>& UnitStat() const { return data_->UnitStat; }
  const std::vector<InitUnitMetaData>& InitUnit() const { return data_->InitUnit; }
  const std::vector<CommonMetaData>& Common() const { return data_->Common; }
  const std::vector<ShopMetaData>& Shop() const { return data_->Shop; }
  const std::vector<CardChestMetaData>& Chest() const { return data_->Chest; }
  const std::vector<EnemyStarMetaData>& EnemyStar() const { return data_->EnemyStar; }
  const std::vector<EnemyCountMetaData>& EnemyCount() const { return data_->EnemyCount; }
  const ServerSpecData& Data() const { return *data_; }

  // need_coin of the first UnitStat row for (type, star); −1 when there is none.
  int64_t GetUnitCoinCost(int unitType, int star) const;
  // need_count of that row; −1 when there is none.
  int GetUnitNeedCardCount(int unitType, int star) const;
  // The first Common row, or null when the document has none (the start-up refuses such a
  // document before the game runs).
  const CommonMetaData* GetCommonData() const;
  const ShopMetaData* GetShopMetaData(int productType) const;
  const ShopMetaData* GetShopMetaData(int productType, int currencyType) const;
  std::vector<const ShopMetaData*> GetShopMetaListData(int productType) const;
  const CardChestMetaData* GetChestMetaData(int boxType) const;
  std::vector<const CardChestMetaData*> GetChestMetaDataList(int boxType) const;
  const UnitMetaData* GetUnitMetaData(int unitType) const { return data_->FindUnit(unitType); }
  const UnitStatMetaData* GetUnitStatMetaData(int unitType, int star) const {
    return data_->FindUnitStat(unitType, star);
  }

  bool isDataLoaded = false;

 private:
  int specVersion_ = 0;
  std::shared_ptr<const ServerSpecData> data_ = std::make_shared<ServerSpecData>();
};
