// A graphics double that keeps the engine-level calls a caller makes, in order, with memory
// vertex buffers and textures of its own: for code whose call sequence matters (buffer
// locks, DrawBuffers with the vertices as they were at that draw, the applied render state).
#pragma once

#include <string>
#include <vector>

#include "support/StubGraphics.h"

namespace zant::test {

class MemoryVertexBuffer : public IVertexBuffer {
public:
  // calls, when given, receives "Lock(first, count)" and "Unlock".
  MemoryVertexBuffer(int count, int stride, uint32_t fvf, std::vector<std::string>* calls = nullptr);
  int AddRef() override { return ++_references; }
  int Release() override;
  // Direct3D's rule: count 0 locks from first to the end.
  void* Lock(int first, int count, uint32_t flags) override;
  void Unlock() override;
  int GetCount() const override { return _count; }
  int GetStride() const override { return _stride; }
  int GetFormat() const override { return static_cast<int>(_fvf); }
  int GetLastResult() const override { return 0; }

  const std::vector<uint8_t>& Bytes() const { return _bytes; }
  bool IsLocked() const { return _locked; }
  int References() const { return _references; }

private:
  int _references = 0;
  int _count;
  int _stride;
  uint32_t _fvf;
  std::vector<std::string>* _calls;
  bool _locked = false;
  std::vector<uint8_t> _bytes;
};

class MemoryTexture : public ITexture {
public:
  MemoryTexture(int width, int height);
  int AddRef() override { return ++_references; }
  int Release() override;
  const std::string& GetName() const override { return _name; }
  bool IsGray() const override { return false; }
  const core::int_size& GetSize() const override { return _size; }
  int GetWidth() const override { return _size.width; }
  int GetHeight() const override { return _size.height; }
  const core::int_size& GetImageSize() const override { return _size; }
  int GetImageWidth() const override { return _size.width; }
  int GetImageHeight() const override { return _size.height; }
  void* Lock(bool read_only, int x = 0, int y = 0, int width = 0, int height = 0) override;
  void Unlock() override { _locked = false; }

  // ARGB, row after row.
  const std::vector<uint32_t>& Pixels() const { return _pixels; }
  int References() const { return _references; }
  bool LastLockReadOnly() const { return _last_read_only; }

private:
  int _references = 0;
  std::string _name;
  core::int_size _size;
  std::vector<uint32_t> _pixels;
  bool _locked = false;
  bool _last_read_only = false;
};

struct RecordedDraw {
  BufferBatch batch;
  std::vector<uint8_t> vertices;  // the buffer's first count × 3 vertices as they were at the draw
  RenderState state;              // the state applied last before the draw
};

class RecordingGraphics : public StubGraphics {
public:
  // Calls in their short form: "SetTransform(1)", "SetViewport(10, 20, 100, 200)",
  // "SetLight(0, 3)", "DisableLight(2)", "ApplyRenderState", "Lock", "Unlock",
  // "DrawBuffers(1333)", "CreateTexture(128, 64)", "CreateVertexBuffer(4000, 32, 0x112)".
  std::vector<std::string> calls;
  std::vector<RecordedDraw> draws;
  std::vector<LightDesc> lights;
  std::vector<core::matrix> transforms[4];  // by kind
  std::vector<RenderState> applied;
  RenderState current;  // what GetCurrentRenderState answers
  bool fail_textures = false;

  void SetViewport(int x, int y, int width, int height) override;
  void SetTransform(int kind, const core::matrix& matrix) override;
  void SetLight(const LightDesc& light, int index) override;
  void DisableLight(int index) override;
  void DrawBuffers(const BufferBatch& batch) override;
  texture_ptr CreateTexture(int width, int height) override;
  vertex_buffer_ptr CreateVertexBuffer(int count, int stride, uint32_t usage, uint32_t fvf, uint32_t pool) override;
  void ApplyRenderState(const RenderState& state) override;
  const RenderState& GetCurrentRenderState() const override { return current; }

  // Every buffer and texture made, so tests can look at them after their owner let go.
  std::vector<core::ref_ptr<MemoryVertexBuffer>> buffers;
  std::vector<core::ref_ptr<MemoryTexture>> textures;

  // The calls that name a given prefix ("DrawBuffers", "Lock").
  std::vector<std::string> CallsStartingWith(const std::string& prefix) const;
};

}  // namespace zant::test
