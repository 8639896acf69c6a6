// PANEL: a framed nine-part backdrop of a panel kind (glass, four borders, four corners),
// which can unroll vertically from its corners when it opens. It takes no mouse, but a
// panel under the pointer still ends the container's search, so layouts put panels
// below their buttons.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/rect.h"
#include "gui/controls/CGuiControl.h"
#include "gui/controls/GuiControlCreator.h"
#include "resources/GuiPanelDesc.h"

namespace zant {

class CSprite;

class CGuiPanel : public CGuiControl, public GuiControlCreator<CGuiPanel> {
public:
  // `kind` from the GUI kinds cache; an empty name, or an unknown one without a kind
  // "0", reads the node itself as the kind. Then `expand` (false).
  CGuiPanel(const CXmlNode& node, IGuiEventReceiver* receiver);
  // A button's background: position and size stored without notifications.
  CGuiPanel(const GuiPanelDesc* kind, float x, float y, float width, float height);
  ~CGuiPanel() override;

  // Without a kind: one warning, and the panel draws nothing.
  void ApplyKind(const GuiPanelDesc* kind, bool expand);

  // Back to the first frame, and the open sound.
  void DoOpen() override;
  // One unroll frame per update.
  bool DoUpdate(float dt) override;
  void DoRender() override;
  // The pieces and the frames still to come move with the panel.
  bool OnMoving(float& x, float& y) override;
  std::string Describe(CXmlNode* node) override;

  bool HasKind() const { return _has_kind; }
  const GuiPanelDesc& GetKind() const { return _kind; }
  const std::vector<core::rect>& GetFrames() const { return _frames; }
  unsigned GetFrameIndex() const { return _frame_index; }
  // The pieces of the shown frame in draw order: glass, top, bottom, left, right, corners.
  const std::vector<std::shared_ptr<CSprite>>& GetSprites() const { return _sprites; }

private:
  void BuildFrames(bool expand);
  void BuildSprites(const core::rect& frame);
  void AddPiece(const core::rect& source, float x, float y, float width, float height, int flags);
  // Warns once per part whose run cannot be laid out.
  void SkipRun(int part, const char* name);

  bool _has_kind = false;
  GuiPanelDesc _kind;
  std::vector<core::rect> _frames;
  unsigned _frame_index = 0;
  std::vector<std::shared_ptr<CSprite>> _sprites;
  int _warned_parts = 0;
};

}  // namespace zant
