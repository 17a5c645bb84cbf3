#pragma once
// DataAccessor<T>: a key handle for a value of kind T. It keeps no state of its own: every call goes
// to DataProvider<T> under dataKey, so handles, data assets and direct provider calls that use the
// same text key share one value and one set of change handlers.
//
//   IntDataAccessor coins("CoinsAmount");
//   coins.SetValue(coins.Value() + 1);      // Value throws MissingKeyError while nothing is stored
//   int n; if (coins.TryGetValue(n)) ...    // the way to probe
//
// Threading: main thread only.

#include <functional>
#include <string>
#include <utility>

#include "databank/accessors/DataAccessorBase.h"
#include "databank/core/AnyValue.h"
#include "databank/core/DataProvider.h"
#include "databank/core/IData.h"
#include "engine/core/Subscription.h"

namespace ZelvoGames::Internal::DataBank {

template <class T>
class DataAccessor : public DataAccessorBase, public IData<T> {
 public:
  using Handler = typename IData<T>::Handler;

  DataAccessor() = default;
  explicit DataAccessor(std::string key) : DataAccessorBase(std::move(key)) {}

  T Value() const override { return DataProvider<T>::GetValue(dataKey); }
  void SetValue(const T& value) override { DataProvider<T>::SetValue(dataKey, value); }
  void AddOnValueChange(Handler handler) override {
    DataProvider<T>::RegisterOnValueChange(dataKey, handler);
  }
  void RemoveOnValueChange(Handler handler) override {
    DataProvider<T>::UnregisterOnValueChange(dataKey, handler);
  }
  bool TryGetValue(T& value) const override { return DataProvider<T>::TryGetValue(dataKey, value); }

  // Owned form of AddOnValueChange.
  [[nodiscard]] engine::Subscription Watch(std::function<void(const T&)> function) const {
    return DataProvider<T>::Watch(dataKey, std::move(function));
  }

  // The text form of Value (see AnyValue::ToString). Throws MissingKeyError like Value.
  std::string ToString() const { return AnyValue(Value()).ToString(); }

  // The handle's Value. Explicit, so that a handle never turns into a (possibly throwing) read by
  // accident.
  explicit operator T() const { return Value(); }
};

}  // namespace ZelvoGames::Internal::DataBank
