// The store's write path on its own: saves of a realistic size from many threads at once, with
// SQLite at full durability, so that group commit shows against one writer at a time.

#include <benchmark/benchmark.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "server/store/store.h"

namespace {

struct Fixture {
  std::filesystem::path dir;
  std::unique_ptr<server::Store> store;
  std::string user = std::string(300, 'u'), legion = std::string(2000, 'l'),
              time = std::string(700, 't');

  Fixture() {
    dir = std::filesystem::temp_directory_path() /
          ("velmora-store-bench-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(dir);
    server::StoreOptions o;
    o.url = (dir / "velmora.db").string();
    std::string error;
    store = server::Store::Open(o, &error);
  }
  ~Fixture() {
    store.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

Fixture* shared = nullptr;
std::atomic<int64_t> counter{0};

void BM_DurableSaves(benchmark::State& state) {
  if (state.thread_index() == 0) shared = new Fixture();
  // Threads start together; the first one set the store up before the loop.
  for (auto _ : state) {
    if (!shared || !shared->store) {
      state.SkipWithError("no store");
      break;
    }
    int64_t n = counter++;
    int uid = static_cast<int>(n % 2000) + 1;
    std::string stamp = std::to_string(n);
    server::StoreStatus st = shared->store->Write([&](server::StoreSession& s) {
      s.PutRecords(uid,
                   {{"user", stamp + shared->user},
                    {"unit_card", stamp + shared->legion},
                    {"time", stamp + shared->time}},
                   n);
    });
    if (!st) state.SkipWithError(st.error.c_str());
  }
  state.SetItemsProcessed(state.iterations());
  if (state.thread_index() == 0) {
    delete shared;
    shared = nullptr;
  }
}
BENCHMARK(BM_DurableSaves)->Threads(1)->Threads(16)->Threads(100)->UseRealTime()->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
