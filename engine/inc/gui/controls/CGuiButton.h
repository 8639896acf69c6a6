// BUTTON: a composite button of a button kind: a background panel, an inner glyph and up
// to two captions, each with a colour per state; the first caption and the glyph fade
// between state colours over the kind's `color_ani_steps` updates. The panel and glyph
// belong to the button alone: they sit in no container and get no input.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/variant.h"
#include "gui/controls/AGuiBaseButton.h"
#include "gui/controls/GuiControlCreator.h"

namespace zant {

class CGuiGlyph;
class CGuiPanel;
class CLabel;
struct GuiButtonDesc;

// from + (to - from) × (steps - left) / steps per channel (bytes as 0..1), clamped and
// truncated back to bytes.
uint32_t LerpColor(uint32_t from, uint32_t to, int left, int steps);

class CGuiButton : public AGuiBaseButton, public GuiControlCreator<CGuiButton> {
public:
  // `kind` as the glyph's; a `Caption` child overrides the kind's first caption.
  CGuiButton(const CXmlNode& node, IGuiEventReceiver* receiver);
  // Free caption text, ASCII only (CLabel::SetText).
  CGuiButton(const GuiButtonDesc* kind, float x, float y, IGuiEventReceiver* receiver, const std::string& caption);
  ~CGuiButton() override;

  bool ApplyKind(const GuiButtonDesc* kind, const CXmlNode* node);
  // The first caption's text parameter.
  void SetCaptionParam(const core::variant& param);
  // The first caption's text from the locale by alias, with its offset; any UTF-8.
  void SetCaptionAlias(const std::string& alias);

  const std::shared_ptr<CGuiPanel>& GetPanel() const { return _panel; }
  const std::shared_ptr<CGuiGlyph>& GetGlyph() const { return _glyph; }
  const std::shared_ptr<CLabel>& GetCaption() const { return _caption; }
  const std::shared_ptr<CLabel>& GetCaption2() const { return _caption2; }
  uint32_t GetCaptionColor(int state) const { return _caption_colors[ColorIndex(state)]; }
  uint32_t GetCaption2Color(int state) const { return _caption2_colors[ColorIndex(state)]; }
  uint32_t GetGlyphColor(int state) const { return _glyph_colors[ColorIndex(state)]; }
  int GetColorAniSteps() const { return _color_ani_steps; }
  int GetColorAniLeft() const { return _color_ani_left; }

  // Without a kind the button takes no hits; else the glyph's hit test, or the box.
  bool ContainsPoint(float x, float y) override;
  bool OnMoving(float& x, float& y) override;
  bool DoUpdate(float dt) override;
  void DoRender() override;
  std::string Describe(CXmlNode* node) override;

protected:
  void ApplyState(int state) override;

private:
  // States outside 0..3 take normal's colours.
  static int ColorIndex(int state) { return state >= 0 && state <= 3 ? state : 0; }

  bool _kind_applied = false;
  std::shared_ptr<CGuiPanel> _panel;
  std::shared_ptr<CGuiGlyph> _glyph;
  uint32_t _glyph_colors[4] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
  std::shared_ptr<CLabel> _caption;
  uint32_t _caption_colors[4] = {};
  std::shared_ptr<CLabel> _caption2;
  uint32_t _caption2_colors[4] = {};
  int _color_ani_steps = 0;
  int _color_ani_left = 0;
  uint32_t _glyph_start_color = 0xFFFFFFFFu;
  uint32_t _caption_start_color = 0;
};

}  // namespace zant
