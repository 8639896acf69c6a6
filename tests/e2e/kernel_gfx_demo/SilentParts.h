// Audio and input parts that do nothing, for a kernel whose real ones do not exist yet.
#pragma once

#include "kernel/KernelFactory.h"

namespace zant::demo {

// The engine's own parts, with silent audio and input.
kernel_impl::KernelFactory FactoryWithSilentAudioAndInput();

}  // namespace zant::demo
