// What listeners relay, in which order, and that no wiring mistake or destruction ever lets a dead
// or disabled listener be called. Run under the sanitizer build too.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "SceneFixture.h"
#include "databank/accessors/TypedEventAccessors.h"
#include "databank/assets/BoolScriptableData.h"
#include "databank/assets/IntScriptableData.h"
#include "databank/assets/ScriptableEvent.h"
#include "databank/assets/TypedScriptableEvents.h"
#include "databank/assets/Vector2ScriptableData.h"
#include "databank/assets/Vector3ScriptableData.h"
#include "databank/core/AnyValue.h"
#include "databank/core/DataProvider.h"
#include "databank/core/EventProvider.h"
#include "databank/listeners/BoolDataListener.h"
#include "databank/listeners/BoolScriptableDataListener.h"
#include "databank/listeners/EventListener.h"
#include "databank/listeners/RawScriptableEventListener.h"
#include "databank/listeners/ScriptableEventListener.h"
#include "databank/listeners/TypedDataListeners.h"
#include "databank/listeners/TypedEventListeners.h"
#include "databank/listeners/TypedScriptableDataListeners.h"
#include "databank/listeners/TypedScriptableEventListeners.h"
#include "databank/listeners/Vector2ScriptableDataListener.h"
#include "databank/listeners/Vector2ScriptableEventListener.h"
#include "databank/listeners/Vector3ScriptableDataListener.h"
#include "databank/listeners/Vector3ScriptableEventListener.h"
#include "engine/core/Subscription.h"

namespace ZelvoGames::Internal::DataBank {
namespace {

using Testing::SceneTest;

// A component that callbacks can be wired to, as scene wiring does.
class Target : public engine::Component {
  SPINFORGE_COMPONENT(Target)
};

// Formats through AnyValue, which prints 1 as "1" and 0.5 as "0.5". The vectors' own ToString uses
// two decimals, so the expected logs mix both styles.
std::string Text(float v) {
  return AnyValue(v).ToString();
}

// ---- relay orders ---------------------------------------------------------------------------

struct RelayCase {
  std::string name;
  // Wires a listener on the inactive node to log into log, activates the node, then raises the
  // listener's source once.
  std::function<void(engine::Node&, std::vector<std::string>& log)> run;
  // Compared as a whole, so an extra, missing or swapped entry fails the case.
  std::vector<std::string> expected;
};

// Logs the parts of a vector, each with its axis in front. The lists are separate, so the order of
// the log comes from the order in which the listener calls them, not from the order of the Add
// calls here. A null z stands for a two-part vector.
void LogAxes(std::vector<std::string>& log, engine::CallbackList<float>& x, engine::CallbackList<float>& y,
             engine::CallbackList<float>* z = nullptr) {
  x.Add([&log](float v) { log.push_back("x " + Text(v)); });
  y.Add([&log](float v) { log.push_back("y " + Text(v)); });
  if (z) z->Add([&log](float v) { log.push_back("z " + Text(v)); });
}

std::vector<RelayCase> RelayCases() {
  return {
      {"BoolDataTrue",
       [](engine::Node& node, std::vector<std::string>& log) {
         // The flag starts at the opposite of the value sent later, so that the write is a real
         // change.
         BoolScriptableData flag("Flag", false);
         flag.OnEnabled();
         auto& l = node.AddComponent<BoolScriptableDataListener>();
         l.m_data = &flag;
         l.OnChanged.Add([&log](bool v) { log.push_back(v ? "changed true" : "changed false"); });
         l.OnTrue.Add([&log] { log.push_back("true"); });
         l.OnFalse.Add([&log] { log.push_back("false"); });
         // The asset is enabled and the callbacks are in place before this point. Whatever the
         // listener relayed on being enabled would appear as an extra first entry, and the case
         // expects none.
         node.SetActive(true);
         flag.SetValue(true);
       },
       {"changed true", "true"}},
      {"BoolDataFalse",
       [](engine::Node& node, std::vector<std::string>& log) {
         BoolScriptableData flag("Flag", true);
         flag.OnEnabled();
         auto& l = node.AddComponent<BoolScriptableDataListener>();
         l.m_data = &flag;
         l.OnChanged.Add([&log](bool v) { log.push_back(v ? "changed true" : "changed false"); });
         l.OnTrue.Add([&log] { log.push_back("true"); });
         // Hooked up although it must stay silent in the true case; here the roles are swapped,
         // and an entry "true" would be the mistake.
         l.OnFalse.Add([&log] { log.push_back("false"); });
         node.SetActive(true);
         flag.SetValue(false);
       },
       {"changed false", "false"}},
      {"Vector2Data",
       [](engine::Node& node, std::vector<std::string>& log) {
         Vector2ScriptableData aim("Aim");
         aim.OnEnabled();
         auto& l = node.AddComponent<Vector2ScriptableDataListener>();
         l.m_data = &aim;
         l.OnChanged.Add([&log](engine::Vec2 v) { log.push_back("changed " + v.ToString()); });
         LogAxes(log, l.OnXChanged, l.OnYChanged);
         node.SetActive(true);
         // Gives "changed (1.00, 2.00)", then "x 1" and "y 2". Different numbers per axis make a
         // mix-up of the parts visible.
         aim.SetValue({1, 2});
       },
       {"changed (1.00, 2.00)", "x 1", "y 2"}},
      {"Vector3Data",
       [](engine::Node& node, std::vector<std::string>& log) {
         Vector3ScriptableData spot("Spot");
         spot.OnEnabled();
         auto& l = node.AddComponent<Vector3ScriptableDataListener>();
         l.m_data = &spot;
         l.OnChanged.Add([&log](engine::Vec3 v) { log.push_back("changed " + v.ToString()); });
         LogAxes(log, l.OnXChanged, l.OnYChanged, &l.OnZChanged);
         node.SetActive(true);
         spot.SetValue({1, 2, 3});
       },
       {"changed (1.00, 2.00, 3.00)", "x 1", "y 2", "z 3"}},
      {"Vector2Event",
       [](engine::Node& node, std::vector<std::string>& log) {
         Vector2ScriptableEvent swipe("Swipe");
         auto& l = node.AddComponent<Vector2ScriptableEventListener>();
         l.m_event = &swipe;
         l.OnInvoked.Add([&log](engine::Vec2 v) { log.push_back("invoked " + v.ToString()); });
         LogAxes(log, l.OnInvokedWithX, l.OnInvokedWithY);
         node.SetActive(true);
         // Invoke has several overloads, so the payload's type is named. A negative and a
         // fractional part show that each is passed on unchanged: "x -1" and "y 0.5".
         swipe.Invoke(engine::Vec2{-1, 0.5f});
       },
       {"invoked (-1.00, 0.50)", "x -1", "y 0.5"}},
      {"Vector3Event",
       [](engine::Node& node, std::vector<std::string>& log) {
         Vector3ScriptableEvent landed("Landed");
         auto& l = node.AddComponent<Vector3ScriptableEventListener>();
         l.m_event = &landed;
         l.OnInvoked.Add([&log](engine::Vec3 v) { log.push_back("invoked " + v.ToString()); });
         LogAxes(log, l.OnInvokedWithX, l.OnInvokedWithY, &l.OnInvokedWithZ);
         node.SetActive(true);
         landed.Invoke(engine::Vec3{4, 5, 6});
       },
       {"invoked (4.00, 5.00, 6.00)", "x 4", "y 5", "z 6"}},
  };
}

class RelayOrder : public SceneTest, public ::testing::WithParamInterface<RelayCase> {};

TEST_P(RelayOrder, RelaysTheWholeValueFirstThenEachPart) {
  std::vector<std::string> log;
  engine::Node& node = NewNode();
  // The case functions add and wire their listener first and activate the node themselves, so it
  // must be inactive when they get it.
  node.SetActive(false);
  GetParam().run(node, log);
  EXPECT_EQ(log, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Listeners, RelayOrder, ::testing::ValuesIn(RelayCases()),
                         [](const auto& tc) { return tc.param.name; });

// ---- key listeners --------------------------------------------------------------------------

class KeyListenerTest : public SceneTest {};

TEST_F(KeyListenerTest, ToggleTreatsAMissingValueAsFalse) {
  struct Case {
    const char* name;
    bool stored;
    // Keeps a missing value apart from a stored false; both are expected to toggle to true.
    bool hasValue;
    bool expected;
  };
  for (const Case& row : {Case{"no value", false, false, true}, Case{"true", true, true, false},
                          Case{"false", false, true, true}}) {
    SCOPED_TRACE(row.name);
    // The first row depends on nothing being stored under "Muted", and no row may see the value
    // written by the one before it.
    ResetDataBank();
    // Stored before the listener exists, so that heard contains nothing but the result of the
    // toggle.
    if (row.hasValue) DataProvider<bool>::SetValue("Muted", row.stored);
    std::vector<bool> heard;
    auto& l = Add<BoolDataListener>([&](auto& c) {
      c.dataName.dataKey = "Muted";
      c.OnValueChange.Add([&heard](bool v) { heard.push_back(v); });
    });

    l.Toggle();
    EXPECT_EQ(DataProvider<bool>::GetValue("Muted"), row.expected);
    EXPECT_EQ(heard, std::vector<bool>{row.expected}) << "the listener hears its own write";
  }
}

TEST_F(KeyListenerTest, DataAndEventListenersOfOneKeyHearEachOther) {
  // Stored before anyone listens. It stays out of the log and gives the later check a value that
  // the event raise with 3 must not have replaced.
  DataProvider<int>::SetValue("Score", 1);
  std::vector<std::string> log;
  auto& data = Add<IntDataListener>([&](auto& c) {
    c.dataName.dataKey = "Score";
    c.OnValueChange.Add([&log](int v) { log.push_back("data " + std::to_string(v)); });
  });
  auto& event = Add<IntEventListenerBase>([&](auto& c) {
    c.eventName.eventKey = "Score";
    c.OnInvoked.Add([&log](int v) { log.push_back("event " + std::to_string(v)); });
  });

  // Both listeners share the int channel of "Score", and data was added first, so each raise logs
  // its "data" line before its "event" line.
  event.Invoke(3);
  EXPECT_EQ(DataProvider<int>::GetValue("Score"), 1) << "an event invocation stores nothing";
  data.SetValue(4);
  // Adds nothing to the log: three raises with a value, heard by two listeners, make up the six
  // expected entries.
  event.Invoke();  // a typed handle has no argument-less event
  IntEventAccessor("Score").Invoke(5);

  EXPECT_EQ(log, (std::vector<std::string>{"data 3", "event 3", "data 4", "event 4", "data 5", "event 5"}));
}

TEST_F(KeyListenerTest, EventListenerInvokeRaisesTheEventForEveryListenerOfTheName) {
  int heardA = 0, heardB = 0;
  auto& a = Add<EventListener>([&](auto& c) {
    c.eventName.eventKey = "OnPlayerWin";
    c.OnInvoked.Add([&heardA] { ++heardA; });
  });
  Add<EventListener>([&](auto& c) {
    c.eventName.eventKey = "OnPlayerWin";
    c.OnInvoked.Add([&heardB] { ++heardB; });
  });

  // The invocation goes out by name instead of straight to the listener's own callbacks, which is
  // why the second listener, to which no reference is kept, hears it too.
  a.Invoke();
  EXPECT_EQ(heardA, 1);
  EXPECT_EQ(heardB, 1);
}

TEST_F(KeyListenerTest, EditingTheKeyWhileEnabledLeavesNoRegistrationUnderTheOldKey) {
  int heard = 0;
  auto& l = Add<IntDataListener>([&](auto& c) {
    c.dataName.dataKey = "Old";
    c.OnValueChange.Add([&heard](int) { ++heard; });
  });
  l.dataName.dataKey = "New";  // edited by a tool while subscribed under "Old"

  // The listener must release the key it subscribed under, not the one its field holds now.
  // Looking up "New" here would find nothing and leave "Old" registered.
  l.SetEnabled(false);
  EXPECT_EQ(EventProvider<int>::HandlerCount("Old"), 0u);
  DataProvider<int>::SetValue("Old", 1);
  EXPECT_EQ(heard, 0) << "a disabled listener must not keep hearing its former key";

  // Enabling reads the field afresh, so from here on the edited key is the one that counts.
  l.SetEnabled(true);
  DataProvider<int>::SetValue("New", 1);
  EXPECT_EQ(heard, 1);
}

TEST_F(KeyListenerTest, AnEmptyKeyIsReportedWithTheComponentAndNode) {
  // The node is active, so the listener is enabled as soon as it is added, while its key is still
  // blank.
  NewNode("Hud").AddComponent<FloatDataListener>();
  EXPECT_EQ(Warnings({"FloatDataListener on node 'Hud'", "dataName has no key"}), 1);
}

// ---- asset listeners ------------------------------------------------------------------------

class AssetListenerTest : public SceneTest {};

TEST_F(AssetListenerTest, AListenerOfAnAssetThatIsGoneStaysSilentAndReleasesItsRegistration) {
  auto coins = std::make_unique<IntScriptableData>("Coins", 1);
  coins->OnEnabled();
  int heard = 0;
  auto& l = Add<IntScriptableDataListener>([&](auto& c) {
    c.m_data = coins.get();
    c.OnChanged.Add([&heard](int) { ++heard; });
  });

  // The asset goes while the listener is still subscribed, so on being disabled the listener can
  // no longer ask it for the key and has to release what it holds without it.
  coins.reset();
  l.SetEnabled(false);
  EXPECT_EQ(EventProvider<int>::HandlerCount("Coins"), 0u)
      << "the asset took its mirror, the listener its relay";
  DataProvider<int>::SetValue("Coins", 7);
  EXPECT_EQ(heard, 0) << "a disabled listener must not keep hearing the key of its vanished asset";

  l.SetEnabled(true);
  DataProvider<int>::SetValue("Coins", 8);
  EXPECT_EQ(heard, 0) << "without an asset it does not subscribe";
  // This differs from ScriptableEventListener, which does warn when its asset field is not set.
  EXPECT_EQ(Warnings(), 0) << "asset listeners without an asset stay silent";
}

TEST_F(AssetListenerTest, KeyHandleAndAssetOfOneNameShareTypedSubscribersButOnlyTheAssetReachesRawOnes) {
  IntScriptableEvent score("Score");
  IntEventAccessor handle("Score");
  std::vector<int> typedHeard;
  std::vector<std::string> rawHeard;
  Add<IntScriptableEventListener>([&](auto& c) {
    c.m_event = &score;
    c.OnInvoked.Add([&typedHeard](int v) { typedHeard.push_back(v); });
  });
  Add<RawScriptableEventListener>([&](auto& c) {
    c.m_event = &score;
    c.OnInvoked.Add([&rawHeard](AnyValue v) { rawHeard.push_back(v.KindName() + " " + v.ToString()); });
  });

  // Reaches the int subscribers and, wrapped in an AnyValue, the raw ones. The handle's raise
  // below goes to the int channel alone, so 6 is missing from rawHeard.
  score.Invoke(5);
  handle.Invoke(6);

  EXPECT_EQ(typedHeard, (std::vector<int>{5, 6}));
  EXPECT_EQ(rawHeard, (std::vector<std::string>{"int 5"}));
}

TEST_F(AssetListenerTest, ScriptableEventListenerNeedsItsAssetAndGoesQuietWhenTheAssetIsGone) {
  NewNode("Door").AddComponent<ScriptableEventListener>();
  EXPECT_EQ(Warnings({"ScriptableEventListener on node 'Door'", "m_event is not set"}), 1);

  auto opened = std::make_unique<ScriptableEvent<>>("Opened");
  int heard = 0;
  Add<ScriptableEventListener>([&](auto& c) {
    c.m_event = opened.get();
    c.OnInvoked.Add([&heard] { ++heard; });
  });
  // Raised by name while the asset exists, so the listener hears it. The same raise after the
  // reset must change nothing, although the name itself is still usable.
  EventProvider<>::Invoke("Opened");
  opened.reset();
  EventProvider<>::Invoke("Opened");  // e.g. through a key handle of the same name
  EXPECT_EQ(heard, 1);
}

// ---- safety ---------------------------------------------------------------------------------

class ListenerSafetyTest : public SceneTest {};

TEST_F(ListenerSafetyTest, AListenerDestroyedEarlierInTheSameRaiseIsNotCalled) {
  engine::Node* doomed = &NewNode("doomed");
  // Registered first, so it runs first in the raise.
  engine::Subscription killer = DataProvider<int>::Watch("k", [&](const int&) {
    // The exchange clears the pointer in the same step, so the second raise finds null and does
    // not destroy the node twice.
    if (doomed) t.world().DestroyImmediate(*std::exchange(doomed, nullptr));
  });
  // Switched off while the listener gets its key and callback. Its registration then happens at
  // the activation below, after the killer's, which makes the killer run first.
  doomed->SetActive(false);
  auto& l = doomed->AddComponent<IntDataListener>();
  l.dataName.dataKey = "k";
  int relayed = 0;
  l.OnValueChange.Add([&relayed](int) { ++relayed; });
  doomed->SetActive(true);

  // The listener is still registered when this raise begins and is destroyed by the killer before
  // its turn comes.
  DataProvider<int>::SetValue("k", 1);
  DataProvider<int>::SetValue("k", 2);
  EXPECT_EQ(relayed, 0);
  // The killer's Subscription object is still in scope, so its registration remains and accounts
  // for the 1.
  EXPECT_EQ(EventProvider<int>::HandlerCount("k"), 1u) << "only the killer is left";
}

TEST_F(ListenerSafetyTest, AListenerDestroyedByItsOwnFirstCallbackRelaysNothingMore) {
  Vector3ScriptableData spot("Spot");
  spot.OnEnabled();
  std::vector<std::string> log;
  Add<Vector3ScriptableDataListener>([&](auto& c) {
    c.m_data = &spot;
    c.OnChanged.Add([&](engine::Vec3) {
      log.push_back("changed");
      // Destroys the component in the middle of its own relay, so c must not be used after this
      // call. The listener, too, has to notice that it is gone before it turns to the x, y and z
      // callbacks, which belonged to it.
      t.world().DestroyImmediate(c.node());
    });
    c.OnXChanged.Add([&log](float) { log.push_back("x"); });
  });

  spot.SetValue({1, 2, 3});
  EXPECT_EQ(log, std::vector<std::string>{"changed"});
}

TEST_F(ListenerSafetyTest, ACopiedListenerHasItsOwnSubscriptionAndCallbackTargets) {
  engine::Node& original = NewNode("Original");
  original.SetActive(false);
  // Sits on the same node as the listener, so copying the node copies both the listener and the
  // object its callback is tied to.
  Target& target = original.AddComponent<Target>();
  auto& l = original.AddComponent<IntDataListener>();
  l.dataName.dataKey = "k";
  int heard = 0;
  l.OnValueChange.Add(
      target, [&heard](int) { ++heard; }, "Target.Count");
  original.SetActive(true);

  // The original is active, and its copy must subscribe by itself under the same key, which makes
  // two registrations.
  t.world().Instantiate(original);
  EXPECT_EQ(EventProvider<int>::HandlerCount("k"), 2u);
  DataProvider<int>::SetValue("k", 1);
  // One raise, two listeners: both callbacks count into the same variable.
  EXPECT_EQ(heard, 2);

  // Takes the original's Target along. Had the copied callback stayed tied to that one, the copy
  // would go quiet and the count would remain at 2 instead of reaching 3.
  Destroy(original);
  DataProvider<int>::SetValue("k", 2);
  EXPECT_EQ(heard, 3) << "the copy still hears, and its callback targets the copy's Target";
  EXPECT_EQ(EventProvider<int>::HandlerCount("k"), 1u);
}

}  // namespace
}  // namespace ZelvoGames::Internal::DataBank
