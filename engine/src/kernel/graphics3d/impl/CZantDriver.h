// The 3D scene library's video driver over the engine's graphics device: matrices become
// engine transforms, dynamic lights engine lights, a material a render state; indexed
// triangle lists are expanded into one dynamic engine vertex buffer and drawn with
// DrawBuffers. Images, loaders and the mesh manipulator come from the helper device's
// null driver. Nothing here touches GL.
#pragma once

#include <string>
#include <vector>

#include <IFileSystem.h>
#include <IGPUProgrammingServices.h>
#include <ILogger.h>
#include <IMaterialRendererServices.h>
#include <IVideoDriver.h>
#include <SExposedVideoData.h>
#include <SLight.h>
#include <SMaterial.h>
#include <matrix4.h>

#include "kernel/IVertexBuffer.h"
#include "kernel/RenderState.h"

namespace zant {
class IGraphics;
}

namespace irr {
class IrrlichtDevice;
}

namespace irr::video {

// 32 bytes, flexible vertex format 0x112 (XYZ, NORMAL, TEX1): what the driver draws.
struct ZantBridgeVertex {
  // The x to nz fields must stay in this order without gaps: ZantGather fills all six with a
  // single 24-byte copy starting at x.
  f32 x, y, z;
  f32 nx, ny, nz;
  // Filled by a second copy, from offset 28 of the library's vertex.
  f32 u, v;
};
// Eight floats of 4 bytes. The size is also the stride given to CreateVertexBuffer, so padding or
// a new field has to be matched by the vertex format.
static_assert(sizeof(ZantBridgeVertex) == 32, "the bridge vertex is 32 bytes");

// One object plays all three roles: getVideoDriver and getGPUProgrammingServices both return it,
// so the material renderers write to the same _render_state that the draws apply. Indexed triangle
// lists are the only primitives that reach the engine; the other drawing calls are empty. Like
// other counted objects of the library it is released with drop.
class CZantDriver : public IVideoDriver, public IMaterialRendererServices, public IGPUProgrammingServices {
public:
  // Counted in vertices. It sizes the buffer and also serves as the triangle limit per call in
  // getMaximalPrimitiveCount.
  static constexpr int kVertexCapacity = 4000;
  // 0x002 for the position, 0x010 for the normal and 0x100 for one texture pair add up to 0x112.
  // It must change together with ZantBridgeVertex.
  static constexpr uint32_t kVertexFormat = 0x112;
  // Rounded down to whole triangles: 4000 / 3 is 1333, which uses 3999 vertices and leaves one
  // slot empty.
  static constexpr u32 kChunkTriangles = kVertexCapacity / 3;

  // Grabs helper and fs, but not graphics, which the caller must keep alive as long as the driver.
  CZantDriver(const core::dimension2d<u32>& screen_size, io::IFileSystem* fs, zant::IGraphics* graphics,
              IrrlichtDevice* helper);
  ~CZantDriver() override;

  // IVideoDriver
  bool beginScene(bool backBuffer = true, bool zBuffer = true, SColor color = SColor(255, 0, 0, 0),
                  const SExposedVideoData& videoData = SExposedVideoData(), core::rect<s32>* sourceRect = 0) override;
  // Nothing is presented or flushed here. The render mode stays as it was, so it is beginScene
  // that makes the next draw set up its state afresh.
  bool endScene() override { return true; }
  bool queryFeature(E_VIDEO_DRIVER_FEATURE feature) const override;
  void disableFeature(E_VIDEO_DRIVER_FEATURE feature, bool flag = true) override;
  const io::IAttributes& getDriverAttributes() const override;
  bool checkDriverReset() override { return _driver_reset; }
  void setTransform(E_TRANSFORMATION_STATE state, const core::matrix4& mat) override;
  const core::matrix4& getTransform(E_TRANSFORMATION_STATE state) const override;
  u32 getImageLoaderCount() const override;
  IImageLoader* getImageLoader(u32 n) override;
  u32 getImageWriterCount() const override;
  IImageWriter* getImageWriter(u32 n) override;
  void setMaterial(const SMaterial& material) override;
  ITexture* getTexture(const io::path& filename) override;
  ITexture* getTexture(io::IReadFile* file) override;
  ITexture* getTextureByIndex(u32 index) override;
  // Valid indices for getTextureByIndex run below this count. Removing a texture shifts the later
  // ones down by one, so indices should not be kept across removeTexture.
  u32 getTextureCount() const override { return static_cast<u32>(_textures.size()); }
  void renameTexture(ITexture* texture, const io::path& newName) override;
  ITexture* addTexture(const core::dimension2d<u32>& size, const io::path& name,
                       ECOLOR_FORMAT format = ECF_A8R8G8B8) override;
  ITexture* addTexture(const io::path& name, IImage* image, void* mipmapData = 0) override;
  // Textures to render into are not offered; callers must test for null before using the result.
  ITexture* addRenderTargetTexture(const core::dimension2d<u32>&, const io::path& = "rt",
                                   const ECOLOR_FORMAT = ECF_UNKNOWN) override {
    return nullptr;
  }
  void removeTexture(ITexture* texture) override;
  void removeAllTextures() override;
  void removeHardwareBuffer(const scene::IMeshBuffer*) override {}
  void removeAllHardwareBuffers() override {}
  void addOcclusionQuery(scene::ISceneNode*, const scene::IMesh* = 0) override {}
  void removeOcclusionQuery(scene::ISceneNode*) override {}
  void removeAllOcclusionQueries() override {}
  void runOcclusionQuery(scene::ISceneNode*, bool = false) override {}
  void runAllOcclusionQueries(bool = false) override {}
  void updateOcclusionQuery(scene::ISceneNode*, bool = true) override {}
  void updateAllOcclusionQueries(bool = true) override {}
  // The queries above do nothing, so the answer is the largest possible count: a node judged by it
  // counts as visible.
  u32 getOcclusionQueryResult(scene::ISceneNode*) const override { return ~0u; }
  void makeColorKeyTexture(ITexture*, SColor, bool = false) const override {}
  void makeColorKeyTexture(ITexture*, core::position2d<s32>, bool = false) const override {}
  void makeNormalMapTexture(ITexture*, f32 = 1.0f) const override {}
  bool setRenderTarget(ITexture* texture, bool clearBackBuffer = true, bool clearZBuffer = true,
                       SColor color = SColor(0, 0, 0, 0)) override;
  // Refused for each kind of target, like the two overloads beside it.
  bool setRenderTarget(E_RENDER_TARGET, bool = true, bool = true, SColor = SColor(0, 0, 0, 0)) override {
    return false;
  }
  bool setRenderTarget(const core::array<IRenderTarget>& texture, bool clearBackBuffer = true, bool clearZBuffer = true,
                       SColor color = SColor(0, 0, 0, 0)) override;
  void setViewPort(const core::rect<s32>& area) override;
  // The lower-right corner holds the size, so getWidth on this rectangle is the real width only
  // when the upper-left corner is at 0. Read LowerRightCorner.X for the width instead.
  const core::rect<s32>& getViewPort() const override { return _viewport; }
  void drawVertexPrimitiveList(const void* vertices, u32 vertexCount, const void* indexList, u32 primCount,
                               E_VERTEX_TYPE vType = EVT_STANDARD, scene::E_PRIMITIVE_TYPE pType = scene::EPT_TRIANGLES,
                               E_INDEX_TYPE iType = EIT_16BIT) override;
  // The 2D calls, lines, boxes and shadows accept their arguments and draw nothing, so library
  // code that uses them runs on without output.
  void draw2DVertexPrimitiveList(const void*, u32, const void*, u32, E_VERTEX_TYPE = EVT_STANDARD,
                                 scene::E_PRIMITIVE_TYPE = scene::EPT_TRIANGLES, E_INDEX_TYPE = EIT_16BIT) override {}
  void draw3DLine(const core::vector3df&, const core::vector3df&, SColor = SColor(255, 255, 255, 255)) override {}
  void draw3DTriangle(const core::triangle3df&, SColor = SColor(255, 255, 255, 255)) override {}
  void draw3DBox(const core::aabbox3d<f32>&, SColor = SColor(255, 255, 255, 255)) override {}
  void draw2DImage(const ITexture*, const core::position2d<s32>&) override {}
  void draw2DImage(const ITexture*, const core::position2d<s32>&, const core::rect<s32>&, const core::rect<s32>* = 0,
                   SColor = SColor(255, 255, 255, 255), bool = false) override {}
  void draw2DImageBatch(const ITexture*, const core::position2d<s32>&, const core::array<core::rect<s32>>&,
                        const core::array<s32>&, s32 = 0, const core::rect<s32>* = 0,
                        SColor = SColor(255, 255, 255, 255), bool = false) override {}
  void draw2DImageBatch(const ITexture*, const core::array<core::position2d<s32>>&, const core::array<core::rect<s32>>&,
                        const core::rect<s32>* = 0, SColor = SColor(255, 255, 255, 255), bool = false) override {}
  void draw2DImage(const ITexture*, const core::rect<s32>&, const core::rect<s32>&, const core::rect<s32>* = 0,
                   const SColor* const = 0, bool = false) override {}
  void draw2DRectangle(SColor, const core::rect<s32>&, const core::rect<s32>* = 0) override {}
  void draw2DRectangle(const core::rect<s32>&, SColor, SColor, SColor, SColor, const core::rect<s32>* = 0) override {}
  void draw2DRectangleOutline(const core::recti&, SColor = SColor(255, 255, 255, 255)) override {}
  void draw2DLine(const core::position2d<s32>&, const core::position2d<s32>&,
                  SColor = SColor(255, 255, 255, 255)) override {}
  void drawPixel(u32, u32, const SColor&) override {}
  void draw2DPolygon(core::position2d<s32>, f32, SColor = SColor(100, 255, 255, 255), s32 = 10) override {}
  void drawStencilShadowVolume(const core::array<core::vector3df>&, bool = true, u32 = 0) override {}
  void drawStencilShadow(bool = false, SColor = SColor(255, 0, 0, 0), SColor = SColor(255, 0, 0, 0),
                         SColor = SColor(255, 0, 0, 0), SColor = SColor(255, 0, 0, 0)) override {}
  void drawMeshBuffer(const scene::IMeshBuffer* mb) override;
  void drawMeshBufferNormals(const scene::IMeshBuffer*, f32 = 10.f, SColor = 0xffffffff) override {}
  void setFog(SColor color = SColor(0, 255, 255, 255), E_FOG_TYPE fogType = EFT_FOG_LINEAR, f32 start = 50.0f,
              f32 end = 100.0f, f32 density = 0.01f, bool pixelFog = false, bool rangeFog = false) override;
  void getFog(SColor& color, E_FOG_TYPE& fogType, f32& start, f32& end, f32& density, bool& pixelFog,
              bool& rangeFog) override;
  // A fixed answer that is not read from the graphics device.
  ECOLOR_FORMAT getColorFormat() const override { return ECF_R5G6B5; }
  const core::dimension2d<u32>& getScreenSize() const override { return _screen_size; }
  // Equal to the screen size, because setRenderTarget cannot switch away from the screen.
  const core::dimension2d<u32>& getCurrentRenderTargetSize() const override { return _screen_size; }
  s32 getFPS() const override { return 0; }
  // A running total since construction; beginScene does not clear it, and the argument is ignored.
  u32 getPrimitiveCountDrawn(u32 = 0) const override { return _primitives_drawn; }
  void deleteAllDynamicLights() override;
  s32 addDynamicLight(const SLight& light) override;
  // Must agree with the slot test in addDynamicLight, which refuses a light once slot 3 is taken.
  u32 getMaximalDynamicLightAmount() const override { return 4; }
  // Stays one above _last_light, since lights are added one at a time and removed all together.
  u32 getDynamicLightCount() const override { return static_cast<u32>(_lights.size()); }
  const SLight& getDynamicLight(u32 idx) const override;
  // Lights cannot be switched one by one; a light added stays in place until
  // deleteAllDynamicLights.
  void turnLightOn(s32, bool) override {}
  const wchar_t* getName() const override { return L"Zant"; }
  void addExternalImageLoader(IImageLoader* loader) override;
  void addExternalImageWriter(IImageWriter* writer) override;
  // A limit on triangles per call, not on what one buffer fill holds; larger draws within it are
  // split into chunks.
  u32 getMaximalPrimitiveCount() const override { return static_cast<u32>(kVertexCapacity); }
  void setTextureCreationFlag(E_TEXTURE_CREATION_FLAG flag, bool enabled = true) override;
  // True if at least one bit of flag is set.
  bool getTextureCreationFlag(E_TEXTURE_CREATION_FLAG flag) const override { return (_texture_flags & flag) != 0; }
  IImage* createImageFromFile(const io::path& filename) override;
  IImage* createImageFromFile(io::IReadFile* file) override;
  bool writeImageToFile(IImage* image, const io::path& filename, u32 param = 0) override;
  bool writeImageToFile(IImage* image, io::IWriteFile* file, u32 param = 0) override;
  IImage* createImageFromData(ECOLOR_FORMAT format, const core::dimension2d<u32>& size, void* data,
                              bool ownForeignMemory = false, bool deleteMemory = true) override;
  IImage* createImage(ECOLOR_FORMAT format, const core::dimension2d<u32>& size) override;
  IImage* createImage(ECOLOR_FORMAT format, IImage* imageToCopy) override;
  IImage* createImage(IImage* imageToCopy, const core::position2d<s32>& pos,
                      const core::dimension2d<u32>& size) override;
  IImage* createImage(ITexture* texture, const core::position2d<s32>& pos, const core::dimension2d<u32>& size) override;
  void OnResize(const core::dimension2d<u32>& size) override;
  s32 addMaterialRenderer(IMaterialRenderer* renderer, const c8* name = 0) override;
  IMaterialRenderer* getMaterialRenderer(u32 idx) override;
  // Also the index the next addMaterialRenderer call will return.
  u32 getMaterialRendererCount() const override { return static_cast<u32>(_renderers.size()); }
  const c8* getMaterialRendererName(u32 idx) const override;
  void setMaterialRendererName(s32 idx, const c8* name) override;
  io::IAttributes* createAttributesFromMaterial(const SMaterial& material,
                                                io::SAttributeReadWriteOptions* options = 0) override;
  void fillMaterialStructureFromAttributes(SMaterial& outMaterial, io::IAttributes* attributes) override;
  // Holds default values; the data passed to beginScene is not stored in it.
  const SExposedVideoData& getExposedVideoData() override { return _exposed; }
  E_DRIVER_TYPE getDriverType() const override;
  // Not null, though no high-level shader can be made through it: callers learn that from the -1
  // they get back.
  IGPUProgrammingServices* getGPUProgrammingServices() override { return this; }
  scene::IMeshManipulator* getMeshManipulator() override;
  void clearZBuffer() override {}
  // The frame buffer cannot be read back through this driver, so callers must expect null.
  IImage* createScreenShot(ECOLOR_FORMAT = ECF_UNKNOWN, E_RENDER_TARGET = ERT_FRAME_BUFFER) override { return nullptr; }
  ITexture* findTexture(const io::path& filename) override;
  // False tells the caller that the plane was not set.
  bool setClipPlane(u32, const core::plane3df&, bool = false) override { return false; }
  void enableClipPlane(u32, bool) override {}
  void setMinHardwareBufferVertexCount(u32) override {}
  SOverrideMaterial& getOverrideMaterial() override { return _override_material; }
  SMaterial& getMaterial2D() override { return _material_2d; }
  void enableMaterial2D(bool = true) override {}
  core::stringc getVendorInfo() override { return "Zant"; }
  void setAmbientLight(const SColorf&) override {}
  void setAllowZWriteOnTransparent(bool) override {}
  // A fixed limit, the same for width and height, that is not asked of the device.
  core::dimension2du getMaxTextureSize() const override { return {2048, 2048}; }
  void convertColor(const void* sP, ECOLOR_FORMAT sF, s32 sN, void* dP, ECOLOR_FORMAT dF) const override;

  // IMaterialRendererServices
  void setBasicRenderStates(const SMaterial& material, const SMaterial& lastMaterial,
                            bool resetAllRenderstates) override;
  bool setVertexShaderConstant(const c8* name, const f32* floats, int count) override;
  bool setVertexShaderConstant(const c8* name, const bool* bools, int count) override;
  bool setVertexShaderConstant(const c8* name, const s32* ints, int count) override;
  // The form by register number has no result to report a refusal with, so unlike the named
  // setters it neither logs nor answers.
  void setVertexShaderConstant(const f32*, s32, s32 = 1) override {}
  bool setPixelShaderConstant(const c8* name, const f32* floats, int count) override;
  bool setPixelShaderConstant(const c8* name, const bool* bools, int count) override;
  bool setPixelShaderConstant(const c8* name, const s32* ints, int count) override;
  void setPixelShaderConstant(const f32*, s32, s32 = 1) override {}
  // Lets a material renderer that holds only the services interface get back to the driver.
  IVideoDriver* getVideoDriver() override { return this; }

  // IGPUProgrammingServices
  s32 addHighLevelShaderMaterial(const c8*, const c8*, E_VERTEX_SHADER_TYPE, const c8*, const c8*, E_PIXEL_SHADER_TYPE,
                                 const c8*, const c8* = "main", E_GEOMETRY_SHADER_TYPE = EGST_GS_4_0,
                                 scene::E_PRIMITIVE_TYPE = scene::EPT_TRIANGLES,
                                 scene::E_PRIMITIVE_TYPE = scene::EPT_TRIANGLE_STRIP, u32 = 0,
                                 IShaderConstantSetCallBack* = 0, E_MATERIAL_TYPE = EMT_SOLID, s32 = 0,
                                 E_GPU_SHADING_LANGUAGE = EGSL_DEFAULT) override;
  s32 addHighLevelShaderMaterialFromFiles(const io::path&, const c8*, E_VERTEX_SHADER_TYPE, const io::path&, const c8*,
                                          E_PIXEL_SHADER_TYPE, const io::path&, const c8* = "main",
                                          E_GEOMETRY_SHADER_TYPE = EGST_GS_4_0,
                                          scene::E_PRIMITIVE_TYPE = scene::EPT_TRIANGLES,
                                          scene::E_PRIMITIVE_TYPE = scene::EPT_TRIANGLE_STRIP, u32 = 0,
                                          IShaderConstantSetCallBack* = 0, E_MATERIAL_TYPE = EMT_SOLID, s32 = 0,
                                          E_GPU_SHADING_LANGUAGE = EGSL_DEFAULT) override;
  s32 addHighLevelShaderMaterialFromFiles(io::IReadFile*, const c8*, E_VERTEX_SHADER_TYPE, io::IReadFile*, const c8*,
                                          E_PIXEL_SHADER_TYPE, io::IReadFile*, const c8* = "main",
                                          E_GEOMETRY_SHADER_TYPE = EGST_GS_4_0,
                                          scene::E_PRIMITIVE_TYPE = scene::EPT_TRIANGLES,
                                          scene::E_PRIMITIVE_TYPE = scene::EPT_TRIANGLE_STRIP, u32 = 0,
                                          IShaderConstantSetCallBack* = 0, E_MATERIAL_TYPE = EMT_SOLID, s32 = 0,
                                          E_GPU_SHADING_LANGUAGE = EGSL_DEFAULT) override;
  s32 addShaderMaterial(const c8* = 0, const c8* = 0, IShaderConstantSetCallBack* = 0, E_MATERIAL_TYPE = EMT_SOLID,
                        s32 = 0) override {
    return 0;
  }
  s32 addShaderMaterialFromFiles(io::IReadFile*, io::IReadFile*, IShaderConstantSetCallBack* = 0,
                                 E_MATERIAL_TYPE = EMT_SOLID, s32 = 0) override {
    return 0;
  }
  s32 addShaderMaterialFromFiles(const io::path&, const io::path&, IShaderConstantSetCallBack* = 0,
                                 E_MATERIAL_TYPE = EMT_SOLID, s32 = 0) override {
    return 0;
  }

  // What the tests look at.
  zant::IGraphics& GetGraphics() const { return *_graphics; }
  // Between draws this holds the state left by the latest beginScene or SetRenderState3d, not
  // necessarily what the engine has applied.
  const zant::RenderState& GetZantRenderState() const { return _render_state; }
  // layer must lie in 0 to 3. The pointer is borrowed and may be null.
  ITexture* GetCurrentTexture(int layer) const { return _current_textures[layer]; }
  const zant::vertex_buffer_ptr& GetVertexBuffer() const { return _vertex_buffer; }
  int GetRenderMode() const { return _render_mode; }
  // Through the library's logger, which the helper device forwards to the engine log.
  void LogLine(const c8* text, ELOG_LEVEL level) const;

protected:
  // The library's textures are ours: every texture this driver makes comes through here.
  ITexture* createDeviceDependentTexture(IImage* image, const io::path& name);

private:
  // Has to run before the draw applies _render_state, because it is what brings that state in line
  // with _material. False means that the renderer does not want the draw.
  bool SetRenderState3d();
  // Slots are to be changed only through this method, so that each non-null slot holds exactly one
  // reference.
  void SetCurrentTexture(int layer, ITexture* texture);
  // Forgets what was set so far and sets the 3D state again; OnResize ends with it, after the new
  // size is stored.
  void Reset();
  // Takes a reference of its own; the one the caller holds is left untouched.
  void AddToTextures(ITexture* texture);

  // Used without a null test, from the constructor on.
  zant::IGraphics* _graphics;  // not owned
  // Does the image, loader, writer, attribute and mesh manipulator work, so those calls need it to
  // be non-null.
  IrrlichtDevice* _helper;     // counted
  io::IFileSystem* _fs;        // counted

  // The position is the index for getTextureByIndex, and findTexture searches from the front.
  // Names are not kept unique.
  std::vector<ITexture*> _textures;  // counted, sorted by insertion
  // Entry i is the light in engine slot i; the size equals _last_light + 1.
  std::vector<SLight> _lights;
  // An entry's position in _renderers is its material type number, so entries must not be removed
  // or reordered.
  struct RendererEntry {
    IMaterialRenderer* renderer;  // counted
    // Empty when none was given; getMaterialRendererName then falls back to the built-in names.
    std::string name;
  };
  std::vector<RendererEntry> _renderers;
  // Kept as a position plus a size in the lower-right corner, as setViewPort explains.
  core::rect<s32> _viewport;
  core::dimension2d<u32> _screen_size;
  u32 _primitives_drawn = 0;
  // Indexed by feature; false means not disabled, so both supported features start as available.
  bool _features_disabled[EVDF_COUNT] = {};
  // Of the four depth and quality flags at most one is set at a time; setTextureCreationFlag keeps
  // to that.
  u32 _texture_flags = ETCF_ALWAYS_32_BIT | ETCF_CREATE_MIP_MAPS;
  SOverrideMaterial _override_material;
  SMaterial _material_2d;
  SExposedVideoData _exposed;
  // The fog fields start with the same values as setFog's default arguments, so getFog gives
  // sensible answers before setFog is called.
  SColor _fog_color = SColor(0, 255, 255, 255);
  E_FOG_TYPE _fog_type = EFT_FOG_LINEAR;
  f32 _fog_start = 50.0f, _fog_end = 100.0f, _fog_density = 0.01f;
  bool _pixel_fog = false, _range_fog = false;

  int _render_mode = 0;  // 1 after beginScene; 2 once a draw has set the 3D state
  // The latest material from setMaterial. It may be ahead of the engine until the next draw.
  SMaterial _material;
  // The material as of the last SetRenderState3d; comparing it with _material shows whether the
  // renderer has to run again.
  SMaterial _last_material;
  // Starts true so that the first draw runs the full set-up. SetRenderState3d clears it once the
  // renderer has seen it.
  bool _reset_render_states = true;
  ITexture* _current_textures[4] = {};  // counted while current
  // The driver's own copy for each state. getTransform answers from it, and SetRenderState3d
  // resends the first three after beginScene.
  core::matrix4 _transforms[ETS_COUNT];
  int _last_vertex_type = -1;
  // How many texture layers setMaterial looks at. With 1, only layer 0 is bound, the one the draw
  // passes on as texture0.
  u32 _texture_units = 1;
  // The highest engine light slot in use, or -1 for none.
  int _last_light = -1;
  bool _driver_reset = true;
  SColorf _ambient_light{0.0f, 0.0f, 0.0f, 1.0f};
  // Copied from the engine in beginScene, changed by setBasicRenderStates, and applied by each
  // draw just before it submits vertices.
  zant::RenderState _render_state;
  // Rewritten from the start for each chunk, so its contents have no meaning between draws.
  zant::vertex_buffer_ptr _vertex_buffer;
  // Used only by draws above kChunkTriangles. It grows to the largest one seen and is kept, so
  // later draws do not allocate again; entries past the kept triangles are leftovers.
  std::vector<ZantBridgeVertex> _gather;  // the expanded triangles of one draw
};

// graphics has to outlive the returned driver, which the caller releases with drop.
CZantDriver* createZantDriver(const core::dimension2d<u32>& screen_size, io::IFileSystem* fs, zant::IGraphics* graphics,
                              IrrlichtDevice* helper);

}  // namespace irr::video
