/*
 * Runs the graphics device interface on CPU memory. State-changing calls go to _model, which
 * decides the result, and then to Record or RecordWith, which log the call with that result while
 * recording is on. Adapter queries are answered from _facts and are not logged. Lock calls
 * reported through the model's link land in the same log. Draws copy the vertices they use into
 * the log and leave the pixels alone, while Clear writes colour into the target. CreateDevice and
 * Reset build the surfaces first and then hand the model raw pointers to them.
 */
#include "platform/graphics/headless/CRecordingGraphicsDevice.h"

#include <algorithm>

#include "platform/graphics/CMemoryIndexBuffer.h"
#include "platform/graphics/CMemoryTexture.h"
#include "platform/graphics/CMemoryVertexBuffer.h"
#include "platform/window/IPlatformWindow.h"

namespace zant::platform {
namespace {

// Fills the rectangle of `viewport` in an image of `width` pixels a row.
void FillRect(uint32_t* pixels, int width, const Viewport& viewport, uint32_t value) {
  // No clipping happens here, so the viewport must lie inside the image. With width 640 and a
  // viewport at x 10, y 2, the first pixel written is 2 * 640 + 10 = 1290.
  for (int y = viewport.y; y < viewport.y + viewport.height; ++y) {
    uint32_t* row = pixels + static_cast<size_t>(y) * static_cast<size_t>(width);
    std::fill(row + viewport.x, row + viewport.x + viewport.width, value);
  }
}

}  // namespace

// Facts not set here, such as d24s8 and the memory sizes, keep the defaults of AdapterFacts. The
// listed modes are all X8R8G8B8, so EnumAdapterModes finds nothing for another format until a test
// changes the facts.
AdapterFacts CRecordingGraphicsDevice::DefaultFacts() {
  AdapterFacts facts;
  facts.identifier = AdapterIdentifier{"Recording graphics device", "recording", 0, 0};
  facts.caps = DeviceCaps{4096, 4096, kCaps3AlphaFullscreenFlipOrDiscard, 0};
  facts.desktop = DisplayMode{1920, 1080, 60, kFormatX8R8G8B8};
  for (const auto& size : {std::pair{640, 480}, {800, 600}, {1024, 768}, {1280, 720}, {1280, 1024}, {1920, 1080}})
    facts.modes.push_back(DisplayMode{size.first, size.second, 60, kFormatX8R8G8B8});
  return facts;
}

CRecordingGraphicsDevice::CRecordingGraphicsDevice(WindowSize drawable, IPlatformWindow* window)
    : _facts(DefaultFacts()), _drawable(drawable), _window(window) {
  // Negative sizes become zero because BackBufferPixels casts them to size_t, where -1 would turn
  // into a huge count.
  _back_buffer.width = std::max(drawable.width, 0);
  _back_buffer.height = std::max(drawable.height, 0);
  _model.Link()->backend = this;
  // Record takes an rvalue, so the const call is copied into a temporary first. The lambda holds a
  // bare this, which is why the destructor has to unhook it.
  _model.Link()->on_lock = [this](const LockCall& call, DeviceResult result) { Record(LockCall(call), result); };
}

// The link is a shared_ptr passed to every texture, buffer and surface made here, so it can
// outlive the device. Clearing the callback keeps a late lock from calling Record on a destroyed
// object.
CRecordingGraphicsDevice::~CRecordingGraphicsDevice() { _model.Link()->on_lock = nullptr; }

// Hands the result back so a caller can log and return in one expression. Callers have already run
// the model by the time this is entered, so switching recording off drops the log entry but not
// the state change.
DeviceResult CRecordingGraphicsDevice::Record(DeviceCall&& call, DeviceResult result) {
  if (_recording) _calls.push_back({std::move(call), result});
  return result;
}

std::vector<std::string> CRecordingGraphicsDevice::Printed() const {
  std::vector<std::string> printed;
  printed.reserve(_calls.size());
  for (const RecordedCall& recorded : _calls) {
    std::string line = ToString(recorded.call);
    if (recorded.result != DeviceResult::Ok) line += std::string(" -> ") + DeviceResultName(recorded.result);
    printed.push_back(std::move(line));
  }
  return printed;
}

DeviceResult CRecordingGraphicsDevice::GetAdapterDisplayMode(DisplayMode* mode) {
  // Both failures leave *mode untouched, and a null pointer is reported ahead of the simulated
  // NotAvailable.
  if (mode == nullptr) return DeviceResult::InvalidCall;
  if (_facts.display_mode_fails) return DeviceResult::NotAvailable;
  *mode = _facts.desktop;
  return DeviceResult::Ok;
}

std::vector<DisplayMode> CRecordingGraphicsDevice::EnumAdapterModes(uint32_t format) {
  std::vector<DisplayMode> modes;
  for (const DisplayMode& mode : _facts.modes)
    if (mode.format == format) modes.push_back(mode);
  return modes;
}

bool CRecordingGraphicsDevice::CheckDepthStencilFormat(uint32_t adapter_format, uint32_t depth_format) {
  if (adapter_format != kFormatX8R8G8B8 && adapter_format != kFormatA8R8G8B8) return false;
  // D24S8 depends on the facts while D16 is granted for either accepted adapter format, so with
  // d24s8 false a caller has only D16 left.
  if (depth_format == kFormatD24S8) return _facts.d24s8;
  return depth_format == kFormatD16;
}

void CRecordingGraphicsDevice::MakeSurfaces(const PresentParameters& parameters) {
  // Each dimension falls back to the drawable by itself: asking for 800×0 on a 1024×768 drawable
  // gives 800×768.
  const int width = parameters.back_buffer_width > 0 ? parameters.back_buffer_width : _drawable.width;
  const int height = parameters.back_buffer_height > 0 ? parameters.back_buffer_height : _drawable.height;
  const std::shared_ptr<DeviceLink>& link = _model.Link();
  _back_buffer_surface = std::make_unique<CMemorySurface>(
      link, SurfaceDesc{kFormatX8R8G8B8, kUsageRenderTarget, kPoolDefault, width, height}, nullptr, 0, true);
  // Dropped before the test, so parameters without an automatic depth buffer leave this null, and
  // null is what the model is then given.
  _depth_surface.reset();
  if (parameters.enable_auto_depth_stencil) {
    _depth_surface = std::make_unique<CMemorySurface>(
        link, SurfaceDesc{parameters.auto_depth_stencil_format, kUsageDepthStencil, kPoolDefault, width, height},
        nullptr, 0, true);
  }
  _back_buffer.width = width;
  _back_buffer.height = height;
  // Old pixels have to go even when the count stays the same: 640×480 and 480×640 both need
  // 307200, so BackBufferPixels would take the stale ones for current. Until the next clear the
  // new buffer reads as kAlphaOpaque throughout.
  _back_buffer.pixels.clear();
  _back_buffer_fill = kAlphaOpaque;
  if (_window != nullptr) _window->SetBackBufferSize({width, height});
}

DeviceResult CRecordingGraphicsDevice::CreateDevice(const PresentParameters& parameters, uint32_t behaviour_flags) {
  const DeviceResult allowed = _model.CheckCreate(parameters);
  // A refused create touches neither the surfaces nor the model, but is still logged below with
  // its result.
  if (allowed == DeviceResult::Ok) {
    MakeSurfaces(parameters);
    _model.Create(parameters, _back_buffer_surface.get(), _depth_surface.get());
  }
  return Record(CreateDeviceCall{parameters, behaviour_flags}, allowed);
}

DeviceResult CRecordingGraphicsDevice::TestCooperativeLevel() {
  return Record(TestCooperativeLevelCall{}, _model.CooperativeLevel());
}

DeviceResult CRecordingGraphicsDevice::Reset(const PresentParameters& parameters) {
  const DeviceResult allowed = _model.CheckReset();
  if (allowed == DeviceResult::Ok) {
    // The model's state points at the old surfaces until CompleteReset swaps in the new ones.
    // Holding them in locals keeps those pointers valid meanwhile; they are freed at the end of
    // this block.
    std::unique_ptr<CMemorySurface> old_back_buffer = std::move(_back_buffer_surface);
    std::unique_ptr<CMemorySurface> old_depth = std::move(_depth_surface);
    MakeSurfaces(parameters);
    _model.CompleteReset(parameters, _back_buffer_surface.get(), _depth_surface.get());
  }
  return Record(ResetCall{parameters}, allowed);
}

void CRecordingGraphicsDevice::ReleaseDevice() {
  // The model lets go first, because its state holds raw pointers to the two surfaces freed next.
  _model.Release();
  _back_buffer_surface.reset();
  _depth_surface.reset();
  Record(ReleaseDeviceCall{}, DeviceResult::Ok);
}

std::unique_ptr<IDeviceTexture> CRecordingGraphicsDevice::CreateTexture(int width, int height, int levels,
                                                                        uint32_t usage, uint32_t format, uint32_t pool,
                                                                        DeviceResult* result) {
  DeviceResult why = DeviceResult::Ok;
  // Zero levels is accepted and only a negative count refused. Size limits come from _facts, so a
  // test can lower them; with the default facts a width of 4096 passes and 4097 gives InvalidCall.
  // Render targets must be in the default pool.
  if (!_model.HasDevice() || width <= 0 || height <= 0 || levels < 0 || !CMemoryTexture::IsSupportedFormat(format) ||
      width > _facts.caps.max_texture_width || height > _facts.caps.max_texture_height ||
      ((usage & kUsageRenderTarget) != 0 && pool != kPoolDefault)) {
    why = DeviceResult::InvalidCall;
  }
  Record(CreateTextureCall{width, height, levels, usage, format, pool}, why);
  if (why != DeviceResult::Ok) return FailCreation<IDeviceTexture>(result, why);
  if (result != nullptr) *result = DeviceResult::Ok;
  return std::make_unique<CMemoryTexture>(_model.Link(), width, height, levels, usage, format, pool);
}

std::unique_ptr<IDeviceSurface> CRecordingGraphicsDevice::CreateDepthStencilSurface(int width, int height,
                                                                                    uint32_t format,
                                                                                    DeviceResult* result) {
  DeviceResult why = DeviceResult::Ok;
  if (!_model.HasDevice() || width <= 0 || height <= 0 || (format != kFormatD24S8 && format != kFormatD16)) {
    why = DeviceResult::InvalidCall;
  }
  Record(CreateDepthStencilSurfaceCall{width, height, format}, why);
  if (why != DeviceResult::Ok) return FailCreation<IDeviceSurface>(result, why);
  if (result != nullptr) *result = DeviceResult::Ok;
  // The caller owns this surface, unlike the automatic depth buffer, which stays in
  // _depth_surface.
  return std::make_unique<CMemorySurface>(
      _model.Link(), SurfaceDesc{format, kUsageDepthStencil, kPoolDefault, width, height}, nullptr, 0, false);
}

std::unique_ptr<IDeviceVertexBuffer> CRecordingGraphicsDevice::CreateVertexBuffer(uint32_t size, uint32_t usage,
                                                                                  uint32_t fvf, uint32_t pool,
                                                                                  DeviceResult* result) {
  // The conditional operator binds last, so the whole "no device or zero size" test selects
  // InvalidCall.
  const DeviceResult why = !_model.HasDevice() || size == 0 ? DeviceResult::InvalidCall : DeviceResult::Ok;
  Record(CreateVertexBufferCall{size, usage, fvf, pool}, why);
  if (why != DeviceResult::Ok) return FailCreation<IDeviceVertexBuffer>(result, why);
  if (result != nullptr) *result = DeviceResult::Ok;
  return std::make_unique<CMemoryVertexBuffer>(_model.Link(), size, usage, fvf, pool);
}

std::unique_ptr<IDeviceIndexBuffer> CRecordingGraphicsDevice::CreateIndexBuffer(uint32_t size, uint32_t usage,
                                                                                uint32_t pool, DeviceResult* result) {
  const DeviceResult why = !_model.HasDevice() || size == 0 ? DeviceResult::InvalidCall : DeviceResult::Ok;
  Record(CreateIndexBufferCall{size, usage, pool}, why);
  if (why != DeviceResult::Ok) return FailCreation<IDeviceIndexBuffer>(result, why);
  if (result != nullptr) *result = DeviceResult::Ok;
  return std::make_unique<CMemoryIndexBuffer>(_model.Link(), size, usage, pool);
}

DeviceResult CRecordingGraphicsDevice::SetRenderTarget(IDeviceSurface* surface) {
  // The model runs while Record's arguments are evaluated, here and in the setters that follow, so
  // a refused call is logged too, with the model's answer.
  return Record(SetRenderTargetCall{surface}, _model.SetRenderTarget(surface));
}

DeviceResult CRecordingGraphicsDevice::SetDepthStencilSurface(IDeviceSurface* surface) {
  return Record(SetDepthStencilSurfaceCall{surface}, _model.SetDepthStencilSurface(surface));
}

DeviceResult CRecordingGraphicsDevice::SetRenderState(uint32_t state, uint32_t value) {
  return Record(SetRenderStateCall{state, value}, _model.SetRenderState(state, value));
}

DeviceResult CRecordingGraphicsDevice::SetTextureStageState(int stage, uint32_t type, uint32_t value) {
  return Record(SetTextureStageStateCall{stage, type, value}, _model.SetTextureStageState(stage, type, value));
}

DeviceResult CRecordingGraphicsDevice::SetSamplerState(int sampler, uint32_t type, uint32_t value) {
  return Record(SetSamplerStateCall{sampler, type, value}, _model.SetSamplerState(sampler, type, value));
}

DeviceResult CRecordingGraphicsDevice::SetTransform(uint32_t kind, const Matrix& matrix) {
  return Record(SetTransformCall{kind, matrix}, _model.SetTransform(kind, matrix));
}

DeviceResult CRecordingGraphicsDevice::SetViewport(const Viewport& viewport) {
  return Record(SetViewportCall{viewport}, _model.SetViewport(viewport));
}

DeviceResult CRecordingGraphicsDevice::SetMaterial(const Material& material) {
  return Record(SetMaterialCall{material}, _model.SetMaterial(material));
}

DeviceResult CRecordingGraphicsDevice::SetLight(int index, const Light& light) {
  return Record(SetLightCall{index, light}, _model.SetLight(index, light));
}

DeviceResult CRecordingGraphicsDevice::LightEnable(int index, bool enable) {
  return Record(LightEnableCall{index, enable}, _model.LightEnable(index, enable));
}

DeviceResult CRecordingGraphicsDevice::SetTexture(int stage, IDeviceTexture* texture) {
  return Record(SetTextureCall{stage, texture}, _model.SetTexture(stage, texture));
}

DeviceResult CRecordingGraphicsDevice::SetFvf(uint32_t fvf) { return Record(SetFvfCall{fvf}, _model.SetFvf(fvf)); }

DeviceResult CRecordingGraphicsDevice::SetStreamSource(IDeviceVertexBuffer* buffer, uint32_t stride) {
  return Record(SetStreamSourceCall{buffer, stride}, _model.SetStreamSource(buffer, stride));
}

DeviceResult CRecordingGraphicsDevice::SetIndices(IDeviceIndexBuffer* buffer) {
  return Record(SetIndicesCall{buffer}, _model.SetIndices(buffer));
}

DeviceResult CRecordingGraphicsDevice::SetGammaRamp(const GammaRamp& ramp) {
  const DeviceResult result = _model.SetGammaRamp(ramp);
  // The lambda is called only while recording, which spares the copy of the ramp otherwise. The
  // model has already taken the ramp above, whichever way recording is set.
  return RecordWith([&] { return SetGammaRampCall{ramp}; }, result);
}

DeviceResult CRecordingGraphicsDevice::BeginScene() { return Record(BeginSceneCall{}, _model.BeginScene()); }

DeviceResult CRecordingGraphicsDevice::EndScene() { return Record(EndSceneCall{}, _model.EndScene()); }

// Only a colour clear changes memory. Depth and stencil values are passed to the log and stored
// nowhere else.
DeviceResult CRecordingGraphicsDevice::Clear(uint32_t flags, Argb colour, float z, uint32_t stencil) {
  const DeviceResult allowed = _model.CheckClear(flags);
  // The null device draws no pixels, so it fills none either: a frame's clear would
  // otherwise cost more than the whole engine frame it measures.
  if (allowed == DeviceResult::Ok && (flags & kClearTarget) != 0 && _recording) {
    const DeviceState& state = _model.State();
    if (state.target == _back_buffer_surface.get()) {
      const Viewport& area = state.viewport;
      if (area.x == 0 && area.y == 0 && area.width == _back_buffer.width && area.height == _back_buffer.height) {
        // The whole buffer one colour: kept as that colour until someone looks.
        _back_buffer_fill = colour | kAlphaOpaque;
        // Pixels left by an earlier partial clear must be dropped, or BackBufferPixels would find
        // the right count and return them instead of the new colour.
        _back_buffer.pixels.clear();
      } else {
        // BackBufferPixels first lays down the last whole-buffer colour if no pixels exist yet.
        // After a full clear to blue, a red clear through a 100×100 viewport therefore leaves blue
        // around the red square.
        FillRect(BackBufferPixels(), _back_buffer.width, area, colour | kAlphaOpaque);
      }
    } else if (auto* surface = dynamic_cast<CMemorySurface*>(state.target); surface && surface->Texture()) {
      CMemoryTexture* texture = surface->Texture();
      // The pixels are BGRA bytes, so one 0xAARRGGBB value per pixel on this little-endian machine.
      const Argb value = texture->Format() == kFormatX8R8G8B8 ? colour | kAlphaOpaque : colour;
      // Formats other than X8R8G8B8 keep the alpha given in colour, so a texture can be cleared to
      // transparent. Rows are stepped by the texture's own width, not the back buffer's.
      FillRect(reinterpret_cast<uint32_t*>(texture->Pixels(0)), texture->Width(0), state.viewport, value);
    }
  }
  return Record(ClearCall{flags, colour, z, stencil}, allowed);
}

// Call this only after the model has allowed the draw: the stream is dereferenced and the range
// read without checks. The bytes are copied, so rewriting the buffer later does not alter the log.
DrawnData CRecordingGraphicsDevice::Drawn(uint32_t start_vertex, uint32_t count) const {
  const DeviceState& state = _model.State();
  DrawnData drawn;
  drawn.fvf = state.fvf;
  drawn.stride = state.stride;
  drawn.texture = state.textures[0];
  const uint8_t* bytes = static_cast<const CMemoryVertexBuffer*>(state.stream)->Bytes();
  // With start_vertex 4, count 6 and stride 24, this copies 144 bytes from offset 96.
  const size_t begin = static_cast<size_t>(start_vertex) * state.stride;
  drawn.vertices.assign(bytes + begin, bytes + begin + static_cast<size_t>(count) * state.stride);
  return drawn;
}

DeviceResult CRecordingGraphicsDevice::DrawPrimitive(uint32_t type, uint32_t start_vertex, uint32_t primitive_count) {
  // Checked outside the lambda, so the result is the same with recording off.
  const DeviceResult allowed = _model.CheckDraw(type, start_vertex, primitive_count);
  return RecordWith(
      [&] {
        DrawPrimitiveCall call{type, start_vertex, primitive_count, {}};
        // A refused draw is logged with empty data, since its range may lie outside the buffer.
        // Two triangles of a list give a count of 6.
        if (allowed == DeviceResult::Ok) call.drawn = Drawn(start_vertex, VerticesFor(type, primitive_count));
        return call;
      },
      allowed);
}

DeviceResult CRecordingGraphicsDevice::DrawIndexedPrimitive(uint32_t type, int base_vertex, uint32_t min_vertex,
                                                            uint32_t vertex_count, uint32_t start_index,
                                                            uint32_t primitive_count) {
  const DeviceResult allowed = _model.CheckIndexedDraw(type, base_vertex, start_index, primitive_count);
  return RecordWith(
      [&] {
        // min_vertex and vertex_count are only logged; neither the check above nor the copy below
        // uses them.
        DrawIndexedPrimitiveCall call{type, base_vertex, min_vertex, vertex_count, start_index, primitive_count, {}};
        if (allowed != DeviceResult::Ok) return call;
        const DeviceState& state = _model.State();
        const auto* indices = static_cast<const CMemoryIndexBuffer*>(state.indices);
        const uint32_t count = VerticesFor(type, primitive_count);
        // A count of zero fills in the vertex format, stride and texture and leaves the vertices
        // empty for the loop.
        call.drawn = Drawn(0, 0);
        call.drawn.vertices.reserve(static_cast<size_t>(count) * state.stride);
        const uint8_t* bytes = static_cast<const CMemoryVertexBuffer*>(state.stream)->Bytes();
        for (uint32_t i = 0; i < count; ++i) {
          const uint16_t index = indices->Index(start_index + i);
          call.drawn.indices.push_back(index);
          // base_vertex is added before the cast, so it may be negative while the sum is not. Base
          // 100, index 3 and stride 32 give byte offset 3296.
          const uint8_t* vertex = bytes + static_cast<size_t>(base_vertex + index) * state.stride;
          // Vertices are unrolled in index order, so entry i of both lists belongs together.
          // Indices 0, 1, 2, 2, 1, 3 store six vertices, two of them twice.
          call.drawn.vertices.insert(call.drawn.vertices.end(), vertex, vertex + state.stride);
        }
        return call;
      },
      allowed);
}

DeviceResult CRecordingGraphicsDevice::Present() {
  const DeviceResult allowed = _model.CheckPresent();
  // The hook gets the device before this Present is logged, so calls it makes appear ahead of the
  // PresentCall. A refused Present does not run it.
  if (allowed == DeviceResult::Ok && _window != nullptr) _window->RunPresentHook(*this);
  return Record(PresentCall{}, allowed);
}

bool CRecordingGraphicsDevice::ReadBackBuffer(PixelImage& image) {
  // Called for its side effect: without it the copy would have no pixels after a whole-buffer
  // clear.
  BackBufferPixels();
  image = _back_buffer;
  return true;
}

uint32_t* CRecordingGraphicsDevice::BackBufferPixels() {
  const size_t count = static_cast<size_t>(_back_buffer.width) * static_cast<size_t>(_back_buffer.height);
  // A wrong count means the buffer is still held as one colour. The returned pointer lasts until
  // the pixels are next cleared, by a whole-buffer Clear or by MakeSurfaces.
  if (_back_buffer.pixels.size() != count) _back_buffer.pixels.assign(count, _back_buffer_fill);
  return _back_buffer.pixels.data();
}

}  // namespace zant::platform
