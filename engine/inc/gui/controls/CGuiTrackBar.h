// TRACKBAR: an integer slider. A back (tiles or one stretched sprite, with an optional
// filled part), two optional step glyphs and a thumb glyph; the value changes by
// dragging the thumb, clicking the track or clicking a step glyph. The glyphs belong to
// the track bar alone: no receiver, no container.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/rect.h"
#include "core/timer.h"
#include "core/vec2.h"
#include "gui/controls/CGuiControl.h"
#include "gui/controls/GuiControlCreator.h"

namespace zant {

class CGuiGlyph;
class CSprite;
struct GuiTrackBarDesc;

class CGuiTrackBar : public CGuiControl, public GuiControlCreator<CGuiTrackBar> {
public:
  // `kind` from the GUI kinds cache, or else the node as an inline kind; then the
  // node's `Value` element (each absent attribute 0; none: 0..100, step 1).
  CGuiTrackBar(const CXmlNode& node, IGuiEventReceiver* receiver);
  ~CGuiTrackBar() override;

  // Clamped to the maximum, then the minimum (the minimum wins when they cross); a
  // change notifies the receiver and moves the thumb.
  void SetValue(int value);
  int GetValue() const { return _value; }
  int GetMin() const { return _min; }
  int GetMax() const { return _max; }
  int GetStep() const { return _step; }

  float GetTrackStart() const { return _track_start; }
  float GetTrackLength() const { return _track_length; }
  const std::shared_ptr<CGuiGlyph>& GetThumb() const { return _thumb; }
  const std::shared_ptr<CGuiGlyph>& GetDecreaseGlyph() const { return _decrease_glyph; }
  const std::shared_ptr<CGuiGlyph>& GetIncreaseGlyph() const { return _increase_glyph; }
  const std::vector<std::shared_ptr<CSprite>>& GetBack() const { return _back; }
  const std::vector<std::shared_ptr<CSprite>>& GetFilled() const { return _filled; }

  bool OnMoving(float& x, float& y) override;
  bool ContainsPoint(float x, float y) override;
  void OnEnable() override;
  void OnDisable() override;
  void OnMouseEnter() override;
  void OnMouseLeave() override;
  void OnCaptureLost() override;
  void OnLeftDown() override;
  void OnLeftUp() override;
  void OnMouseMove(const core::vec2& position, const core::vec2& delta) override;
  bool DoUpdate(float dt) override;
  void DoRender() override;
  std::string Describe(CXmlNode* node) override;
  core::rect GetBounds() override;

private:
  void ApplyKind(const GuiTrackBarDesc* kind, const CXmlNode& node);
  void BuildBack(const GuiTrackBarDesc& kind);
  void PlaceThumb();
  void UpdateBackColor();
  void UpdateFilled();
  void UpdateHover(const core::vec2& point);
  // The value under a coordinate along the track, inside the range.
  int ValueAt(float coordinate) const;
  int SteppedValue(int direction) const;
  void Release();
  void PushThumbForAWhile();

  std::vector<std::shared_ptr<CSprite>> _back;
  std::vector<std::shared_ptr<CSprite>> _filled;
  std::shared_ptr<CGuiGlyph> _decrease_glyph;
  std::shared_ptr<CGuiGlyph> _increase_glyph;
  std::shared_ptr<CGuiGlyph> _thumb;
  std::shared_ptr<CGuiGlyph> _hovered_part;
  bool _pressed = false;
  std::shared_ptr<CGuiGlyph> _pressed_part;
  bool _horizontal = true;
  bool _tiled = false;
  float _track_length = 0.0f;
  float _track_start = 0.0f;
  int _pressed_delay = 0;
  core::timer _press_timer;
  core::vec2 _thumb_offset;
  core::rect _filled_rect;
  core::vec2 _filled_size;
  // Top-left of the whole filled sprite; a vertical one is cropped from its bottom.
  core::vec2 _filled_origin;
  int _min = 0;
  int _max = 100;
  int _value = 0;
  int _step = 1;
  uint32_t _empty_color = 0xFFFFFFFFu;
  uint32_t _filled_color = 0xFFFFFFFFu;
};

}  // namespace zant
