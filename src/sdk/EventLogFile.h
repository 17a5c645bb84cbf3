#pragma once
// EventLogFile: a file of one JSON text per line that lines are only ever appended to (the SDK's
// events.jsonl). Each line goes in whole or not at all: it is written with one write() on a
// descriptor opened for appending, and a write cut short (a full disk) is cut back off the file,
// so a later line is never glued to half of an earlier one. A file whose last line was cut before
// (by another program, or by a crash mid-write) gets the next line on a line of its own.
//
//   EventLogFile log("/home/ana/.local/share/spinforge/events.jsonl");
//   log.Append(R"({"status":"Start","level":"3"})");   // false when the line could not be kept
//
// A run of failed appends is reported once, when it starts (with why), and once when appending
// works again (with how many lines were lost); lostLines() counts them all.
//
// Threading: one owner thread.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include <sys/types.h>

namespace ZelvoGames::Sdk {

class EventLogFile {
 public:
  // The call that puts bytes in the file, ::write unless a test puts a failing disk in its place.
  using WriteFunction = ssize_t (*)(int fd, const void* data, std::size_t size);
  static void SetWriteFunction(WriteFunction write);

  // An empty path keeps nothing: Append does nothing and returns false.
  explicit EventLogFile(std::filesystem::path path = {});

  const std::filesystem::path& path() const { return m_path; }

  // Appends `line` (which must not hold a newline) and a newline. True when the whole line is in
  // the file.
  bool Append(std::string_view line);

  // Lines that could not be written, since this file was given its path.
  int lostLines() const { return m_lostTotal; }

 private:
  std::filesystem::path m_path;
  int m_lostInStreak = 0;
  int m_lostTotal = 0;
};

}  // namespace ZelvoGames::Sdk
