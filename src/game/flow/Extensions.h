#pragma once
// Typed access to the data bank by the game's key enumerations: every operation turns the member
// into its name and uses that text key.
//
//   Extensions::IncrementInt(Datakeys::CoinsAmount);
//   Extensions::AddInt(Datakeys::CoinsAmount, reward);
//   m_coins = Extensions::Subscribe<int>(Datakeys::CoinsAmount, [this](const int& v) { Show(v); });
//
// The owning Subscribe form returns a Subscription that unregisters when it goes, which is how
// components make sure a destroyed object is never called.

#include <functional>

#include "databank/core/DataProvider.h"
#include "databank/core/EventProvider.h"
#include "engine/core/Delegate.h"
#include "engine/core/Subscription.h"
#include "game/flow/Datakeys.h"
#include "game/flow/EventsKeys.h"

class Extensions {
 public:
  template <class T>
  using Handler = engine::Delegate<const T&>;

  // Fails with the bank's missing-key error when the key holds no value.
  template <class T>
  static T Get(Datakeys key) {
    return ZelvoGames::Internal::DataBank::DataProvider<T>::GetValue(ToString(key));
  }
  template <class T>
  static void Set(Datakeys key, const T& value) {
    ZelvoGames::Internal::DataBank::DataProvider<T>::SetValue(ToString(key), value);
  }

  // Registers, then calls the handler at once with the current value (which fails with the
  // missing-key error, after registering, when the key holds none). Unlike a plain registration it
  // tells the current value straight away, so that a display or binding never waits for a change.
  template <class T>
  static void Subscribe(Datakeys key, Handler<T> handler) {
    using Provider = ZelvoGames::Internal::DataBank::DataProvider<T>;
    Provider::RegisterOnValueChange(ToString(key), handler);
    handler(Provider::GetValue(ToString(key)));
  }
  template <class T>
  [[nodiscard]] static engine::Subscription Subscribe(Datakeys key, std::function<void(const T&)> handler) {
    using Provider = ZelvoGames::Internal::DataBank::DataProvider<T>;
    engine::Subscription subscription = Provider::Watch(ToString(key), handler);
    handler(Provider::GetValue(ToString(key)));
    return subscription;
  }
  template <class T>
  static void UnSubscribe(Datakeys key, Handler<T> handler) {
    ZelvoGames::Internal::DataBank::DataProvider<T>::UnregisterOnValueChange(ToString(key), handler);
  }

  // Adds amount in the int store; fails with the missing-key error when the key holds no value. A
  // sum past the int range is held at its end (a purse or a level number must never wrap round to
  // the other sign), and the log says so once per key and end, naming the key.
  static void AddInt(Datakeys key, int amount);
  // AddInt with one.
  static void IncrementInt(Datakeys key) { AddInt(key, 1); }

  static void InvokeEvent(EventsKeys key) {
    ZelvoGames::Internal::DataBank::EventProvider<>::Invoke(ToString(key));
  }
  static void Subscribe(EventsKeys key, engine::Delegate<> handler) {
    ZelvoGames::Internal::DataBank::EventProvider<>::RegisterEvent(ToString(key), handler);
  }
  static void UnSubscribe(EventsKeys key, engine::Delegate<> handler) {
    ZelvoGames::Internal::DataBank::EventProvider<>::UnregisterEvent(ToString(key), handler);
  }
};
