#pragma once
// SPINFORGE_ASSERT(condition, format, args...): a programmer error (a call that breaks its
// contract, a state that cannot happen), never bad data: bad content, saves and input are reported
// with a message that says how to fix them and handled safely.
//
//   SPINFORGE_ASSERT(index < m_items.size(), "slot {} of {} is out of range", index, m_items.size());
//
// The condition is checked in every build. A failure goes to the assert handler: by default it
// logs the file, line, condition and message as an error and aborts. Tests install their own
// (tests/support) that turns it into a test failure and returns, so the code after an assert must
// still be safe to run when the handler returns.
//
// Threading: the handler is process-wide; set it on the main thread before anything runs.

#include <fmt/core.h>

#include <functional>
#include <string>

namespace engine {

struct AssertFailure {
  const char* file;
  int line;
  const char* condition;
  std::string message;
};

using AssertHandler = std::function<void(const AssertFailure&)>;

// Installs the handler and returns the previous one; an empty handler restores the default.
AssertHandler SetAssertHandler(AssertHandler handler);

namespace detail {
void ReportAssertFailure(const char* file, int line, const char* condition, std::string message);
}  // namespace detail

}  // namespace engine

#define SPINFORGE_ASSERT(condition, ...)                                                               \
  do {                                                                                                 \
    if (!(condition))                                                                                  \
      ::engine::detail::ReportAssertFailure(__FILE__, __LINE__, #condition, fmt::format(__VA_ARGS__)); \
  } while (false)
