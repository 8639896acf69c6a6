// The graphics device's 3D part: owns the 3D scene library's device over the engine.
#pragma once

#include <memory>

#include "kernel/IGraphics3d.h"

namespace zant {
class IGraphics;
}

namespace zant::kernel_impl {

class CGraphics3d : public IGraphics3d {
public:
  CGraphics3d(int width, int height, int bpp, IGraphics* graphics);
  ~CGraphics3d() override;
  CGraphics3d(const CGraphics3d&) = delete;
  CGraphics3d& operator=(const CGraphics3d&) = delete;

  irr::IrrlichtDevice* GetDevice() override { return _device; }
  void RunDevice() override;

private:
  irr::IrrlichtDevice* _device = nullptr;  // owned: dropped at destruction
};

// The graphics device's 3D factory (kernel_impl::SetGraphics3dFactory): the bridge over
// the graphics device being made.
std::unique_ptr<IGraphics3d> CreateGraphics3d(int width, int height, int bpp, IGraphics& graphics);

}  // namespace zant::kernel_impl
