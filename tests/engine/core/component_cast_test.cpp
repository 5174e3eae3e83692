// The memoised component cast must answer exactly what dynamic_cast answers, for every mix of
// dynamic types asked through the same target type, including casts that move the pointer.
#include <gtest/gtest.h>

#include <set>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "tests/support/fixtures.h"

namespace {
using engine::Behaviour;
using engine::Component;
using engine::ComponentCast;
using engine::GameObject;
using engine::Transform;

struct IHears {
  virtual ~IHears() = default;
  virtual int Heard() const = 0;
};
struct IShouts {
  virtual ~IShouts() = default;
  int loud = 7;
};

class Plain : public Component {};
class Quiet : public Behaviour {};
// Interfaces after the component base: the casts to them move the pointer.
class Listener : public Behaviour, public IHears {
 public:
  int Heard() const override { return 1; }
};
class Loud : public Behaviour, public IShouts, public IHears {
 public:
  int Heard() const override { return 2; }
};
class LouderStill : public Loud {};

class ComponentCastTest : public velmora::test::WorldTest {};

template <class T>
void ExpectSameAsDynamicCast(const std::vector<Component*>& all) {
  // Twice over: the first pass fills the memo, the second reads it.
  for (int pass = 0; pass < 2; ++pass)
    for (Component* c : all) {
      EXPECT_EQ(ComponentCast<T>(c), dynamic_cast<T*>(c)) << typeid(*c).name() << " as " << typeid(T).name();
      const Component* cc = c;
      EXPECT_EQ(ComponentCast<T>(cc), dynamic_cast<const T*>(cc));
    }
}

TEST_F(ComponentCastTest, AnswersAsDynamicCastForEveryTypeMix) {
  GameObject* a = GameObject::Create("a");
  GameObject* b = GameObject::Create("b");
  std::vector<Component*> all{a->transform(), b->transform()};
  for (GameObject* g : {a, b}) {
    all.push_back(g->AddComponent<Plain>());
    all.push_back(g->AddComponent<Quiet>());
    all.push_back(g->AddComponent<Listener>());
    all.push_back(g->AddComponent<Loud>());
    all.push_back(g->AddComponent<LouderStill>());
  }
  ExpectSameAsDynamicCast<Transform>(all);
  ExpectSameAsDynamicCast<Behaviour>(all);
  ExpectSameAsDynamicCast<Plain>(all);
  ExpectSameAsDynamicCast<Listener>(all);
  ExpectSameAsDynamicCast<Loud>(all);
  ExpectSameAsDynamicCast<LouderStill>(all);
  ExpectSameAsDynamicCast<IHears>(all);
  ExpectSameAsDynamicCast<IShouts>(all);
  EXPECT_EQ(ComponentCast<IHears>(static_cast<Component*>(nullptr)), nullptr);

  // Through the adjusted pointers the objects still work as themselves.
  EXPECT_EQ(b->GetComponent<IShouts>()->loud, 7);
  EXPECT_EQ(b->GetComponent<IHears>()->Heard(), 1);
  EXPECT_EQ(b->GetComponents<IHears>().size(), 3u);
  EXPECT_EQ(b->GetComponent<Loud>()->Heard(), 2);
}

TEST_F(ComponentCastTest, ManyTypesThroughOneTargetGrowTheMemo) {
  // Enough distinct dynamic types to make the table grow more than once.
  GameObject* g = GameObject::Create("g");
  std::vector<Component*> all;
  auto add = [&]<int N>(std::integral_constant<int, N>) {
    struct Kind : public Behaviour {};
    all.push_back(g->AddComponent<Kind>());
  };
  [&]<int... I>(std::integer_sequence<int, I...>) {
    (add(std::integral_constant<int, I>{}), ...);
  }(std::make_integer_sequence<int, 40>{});
  all.push_back(g->AddComponent<Listener>());
  std::set<std::type_index> types;
  for (Component* c : all) types.insert(typeid(*c));
  ASSERT_EQ(types.size(), all.size());
  ExpectSameAsDynamicCast<IHears>(all);
  ExpectSameAsDynamicCast<Behaviour>(all);
  ExpectSameAsDynamicCast<Listener>(all);
}

}  // namespace
