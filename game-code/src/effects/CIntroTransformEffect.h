// The intro's own kind of key-frame transform: the engine's transform unchanged, so the
// intro can tell its effects from others; a clone is again an intro transform.
#pragma once

#include <memory>

#include "objects/CTransformEffect.h"

class CIntroTransformEffect : public zant::CTransformEffect {
public:
  explicit CIntroTransformEffect(zant::IEffectTarget* target = nullptr);
  CIntroTransformEffect(const zant::CXmlNode& node, zant::IEffectTarget* target);

  std::shared_ptr<zant::AEffect> Clone() const override;
  // The intro steps its transformations itself, unattached, and reads what they give.
  using zant::CTransformEffect::Apply;
};
