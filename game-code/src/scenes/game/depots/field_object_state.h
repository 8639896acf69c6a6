// The states a field object (chip, lock, freeze, tile) can be drawn in, and what one
// state of one object type looks like. The field-object files name the states by their
// exact upper-case words.
#pragma once

#include <cstdint>
#include <string>

#include "core/vec2.h"

// The values are what level files and saves know; they do not follow the names' usual order.
enum FieldObjectState : int {
  FIELD_STATE_NONE = -1,
  DEFAULT = 0,
  CREATE = 1,
  DEAD = 2,
  FLIGHT = 3,
  EXPLOSION = 4,
  STOP = 5,
  SELECT = 6,
  LIGHTWAVE = 7,
  GLOW = 8,
  PRE_SUPER = 9,
  SUPER = 10,
  POST_SUPER = 11,
  POST_SUPER_2 = 12,
};

constexpr unsigned kFieldObjectStateCount = 13;

struct FieldObjectStateDesc {
  bool defined = false;  // never applied while false
  std::string sprite;
  std::string emitter;
  std::string sprite_2;
  // For the sprites when they are made; an axis that is not above 0 keeps the sprite's own.
  zant::core::vec2 size;
  // Bit j: state j of the same type is defined and names another alias for that part.
  uint32_t sprite_differs = 0;
  uint32_t emitter_differs = 0;
  uint32_t sprite_2_differs = 0;
  std::string switch_sound;
  std::string switch_effect;
};

// The state of an exact (case-sensitive) name; FIELD_STATE_NONE for any other text.
FieldObjectState ParseFieldObjectState(const std::string& name);
// "DEFAULT" .. "POST_SUPER_2"; "" outside 0..12.
const char* FieldObjectStateName(int state);
