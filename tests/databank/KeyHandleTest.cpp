// Key handles and named event assets keep no state: everything goes to the providers, so every
// handle, asset and direct call of one key and kind meets in one place.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SceneFixture.h"
#include "databank/DataBankFixture.h"
#include "databank/accessors/TypedDataAccessors.h"
#include "databank/accessors/TypedEventAccessors.h"
#include "databank/assets/IntScriptableData.h"
#include "databank/assets/ScriptableEvent.h"
#include "databank/assets/TypedScriptableEvents.h"
#include "databank/core/AnyValue.h"
#include "databank/core/DataProvider.h"
#include "databank/core/EventProvider.h"
#include "databank/core/MissingKeyError.h"

namespace ZelvoGames::Internal::DataBank {
namespace {

using Testing::Counter;
using Testing::DataBankTest;
using Testing::Recorder;
using Testing::SceneTest;

class KeyHandleTest : public DataBankTest {};

TEST_F(KeyHandleTest, ADataHandleSharesItsEntryWithAssetsAndProviderCalls) {
  IntDataAccessor coins("CoinsAmount");
  EXPECT_EQ(coins.Key(), Key("CoinsAmount"));
  EXPECT_EQ(coins.KeyName(), "CoinsAmount");
  // Starting from -1 shows that a failed read writes the kind's default, 0, instead of leaving the
  // variable alone.
  int value = -1;
  EXPECT_FALSE(coins.TryGetValue(value));
  EXPECT_EQ(value, 0);
  EXPECT_THROW(coins.Value(), MissingKeyError);

  IntScriptableData asset("CoinsAmount", 3);
  asset.OnEnabled();
  Recorder<int> heard;
  // The recorder joins after the asset is enabled and leaves before the last write. It therefore
  // hears 4, written through the handle, and 5, written through the provider, while 6 shows up
  // only when the handle is read.
  coins.AddOnValueChange(heard.Handler());
  coins.SetValue(4);
  DataProvider<int>::SetValue("CoinsAmount", 5);
  coins.RemoveOnValueChange(heard.Handler());
  asset.SetValue(6);

  EXPECT_EQ(heard.seen, (std::vector<int>{4, 5}));
  EXPECT_EQ(static_cast<int>(coins), 6);
  EXPECT_EQ(coins.ToString(), "6");
  float asFloat = 0;
  EXPECT_FALSE(FloatDataAccessor("CoinsAmount").TryGetValue(asFloat)) << "kinds are separate stores";
}

TEST_F(KeyHandleTest, EventHandlesRaiseTheirOwnKindOnly) {
  Counter plain;
  Recorder<int> typed;
  EventAccessor<> hit("Hit");
  IntEventAccessor hitWithDamage("Hit");
  hit.AddOnInvoked(plain.Handler());
  hitWithDamage.AddOnInvoked(typed.Handler());
  // A repeated subscription through a handle must not count twice, or the raise with 3 would be
  // recorded as 3, 3.
  hitWithDamage.AddOnInvoked(typed.Handler());

  hit.Invoke();
  hitWithDamage.Invoke(3);
  hitWithDamage.Invoke();  // typed handles have no argument-less event
  // Through the base reference the argument-less Invoke is called even on a typed handle. It must
  // not fall through to the plain "Hit" event, which would bring plain.calls to 2.
  static_cast<EventAccessorBase&>(hitWithDamage).Invoke();
  hitWithDamage.RemoveOnInvoked(typed.Handler());
  hitWithDamage.Invoke(4);

  EXPECT_EQ(plain.calls, 1);
  EXPECT_EQ(typed.seen, std::vector<int>{3});
  EXPECT_EQ(hit.KeyName(), "Hit");
}

// ---- named event assets ---------------------------------------------------------------------

class ScriptableEventTest : public SceneTest {};

class Hittable : public engine::Component {
  SPINFORGE_COMPONENT(Hittable)
};

// An event whose payload is a component: the scene-object overload looks the component up.
class HitEvent : public ScriptableEvent<Hittable*> {
 public:
  explicit HitEvent(std::string name) : ScriptableEvent<Hittable*>(std::move(name)) {}
};

TEST_F(ScriptableEventTest, TheNameIsTheEventWhateverTheKeySays) {
  IntScriptableEvent score("Score", 2);
  // With the key switch off, the asset and the accessor made from the plain text "Score" must
  // still meet on one event.
  score.UseNameAsKey = false;
  Recorder<int> typed;
  Recorder<AnyValue> raw;
  IntEventAccessor("Score").AddOnInvoked(typed.Handler());
  score.AddOnRawInvoked(raw.Handler());

  score.Invoke();  // the authored payload
  score.Invoke(5);
  IntEventAccessor("Score").Invoke(6);  // typed subscribers only

  EXPECT_EQ(typed.seen, (std::vector<int>{2, 5, 6}));
  // ASSERT stops the test here when the size is wrong, as the lines below index into the vector.
  ASSERT_EQ(raw.seen.size(), 2u);
  EXPECT_EQ(raw.seen[0], AnyValue(2));
  EXPECT_EQ(raw.seen[1], AnyValue(5));
}

TEST_F(ScriptableEventTest, AnObjectIsSentOnlyWhenItHoldsExactlyTheKind) {
  FloatScriptableEvent speed("Speed");
  Recorder<float> heard;
  speed.AddOnInvoked(heard.Handler());
  // The candidates are a float, an int, a double, a text and an empty value. Nothing is converted,
  // so 3 and the double 2.5 are dropped although both would fit into a float.
  for (const AnyValue& object : {AnyValue(2.5f), AnyValue(3), AnyValue(2.5), AnyValue("2.5"), AnyValue()})
    speed.Invoke(object);
  speed.Invoke(NewNode());  // a float is never a component

  EXPECT_EQ(heard.seen, std::vector<float>{2.5f});
}

TEST_F(ScriptableEventTest, ASceneObjectSendsItsComponentOfTheKind) {
  HitEvent hit("Hit");
  Recorder<Hittable*> typed;
  Recorder<AnyValue> raw;
  hit.AddOnInvoked(typed.Handler());
  hit.AddOnRawInvoked(raw.Handler());
  engine::Node& enemy = NewNode("Enemy");
  Hittable& hittable = enemy.AddComponent<Hittable>();

  // The rock has no Hittable. The event is then not raised at all, rather than raised with a null
  // pointer, so one entry is recorded in total.
  hit.Invoke(NewNode("Rock"));
  hit.Invoke(enemy);

  EXPECT_EQ(typed.seen, std::vector<Hittable*>{&hittable});
  ASSERT_EQ(raw.seen.size(), 1u);
  EXPECT_EQ(raw.seen[0].Get<engine::Handle<Hittable>>().Get(), &hittable)
      << "raw subscribers get a weak handle";
}

TEST_F(ScriptableEventTest, TheArgumentLessAssetRaisesOnlyTheArgumentLessEvent) {
  ScriptableEvent<> opened("Opened");
  Counter counter;
  Recorder<AnyValue> raw;
  opened.AddOnInvoked(counter.Handler());
  opened.AddOnRawInvoked(raw.Handler());
  opened.Invoke();
  // The asset and the accessor raise the same event, hence two calls. There is no payload to wrap,
  // so the raw recorder stays empty even for the raise made through the asset.
  EventAccessor<>("Opened").Invoke();

  EXPECT_EQ(counter.calls, 2);
  EXPECT_TRUE(raw.seen.empty());
}

}  // namespace
}  // namespace ZelvoGames::Internal::DataBank
