// What an animation's owner hands out: the slot that holds (and owns) its animation.
#pragma once

namespace zant {

template <typename Owner>
class AAnimation;

template <typename Owner>
class IAnimationBinder {
public:
  virtual AAnimation<Owner>*& AnimationSlot() = 0;
  virtual ~IAnimationBinder() = default;
};

}  // namespace zant
