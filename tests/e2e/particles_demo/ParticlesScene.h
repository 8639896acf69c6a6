// The particles demo's scene on an 800×600 screen: the flat backdrop sprite, the
// alpha-blended `smoke`, the additive `sparks` (a new burst every second) and an additive
// `trail` circling on its own, then a half-transparent grey panel drawn after them. The
// emitters come from engine::particles, the sprites from resources::sprites. After a
// frame it says what that frame must show, in screen pixels.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/rect.h"
#include "core/vec2.h"

namespace zant {
class AEmitter;
class CSprite;
}  // namespace zant

namespace zant::demo {

// One pixel that must show a colour.
struct ScenePixel {
  int x = 0;
  int y = 0;
  uint32_t rgb = 0;
  int tolerance = 0;
  std::string what;
};

// A rectangle whose mean colour must be brighter than the backdrop on every channel
// (additive light), or lie between the backdrop and a colour on every channel (alpha).
struct SceneRegion {
  core::rect area;
  bool additive = true;
  uint32_t rgb = 0;  // the far end for an alpha region
  std::string what;
};

class ParticlesScene {
public:
  static constexpr float kStep = 1.0f / 60.0f;
  static constexpr int kWidth = 800;
  static constexpr int kHeight = 600;
  // A new spark burst every this many frames, the first one at frame 1.
  static constexpr int kSparksPeriod = 60;

  ParticlesScene();
  ~ParticlesScene();
  ParticlesScene(const ParticlesScene&) = delete;
  ParticlesScene& operator=(const ParticlesScene&) = delete;

  // The sprites; false with why filled when the sprite cache lacks one.
  bool BuildSprites(std::string& why);
  // The emitters, once the particles are loaded; false with why filled when one is missing.
  bool BuildEmitters(std::string& why);

  void Update(float dt);
  void Render();

  int Frames() const { return _frames; }
  uint32_t Backdrop() const { return _backdrop_rgb; }
  std::vector<ScenePixel> Pixels() const;
  std::vector<SceneRegion> Regions() const;

private:
  core::vec2 TrailPosition() const;

  std::unique_ptr<CSprite> _backdrop;
  std::unique_ptr<CSprite> _panel;
  std::shared_ptr<AEmitter> _smoke;
  std::shared_ptr<AEmitter> _sparks;
  std::shared_ptr<AEmitter> _trail;
  uint32_t _backdrop_rgb = 0;
  uint32_t _grey_rgb = 0;
  int _frames = 0;
  int _sparks_age = 0;  // frames since the latest burst
};

// The colour of one texel of a sprite's texture (0xRRGGBB), read back from the texture.
uint32_t SpriteTexel(const char* alias, int x, int y);

}  // namespace zant::demo
