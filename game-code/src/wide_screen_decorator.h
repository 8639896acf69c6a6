// Fills the bands a full screen of another shape leaves around the game's fixed logical
// screen: border pictures at the left and right of a wider screen, black bars above and
// below a taller one. In windowed mode it does nothing.
#pragma once

#include <memory>
#include <string>

#include "core/rect.h"

namespace zant {
class CSprite;
class CXmlFile;
}  // namespace zant

class CWideScreenDecorator {
public:
  CWideScreenDecorator();
  virtual ~CWideScreenDecorator();
  CWideScreenDecorator(const CWideScreenDecorator&) = delete;
  CWideScreenDecorator& operator=(const CWideScreenDecorator&) = delete;

  // The sprite names of "Config"/"Screen"; missing ones stay empty.
  void Load(const zant::CXmlFile& document);
  // Lays the bands out for the window's present size and places the sprites over them;
  // the sprites are made at the first layout outside windowed mode.
  void Update();
  void Render();

  bool IsActive() const { return _active; }
  bool HasSideBands() const { return _side_bands; }
  bool AreSpritesPending() const { return _sprites_pending; }
  // In the game's screen coordinates: the left or top band, the right or bottom one.
  const zant::core::rect& GetFirstBand() const { return _first_band; }
  const zant::core::rect& GetSecondBand() const { return _second_band; }
  const std::string& GetLeftName() const { return _left_name; }
  const std::string& GetTopName() const { return _top_name; }
  const std::string& GetRightName() const { return _right_name; }
  const std::string& GetBottomName() const { return _bottom_name; }
  const std::shared_ptr<zant::CSprite>& GetLeftSprite() const { return _left; }
  const std::shared_ptr<zant::CSprite>& GetTopSprite() const { return _top; }
  const std::shared_ptr<zant::CSprite>& GetRightSprite() const { return _right; }
  const std::shared_ptr<zant::CSprite>& GetBottomSprite() const { return _bottom; }

private:
  void CreateSprites();

  bool _sprites_pending = true;
  bool _active = false;
  bool _side_bands = true;
  std::string _left_name;
  std::string _top_name;
  std::string _right_name;
  std::string _bottom_name;
  zant::core::rect _first_band;
  zant::core::rect _second_band;
  std::shared_ptr<zant::CSprite> _left;
  std::shared_ptr<zant::CSprite> _top;
  std::shared_ptr<zant::CSprite> _right;
  std::shared_ptr<zant::CSprite> _bottom;
  zant::core::rect _left_source;
  zant::core::rect _top_source;
  zant::core::rect _right_source;
  zant::core::rect _bottom_source;
};
