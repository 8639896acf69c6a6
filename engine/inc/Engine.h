// Engine start-up and shutdown. InitEngine builds the kernel, the ten resource caches and
// the eleven engine systems from the start-up record and publishes each through its
// accessor (kernel::, resources::, engine::); ShutdownEngine takes down exactly what
// exists, in reverse order, so it also undoes a start-up that failed half-way and does
// nothing when called again.
//
// The cursor system sets the default cursor when it is made, before the game loads its
// particles (the Magic system starts with the record's script, empty in the game). A
// default cursor with an emitter therefore logs "Particles: fail to create emitter" once;
// whoever loads the particles after the start-up calls
// engine::cursor->RestoreDefaultCursor() afterwards.
#pragma once

#include "EngineDesc.h"

namespace zant {

// Once per process. A fatal failure leaves as core::crush_exception (other exceptions
// pass through); the caller then calls ShutdownEngine.
void InitEngine(const EngineDesc& desc);
void ShutdownEngine();

}  // namespace zant
