#include "platform/core/AppHooks.h"

#include <atomic>

namespace {
std::function<void()> processMessagesHook;
std::function<void(TCursor)> setCursorHook;
TCursor currentCursor = TCursor::crDefault;
// Lock-free, so that a signal handler may set it.
std::atomic<bool> terminationPending{false};
static_assert(std::atomic<bool>::is_always_lock_free);
}  // namespace

namespace AppHooks {

void ProcessMessages() {
  if (processMessagesHook) processMessagesHook();
}

void SetCursor(TCursor cursor) {
  currentCursor = cursor;
  if (setCursorHook) setCursorHook(cursor);
}

TCursor Cursor() { return currentCursor; }

void InstallProcessMessages(std::function<void()> hook) { processMessagesHook = std::move(hook); }
void InstallSetCursor(std::function<void(TCursor)> hook) { setCursorHook = std::move(hook); }

bool TerminationPending() { return terminationPending.load(std::memory_order_relaxed); }
void SetTerminationPending(bool pending) { terminationPending.store(pending, std::memory_order_relaxed); }

}  // namespace AppHooks
