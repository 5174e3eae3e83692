#pragma once

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/core/resources.h"

class UECenterOnChild;
class UEIndicatorItem;

// A row of page dots for a snap scroller; the dot of the page shown is lit.
class UEIndicator : public engine::Behaviour {
 public:
  // Makes one dot per page of the scroller and follows its page changes.
  void Init(UECenterOnChild* centerOnChild);
  void OnChange(int cur, int last);

  const std::vector<engine::Ref<UEIndicatorItem>>& Items() const { return items; }

  engine::Template itemTemplate;  // one dot

 private:
  std::vector<engine::Ref<UEIndicatorItem>> items;
};
