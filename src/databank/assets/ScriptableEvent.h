#pragma once
// ScriptableEvent<> and ScriptableEvent<T>: named event assets; the event's name is the asset's
// name (see BaseScriptableEvent). (The argument-less asset is ScriptableEvent<>, as with
// EventProvider<>.)
//
// ScriptableEvent<> raises EventProvider<> under the name, nothing else.
//
// ScriptableEvent<T>, with its authored payload m_eventValue, raises under the name:
//   1. EventProvider<T>: the typed subscribers (typed asset listeners, key event listeners and
//      handles of the same name and kind, and the value-change handlers of the T key of that name);
//   2. EventProvider<AnyValue>: the raw subscribers (OnRawInvoked, RawScriptableEventListener, and
//      raw data listeners and text links on a data asset keyed by the same name).
// A handler that throws in step 1 ends the raise: step 2 does not run. For T a pointer to an engine
// object (e.g. a component type), raw subscribers get an engine::Handle to it instead; a T that
// AnyValue cannot hold reaches typed subscribers only.
//
//   IntScriptableEvent score("Score", 1);
//   score.Invoke();        // sends 1 (m_eventValue)
//   score.Invoke(5);
//   score.Invoke(node);    // T a component pointer: the node's component of that type, if any
//   score.Invoke(any);     // an AnyValue: only when it holds exactly a T
//
// Lifetime: an engine asset. Threading: main thread only.

#include <concepts>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "databank/assets/BaseScriptableEvent.h"
#include "databank/core/AnyValue.h"
#include "databank/core/EventProvider.h"
#include "databank/core/IEvent.h"
#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "engine/core/Subscription.h"

namespace ZelvoGames::Internal::DataBank {

template <class... Args>
class ScriptableEvent;

template <>
class ScriptableEvent<> : public BaseScriptableEvent, public IEvent<> {
 public:
  using Handler = IEvent<>::Handler;

  static constexpr std::string_view MenuName() { return "DataBank/Event/Event"; }

  explicit ScriptableEvent(std::string name);
  ~ScriptableEvent() override;

  void AddOnInvoked(Handler handler) override;
  void RemoveOnInvoked(Handler handler) override;
  void Invoke() override;

  // Owned form of AddOnInvoked.
  [[nodiscard]] engine::Subscription Listen(std::function<void()> function) const;
};

template <class T>
class ScriptableEvent<T> : public BaseScriptableEvent, public IEvent<T> {
 public:
  using Handler = typename IEvent<T>::Handler;

  void AddOnInvoked(Handler handler) override { EventProvider<T>::RegisterEvent(name(), handler); }
  void RemoveOnInvoked(Handler handler) override { EventProvider<T>::UnregisterEvent(name(), handler); }

  // Owned form of AddOnInvoked.
  [[nodiscard]] engine::Subscription Listen(std::function<void(const T&)> function) const {
    return EventProvider<T>::Listen(name(), std::move(function));
  }

  // Sends value to the typed, then to the raw subscribers of the name.
  void Invoke(const T& value) override {
    // A copy of the name: a handler may rename the asset while we raise.
    const std::string eventName = name();
    EventProvider<T>::Invoke(eventName, value);
    if constexpr (kHasRawForm) EventProvider<AnyValue>::Invoke(eventName, RawForm(value));
  }

  // Sends the authored payload. A copy, because a handler may change the payload during the raise
  // while later handlers still read the value they were given.
  void Invoke() override { Invoke(T(m_eventValue)); }

  // Sends node's component of kind T, when T is a pointer to a component type and node carries
  // one; does nothing otherwise (value kinds such as int are never components).
  void Invoke(const engine::Node& node) {
    if constexpr (std::is_pointer_v<T> && std::is_base_of_v<engine::Component, Pointee>) {
      if (Pointee* component = node.GetComponent<Pointee>()) Invoke(T(component));
    }
  }

  // Sends the held value when object holds exactly a T (an int 5 is not a float); does nothing
  // otherwise. A template so that only a real AnyValue picks this overload, never a conversion.
  template <std::same_as<AnyValue> Any>
  void Invoke(const Any& object) {
    if (const T* value = object.template TryGet<T>()) Invoke(*value);
  }

  // The authored payload of the argument-less Invoke. The setter takes exactly what the getter
  // returns, so reflection can pair the two as one field.
  const T& EventValue() const { return m_eventValue; }
  void SetEventValue(const T& value) { m_eventValue = value; }

 protected:
  explicit ScriptableEvent(std::string name, T eventValue = T())
      : BaseScriptableEvent(std::move(name)), m_eventValue(std::move(eventValue)) {}

 private:
  using Pointee = std::remove_cv_t<std::remove_pointer_t<T>>;
  static constexpr bool kObjectPointer = std::is_pointer_v<T> && std::is_base_of_v<engine::Object, Pointee>;
  static constexpr bool kHasRawForm = kObjectPointer || AnyValueStorable<T>;

  // What raw subscribers get: the value itself, or for an object pointer a weak handle to the
  // object (a raw value may be kept, and a kept pointer could outlive its object).
  static AnyValue RawForm(const T& value) {
    if constexpr (kObjectPointer) {
      return AnyValue(engine::Handle<Pointee>(const_cast<Pointee*>(value)));
    } else {
      return AnyValue(value);
    }
  }

  T m_eventValue;
};

}  // namespace ZelvoGames::Internal::DataBank
