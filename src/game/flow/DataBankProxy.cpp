/*
 * Loads the data assets at creation and indexes them by name, reporting name clashes.
 */
#include "game/flow/DataBankProxy.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

using ZelvoGames::Internal::DataBank::ScriptableDataBase;

void DataBankProxy::OnCreate() {
  _dataBankLinks.clear();
  for (ScriptableDataBase* asset : engine::Resources::LoadAll<ScriptableDataBase>("data")) {
    // emplace leaves an existing entry alone, so on a clash inserted is false and the map is
    // unchanged.
    auto [it, inserted] = _dataBankLinks.emplace(asset->name(), asset);
    if (!inserted)
      engine::Log::Error(
          "data assets: two assets in the resource folder \"data\" are named \"{}\"; asset names are "
          "data-bank keys and must be unique. Rename one; the first one loaded is used",
          asset->name());
  }
}
