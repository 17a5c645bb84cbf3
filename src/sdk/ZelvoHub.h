#pragma once
// ZelvoHub: the analytics and advertising SDK's single instance, holding its bridge. Found or
// created on request; it lives for the process (not in any scene), so reports made just before a
// scene reload are never lost.

#include <filesystem>

#include "sdk/ZelvoBridge.h"

namespace ZelvoGames::Sdk {

class ZelvoHub {
 public:
  static ZelvoHub& Instance();

  ZelvoBridge& bridge() { return m_bridge; }

  // Where the event log goes by default: events.jsonl beside the preference store file.
  static std::filesystem::path EventLogBeside(const std::filesystem::path& prefsFile);

 private:
  ZelvoHub() = default;
  ZelvoBridge m_bridge;
};

}  // namespace ZelvoGames::Sdk
