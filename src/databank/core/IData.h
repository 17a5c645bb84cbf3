#pragma once
// IData<T>: typed access to one value of the bank (data assets and key handles). Every call goes to
// DataProvider<T> under the implementer's current key, so all users of one key see one value.
//
// Threading: main thread only.

#include "engine/core/Delegate.h"

namespace ZelvoGames::Internal::DataBank {

template <class T>
class IData {
 public:
  using Handler = engine::Delegate<const T&>;

  virtual ~IData() = default;

  // Throws MissingKeyError when the key holds no T yet.
  virtual T Value() const = 0;
  // Notifies the change handlers when value differs from the stored one (or nothing is stored).
  virtual void SetValue(const T& value) = 0;
  // The OnValueChange event: handlers hear every later change. The handler must be removed before
  // its target dies.
  virtual void AddOnValueChange(Handler handler) = 0;
  virtual void RemoveOnValueChange(Handler handler) = 0;
  // False, with value set to T's default, when the key holds no T yet.
  virtual bool TryGetValue(T& value) const = 0;
};

}  // namespace ZelvoGames::Internal::DataBank
