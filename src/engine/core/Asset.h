#pragma once
// Asset: authored data that is not part of a scene (data assets, event assets, templates). Assets
// are loaded from resource folders (see Resources) and live until the process ends or the resource
// cache is cleared. The engine "enables" an asset once, right after it is loaded.

#include "engine/core/Object.h"

namespace engine {

class Asset : public Object {
 public:
  using Object::Object;
  ~Asset() override = default;

  // Called once when the asset is loaded (and again if it is re-enabled).
  virtual void OnEnabled() {}
};

}  // namespace engine
