#pragma once
// DataBankProxy: loads every data asset of the resource folder "data" when it is created, which
// writes each asset's starting value into the data bank. It runs before every other component
// (ExecutionOrder), so nothing reads a key before its asset has set it.
//
// Asset names are bank keys and must be unique in the folder; a second asset with a name already
// taken is reported (naming the name) and left out, the first one stays.

#include <map>
#include <string>

#include "databank/assets/ScriptableData.h"
#include "utilities/Singleton.h"

class DataBankProxy : public ZelvoGames::Internal::Utilities::Singleton<DataBankProxy> {
  SPINFORGE_COMPONENT(DataBankProxy)

  static constexpr int kExecutionOrder = -1000;
  int ExecutionOrder() const override { return kExecutionOrder; }

  void OnCreate() override;

  // Asset name → asset, for the scene's lifetime (the assets themselves live for the process).
  std::map<std::string, ZelvoGames::Internal::DataBank::ScriptableDataBase*> _dataBankLinks;
};
