#pragma once
// Shared test helpers: a fixture that empties the bank around each case, and recorders whose
// member operations serve as handlers with identity.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "databank/core/ResetDataBank.h"
#include "engine/core/Delegate.h"

namespace ZelvoGames::Internal::DataBank::Testing {

class DataBankTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetDataBank(); }
  void TearDown() override { ResetDataBank(); }
};

// Records every value it is called with; Handler() is the same delegate each time.
template <class T>
struct Recorder {
  std::vector<T> seen;
  std::function<void(const T&)> also;  // optional extra work, run after recording

  void On(const T& value) {
    seen.push_back(value);
    if (also) also(value);
  }
  engine::Delegate<const T&> Handler() {
    return engine::Delegate<const T&>::template Bind<&Recorder::On>(this);
  }
};

// The argument-less counterpart of Recorder.
struct Counter {
  int calls = 0;
  std::function<void()> also;

  void On() {
    ++calls;
    if (also) also();
  }
  engine::Delegate<> Handler() { return engine::Delegate<>::Bind<&Counter::On>(this); }
};

}  // namespace ZelvoGames::Internal::DataBank::Testing
