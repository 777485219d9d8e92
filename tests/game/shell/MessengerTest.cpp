/*
 * Checks the event bus: adding, removing and broadcasting, signature errors, listeners whose owner
 * has been destroyed, and the handles that remove their listener by themselves. The listener table
 * is static and shared by all tests, so each fixture or free-standing test resets it before use.
 * Subscribe and Broadcast reject a wrong type at compile time when given an EventKey; tests that
 * need a mismatch at run time go through AddListener, the key's name or two keys with one name.
 * Much of what the bus decides is visible only in its log, which the tests capture.
 */
#include <optional>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/shell/EventType.h"
#include "game/shell/Messenger.h"

namespace game::messenger {
namespace {

// An owner that is a plain local and not a component. The methods leave different traces, so a
// test can tell which one was called and with what.
struct Listener {
  int plain = 0;
  int lastInt = 0;
  bool lastBool = false;
  void OnPlain() { ++plain; }
  void OnInt(int value) { lastInt = value; }
  void OnBool(bool value) { lastBool = value; }
  void Throws() { throw std::runtime_error("listener broke"); }
};

// The reset after the test drops the pointers to its local listeners, the one before it clears
// whatever other tests left behind.
class MessengerTest : public ::testing::Test {
 protected:
  void SetUp() override { Messenger::ResetForTests(); }
  void TearDown() override { Messenger::ResetForTests(); }
  engine::Log::Capture log;
};

// AddListener builds with either method, so the clash is found at run time. The refused add must
// leave the table as it was: the count stays 1 and the int listener still receives the 2.
TEST_F(MessengerTest, BoolAndIntListenersCannotShareAName) {
  Listener a;
  Messenger::AddListener(EventType::SHOW_PEOPLES_ANIM, &a, &Listener::OnInt);
  EXPECT_THROW(Messenger::AddListener(EventType::SHOW_PEOPLES_ANIM, &a, &Listener::OnBool), ListenerException);
  EXPECT_EQ(Messenger::ListenerCount(EventType::SHOW_PEOPLES_ANIM), 1);
  Messenger::Broadcast(EventType::SHOW_PEOPLES_ANIM.name(), 2);
  EXPECT_EQ(a.lastInt, 2);
}

// A broadcast that finds no entry is only logged, not raised, so senders need not know whether a
// screen is listening.
TEST_F(MessengerTest, RemovingTheOnlyListenerDeletesTheEntry) {
  Listener a;
  Messenger::AddListener(EventType::MAINUI_SHOW_MONEY, &a, &Listener::OnPlain);
  Messenger::RemoveListener(EventType::MAINUI_SHOW_MONEY, &a, &Listener::OnPlain);
  EXPECT_FALSE(Messenger::HasEntry(EventType::MAINUI_SHOW_MONEY));
  Messenger::Broadcast(EventType::MAINUI_SHOW_MONEY);
  EXPECT_TRUE(log.Contains("no handler for:mainui.show.money"));
  EXPECT_EQ(a.plain, 0);
}

// There is no check for duplicates. The first broadcast calls the listener twice, one removal
// takes one entry, and the second broadcast adds a single call: 2 + 1 = 3.
TEST_F(MessengerTest, SameListenerTwiceIsCalledTwiceAndOneRemovalLeavesOne) {
  Listener a;
  Messenger::AddListener(EventType::SHOW_MAINUI, &a, &Listener::OnPlain);
  Messenger::AddListener(EventType::SHOW_MAINUI, &a, &Listener::OnPlain);
  Messenger::Broadcast(EventType::SHOW_MAINUI);
  EXPECT_EQ(a.plain, 2);
  Messenger::RemoveListener(EventType::SHOW_MAINUI, &a, &Listener::OnPlain);
  Messenger::Broadcast(EventType::SHOW_MAINUI);
  EXPECT_EQ(a.plain, 3);
}

// Removing a listener that is not in the list is silent as long as its signature fits; both
// attempts here use methods without arguments.
TEST_F(MessengerTest, ListenersAreEqualOnlyForTheSameMethodOnTheSameObject) {
  Listener a, b;
  Messenger::AddListener(EventType::SHOW_MAINUI, &a, &Listener::OnPlain);
  Messenger::RemoveListener(EventType::SHOW_MAINUI, &b, &Listener::OnPlain);  // other object: no change
  Messenger::RemoveListener(EventType::SHOW_MAINUI, &a, &Listener::Throws);   // other method: no change
  EXPECT_EQ(Messenger::ListenerCount(EventType::SHOW_MAINUI), 1);
}

// A wrong argument type and a missing argument both count as a mismatch. Unlike an exception from
// a listener, this one reaches the broadcaster.
TEST_F(MessengerTest, WrongBroadcastSignatureLogsAndRaises) {
  Listener a;
  Messenger::AddListener(EventType::SHOW_PEOPLES_ANIM, &a, &Listener::OnInt);
  // By name, so that the mismatch reaches the bus (through the key it does not build).
  EXPECT_THROW(Messenger::Broadcast(EventType::SHOW_PEOPLES_ANIM.name(), true), BroadcastException);
  EXPECT_TRUE(log.Contains("Signature error:show.peoples.anim"));
  EXPECT_THROW(Messenger::Broadcast(EventType::SHOW_PEOPLES_ANIM.name()), BroadcastException);
}

// The signature is compared before anything is taken out, so the refused removal leaves the bool
// listener registered.
TEST_F(MessengerTest, RemovingWithAnotherSignatureRaises) {
  Listener a;
  Messenger::AddListener(EventType::MAINUI_SHOW_POWER, &a, &Listener::OnBool);
  EXPECT_THROW(Messenger::RemoveListener(EventType::MAINUI_SHOW_POWER, &a, &Listener::OnPlain), ListenerException);
  EXPECT_EQ(Messenger::ListenerCount(EventType::MAINUI_SHOW_POWER), 1);
}

// The exception ends the whole broadcast and is logged there. Listeners run in the order they were
// added, so `b`, added after the throwing one, is never reached.
TEST_F(MessengerTest, AThrowingListenerStopsTheRestButNotTheBroadcaster) {
  Listener a, b;
  Messenger::AddListener(EventType::SHOW_MAINUI, &a, &Listener::Throws);
  Messenger::AddListener(EventType::SHOW_MAINUI, &b, &Listener::OnPlain);
  EXPECT_NO_THROW(Messenger::Broadcast(EventType::SHOW_MAINUI));
  EXPECT_EQ(b.plain, 0);
  EXPECT_TRUE(log.Contains("broadcast error:listener broke"));
}

TEST_F(MessengerTest, ArgumentBroadcastLogsItsNameAndListType) {
  Listener a;
  Messenger::AddListener(EventType::MAINUI_SHOW_POWER, &a, &Listener::OnBool);
  Messenger::Broadcast(EventType::MAINUI_SHOW_POWER, true);
  EXPECT_TRUE(a.lastBool);
  EXPECT_TRUE(log.Contains("<color=blue>mainui.show.power</color>"));
  EXPECT_TRUE(log.Contains("broadcast:Callback<bool>"));
}

// A listener that changes the table during a broadcast only changes later ones.
struct Rewirer {
  // Has to be set before the first broadcast, because OnEvent registers it.
  Listener* other = nullptr;
  int calls = 0;
  void OnEvent() {
    ++calls;
    Messenger::AddListener(EventType::SHOW_MAINUI, other, &Listener::OnPlain);
    Messenger::RemoveListener(EventType::SHOW_MAINUI, this, &Rewirer::OnEvent);
  }
};

// A broadcast works on the listeners present when it starts. The first one calls `rewirer` and
// `stays`, though `later` is added meanwhile; the second calls `stays` and `later`. That gives 1,
// 2 and 1 calls.
TEST_F(MessengerTest, ChangesDuringABroadcastApplyToLaterBroadcasts) {
  Listener later;
  Rewirer rewirer{&later};
  Listener stays;
  Messenger::AddListener(EventType::SHOW_MAINUI, &rewirer, &Rewirer::OnEvent);
  Messenger::AddListener(EventType::SHOW_MAINUI, &stays, &Listener::OnPlain);
  Messenger::Broadcast(EventType::SHOW_MAINUI);
  EXPECT_EQ(rewirer.calls, 1);
  EXPECT_EQ(stays.plain, 1);
  EXPECT_EQ(later.plain, 0);
  Messenger::Broadcast(EventType::SHOW_MAINUI);
  EXPECT_EQ(rewirer.calls, 1);
  EXPECT_EQ(stays.plain, 2);
  EXPECT_EQ(later.plain, 1);
}

// A component that registers for two events and is destroyed without
// removing either listener, as a careless screen would.
class Forgetful : public engine::Component {
 public:
  // Points to the fixture's counter, so the count can still be read when the component is gone.
  int* calls = nullptr;
  // Two events with different signatures, so that a test can see dead listeners being dropped for
  // one event at a time.
  void Listen() {
    Messenger::AddListener(EventType::SHOW_MAINUI, this, &Forgetful::OnPlain);
    Messenger::AddListener(EventType::SHOW_PEOPLES_ANIM, this, &Forgetful::OnInt);
  }
  void OnPlain() { ++*calls; }
  void OnInt(int) { ++*calls; }
};

class DeadListenerTest : public MessengerTest {
 protected:
  Forgetful& Make(const std::string& name) {
    auto& component = engine::GameObject::Create(name).AddComponent<Forgetful>();
    // Set before Listen, since a broadcast may write through the pointer as soon as the component
    // is registered.
    component.calls = &calls;
    component.Listen();
    return component;
  }
  // Destroyed with the fixture, after TearDown has cleared the bus, so no listeners remain when
  // the remaining objects go.
  engine::Application app;
  int calls = 0;
};

// Under ASan a call through the freed owner is a heap use-after-free; the
// bus must skip it and drop it instead.
TEST_F(DeadListenerTest, AListenerWhoseComponentIsDestroyedIsSkippedAndDropped) {
  app.Scenes().CreateScene("t");
  Forgetful& gone = Make("gone");
  Make("stays");
  Listener plain;
  Messenger::AddListener(EventType::SHOW_MAINUI, &plain, &Listener::OnPlain);
  gone.gameObject().DestroyNow();
  // The three are `gone`, `stays` and `plain`. Destroying an object does not touch the table, so a
  // listener count may include dead ones.
  EXPECT_EQ(Messenger::ListenerCount(EventType::SHOW_MAINUI), 3);  // dropped at the next broadcast

  Messenger::Broadcast(EventType::SHOW_MAINUI);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(plain.plain, 1);
  EXPECT_EQ(Messenger::ListenerCount(EventType::SHOW_MAINUI), 2);
  // The other event keeps its dead listener until it is broadcast itself.
  EXPECT_EQ(Messenger::ListenerCount(EventType::SHOW_PEOPLES_ANIM), 2);
  // The second event is cleaned in the same way: only `stays` is called, which brings `calls` from
  // 1 to 2, and the count falls from 2 to 1.
  Messenger::Broadcast(EventType::SHOW_PEOPLES_ANIM.name(), 4);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(Messenger::ListenerCount(EventType::SHOW_PEOPLES_ANIM), 1);
}

// Unloading the scenes destroys both components. The next broadcast drops their listeners, finds
// the list empty, deletes the entry and logs the same message as for an event nobody ever listened
// to.
TEST_F(DeadListenerTest, AnEventLeftWithOnlyDeadListenersLosesItsEntry) {
  app.Scenes().CreateScene("t");
  Make("first");
  Make("second");
  app.Scenes().UnloadAll();
  Messenger::Broadcast(EventType::SHOW_MAINUI);
  Messenger::Broadcast(EventType::SHOW_PEOPLES_ANIM.name(), 1);
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(Messenger::HasEntry(EventType::SHOW_MAINUI));
  EXPECT_FALSE(Messenger::HasEntry(EventType::SHOW_PEOPLES_ANIM));
  EXPECT_TRUE(log.Contains("no handler for:" + EventType::SHOW_MAINUI));
}

// A later object at the freed address is another owner: removing its
// listener must not take the dead one's place, nor the other way round.
TEST_F(DeadListenerTest, ADeadListenerIsNotEqualToALaterObjectsListener) {
  app.Scenes().CreateScene("t");
  Forgetful& gone = Make("gone");
  // Made while the component is alive, so it has to notice later that its owner died. The
  // expectations hold whether or not `later` is given the freed address.
  Callback<> dead = Callback<>::Of(&gone, &Forgetful::OnPlain);
  gone.gameObject().DestroyNow();
  Forgetful& later = Make("later");
  EXPECT_FALSE(dead.Alive());
  EXPECT_TRUE(Callback<>::Of(&later, &Forgetful::OnPlain).Alive());
  EXPECT_FALSE(dead == Callback<>::Of(&later, &Forgetful::OnPlain));
  dead();  // does nothing
  EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace game::messenger

namespace game::messenger {
namespace {

// No reset is needed afterwards, because the handles remove what they added. Each test declares
// its handles after the listeners they point to, so they are destroyed first.
class SubscriptionTest : public ::testing::Test {
 protected:
  void SetUp() override { Messenger::ResetForTests(); }
  engine::Log::Capture log;
};

// The optional lets the test end one handle early. With all three, `a` gets 2 calls and `b` 1;
// after the first is gone, each gets one more, so the totals are 3 and 2.
TEST_F(SubscriptionTest, DestroyingASubscriptionRemovesExactlyItsListener) {
  Listener a;
  Listener b;
  std::optional<Subscription> first(Messenger::Subscribe(EventType::SHOW_MAINUI, &a, &Listener::OnPlain));
  Subscription second = Messenger::Subscribe(EventType::SHOW_MAINUI, &a, &Listener::OnPlain);
  Subscription other = Messenger::Subscribe(EventType::SHOW_MAINUI, &b, &Listener::OnPlain);
  Messenger::Broadcast(EventType::SHOW_MAINUI);
  EXPECT_EQ(a.plain, 2);
  first.reset();  // the same listener twice: one of the two goes
  Messenger::Broadcast(EventType::SHOW_MAINUI);
  EXPECT_EQ(a.plain, 3);
  EXPECT_EQ(b.plain, 2);
  second.Reset();
  other.Reset();
  EXPECT_FALSE(Messenger::HasEntry(EventType::SHOW_MAINUI));
}

TEST_F(SubscriptionTest, AMovedSubscriptionRemovesItsListenerOnce) {
  Listener a;
  Listener b;
  Subscription kept = Messenger::Subscribe(EventType::SHOW_MAINUI, &b, &Listener::OnPlain);
  Subscription moved;
  {
    Subscription original = Messenger::Subscribe(EventType::SHOW_MAINUI, &a, &Listener::OnPlain);
    // Moving hands over the duty to remove. The original must become inactive, or leaving the
    // block would take away the listener that `moved` now holds.
    moved = std::move(original);
    EXPECT_FALSE(original.Active());
  }  // the emptied original removes nothing
  EXPECT_EQ(Messenger::ListenerCount(EventType::SHOW_MAINUI), 2);
  moved.Reset();
  // A second Reset does nothing, so the count falls from 2 to 1 and the listener of `kept` stays.
  moved.Reset();
  EXPECT_EQ(Messenger::ListenerCount(EventType::SHOW_MAINUI), 1);
  moved = Messenger::Subscribe(EventType::SHOW_MAINUI, &a, &Listener::OnPlain);
  // The right side registers `b` first, then the assignment removes the listener of `a` held until
  // now. What remains is `b` twice, from `kept` and `moved`, hence 0 calls for `a` and 2 for `b`.
  moved = Messenger::Subscribe(EventType::SHOW_MAINUI, &b, &Listener::OnPlain);
  EXPECT_EQ(Messenger::ListenerCount(EventType::SHOW_MAINUI), 2);  // assigning over one removed it
  Messenger::Broadcast(EventType::SHOW_MAINUI);
  EXPECT_EQ(a.plain, 0);
  EXPECT_EQ(b.plain, 2);
}

TEST_F(SubscriptionTest, SubscriptionsClearEveryListenerTheyHold) {
  Listener a;
  const EventKey<int> count{"test.count"};
  Subscriptions held;
  // One holder takes listeners of three different signatures, and Add returns the holder so that
  // calls can be chained.
  held.Add(EventType::SHOW_MAINUI, &a, &Listener::OnPlain)
      .Add(count, &a, &Listener::OnInt)
      .Add(EventType::MAINUI_SHOW_POWER, &a, &Listener::OnBool);
  EXPECT_FALSE(held.empty());
  held.Clear();
  EXPECT_TRUE(held.empty());
  for (const std::string* event :
       {&EventType::SHOW_MAINUI.name(), &count.name(), &EventType::MAINUI_SHOW_POWER.name()}) {
    EXPECT_FALSE(Messenger::HasEntry(*event)) << *event;
  }
}

// A holder that outlives a cleared bus whose event now has listeners of
// another signature must not throw out of its destructor.
TEST_F(SubscriptionTest, ARemovalThatTheBusRefusesIsLoggedNotThrown) {
  // Two keys with the same name but different payloads bring about the mismatch. The reset forgets
  // the int listener while `stale` still believes it is registered, and `now` then gives the name
  // a new signature.
  Listener a;
  const EventKey<int> before{"test.event"};
  const EventKey<> after{"test.event"};
  std::optional<Subscription> stale(Messenger::Subscribe(before, &a, &Listener::OnInt));
  Messenger::ResetForTests();
  Subscription now = Messenger::Subscribe(after, &a, &Listener::OnPlain);
  // A destructor is noexcept by default, so an exception leaving it would end the program. The
  // refusal is therefore logged, and the listener of `now` stays.
  EXPECT_NO_THROW(stale.reset());
  EXPECT_TRUE(log.Contains("inconsistent signature"));
  EXPECT_EQ(Messenger::ListenerCount(after), 1);
}

}  // namespace
}  // namespace game::messenger

namespace game::messenger {
namespace {

// True when the call compiles. For a bad call to give false instead of a build error, Broadcast
// has to reject it in its declaration; an error inside its body would stop the build.
template <class Key, class... Arg>
concept Broadcastable = requires(const Key& key, Arg... arg) { Messenger::Broadcast(key, arg...); };

// Serves as owner and as a source of member function types for the checks; the bodies can stay
// empty because only types or the log are examined.
struct Moods {
  void OnMood(CrowdMood) {}
  void OnInt(int) {}
  void OnPlain() {}
};
// Asks the same of Subscribe, with the type of the member function as the part that varies.
template <class Key, class Method>
concept Subscribable = requires(const Key& key, Moods* owner, Method method) { Messenger::Subscribe(key, owner, method); };

// Through a key, an argument or listener of another type than the event's
// payload does not build.
static_assert(Broadcastable<EventKey<CrowdMood>, CrowdMood>);
static_assert(!Broadcastable<EventKey<CrowdMood>, int>);
// C++ would convert an int to bool by itself, so the key has to be stricter than the language's
// own conversions.
static_assert(!Broadcastable<EventKey<bool>, int>);
static_assert(!Broadcastable<EventKey<>, bool>);
// Leaving the payload out is refused as well, not only passing a wrong one.
static_assert(!Broadcastable<EventKey<bool>>);
static_assert(Broadcastable<EventKey<>>);
static_assert(Subscribable<EventKey<CrowdMood>, void (Moods::*)(CrowdMood)>);
static_assert(!Subscribable<EventKey<CrowdMood>, void (Moods::*)(int)>);
static_assert(!Subscribable<EventKey<>, void (Moods::*)(int)>);
static_assert(!Subscribable<EventKey<int>, void (Moods::*)()>);
// The bars are told the hit points, no longer a bare flag.
static_assert(!Broadcastable<EventKey<HpChange>, bool>);

// The payload is a CrowdMood, yet the log must show the list as Callback<int>. Code that compares
// or searches log text depends on this spelling.
TEST(EventKeyTest, TheCrowdsListenerListKeepsItsLoggedName) {
  engine::Log::Capture log;
  Messenger::ResetForTests();
  Moods moods;
  Subscription listening = Messenger::Subscribe(EventType::SHOW_PEOPLES_ANIM, &moods, &Moods::OnMood);
  Messenger::Broadcast(EventType::SHOW_PEOPLES_ANIM, CrowdMood::cheer);
  EXPECT_TRUE(log.Contains("broadcast:Callback<int>"));
}

// Bind ties the lambda to an owner address and a number, here the log capture and 1. The test
// checks that all four fields arrive unchanged and that the log shows the plain type name.
TEST(EventKeyTest, ABarEventsPayloadIsLoggedByItsName) {
  engine::Log::Capture log;
  Messenger::ResetForTests();
  HpChange seen;
  Messenger::AddListener(EventType::REFRESH_MAINUI_ENEMYPLAYER_HP,
                         Callback<HpChange>::Bind(&log, 1, [&seen](HpChange change) { seen = change; }));
  Messenger::Broadcast(EventType::REFRESH_MAINUI_ENEMYPLAYER_HP, HpChange{40, 31, 50, true});
  EXPECT_TRUE(log.Contains("broadcast:Callback<HpChange>")) << "a readable name, not a compiler's";
  EXPECT_EQ(seen, (HpChange{40, 31, 50, true}));
}

}  // namespace
}  // namespace game::messenger
