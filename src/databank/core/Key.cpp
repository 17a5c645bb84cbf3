/*
 * Copies an object's id and borrowed name into a key that may outlive it.
 */
#include "databank/core/Key.h"

#include "engine/core/Object.h"

namespace ZelvoGames::Internal::DataBank {

Key Key::ForObject(const engine::Object& object) {
  return Key(KeyView::ForObject(object));
}

}  // namespace ZelvoGames::Internal::DataBank
