/*
 * Exercises UEEventDelegate, which holds either a target with a method name or a raw callback, and
 * the static calls that keep lists of such delegates. Named delegates reach their methods through
 * UEMethodRegistry, so the registrations must run before a test executes one. The first tests
 * cover a single delegate: validity, parameters, text and equality. The later ones build lists
 * through Add and Set, run them with Execute and read counters or a string of letters to see what
 * ran and in which order. A last test covers colour tags from UETool.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "game/ui_toolkit/ue_event_delegate.h"
#include "game/ui_toolkit/ue_method_registry.h"
#include "game/ui_toolkit/ue_tool.h"
#include "tests/support/fixtures.h"

namespace {

// Each operation has its own counter, so a test can tell which registered name was dispatched and
// how often.
class ClickTarget : public engine::Behaviour {
 public:
  int clicks = 0;
  int closes = 0;
  void OnClickPlay() { ++clicks; }
  void OnClickClose() { ++closes; }
};

// A derived class reaches the operations its base registered.
class FancyTarget : public ClickTarget {};

// The lambda runs while the program's globals are initialised, before the tests start. Without
// these entries a delegate holding "OnClickPlay" would still be valid, but executing it would run
// nothing.
const bool kRegistered = [] {
  UEMethodRegistry::Register<ClickTarget>("OnClickPlay", &ClickTarget::OnClickPlay);
  UEMethodRegistry::Register<ClickTarget>("OnClickClose", &ClickTarget::OnClickClose);
  return true;
}();

using List = UEEventDelegate::List;

class EventDelegateTest : public velmora::test::WorldTest {
 protected:
  // The name goes to the game object only. Each call makes a separate component, which the
  // equality test needs to compare the same method on two objects.
  ClickTarget* MakeTarget(const char* name = "Button") {
    return engine::GameObject::Create(name)->AddComponent<ClickTarget>();
  }
};

TEST_F(EventDelegateTest, TargetAndNameRunsTheRegisteredOperation) {
  ASSERT_TRUE(kRegistered);
  ClickTarget* t = MakeTarget();
  UEEventDelegate d(t, "OnClickPlay");
  EXPECT_TRUE(d.isValid());
  EXPECT_TRUE(d.Execute());
  EXPECT_EQ(t->clicks, 1);

  // A name the target does not have runs nothing, quietly, and still counts as executed.
  UEEventDelegate missing(t, "OnClickNothing");
  // A true result therefore means that the delegate was valid, not that a method was found and
  // called.
  EXPECT_TRUE(missing.Execute());
  EXPECT_TRUE(log().Errors().empty());

  // Nothing is registered for FancyTarget itself, so the lookup has to fall back to what
  // ClickTarget registered.
  FancyTarget* f = engine::GameObject::Create("Fancy")->AddComponent<FancyTarget>();
  EXPECT_TRUE(UEEventDelegate(f, "OnClickClose").Execute());
  EXPECT_EQ(f->closes, 1);
}

TEST_F(EventDelegateTest, ValidityAndEnabledState) {
  ClickTarget* t = MakeTarget();
  UEEventDelegate empty;
  EXPECT_FALSE(empty.isValid());
  EXPECT_FALSE(empty.Execute());
  EXPECT_FALSE(empty.isEnabled());

  UEEventDelegate noName(t, "");
  EXPECT_FALSE(noName.isValid());

  UEEventDelegate named(t, "OnClickPlay");
  EXPECT_TRUE(named.isEnabled());
  // Enabled state follows the target component, while validity does not: a disabled target leaves
  // the delegate valid.
  t->SetEnabled(false);
  EXPECT_FALSE(named.isEnabled());
  EXPECT_TRUE(named.isValid());

  // A raw callback has no target component to consult, so being set is enough to count as enabled.
  UEEventDelegate raw([] {});
  EXPECT_TRUE(raw.isValid());
  EXPECT_TRUE(raw.isEnabled());
  raw.Set(UEEventDelegate::Callback());
  EXPECT_FALSE(raw.isValid());
}

TEST_F(EventDelegateTest, DestroyedTargetIsNeverCalled) {
  ClickTarget* t = MakeTarget();
  UEEventDelegate d(t, "OnClickPlay");
  ASSERT_TRUE(d.isValid());
  engine::Destroy(t->gameObject());
  // A frame passes between Destroy and the checks so that they see the target already gone. The
  // delegate must then report null rather than keep a dangling pointer.
  Frames(1);
  EXPECT_EQ(d.target(), nullptr);
  EXPECT_FALSE(d.isValid());
  EXPECT_FALSE(d.Execute());
}

TEST_F(EventDelegateTest, SettingTargetOrNameDropsRawCallbackAndParameters) {
  ClickTarget* t = MakeTarget();
  int raw = 0;
  UEEventDelegate d([&] { ++raw; });
  d.parameters().push_back(std::make_shared<UEEventDelegate::Parameter>(t));
  // Setting the target switches the delegate to its named form. The callback and the parameter go
  // at once, even though no method name has been set to replace them.
  d.SetTarget(t);
  EXPECT_TRUE(d.parameters().empty());
  EXPECT_FALSE(d.isValid());  // a target but no name yet
  d.SetMethodName("OnClickPlay");
  EXPECT_TRUE(d.Execute());
  // The counter staying at 0 shows that Execute went through the name and that the earlier
  // callback was not kept beside it.
  EXPECT_EQ(raw, 0);
  EXPECT_EQ(t->clicks, 1);
  d.Clear();
  EXPECT_EQ(d.target(), nullptr);
  EXPECT_FALSE(d.isValid());
}

TEST_F(EventDelegateTest, ParameterValueAndType) {
  ClickTarget* t = MakeTarget();
  UEEventDelegate::Parameter p(t, "clicks");
  // Until a value is set, the type reads as void and the value is the object itself. It is held as
  // engine::Object*, and any_cast needs that exact type, so casting to ClickTarget* would throw.
  EXPECT_EQ(p.type(), std::type_index(typeid(void)));
  EXPECT_EQ(std::any_cast<engine::Object*>(p.value()), t);
  // An explicit value takes the place of the object, and the reported type follows it.
  p.SetValue(42);
  EXPECT_EQ(p.type(), std::type_index(typeid(int)));
  EXPECT_EQ(std::any_cast<int>(p.value()), 42);
}

TEST_F(EventDelegateTest, TextForm) {
  ClickTarget* t = MakeTarget();
  EXPECT_EQ(UEEventDelegate().ToString(), "");
  EXPECT_EQ(UEEventDelegate([] {}).ToString(), "[delegate]");
  EXPECT_EQ(UEEventDelegate(t, "").ToString(), "ClickTarget/[delegate]");
  // The text uses the component's class name, not "Button", the name of the game object it sits
  // on.
  EXPECT_EQ(UEEventDelegate(t, "OnClickPlay").ToString(), "ClickTarget/OnClickPlay");
}

TEST_F(EventDelegateTest, Equality) {
  ClickTarget* a = MakeTarget("A");
  ClickTarget* b = MakeTarget("B");
  UEEventDelegate::Callback call = [] {};
  UEEventDelegate raw(call);

  EXPECT_TRUE(UEEventDelegate().Equals(nullptr));
  EXPECT_FALSE(raw.Equals(nullptr));
  // Copies of one callback compare equal, but two lambdas written separately do not, even when
  // their bodies are the same.
  EXPECT_TRUE(raw.Equals(call));
  EXPECT_FALSE(raw.Equals(UEEventDelegate::Callback([] {})));

  // Target and name decide for authored delegates; the callbacks decide for raw ones.
  EXPECT_TRUE(UEEventDelegate(a, "OnClickPlay").Equals(UEEventDelegate(a, "OnClickPlay")));
  EXPECT_FALSE(UEEventDelegate(a, "OnClickPlay").Equals(UEEventDelegate(b, "OnClickPlay")));
  EXPECT_FALSE(UEEventDelegate(a, "OnClickPlay").Equals(UEEventDelegate(a, "OnClickClose")));
  EXPECT_TRUE(raw.Equals(UEEventDelegate(call)));
  EXPECT_FALSE(raw.Equals(UEEventDelegate([] {})));

  // An authored delegate equals a code callback to the same method of the same object.
  UEEventDelegate named(a, "OnClickPlay");
  EXPECT_TRUE(named.Equals(UEEventDelegate::Callback(a, &ClickTarget::OnClickPlay)));
  EXPECT_FALSE(named.Equals(UEEventDelegate::Callback(b, &ClickTarget::OnClickPlay)));

  // A named delegate can equal a raw one, so their hashes must not depend on the form. Here
  // unequal delegates, and even an empty one, share a hash, so a hash container has to rely on
  // Equals to tell them apart.
  EXPECT_EQ(raw.GetHashCode(), named.GetHashCode());
  EXPECT_EQ(std::hash<UEEventDelegate>{}(raw), std::hash<UEEventDelegate>{}(UEEventDelegate()));
}

TEST_F(EventDelegateTest, AddKeepsOneEntryPerCallback) {
  ClickTarget* t = MakeTarget();
  List list;
  UEEventDelegate::Callback call = [] {};
  auto first = UEEventDelegate::Add(&list, call);
  // The callback is already listed, so Add returns the existing entry and ignores the one-shot
  // flag passed here.
  auto second = UEEventDelegate::Add(&list, call, true);
  EXPECT_EQ(first, second);
  EXPECT_FALSE(second->oneShot);  // returned unchanged
  ASSERT_EQ(list.size(), 1u);

  // Two callbacks made separately for the same method of the same object are one handler.
  UEEventDelegate::Add(&list, UEEventDelegate::Callback(t, &ClickTarget::OnClickPlay));
  UEEventDelegate::Add(&list, UEEventDelegate::Callback(t, &ClickTarget::OnClickPlay));
  EXPECT_EQ(list.size(), 2u);

  EXPECT_TRUE(UEEventDelegate::Remove(&list, call));
  EXPECT_FALSE(UEEventDelegate::Remove(&list, call));
  EXPECT_TRUE(
      UEEventDelegate::Remove(&list, UEEventDelegate::Callback(t, &ClickTarget::OnClickPlay)));
  EXPECT_TRUE(list.empty());
}

TEST_F(EventDelegateTest, AddDelegateCopiesTargetNameAndParameters) {
  ClickTarget* t = MakeTarget();
  auto authored = std::make_shared<UEEventDelegate>(t, "OnClickPlay");
  auto param = std::make_shared<UEEventDelegate::Parameter>(t, "clicks");
  authored->parameters().push_back(param);
  authored->oneShot = true;

  List list;
  UEEventDelegate::Add(&list, authored);
  UEEventDelegate::Add(&list, authored);  // equal target and name: nothing
  ASSERT_EQ(list.size(), 1u);
  // Add stores a copy of a named delegate, so later changes to the authored one do not reach the
  // list entry. The one-shot flag is copied too, although this call passes none.
  EXPECT_NE(list[0], authored);
  EXPECT_TRUE(list[0]->oneShot);
  ASSERT_EQ(list[0]->parameters().size(), 1u);
  EXPECT_EQ(list[0]->parameters()[0], param);  // a new array holding the same parameters
  EXPECT_NE(&list[0]->parameters(), &authored->parameters());

  // A raw delegate goes in by its callback, with the one-shot flag given.
  auto raw = std::make_shared<UEEventDelegate>([] {});
  UEEventDelegate::Add(&list, raw, true);
  // The second Add finds the same callback and changes nothing, so the flag stays true from the
  // first.
  UEEventDelegate::Add(&list, raw, false);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_TRUE(list[1]->oneShot);

  // Removal matches by equality: a newly made delegate with the same target and name removes the
  // stored copy.
  EXPECT_TRUE(UEEventDelegate::Remove(&list, std::make_shared<UEEventDelegate>(t, "OnClickPlay")));
  EXPECT_TRUE(UEEventDelegate::Remove(&list, raw));
  EXPECT_TRUE(list.empty());
}

TEST_F(EventDelegateTest, SetReplacesTheList) {
  List list;
  UEEventDelegate::Add(&list, [] {});
  UEEventDelegate::Add(&list, [] {});
  auto only = UEEventDelegate::Set(&list, [] {});
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0], only);
  auto other = std::make_shared<UEEventDelegate>([] {});
  UEEventDelegate::Set(&list, other);
  ASSERT_EQ(list.size(), 1u);
  // Set puts the given delegate itself into the list, unlike Add, which copies a named one.
  EXPECT_EQ(list[0], other);
}

TEST_F(EventDelegateTest, MissingListDoesNothing) {
  EXPECT_FALSE(UEEventDelegate::IsValid(nullptr));
  EXPECT_EQ(UEEventDelegate::Set(nullptr, [] {}), nullptr);
  EXPECT_EQ(UEEventDelegate::Add(nullptr, [] {}), nullptr);
  EXPECT_FALSE(UEEventDelegate::Remove(nullptr, UEEventDelegate::Callback([] {})));
  UEEventDelegate::Execute(nullptr);
  UEEventDelegate::Add(nullptr, std::make_shared<UEEventDelegate>());
}

TEST_F(EventDelegateTest, ListValidity) {
  // Neither a null entry nor an empty delegate makes a list valid; one valid entry among them is
  // enough.
  List list{nullptr, std::make_shared<UEEventDelegate>()};
  EXPECT_FALSE(UEEventDelegate::IsValid(&list));
  UEEventDelegate::Add(&list, [] {});
  EXPECT_TRUE(UEEventDelegate::IsValid(&list));
}

TEST_F(EventDelegateTest, OneShotEntryRunsOnce) {
  std::string ran;
  List list;
  UEEventDelegate::Add(&list, [&] { ran += 'a'; });
  UEEventDelegate::Add(
      &list, [&] { ran += 'b'; }, true);
  UEEventDelegate::Add(&list, [&] { ran += 'c'; });
  list.insert(list.begin() + 1, nullptr);  // empty entries are skipped
  UEEventDelegate::Execute(&list);
  EXPECT_EQ(ran, "abc");
  ran.clear();
  UEEventDelegate::Execute(&list);
  EXPECT_EQ(ran, "ac");
  // The one-shot 'b' is gone, leaving 'a', the null entry and 'c': the walk skips null entries but
  // does not remove them.
  EXPECT_EQ(list.size(), 3u);
}

// Callbacks that change the list while it is walked.
TEST_F(EventDelegateTest, CallbacksMayChangeTheListWhileItRuns) {
  struct Case {
    const char* what;
    // Builds the list; the callback of entry 'b' changes it.
    std::function<void(List& list, std::string& ran)> build;
    std::string firstRun;
    // The second run uses the same list without rebuilding it, so it shows what the first run left
    // behind.
    std::string secondRun;
  };
  auto adder = [](List& list, std::string& ran, char c) {
    return UEEventDelegate::Add(&list, [&ran, c] { ran += c; });
  };
  // The expected strings fit a walk by index that moves on only if the entry just run is still at
  // its index. If another entry has taken that place, it runs next. A one-shot is likewise removed
  // only if it is still where it was.
  std::vector<Case> cases = {
      {"removes itself: the next entry moves up and still runs",
       [&](List& list, std::string& ran) {
         adder(list, ran, 'a');
         // The callback needs its own entry, which exists only once Add returns, so it captures a
         // holder that is filled afterwards. The holder is weak because a shared pointer would
         // make the entry own itself through its callback.
         auto self = std::make_shared<std::weak_ptr<UEEventDelegate>>();
         *self = UEEventDelegate::Add(&list, [&list, &ran, self] {
           ran += 'b';
           UEEventDelegate::Remove(&list, self->lock());
         });
         adder(list, ran, 'c');
       },
       "abc", "ac"},
      {"removes the entry after it: that one is skipped",
       [&](List& list, std::string& ran) {
         adder(list, ran, 'a');
         UEEventDelegate::Add(&list, [&list, &ran] {
           ran += 'b';
           // In the first run index 2 is 'c', so 'd' follows 'b'. In the second the list is a, b,
           // d, so index 2 is 'd' and nothing follows.
           list.erase(list.begin() + 2);
         });
         adder(list, ran, 'c');
         adder(list, ran, 'd');
       },
       "abd", "ab"},
      {"appends an entry: it runs in the same walk",
       [&](List& list, std::string& ran) {
         UEEventDelegate::Add(&list, [&list, &ran] {
           ran += 'b';
           // The added entry is a one-shot, so it leaves after running and the second run again
           // starts with 'b' alone.
           UEEventDelegate::Add(
               &list, [&ran] { ran += 'x'; }, true);
         });
       },
       "bx", "bx"},
      {"clears the list: the walk stops",
       [&](List& list, std::string& ran) {
         UEEventDelegate::Add(&list, [&list, &ran] {
           ran += 'b';
           list.clear();
         });
         adder(list, ran, 'c');
       },
       "b", ""},
      {"a one-shot entry removes the one before it: the entry now at its place runs next, and "
       "the one-shot, having moved, stays",
       [&](List& list, std::string& ran) {
         adder(list, ran, 'a');
         UEEventDelegate::Add(
             &list,
             [&list, &ran] {
               ran += 'b';
               // First run: erasing 'a' moves 'b' to index 0 and 'c' to index 1, where the walk
               // stands, so 'c' runs and 'b' stays. Second run: 'b' is first and erases itself,
               // then 'c' runs from index 0.
               list.erase(list.begin());
             },
             true);
         adder(list, ran, 'c');
       },
       "abc", "bc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    List list;
    std::string ran;
    c.build(list, ran);
    UEEventDelegate::Execute(&list);
    EXPECT_EQ(ran, c.firstRun);
    ran.clear();
    UEEventDelegate::Execute(&list);
    EXPECT_EQ(ran, c.secondRun);
  }
}

TEST_F(EventDelegateTest, AnErrorIsLoggedAndTheWalkGoesOn) {
  std::string ran;
  List list;
  UEEventDelegate::Add(&list, [] { throw std::runtime_error("plain failure"); });
  UEEventDelegate::Add(&list, [] {
    try {
      throw std::out_of_range("inner cause");
    } catch (...) {
      // This throws the wrapper with the original exception nested inside; the log is expected to
      // carry the inner cause and not the wrapper's text.
      std::throw_with_nested(std::runtime_error("outer wrapper"));
    }
  });
  UEEventDelegate::Add(
      &list, [&] { ran += 'c'; }, true);
  UEEventDelegate::Execute(&list);
  EXPECT_EQ(ran, "c");
  EXPECT_TRUE(log().HasError("plain failure"));
  EXPECT_TRUE(log().HasError("inner cause"));
  EXPECT_FALSE(log().ContainsError("outer wrapper"));
  // Only the one-shot has left the list; entries that throw stay and would run again.
  EXPECT_EQ(list.size(), 2u);
}

// Each channel is scaled by 255 and cut to a whole number: 0.5 gives 127.5 and so 7F, 0.999 gives
// 254.7 and so FE, and 0.0039 gives 0.99 and so 00. Rounding would give 80, FF and 01.
TEST(UEToolTest, ColorRichText) {
  EXPECT_EQ(UETool::ConvertToColorRichText(engine::Color(1, 0, 0, 1), "abc"),
            "<color=#FF0000>abc</color>");
  // Channels are truncated, not rounded; alpha is not written.
  EXPECT_EQ(UETool::ConvertToColorRichText(engine::Color(0.5f, 0.999f, 0.0039f, 0.2f), "x"),
            "<color=#7FFE00>x</color>");
  // A colour given as text goes into the tag as it is, and text outside ASCII passes through
  // unchanged.
  EXPECT_EQ(UETool::ConvertToColorRichText("yellow", "가나"), "<color=yellow>가나</color>");
}

}  // namespace
