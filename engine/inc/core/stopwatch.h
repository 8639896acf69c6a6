// Start-up stopwatches: numbered lap timers on the system clock (steady wall time;
// CPU time would under-count a start-up that waits on the disk or the display).
#pragma once

namespace zant::core {

// False when the stopwatch runs already (its stamp is kept).
bool StartTimer(unsigned index);
// Seconds since the last start or lap, and starts the next lap; 0 when never started.
float GetTimerSeconds(unsigned index);

}  // namespace zant::core
