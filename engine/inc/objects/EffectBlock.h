// What an object keeps while it has effects or a post-effecter: the three effect slots,
// the attached and playing counts, the shared channel record and the post-effecter.
#pragma once

#include <array>
#include <memory>

#include "objects/EffectState.h"

namespace zant {

class AEffect;
class IPostEffecter;

struct EffectBlock {
  static constexpr int slot_count = 3;

  std::array<std::shared_ptr<AEffect>, slot_count> slots;
  unsigned attached_count = 0;
  unsigned playing_count = 0;
  EffectState state;
  // Not owned.
  IPostEffecter* post_effecter = nullptr;
};

}  // namespace zant
