/*
 * Keeps the two callbacks and the termination flag behind AppHooks. An empty callback is skipped,
 * so callers need no check. The cursor is recorded before its hook runs, and Cursor() is right
 * even with no hook installed.
 */
#include "platform/core/AppHooks.h"

#include <atomic>

#include "platform/core/SysUtils.h"

namespace {
std::function<void()> processMessagesHook;
std::function<void(TCursor)> setCursorHook;
TCursor currentCursor = TCursor::crDefault;
std::atomic<bool> terminationPending{false};
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");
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

// Relaxed order suffices, as the flag publishes no other data. It stays set until cleared, so
// CheckTermination throws again at each call.
void RequestTermination() { terminationPending.store(true, std::memory_order_relaxed); }
bool TerminationPending() { return terminationPending.load(std::memory_order_relaxed); }
void ClearTerminationRequest() { terminationPending.store(false, std::memory_order_relaxed); }

void CheckTermination() {
  if (TerminationPending()) throw EAbort();
}

}  // namespace AppHooks
