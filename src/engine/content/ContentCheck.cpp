/*
 * Finds the .json files under a directory, reads and parses them, and sends them by kind to the
 * one private loader of the run: scenes are built from the text already read, templates are
 * loaded, asset files are checked through their folder. Errors from these stages gather in a
 * single report, which becomes the result at the end. The scene list is read on the way, but the
 * scenes it names wait until the walk is over, so that those already built are not built again.
 */
#include "engine/content/ContentCheck.h"

#include <algorithm>
#include <set>
#include <system_error>

#include "engine/content/AssetLibrary.h"
#include "engine/content/ContentDocument.h"
#include "engine/content/ContentKind.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/ContentPath.h"
#include "engine/content/ContentReport.h"
#include "engine/content/SceneList.h"
#include "engine/core/Asset.h"
#include "engine/core/Node.h"

namespace engine::content {

ContentCheckResult ContentCheck::Run(const std::filesystem::path& directory) {
  ContentCheckResult result;
  ContentReport report;
  std::error_code ec;
  if (!std::filesystem::is_directory(directory, ec)) {
    report.Add(directory.string(), "",
               "content directory not found (pass the folder that holds scenes.json)");
    result.errors = report.TakeErrors();
    return result;
  }
  ContentLoader loader(directory);

  std::vector<std::string> files;
  auto options = std::filesystem::directory_options::skip_permission_denied;
  for (auto it = std::filesystem::recursive_directory_iterator(directory, options, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
    if (it->path().extension() == ".json" && it->is_regular_file(ec))
      files.push_back(ContentPath::Relative(directory, it->path()));
  // Directory iteration has no fixed order; sorting gives errors and checkedFiles the same order
  // on each run.
  std::sort(files.begin(), files.end());

  std::set<std::string> scenesBuilt;
  std::vector<std::string> listed;
  for (const std::string& file : files) {
    if (!ContentPath::StaysInside(directory, file)) {
      report.Add(file, "", "the file leads outside the content directory (a symbolic link); it is not read");
      continue;
    }
    std::string text;
    ContentValue document;
    if (!ContentDocument::ReadFile(directory / file, file, text, report) ||
        !ContentDocument::Parse(text, file, document, report)) {
      // A file that cannot be read or parsed still counts as checked: its errors are in the
      // report.
      result.checkedFiles.push_back(file);
      continue;
    }
    if (file == SceneList::kDefaultPath) {
      listed = SceneList::Read(loader, file, report);
      result.checkedFiles.push_back(file);
      continue;
    }
    using Kind = ContentKind::Kind;
    switch (ContentKind::Of(document, file, report)) {
      case Kind::Scene:
        report.Append(loader.BuildSceneFromText(text, file).errors);
        scenesBuilt.insert(file);
        break;
      case Kind::Template: {
        std::vector<ContentError> errors;
        loader.LoadTemplate(file, &errors);
        report.Append(errors);
        break;
      }
      case Kind::Asset:
      case Kind::Assets: {
        // An asset file is checked as part of its folder: data/values.json leads to a check of
        // data. A file in the content root has no folder to hand over.
        std::string folder = ContentPath::FolderOf(file);
        if (folder.empty())
          report.Add(
              file, "",
              "asset files belong in a resource folder (like data/), not directly in the content root");
        else
          report.Append(loader.assets().CheckFolder(folder));
        break;
      }
      case Kind::Broken:
        break;  // reported
      case Kind::Other:
        result.skippedFiles.push_back(file);
        // Continues the file loop, not the switch, so the file misses the push below and appears
        // in skippedFiles alone.
        continue;
    }
    result.checkedFiles.push_back(file);
  }
  // Listed scenes that are not scene files (or not .json) are checked as scenes all the same, so
  // the list's mistakes surface.
  for (const std::string& scene : listed)
    if (scenesBuilt.insert(scene).second) report.Append(loader.BuildScene(scene).errors);

  result.errors = report.TakeErrors();
  return result;
}

}  // namespace engine::content
