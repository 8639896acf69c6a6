// Creation of the 3D scene library's device over the engine. In zant::kernel_impl, not
// irr: the library exports its own createDevice/createDeviceEx with C linkage, and a call
// meant for ours could silently reach them.
#pragma once

#include <SIrrCreationParameters.h>
#include <dimension2d.h>

namespace irr {
class IrrlichtDevice;
}

namespace zant {
class IGraphics;
}

namespace zant::kernel_impl {

// The bridge driver's type: beyond the library's own driver types.
inline constexpr int kZantDriverType = 7;

// The parameters' driver type as a number. Read as raw bytes: the bridge's own types lie
// beyond the library's enumeration, where a plain load is undefined.
int DriverTypeOf(const irr::SIrrlichtCreationParameters& params);

irr::IrrlichtDevice* createDevice(const irr::core::dimension2d<irr::u32>& size, irr::u8 bits, IGraphics* graphics);
// Null when the parameters name a driver that cannot be made here (any type but the null
// driver's 0 that leaves the device without a driver).
irr::IrrlichtDevice* createDeviceEx(const irr::SIrrlichtCreationParameters& params, IGraphics* graphics);

}  // namespace zant::kernel_impl
