#include "PlainApp.h"

#include "core/picture.h"
#include "kernel/kernel.h"

namespace zant::demo {

bool PlainApp::Update(float) {
  ++_updates;
  // Every Update after the first follows a frame the loop has presented.
  if (_updates == 2) _out << "ready" << std::endl;
  // The demo measures the paced present rate: every frame draws, though its colour
  // stays.
  core::picture::Changed();
  return _presented < _frames;
}

void PlainApp::Render() {
  kernel::graphics->Clear(0xFF000000u | _colour, 1);
  ++_presented;
}

}  // namespace zant::demo
