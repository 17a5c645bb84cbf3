#pragma once
// OwnedHandler: a heap-held std::function registered with the bank as a Delegate (its address is the
// delegate's identity) and owned by the engine::Subscription that EventProvider::Listen and
// DataProvider::Watch return. Releasing the subscription unregisters the handler and marks it
// released: a raise already walking a copy of the handler set skips it instead of calling into an
// owner that may be gone, and its memory is kept until that raise has ended (see RaiseScope).
//
// Internal to the bank. Threading: main thread only.

#include <functional>
#include <memory>
#include <utility>

#include "databank/core/Key.h"
#include "databank/core/RaiseScope.h"
#include "engine/core/Delegate.h"
#include "engine/core/Subscription.h"

namespace ZelvoGames::Internal::DataBank {

template <class... Args>
class OwnedHandler final : public RaiseScope::Deferred {
 public:
  using Function = std::function<void(const Args&...)>;
  using Handler = engine::Delegate<const Args&...>;
  using RegisterFn = void (*)(KeyView, Handler);
  using UnregisterFn = void (*)(KeyView, Handler);

  explicit OwnedHandler(Function function) : m_function(std::move(function)) {}

  void operator()(const Args&... args) {
    if (m_released) return;
    m_function(args...);
  }

  // Registers function under name with registerFn and returns the subscription that removes it
  // again with unregisterFn. An empty function registers nothing and returns an inactive
  // subscription.
  static engine::Subscription Attach(KeyView name, Function function, RegisterFn registerFn,
                                     UnregisterFn unregisterFn) {
    if (!function) return {};
    auto owned = std::make_unique<OwnedHandler>(std::move(function));
    OwnedHandler* raw = owned.get();
    Handler handler = Handler::Of(raw);
    // The subscription takes ownership before registering, so a registration that throws leaves
    // nothing behind.
    engine::Subscription subscription([key = Key(name), raw, handler, unregisterFn] {
      unregisterFn(key, handler);
      raw->m_released = true;
      RaiseScope::Dispose(std::unique_ptr<RaiseScope::Deferred>(raw));
    });
    owned.release();
    registerFn(name, handler);
    return subscription;
  }

 private:
  Function m_function;
  bool m_released = false;
};

}  // namespace ZelvoGames::Internal::DataBank
