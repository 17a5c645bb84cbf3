/*
 * Creates the hub on the first call; a bare preference file name yields a relative events.jsonl.
 */
#include "sdk/ZelvoHub.h"

namespace ZelvoGames::Sdk {

ZelvoHub& ZelvoHub::Instance() {
  static ZelvoHub hub;
  return hub;
}

std::filesystem::path ZelvoHub::EventLogBeside(const std::filesystem::path& prefsFile) {
  return prefsFile.parent_path() / "events.jsonl";
}

}  // namespace ZelvoGames::Sdk
