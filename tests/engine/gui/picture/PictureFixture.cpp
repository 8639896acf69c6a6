/*
 * Looks up sprites, styles and emitters by name for the picture tests and fills in the few entries
 * they use. An unknown sprite or style gives a default entry, while an unknown emitter gives null.
 * The constructor fills the sprite cache and locale before it publishes them with the particles
 * system, and the destructor withdraws them.
 */
#include "PictureFixture.h"

#include <algorithm>

#include "kernel/kernel.h"
#include "resources/resources.h"
#include "systems/engine.h"

namespace zant::test {

const SpriteDesc& PictureSprites::GetSprite(const char* alias) {
  if (alias == nullptr) return fallback;
  const auto found = sprites.find(alias);
  return found == sprites.end() ? fallback : found->second;
}

const LabelStyle& PictureLocale::GetStyle(const std::string& alias) const {
  const auto found = styles.find(alias);
  return found == styles.end() ? default_style : found->second;
}

std::shared_ptr<AEmitter> PictureParticles::CreateEmitter(const char* name, float x, float y, bool start) {
  if (name == nullptr || std::find(known.begin(), known.end(), name) == known.end()) return nullptr;
  auto emitter = std::make_shared<PictureEmitter>(name, x, y);
  if (start) emitter->Start(false);
  // Kept for the tests to inspect, so an emitter lives on after its picture until the list is
  // cleared.
  made.push_back(emitter);
  return emitter;
}

PictureFixture::PictureFixture() {
  const texture_ptr texture = kernel::graphics->CreateTexture(64, 64);
  SpriteDesc box;
  box.quad.texture = texture;
  box.texture_size = {64, 64};
  box.source_rect = {0, 0, 16, 8};
  sprites.sprites["box"] = box;
  // Copies the box, so both share one texture and can be batched together.
  SpriteDesc blink = box;
  blink.frames = {{{0, 0, 16, 8}, {}, 0.1f}, {{16, 0, 32, 8}, {}, 0.1f}};
  blink.ani_mode = 8;  // LOOP
  sprites.sprites["blink"] = blink;
  sprites.fallback.quad.texture = texture;
  sprites.fallback.source_rect = {0, 0, 1, 1};
  LabelStyle title;
  title.height = 20.0f;
  title.color = 0xFF112233u;
  locale.styles["title"] = title;
  LabelStyle small;
  small.height = 9.0f;
  locale.styles["small"] = small;

  resources::sprites.Set(core::singleton_ptr<ISpriteCache>(&sprites, &_alive));
  engine::locale.Set(core::singleton_ptr<ILocale>(&locale, &_alive));
  engine::particles.Set(core::singleton_ptr<IParticles>(&particles, &_alive));
}

PictureFixture::~PictureFixture() {
  // Must run here, because the members these globals point at are destroyed right after this body.
  engine::particles.Reset();
  engine::locale.Reset();
  resources::sprites.Reset();
}

}  // namespace zant::test
