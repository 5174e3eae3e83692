/*
 * Runs whole battles headlessly and checks two promises: the printed report depends on nothing but
 * the seed and the balance document, and a wave's recorded result agrees with the battle
 * controller's own decision. The second check plants a behaviour in the simulated scene that wipes
 * out both sides within one frame, then compares the reported wave with the wave counter in the
 * game data.
 */
#include "tools/sim/battle_sim.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "game/battle/battle_controller.h"
#include "game/battle/unit_base.h"
#include "game/data/data_manager.h"
#include "game/data/spec/balance_validator.h"
#include "tests/support/fixtures.h"

namespace {

TEST(BattleSimTest, TheSameSeedGivesTheSameReport) {
  std::string spec = velmora::test::DefaultBalancePath();
  auto run = [&](uint32_t seed) {
    std::ostringstream out, err;
    EXPECT_EQ(RunSim(3, seed, spec, out, err), 0) << err.str();
    return out.str();
  };
  std::string a = run(7);
  EXPECT_EQ(a, run(7));
  EXPECT_NE(a.find("3 waves on seed 7"), std::string::npos) << a;
  // A document that cannot be opened gives status 2 and a reason on the error stream.
  std::ostringstream out, err;
  EXPECT_EQ(RunSim(1, 1, "/no/such/balance.json", out, err), 2);
  EXPECT_NE(err.str().find("cannot open"), std::string::npos);
}

// Once the first wave is under way, kills every unit of one side and then every unit of the
// other, all inside one frame's Update.
class SameFrameEnd : public engine::Behaviour {
 public:
  BattleController* controller = nullptr;
  bool enemiesFirst = true;

 protected:
  void Update() override {
    // Waiting for Play means both sides are fielded, and done_ keeps later waves untouched.
    if (done_ || controller->State() != eBattleState::Play) return;
    done_ = true;
    // The order of the two pointers decides which side is emptied first. Each list is copied
    // before the loop, so units leaving the controller's list as they die cannot upset the
    // iteration.
    for (auto* side : enemiesFirst ? std::vector{&controller->listEnemy, &controller->listAlly}
                                   : std::vector{&controller->listAlly, &controller->listEnemy})
      for (UnitBase* u : std::vector<UnitBase*>(*side)) u->Damage(100000000, false, false);
  }

 private:
  bool done_ = false;
};

TEST(BattleSimTest, AWaveWhoseLastUnitsFallInOneFrameIsReportedAsTheControllerDecided) {
  struct Case {
    bool enemiesFirst;
    bool victory;
  };
  // Both sides end at zero in both cases, so the survivor counts cannot tell who won; the side
  // that fell first does.
  for (Case c : {Case{true, true}, Case{false, false}}) {
    SCOPED_TRACE(c.enemiesFirst ? "enemies first" : "allies first");
    BalanceReport spec = BalanceValidator::ValidateFile(velmora::test::DefaultBalancePath());
    ASSERT_TRUE(spec.ok()) << spec.ToText();
    BattleSim sim(std::move(spec.data), BattleSim::Options{});
    auto* end = engine::GameObject::Create("SameFrameEnd")->AddComponent<SameFrameEnd>();
    // Update uses controller without a null test, so it is set before PlayWaves runs the first
    // frame.
    end->controller = sim.field().controller;
    end->enemiesFirst = c.enemiesFirst;
    std::vector<SimWave> waves = sim.PlayWaves(1);
    ASSERT_EQ(waves.size(), 1u);
    const SimWave& w = waves[0];
    EXPECT_EQ(w.alliesLeft, 0);
    EXPECT_EQ(w.enemiesLeft, 0);
    EXPECT_FALSE(w.stalled);
    EXPECT_EQ(w.victory, c.victory);
    // A victory is what advances the wave counter.
    EXPECT_EQ(sim.data()->Wave(), w.number + (c.victory ? 1 : 0));
  }
}

}  // namespace
