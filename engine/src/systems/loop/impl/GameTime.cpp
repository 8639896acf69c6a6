/*
 * Reads the engine loop's millisecond time, or 0 while no loop is alive.
 */
#include "systems/GameTime.h"

#include "systems/ILoop.h"
#include "systems/engine.h"

namespace zant {

int GetTimeMs() { return engine::loop.IsAlive() ? engine::loop->GetTimeMs() : 0; }

}  // namespace zant
