#include "sdk/EventLogFile.h"

#include <cerrno>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

#include "engine/core/Log.h"

namespace ZelvoGames::Sdk {
namespace {

EventLogFile::WriteFunction g_write = &::write;

// Closes the descriptor when the append is done, whichever way it ends.
struct Descriptor {
  int fd;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
};

}  // namespace

void EventLogFile::SetWriteFunction(WriteFunction write) {
  g_write = write ? write : &::write;
}

EventLogFile::EventLogFile(std::filesystem::path path) : m_path(std::move(path)) {}

bool EventLogFile::Append(std::string_view line) {
  if (m_path.empty()) return false;
  std::string text;
  int error = 0;
  bool written = false;
  // Read as well: the last byte tells whether the file ends mid-line.
  Descriptor file{::open(m_path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0644)};
  if (file.fd < 0) {
    error = errno;
  } else {
    const off_t end = ::lseek(file.fd, 0, SEEK_END);
    // A last line cut short earlier must not take this one in.
    char last = '\n';
    if (end > 0 && ::pread(file.fd, &last, 1, end - 1) != 1) last = '\n';
    if (last != '\n') text += '\n';
    text.append(line);
    text += '\n';
    const ssize_t n = g_write(file.fd, text.data(), text.size());
    if (n == static_cast<ssize_t>(text.size())) {
      written = true;
    } else {
      error = n < 0 ? errno : ENOSPC;
      // Half a line would run into the next one: take it back off.
      if (n > 0 && end >= 0 && ::ftruncate(file.fd, end) != 0) {
        engine::Log::Warning("analytics: {}: a cut-off line could not be removed ({})", m_path.string(),
                             std::strerror(errno));
      }
    }
  }

  if (written) {
    if (m_lostInStreak > 0) {
      engine::Log::Info(
          "analytics: appending to {} works again; {} progression report(s) could not be written",
          m_path.string(), m_lostInStreak);
      m_lostInStreak = 0;
    }
    return true;
  }
  ++m_lostTotal;
  if (m_lostInStreak++ == 0) {
    engine::Log::Warning(
        "analytics: cannot append to {} ({}); progression reports are kept in memory only until it "
        "works again",
        m_path.string(), std::strerror(error));
  }
  return false;
}

}  // namespace ZelvoGames::Sdk
