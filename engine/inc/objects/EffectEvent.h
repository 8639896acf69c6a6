// One moment at which an effect fires an event, and where the event goes.
#pragma once

#include "core/variant.h"

namespace zant {

struct EffectEvent {
  enum kind_type : int {
    // To the effect's target, OnEffectEvent(event_id, param, param2).
    target_event = 1,
    // To engine::observers, Notify(event_id, param, param2).
    observers_event = 2,
    // To engine::media: param, as text, is played as a sound alias.
    media_command = 3,
  };

  // On the effect's own time line (seconds, or a fraction of the duration for the
  // transform effect).
  float time = 0.0f;
  int kind = 0;
  int event_id = 0;
  core::variant param;
  core::variant param2;
};

}  // namespace zant
