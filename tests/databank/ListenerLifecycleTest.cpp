// Every listener family shares one life cycle: subscribed exactly once while enabled, silent while
// disabled, gone without a trace once destroyed. One table drives all of them through a scene.
// Run under the sanitizer build too: a stale registration of a destroyed listener shows up there.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "SceneFixture.h"
#include "databank/assets/BoolScriptableData.h"
#include "databank/assets/FloatScriptableData.h"
#include "databank/assets/IntScriptableData.h"
#include "databank/assets/QuaternionScriptableData.h"
#include "databank/assets/ScriptableEvent.h"
#include "databank/assets/StringScriptableData.h"
#include "databank/assets/TypedScriptableEvents.h"
#include "databank/assets/Vector2ScriptableData.h"
#include "databank/assets/Vector3ScriptableData.h"
#include "databank/core/AnyValue.h"
#include "databank/core/DataProvider.h"
#include "databank/core/EventProvider.h"
#include "databank/listeners/BoolDataListener.h"
#include "databank/listeners/BoolScriptableDataListener.h"
#include "databank/listeners/EventListener.h"
#include "databank/listeners/RawScriptableDataListener.h"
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
#include "databank/text/TextDataLink.h"

namespace ZelvoGames::Internal::DataBank {
namespace {

using Testing::SceneTest;

// The n-th distinct value of a kind; consecutive values always differ.
template <class T>
T Nth(int n) {
  // The branches that are not taken are discarded at compile time. This is needed because the cast
  // in the last one would not compile for a string.
  if constexpr (std::is_same_v<T, bool>) {
    return n % 2 == 1;
  } else if constexpr (std::is_same_v<T, std::string>) {
    return "v" + std::to_string(n);
  } else if constexpr (std::is_same_v<T, engine::Vec2>) {
    return {static_cast<float>(n), 0};
  } else if constexpr (std::is_same_v<T, engine::Vec3>) {
    return {static_cast<float>(n), 0, 0};
  } else if constexpr (std::is_same_v<T, engine::Quat>) {
    return {static_cast<float>(n), 0, 0, 1};  // never the identity, a data asset's start
  } else {
    // For int the 0.5 is cut to 0, so the result is n itself; for float and double Nth(3) is 3.5,
    // which both hold exactly.
    return static_cast<T>(n) + static_cast<T>(0.5);
  }
}

// What a case wires up: the assets it needs, how to raise its source once, and how many
// registrations its source channel holds.
struct Rig {
  // Listeners and fire callbacks go on pointing at the assets after attach has returned, so the
  // rig owns them for the length of the test.
  std::vector<std::unique_ptr<engine::Asset>> assets;
  int calls = 0;
  // Raised before each use, so the first value sent is number 1. It is not reset together with
  // calls, which keeps successive values different through the whole test.
  int next = 0;
  std::function<void()> fire;
  // Counts on the channel the listener subscribes to, which for raw listeners and the text link is
  // the AnyValue one, not that of the asset's own kind.
  std::function<std::size_t()> registrations;

  template <class A>
  A& Own(std::unique_ptr<A> asset) {
    // The reference is taken before the pointer is moved away. It stays valid because moving a
    // unique_ptr changes the owner, not the address of the object.
    A& ref = *asset;
    assets.push_back(std::move(asset));
    return ref;
  }
};

struct LifecycleCase {
  // Also becomes the suffix of the test's name, so it must be unique in the table and made of
  // letters, digits or underscores.
  std::string name;
  // Adds the listener to node, wired to count into rig.calls, and sets rig.fire and
  // rig.registrations.
  std::function<engine::Component&(engine::Node&, Rig&)> attach;
  bool showsAtEnable = false;  // the text link sends the current value when enabled
};

// Case for a listener L that follows the stored value of a key. It is fired by writing to the
// store, while its registration is counted at the event provider of the same type and key, since
// that is the channel that carries value changes.
template <class L, class T>
LifecycleCase KeyData(std::string name) {
  // The return type is spelled out because a deduced one would drop the reference and return the
  // component by value.
  return {std::move(name), [](engine::Node& node, Rig& rig) -> engine::Component& {
            auto& listener = node.AddComponent<L>();
            listener.dataName.dataKey = "k";
            listener.OnValueChange.Add([&rig](T) { ++rig.calls; });
            rig.fire = [&rig] { DataProvider<T>::SetValue("k", Nth<T>(++rig.next)); };
            rig.registrations = [] { return EventProvider<T>::HandlerCount("k"); };
            return listener;
          }};
}

// Case for a listener L of a typed event named by key. Its source is a direct raise, so no value
// gets stored on the way.
template <class L, class T>
LifecycleCase KeyEvent(std::string name) {
  return {std::move(name), [](engine::Node& node, Rig& rig) -> engine::Component& {
            auto& listener = node.AddComponent<L>();
            listener.eventName.eventKey = "k";
            listener.OnInvoked.Add([&rig](T) { ++rig.calls; });
            rig.fire = [&rig] { EventProvider<T>::Invoke("k", Nth<T>(++rig.next)); };
            rig.registrations = [] { return EventProvider<T>::HandlerCount("k"); };
            return listener;
          }};
}

// Case for a listener L bound to a data asset of type A instead of to a key. Asset and listener
// meet under "k", the name given to the asset, so the registrations can be counted there.
template <class L, class A, class T>
LifecycleCase AssetData(std::string name) {
  return {std::move(name), [](engine::Node& node, Rig& rig) -> engine::Component& {
            A& asset = rig.Own(std::make_unique<A>("k"));
            // Enabled before the test takes its first count, so that registrations made by the
            // asset itself are part of the baseline and are not taken for the listener's.
            asset.OnEnabled();
            auto& listener = node.AddComponent<L>();
            listener.m_data = &asset;
            listener.OnChanged.Add([&rig](T) { ++rig.calls; });
            // Capturing asset by reference binds to the object owned by the rig, not to the local
            // name, so the callback still works after this function has returned.
            rig.fire = [&rig, &asset] { asset.SetValue(Nth<T>(++rig.next)); };
            rig.registrations = [] { return EventProvider<T>::HandlerCount("k"); };
            return listener;
          }};
}

// Case for a listener L bound to an event asset of type A. Unlike a data asset, the event asset is
// used right after construction, without being enabled first.
template <class L, class A, class T>
LifecycleCase AssetEvent(std::string name) {
  return {std::move(name), [](engine::Node& node, Rig& rig) -> engine::Component& {
            A& asset = rig.Own(std::make_unique<A>("k"));
            auto& listener = node.AddComponent<L>();
            listener.m_event = &asset;
            listener.OnInvoked.Add([&rig](T) { ++rig.calls; });
            rig.fire = [&rig, &asset] { asset.Invoke(Nth<T>(++rig.next)); };
            rig.registrations = [] { return EventProvider<T>::HandlerCount("k"); };
            return listener;
          }};
}

// The table is built before the tests run, so a case holds only the recipe: nodes, assets and
// listeners come into being when a test calls attach. A listener added to this table gets the
// whole life cycle check without further code.
std::vector<LifecycleCase> AllListeners() {
  using engine::Quat;
  using engine::Vec2;
  using engine::Vec3;
  // The template arguments must agree with each other: T is both the type the listener's callback
  // receives and the channel on which registrations are counted. A wrong T that still compiled
  // would count on a channel the listener does not use.
  std::vector<LifecycleCase> cases = {
      KeyData<BoolDataListener, bool>("BoolDataListener"),
      KeyData<IntDataListener, int>("IntDataListener"),
      KeyData<FloatDataListener, float>("FloatDataListener"),
      KeyData<DoubleDataListener, double>("DoubleDataListener"),
      KeyData<StringDataListener, std::string>("StringDataListener"),
      KeyData<Vector2DataListener, Vec2>("Vector2DataListener"),
      KeyData<Vector3DataListener, Vec3>("Vector3DataListener"),
      KeyData<QuaternionDataListener, Quat>("QuaternionDataListener"),
      KeyEvent<BoolEventListenerBase, bool>("BoolEventListenerBase"),
      KeyEvent<IntEventListenerBase, int>("IntEventListenerBase"),
      KeyEvent<FloatEventListenerBase, float>("FloatEventListenerBase"),
      KeyEvent<DoubleEventListenerBase, double>("DoubleEventListenerBase"),
      KeyEvent<StringEventListenerBase, std::string>("StringEventListenerBase"),
      KeyEvent<Vector2EventListenerBase, Vec2>("Vector2EventListenerBase"),
      KeyEvent<Vector3EventListenerBase, Vec3>("Vector3EventListenerBase"),
      KeyEvent<QuaternionEventListenerBase, Quat>("QuaternionEventListenerBase"),
      AssetData<BoolScriptableDataListener, BoolScriptableData, bool>("BoolScriptableDataListener"),
      AssetData<IntScriptableDataListener, IntScriptableData, int>("IntScriptableDataListener"),
      AssetData<FloatScriptableDataListener, FloatScriptableData, float>("FloatScriptableDataListener"),
      AssetData<StringScriptableDataListener, StringScriptableData, std::string>(
          "StringScriptableDataListener"),
      AssetData<Vector2ScriptableDataListener, Vector2ScriptableData, Vec2>("Vector2ScriptableDataListener"),
      AssetData<Vector3ScriptableDataListener, Vector3ScriptableData, Vec3>("Vector3ScriptableDataListener"),
      AssetData<QuaternionScriptableDataListener, QuaternionScriptableData, Quat>(
          "QuaternionScriptableDataListener"),
      AssetEvent<BoolScriptableEventListener, BoolScriptableEvent, bool>("BoolScriptableEventListener"),
      AssetEvent<IntScriptableEventListener, IntScriptableEvent, int>("IntScriptableEventListener"),
      AssetEvent<FloatScriptableEventListener, FloatScriptableEvent, float>("FloatScriptableEventListener"),
      AssetEvent<StringScriptableEventListener, StringScriptableEvent, std::string>(
          "StringScriptableEventListener"),
      AssetEvent<Vector2ScriptableEventListener, Vector2ScriptableEvent, Vec2>(
          "Vector2ScriptableEventListener"),
      AssetEvent<Vector3ScriptableEventListener, Vector3ScriptableEvent, Vec3>(
          "Vector3ScriptableEventListener"),
      AssetEvent<QuaternionScriptableEventListener, QuaternionScriptableEvent, Quat>(
          "QuaternionScriptableEventListener"),
  };

  // Written out by hand because the callback takes no value, while the templates above pass one to
  // both the callback and the source.
  cases.push_back({"EventListener", [](engine::Node& node, Rig& rig) -> engine::Component& {
                     auto& listener = node.AddComponent<EventListener>();
                     listener.eventName.eventKey = "k";
                     listener.OnInvoked.Add([&rig] { ++rig.calls; });
                     rig.fire = [] { EventProvider<>::Invoke("k"); };
                     rig.registrations = [] { return EventProvider<>::HandlerCount("k"); };
                     return listener;
                   }});
  cases.push_back({"ScriptableEventListener", [](engine::Node& node, Rig& rig) -> engine::Component& {
                     auto& asset = rig.Own(std::make_unique<ScriptableEvent<>>("k"));
                     auto& listener = node.AddComponent<ScriptableEventListener>();
                     listener.m_event = &asset;
                     listener.OnInvoked.Add([&rig] { ++rig.calls; });
                     // There is no value to vary here, so neither the raise nor the callback
                     // depends on rig.next.
                     rig.fire = [&asset] { asset.Invoke(); };
                     rig.registrations = [] { return EventProvider<>::HandlerCount("k"); };
                     return listener;
                   }});
  // The asset holds an int, but the listener receives it wrapped in an AnyValue and so registers
  // on that channel. An enabled data asset may have a registration of its own there, which is why
  // the test compares against a baseline and not against 0.
  cases.push_back({"RawScriptableDataListener", [](engine::Node& node, Rig& rig) -> engine::Component& {
                     auto& asset = rig.Own(std::make_unique<IntScriptableData>("k"));
                     asset.OnEnabled();
                     auto& listener = node.AddComponent<RawScriptableDataListener>();
                     listener.m_data = &asset;
                     listener.m_event.Add([&rig](AnyValue) { ++rig.calls; });
                     rig.fire = [&rig, &asset] { asset.SetValue(++rig.next); };
                     rig.registrations = [] { return EventProvider<AnyValue>::HandlerCount("k"); };
                     return listener;
                   }});
  cases.push_back({"RawScriptableEventListener", [](engine::Node& node, Rig& rig) -> engine::Component& {
                     auto& asset = rig.Own(std::make_unique<IntScriptableEvent>("k"));
                     auto& listener = node.AddComponent<RawScriptableEventListener>();
                     listener.m_event = &asset;
                     listener.OnInvoked.Add([&rig](AnyValue) { ++rig.calls; });
                     // The raise has to go through the asset: a raise through the typed provider
                     // would reach int subscribers but not this raw one.
                     rig.fire = [&rig, &asset] { asset.Invoke(++rig.next); };
                     rig.registrations = [] { return EventProvider<AnyValue>::HandlerCount("k"); };
                     return listener;
                   }});
  cases.push_back({"TextDataLink",
                   [](engine::Node& node, Rig& rig) -> engine::Component& {
                     auto& asset = rig.Own(std::make_unique<IntScriptableData>("k"));
                     asset.OnEnabled();
                     auto& link = node.AddComponent<TextDataLink>();
                     link.data = &asset;
                     // The link passes on text, so the callback takes a string even though the
                     // asset holds an int. It is also called once at each enabling, which the flag
                     // at the end of this case announces to the test.
                     link.onDataChanged.Add([&rig](std::string) { ++rig.calls; });
                     rig.fire = [&rig, &asset] { asset.SetValue(++rig.next); };
                     rig.registrations = [] { return EventProvider<AnyValue>::HandlerCount("k"); };
                     return link;
                   },
                   /*showsAtEnable=*/true});
  return cases;
}

class ListenerLifecycle : public SceneTest, public ::testing::WithParamInterface<LifecycleCase> {
 protected:
  // Callbacks made by attach keep a reference to this rig. Each test gets a fresh fixture, and
  // with it counts that start at 0 and an empty asset list.
  Rig rig;
};

TEST_P(ListenerLifecycle, SubscribedOnceWhileEnabledAndGoneOnceDestroyed) {
  const int atEnable = GetParam().showsAtEnable ? 1 : 0;
  engine::Node& node = NewNode();
  // The listener has to be added to an inactive node. On an active one it would be enabled at
  // once, before attach has set its key or asset and its callbacks.
  node.SetActive(false);
  engine::Component& listener = GetParam().attach(node, rig);
  const std::size_t others = rig.registrations();  // e.g. a data asset's own raw mirror

  node.SetActive(true);
  EXPECT_EQ(rig.calls, atEnable) << "a listener hears only what happens after it is enabled";
  // Exactly one more than the baseline: a second registration would relay twice, and none would
  // leave the listener deaf.
  EXPECT_EQ(rig.registrations(), others + 1);
  rig.fire();
  EXPECT_EQ(rig.calls, atEnable + 1);

  for (int i = 0; i < 10; ++i) {
    listener.SetEnabled(false);
    listener.SetEnabled(true);
  }
  // Cleared after the loop because a text link has sent its value ten more times by now, once per
  // enabling.
  rig.calls = 0;
  rig.fire();
  EXPECT_EQ(rig.calls, 1) << "ten disable/enable cycles must leave exactly one subscription";
  EXPECT_EQ(rig.registrations(), others + 1);

  // Here the node is switched off rather than the component, which must release the registration
  // just the same.
  node.SetActive(false);
  EXPECT_EQ(rig.registrations(), others);
  rig.calls = 0;
  rig.fire();
  EXPECT_EQ(rig.calls, 0) << "silent while its node is inactive";

  // Cleared before the node comes back, so a call made while enabling is counted: the text link
  // ends at 2, one for showing the value and one for the change, the others at 1.
  rig.calls = 0;
  node.SetActive(true);
  rig.fire();
  EXPECT_EQ(rig.calls, atEnable + 1);

  Destroy(node);
  EXPECT_EQ(rig.registrations(), others) << "a destroyed listener leaves no registration behind";
  rig.calls = 0;
  // The source is still alive, as the rig owns its asset. A registration left behind would now
  // call into a destroyed component.
  rig.fire();
  EXPECT_EQ(rig.calls, 0);
  // Covers the whole cycle: a correctly wired listener must not warn at any step, including its
  // destruction.
  EXPECT_EQ(Warnings(), 0);
}

INSTANTIATE_TEST_SUITE_P(AllFamilies, ListenerLifecycle, ::testing::ValuesIn(AllListeners()),
                         [](const auto& tc) { return tc.param.name; });

}  // namespace
}  // namespace ZelvoGames::Internal::DataBank
