/*
 * Writes a call's name to the shared list before forwarding it, and swaps the noting cursor into
 * the engine's slot for a scope.
 */
#include "support/NotingCursor.h"

#include "systems/engine.h"

namespace zant::test {

void NotingCursor::RestoreDefaultCursor() {
  _calls.push_back("RestoreDefaultCursor");
  _real.RestoreDefaultCursor();
}

void NotingCursor::SetCustomCursorEnabled(bool enabled) {
  _calls.push_back(enabled ? "SetCustomCursorEnabled(true)" : "SetCustomCursorEnabled(false)");
  _real.SetCustomCursorEnabled(enabled);
}

void NotingCursor::Hide() {
  _calls.push_back("Hide");
  _real.Hide();
}

void NotingCursor::Show() {
  _calls.push_back("Show");
  _real.Show();
}

ScopedNotingCursor::ScopedNotingCursor(std::vector<std::string>& calls) : _old(engine::cursor.Slot()) {
  // Wraps whichever cursor is published now, so nested scopes forward through each other.
  _cursor = std::make_unique<NotingCursor>(*engine::cursor.Get(), calls);
  engine::cursor.Set(core::singleton_ptr<ICursor>(_cursor.get(), &_alive));
}

ScopedNotingCursor::~ScopedNotingCursor() {
  // Lowered before the old slot returns, as the published pointer was given this flag's address.
  _alive = false;
  engine::cursor.Set(_old);
}

}  // namespace zant::test
