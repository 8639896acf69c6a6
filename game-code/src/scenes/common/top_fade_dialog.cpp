#include "scenes/common/top_fade_dialog.h"

#include "controls/screen_fader.h"

namespace {

// Drawn over the dialog's own controls; a full fade at this speed lasts 1.02 s.
constexpr int kFaderOrder = 100;
constexpr int kCovered = 255;
constexpr int kClear = 0;
constexpr float kFadeSpeed = 250.0f;

}  // namespace

CTopFadeDialog::CTopFadeDialog(const zant::CXmlNode& node, zant::IGuiEventReceiver* receiver)
    : CGuiDialog(node, receiver, Closed), _fader(std::make_shared<CScreenFader>(kFaderOrder, kCovered, kFadeSpeed)) {
  AddChild(_fader);
}

CTopFadeDialog::~CTopFadeDialog() = default;

bool CTopFadeDialog::BeginOpening() {
  _fader->FadeDown(kCovered, kClear);
  return true;
}

bool CTopFadeDialog::BeginClosing() {
  _fader->FadeUp(kClear, kCovered);
  return true;
}

bool CTopFadeDialog::DoUpdate(float /*dt*/) {
  if (_fader->IsFading()) return true;
  if (IsOpening()) {
    CompleteOpening();
  } else if (IsClosing()) {
    CompleteClosing();
  }
  return true;
}
