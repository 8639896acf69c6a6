/*
 * Collects lines, triangles and quads in one locked vertex buffer and draws them together. Open
 * locks the buffer, the append methods write at _write and raise _count, and Flush unlocks, draws
 * and, unless it is the final flush, locks again. A new kind or texture flushes first, so that
 * pending vertices are drawn the way they were added. While the buffer is not locked _write is
 * null and appends do nothing. DrawBuffers leaves this buffer aside and draws the caller's at
 * once; the next append binds the batch's own buffers again.
 */
#include "kernel/graphics/impl/CBatch.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "core/failure.h"
#include "core/format.h"
#include "core/math.h"
#include "kernel/SafeLog.h"
#include "kernel/graphics/impl/CDx9Resources.h"

namespace zant::kernel_impl {

namespace {

using namespace platform;

constexpr uint32_t kStride = sizeof(BatchVertex);
// Room for a full batch plus the pad of any kind: lines need 4001 * 2 = 8002 vertices, triangles
// 2667 * 3 = 8001 and quads 2001 * 4 = 8004.
constexpr uint32_t kVertexBytes = CBatch::kVertexCount * kStride;
constexpr uint32_t kIndexBytes = CBatch::kIndexQuads * 6 * sizeof(uint16_t);

[[noreturn]] void Crash(const char* format, DeviceResult result) {
  ZANT_CRASH(core::FormatString(format, DeviceResultCode(result)));
  throw;  // not reached: the crash report throws
}

}  // namespace

CBatch::CBatch(CRenderStates& states) : _states(states) {}

void CBatch::CreateBuffers() {
  DeviceResult result = DeviceResult::Ok;
  _vertex_buffer =
      _device->CreateVertexBuffer(kVertexBytes, kUsageWriteOnly, kBatchVertexFormat, kPoolDefault, &result);
  if (!_vertex_buffer) Crash("Can't create D3D vertex buffer (error code %X)", result);
  _device->SetFvf(kBatchVertexFormat);
  _device->SetStreamSource(_vertex_buffer.get(), kStride);

  _index_buffer = _device->CreateIndexBuffer(kIndexBytes, kUsageWriteOnly, kPoolDefault, &result);
  if (!_index_buffer) Crash("Can't create D3D index buffer (error code %X)", result);
  void* data = nullptr;
  result = _index_buffer->Lock(0, 0, &data, 0);
  if (result != DeviceResult::Ok || data == nullptr) Crash("Can't lock D3D index buffer (error code %X)", result);
  auto* index = static_cast<uint16_t*>(data);
  for (int q = 0; q < kIndexQuads; ++q) {
    // Two triangles share the diagonal of a quad: quad 1 gets the indices 4, 5, 6, 6, 7, 4. The
    // highest index, 4 * 2000 + 3 = 8003, fits in 16 bits.
    const auto base = static_cast<uint16_t>(4 * q);
    *index++ = base;
    *index++ = static_cast<uint16_t>(base + 1);
    *index++ = static_cast<uint16_t>(base + 2);
    *index++ = static_cast<uint16_t>(base + 2);
    *index++ = static_cast<uint16_t>(base + 3);
    *index++ = base;
  }
  _index_buffer->Unlock();
  _device->SetIndices(_index_buffer.get());
  _device_indices = _index_buffer.get();
}

void CBatch::ReleaseBuffers() {
  // The device lets go of a buffer before it is destroyed, here and for the vertex buffer below.
  if (_device != nullptr && _index_buffer) _device->SetIndices(nullptr);
  _index_buffer.reset();
  _device_indices = nullptr;
  if (_vertex_buffer) {
    if (_lock != nullptr) _vertex_buffer->Unlock();
    if (_device != nullptr) _device->SetStreamSource(nullptr, 0);
  }
  _vertex_buffer.reset();
  _lock = nullptr;
  _write = nullptr;
  _count = 0;
}

// Changes only the batch's own record and sends nothing to the device, so it fits where the device
// has lost its bindings or is about to go. To go back to the batch buffers in mid-scene,
// UnbindCallerBuffers is needed.
void CBatch::DropBindings() {
  _caller_bound = false;
  _bound_vertices.reset();
  _bound_indices.reset();
  _first_vertex = 0;
  _texture.reset();
}

void CBatch::Lock() {
  void* data = nullptr;
  const DeviceResult result = _vertex_buffer ? _vertex_buffer->Lock(0, 0, &data, 0) : DeviceResult::InvalidCall;
  if (result != DeviceResult::Ok)
    log::Warning("CDx9Graphics: fail to lock vertex buffer (error code %x).", DeviceResultCode(result));
  // After a failed lock data is normally still null, so _write is null too and appends are dropped
  // until a later Open succeeds.
  _lock = static_cast<BatchVertex*>(data);
  _write = _lock;
}

void CBatch::Open() { Lock(); }

void CBatch::Flush(bool final) {
  if (_lock == nullptr) return;
  if (_count > kPadAbove) {
    // The corners share one point, shifted against the view offset: with offset (10, 20) the pad
    // lies at (-9, -19), which a view that only shifts brings back to (1, 1).
    const int n = _kind == kLines ? 2 : _kind == kTriangles ? 3 : 4;
    // Fully transparent, so it draws nothing visible.
    const BatchVertex pad{1.0f - _view_offset.x, 1.0f - _view_offset.y, 0.5f, 0u, 0.0f, 0.0f};
    std::fill(_write, _write + n, pad);
    _write += n;
    ++_count;
  }
  // The buffer has to be unlocked before the device draws from it.
  _vertex_buffer->Unlock();
  _lock = nullptr;
  _write = nullptr;
  if (_count > 0) {
    const auto count = static_cast<uint32_t>(_count);
    // _count is in primitives, not vertices. Three quads are drawn as 12 vertices and 6 triangles.
    if (_kind == kLines)
      (void)_device->DrawPrimitive(kLineList, 0, count);
    else if (_kind == kTriangles)
      (void)_device->DrawPrimitive(kTriangleList, 0, count);
    else
      (void)_device->DrawIndexedPrimitive(kTriangleList, 0, 0, 4 * count, 0, 2 * count);
    _count = 0;
  }
  if (!final) Lock();
}

// Needs no flush: the first DrawBuffers call emptied the batch, and appends come through here
// before they write, so _count is 0 while _caller_bound is set.
void CBatch::UnbindCallerBuffers() {
  _bound_vertices.reset();
  _device->SetFvf(kBatchVertexFormat);
  _device->SetStreamSource(_vertex_buffer.get(), kStride);
  _bound_indices.reset();
  _first_vertex = 0;
  if (_device_indices != _index_buffer.get()) {
    _device->SetIndices(_index_buffer.get());
    _device_indices = _index_buffer.get();
  }
  _caller_bound = false;
}

void CBatch::Prepare(Kind kind) {
  if (_caller_bound) UnbindCallerBuffers();
  if (_kind != kind) {
    // Must come before _kind changes, because Flush reads _kind to choose the draw call.
    FlushIfAny();
    _kind = kind;
  }
}

void CBatch::ApplyHandle(int handle) {
  // Handle 0 means keep the current set. _states holds a callback to FlushIfAny, attached in
  // CDx9Graphics::CreateDevice, for primitives still pending under the old set.
  if (handle != 0 && handle != _states.GetCurrentHandle()) _states.SetRenderState(handle);
}

void CBatch::UseTexture(const texture_ptr& texture) {
  if (texture == _texture) return;
  FlushIfAny();
  _texture = texture;
  _device->SetTexture(0, CDx9Resources::DeviceTexture(_texture.get()));
}

void CBatch::Fade(int n) {
  if (_global_alpha == 1.0f) return;
  for (BatchVertex* v = _write; v != _write + n; ++v) {
    const auto alpha = static_cast<float>(v->colour >> 24);
    const auto faded = static_cast<uint32_t>(core::Round(alpha * _global_alpha + 0.5f)) & 0xFFu;
    v->colour = (v->colour & 0x00FFFFFFu) | (faded << 24);
  }
}

void CBatch::DrawLine(const BatchLine& line) {
  if (_write == nullptr) return;
  Prepare(kLines);
  if (_count >= kMaxLines) Flush(false);
  // Lines use render-state set 1 and no texture, whatever was current before.
  if (_states.GetCurrentHandle() != 1) _states.SetRenderState(1);
  if (_texture) {
    FlushIfAny();
    _device->SetTexture(0, nullptr);
    _texture.reset();
  }
  // A flush whose relock failed leaves nothing to write into.
  if (_write == nullptr) return;
  _write[0] = BatchVertex{line.x0, line.y0, line.z, line.colour, 0.0f, 0.0f};
  _write[1] = BatchVertex{line.x1, line.y1, line.z, line.colour, 0.0f, 0.0f};
  Fade(2);
  _write += 2;
  ++_count;
}

void CBatch::DrawTriangle(const BatchTriangle& triangle) {
  if (_write == nullptr) return;
  Prepare(kTriangles);
  if (_count >= kMaxTriangles) Flush(false);
  ApplyHandle(triangle.render_state);
  UseTexture(triangle.texture);
  if (_write == nullptr) return;
  std::copy(triangle.vertices, triangle.vertices + 3, _write);
  Fade(3);
  _write += 3;
  ++_count;
}

void CBatch::AppendQuad(const SpriteQuad& quad) {
  if (_write == nullptr) return;
  if (_kind != kQuads || _caller_bound) Prepare(kQuads);
  if (_count >= kMaxQuads) Flush(false);
  if (quad.render_state != 0) ApplyHandle(quad.render_state);
  if (quad.texture != _texture) UseTexture(quad.texture);
  if (_write == nullptr) return;
  std::memcpy(_write, quad.vertices, sizeof quad.vertices);
  if (_global_alpha != 1.0f) Fade(4);
  _write += 4;
  ++_count;
}

void CBatch::DrawQuads(const QuadBatch& batch) {
  if (_write == nullptr || batch.count <= 0) return;
  int n = batch.count;
  // The list may hold fewer quads than asked for; never read past it.
  const int held = static_cast<int>(batch.vertices.size() / 4);
  if (n > held) {
    log::Debug("CDx9Graphics: a quad batch asks for %d quads but holds %d; drawing %d.", n, held, held);
    n = held;
    if (n == 0) return;
  }
  Prepare(kQuads);
  if (batch.spill) {
    SpillQuads(batch, n);
    return;
  }
  // With 1500 quads pending, 600 more cause a flush and then fit; so do 500, since reaching the
  // limit counts as well. A request for 2500 flushes and is then cut to 2000.
  if (_count + n >= kMaxQuads) Flush(false);
  ApplyHandle(batch.render_state);
  UseTexture(batch.texture);
  if (_write == nullptr) return;
  // Beyond what fits, quads are not drawn: callers rely on the cap.
  n = std::min(n, kMaxQuads - _count);
  std::copy(batch.vertices.begin(), batch.vertices.begin() + 4 * n, _write);
  Fade(4 * n);
  _write += 4 * n;
  _count += n;
}

void CBatch::SpillQuads(const QuadBatch& batch, int n) {
  // The same flushes, states and bytes as n calls of DrawQuad, without a call per quad.
  if (_count >= kMaxQuads) Flush(false);
  ApplyHandle(batch.render_state);
  UseTexture(batch.texture);
  const BatchVertex* from = batch.vertices.data();
  while (n > 0) {
    if (_count >= kMaxQuads) Flush(false);
    if (_write == nullptr) return;
    // From an empty batch 4500 quads go in as 2000, 2000 and 500, with a flush between the parts;
    // the last 500 stay pending.
    const int fits = std::min(n, kMaxQuads - _count);
    std::memcpy(_write, from, static_cast<size_t>(4 * fits) * sizeof(BatchVertex));
    Fade(4 * fits);
    _write += 4 * fits;
    _count += fits;
    from += 4 * fits;
    n -= fits;
  }
}

// Lends the caller the free part of the locked buffer: up to 4 * room vertices may be written
// there. Nothing counts until CommitQuads, which must follow before another append or flush moves
// the write pointer. Null comes with room 0.
BatchVertex* CBatch::ReserveQuads(const texture_ptr& texture, int render_state, int* room) {
  // The steps of SpillQuads, one reservation a flush.
  *room = 0;
  if (_write == nullptr) return nullptr;
  Prepare(kQuads);
  if (_count >= kMaxQuads) Flush(false);
  ApplyHandle(render_state);
  UseTexture(texture);
  if (_write == nullptr) return nullptr;
  *room = kMaxQuads - _count;
  return _write;
}

// Takes in what was written after ReserveQuads. Global alpha is applied here, so the caller writes
// unfaded colours. A count beyond the room is cut.
void CBatch::CommitQuads(int count) {
  if (_write == nullptr || count <= 0 || _kind != kQuads || _caller_bound) return;
  count = std::min(count, kMaxQuads - _count);
  Fade(4 * count);
  _write += 4 * count;
  _count += count;
}

void CBatch::DrawBuffers(const BufferBatch& batch) {
  if (_write == nullptr) return;
  // Foreign or null buffers draw nothing.
  if (!CDx9Resources::IsEngineBuffer(batch.vertices.get())) return;
  if (batch.indices && !CDx9Resources::IsEngineBuffer(batch.indices.get())) return;
  if (!_caller_bound) {
    // Pending primitives are drawn while the batch's own buffers are still bound, which also keeps
    // the drawing order.
    FlushIfAny();
    _caller_bound = true;
  }
  if (batch.vertices != _bound_vertices) {
    _bound_vertices = batch.vertices;
    _device->SetStreamSource(CDx9Resources::DeviceBuffer(_bound_vertices.get()),
                             static_cast<uint32_t>(_bound_vertices->GetStride()));
    _device->SetFvf(static_cast<uint32_t>(_bound_vertices->GetFormat()));
  }
  if (batch.indices != _bound_indices || 4 * batch.first_quad != _first_vertex) {
    _bound_indices = batch.indices;
    _first_vertex = 4 * batch.first_quad;
    // Without caller indices the batch's quad indices serve, offset by _first_vertex: first_quad
    // 10 starts at vertex 40.
    _device_indices = _bound_indices ? CDx9Resources::DeviceBuffer(_bound_indices.get()) : _index_buffer.get();
    _device->SetIndices(_device_indices);
  }
  ApplyHandle(batch.render_state);
  // No flush as in UseTexture, since nothing is pending while caller buffers are bound.
  if (batch.texture0 != _texture) {
    _texture = batch.texture0;
    _device->SetTexture(0, CDx9Resources::DeviceTexture(_texture.get()));
  }
  _device->SetTexture(1, CDx9Resources::DeviceTexture(batch.texture1.get()));
  const auto count = static_cast<uint32_t>(batch.count);
  switch (batch.kind) {
    case kLines:
      (void)_device->DrawPrimitive(kLineList, 0, count);
      break;
    case kTriangles:
      (void)_device->DrawPrimitive(kTriangleList, 0, count);
      break;
    case kQuads:
      (void)_device->DrawIndexedPrimitive(kTriangleList, 0, static_cast<uint32_t>(_first_vertex), 4 * count, 0,
                                          2 * count);
      break;
    default:
      break;
  }
}

// Takes effect for vertices appended from now on, without a flush, because alpha is baked into
// their colours. DrawBuffers does not apply it.
void CBatch::SetGlobalAlpha(float alpha) { _global_alpha = std::clamp(alpha, 0.0f, 1.0f); }

}  // namespace zant::kernel_impl
