#include "game/app/game_util.h"

#include <cstdio>

const char* SceneTypeName(eSceneType s) {
  switch (s) {
    case eSceneType::GameScene: return "GameScene";
  }
  return "GameScene";
}

void GameUtil::ClearRun(RunRef& run) {
  if (run) run->Abort();
  run.reset();
}

int GameUtil::GetSortOrderByPosY(float y) {
  float scaled = y * 100.0f;
  // The conversion truncates toward zero by itself (std::trunc first was a library call for
  // every sprite, every frame, with the same result).
  return 2000 - static_cast<int>(scaled);
}

std::string GameUtil::GetThousandCommaText(int64_t value) {
  if (value == 0) return "0";
  bool negative = value < 0;
  // Work on the unsigned magnitude so the smallest 64-bit value is formatted too.
  uint64_t mag = negative ? (~static_cast<uint64_t>(value) + 1) : static_cast<uint64_t>(value);
  std::string digits = std::to_string(mag);
  std::string out;
  int n = static_cast<int>(digits.size());
  for (int i = 0; i < n; ++i) {
    out += digits[static_cast<size_t>(i)];
    int left = n - i - 1;
    if (left > 0 && left % 3 == 0) out += ',';
  }
  return negative ? "-" + out : out;
}

namespace {
std::string SevenDigits(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(v));
  return buf;
}
}  // namespace

std::string GameUtil::GetConvertUnit(int64_t amount) {
  if (amount < 1000) return std::to_string(amount);
  if (amount < 1000000) return SevenDigits(static_cast<float>(amount) / 1000.0f) + "K";
  return SevenDigits(static_cast<float>(amount) / 1000000.0f) + "M";
}

engine::AsyncOperation GameUtil::MoveScene(eSceneType scene) {
  return engine::SceneManager::LoadScene(SceneTypeName(scene));
}
