#pragma once
// ScriptableDataBase: the untyped side of every data asset (ScriptableData<T> is the typed side).
// Tools and the raw listeners use it to read a data asset's value without knowing its kind, through
// the raw channel: DataProvider<AnyValue> under the asset's key, which the asset mirrors every typed
// change into once it has been enabled.
//
// Lifetime: an engine asset; not copyable (an asset is an identity). Threading: main thread only.

#include <functional>
#include <optional>
#include <string>

#include "databank/assets/ReferenceBase.h"
#include "databank/core/AnyValue.h"
#include "engine/core/Delegate.h"
#include "engine/core/Subscription.h"

namespace ZelvoGames::Internal::DataBank {

class ScriptableDataBase : public ReferenceBase {
 public:
  using RawHandler = engine::Delegate<const AnyValue&>;

  ~ScriptableDataBase() override;
  ScriptableDataBase(const ScriptableDataBase&) = delete;
  ScriptableDataBase& operator=(const ScriptableDataBase&) = delete;

  // Authored, for the editing tools; the running game never reads it. If true, the changed value
  // will persist after leaving playmode.
  bool SaveRuntimeEditorChanges = false;
  // Authored, for the editing tools; the running game never reads it. If set to false, the property
  // drawer will be greyed out and not editable.
  bool AllowChangesInDrawer = true;

  // The current value as an untyped value. Throws MissingKeyError when the key holds no value of
  // the asset's kind (e.g. before the asset is enabled).
  virtual AnyValue RawValue() const = 0;

  // The asset's value kind as written in data-asset files: "int", "vector3", ...
  virtual std::string KindName() const = 0;

  // The OnRawValueChange event: handlers hear, as AnyValue, every change of the typed value after
  // the asset was enabled (not the enabling write itself).
  void AddOnRawValueChange(RawHandler handler) const;
  void RemoveOnRawValueChange(RawHandler handler) const;
  // Owned form of AddOnRawValueChange.
  [[nodiscard]] engine::Subscription WatchRawValue(std::function<void(const AnyValue&)> function) const;

  // The text form of RawValue, or none when it is empty. Throws MissingKeyError like RawValue.
  std::optional<std::string> ToString() const;

 protected:
  using ReferenceBase::ReferenceBase;
};

}  // namespace ZelvoGames::Internal::DataBank
