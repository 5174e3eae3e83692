#pragma once

namespace engine {

// While a scope is open, Awake and OnEnable of new components wait until the outermost scope
// closes, so a builder can create a whole tree and wire its references before anything wakes.
// Instantiate and scene loads open one; code that builds objects by hand can too.
class ConstructionScope {
 public:
  ConstructionScope();
  ~ConstructionScope();
  ConstructionScope(const ConstructionScope&) = delete;
  ConstructionScope& operator=(const ConstructionScope&) = delete;
};

}  // namespace engine
