/*
 * Turns the scene library's driver calls into work for the engine's graphics device. setTransform
 * and setMaterial mostly record state; drawVertexPrimitiveList then brings the render state up to
 * date through SetRenderState3d and the material renderer registered for the current type, expands
 * the indexed triangles into the vertex buffer and submits them. beginScene marks the 3D state as
 * not yet set, so the first draw after it sends the transforms and material again. Textures are
 * decoded by the helper device's driver, wrapped, and kept in a counted list that hands out
 * borrowed pointers.
 */
#include "kernel/graphics3d/impl/CZantDriver.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include <IFileSystem.h>
#include <IImage.h>
#include <ILogger.h>
#include <IMeshBuffer.h>
#include <IReadFile.h>
#include <IrrlichtDevice.h>
#include <S3DVertex.h>

#include "kernel/IGraphics.h"
#include "kernel/ITextureWrapper.h"
#include "kernel/SafeLog.h"
#include "kernel/graphics3d/impl/CZantMaterialRenderer.h"
#include "kernel/graphics3d/impl/CZantTexture.h"
#include "kernel/graphics3d/impl/CreateDevice3d.h"
#include "kernel/kernel.h"

namespace irr::video {

namespace {

constexpr const c8* kZantForeignTextureLine = "Fatal Error: Tried to set a texture not owned by this driver.";

// Copies the raw elements in the library's storage order, with no transpose. The byte count comes
// from the destination, so its array must not be larger than the library's sixteen floats.
zant::core::matrix ZantMatrix(const core::matrix4& source) {
  zant::core::matrix result;
  std::memcpy(result.m, source.pointer(), sizeof(result.m));
  return result;
}

void ZantColour(const SColorf& colour, float out[4]) {
  out[0] = colour.r;
  out[1] = colour.g;
  out[2] = colour.b;
  out[3] = colour.a;
}

// 12 bytes of position, 12 of normal, 4 of colour and 8 of texture coordinates. ZantGather reads
// at fixed offsets within these 36 bytes, so a different layout would feed it wrong fields.
static_assert(sizeof(S3DVertex) == 36, "the library's standard vertex is 36 bytes");

// The first 36 bytes of every library vertex type: position, normal, colour, texture.
u32 ZantVertexPitch(E_VERTEX_TYPE type) {
  // The pitch is the full size of the type, so the extra fields of the longer vertices are stepped
  // over. Zero stands for an unknown type and makes the caller skip the draw.
  switch (type) {
    case EVT_STANDARD:
      return sizeof(S3DVertex);
    case EVT_2TCOORDS:
      return sizeof(S3DVertex2TCoords);
    case EVT_TANGENTS:
      return sizeof(S3DVertexTangents);
    default:
      return 0;
  }
}

// Writes the bridge vertices of every triangle whose indices lie below vertex_count, in
// order, and answers how many triangles it kept. Reads nothing outside the arrays.
template <typename Index>
u32 ZantGather(const u8* vertices, u32 pitch, u32 vertex_count, const Index* indices, u32 triangles,
               ZantBridgeVertex* out) {
  u32 kept = 0;
  for (u32 t = 0; t < triangles; ++t) {
    // Triangle t owns indices 3t to 3t+2, so triangle 2 reads entries 6, 7 and 8. Narrow indices
    // are widened to u32 to compare with vertex_count.
    const u32 a = indices[3 * t], b = indices[3 * t + 1], c = indices[3 * t + 2];
    // One bad index drops the whole triangle. out does not move, so the kept triangles stay packed
    // without gaps and the first 3 * kept vertices are valid.
    if (a >= vertex_count || b >= vertex_count || c >= vertex_count) continue;
    for (u32 index : {a, b, c}) {
      // Widened before multiplying, so a large index times the pitch does not wrap at 32 bits.
      const u8* source = vertices + static_cast<size_t>(index) * pitch;
      // Position at 0, normal at 12, colour at 24 (dropped), texture at 28.
      std::memcpy(&out->x, source, 6 * sizeof(f32));
      // The source offset is 28 because the four colour bytes at 24 are skipped; in the bridge
      // vertex the texture pair follows the normal directly, at 24.
      std::memcpy(&out->u, source + 28, 2 * sizeof(f32));
      ++out;
    }
    ++kept;
  }
  return kept;
}

}  // namespace

// graphics must be non-null, since the vertex buffer is created through it here. The viewport
// starts as the full screen, anchored at (0, 0).
CZantDriver::CZantDriver(const core::dimension2d<u32>& screen_size, io::IFileSystem* fs, zant::IGraphics* graphics,
                         IrrlichtDevice* helper)
    : _graphics(graphics),
      _helper(helper),
      _fs(fs),
      _viewport(0, 0, static_cast<s32>(screen_size.Width), static_cast<s32>(screen_size.Height)),
      _screen_size(screen_size) {
  // These references are given back at the end of the destructor; until then the driver may use
  // both objects whatever their other holders do.
  if (_helper) _helper->grab();
  if (_fs) _fs->grab();
  core::stringc line = "Using renderer: ";
  line += core::stringc(getName());
  LogLine(line.c_str(), ELL_INFORMATION);
  // Default pool: the engine remakes the platform buffer on a device reset and keeps ours.
  _vertex_buffer = _graphics->CreateVertexBuffer(kVertexCapacity, sizeof(ZantBridgeVertex), 0, kVertexFormat, 0);
  // The new renderer starts with one reference, addMaterialRenderer takes a second, and the drop
  // leaves the list as sole holder. Being first, it gets index 0, the value of EMT_SOLID;
  // SetRenderState3d looks renderers up by material type.
  auto* solid = new CZantMaterialRenderer_SOLID(_graphics, this);
  addMaterialRenderer(solid);
  solid->drop();
}

// Current textures are released first, then the list's references, then the renderers and the
// buffer. The helper goes last because LogLine reaches the logger through it.
CZantDriver::~CZantDriver() {
  for (ITexture*& texture : _current_textures)
    SetCurrentTexture(static_cast<int>(&texture - _current_textures), nullptr);
  removeAllTextures();
  for (RendererEntry& entry : _renderers) entry.renderer->drop();
  _renderers.clear();
  _vertex_buffer.reset();
  if (_fs) _fs->drop();
  if (_helper) _helper->drop();
}

// Without a helper or a logger the line is dropped silently.
void CZantDriver::LogLine(const c8* text, ELOG_LEVEL level) const {
  if (_helper && _helper->getLogger()) _helper->getLogger()->log(text, level);
}

// The arguments are ignored. Mode 1 makes the next SetRenderState3d resend transforms and
// material, and the copy of the engine's current state is the base the material's fields are
// written over.
bool CZantDriver::beginScene(bool, bool, SColor, const SExposedVideoData&, core::rect<s32>*) {
  _render_mode = 1;
  _render_state = _graphics->GetCurrentRenderState();
  return true;
}

// Features other than these two are reported as missing, whatever disableFeature was told. After
// disableFeature(EVDF_MIP_MAP) the answer for mip maps is false, which also stops
// setTextureCreationFlag from enabling them.
bool CZantDriver::queryFeature(E_VIDEO_DRIVER_FEATURE feature) const {
  if (feature != EVDF_BILINEAR_FILTER && feature != EVDF_MIP_MAP) return false;
  return !_features_disabled[feature];
}

// The value indexes an array of EVDF_COUNT entries, so others are ignored. A true flag means
// disabled; false turns the feature back on.
void CZantDriver::disableFeature(E_VIDEO_DRIVER_FEATURE feature, bool flag) {
  if (feature >= 0 && feature < EVDF_COUNT) _features_disabled[feature] = flag;
}

// Returns a reference into the helper's driver, so it is valid only while that driver lives.
const io::IAttributes& CZantDriver::getDriverAttributes() const {
  return _helper->getVideoDriver()->getDriverAttributes();
}

// Each valid matrix is stored, but only view, world and projection (0, 1 and 2) go to the engine
// at once, numbered one higher: projection is sent as 3. Texture matrices are only stored.
void CZantDriver::setTransform(E_TRANSFORMATION_STATE state, const core::matrix4& mat) {
  if (state < 0 || state >= ETS_COUNT) return;
  _transforms[state] = mat;
  if (state <= ETS_PROJECTION) _graphics->SetTransform(static_cast<int>(state) + 1, ZantMatrix(mat));
}

const core::matrix4& CZantDriver::getTransform(E_TRANSFORMATION_STATE state) const {
  // An out-of-range state is clamped to the nearest slot, so the returned reference points at a
  // stored matrix in each case.
  return _transforms[std::clamp<int>(state, 0, ETS_COUNT - 1)];
}

u32 CZantDriver::getImageLoaderCount() const { return _helper->getVideoDriver()->getImageLoaderCount(); }
IImageLoader* CZantDriver::getImageLoader(u32 n) { return _helper->getVideoDriver()->getImageLoader(n); }
u32 CZantDriver::getImageWriterCount() const { return _helper->getVideoDriver()->getImageWriterCount(); }
IImageWriter* CZantDriver::getImageWriter(u32 n) { return _helper->getVideoDriver()->getImageWriter(n); }
// Loaders land in the helper's driver, the one that decodes images for getTexture and
// createImageFromFile, so a loader added here takes part in texture loading.
void CZantDriver::addExternalImageLoader(IImageLoader* loader) {
  _helper->getVideoDriver()->addExternalImageLoader(loader);
}
void CZantDriver::addExternalImageWriter(IImageWriter* writer) {
  _helper->getVideoDriver()->addExternalImageWriter(writer);
}

// layer must lie in 0 to 3; it is not checked here. Setting the texture a slot already holds
// changes no count.
void CZantDriver::SetCurrentTexture(int layer, ITexture* texture) {
  ITexture*& slot = _current_textures[layer];
  if (slot == texture) return;
  // A current texture holds a reference, so one its owner releases is never drawn freed.
  if (texture) texture->grab();
  // The new texture is grabbed before the old one is dropped, so an object whose life hangs on the
  // old texture survives the exchange.
  if (slot) slot->drop();
  slot = texture;
}

// Only records the material; SetRenderState3d hands it to a renderer at the next draw. The limit
// of 4 is the size of the current texture array.
void CZantDriver::setMaterial(const SMaterial& material) {
  _material = material;
  for (u32 i = 0; i < _texture_units && i < 4; ++i) {
    ITexture* texture = material.getTexture(i);
    // A null texture empties the slot. A texture of another driver is logged and the slot keeps
    // what it held, because the draw code relies on the type of what is bound.
    if (!texture || static_cast<int>(texture->getDriverType()) == zant::kernel_impl::kZantDriverType)
      SetCurrentTexture(static_cast<int>(i), texture);
    else
      LogLine(kZantForeignTextureLine, ELL_ERROR);
    setTransform(static_cast<E_TRANSFORMATION_STATE>(ETS_TEXTURE_0 + i), material.TextureLayer[i].getTextureMatrix());
  }
}

// Compares exact paths in insertion order, so of two textures with the same name the older one is
// found. The pointer is borrowed.
ITexture* CZantDriver::findTexture(const io::path& filename) {
  for (ITexture* texture : _textures)
    if (texture->getName().getPath() == filename) return texture;
  return nullptr;
}

void CZantDriver::AddToTextures(ITexture* texture) {
  // The list's own reference. The caller still holds the one it had and must drop it if it was
  // only creating the texture.
  texture->grab();
  _textures.push_back(texture);
}

// Looks under the absolute path first and then under the name as given. Textures loaded below are
// named with the plain filename, so the second lookup is the one that finds them again.
ITexture* CZantDriver::getTexture(const io::path& filename) {
  const io::path name = _fs ? _fs->getAbsolutePath(filename) : filename;
  if (ITexture* texture = findTexture(name)) return texture;
  if (ITexture* texture = findTexture(filename)) return texture;

  // Read through the engine's file system (pak, then loose files), never the library's.
  zant::read_data_ptr data = zant::kernel::fs.IsAlive() ? zant::kernel::fs->ReadFile(filename.c_str()) : nullptr;
  // The memory file takes its length as a signed 32-bit number, so anything above INT_MAX is
  // turned away like a missing file: a warning and null.
  if (!data || data->GetSize() > static_cast<unsigned>(INT_MAX)) {
    core::stringc line = "Could not open file of texture: ";
    line += filename;
    LogLine(line.c_str(), ELL_WARNING);
    return nullptr;
  }
  // A stream that has not cached its file hands out no data pointer: read it whole.
  std::vector<u8> bytes;
  const void* memory = data->GetData();
  if (!memory) {
    bytes.resize(data->GetSize());
    if (data->Read(bytes.data(), static_cast<unsigned>(bytes.size())) != bytes.size()) bytes.clear();
    memory = bytes.data();
  }
  // The memory file only reads: the cast away from const is safe.
  io::IReadFile* file =
      _fs->createMemoryReadFile(const_cast<void*>(memory), static_cast<s32>(data->GetSize()), filename, false);
  ITexture* texture = file ? getTexture(file) : nullptr;
  // The memory file was created with false for taking over the memory, so this drop leaves the
  // bytes to data and bytes, both still alive here.
  if (file) file->drop();
  return texture;
}

// The file's name is the cache key: when a texture of that name is listed, the file is not read.
// Otherwise the helper's driver decodes it, and an unknown or broken format ends in a warning and
// null.
ITexture* CZantDriver::getTexture(io::IReadFile* file) {
  if (!file) return nullptr;
  if (ITexture* texture = findTexture(file->getFileName())) return texture;
  IImage* image = _helper->getVideoDriver()->createImageFromFile(file);
  if (!image) {
    core::stringc line = "Could not load texture: ";
    line += file->getFileName();
    LogLine(line.c_str(), ELL_WARNING);
    return nullptr;
  }
  ITexture* texture = createDeviceDependentTexture(image, file->getFileName());
  // The image was only needed to build the texture, and the reference from createImageFromFile is
  // ours to release.
  image->drop();
  if (!texture) return nullptr;
  AddToTextures(texture);
  // Creation gave one reference and the list added one; after this drop the list's is the only one
  // left. The caller gets a borrowed pointer and must grab it to keep it past removeTexture.
  texture->drop();
  return texture;
}

ITexture* CZantDriver::getTextureByIndex(u32 index) { return index < _textures.size() ? _textures[index] : nullptr; }

// A null texture is ignored. Later lookups by the new name find the texture; the old name no
// longer does.
void CZantDriver::renameTexture(ITexture* texture, const io::path& newName) {
  // The name is a field of the texture object itself, which is not const: the library's
  // own drivers rename through the same reference.
  if (texture) const_cast<io::SNamedPath&>(texture->getName()).setPath(newName);
}

ITexture* CZantDriver::addTexture(const core::dimension2d<u32>& size, const io::path& name, ECOLOR_FORMAT format) {
  // Tested before the image is made, so a nameless request allocates nothing.
  if (name.size() == 0) return nullptr;
  IImage* image = createImage(format, size);
  if (!image) return nullptr;
  ITexture* texture = addTexture(name, image);
  image->drop();
  return texture;
}

// Does not look for an existing texture: adding the same name twice lists two, and findTexture
// answers the first. The mipmap data is ignored, and the result is borrowed from the list.
ITexture* CZantDriver::addTexture(const io::path& name, IImage* image, void*) {
  if (name.size() == 0 || !image) return nullptr;
  ITexture* texture = createDeviceDependentTexture(image, name);
  if (!texture) return nullptr;
  AddToTextures(texture);
  texture->drop();
  return texture;
}

// The caller receives the new object's one reference and has to drop it once the list holds its
// own.
ITexture* CZantDriver::createDeviceDependentTexture(IImage* image, const io::path& name) {
  return new CZantTexture(image, name, this, _graphics);
}

// The pointer is only compared until it is found, so null or a texture not in the list is left
// alone. A removed texture that is still current lives on through its slot's reference.
void CZantDriver::removeTexture(ITexture* texture) {
  auto found = std::find(_textures.begin(), _textures.end(), texture);
  if (found == _textures.end()) return;
  _textures.erase(found);
  texture->drop();
}

void CZantDriver::removeAllTextures() {
  std::vector<ITexture*> textures;
  // The list is emptied before the first drop, so code that runs while a texture is destroyed
  // finds no half-released entries in it.
  textures.swap(_textures);
  for (ITexture* texture : textures) texture->drop();
}

// No target is ever switched, so each call answers false. The type check only decides whether the
// foreign texture error is logged.
bool CZantDriver::setRenderTarget(ITexture* texture, bool, bool, SColor) {
  if (texture && static_cast<int>(texture->getDriverType()) != zant::kernel_impl::kZantDriverType)
    LogLine(kZantForeignTextureLine, ELL_ERROR);
  return false;
}

bool CZantDriver::setRenderTarget(const core::array<IRenderTarget>& targets, bool, bool, SColor) {
  // Each entry is checked, so several foreign textures give several log lines.
  for (u32 i = 0; i < targets.size(); ++i) {
    ITexture* texture = targets[i].RenderTexture;
    if (texture && static_cast<int>(texture->getDriverType()) != zant::kernel_impl::kZantDriverType)
      LogLine(kZantForeignTextureLine, ELL_ERROR);
  }
  return false;
}

// An area from (10, 20) to (110, 70) is sent to the engine as position (10, 20) and size 100 by
// 50, and stored as a rectangle with the corners (10, 20) and (100, 50).
void CZantDriver::setViewPort(const core::rect<s32>& area) {
  const s32 width = area.LowerRightCorner.X - area.UpperLeftCorner.X;
  const s32 height = area.LowerRightCorner.Y - area.UpperLeftCorner.Y;
  _graphics->SetViewport(area.UpperLeftCorner.X, area.UpperLeftCorner.Y, width, height);
  // The lower-right fields hold the width and height, not the edges: callers rely on it.
  _viewport = core::rect<s32>(area.UpperLeftCorner.X, area.UpperLeftCorner.Y, width, height);
}

bool CZantDriver::SetRenderState3d() {
  // True for the first draw after beginScene. The view, world and projection matrices are sent
  // again from the stored copies, and extended is set again because beginScene replaced the whole
  // render state.
  if (_render_mode != 2) {
    for (int state = ETS_VIEW; state <= ETS_PROJECTION; ++state)
      _graphics->SetTransform(state + 1, ZantMatrix(_transforms[state]));
    _render_state.extended = true;
    _reset_render_states = true;
  }
  const u32 type = static_cast<u32>(_material.MaterialType);
  const u32 last_type = static_cast<u32>(_last_material.MaterialType);
  // Drawing again with an equal material skips the renderer's set-up; _render_state still holds
  // the values from the previous draw.
  if (_reset_render_states || _material != _last_material) {
    // The old renderer is released only between draws of the same scene and only when the type
    // changes. OnUnsetMaterial must come before the new renderer's OnSetMaterial.
    if (_render_mode == 2 && type != last_type && last_type < _renderers.size())
      _renderers[last_type].renderer->OnUnsetMaterial();
    if (type < _renderers.size())
      _renderers[type].renderer->OnSetMaterial(_material, _last_material, _reset_render_states, this);
  }
  // A type without a registered renderer does not stop the draw; it goes ahead with the render
  // state as it stands. A renderer that answers false makes the caller skip it.
  const bool answer = type < _renderers.size()
                          ? _renderers[type].renderer->OnRender(this, static_cast<E_VERTEX_TYPE>(_last_vertex_type))
                          : true;
  // Recorded after the renderers ran, since both the comparison and OnSetMaterial need the
  // previous material.
  _last_material = _material;
  _reset_render_states = false;
  _render_mode = 2;
  return answer;
}

void CZantDriver::drawVertexPrimitiveList(const void* vertices, u32 vertexCount, const void* indexList, u32 primCount,
                                          E_VERTEX_TYPE vType, scene::E_PRIMITIVE_TYPE pType, E_INDEX_TYPE iType) {
  // The limit is 4000 triangles per call, more than one buffer fill holds. A draw of exactly 4000
  // passes and is split into chunks of 1333, 1333, 1333 and 1.
  if (primCount > getMaximalPrimitiveCount()) {
    char line[128];
    std::snprintf(line, sizeof(line), "Could not draw triangles, too many primitives(%u), maximum is %u.", primCount,
                  getMaximalPrimitiveCount());
    LogLine(line, ELL_ERROR);
    return;
  }
  // Counts what was asked for, before the tests below, so triangles of a skipped draw are
  // included.
  _primitives_drawn += primCount;
  if (vertexCount == 0 || primCount == 0 || !vertices || !indexList) return;
  // The state is brought up to date before the primitive type is tested, so a call with another
  // type draws nothing but still applies its material.
  if (!SetRenderState3d() || pType != scene::EPT_TRIANGLES) return;

  const u32 pitch = ZantVertexPitch(vType);
  if (pitch == 0) {
    zant::log::Debug("3D draw skipped: unknown vertex type %d.", static_cast<int>(vType));
    return;
  }
  const auto* vertex_bytes = static_cast<const u8*>(vertices);
  // Every index type other than 32-bit is read as 16-bit.
  const bool wide = iType == EIT_32BIT;
  // Gathers the triangles whose three indices lie inside the vertex array; a corrupt
  // mesh's others are dropped.
  auto gather = [&](ZantBridgeVertex* out) {
    return wide ? ZantGather(vertex_bytes, pitch, vertexCount, static_cast<const u32*>(indexList), primCount, out)
                : ZantGather(vertex_bytes, pitch, vertexCount, static_cast<const u16*>(indexList), primCount, out);
  };
  auto report_dropped = [&](u32 kept) {
    if (kept != primCount)
      zant::log::Debug("3D draw: %u triangles with indices past %u vertices dropped.", primCount - kept, vertexCount);
  };
  // Comes after the state update, so a missing buffer costs only the drawing.
  if (!_vertex_buffer) return;

  zant::BufferBatch batch;
  batch.vertices = _vertex_buffer;
  batch.kind = 1;
  // Each lock fills the buffer from its start, so each batch begins at 0.
  batch.first_quad = 0;
  batch.render_state = 0;
  ITexture* current = _current_textures[0];
  // The driver type is tested before the cast. With no texture bound, texture0 keeps the value a
  // new batch has.
  if (current && static_cast<int>(current->getDriverType()) == zant::kernel_impl::kZantDriverType) {
    if (auto* wrapper = dynamic_cast<zant::ITextureWrapper*>(current)) batch.texture0 = wrapper->GetEngineTexture();
  }

  // Applied once for the whole draw; the chunks below differ only in their vertices and count.
  _graphics->ApplyRenderState(_render_state);
  if (primCount <= kChunkTriangles) {
    // Fits the buffer: gathered straight into it.
    auto* locked = static_cast<ZantBridgeVertex*>(_vertex_buffer->Lock(0, 0, 0));
    // A failed lock abandons the draw, with nothing to unlock.
    if (!locked) return;
    const u32 kept = gather(locked);
    // Unlocked before the test for zero triangles, so no path leaves the buffer locked.
    _vertex_buffer->Unlock();
    report_dropped(kept);
    if (kept == 0) return;
    // The count is in triangles, not vertices.
    batch.count = static_cast<int>(kept);
    _graphics->DrawBuffers(batch);
    return;
  }
  // The buffer holds 4000 vertices: larger draws go in chunks of whole triangles.
  if (_gather.size() < 3 * static_cast<size_t>(primCount)) _gather.resize(3 * static_cast<size_t>(primCount));
  // Gathering the whole draw first packs out the dropped triangles, so each chunk but the last is
  // full. With nothing kept the loop does not run.
  const u32 kept = gather(_gather.data());
  report_dropped(kept);
  // With 3000 triangles kept, first takes the values 0, 1333 and 2666 and count is 1333, 1333 and
  // 334.
  for (u32 first = 0; first < kept; first += kChunkTriangles) {
    const u32 count = std::min(kChunkTriangles, kept - first);
    void* locked = _vertex_buffer->Lock(0, 0, 0);
    // Chunks submitted before a failed lock stay drawn; the rest of the mesh is left out.
    if (!locked) return;
    std::memcpy(locked, &_gather[3 * static_cast<size_t>(first)],
                3 * static_cast<size_t>(count) * sizeof(ZantBridgeVertex));
    _vertex_buffer->Unlock();
    batch.count = static_cast<int>(count);
    // Must be issued before the next round, which locks the buffer and overwrites the same
    // vertices.
    _graphics->DrawBuffers(batch);
  }
}

void CZantDriver::drawMeshBuffer(const scene::IMeshBuffer* mb) {
  if (!mb) return;
  // Integer division leaves out an incomplete last triangle: 7 indices give 2 triangles.
  drawVertexPrimitiveList(mb->getVertices(), mb->getVertexCount(), mb->getIndices(), mb->getIndexCount() / 3,
                          mb->getVertexType(), scene::EPT_TRIANGLES, mb->getIndexType());
}

void CZantDriver::setFog(SColor color, E_FOG_TYPE fogType, f32 start, f32 end, f32 density, bool pixelFog,
                         bool rangeFog) {
  // The values are kept for getFog to return; no engine call is made here.
  _fog_color = color;
  _fog_type = fogType;
  _fog_start = start;
  _fog_end = end;
  _fog_density = density;
  _pixel_fog = pixelFog;
  _range_fog = rangeFog;
}

void CZantDriver::getFog(SColor& color, E_FOG_TYPE& fogType, f32& start, f32& end, f32& density, bool& pixelFog,
                         bool& rangeFog) {
  color = _fog_color;
  fogType = _fog_type;
  start = _fog_start;
  end = _fog_end;
  density = _fog_density;
  pixelFog = _pixel_fog;
  rangeFog = _range_fog;
}

void CZantDriver::deleteAllDynamicLights() {
  // _last_light is -1 when there are no lights, so the loop then does nothing. Resetting it
  // together with _lights makes the next light take slot 0 again.
  for (int i = 0; i <= _last_light; ++i) _graphics->DisableLight(i);
  _last_light = -1;
  _lights.clear();
}

s32 CZantDriver::addDynamicLight(const SLight& light) {
  // Slots run from 0 to 3, so a fifth light is refused with -1 and nothing is stored.
  if (_last_light >= 3) return -1;
  _lights.push_back(light);
  ++_last_light;
  zant::LightDesc desc;
  ZantColour(light.AmbientColor, desc.ambient);
  ZantColour(light.DiffuseColor, desc.diffuse);
  ZantColour(light.SpecularColor, desc.specular);
  desc.attenuation[0] = light.Attenuation.X;
  desc.attenuation[1] = light.Attenuation.Y;
  desc.attenuation[2] = light.Attenuation.Z;
  desc.outer_cone = light.OuterCone;
  desc.inner_cone = light.InnerCone;
  desc.falloff = light.Falloff;
  desc.position[0] = light.Position.X;
  desc.position[1] = light.Position.Y;
  desc.position[2] = light.Position.Z;
  desc.direction[0] = light.Direction.X;
  desc.direction[1] = light.Direction.Y;
  desc.direction[2] = light.Direction.Z;
  desc.range = light.Radius;
  // Spot lights become 2 and directional ones 3; point lights and unknown types become 1.
  switch (light.Type) {
    case ELT_SPOT:
      desc.type = 2;
      break;
    case ELT_DIRECTIONAL:
      desc.type = 3;
      break;
    default:
      desc.type = 1;
      break;
  }
  // _last_light is both the engine slot and the handle returned, and it equals the light's index
  // in _lights.
  _graphics->SetLight(desc, _last_light);
  return _last_light;
}

const SLight& CZantDriver::getDynamicLight(u32 idx) const {
  // Static, so the reference returned for a bad index stays valid after the call.
  static const SLight kNoLight;
  return idx < _lights.size() ? _lights[idx] : kNoLight;
}

// The flags start with 32-bit and mip maps set. Enabling ETCF_ALWAYS_16_BIT first clears the
// 32-bit flag, then sets its own. Disabling clears only the given flag, so none of the four may be
// left.
void CZantDriver::setTextureCreationFlag(E_TEXTURE_CREATION_FLAG flag, bool enabled) {
  if (flag == ETCF_CREATE_MIP_MAPS && !queryFeature(EVDF_MIP_MAP)) enabled = false;
  if (enabled && (flag == ETCF_ALWAYS_16_BIT || flag == ETCF_ALWAYS_32_BIT || flag == ETCF_OPTIMIZED_FOR_QUALITY ||
                  flag == ETCF_OPTIMIZED_FOR_SPEED)) {
    // These four exclude each other.
    _texture_flags &=
        ~(ETCF_ALWAYS_16_BIT | ETCF_ALWAYS_32_BIT | ETCF_OPTIMIZED_FOR_QUALITY | ETCF_OPTIMIZED_FOR_SPEED);
  }
  _texture_flags = enabled ? (_texture_flags | flag) : (_texture_flags & ~static_cast<u32>(flag));
}

IImage* CZantDriver::createImageFromFile(const io::path& filename) {
  return _helper->getVideoDriver()->createImageFromFile(filename);
}
IImage* CZantDriver::createImageFromFile(io::IReadFile* file) {
  return _helper->getVideoDriver()->createImageFromFile(file);
}
bool CZantDriver::writeImageToFile(IImage* image, const io::path& filename, u32 param) {
  return _helper->getVideoDriver()->writeImageToFile(image, filename, param);
}
bool CZantDriver::writeImageToFile(IImage* image, io::IWriteFile* file, u32 param) {
  return _helper->getVideoDriver()->writeImageToFile(image, file, param);
}
IImage* CZantDriver::createImageFromData(ECOLOR_FORMAT format, const core::dimension2d<u32>& size, void* data,
                                         bool ownForeignMemory, bool deleteMemory) {
  return _helper->getVideoDriver()->createImageFromData(format, size, data, ownForeignMemory, deleteMemory);
}
IImage* CZantDriver::createImage(ECOLOR_FORMAT format, const core::dimension2d<u32>& size) {
  return _helper->getVideoDriver()->createImage(format, size);
}
IImage* CZantDriver::createImage(ECOLOR_FORMAT format, IImage* imageToCopy) {
  return _helper->getVideoDriver()->createImage(format, imageToCopy->getDimension());
}
// Makes an image of the requested size in the source's format and copies the rectangle starting at
// pos into its origin. The caller owns the result, and null is passed on if it could not be made.
IImage* CZantDriver::createImage(IImage* imageToCopy, const core::position2d<s32>& pos,
                                 const core::dimension2d<u32>& size) {
  IImage* image = _helper->getVideoDriver()->createImage(imageToCopy->getColorFormat(), size);
  if (image) imageToCopy->copyTo(image, core::position2d<s32>(0, 0), core::rect<s32>(pos, size));
  return image;
}
// Reading pixels back from a texture is not offered; callers must expect null.
IImage* CZantDriver::createImage(ITexture*, const core::position2d<s32>&, const core::dimension2d<u32>&) {
  return nullptr;
}

void CZantDriver::OnResize(const core::dimension2d<u32>& size) {
  // A viewport that covered the old screen grows with it: 800 by 600 on an 800 by 600 screen
  // becomes 1024 by 768 after such a resize. One of another size is kept.
  if (_viewport.getWidth() == static_cast<s32>(_screen_size.Width) &&
      _viewport.getHeight() == static_cast<s32>(_screen_size.Height))
    _viewport = core::rect<s32>(core::position2d<s32>(0, 0), core::dimension2di(size));
  // Replaced only after the test above, which needs the old size.
  _screen_size = size;
  Reset();
}

void CZantDriver::Reset() {
  LogLine("Resetting Zant device.", ELL_INFORMATION);
  _driver_reset = true;
  // Makes the SetRenderState3d call below run the renderer's set-up even if the material has not
  // changed.
  _reset_render_states = true;
  _last_vertex_type = -1;
  // Gives back the slots' references; a texture is bound again when setMaterial next names it.
  for (int layer = 0; layer < 4; ++layer) SetCurrentTexture(layer, nullptr);
  SetRenderState3d();
  setAmbientLight(_ambient_light);
}

// The returned index is the material type number under which SetRenderState3d finds the renderer.
// The list takes its own reference, so the caller still drops the one it holds; a null renderer
// gives -1.
s32 CZantDriver::addMaterialRenderer(IMaterialRenderer* renderer, const c8* name) {
  if (!renderer) return -1;
  renderer->grab();
  _renderers.push_back({renderer, name ? name : ""});
  return static_cast<s32>(_renderers.size() - 1);
}

IMaterialRenderer* CZantDriver::getMaterialRenderer(u32 idx) {
  return idx < _renderers.size() ? _renderers[idx].renderer : nullptr;
}

// A name given explicitly wins; an empty one falls back to the library's table for the built-in
// types, and null follows for later indices. The pointer refers to the stored string, so a rename
// or a newly added renderer may invalidate it.
const c8* CZantDriver::getMaterialRendererName(u32 idx) const {
  if (idx >= _renderers.size()) return nullptr;
  if (!_renderers[idx].name.empty()) return _renderers[idx].name.c_str();
  return idx < EMT_ONETEXTURE_BLEND + 1 ? sBuiltInMaterialTypeNames[idx] : nullptr;
}

void CZantDriver::setMaterialRendererName(s32 idx, const c8* name) {
  if (idx >= 0 && static_cast<u32>(idx) < _renderers.size() && name) _renderers[idx].name = name;
}

io::IAttributes* CZantDriver::createAttributesFromMaterial(const SMaterial& material,
                                                           io::SAttributeReadWriteOptions* options) {
  return _helper->getVideoDriver()->createAttributesFromMaterial(material, options);
}

void CZantDriver::fillMaterialStructureFromAttributes(SMaterial& outMaterial, io::IAttributes* attributes) {
  _helper->getVideoDriver()->fillMaterialStructureFromAttributes(outMaterial, attributes);
}

// setMaterial, setRenderTarget and the draw compare a texture's driver type with this same number
// to tell their own textures from foreign ones.
E_DRIVER_TYPE CZantDriver::getDriverType() const {
  return static_cast<E_DRIVER_TYPE>(zant::kernel_impl::kZantDriverType);
}

scene::IMeshManipulator* CZantDriver::getMeshManipulator() { return _helper->getVideoDriver()->getMeshManipulator(); }

void CZantDriver::convertColor(const void* sP, ECOLOR_FORMAT sF, s32 sN, void* dP, ECOLOR_FORMAT dF) const {
  _helper->getVideoDriver()->convertColor(sP, sF, sN, dP, dF);
}

// Fills _render_state from the material; the engine sees it when the draw calls ApplyRenderState.
// The previous material and the reset flag are not needed, because the fields are written without
// comparing them first.
void CZantDriver::setBasicRenderStates(const SMaterial& material, const SMaterial&, bool) {
  zant::RenderState& state = _render_state;
  state.ambient = material.AmbientColor.color;
  state.diffuse = material.DiffuseColor.color;
  state.specular_color = material.SpecularColor.color;
  state.emissive = material.EmissiveColor.color;
  state.power = material.Shininess;
  // Wireframe wins when both flags are set; without either the value is 3, for filled triangles.
  state.fill_mode = material.Wireframe ? 2 : material.PointCloud ? 1 : 3;
  state.shade_mode = material.GouraudShading ? 2 : 1;
  state.lighting = material.Lighting;
  // Only on or off is carried over: 0 turns the depth test off, 1 and 2 turn it on, and other
  // values leave the state as it was.
  if (material.ZBuffer == 0)
    state.z_enable = false;
  else if (material.ZBuffer == 1 || material.ZBuffer == 2)
    state.z_enable = true;
  const E_MATERIAL_TYPE type = material.MaterialType;
  // These four transparent types do not write depth even when the material asks for it, so what is
  // drawn later behind them is not hidden by them.
  state.z_write = material.ZWriteEnable && type != EMT_TRANSPARENT_ADD_COLOR && type != EMT_TRANSPARENT_ALPHA_CHANNEL &&
                  type != EMT_TRANSPARENT_VERTEX_ALPHA && type != EMT_TRANSPARENT_REFLECTION_2_LAYER;
  // Front-face culling wins when both flags are set; with neither, both sides are drawn.
  state.cull_mode = material.FrontfaceCulling ? 2 : material.BackfaceCulling ? 3 : 1;
  state.alpha_blend = true;
  state.SetBlendFunc(1, 5, 6);
}

namespace {
// Shared by the six named constant setters: logs the refusal and answers false. The cast is needed
// because getLogger is not a const method.
bool ZantNoHlsl(const IrrlichtDevice* helper) {
  if (helper && const_cast<IrrlichtDevice*>(helper)->getLogger())
    const_cast<IrrlichtDevice*>(helper)->getLogger()->log("Cannot set constant, no HLSL supported in D3D8",
                                                          ELL_INFORMATION);
  return false;
}
}  // namespace

bool CZantDriver::setVertexShaderConstant(const c8*, const f32*, int) { return ZantNoHlsl(_helper); }
bool CZantDriver::setVertexShaderConstant(const c8*, const bool*, int) { return ZantNoHlsl(_helper); }
bool CZantDriver::setVertexShaderConstant(const c8*, const s32*, int) { return ZantNoHlsl(_helper); }
bool CZantDriver::setPixelShaderConstant(const c8*, const f32*, int) { return ZantNoHlsl(_helper); }
bool CZantDriver::setPixelShaderConstant(const c8*, const bool*, int) { return ZantNoHlsl(_helper); }
bool CZantDriver::setPixelShaderConstant(const c8*, const s32*, int) { return ZantNoHlsl(_helper); }

namespace {
constexpr const c8* kZantNoHighLevelShaders = "High level shader materials not available (yet) in this driver, sorry";
}  // namespace

// Every argument is ignored and -1 says that no material was made; the two overloads that read
// from files do the same without opening them.
s32 CZantDriver::addHighLevelShaderMaterial(const c8*, const c8*, E_VERTEX_SHADER_TYPE, const c8*, const c8*,
                                            E_PIXEL_SHADER_TYPE, const c8*, const c8*, E_GEOMETRY_SHADER_TYPE,
                                            scene::E_PRIMITIVE_TYPE, scene::E_PRIMITIVE_TYPE, u32,
                                            IShaderConstantSetCallBack*, E_MATERIAL_TYPE, s32, E_GPU_SHADING_LANGUAGE) {
  LogLine(kZantNoHighLevelShaders, ELL_WARNING);
  return -1;
}

s32 CZantDriver::addHighLevelShaderMaterialFromFiles(const io::path&, const c8*, E_VERTEX_SHADER_TYPE, const io::path&,
                                                     const c8*, E_PIXEL_SHADER_TYPE, const io::path&, const c8*,
                                                     E_GEOMETRY_SHADER_TYPE, scene::E_PRIMITIVE_TYPE,
                                                     scene::E_PRIMITIVE_TYPE, u32, IShaderConstantSetCallBack*,
                                                     E_MATERIAL_TYPE, s32, E_GPU_SHADING_LANGUAGE) {
  LogLine(kZantNoHighLevelShaders, ELL_WARNING);
  return -1;
}

s32 CZantDriver::addHighLevelShaderMaterialFromFiles(io::IReadFile*, const c8*, E_VERTEX_SHADER_TYPE, io::IReadFile*,
                                                     const c8*, E_PIXEL_SHADER_TYPE, io::IReadFile*, const c8*,
                                                     E_GEOMETRY_SHADER_TYPE, scene::E_PRIMITIVE_TYPE,
                                                     scene::E_PRIMITIVE_TYPE, u32, IShaderConstantSetCallBack*,
                                                     E_MATERIAL_TYPE, s32, E_GPU_SHADING_LANGUAGE) {
  LogLine(kZantNoHighLevelShaders, ELL_WARNING);
  return -1;
}

// The caller owns the one reference the new driver starts with and ends its life by dropping it.
CZantDriver* createZantDriver(const core::dimension2d<u32>& screen_size, io::IFileSystem* fs, zant::IGraphics* graphics,
                              IrrlichtDevice* helper) {
  return new CZantDriver(screen_size, fs, graphics, helper);
}

}  // namespace irr::video
