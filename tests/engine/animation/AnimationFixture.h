#pragma once
// A stepping fixture for the animation tests: a deterministic engine at 60 frames per second, a
// small character (root with an Animator, bones Hips -> Spine -> Head) and builders for clips
// and controllers. Also catches the log so tests can check what bad data reports.

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "support/TestEngine.h"

namespace animation_test {

using engine::AnimationClip;
using engine::AnimatorConditionMode;
using engine::AnimatorController;
using engine::AnimatorParameterType;
using engine::Quat;
using engine::Vec3;

constexpr float kFrame = 1.0f / 60.0f;

// A clip turning one bone about Y from `fromDegrees` to `toDegrees` over its length.
inline AnimationClip TurnClip(std::string name, std::string bone, float fromDegrees, float toDegrees,
                              float length, bool loop) {
  AnimationClip clip;
  clip.name = std::move(name);
  clip.length = length;
  clip.loop = loop;
  clip.curves.push_back({std::move(bone),
                         {{0, Quat::Euler({0, fromDegrees, 0})}, {length, Quat::Euler({0, toDegrees, 0})}},
                         {}});
  return clip;
}

// A parameterised case's name from its label: "velocity above the threshold" gives
// "VelocityAboveTheThreshold" (letters and digits only, as test names must be).
inline std::string CaseName(const char* label) {
  std::string out;
  bool upper = true;
  for (const char* c = label; *c; ++c) {
    if (!std::isalnum(static_cast<unsigned char>(*c))) {
      upper = true;
      continue;
    }
    out += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(*c))) : *c;
    upper = false;
  }
  return out;
}

inline float YawOf(const Quat& q) {
  const Vec3 f = q * Vec3::Forward();
  return std::atan2(f.x, f.z) * 180.0f / 3.14159265f;
}

class AnimationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::ClearCaptured();
    character = &test.world().CreateNode("Character");
    hips = &test.world().CreateNode("Hips", character);
    spine = &test.world().CreateNode("Spine", hips);
    head = &test.world().CreateNode("Head", spine);
    spine->transform().SetLocalPosition({0, 1, 0});
    head->transform().SetLocalPosition({0, 0.5f, 0});
    animator = &character->AddComponent<engine::Animator>();
  }

  void Frames(int n) { test.Frames(n); }

  // Warnings logged since SetUp that contain every one of the fragments.
  int WarningsWith(std::initializer_list<std::string> fragments) const {
    int count = 0;
    for (const engine::LogEntry& e : engine::Log::Captured()) {
      if (e.level != engine::LogLevel::Warning) continue;
      bool all = true;
      for (const std::string& f : fragments) all = all && e.message.find(f) != std::string::npos;
      count += all;
    }
    return count;
  }

  testing_support::TestEngine test;
  engine::Node* character = nullptr;
  engine::Node* hips = nullptr;
  engine::Node* spine = nullptr;
  engine::Node* head = nullptr;
  engine::Animator* animator = nullptr;
};

}  // namespace animation_test
