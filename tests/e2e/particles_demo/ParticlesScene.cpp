/*
 * Animates and draws a small particle scene and works out which colours its current frame should
 * show. The sprites are built first and the emitters once their particles are loaded; between the
 * two the scene can already be drawn. Update advances a frame counter from which the trail's place
 * and the spark bursts follow, so a run repeats frame for frame. Pixels and Regions read that same
 * counter and the colours sampled from the sprites, so they describe the frame last updated.
 */
#include "ParticlesScene.h"

#include <cmath>

#include "kernel/ITexture.h"
#include "objects/AEmitter.h"
#include "objects/CSprite.h"
#include "resources/ISpriteCache.h"
#include "resources/resources.h"
#include "systems/IParticles.h"
#include "systems/engine.h"

namespace zant::demo {

namespace {

const core::vec2 kSmokeAt(130.0f, 470.0f);
const core::vec2 kSparksAt(400.0f, 250.0f);
const core::vec2 kTrailCentre(650.0f, 230.0f);
constexpr float kTrailRadius = 60.0f;
constexpr float kTrailTurnSeconds = 3.0f;
const core::rect kPanel(560.0f, 420.0f, 760.0f, 540.0f);
// Tied to kPanelAlpha below: changing one without the other makes the panel's expected colour
// wrong.
constexpr float kPanelTransparency = 0.5f;
// What the sprite draws for that transparency: 255 × 0.5, rounded up.
constexpr uint32_t kPanelAlpha = 128;
// The smoke's lightest colour (its puffs darken as they age).
constexpr uint32_t kSmokeLightest = 0xB8B4AE;

uint32_t Channel(uint32_t rgb, int shift) { return rgb >> shift & 0xFFu; }

// Source over destination with the panel's alpha, as the blend unit computes it.
uint32_t Blend(uint32_t source, uint32_t destination, uint32_t alpha) {
  // Each channel is blended and rounded on its own: 200 over 100 at alpha 128 gives 100.4 + 49.8,
  // so 150.
  uint32_t out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const float s = static_cast<float>(Channel(source, shift));
    const float d = static_cast<float>(Channel(destination, shift));
    const float a = static_cast<float>(alpha) / 255.0f;
    out |= static_cast<uint32_t>(std::lround(s * a + d * (1.0f - a))) << shift;
  }
  return out;
}

// Answers null with the reason in why. The alias is checked before GetSprite is asked for it, and
// the rectangle's corners become a position and a size.
std::unique_ptr<CSprite> MakeSprite(const char* alias, const core::rect& place, std::string& why) {
  if (!resources::sprites.IsAlive() || !resources::sprites->HasSprite(alias)) {
    why = std::string("no sprite '") + alias + "' in the sprite cache";
    return nullptr;
  }
  const SpriteDesc& desc = resources::sprites->GetSprite(alias);
  if (!desc.quad.texture) {
    why = std::string("sprite '") + alias + "' has no texture";
    return nullptr;
  }
  return std::make_unique<CSprite>(desc, place.left, place.top, place.right - place.left, place.bottom - place.top,
                                   0.0f);
}

std::shared_ptr<AEmitter> MakeEmitter(const char* name, const core::vec2& at, std::string& why) {
  std::shared_ptr<AEmitter> emitter =
      engine::particles.IsAlive() ? engine::particles->CreateEmitter(name, at.x, at.y, true) : nullptr;
  if (!emitter) why = std::string("no emitter '") + name + "' among the loaded particles";
  return emitter;
}

}  // namespace

// Answers 0, the same as black, when the sprite cache, the texture, the texel or the lock is
// unavailable. The alpha byte is dropped.
uint32_t SpriteTexel(const char* alias, int x, int y) {
  if (!resources::sprites.IsAlive()) return 0;
  const texture_ptr texture = resources::sprites->GetSprite(alias).quad.texture;
  if (!texture || x >= texture->GetImageWidth() || y >= texture->GetImageHeight()) return 0;
  const auto* pixels = static_cast<const uint32_t*>(texture->Lock(true));
  if (!pixels) return 0;
  // Rows are stepped by the texture's width, while the bounds above use the image's, since the
  // texture may be wider than the image in it.
  const uint32_t argb = pixels[y * texture->GetWidth() + x];
  texture->Unlock();
  return argb & 0xFFFFFFu;
}

// Defined here, where CSprite is a complete type, because the unique_ptr members need that to
// delete their sprites.
ParticlesScene::ParticlesScene() = default;
ParticlesScene::~ParticlesScene() = default;

bool ParticlesScene::BuildSprites(std::string& why) {
  // Both sprites are tried before the test, so if both fail, why names the panel's.
  _backdrop = MakeSprite("demo_backdrop", core::rect(0, 0, kWidth, kHeight), why);
  _panel = MakeSprite("demo_grey", kPanel, why);
  if (!_backdrop || !_panel) return false;
  _panel->SetTransparency(kPanelTransparency);
  // One corner texel stands for the whole sprite, so both images have to be a single flat colour
  // for the probes to hold.
  _backdrop_rgb = SpriteTexel("demo_backdrop", 0, 0);
  _grey_rgb = SpriteTexel("demo_grey", 0, 0);
  return true;
}

bool ParticlesScene::BuildEmitters(std::string& why) {
  _smoke = MakeEmitter("smoke", kSmokeAt, why);
  _sparks = MakeEmitter("sparks", kSparksAt, why);
  // Placed by the same formula that Update uses; with no frame counted yet that is angle 0, the
  // point (710, 230).
  _trail = MakeEmitter("trail", TrailPosition(), why);
  return _smoke && _sparks && _trail;
}

// The angle comes from the frame count, not from the dt given to Update. A turn takes 180 frames;
// frame 45 is a quarter of it, at (650, 290), below the centre since y grows downwards.
core::vec2 ParticlesScene::TrailPosition() const {
  const float turn = 2.0f * static_cast<float>(M_PI) * static_cast<float>(_frames) * kStep / kTrailTurnSeconds;
  return core::vec2(kTrailCentre.x + kTrailRadius * std::cos(turn), kTrailCentre.y + kTrailRadius * std::sin(turn));
}

// Needs BuildSprites to have succeeded, as the backdrop and panel are used unchecked; missing
// emitters are skipped.
void ParticlesScene::Update(float dt) {
  ++_frames;
  // True on frames 1, 61, 121 and so on. The remainder on the right keeps the test working for a
  // period of 1, where it would otherwise never match.
  if (_frames % kSparksPeriod == 1 % kSparksPeriod) {
    // Frame 1 uses the emitter as it was created; only later bursts restart it.
    if (_sparks && _frames > 1) _sparks->Start(true);
    _sparks_age = 0;
  } else {
    ++_sparks_age;
  }
  // Placed, not moved: its living particles stay behind where the emitter has been.
  if (_trail) _trail->SetPosition(TrailPosition());
  _backdrop->Update(dt);
  if (_smoke) _smoke->Update(dt);
  if (_sparks) _sparks->Update(dt);
  if (_trail) _trail->Update(dt);
  _panel->Update(dt);
}

// Draw order is back to front. The emitters may be null here because frames are also drawn while
// the particles load.
void ParticlesScene::Render() {
  _backdrop->Render();
  if (_smoke) _smoke->Render();
  if (_sparks) _sparks->Render();
  // The panel follows an additive emitter directly, so any blending the particles left
  // behind would show on it.
  if (_trail) _trail->Render();
  _panel->Render();
}

std::vector<ScenePixel> ParticlesScene::Pixels() const {
  std::vector<ScenePixel> pixels;
  pixels.push_back({20, 20, _backdrop_rgb, 2, "backdrop, top left"});
  pixels.push_back({780, 580, _backdrop_rgb, 2, "backdrop, bottom right"});
  // Away from every emitter: what shows is the grey over the flat backdrop, and nothing else.
  const uint32_t panel = Blend(_grey_rgb, _backdrop_rgb, kPanelAlpha);
  // The panel's centre is (660, 480); the second probe, 8 pixels in from the corner, is (568,
  // 532).
  const int cx = static_cast<int>((kPanel.left + kPanel.right) / 2),
            cy = static_cast<int>((kPanel.top + kPanel.bottom) / 2);
  pixels.push_back({cx, cy, panel, 2, "grey panel alpha-blended over the backdrop, after the additive particles"});
  pixels.push_back({static_cast<int>(kPanel.left) + 8, static_cast<int>(kPanel.bottom) - 8, panel, 2,
                    "grey panel's bottom-left corner, alpha-blended"});
  return pixels;
}

// Regions come and go with the frame: the sparks count only while the burst is at most 12 frames
// old (frames 1 to 13, 61 to 73), and the smoke from frame 90, 1.5 seconds in.
std::vector<SceneRegion> ParticlesScene::Regions() const {
  std::vector<SceneRegion> regions;
  // A young burst: its flash and sparks still crowd the centre.
  if (_sparks_age <= 12)
    regions.push_back({core::rect(kSparksAt.x - 16, kSparksAt.y - 16, kSparksAt.x + 16, kSparksAt.y + 16), true, 0,
                       "sparks burst " + std::to_string(_sparks_age) + " frames old, additive"});
  // Centred on where the last Update put the emitter, so the square moves with the trail.
  const core::vec2 trail = TrailPosition();
  regions.push_back(
      {core::rect(trail.x - 6, trail.y - 6, trail.x + 6, trail.y + 6), true, 0, "trail's newest particles, additive"});
  // The smoke's puffs above its chimney, once the first ones have risen.
  if (_frames >= 90)
    regions.push_back({core::rect(kSmokeAt.x - 20, kSmokeAt.y - 70, kSmokeAt.x + 30, kSmokeAt.y - 20), false,
                       kSmokeLightest, "smoke puffs, alpha-blended"});
  return regions;
}

}  // namespace zant::demo
