// The frame loop's clock in whole milliseconds, which game countdowns and animations
// read: ILoop::GetTimeMs, or 0 while no loop exists.
#pragma once

namespace zant {

int GetTimeMs();

}  // namespace zant
