/*
 * Plays effects at given points, each named by an alias for either a sprite or a particle emitter.
 * Add starts an effect at once or, given a delay, puts it in the waiting list. Update advances the
 * running effects, drops the finished ones and then starts the requests that have come due.
 * Sprites are drawn before emitters, and HasAny also counts requests still waiting.
 */
#include "scenes/game/gamefield/explosion_list.h"

#include "objects/AEmitter.h"
#include "objects/CSprite.h"
#include "resources/ISpriteCache.h"
#include "resources/resources.h"
#include "systems/IParticles.h"
#include "systems/engine.h"

namespace {

// A delay counted down by float steps lands a hair either side of zero: 30 steps of
// 1/60 s must let out a request of 0.5 s, not 31.
constexpr float kDelaySlack = 1e-5f;

}  // namespace

CExplosionList::CExplosionList() = default;

CExplosionList::~CExplosionList() {
  _waiting.clear();
  _sprites.clear();
  _emitters.clear();
}

void CExplosionList::Add(float x, float y, const std::string& alias, float scale, float delay) {
  if (alias.empty()) return;
  if (delay > 0.0f) {
    _waiting.push_back({x, y, alias, scale, delay});
    return;
  }
  AddNow(x, y, alias, scale);
}

void CExplosionList::AddNow(float x, float y, const std::string& alias, float scale) {
  // A sprite wins when the alias names both kinds; scale is not used for it.
  if (zant::resources::sprites.Get() && zant::resources::sprites->HasSprite(alias)) {
    // Width and height 0 take the description's.
    auto sprite = std::make_shared<zant::CSprite>(zant::resources::sprites->GetSprite(alias), x, y, 0.0f, 0.0f, 0.0f);
    if (sprite->HasAnimation()) sprite->PlayAnimation();
    _sprites.push_back(std::move(sprite));
    return;
  }
  if (!zant::engine::particles.Get()) return;
  std::shared_ptr<zant::AEmitter> emitter = zant::engine::particles->CreateEmitter(alias, x, y, true);
  if (!emitter) return;
  // A scale of 0 leaves the emitter at the scale it was created with.
  if (scale != 0.0f) emitter->SetScale(scale, scale);
  _emitters.push_back(std::move(emitter));
}

void CExplosionList::Update(float dt) {
  for (auto it = _sprites.begin(); it != _sprites.end();) {
    (*it)->Update(dt);
    // An erase returns the next element, so the loop steps on only when the sprite is kept.
    it = (*it)->IsAnimationPlaying() ? it + 1 : _sprites.erase(it);
  }
  for (auto it = _emitters.begin(); it != _emitters.end();) {
    (*it)->Update(dt);
    it = (*it)->IsEmitting() ? it + 1 : _emitters.erase(it);
  }
  if (_waiting.empty()) return;
  // Taken out first: adding may not touch the list being walked.
  std::vector<Waiting> due;
  for (auto it = _waiting.begin(); it != _waiting.end();) {
    it->delay_left -= dt;
    if (it->delay_left <= kDelaySlack) {
      due.push_back(std::move(*it));
      it = _waiting.erase(it);
    } else {
      ++it;
    }
  }
  // Runs after the loops above, so a new effect gets its first step in the next Update.
  for (const Waiting& request : due) AddNow(request.x, request.y, request.alias, request.scale);
}

void CExplosionList::Render() {
  for (const auto& sprite : _sprites) sprite->Render();
  for (const auto& emitter : _emitters) emitter->Render();
}

bool CExplosionList::HasAny() const { return !_sprites.empty() || !_emitters.empty() || !_waiting.empty(); }

void CExplosionList::Clear() {
  _waiting.clear();
  _sprites.clear();
  _emitters.clear();
}
