#pragma once

#include <string>

#include "engine/core/behaviour.h"

// The smallest useful list item: its name shows in the first label under it.
class UESampleListItem : public engine::Behaviour {
 public:
  const std::string& ItemName() const { return itemName; }
  void SetItemName(std::string name);

 private:
  std::string itemName;
};
