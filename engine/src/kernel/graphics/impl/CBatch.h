// The primitive batch of the graphics device: lines, triangles or quads of one texture and
// one render-state set are appended to the locked batch vertex buffer and drawn together
// when something changes, when the batch is full, or when the scene ends. Caller-owned
// buffers are drawn at once (DrawBuffers). Main thread only.
#pragma once

#include <cstring>
#include <memory>

#include "core/vec2.h"
#include "kernel/BatchTypes.h"
#include "kernel/graphics/impl/CRenderStates.h"
#include "platform/graphics/IGraphicsDevice.h"

namespace zant::kernel_impl {

class CBatch {
public:
  // Primitives a batch takes before it is flushed; the buffers hold one more (the pad).
  static constexpr int kMaxLines = 4000;
  static constexpr int kMaxTriangles = 2666;
  static constexpr int kMaxQuads = 2000;
  static constexpr int kVertexCount = 8004;
  static constexpr int kIndexQuads = 2001;
  // Above this many primitives a flush appends the pad primitive.
  static constexpr int kPadAbove = 100;

  enum Kind : int { kLines = 0, kTriangles = 1, kQuads = 2 };

  explicit CBatch(CRenderStates& states);
  CBatch(const CBatch&) = delete;
  CBatch& operator=(const CBatch&) = delete;

  void Attach(platform::IGraphicsDevice* device) { _device = device; }

  // Creates the batch vertex buffer and the quad index buffer and binds both; a failure is
  // fatal. The device has just been created or reset, so nothing is bound or set any more.
  void CreateBuffers();
  // Before a reset (and for good): unbinds and releases both buffers.
  void ReleaseBuffers();
  // Drops what the batch holds on to: caller buffers and the current texture.
  void DropBindings();

  // The scene opens: the whole batch vertex buffer is locked.
  void Open();
  void Flush(bool final);
  bool HoldsPrimitives() const { return _count > 0; }
  void FlushIfAny() {
    if (_count > 0) Flush(false);
  }

  void DrawBuffers(const BufferBatch& batch);
  void DrawQuads(const QuadBatch& batch);
  // The common case (the batch open on quads of this texture and set, with room) is a
  // fixed-size copy inlined into the caller: sprites arrive by the hundred thousand a frame.
  void DrawQuad(const SpriteQuad& quad) {
    if (_write != nullptr && _kind == kQuads && !_caller_bound && _count < kMaxQuads && quad.texture == _texture &&
        (quad.render_state == 0 || quad.render_state == _states.GetCurrentHandle())) {
      static_assert(sizeof quad.vertices == 4 * sizeof(BatchVertex), "a quad is four vertices");
      std::memcpy(_write, quad.vertices, sizeof quad.vertices);
      if (_global_alpha != 1.0f) Fade(4);
      _write += 4;
      ++_count;
      return;
    }
    AppendQuad(quad);
  }
  BatchVertex* ReserveQuads(const texture_ptr& texture, int render_state, int* room);
  void CommitQuads(int count);
  void DrawTriangle(const BatchTriangle& triangle);
  void DrawLine(const BatchLine& line);

  void SetGlobalAlpha(float alpha);
  float GetGlobalAlpha() const { return _global_alpha; }
  void SetViewOffset(core::vec2 offset) { _view_offset = offset; }

private:
  // Steps 2 and 3 of every append: back to the batch buffers, then to the right kind.
  void Prepare(Kind kind);
  // DrawQuad with every step: a flush, a new kind, state or texture first.
  void AppendQuad(const SpriteQuad& quad);
  void UnbindCallerBuffers();
  // DrawQuads of a spilling batch: n quads, at least one, already prepared for.
  void SpillQuads(const QuadBatch& batch, int n);
  void ApplyHandle(int handle);
  void UseTexture(const texture_ptr& texture);
  void Lock();
  // Global alpha over the n vertices just written at the write pointer.
  void Fade(int n);

  CRenderStates& _states;
  platform::IGraphicsDevice* _device = nullptr;
  std::unique_ptr<platform::IDeviceVertexBuffer> _vertex_buffer;
  std::unique_ptr<platform::IDeviceIndexBuffer> _index_buffer;
  BatchVertex* _lock = nullptr;   // null while the buffer is not locked
  BatchVertex* _write = nullptr;  // next free vertex; null outside a scene
  int _count = 0;
  int _kind = kQuads;
  texture_ptr _texture;  // stage 0
  float _global_alpha = 1.0f;
  core::vec2 _view_offset;

  bool _caller_bound = false;
  vertex_buffer_ptr _bound_vertices;
  index_buffer_ptr _bound_indices;
  int _first_vertex = 0;
  platform::IDeviceIndexBuffer* _device_indices = nullptr;  // the index buffer set on the device
};

}  // namespace zant::kernel_impl
