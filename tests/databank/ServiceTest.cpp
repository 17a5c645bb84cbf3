// Service assets register at once and start at the first scene load after they were enabled.

#include "databank/services/Service.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "databank/DataBankFixture.h"
#include "databank/services/ServiceProvider.h"
#include "databank/services/UpdateProxy.h"
#include "engine/core/Log.h"
#include "support/TestEngine.h"

namespace spinforge_test {

// Stands in for a real service by counting its callbacks. The counters are public so that a test
// can compare them with the number of frames it ran.
class CountingService : public ZelvoGames::Internal::DataBank::Service<CountingService> {
 public:
  explicit CountingService(std::string name) : Service(std::move(name)) {}
  int starts = 0, updates = 0, fixedUpdates = 0;

 protected:
  void OnStart() override { ++starts; }
  void OnUpdate() override { ++updates; }
  void OnFixedUpdate() override { ++fixedUpdates; }
};

// The type NotAudio asks to be registered under. It has a provider slot of its own, so the
// wrong-type test can look there and find it empty.
class IAudio : public ZelvoGames::Internal::DataBank::IService {};

// Claims to be the audio service without being one.
class NotAudio : public ZelvoGames::Internal::DataBank::Service<IAudio> {
 public:
  explicit NotAudio(std::string name) : Service(std::move(name)) {}

 protected:
  void OnStart() override {}
  void OnUpdate() override {}
  void OnFixedUpdate() override {}
};

}  // namespace spinforge_test

namespace ZelvoGames::Internal::DataBank {
namespace {

using spinforge_test::CountingService;
using Testing::DataBankTest;

class ServiceTest : public DataBankTest {
 protected:
  // A fixture member outlives the locals of a test body, so the services made in the tests are
  // destroyed while the engine is still there.
  testing_support::TestEngine t;
  // Frames are 1/60 s and physics steps 1/50 s: 60 frames hold 50 steps.
  void OneSecond() { t.Frames(60); }
};

TEST_F(ServiceTest, RegistersWhenEnabledAndStartsOnceAtTheFirstSceneLoad) {
  auto service = std::make_unique<CountingService>("Counting");
  service->OnEnabled();
  EXPECT_EQ(ServiceProvider<CountingService>::Value(), service.get());
  // Enabling fills the provider slot at once, but OnStart and the proxy node wait for a scene
  // load.
  EXPECT_EQ(service->starts, 0);
  EXPECT_EQ(service->ProxyNode(), nullptr);

  t.LoadScene([](engine::World&) {}, "first");
  ASSERT_NE(service->ProxyNode(), nullptr);
  // Kept as a reference so that its address can be compared after the second scene load.
  engine::Node& proxy = *service->ProxyNode();
  EXPECT_EQ(proxy.name(), "spinforge_test.CountingService");
  EXPECT_TRUE(proxy.persistent());
  EXPECT_NE(proxy.GetComponent<UpdateProxy>(), nullptr);
  EXPECT_EQ(service->starts, 1);
  EXPECT_TRUE(service->AnySceneLoaded());

  OneSecond();
  EXPECT_EQ(service->updates, 60);
  EXPECT_EQ(service->fixedUpdates, 50);

  service->OnEnabled();  // re-enabled while running: still one proxy
  t.LoadScene([](engine::World&) {}, "second");
  OneSecond();
  EXPECT_EQ(service->ProxyNode(), &proxy) << "the proxy survives scene loads";
  EXPECT_EQ(service->starts, 1);
  // Two runs of 60 frames make 120. A second proxy made by the repeated enable would have added
  // another 60 in the second run, giving 180.
  EXPECT_EQ(service->updates, 120) << "one call per frame, not one per enable";
}

TEST_F(ServiceTest, ADestroyedServiceIsNeverCalledAndItsProxyGoes) {
  auto service = std::make_unique<CountingService>("Counting");
  service->OnEnabled();
  t.LoadScene([](engine::World&) {});
  // A handle, not a raw pointer, because the node is destroyed below and the handle can still be
  // asked whether it lives.
  engine::Handle<engine::Node> proxy = service->ProxyNode();

  service.reset();
  EXPECT_EQ(ServiceProvider<CountingService>::Value(), nullptr)
      << "the slot must not hand out a dead service";
  CountingService other("other");
  // Starts non-null so that the check below proves a failed TryGetValue writes null. The object it
  // points to was never enabled, so it does not fill the slot itself.
  CountingService* found = &other;
  EXPECT_FALSE(ServiceProvider<CountingService>::TryGetValue(found));
  EXPECT_EQ(found, nullptr);
  // The slot is empty as soon as the service is destroyed, while the proxy node is given one step
  // to go.
  t.Step();
  EXPECT_FALSE(proxy);
}

TEST_F(ServiceTest, AServiceOfTheWrongTypeIsReportedAndNotRegistered) {
  // Entries captured before this point must not count as the report looked for below.
  engine::Log::ClearCaptured();
  spinforge_test::NotAudio impostor("Impostor");
  impostor.OnEnabled();
  EXPECT_EQ(ServiceProvider<spinforge_test::IAudio>::Value(), nullptr);
  bool reported = false;
  for (const auto& entry : engine::Log::Captured())
    reported |=
        entry.level == engine::LogLevel::Error &&
        entry.message.find("\"Impostor\" cannot be registered as the service spinforge_test.IAudio") !=
            std::string::npos;
  EXPECT_TRUE(reported);
  // A scene load is what gives an enabled service its proxy, so only after one does a missing
  // proxy show that the impostor was left out.
  t.LoadScene([](engine::World&) {});
  EXPECT_EQ(impostor.ProxyNode(), nullptr);
}

}  // namespace
}  // namespace ZelvoGames::Internal::DataBank
