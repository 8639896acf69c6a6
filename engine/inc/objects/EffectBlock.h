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
  // The effect the running pass is processing, held by its slot rather than by the pass:
  // when it leaves its slot meanwhile, the slot's reference moves to running_hold, which
  // keeps it alive until it returns. A pass thus counts no references.
  AEffect* running = nullptr;
  std::shared_ptr<AEffect> running_hold;
};

}  // namespace zant
