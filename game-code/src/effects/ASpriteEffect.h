// The base of the game's effects on a sprite's own colours. They write the sprite
// directly and flag nothing in the effect state; with a target that is not a sprite they
// only advance their clocks.
#pragma once

#include "objects/ASpecEffect.h"
#include "objects/CSprite.h"

class ASpriteEffect : public zant::ASpecEffect<zant::CSprite> {
public:
  explicit ASpriteEffect(zant::IEffectTarget* target = nullptr) : zant::ASpecEffect<zant::CSprite>(target) {}
};
