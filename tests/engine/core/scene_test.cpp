/*
 * Loads registered scenes by name and by index and checks which objects survive. SetUp registers
 * two builders, Splash at index 0 and then Main, whose objects carry a Counted; its OnDestroy
 * raises g_destroyed, so the count tells how many objects a load threw away. A load takes effect
 * in the Frame that follows it.
 */
#include <gtest/gtest.h>

#include "engine/core/application.h"
#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "tests/support/fixtures.h"

using namespace engine;

namespace {
int g_destroyed = 0;
struct Counted : Behaviour {
  void OnDestroy() override { ++g_destroyed; }
};
}  // namespace

class SceneTest : public velmora::test::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    SceneManager::ClearRegistry();
    g_destroyed = 0;
    SceneManager::RegisterScene("Splash", [] {
      GameObject::Create("splash-root")->AddComponent<Counted>();
    });
    SceneManager::RegisterScene("Main", [] {
      GameObject* keep = GameObject::Create("keeper");
      keep->AddComponent<Counted>();
      // Takes the keeper out of the scene being built, so the next load destroys main-root but not
      // this object.
      DontDestroyOnLoad(keep);
      GameObject::Create("main-root")->AddComponent<Counted>();
    });
  }
  void TearDown() override {
    SceneManager::ClearRegistry();
    WorldTest::TearDown();
  }
};

TEST_F(SceneTest, LoadByNameAndIndexAtEndOfFrame) {
  AsyncOperation op = SceneManager::LoadScene(0);
  EXPECT_FALSE(op.isDone());
  // Nothing is built until the frame runs.
  EXPECT_EQ(GameObject::Find("splash-root"), nullptr);
  Frame(0.0);
  EXPECT_TRUE(op.isDone());
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Splash");
  EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 0);
  ASSERT_NE(GameObject::Find("splash-root"), nullptr);

  SceneManager::LoadScene("Main");
  Frame(0.0);
  EXPECT_EQ(g_destroyed, 1) << "the splash scene's objects went away";
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Main");
  EXPECT_NE(GameObject::Find("keeper"), nullptr);

  // Loading again keeps the survivor and replaces the rest.
  SceneManager::LoadScene("Main");
  Frame(0.0);
  // The reload destroys only the first main-root, one more than before. The builder runs again in
  // full, so a second keeper joins the persistent scene.
  EXPECT_EQ(g_destroyed, 2);
  EXPECT_EQ(SceneManager::GetPersistentScene().rootCount(), 2) << "the new keeper joins the old";
}

TEST_F(SceneTest, UnknownSceneIsAnErrorNotACrash) {
  SceneManager::LoadScene("Nowhere");
  // Only indexes 0 and 1 are registered.
  SceneManager::LoadScene(7);
  Frame(0.0);
  EXPECT_TRUE(log().ContainsError("Nowhere"));
  EXPECT_TRUE(log().ContainsError("build index 7"));
}
