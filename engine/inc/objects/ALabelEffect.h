// The base of the effects that drive a label (typing, scrolling). Instantiating a
// concrete one needs objects/CLabel.h.
#pragma once

#include "objects/ASpecEffect.h"

namespace zant {

class CLabel;

class ALabelEffect : public ASpecEffect<CLabel> {
public:
  ALabelEffect() = default;
  ALabelEffect(const ALabelEffect& other) = default;
};

}  // namespace zant
