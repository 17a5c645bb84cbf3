// Authoring menus list each component and asset under its family's folder and its own class name;
// a copied declaration that kept another class's name would file it under the wrong entry.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "databank/assets/BoolScriptableData.h"
#include "databank/assets/FloatScriptableData.h"
#include "databank/assets/IntScriptableData.h"
#include "databank/assets/QuaternionScriptableData.h"
#include "databank/assets/ScriptableEvent.h"
#include "databank/assets/StringScriptableData.h"
#include "databank/assets/TypedScriptableEvents.h"
#include "databank/assets/Vector2ScriptableData.h"
#include "databank/assets/Vector3ScriptableData.h"
#include "databank/listeners/BoolDataListener.h"
#include "databank/listeners/BoolScriptableDataListener.h"
#include "databank/listeners/EventListener.h"
#include "databank/listeners/RawScriptableDataListener.h"
#include "databank/listeners/RawScriptableEventListener.h"
#include "databank/listeners/ScriptableEventListener.h"
#include "databank/listeners/TypedDataListeners.h"
#include "databank/listeners/TypedEventListeners.h"
#include "databank/listeners/TypedScriptableDataListeners.h"
#include "databank/listeners/TypedScriptableEventListeners.h"
#include "databank/listeners/Vector2ScriptableDataListener.h"
#include "databank/listeners/Vector2ScriptableEventListener.h"
#include "databank/listeners/Vector3ScriptableDataListener.h"
#include "databank/listeners/Vector3ScriptableEventListener.h"
#include "databank/text/TextDataLink.h"

namespace ZelvoGames::Internal::DataBank {
namespace {

// Compares two things a class says about itself: its MenuName() must be the folder followed
// directly by its StaticTypeName(). Nothing is put between the two parts, so folder has to end in
// a slash.
template <class Component>
void ExpectUnder(std::string_view folder) {
  // For the folder "DataBank/DataListener/" and a class named IntDataListener, the menu name must
  // be "DataBank/DataListener/IntDataListener".
  EXPECT_EQ(Component::MenuName(), std::string(folder) + std::string(Component::StaticTypeName()));
}

// Runs ExpectUnder for each listed class in order through a fold over the comma operator.
// EXPECT_EQ records a failure and carries on, so one wrong class does not hide others further down
// the list. An empty list would compile and check nothing.
template <class... Components>
void ExpectComponentsUnder(std::string_view folder) {
  (ExpectUnder<Components>(folder), ...);
}

// The lists are written by hand, so a new listener is checked only once its class is added to the
// call with its folder. Each listed type has to offer static MenuName() and StaticTypeName(), or
// the test does not compile.
TEST(MenuNames, ListenersSitUnderTheirFamilyWithTheirClassName) {
  ExpectComponentsUnder<BoolDataListener, IntDataListener, FloatDataListener, DoubleDataListener,
                        StringDataListener, Vector2DataListener, Vector3DataListener, QuaternionDataListener,
                        BoolScriptableDataListener, IntScriptableDataListener, FloatScriptableDataListener,
                        StringScriptableDataListener, Vector2ScriptableDataListener,
                        Vector3ScriptableDataListener, QuaternionScriptableDataListener,
                        QuaternionScriptableEventListener, RawScriptableDataListener, TextDataLink>(
      "DataBank/DataListener/");
  ExpectComponentsUnder<EventListener, BoolEventListenerBase, IntEventListenerBase, FloatEventListenerBase,
                        DoubleEventListenerBase, StringEventListenerBase, Vector2EventListenerBase,
                        Vector3EventListenerBase, QuaternionEventListenerBase, BoolScriptableEventListener,
                        IntScriptableEventListener, FloatScriptableEventListener,
                        StringScriptableEventListener, Vector2ScriptableEventListener,
                        Vector3ScriptableEventListener, RawScriptableEventListener, ScriptableEventListener>(
      "DataBank/EventListener/");
}

// Assets are compared with full literal paths, which do not depend on StaticTypeName(). That
// leaves room for ScriptableEvent<>, whose entry is "Event" rather than its C++ name.
TEST(MenuNames, AssetsSitUnderDataOrEvent) {
  // The table stores views, not copies, so the text behind each MenuName() has to outlive this
  // declaration. If one returned a std::string by value, its view would dangle by the time the
  // loop reads it.
  const std::pair<std::string_view, std::string_view> assets[] = {
      {BoolScriptableData::MenuName(), "DataBank/Data/BoolScriptableData"},
      {IntScriptableData::MenuName(), "DataBank/Data/IntScriptableData"},
      {FloatScriptableData::MenuName(), "DataBank/Data/FloatScriptableData"},
      {StringScriptableData::MenuName(), "DataBank/Data/StringScriptableData"},
      {Vector2ScriptableData::MenuName(), "DataBank/Data/Vector2ScriptableData"},
      {Vector3ScriptableData::MenuName(), "DataBank/Data/Vector3ScriptableData"},
      {QuaternionScriptableData::MenuName(), "DataBank/Data/QuaternionScriptableData"},
      {ScriptableEvent<>::MenuName(), "DataBank/Event/Event"},
      {BoolScriptableEvent::MenuName(), "DataBank/Event/BoolScriptableEvent"},
      {IntScriptableEvent::MenuName(), "DataBank/Event/IntScriptableEvent"},
      {FloatScriptableEvent::MenuName(), "DataBank/Event/FloatScriptableEvent"},
      {StringScriptableEvent::MenuName(), "DataBank/Event/StringScriptableEvent"},
      {Vector2ScriptableEvent::MenuName(), "DataBank/Event/Vector2ScriptableEvent"},
      {Vector3ScriptableEvent::MenuName(), "DataBank/Event/Vector3ScriptableEvent"},
      {QuaternionScriptableEvent::MenuName(), "DataBank/Event/QuaternionScriptableEvent"},
  };
  // A mismatch prints both texts, so the expected path tells which row failed, and the loop goes
  // on to the remaining rows.
  for (const auto& [actual, expected] : assets) EXPECT_EQ(actual, expected);
}

}  // namespace
}  // namespace ZelvoGames::Internal::DataBank
