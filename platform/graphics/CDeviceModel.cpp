/*
 * Checks device calls against the current state and records the accepted ones, so that later draw,
 * clear and present checks can be answered from memory. Creation and reset take two steps: the
 * check comes first, then Create or CompleteReset receives the surfaces and restarts the state
 * without checking again. Bound objects are held as plain pointers; setters compare an object's
 * link with this model's to refuse foreign ones, and the Forget overloads drop a pointer when its
 * object goes away.
 */
#include "platform/graphics/CDeviceModel.h"

#include "platform/graphics/CMemoryIndexBuffer.h"
#include "platform/graphics/CMemoryTexture.h"
#include "platform/graphics/CMemoryVertexBuffer.h"

namespace zant::platform {
namespace {

GammaRamp IdentityRamp() {
  GammaRamp ramp;
  for (int i = 0; i < 256; ++i) {
    // Multiplying by 257 spreads 8 bits over the full 16: 0 stays 0, 128 becomes 32896 and 255
    // becomes 65535.
    const auto value = static_cast<uint16_t>(i * 257);
    ramp.red[i] = ramp.green[i] = ramp.blue[i] = value;
  }
  return ramp;
}

bool ValidStage(int stage) { return stage >= 0 && stage < kStageCount; }

}  // namespace

CDeviceModel::CDeviceModel() : _link(std::make_shared<DeviceLink>()), _gamma(IdentityRamp()) { _link->model = this; }

// The link is shared and may outlive the model, so its plain pointers are cleared here; a holder
// of the link then finds null instead of a destroyed model.
CDeviceModel::~CDeviceModel() {
  _link->model = nullptr;
  _link->backend = nullptr;
}

// Changes nothing, so a refused creation leaves the model as it was. Zero back buffer sizes pass,
// and the depth format matters only when an automatic depth buffer is asked for.
DeviceResult CDeviceModel::CheckCreate(const PresentParameters& parameters) const {
  if (_has_device) return DeviceResult::InvalidCall;
  if (parameters.back_buffer_width < 0 || parameters.back_buffer_height < 0) return DeviceResult::InvalidCall;
  if (parameters.enable_auto_depth_stencil && parameters.auto_depth_stencil_format != kFormatD24S8 &&
      parameters.auto_depth_stencil_format != kFormatD16) {
    return DeviceResult::InvalidCall;
  }
  return DeviceResult::Ok;
}

// The back buffer must not be null, since its size is read here; depth may be. Replacing the whole
// state drops earlier bindings, lights and transforms, so target and depth are assigned after the
// defaults. An open scene ends too, while the gamma ramp is kept.
void CDeviceModel::StartState(const PresentParameters& parameters, IDeviceSurface* back_buffer, IDeviceSurface* depth) {
  _parameters = parameters;
  _back_buffer = back_buffer;
  _auto_depth = depth;
  const SurfaceDesc desc = back_buffer->GetDesc();
  _state = DeviceState::Defaults(depth != nullptr, desc.width, desc.height);
  _state.target = back_buffer;
  _state.depth = depth;
  _in_scene = false;
}

void CDeviceModel::Create(const PresentParameters& parameters, IDeviceSurface* back_buffer, IDeviceSurface* depth) {
  _has_device = true;
  // A new device starts working: a loss or a reset failure injected before it existed does not
  // carry over.
  _loss = DeviceResult::Ok;
  _fail_next_reset = false;
  StartState(parameters, back_buffer, depth);
}

// The order decides the answer: a lost device reports DeviceLost even while default-pool objects
// live. The injected failure is tested last, so it is used up only by a reset that would otherwise
// have gone ahead, and the next attempt can succeed.
DeviceResult CDeviceModel::CheckReset() {
  if (!_has_device) return DeviceResult::InvalidCall;
  if (_loss == DeviceResult::DeviceLost) return DeviceResult::DeviceLost;
  if (_link->live_default_pool > 0) return DeviceResult::InvalidCall;
  if (_fail_next_reset) {
    _fail_next_reset = false;
    return DeviceResult::DriverError;
  }
  return DeviceResult::Ok;
}

void CDeviceModel::CompleteReset(const PresentParameters& parameters, IDeviceSurface* back_buffer,
                                 IDeviceSurface* depth) {
  // A device that has been reset works again: an injected "not reset" is over.
  if (_loss == DeviceResult::DeviceNotReset) _loss = DeviceResult::Ok;
  StartState(parameters, back_buffer, depth);
}

void CDeviceModel::Release() {
  _has_device = false;
  _in_scene = false;
  // Drops the bound pointers along with the values, so nothing here refers to the surfaces once
  // the device is released.
  _state = DeviceState{};
  _back_buffer = nullptr;
  _auto_depth = nullptr;
}

DeviceResult CDeviceModel::CooperativeLevel() const {
  if (!_has_device) return DeviceResult::InvalidCall;
  return _loss;
}

// Scenes do not nest: a second BeginScene before EndScene is refused and leaves the first one
// open.
DeviceResult CDeviceModel::BeginScene() {
  if (!_has_device || _in_scene) return DeviceResult::InvalidCall;
  _in_scene = true;
  return DeviceResult::Ok;
}

DeviceResult CDeviceModel::EndScene() {
  if (!_has_device || !_in_scene) return DeviceResult::InvalidCall;
  _in_scene = false;
  return DeviceResult::Ok;
}

DeviceResult CDeviceModel::CheckClear(uint32_t flags) const {
  if (!_has_device) return DeviceResult::InvalidCall;
  // Depth and stencil can be cleared only when a depth surface is bound, as in Direct3D 9.
  if ((flags & (kClearZBuffer | kClearStencil)) != 0 && _state.depth == nullptr) return DeviceResult::InvalidCall;
  return DeviceResult::Ok;
}

DeviceResult CDeviceModel::CheckPresent() const {
  if (!_has_device || _in_scene) return DeviceResult::InvalidCall;
  // Each kind of loss is reported as DeviceLost here, DeviceNotReset included; CooperativeLevel
  // tells them apart.
  if (_loss != DeviceResult::Ok) return DeviceResult::DeviceLost;
  return DeviceResult::Ok;
}

DeviceResult CDeviceModel::CheckDraw(uint32_t type, uint32_t start_vertex, uint32_t primitives) const {
  if (!_has_device || !_in_scene || _state.stream == nullptr) return DeviceResult::InvalidCall;
  const uint32_t vertices = VerticesFor(type, primitives);
  const uint32_t layout = FvfStride(_state.fvf);
  // The stride may exceed the layout, which leaves unused bytes between vertices, but a smaller
  // one would make vertices overlap. A primitive type or count that yields no vertices is refused
  // as well.
  if (vertices == 0 || layout == 0 || _state.stride < layout) return DeviceResult::InvalidCall;
  // Widened to 64 bits before adding, so a huge start vertex cannot wrap to a small one. With
  // stride 32, start 10 and 6 vertices the draw ends at byte 512, which a 512-byte buffer just
  // allows.
  const uint64_t end = (uint64_t{start_vertex} + vertices) * _state.stride;
  // Client arrays read the memory as it is: a draw past the buffer must not reach them.
  if (end > _state.stream->GetSize()) return DeviceResult::InvalidCall;
  return DeviceResult::Ok;
}

DeviceResult CDeviceModel::CheckIndexedDraw(uint32_t type, int base_vertex, uint32_t start_index,
                                            uint32_t primitives) const {
  if (!_has_device || !_in_scene || _state.stream == nullptr || _state.indices == nullptr) {
    return DeviceResult::InvalidCall;
  }
  const uint32_t count = VerticesFor(type, primitives);
  const uint32_t layout = FvfStride(_state.fvf);
  // A nonzero layout no larger than the stride also means the stride is not zero, which the
  // division below needs.
  if (count == 0 || layout == 0 || _state.stride < layout) return DeviceResult::InvalidCall;
  // The cast needs no check because SetIndices stores only buffers that passed its dynamic_cast,
  // and null was refused above.
  const auto* indices = static_cast<const CMemoryIndexBuffer*>(_state.indices);
  // Indices take two bytes each: start 6 with count 6 needs 24 bytes.
  if ((uint64_t{start_index} + count) * 2 > indices->GetSize()) return DeviceResult::InvalidCall;
  // Rounds down to whole vertices: 100 bytes at stride 32 hold 3, and the partial fourth cannot be
  // drawn.
  const int64_t vertex_count = _state.stream->GetSize() / _state.stride;
  // Shortcut that avoids reading the indices: if the buffer's largest index fits, so does each one
  // drawn. With base 10, largest index 89 and 100 vertices, the last vertex reached is 99. Failing
  // this test is not yet an error, as the largest index may lie outside the drawn range.
  if (base_vertex >= 0 && int64_t{base_vertex} + indices->MaxIndex() < vertex_count) return DeviceResult::Ok;
  for (uint32_t i = 0; i < count; ++i) {
    // A negative base is allowed as long as the sum is not negative: base -4 turns index 4 into
    // vertex 0, while index 3 gives -1 and refuses the draw.
    const int64_t vertex = int64_t{base_vertex} + indices->Index(start_index + i);
    if (vertex < 0 || vertex >= vertex_count) return DeviceResult::InvalidCall;
  }
  return DeviceResult::Ok;
}

DeviceResult CDeviceModel::SetRenderState(uint32_t state, uint32_t value) {
  if (!_has_device || state >= kRenderStateCount) return DeviceResult::InvalidCall;
  _state.render[state] = value;
  return DeviceResult::Ok;
}

DeviceResult CDeviceModel::SetTextureStageState(int stage, uint32_t type, uint32_t value) {
  // Type 0 is refused although the array has a slot for it; valid types index the row directly.
  if (!_has_device || !ValidStage(stage) || type == 0 || type >= kStageStateCount) return DeviceResult::InvalidCall;
  _state.stage[static_cast<size_t>(stage)][type] = value;
  return DeviceResult::Ok;
}

DeviceResult CDeviceModel::SetSamplerState(int sampler, uint32_t type, uint32_t value) {
  if (!_has_device || !ValidStage(sampler) || type == 0 || type >= kSamplerStateCount) {
    return DeviceResult::InvalidCall;
  }
  _state.sampler[static_cast<size_t>(sampler)][type] = value;
  return DeviceResult::Ok;
}

DeviceResult CDeviceModel::SetTransform(uint32_t kind, const Matrix& matrix) {
  if (!_has_device) return DeviceResult::InvalidCall;
  switch (kind) {
    case kTransformWorld:
      _state.world = matrix;
      return DeviceResult::Ok;
    case kTransformView:
      _state.view = matrix;
      return DeviceResult::Ok;
    case kTransformProjection:
      _state.projection = matrix;
      return DeviceResult::Ok;
    default:
      return DeviceResult::InvalidCall;
  }
}

int CDeviceModel::TargetWidth() const { return _state.target != nullptr ? _state.target->GetDesc().width : 0; }

int CDeviceModel::TargetHeight() const { return _state.target != nullptr ? _state.target->GetDesc().height : 0; }

// The depth range is tested as a negated condition so that a NaN, which fails each comparison, is
// refused too. The edge sums are 64-bit and cannot overflow. Without a target the size counts as 0
// by 0, so no viewport fits.
DeviceResult CDeviceModel::SetViewport(const Viewport& viewport) {
  if (!_has_device) return DeviceResult::InvalidCall;
  // Direct3D 9 refuses a viewport that leaves the bound target.
  if (viewport.x < 0 || viewport.y < 0 || viewport.width <= 0 || viewport.height <= 0 ||
      int64_t{viewport.x} + viewport.width > TargetWidth() || int64_t{viewport.y} + viewport.height > TargetHeight() ||
      !(viewport.min_z >= 0.0f && viewport.min_z <= viewport.max_z && viewport.max_z <= 1.0f)) {
    return DeviceResult::InvalidCall;
  }
  _state.viewport = viewport;
  return DeviceResult::Ok;
}

DeviceResult CDeviceModel::SetMaterial(const Material& material) {
  if (!_has_device) return DeviceResult::InvalidCall;
  _state.material = material;
  return DeviceResult::Ok;
}

DeviceResult CDeviceModel::SetLight(int index, const Light& light) {
  if (!_has_device || index < 0 || index >= kLightCount) return DeviceResult::InvalidCall;
  if (light.type < kLightPoint || light.type > kLightDirectional) return DeviceResult::InvalidCall;
  // Storing a light leaves its enabled flag alone; LightEnable switches it separately.
  LightSlot& slot = _state.lights[static_cast<size_t>(index)];
  slot.light = light;
  slot.set = true;
  return DeviceResult::Ok;
}

DeviceResult CDeviceModel::LightEnable(int index, bool enable) {
  if (!_has_device || index < 0 || index >= kLightCount) return DeviceResult::InvalidCall;
  LightSlot& slot = _state.lights[static_cast<size_t>(index)];
  // Enabling a light never set gives Direct3D's default light: white, directional, down +z.
  if (enable && !slot.set) {
    slot.light = Light{};
    slot.light.type = kLightDirectional;
    slot.light.diffuse = {1.0f, 1.0f, 1.0f, 0.0f};
    slot.light.direction[2] = 1.0f;
    slot.set = true;
  }
  // Disabling a light that was never set is accepted and does not mark it as set.
  slot.enabled = enable;
  return DeviceResult::Ok;
}

// A null texture fails the cast and counts as foreign, so SetTexture tests for null, which means
// unbind, before asking. Comparing links tells apart textures of two models of the same type.
bool CDeviceModel::IsOurs(const IDeviceTexture* texture) const {
  const auto* memory = dynamic_cast<const CMemoryTexture*>(texture);
  return memory != nullptr && memory->Link() == _link;
}

DeviceResult CDeviceModel::SetTexture(int stage, IDeviceTexture* texture) {
  if (!_has_device || !ValidStage(stage)) return DeviceResult::InvalidCall;
  if (texture != nullptr && !IsOurs(texture)) return DeviceResult::InvalidCall;
  _state.textures[static_cast<size_t>(stage)] = texture;
  return DeviceResult::Ok;
}

DeviceResult CDeviceModel::SetFvf(uint32_t fvf) {
  if (!_has_device) return DeviceResult::InvalidCall;
  // Stored unchecked; a format without a usable layout is refused at the draw, where FvfStride
  // gives 0.
  _state.fvf = fvf;
  return DeviceResult::Ok;
}

DeviceResult CDeviceModel::SetStreamSource(IDeviceVertexBuffer* buffer, uint32_t stride) {
  if (!_has_device) return DeviceResult::InvalidCall;
  if (buffer != nullptr) {
    const auto* memory = dynamic_cast<const CMemoryVertexBuffer*>(buffer);
    if (memory == nullptr || memory->Link() != _link) return DeviceResult::InvalidCall;
  }
  _state.stream = buffer;
  // The stride is not compared with the vertex format here, because the two may be set in either
  // order; the draw checks compare them. Unbinding clears the stride as well.
  _state.stride = buffer != nullptr ? stride : 0;
  return DeviceResult::Ok;
}

DeviceResult CDeviceModel::SetIndices(IDeviceIndexBuffer* buffer) {
  if (!_has_device) return DeviceResult::InvalidCall;
  if (buffer != nullptr) {
    const auto* memory = dynamic_cast<const CMemoryIndexBuffer*>(buffer);
    if (memory == nullptr || memory->Link() != _link) return DeviceResult::InvalidCall;
  }
  _state.indices = buffer;
  return DeviceResult::Ok;
}

DeviceResult CDeviceModel::SetRenderTarget(IDeviceSurface* surface) {
  if (!_has_device || surface == nullptr) return DeviceResult::InvalidCall;
  // The back buffer is accepted by identity, without a cast. Any other target must be level 0 of a
  // render-target texture belonging to this model; null is refused, unlike for the depth surface.
  if (surface != _back_buffer) {
    const auto* memory = dynamic_cast<const CMemorySurface*>(surface);
    if (memory == nullptr || memory->Link() != _link || memory->Texture() == nullptr ||
        !memory->Texture()->IsRenderTarget() || memory->Level() != 0) {
      return DeviceResult::InvalidCall;
    }
  }
  _state.target = surface;
  const SurfaceDesc desc = surface->GetDesc();
  // The old viewport might reach past a smaller target, which SetViewport would refuse, so it
  // starts again at full size and depth range.
  _state.viewport = Viewport{0, 0, desc.width, desc.height, 0.0f, 1.0f};
  return DeviceResult::Ok;
}

DeviceResult CDeviceModel::SetDepthStencilSurface(IDeviceSurface* surface) {
  if (!_has_device) return DeviceResult::InvalidCall;
  // Null unbinds depth, and the automatic surface is accepted by identity. Others must be
  // standalone surfaces of this model, not texture levels, with depth-stencil usage.
  if (surface != nullptr && surface != _auto_depth) {
    const auto* memory = dynamic_cast<const CMemorySurface*>(surface);
    if (memory == nullptr || memory->Link() != _link || memory->Texture() != nullptr ||
        (surface->GetDesc().usage & kUsageDepthStencil) == 0) {
      return DeviceResult::InvalidCall;
    }
  }
  _state.depth = surface;
  return DeviceResult::Ok;
}

DeviceResult CDeviceModel::SetGammaRamp(const GammaRamp& ramp) {
  if (!_has_device) return DeviceResult::InvalidCall;
  _gamma = ramp;
  return DeviceResult::Ok;
}

void CDeviceModel::Forget(const IDeviceTexture* texture) {
  // One texture may be bound to several stages, so the search does not stop at the first match.
  for (IDeviceTexture*& bound : _state.textures)
    if (bound == texture) bound = nullptr;
}

void CDeviceModel::Forget(const IDeviceSurface* surface) {
  if (_state.target == surface) {
    _state.target = _back_buffer;
    if (_back_buffer != nullptr) {
      const SurfaceDesc desc = _back_buffer->GetDesc();
      _state.viewport = Viewport{0, 0, desc.width, desc.height, 0.0f, 1.0f};
    }
  }
  // Depth has no fallback: once its surface is gone, CheckClear refuses depth and stencil clears
  // until another is bound.
  if (_state.depth == surface) _state.depth = nullptr;
  if (_back_buffer == surface) _back_buffer = nullptr;
  if (_auto_depth == surface) _auto_depth = nullptr;
}

// Leaves the same state as SetStreamSource with null, so draws are refused until a new buffer is
// bound.
void CDeviceModel::Forget(const IDeviceVertexBuffer* buffer) {
  if (_state.stream == buffer) {
    _state.stream = nullptr;
    _state.stride = 0;
  }
}

void CDeviceModel::Forget(const IDeviceIndexBuffer* buffer) {
  if (_state.indices == buffer) _state.indices = nullptr;
}

}  // namespace zant::platform
