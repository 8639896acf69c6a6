// The bridge's material renderers: one for solid materials; every other type has none.
#pragma once

#include <IMaterialRenderer.h>

namespace zant {
class IGraphics;
}

namespace irr::video {

class CZantDriver;

class CZantMaterialRenderer : public IMaterialRenderer {
public:
  CZantMaterialRenderer(zant::IGraphics* graphics, CZantDriver* driver) : _graphics(graphics), _driver(driver) {}

  void OnSetMaterial(const SMaterial&, const SMaterial&, bool, IMaterialRendererServices*) override {}
  bool OnRender(IMaterialRendererServices*, E_VERTEX_TYPE) override { return true; }
  void OnUnsetMaterial() override {}
  bool isTransparent() const override { return false; }
  s32 getRenderCapability() const override { return 0; }

protected:
  zant::IGraphics* _graphics;  // not owned
  CZantDriver* _driver;        // not counted: the driver owns its renderers
};

class CZantMaterialRenderer_SOLID : public CZantMaterialRenderer {
public:
  using CZantMaterialRenderer::CZantMaterialRenderer;
  void OnSetMaterial(const SMaterial& material, const SMaterial& lastMaterial, bool resetAllRenderstates,
                     IMaterialRendererServices* services) override {
    services->setBasicRenderStates(material, lastMaterial, resetAllRenderstates);
  }
};

}  // namespace irr::video
