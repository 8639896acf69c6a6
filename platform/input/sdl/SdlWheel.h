// The wheel movement since the mouse was last polled. SDL reports the wheel only as
// events, which the window's pump takes; the pump hands each one here.
#pragma once

namespace zant::platform {

// `sdl_steps` as SDL reports them; `flipped` when SDL has negated the user's direction.
void AddSdlWheel(int sdl_steps, bool flipped);
// The sum × 120 (+ away from the user), and starts a new sum.
int TakeSdlWheel();

}  // namespace zant::platform
