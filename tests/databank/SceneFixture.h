#pragma once
// A fixture for the data bank's components: an empty bank, a running deterministic engine with an
// open scene, and a look at the warnings logged during the case.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "databank/DataBankFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "support/TestEngine.h"

namespace ZelvoGames::Internal::DataBank::Testing {

class SceneTest : public DataBankTest {
 protected:
  void SetUp() override {
    DataBankTest::SetUp();
    t.LoadScene([](engine::World&) {});
    engine::Log::ClearCaptured();
    // Lines written once per process must be written again in each case that looks for them.
    engine::Log::ForgetOnce();
  }

  // A node of the open scene; components added to it are enabled at once.
  engine::Node& NewNode(std::string name = "listener") { return t.world().CreateNode(std::move(name)); }

  // Adds a C to a new node, lets configure set its authored fields, then enables it, as a scene
  // load does.
  template <class C, class Configure>
  C& Add(Configure&& configure, std::string nodeName = "listener") {
    engine::Node& node = NewNode(std::move(nodeName));
    node.SetActive(false);
    C& component = node.AddComponent<C>();
    configure(component);
    node.SetActive(true);
    return component;
  }

  // Destroys the node the way the game does: at the end of the frame.
  void Destroy(engine::Node& node) {
    t.world().Destroy(node);
    t.Step();
  }

  // Warnings logged since the case began whose text contains every fragment.
  static int Warnings(std::initializer_list<std::string_view> fragments) {
    int count = 0;
    for (const auto& entry : engine::Log::Captured()) {
      if (entry.level != engine::LogLevel::Warning) continue;
      bool all = true;
      for (std::string_view f : fragments) all = all && entry.message.find(f) != std::string::npos;
      count += all ? 1 : 0;
    }
    return count;
  }
  static int Warnings() { return Warnings({}); }

  testing_support::TestEngine t;
};

}  // namespace ZelvoGames::Internal::DataBank::Testing
