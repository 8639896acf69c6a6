/*
 * Runs a dialog's opening and closing as fades of a black layer. The begin steps only start a
 * fade; the update completes the phase once the fader stands still.
 */
#include "scenes/common/top_fade_dialog.h"

#include "controls/screen_fader.h"

namespace {

// Drawn over the dialog's own controls; a full fade at this speed lasts 1.02 s.
constexpr int kTopFadeOrder = 100;
constexpr int kTopFadeCovered = 255;
constexpr int kTopFadeClear = 0;
constexpr float kTopFadeSpeed = 250.0f;

}  // namespace

CTopFadeDialog::CTopFadeDialog(const zant::CXmlNode& node, zant::IGuiEventReceiver* receiver)
    : CGuiDialog(node, receiver, Closed),
      _fader(std::make_shared<CScreenFader>(kTopFadeOrder, kTopFadeCovered, kTopFadeSpeed)) {
  // The update below only asks the fader whether it still fades, so stepping and drawing it are
  // left to the dialog's handling of its children.
  AddChild(_fader);
}

CTopFadeDialog::~CTopFadeDialog() = default;

bool CTopFadeDialog::BeginOpening() {
  _fader->FadeDown(kTopFadeCovered, kTopFadeClear);
  return true;
}

bool CTopFadeDialog::BeginClosing() {
  _fader->FadeUp(kTopFadeClear, kTopFadeCovered);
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
