// A value 0..100 shown as an arc of small sprites (pieces) around the centre of the
// widget's rectangle, each shown once the shown value passes its angle, and a crest that
// turns to the shown value like a clock hand. The shown value follows the target at a
// fill speed (a step proportional to the distance, never past the target) or jumps.
// The sprites are made once; a value change only toggles visibility.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/vec2.h"
#include "gui/controls/CGuiControl.h"
#include "gui/controls/GuiControlCreator.h"

namespace zant {
class CSprite;
}

class CGuiCircleProgressBarWidget : public zant::CGuiControl,
                                    public zant::GuiControlCreator<CGuiCircleProgressBarWidget> {
public:
  struct Settings {
    zant::core::vec2 angles{0.0f, 360.0f};  // start, end; degrees
    float width = 0.0f;
    float height = 0.0f;
    float radius = 10.0f;
    float discret_angle = 1.0f;  // between neighbouring pieces
    std::string sprite;
    std::string crest;
    float fill_speed = 0.0f;  // per second; 0 jumps
  };

  CGuiCircleProgressBarWidget(const zant::CXmlNode& node, zant::IGuiEventReceiver* receiver);
  ~CGuiCircleProgressBarWidget() override;

  // The layout's values; a fill speed below 0 or not finite reads 0, with a warning.
  Settings LoadSettings(const zant::CXmlNode& node) const;
  void Build(const Settings& settings);

  // Clamped to 0..100; the present target again changes nothing, even immediately.
  void SetValue(float value, bool immediately);
  void ShowAngle(float angle);

  float GetShownValue() const { return _shown_value; }
  float GetTargetValue() const { return _target_value; }
  float GetShownAngle() const { return _shown_angle; }
  float GetDirection() const { return _direction; }
  const std::vector<std::shared_ptr<zant::CSprite>>& GetPieces() const { return _pieces; }
  const std::shared_ptr<zant::CSprite>& GetCrest() const { return _crest; }
  const Settings& GetSettings() const { return _settings; }

  bool OnMoving(float& x, float& y) override;
  bool ContainsPoint(float, float) override { return false; }
  // Answers false: containers do not look at it.
  bool DoUpdate(float dt) override;
  void DoRender() override;
  std::string Describe(zant::CXmlNode* node) override;

private:
  std::shared_ptr<zant::CSprite> MakePiece(const std::string& alias, float x, float y, float angle) const;
  float Threshold(size_t index) const;

  Settings _settings;
  float _shown_angle = 0.0f;
  std::vector<std::shared_ptr<zant::CSprite>> _pieces;
  size_t _shown_pieces = 0;  // the visible run: pieces 0 .. _shown_pieces - 1
  std::shared_ptr<zant::CSprite> _crest;
  float _direction = 0.0f;
  bool _redraw = false;
  float _minimum = 0.0f;
  float _maximum = 100.0f;
  float _shown_value = 0.0f;
  float _target_value = 0.0f;
};
