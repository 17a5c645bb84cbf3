#pragma once
// DataProvider<T>: the bank's store of keyed values of kind T, one independent map per T (an int and
// a float under the same text key are two entries).
//
//   DataProvider<int>::SetValue("CoinsAmount", 10);      // notifies if the value changed
//   int coins = DataProvider<int>::GetValue("CoinsAmount");   // throws MissingKeyError if never set
//   m_coins = DataProvider<int>::Watch("CoinsAmount", [this](const int& v) { Show(v); });
//
// A write that equals the stored value (see SameValue: T's own operator==, exact for numbers,
// component-wise for vectors and quaternions, characters for texts, except that a NaN equals any
// NaN) stores nothing and notifies nobody; the first write under a key always notifies, even with
// T's default. Change handlers are EventProvider<T>'s handlers
// under the same key: see EventProvider for order, raising and the effect of a throwing handler (it
// ends the raise and reaches the caller of SetValue; the new value stays stored). Registering a
// handler neither calls it nor needs the key to hold a value.
//
// Lifetime: entries are created by the first SetValue under their key and live for the whole process
// (only ResetDataBank, for tests, removes them). Threading: main thread only.

#include <concepts>
#include <functional>
#include <utility>

#include "databank/core/DataKindName.h"
#include "databank/core/EventProvider.h"
#include "databank/core/Key.h"
#include "databank/core/MissingKeyError.h"
#include "databank/core/ResetDataBank.h"
#include "databank/core/SameValue.h"
#include "engine/core/Subscription.h"

namespace ZelvoGames::Internal::DataBank {

template <class T>
class DataProvider {
  static_assert(std::equality_comparable<T>,
                "a data-bank value kind needs operator== to detect unchanged writes");

 public:
  using Handler = engine::Delegate<const T&>;
  using Function = std::function<void(const T&)>;

  DataProvider() = delete;

  // Throws MissingKeyError when nothing of kind T was stored under key.
  static T GetValue(KeyView key) {
    auto& values = Values();
    auto it = values.find(key);
    if (it == values.end()) throw MissingKeyError(key, DataKindName<T>::Get());
    return it->second;
  }

  // False, with value set to T's default, when nothing of kind T was stored under key.
  static bool TryGetValue(KeyView key, T& value) {
    auto& values = Values();
    auto it = values.find(key);
    if (it == values.end()) {
      value = T();
      return false;
    }
    value = it->second;
    return true;
  }

  static void SetValue(KeyView key, const T& newValue) {
    auto& values = Values();
    auto it = values.find(key);
    if (it != values.end()) {
      // NaN never equals itself: without SameValue, a handler that writes back the NaN it hears
      // would be told again, without end.
      if (SameValue<T>::Test(it->second, newValue)) return;
      it->second = newValue;
    } else {
      values.emplace(Key(key), newValue);
    }
    // Handlers get the caller's value, not the stored entry, so a handler that writes the key again
    // does not change what the handlers after it see.
    EventProvider<T>::Invoke(key, newValue);
  }

  static void RegisterOnValueChange(KeyView key, Handler handler) {
    EventProvider<T>::RegisterEvent(key, handler);
  }

  // Same effect as RegisterOnValueChange; used by the bank's own data assets (see EventProvider).
  static void RegisterOnValueChange_NoDebug(KeyView key, Handler handler) {
    EventProvider<T>::RegisterEvent_NoDebug(key, handler);
  }

  static void UnregisterOnValueChange(KeyView key, Handler handler) {
    EventProvider<T>::UnregisterEvent(key, handler);
  }

  // Owned registration: function hears every change under key until the subscription is reset or
  // destroyed. Like RegisterOnValueChange it does not call function at once.
  [[nodiscard]] static engine::Subscription Watch(KeyView key, Function function) {
    return EventProvider<T>::Listen(key, std::move(function));
  }

  // Same effect as Watch; kept apart for the bank's own mirrors (see RegisterOnValueChange_NoDebug).
  [[nodiscard]] static engine::Subscription Watch_NoDebug(KeyView key, Function function) {
    return EventProvider<T>::Listen(key, std::move(function));
  }

 private:
  using ValueMap = KeyMap<T>;

  // Created at first use and never destroyed (see EventProvider::Events).
  static ValueMap& Values() {
    static ValueMap& values = *[] {
      RegisterDataBankReset([] { Values().clear(); });
      return new ValueMap();
    }();
    return values;
  }
};

}  // namespace ZelvoGames::Internal::DataBank
