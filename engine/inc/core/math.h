// Small numeric helpers shared by the engine and the game.
#pragma once

#include "core/vec2.h"

namespace zant::core {

// Engine angles are in degrees; the maths library wants radians.
inline constexpr float kDegreesToRadians = 0.017453292f;

// Divides v by its length; a zero vector stays as it is.
void Normalize(vec2& v);

float Abs(float x);

// Nearest integer, ties to even (2.5 gives 2, 3.5 gives 4), as the FPU rounds by default.
int Round(float x);

float Sin(float radians);

}  // namespace zant::core
