/*
 * Plays transformations while a dialog opens and closes. BeginOpening and BeginClosing start a
 * transformer; BeginRender then advances and applies it each frame, and EndRender undoes it after
 * drawing. Once it has run out, BeginRender completes the opening or closing, so a transition
 * moves on only while the dialog is rendered.
 */
#include "gui/CGuiDialogEx.h"

#include "objects/CGfxTransformer.h"
#include "systems/ILoop.h"
#include "systems/engine.h"
#include "xml/CXmlNode.h"

namespace zant {

namespace {
float DialogFrameTime() { return engine::loop.IsAlive() ? engine::loop->GetFrameTime() : 0.0f; }
}  // namespace

// A dialog created Opened is opened by the base constructor, before the transformations are
// loaded, so it appears without an opening transition.
CGuiDialogEx::CGuiDialogEx(const CXmlNode& node, IGuiEventReceiver* outer_receiver, OpenState state)
    : CGuiDialog(node, outer_receiver, state) {
  LoadTransformations(node);
}

CGuiDialogEx::~CGuiDialogEx() = default;

// A shared Transformation serves both directions and makes the separate opening and closing nodes
// ignored.
void CGuiDialogEx::LoadTransformations(const CXmlNode& node) {
  const CXmlNode both = node.GetChild("Transformation");
  if (both.IsValid()) {
    _opening = std::make_shared<CGfxTransformer>(both);
    _reversible = true;
    return;
  }
  const CXmlNode opening = node.GetChild("OpeningTransformation");
  if (opening.IsValid()) _opening = std::make_shared<CGfxTransformer>(opening);
  const CXmlNode closing = node.GetChild("ClosingTransformation");
  if (closing.IsValid()) _closing = std::make_shared<CGfxTransformer>(closing);
}

std::shared_ptr<CGfxTransformer> CGuiDialogEx::CreateOpeningTransformation() {
  _opening = std::make_shared<CGfxTransformer>();
  return _opening;
}

std::shared_ptr<CGfxTransformer> CGuiDialogEx::CreateOpeningTransformation(const CGfxTransformer& source) {
  _opening = std::make_shared<CGfxTransformer>(source);
  return _opening;
}

// During a closing that cannot be reversed the request is dropped. Otherwise the closing is
// completed first, and BeginOpening reverses the transformer if it is still playing. Close mirrors
// this.
void CGuiDialogEx::Open() {
  if (IsClosing()) {
    if (!_reversible) return;
    CompleteClosing();
  }
  AWidget::Open();
}

void CGuiDialogEx::Close() {
  if (IsOpening()) {
    if (!_reversible) return;
    CompleteOpening();
  }
  AWidget::Close();
}

bool CGuiDialogEx::BeginOpening() {
  if (!_opening) return false;
  if (_reversible && _opening->IsPlaying()) {
    _opening->Reverse();
  } else {
    _opening->Start(false);
  }
  return true;
}

bool CGuiDialogEx::BeginClosing() {
  if (_reversible && _opening) {
    if (_opening->IsPlaying()) {
      _opening->Reverse();
    } else {
      _opening->Start(true);
    }
    return true;
  }
  if (!_closing) return false;
  _closing->Start(false);
  return true;
}

void CGuiDialogEx::BeginRender() {
  _applied.reset();
  if (IsOpening()) {
    if (_opening && _opening->IsPlaying() && _opening->Advance(DialogFrameTime())) {
      _opening->Apply();
      _applied = _opening;
    } else {
      CompleteOpening();
    }
  } else if (IsClosing()) {
    const std::shared_ptr<CGfxTransformer> in_use = _reversible ? _opening : _closing;
    if (in_use && in_use->IsPlaying() && in_use->Advance(DialogFrameTime())) {
      in_use->Apply();
      _applied = in_use;
    } else {
      // Also when no transformer is in use any more: otherwise the dialog would stay
      // visible and deaf.
      CompleteClosing();
    }
  }
}

void CGuiDialogEx::EndRender() {
  if (!_applied) return;
  // Taken out of the member before Restore, so each Apply is undone once.
  const std::shared_ptr<CGfxTransformer> applied = std::move(_applied);
  _applied.reset();
  applied->Restore();
}

}  // namespace zant
