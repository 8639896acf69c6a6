/*
 * Counts its updates and hangs the messages and the stop on that count. Start reads the default
 * style, so the locale must be published by then; Render draws nothing before Start or after Stop.
 */
#include "SmokeApp.h"

#include "kernel/IKeyboard.h"
#include "kernel/Keys.h"
#include "kernel/kernel.h"
#include "objects/CLabel.h"
#include "systems/ILocale.h"
#include "systems/engine.h"

namespace zant::demo {

SmokeApp::SmokeApp(unsigned frames, unsigned warn_at, std::ostream& out)
    : _frames(frames), _warn_at(warn_at), _out(out) {}

SmokeApp::~SmokeApp() = default;

void SmokeApp::Start() {
  _label = std::make_unique<CLabel>("hello", engine::locale->GetDefaultStyle(), 400.0f, 360.0f, 0.0f, 0.0f, 0.0f);
}

void SmokeApp::Stop() { _label.reset(); }

bool SmokeApp::Update(float) {
  ++_updates;
  // The frame before this update was presented.
  if (_updates == 2) _out << "ready" << std::endl;
  if (_warn_at != 0 && _updates == _warn_at) {
    kernel::log->Warning("engine smoke: a warning at frame %u", _updates);
    _out << "warned" << std::endl;
  }
  // Escape ends the run, as it ends every demo.
  if (kernel::keyboard.IsAlive() && kernel::keyboard->IsKeyPressed(keys::kEscape)) return false;
  // With _frames at 3, updates 1 to 3 return true and the 4th asks to stop.
  return _frames == 0 || _updates <= _frames;
}

void SmokeApp::Render() {
  if (_label) _label->Render();
}

}  // namespace zant::demo
