// A dialog with animated transitions: a `Transformation` child plays forward to open and
// backward to close (reversible), or `OpeningTransformation` and `ClosingTransformation`
// play forward each. Only direct children count, so a control's own transformation never
// becomes the dialog's. The transition advances only in the render step, by the frame
// loop's frame time: a dialog that is not drawn stays opening or closing.
//
// Open and Close here hide the widget's: with a reversible transition, Close during the
// opening completes it and closes from where the picture stands (and Open during the
// closing likewise); without one they do nothing then. A call through AWidget& or
// CGuiDialog& gets the plain widget operation. Main thread only.
#pragma once

#include <memory>

#include "gui/CGuiDialog.h"

namespace zant {

class CGfxTransformer;

class CGuiDialogEx : public CGuiDialog {
public:
  CGuiDialogEx(const CXmlNode& node, IGuiEventReceiver* outer_receiver, OpenState state);
  ~CGuiDialogEx() override;

  // Direct children only; a missing element leaves that transition out.
  void LoadTransformations(const CXmlNode& node);
  // A new empty opening transformer for the caller to fill.
  std::shared_ptr<CGfxTransformer> CreateOpeningTransformation();
  // A copy of `source` becomes the opening transformer.
  std::shared_ptr<CGfxTransformer> CreateOpeningTransformation(const CGfxTransformer& source);
  void SetReversibleTransformation(bool reversible) { _reversible = reversible; }
  bool IsReversibleTransformation() const { return _reversible; }
  const std::shared_ptr<CGfxTransformer>& GetOpeningTransformation() const { return _opening; }
  const std::shared_ptr<CGfxTransformer>& GetClosingTransformation() const { return _closing; }

  void Open();
  void Close();

  bool BeginOpening() override;
  bool BeginClosing() override;
  void BeginRender() override;
  void EndRender() override;

private:
  std::shared_ptr<CGfxTransformer> _opening;
  std::shared_ptr<CGfxTransformer> _closing;
  bool _reversible = false;
  // The transformer this frame's BeginRender applied; EndRender restores exactly then.
  std::shared_ptr<CGfxTransformer> _applied;
};

}  // namespace zant
