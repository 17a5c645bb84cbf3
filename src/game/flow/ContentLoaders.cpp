/*
 * Plugs the data-asset reader into the engine's resource system, as a callback that turns one
 * folder into a list of owned assets plus error texts.
 */
#include "game/flow/ContentLoaders.h"

#include "databank/DataAssetLoader.h"
#include "engine/core/Resources.h"

using ZelvoGames::Internal::DataBank::DataAssetLoader;

void RegisterGameContentLoaders() {
  engine::Resources::RegisterLoader(
      "data-assets", [](const std::filesystem::path& folder, std::vector<std::string>& errors) {
        std::vector<std::unique_ptr<engine::Asset>> assets;
        // Only folders that hold data assets; other folders are other loaders' business.
        if (folder.filename() != "data") return assets;
        auto result = DataAssetLoader::LoadDataAssets(folder);
        // Errors do not end the load: whatever assets the result holds are still handed over.
        for (const auto& e : result.errors) errors.push_back(e.ToString());
        for (auto& a : result.assets) assets.push_back(std::move(a));
        return assets;
      });
}
