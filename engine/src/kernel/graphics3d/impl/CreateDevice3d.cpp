/*
 * Builds the scene library's device over the engine's graphics. createDevice fills a parameter
 * block with fixed windowed settings and passes it to createDeviceEx, which constructs the device
 * and rejects it if it has no video driver. The caller receives the first reference and must drop
 * it.
 */
#include "kernel/graphics3d/impl/CreateDevice3d.h"

#include <cstring>

#include <IVideoDriver.h>

#include "kernel/graphics3d/impl/CIrrDeviceZant.h"

namespace zant::kernel_impl {

int DriverTypeOf(const irr::SIrrlichtCreationParameters& params) {
  // The memcpy below fills an int whole, so the sizes must match.
  static_assert(sizeof(params.DriverType) == sizeof(int), "the driver type is an int");
  int type = 0;
  std::memcpy(&type, &params.DriverType, sizeof(type));
  return type;
}

irr::IrrlichtDevice* createDevice(const irr::core::dimension2d<irr::u32>& size, irr::u8 bits, IGraphics* graphics) {
  irr::SIrrlichtCreationParameters params;
  params.DriverType = static_cast<irr::video::E_DRIVER_TYPE>(kZantDriverType);
  params.WindowSize = size;
  params.Bits = bits;
  params.ZBufferBits = 16;
  params.Fullscreen = false;
  params.Stencilbuffer = false;
  params.Vsync = false;
  params.AntiAlias = 0;
  params.WithAlphaChannel = false;
  params.IgnoreInput = false;
  params.Stereobuffer = false;
  params.HighPrecisionFPU = false;
  params.EventReceiver = nullptr;
  params.WindowId = nullptr;
  return createDeviceEx(params, graphics);
}

irr::IrrlichtDevice* createDeviceEx(const irr::SIrrlichtCreationParameters& params, IGraphics* graphics) {
  auto* device = new irr::CIrrDeviceZant(params, graphics);
  // A missing driver is accepted only for EDT_NULL. A device asked for through createDevice has
  // type 7, so there it always means failure.
  if (!device->getVideoDriver() && DriverTypeOf(params) != irr::video::EDT_NULL) {
    // The device is reference counted and starts at one, so this drop deletes it.
    device->drop();
    return nullptr;
  }
  return device;
}

}  // namespace zant::kernel_impl
