#pragma once
// ServiceProvider<T>: the process-wide slot of the service of type T (T an IService).
//
//   ServiceProvider<AudioService>::Set(&audio);
//   if (AudioService* audio = ServiceProvider<AudioService>::Value()) audio->Play("hit");
//
// The slot does not keep its service alive: when the registered service is an engine object (a
// service asset is), the slot reads as empty once that object has been destroyed, instead of
// handing out a dangling pointer. A service that is not an engine object is held as given and must
// outlive its registration.
//
// Lifetime: one slot per T for the whole run, never cleared (ResetDataBank empties it, for tests).
// Threading: main thread only.

#include <type_traits>

#include "databank/core/ResetDataBank.h"
#include "databank/services/IService.h"
#include "engine/core/Object.h"

namespace ZelvoGames::Internal::DataBank {

template <class T>
class ServiceProvider {
  static_assert(std::is_base_of_v<IService, T>, "a service type must derive from IService");

 public:
  ServiceProvider() = delete;

  // The registered service; null until one is set, or once it has been destroyed.
  static T* Value() {
    const Slot& slot = TheSlot();
    if (slot.tracked && !slot.object.Get()) return nullptr;
    return slot.value;
  }

  // Replaces the slot's service (null empties it).
  static void Set(T* service) {
    Slot& slot = TheSlot();
    slot.value = service;
    engine::Object* object = dynamic_cast<engine::Object*>(service);
    slot.tracked = object != nullptr;
    slot.object = object;
  }

  // Copies the slot into value and tells whether a service is set.
  static bool TryGetValue(T*& value) {
    value = Value();
    return value != nullptr;
  }

 private:
  struct Slot {
    T* value = nullptr;  // m_value
    engine::Handle<engine::Object> object;
    bool tracked = false;
  };

  static Slot& TheSlot() {
    static Slot& slot = *[] {
      RegisterDataBankReset([] { TheSlot() = Slot(); });
      return new Slot();
    }();
    return slot;
  }
};

}  // namespace ZelvoGames::Internal::DataBank
