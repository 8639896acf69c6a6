// Kernel start-up and shutdown. CreateKernel builds the OS services and the seven
// kernel parts in order and publishes each through its accessor; DestroyKernel takes
// down, in reverse order, exactly the parts that exist. Each runs once per process.
#pragma once

#include "kernel/KernelDesc.h"

namespace zant {

// A part's fatal failure leaves as core::crush_exception; the parts made before it
// stay until DestroyKernel.
void CreateKernel(const KernelDesc& desc);
void DestroyKernel();

// With true, graphics devices made from now on carry the 3D device bridge (published
// through kernel::graphics3d by CreateKernel); false makes them 3D-free again.
void UseGraphics3dBridge(bool on);

// The OS services alone, on backend (tools that need no kernel).
void CreateOsServices(Backend backend = Backend::Real);
void DestroyOsServices();

}  // namespace zant
