/*
 * Fills the cast memo's hash table and forwards component queries to the owning game object, which
 * must be set first.
 */
#include "engine/core/component.h"

#include "engine/core/game_object.h"

namespace engine {

void detail::CastMemo::Insert(const std::type_info* type, std::ptrdiff_t offset) {
  // Growing past half full keeps empty slots, which end the probes here and in Find: a ninth entry
  // (18 > 16) doubles 16 slots to 32.
  if ((count_ + 1) * 2 > slots_.size()) {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(old.empty() ? 16 : old.size() * 2, Slot{});
    count_ = 0;
    for (const Slot& s : old)
      if (s.type) Insert(s.type, s.offset);
  }
  const size_t mask = slots_.size() - 1;
  size_t i = Hash(type) & mask;
  while (slots_[i].type && slots_[i].type != type) i = (i + 1) & mask;
  if (!slots_[i].type) ++count_;
  slots_[i] = {type, offset};
}

Transform* Component::transform() const { return gameObject_->transform(); }
const std::string& Component::name() const { return gameObject_->name(); }
const std::string& Component::tag() const { return gameObject_->tag(); }
bool Component::CompareTag(std::string_view t) const { return gameObject_->CompareTag(t); }

}  // namespace engine
