/*
 * Hands construction to the engine's transform. Clone goes through the copy constructor, so a copy
 * carries whatever the base class copies.
 */
#include "effects/CIntroTransformEffect.h"

CIntroTransformEffect::CIntroTransformEffect(zant::IEffectTarget* target) : zant::CTransformEffect(target) {}

CIntroTransformEffect::CIntroTransformEffect(const zant::CXmlNode& node, zant::IEffectTarget* target)
    : zant::CTransformEffect(node, target) {}

std::shared_ptr<zant::AEffect> CIntroTransformEffect::Clone() const {
  return std::make_shared<CIntroTransformEffect>(*this);
}
