#pragma once

#include <vector>

#include "engine/core/behaviour.h"
#include "game/app/run.h"

// The component every Run executes on. It exists once; when none has been placed when the first
// run is made, one is created on an object that survives scene changes. It also keeps a list of
// runs handed to Add and drops the finished ones every frame.
class CoroutineHelper : public engine::Behaviour {
 public:
  static CoroutineHelper* Instance() { return instance_; }
  // The instance, created when there is none.
  static CoroutineHelper* Get();

  void Add(RunRef run) { runs.push_back(std::move(run)); }
  int RunCount() const { return static_cast<int>(runs.size()); }

  std::vector<RunRef> runs;

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  static inline CoroutineHelper* instance_ = nullptr;
};
