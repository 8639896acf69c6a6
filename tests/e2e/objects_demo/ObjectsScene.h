// The graphic objects on show: sprites flipped, turned, half transparent and with
// per-vertex alpha; a four-frame ping-pong strip; labels anchored left, centre and
// right, a boxed wrapped paragraph, a shadowed label and a frame counter; a sprite under
// a looping fade. Textures are made in code, the font is the content's sans16.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kernel/IGraphics.h"
#include "objects/CLabel.h"
#include "objects/CSprite.h"
#include "systems/ILocale.h"

namespace zant::demo {

// One point a screenshot must show in a colour.
struct ObjectsProbe {
  int x = 0;
  int y = 0;
  uint32_t rgb = 0;
  int tolerance = 0;
  std::string what;
};

// A rectangle that must hold at least one pixel of a colour.
struct ObjectsArea {
  core::rect area;
  uint32_t rgb = 0;
  std::string what;
};

class ObjectsScene {
public:
  static constexpr float kStep = 1.0f / 60.0f;
  static constexpr uint32_t kQuadrants[4] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00};  // TL TR BL BR
  static constexpr uint32_t kStripColours[4] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};

  // False with why filled when a texture or the font cannot be made. An empty video
  // leaves the video sprite out.
  bool Build(IGraphics& graphics, const std::string& video, std::string& why);
  ObjectsScene();
  ~ObjectsScene();
  ObjectsScene(const ObjectsScene&) = delete;
  ObjectsScene& operator=(const ObjectsScene&) = delete;

  void Update(float dt);
  void Render(IGraphics& graphics);

  // What the frame shown now must look like.
  std::vector<ObjectsProbe> Probes();
  std::vector<ObjectsArea> Areas();
  int StripFrame() const;

private:
  class Locale;

  std::unique_ptr<Locale> _locale;
  bool _locale_alive = true;
  std::vector<std::unique_ptr<CSprite>> _sprites;
  CSprite* _strip = nullptr;
  CSprite* _faded = nullptr;
  CSprite* _video = nullptr;
  std::vector<std::unique_ptr<CLabel>> _labels;
  CLabel* _counter = nullptr;
  CLabel* _shadowed = nullptr;
  std::unique_ptr<CSprite> _panel;
  int _frames = 0;
};

}  // namespace zant::demo
