#pragma once
// Runs the built program as a player or CI would, and gives each test its own scratch folder.
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

namespace app_test {

struct RunResult {
  int exitCode;        // -1 when the program did not exit normally
  std::string output;  // standard output and standard error, interleaved
};

// Runs a shell command line and collects what it prints.
inline RunResult RunCommand(const std::string& command) {
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  std::string output;
  std::array<char, 512> buffer;
  while (pipe && fgets(buffer.data(), buffer.size(), pipe)) output += buffer.data();
  int status = pipe ? pclose(pipe) : -1;
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

// The program with these options; `environment` (e.g. "env -u DISPLAY") goes in front.
inline RunResult Spinforge(const std::string& args, const std::string& environment = "") {
  return RunCommand(environment + (environment.empty() ? "" : " ") + SPINFORGE_BINARY + " " + args);
}

// A fresh, empty folder under the system's temporary folder, unique to this process and name.
inline std::filesystem::path TempDir(const std::string& name) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("spinforge-app-" + std::to_string(::getpid()) + "-" + name);
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

}  // namespace app_test
