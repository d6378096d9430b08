/*
 * Keeps the two installed callbacks and the last cursor in file-local variables and skips a
 * callback that is empty.
 */
#include "platform/core/AppHooks.h"

namespace {
std::function<void()> processMessagesHook;
std::function<void(TCursor)> setCursorHook;
TCursor currentCursor = TCursor::crDefault;
}  // namespace

namespace AppHooks {

void ProcessMessages() {
  if (processMessagesHook) processMessagesHook();
}

void SetCursor(TCursor cursor) {
  // Recorded before the hook runs, so Cursor() answers the same with or without one.
  currentCursor = cursor;
  if (setCursorHook) setCursorHook(cursor);
}

TCursor Cursor() { return currentCursor; }

void InstallProcessMessages(std::function<void()> hook) { processMessagesHook = std::move(hook); }
void InstallSetCursor(std::function<void(TCursor)> hook) { setCursorHook = std::move(hook); }

}  // namespace AppHooks
