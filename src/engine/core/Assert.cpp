/*
 * Keeps one process-wide handler that receives each failed assert; while it is empty, failures are
 * logged and abort.
 */
#include "engine/core/Assert.h"

#include <cstdlib>
#include <utility>

#include "engine/core/Log.h"

namespace engine {
namespace {

AssertHandler& Handler() {
  static AssertHandler handler;
  return handler;
}

}  // namespace

AssertHandler SetAssertHandler(AssertHandler handler) {
  return std::exchange(Handler(), std::move(handler));
}

void detail::ReportAssertFailure(const char* file, int line, const char* condition, std::string message) {
  AssertFailure failure{file, line, condition, std::move(message)};
  if (const AssertHandler& handler = Handler()) {
    handler(failure);
    return;
  }
  // The text was moved into failure above, so message itself can't be used here.
  Log::Error("{}:{}: assertion '{}' failed: {}", file, line, condition, failure.message);
  std::abort();
}

}  // namespace engine
