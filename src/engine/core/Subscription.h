#pragma once
// Subscription: the owning side of a registration. It runs its release action once, when it is
// reset or destroyed, so a component that keeps its subscriptions as members can never be called
// after it dies.
//
//   m_coins = Extensions::Subscribe<int>(Datakeys::CoinsAmount, [this](int v) { Show(v); });

#include <functional>
#include <utility>

namespace engine {

class Subscription {
 public:
  Subscription() = default;
  explicit Subscription(std::function<void()> release) : m_release(std::move(release)) {}
  Subscription(Subscription&& other) noexcept : m_release(std::exchange(other.m_release, nullptr)) {}
  Subscription& operator=(Subscription&& other) noexcept {
    if (this != &other) {
      Reset();
      m_release = std::exchange(other.m_release, nullptr);
    }
    return *this;
  }
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  ~Subscription() { Reset(); }

  void Reset() {
    if (auto release = std::exchange(m_release, nullptr)) release();
  }
  bool active() const { return static_cast<bool>(m_release); }

 private:
  std::function<void()> m_release;
};

}  // namespace engine
