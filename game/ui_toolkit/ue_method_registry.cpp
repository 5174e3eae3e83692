/*
 * Maps an operation name to binders, each of which yields a callback when the target is of its
 * class. Find returns the first that fits, and Invoke calls it.
 */
#include "game/ui_toolkit/ue_method_registry.h"

#include <map>
#include <vector>

namespace {
using Binder = std::function<UECallback(engine::Component*)>;
std::map<std::string, std::vector<Binder>, std::less<>>& Table() {
  // Built on first use, so static initialisers in other source files can register in any order.
  static std::map<std::string, std::vector<Binder>, std::less<>> table;
  return table;
}
}  // namespace

void UEMethodRegistry::Add(std::string name, Binder binder) {
  Table()[std::move(name)].push_back(std::move(binder));
}

UECallback UEMethodRegistry::Find(engine::Component* target, std::string_view name) {
  if (!target || name.empty()) return {};
  auto it = Table().find(name);
  if (it == Table().end()) return {};
  // The first registration whose class fits; a virtual operation reaches the override anyway.
  for (const auto& bind : it->second)
    if (UECallback cb = bind(target)) return cb;
  return {};
}

bool UEMethodRegistry::Invoke(engine::Component* target, std::string_view name) {
  UECallback cb = Find(target, name);
  if (!cb) return false;
  cb();
  return true;
}
