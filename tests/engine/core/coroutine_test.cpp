/*
 * Fixes when engine coroutines start, go on and end in relation to the phases of a frame. A
 * coroutine runs inside StartCoroutine up to its first wait, and stepping the application then
 * resumes it in the phase that its wait names. Many tests have coroutines and behaviours append to
 * one shared log, so the order of entries is the order of execution; others compare frame numbers
 * or counters. The last test replays a large random mix of waits, starts and stops under two
 * scheduler modes and requires identical logs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/behaviour.h"
#include "engine/core/coroutine.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "tests/support/fixtures.h"

using namespace engine;

namespace {
// Shared by all tests and written by free functions, behaviours and coroutines alike. The fixture
// clears it, and a test clears it again before each stretch that it wants to compare alone.
std::vector<std::string> g_log;

// Records, for each resumption, the phase it happened in.
class Phases : public Behaviour {
 public:
  void FixedUpdate() override { g_log.push_back("fixed"); }
  void Update() override { g_log.push_back("update"); }
  void LateUpdate() override { g_log.push_back("late"); }
};

// The name is taken by value so that the coroutine keeps its own copy; a reference to the caller's
// temporary would dangle after the first wait. The first entry is written when the coroutine
// starts, before any frame passes.
Coroutine Mark(std::string name, int frames) {
  for (int i = 0; i < frames; ++i) {
    g_log.push_back(name);
    co_await WaitForNextFrame{};
  }
}

Coroutine WaitKindProbe(int kind) {
  g_log.push_back("start");
  switch (kind) {
    case 0: co_await WaitForNextFrame{}; break;
    case 1: co_await WaitForEndOfFrame{}; break;
    case 2: co_await WaitForFixedUpdate{}; break;
    case 3: co_await WaitForSeconds{0.0f}; break;
    case 4: co_await WaitForSecondsRealtime{0.0f}; break;
  }
  g_log.push_back("resumed");
}

using Log_ = std::vector<std::string>;
}  // namespace

class CoroutineTest : public velmora::test::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    g_log.clear();
    host = GameObject::Create("host")->AddComponent<Phases>();
    // A frame of zero length lets the host start without a fixed step. The marks it leaves are
    // cleared afterwards, so tests begin with a started host and an empty log.
    Frame(0.0);  // host started
    g_log.clear();
  }
  Phases* host = nullptr;
};

TEST_F(CoroutineTest, EachWaitResumesInItsPhase) {
  struct Case {
    int kind;
    Log_ expected;  // during the first full frame after starting (0.02 s: one fixed step)
  };
  const Case cases[] = {
      {0, {"fixed", "update", "resumed", "late"}},
      {1, {"fixed", "update", "late", "resumed"}},  // started between frames: the next one's end
      {2, {"fixed", "resumed", "update", "late"}},
      {3, {"fixed", "update", "resumed", "late"}},
      {4, {"fixed", "update", "resumed", "late"}},
  };
  for (const auto& c : cases) {
    g_log.clear();
    host->StartCoroutine(WaitKindProbe(c.kind));
    ASSERT_EQ(g_log, Log_{"start"}) << "runs at once up to its first wait";
    g_log.clear();
    Frame(0.02);
    EXPECT_EQ(g_log, c.expected) << "kind " << c.kind;
  }
}

TEST_F(CoroutineTest, EndOfFrameWaitStartedInUpdateResumesThatFrame) {
  struct Starter : Behaviour {
    bool once = false;
    static Coroutine Body() {
      co_await WaitForEndOfFrame{};
      g_log.push_back("eof");
    }
    void Update() override {
      // Without this guard each later Update would start another coroutine.
      if (once) return;
      once = true;
      StartCoroutine(Body());
    }
  };
  GameObject::Create("s")->AddComponent<Starter>();
  Frame(0.0);  // starts, updates and starts the coroutine in its Update
  // There is no "fixed" entry because a frame of zero length holds no fixed step. The other two
  // marks come from the fixture's host, as Starter itself logs only from its coroutine.
  EXPECT_EQ(g_log, (Log_{"update", "late", "eof"}));
}

// A one-frame wait lasts a frame wherever in the frame it began: begun in Update, Start,
// OnEnable, LateUpdate or an input handler, it must not go on in that frame's coroutine pass.
TEST_F(CoroutineTest, OneFrameWaitsBegunInsideAFrameGoOnInTheNext) {
  enum class Where { Update, Start, OnEnable, LateUpdate, Input };
  struct Starter : Behaviour {
    Where where = Where::Update;
    int kind = 0;
    bool begun = false;
    int checks = 0;
    int beganFrame = -1, resumedFrame = -1;
    Coroutine Body() {
      beganFrame = Time::frameCount();
      switch (kind) {
        case 0: co_await WaitForNextFrame{}; break;
        case 1: co_await WaitForSeconds{0.0f}; break;
        case 2: co_await WaitForSecondsRealtime{0.0f}; break;
        case 3: co_await WaitUntil{[this] { return ++checks > 1; }}; break;  // holds from the 2nd check
      }
      resumedFrame = Time::frameCount();
    }
    // Each callback reports its place here, and only the chosen one starts the body, once. Update
    // and LateUpdate report in every frame, so the flag is needed to keep the first start as the
    // measured one.
    void Begin(Where at) {
      if (begun || at != where) return;
      begun = true;
      StartCoroutine(Body());
    }
    void OnEnable() override { Begin(Where::OnEnable); }
    void Start() override { Begin(Where::Start); }
    void Update() override { Begin(Where::Update); }
    void LateUpdate() override { Begin(Where::LateUpdate); }
  };
  const char* kinds[] = {"next frame", "0 s", "0 s real time", "until"};
  const char* places[] = {"Update", "Start", "OnEnable", "LateUpdate", "an input handler"};
  for (Where where : {Where::Update, Where::Start, Where::OnEnable, Where::LateUpdate, Where::Input}) {
    for (int kind = 0; kind < 4; ++kind) {
      GameObject* go = GameObject::Create("starter");
      // Switched off before the component is added, so that OnEnable does not run until place and
      // kind are set and the hook below switches the object on inside a frame.
      go->SetActive(false);
      auto* s = go->AddComponent<Starter>();
      s->where = where;
      s->kind = kind;
      // Switched on (OnEnable) or begun (input) inside the next frame's input step.
      int hook = Application::AddHook(FramePhase::Input, [go, s] {
        // The object must be active before Begin, since a coroutine cannot be started on an
        // inactive one. Later frames find it active and already begun, so the hook then changes
        // nothing.
        if (!go->activeSelf()) go->SetActive(true);
        s->Begin(Where::Input);
      });
      Frames(4);
      // Removed before the checks because ASSERT_NE leaves the function on failure, and before the
      // object is destroyed because the hook holds plain pointers to it and its component.
      Application::RemoveHook(hook);
      SCOPED_TRACE(testing::Message() << "begun in " << places[static_cast<int>(where)] << ", " << kinds[kind]);
      ASSERT_NE(s->beganFrame, -1);
      EXPECT_EQ(s->resumedFrame - s->beganFrame, 1);
      if (kind == 3) {
        EXPECT_EQ(s->checks, 2) << "checked when awaited, then once in the next frame";
      }
      DestroyImmediate(go);
    }
  }
}

TEST_F(CoroutineTest, ScaledAndRealSecondsFollowTheirClocks) {
  struct Timer : Behaviour {
    int scaledFrame = -1, realFrame = -1;
    Coroutine Scaled() {
      co_await WaitForSeconds{1.0f};
      scaledFrame = Time::frameCount();
    }
    Coroutine Real() {
      co_await WaitForSecondsRealtime{1.0f};
      realFrame = Time::frameCount();
    }
  };
  auto* t = GameObject::Create("t")->AddComponent<Timer>();
  Time::SetTimeScale(2.0f);
  int start = Time::frameCount();
  t->StartCoroutine(t->Scaled());
  t->StartCoroutine(t->Real());
  // At time scale 2 a frame of 1/60 s adds 1/30 s of scaled time, so one scaled second takes 30
  // frames and one real second 60. The 61st frame is a spare.
  Frames(61);
  EXPECT_EQ(t->scaledFrame - start, 30);
  EXPECT_EQ(t->realFrame - start, 60);

  // Time scale 0 freezes scaled waits but not real ones.
  Time::SetTimeScale(0.0f);
  // Both are set back so that the frame numbers of the first half cannot pass for results of the
  // second.
  t->scaledFrame = t->realFrame = -1;
  t->StartCoroutine(t->Scaled());
  t->StartCoroutine(t->Real());
  Frames(120);
  EXPECT_EQ(t->scaledFrame, -1);
  EXPECT_NE(t->realFrame, -1);
}

TEST_F(CoroutineTest, UntilAndWhileCheckAtOnceThenEveryFrame) {
  struct W : Behaviour {
    bool flag = false;
    int resumed = 0;
    Coroutine Until() {
      co_await WaitUntil{[this] { return flag; }};
      ++resumed;
    }
    Coroutine While() {
      // The negated condition makes both coroutines wait for the same flag, so they must both go
      // on in the one frame after it is raised.
      co_await WaitWhile{[this] { return !flag; }};
      ++resumed;
    }
  };
  auto* w = GameObject::Create("w")->AddComponent<W>();
  w->StartCoroutine(w->Until());
  w->StartCoroutine(w->While());
  Frames(3);
  EXPECT_EQ(w->resumed, 0);
  w->flag = true;
  Frames(1);
  EXPECT_EQ(w->resumed, 2);
  // Already true: goes on without waiting.
  w->StartCoroutine(w->Until());
  // No frame is stepped in between: a condition that already holds never suspends the coroutine,
  // so it ends inside StartCoroutine.
  EXPECT_EQ(w->resumed, 3);
}

// Conditions whose captures live on the heap are destroyed exactly once (g++ 12 destroys the
// temporaries of a co_await operand twice, which freed such captures twice).
TEST_F(CoroutineTest, ConditionsAreDestroyedOnceWhateverTheyCapture) {
  // Counts living instances. Declaring the copy constructor suppresses the implicit move, so moves
  // are counted as copies too. A missed destruction leaves the count above 0 and a double one
  // takes it below.
  struct Tally {
    int* alive;
    explicit Tally(int* a) : alive(a) { ++*alive; }
    Tally(const Tally& o) : alive(o.alive) { ++*alive; }
    ~Tally() { --*alive; }
  };
  struct W : Behaviour {
    bool flag = false;
    int resumed = 0;
    // Too large for the function's own buffer, written inside the wait.
    Coroutine Inline() {
      int a = 1, b = 2;
      // The locals live in the coroutine's frame, which lasts across the wait, so capturing them
      // by reference is valid while the condition is being checked.
      co_await WaitUntil{[this, &a, &b] { return flag && a + b == 3; }};
      ++resumed;
    }
    // Owning captures: named first, then awaited.
    Coroutine Named(int* alive) {
      auto ready = [this, t = Tally(alive), s = std::string(64, 'x')] {
        return flag && s.size() == 64 && *t.alive > 0;
      };
      co_await WaitUntil{ready};
      // By the time this is reached the flag is up, so the condition is false at its first check
      // and the second wait ends at once. It still has to be copied into the wait and destroyed
      // there.
      auto busy = [this, t = Tally(alive)] { return !flag && *t.alive > 0; };
      WaitWhile wait{busy};
      co_await wait;
      ++resumed;
    }
  };
  int alive = 0;
  auto* w = GameObject::Create("w")->AddComponent<W>();
  w->StartCoroutine(w->Inline());
  w->StartCoroutine(w->Named(&alive));
  Frames(2);
  EXPECT_GT(alive, 0) << "the waiting condition keeps its captures";
  w->flag = true;
  Frames(2);
  EXPECT_EQ(w->resumed, 2);
  EXPECT_EQ(alive, 0) << "every capture made was destroyed once";
}

TEST_F(CoroutineTest, NestedCoroutinesRunInOrder) {
  struct N : Behaviour {
    static Coroutine Child(int id) {
      g_log.push_back("child" + std::to_string(id) + ".a");
      co_await WaitForNextFrame{};
      g_log.push_back("child" + std::to_string(id) + ".b");
    }
    static Coroutine Parent() {
      g_log.push_back("parent.a");
      // An awaited child runs at once up to its own wait, and when it ends the parent goes on in
      // the same pass. That is why "child1.b" and "child2.a" fall in one frame, and two children
      // of one wait each take two frames in all.
      co_await Child(1);
      co_await Child(2);
      g_log.push_back("parent.b");
    }
  };
  auto* n = GameObject::Create("n")->AddComponent<N>();
  CoroutineHandle h = n->StartCoroutine(N::Parent());
  EXPECT_EQ(g_log, (Log_{"parent.a", "child1.a"}));
  g_log.clear();
  Frame(0.0);
  EXPECT_EQ(g_log, (Log_{"update", "child1.b", "child2.a", "late"}));
  g_log.clear();
  Frame(0.0);
  EXPECT_EQ(g_log, (Log_{"update", "child2.b", "parent.b", "late"}));
  EXPECT_TRUE(h.IsDone());
}

TEST_F(CoroutineTest, LongChainOfImmediateChildrenNeedsNoStack) {
  struct C : Behaviour {
    static Coroutine Nothing() { co_return; }
    static Coroutine Many(int* count) {
      // No child ever suspends, so the whole loop runs inside StartCoroutine. If every finished
      // child resumed its parent through a nested call, 100000 rounds would pile up on the stack.
      for (int i = 0; i < 100000; ++i) {
        co_await Nothing();
        ++*count;
      }
    }
  };
  int count = 0;
  auto* c = GameObject::Create("c")->AddComponent<C>();
  CoroutineHandle h = c->StartCoroutine(C::Many(&count));
  EXPECT_EQ(count, 100000);
  EXPECT_TRUE(h.IsDone());
}

TEST_F(CoroutineTest, DeactivationStopsButDisablingDoesNot) {
  auto* go = GameObject::Create("g");
  auto* b = go->AddComponent<Phases>();
  // A hundred frames are far more than the test steps, so the coroutine can only end by being
  // stopped.
  CoroutineHandle h1 = b->StartCoroutine(Mark("m", 100));
  b->SetEnabled(false);
  Frame(0.0);
  EXPECT_TRUE(h1.IsRunning()) << "a disabled behaviour keeps its coroutines";
  go->SetActive(false);
  EXPECT_FALSE(h1.IsRunning());
  EXPECT_EQ(b->RunningCoroutineCount(), 0);

  // Deactivating an ancestor stops them too.
  go->SetActive(true);
  GameObject* parent = GameObject::Create("parent");
  go->transform()->SetParent(parent->transform());
  CoroutineHandle h2 = b->StartCoroutine(Mark("m", 100));
  // The child's own active flag stays on; it is inactive only through its parent, and that has to
  // be enough to stop the coroutine.
  parent->SetActive(false);
  EXPECT_FALSE(h2.IsRunning());

  // An inactive object cannot start one.
  CoroutineHandle h3 = b->StartCoroutine(Mark("m", 100));
  EXPECT_FALSE(h3.IsRunning());
  EXPECT_TRUE(log().ContainsError("inactive"));
}

TEST_F(CoroutineTest, DestroyStopsAndACoroutineMayDestroyItsHost) {
  struct Suicide : Behaviour {
    bool after = false;
    Coroutine Body() {
      co_await WaitForNextFrame{};
      DestroyImmediate(gameObject());
      after = true;  // the frame still finishes this step
      co_await WaitForNextFrame{};
      g_log.push_back("never");
    }
  };
  auto* s = GameObject::Create("s")->AddComponent<Suicide>();
  // Taken before the destruction, so that the test can ask whether the object is gone without
  // touching the plain pointer.
  Ref<Suicide> ref(s);
  CoroutineHandle h = s->StartCoroutine(s->Body());
  Frame(0.0);
  EXPECT_FALSE(ref);
  EXPECT_FALSE(h.IsRunning());
  Frames(2);
  for (auto& l : g_log) EXPECT_NE(l, "never");
}

TEST_F(CoroutineTest, StopFromInsideAndAwaitAnotherHandle) {
  struct S : Behaviour {
    CoroutineHandle self;
    int steps = 0;
    Coroutine Body() {
      ++steps;
      co_await WaitForNextFrame{};
      ++steps;
      // Stopping itself does not cut the running step short: the body goes on to its next wait and
      // is never resumed from there. The steps are therefore counted 1, 2 and never 3.
      StopCoroutine(self);
      co_await WaitForNextFrame{};
      ++steps;
    }
    Coroutine Waiter(CoroutineHandle other, bool* done) {
      co_await other;
      *done = true;
    }
  };
  auto* s = GameObject::Create("s")->AddComponent<S>();
  // The body runs up to its first wait before this assignment happens, so it may use the handle
  // only after that wait.
  s->self = s->StartCoroutine(s->Body());
  bool waited = false;
  s->StartCoroutine(s->Waiter(s->self, &waited));
  Frames(3);
  // The waiter must be released although the coroutine it awaits was stopped and never reached its
  // end.
  EXPECT_EQ(s->steps, 2);
  EXPECT_TRUE(s->self.IsDone());
  EXPECT_TRUE(waited);
}

TEST_F(CoroutineTest, ExceptionStopsOnlyThatCoroutine) {
  struct E : Behaviour {
    static Coroutine Throws() {
      co_await WaitForNextFrame{};
      throw std::runtime_error("boom");
    }
  };
  auto* e = GameObject::Create("e")->AddComponent<E>();
  CoroutineHandle h = e->StartCoroutine(E::Throws());
  // A second coroutine on the same host, to show that the exception neither reaches the caller of
  // Frame nor ends its neighbours.
  CoroutineHandle other = e->StartCoroutine(Mark("m", 10));
  Frame(0.0);
  EXPECT_TRUE(h.IsDone());
  EXPECT_TRUE(other.IsRunning());
  EXPECT_TRUE(log().ContainsError("boom"));
}

namespace {
// A crowd of coroutines that wait in every way, start and stop one another and switch their
// hosts off, all decided by one random stream that the coroutines themselves draw from in the
// order they run: any difference in who goes on when changes the rest of the run.
struct Crowd {
  // The seed is fixed and a new Crowd is made for each run, so both runs draw the same numbers for
  // as long as they make the same calls in the same order.
  std::mt19937 rng{7};
  std::vector<Behaviour*> hosts;
  // Handles are only ever added, so a random pick may hit a coroutine that has long ended;
  // stopping and awaiting such handles is part of the mix.
  std::vector<CoroutineHandle> handles;
  int counter = 0;  // raised every Update; conditions wait for it
  int next = 0;
};
Crowd* g_crowd = nullptr;

// Gives 0 to n - 1, so n must be above 0; callers check for an empty list first. Any added,
// removed or reordered call shifts every later decision of the run.
int Draw(int n) { return static_cast<int>(g_crowd->rng() % static_cast<unsigned>(n)); }

class Counter : public Behaviour {
 public:
  void FixedUpdate() override { g_log.push_back("fixed"); }
  void Update() override {
    // Each of the four hosts raises the counter, so it can rise by up to four in a frame, and
    // partway through the update pass.
    ++g_crowd->counter;
    g_log.push_back("update");
  }
  void LateUpdate() override { g_log.push_back("late"); }
};

Coroutine Wander(int id, int steps);

void StartOne() {
  Behaviour* host = g_crowd->hosts[static_cast<size_t>(Draw(static_cast<int>(g_crowd->hosts.size())))];
  if (!host->isActiveAndEnabled()) return;
  const int id = g_crowd->next++;
  // The new coroutine runs to its first wait before its handle is stored, and may call StartOne
  // itself on the way. Handles can therefore be stored in another order than the ids were given
  // out.
  g_crowd->handles.push_back(host->StartCoroutine(Wander(id, 1 + Draw(30))));
}

Coroutine Inner(int id) {
  g_log.push_back(std::to_string(id) + " inner");
  co_await WaitForSeconds{0.01f * static_cast<float>(Draw(4))};
  g_log.push_back(std::to_string(id) + " inner done");
}

Coroutine Wander(int id, int steps) {
  for (int s = 0; s < steps; ++s) {
    g_log.push_back(std::to_string(id) + "." + std::to_string(s) + " frame " +
                    std::to_string(Time::frameCount()));
    // One step in twenty starts another coroutine and one in twenty stops a random one, which may
    // be the one running now.
    const int action = Draw(20);
    if (action == 0) StartOne();
    if (action == 1 && !g_crowd->handles.empty())
      CoroutineScheduler::Get().Stop(
          g_crowd->handles[static_cast<size_t>(Draw(static_cast<int>(g_crowd->handles.size())))]);
    switch (Draw(9)) {
      case 0: co_await WaitForNextFrame{}; break;
      case 1: co_await WaitForEndOfFrame{}; break;
      case 2: co_await WaitForFixedUpdate{}; break;
      case 3: co_await WaitForSeconds{0.005f * static_cast<float>(Draw(12))}; break;
      case 4: co_await WaitForSecondsRealtime{0.01f * static_cast<float>(Draw(5))}; break;
      case 5: {
        // The target lies 0 to 3 above the present count; with 0 the condition already holds and
        // the coroutine goes on without waiting. It is captured by value, so it stays fixed while
        // the counter rises.
        const int until = g_crowd->counter + Draw(4);
        co_await WaitUntil{[until] { return g_crowd->counter >= until; }};
        break;
      }
      case 6:
        if (!g_crowd->handles.empty())
          co_await g_crowd->handles[static_cast<size_t>(Draw(static_cast<int>(g_crowd->handles.size())))];
        break;
      case 7: co_await Inner(id); break;
      default: co_await WaitForSeconds{0.0f}; break;
    }
  }
  g_log.push_back(std::to_string(id) + " end");
}

// Plays the crowd for a while and answers what happened, in order.
Log_ PlayCrowd() {
  // Both runs must begin from the same state: entries contain the frame number, so even a
  // different starting count would make the logs differ.
  Application::Reset();
  g_log.clear();
  Crowd crowd;
  g_crowd = &crowd;
  for (int i = 0; i < 4; ++i)
    crowd.hosts.push_back(GameObject::Create("host" + std::to_string(i))->AddComponent<Counter>());
  Application::Step(0.0);
  for (int i = 0; i < 150; ++i) StartOne();
  // Uneven lengths give frames without a fixed step, with one and with several, and let timed
  // waits run out at varying points.
  const double lengths[] = {0.0, 1.0 / 60.0, 0.02, 0.05, 0.011};
  for (int frame = 0; frame < 300; ++frame) {
    Application::Step(lengths[Draw(5)]);
    // Between frames: more coroutines, some stopped, hosts switched off and on.
    for (int n = Draw(6); n > 0; --n) StartOne();
    if (Draw(40) == 0) {
      Behaviour* host = crowd.hosts[static_cast<size_t>(Draw(4))];
      host->gameObject()->SetActive(!host->gameObject()->activeSelf());
    }
    if (Draw(60) == 0) crowd.hosts[static_cast<size_t>(Draw(4))]->StopAllCoroutines();
  }
  Log_ out = std::move(g_log);
  // Done while the crowd still exists, because hosts and coroutines left over from the run reach
  // it through the global pointer, which is cleared only afterwards.
  Application::Reset();
  g_crowd = nullptr;
  return out;
}
}  // namespace

TEST_F(CoroutineTest, PassesResumeWhatAWalkOfEveryCoroutineWould) {
  struct Restore {
    // A destructor does this because a failed ASSERT leaves the test early, and the scheduler's
    // mode would otherwise carry over into later tests.
    ~Restore() { CoroutineScheduler::Get().SetWalkEveryTaskForTesting(false); }
  } restore;
  CoroutineScheduler::Get().SetWalkEveryTaskForTesting(true);
  const Log_ plain = PlayCrowd();
  CoroutineScheduler::Get().SetWalkEveryTaskForTesting(false);
  const Log_ filed = PlayCrowd();
  // Guards against a run that dies out early, since two nearly empty logs would match without
  // proving anything.
  ASSERT_GT(plain.size(), 10000u);
  // A difference in length does not end the test, so the loop below still gets to name the first
  // entry where the runs part.
  EXPECT_EQ(filed.size(), plain.size());
  for (size_t i = 0; i < std::min(plain.size(), filed.size()); ++i)
    ASSERT_EQ(filed[i], plain[i]) << "entry " << i;
}
