#pragma once
// A clean game world per test: deterministic engine, empty data bank, a memory-only preference
// store, fresh resource cache, haptics at their start-up state and no analytics reports.

#include <gtest/gtest.h>

#include <memory>

#include "databank/DataBankTypes.h"
#include "databank/core/ResetDataBank.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/haptics/Haptics.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/GameTypes.h"
#include "game/flow/GameManager.h"
#include "sdk/ZelvoHub.h"
#include "support/TestEngine.h"
#include "utilities/UtilitiesTypes.h"

class GameFixture : public ::testing::Test {
 protected:
  GameFixture() {
    ZelvoGames::Internal::DataBank::ResetDataBank();
    engine::Resources::UnloadAll();
    ZelvoGames::Internal::DataBank::RegisterDataBankTypes();
    ZelvoGames::Internal::Utilities::RegisterUtilitiesTypes();
    RegisterGameTypes();
    engine::content::ContentLoader::RegisterResourceLoader();
    engine::Haptics::Reset();
    ZelvoGames::Sdk::ZelvoHub::Instance().bridge().ClearReports();
    engine::PreferenceStore::SetCurrent(prefs.get());
    // Lines written once per process must be written again in each case that looks for them.
    engine::Log::ForgetOnce();
  }
  ~GameFixture() override {
    GameManager::playerStats.reset();
    engine::PreferenceStore::SetCurrent(nullptr);
    engine::Resources::SetContentRoot({});
    engine::Resources::UnloadAll();
  }

  const std::vector<ZelvoGames::Sdk::ProgressionReport>& reports() {
    return ZelvoGames::Sdk::ZelvoHub::Instance().bridge().reports();
  }

  std::unique_ptr<engine::PreferenceStore> prefs = engine::PreferenceStore::InMemory();
  testing_support::TestEngine t;
};
