/*
 * Logs graphics calls as text and keeps their data beside the log. Buffers write their locks into
 * the same list, so a test can check that a buffer was filled before it was drawn. A draw copies
 * the vertex bytes and the render state at that moment, because the caller may refill the buffer
 * for the next draw. Buffers and textures count their own references, and the recorder holds one
 * on each it makes.
 */
#include "support/RecordingGraphics.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace zant::test {

MemoryVertexBuffer::MemoryVertexBuffer(int count, int stride, uint32_t fvf, std::vector<std::string>* calls)
    : _count(count), _stride(stride), _fvf(fvf), _calls(calls), _bytes(static_cast<size_t>(count) * stride) {}

int MemoryVertexBuffer::Release() {
  // The count starts at 0, so an object must be held by a counting pointer; the last release
  // deletes it.
  if (--_references > 0) return _references;
  delete this;
  return 0;
}

void* MemoryVertexBuffer::Lock(int first, int count, uint32_t) {
  // A range outside the buffer gets null and leaves no entry in the log. A first equal to the
  // count passes when count is 0.
  if (first < 0 || count < 0 || first > _count || first + count > _count) return nullptr;
  _locked = true;
  if (_calls) _calls->push_back("Lock(" + std::to_string(first) + ", " + std::to_string(count) + ")");
  return _bytes.data() + static_cast<size_t>(first) * _stride;
}

void MemoryVertexBuffer::Unlock() {
  _locked = false;
  if (_calls) _calls->push_back("Unlock");
}

MemoryTexture::MemoryTexture(int width, int height)
    : _size{width, height}, _pixels(static_cast<size_t>(width) * height) {}

int MemoryTexture::Release() {
  if (--_references > 0) return _references;
  delete this;
  return 0;
}

// The rectangle is not used: the pointer is to the first pixel of the whole image.
void* MemoryTexture::Lock(bool read_only, int, int, int, int) {
  _locked = true;
  _last_read_only = read_only;
  return _pixels.data();
}

void RecordingGraphics::SetViewport(int x, int y, int width, int height) {
  char line[96];
  std::snprintf(line, sizeof(line), "SetViewport(%d, %d, %d, %d)", x, y, width, height);
  calls.push_back(line);
}

void RecordingGraphics::SetTransform(int kind, const core::matrix& matrix) {
  calls.push_back("SetTransform(" + std::to_string(kind) + ")");
  // Other kinds still appear in the log, but their matrix is not kept.
  if (kind >= 0 && kind < 4) transforms[kind].push_back(matrix);
}

void RecordingGraphics::SetLight(const LightDesc& light, int index) {
  calls.push_back("SetLight(" + std::to_string(index) + ", " + std::to_string(light.type) + ")");
  lights.push_back(light);
}

void RecordingGraphics::DisableLight(int index) { calls.push_back("DisableLight(" + std::to_string(index) + ")"); }

void RecordingGraphics::DrawBuffers(const BufferBatch& batch) {
  calls.push_back("DrawBuffers(" + std::to_string(batch.count) + ")");
  RecordedDraw draw;
  draw.batch = batch;
  // ApplyRenderState does not change `current`, so that one counts only until a state has been
  // applied.
  draw.state = applied.empty() ? current : applied.back();
  if (batch.vertices) {
    // The cast requires the batch to hold a MemoryVertexBuffer, such as CreateVertexBuffer makes.
    auto* buffer = static_cast<MemoryVertexBuffer*>(batch.vertices.get());
    // Three vertices per counted item, capped at the buffer's size: 1333 with stride 32 copies
    // 127968 of the 128000 bytes of a 4000-vertex buffer.
    const size_t size = std::min(buffer->Bytes().size(), static_cast<size_t>(batch.count) * 3 * buffer->GetStride());
    draw.vertices.assign(buffer->Bytes().begin(), buffer->Bytes().begin() + static_cast<std::ptrdiff_t>(size));
  }
  draws.push_back(std::move(draw));
}

texture_ptr RecordingGraphics::CreateTexture(int width, int height) {
  calls.push_back("CreateTexture(" + std::to_string(width) + ", " + std::to_string(height) + ")");
  // The attempt is already logged, but nothing joins `textures`.
  if (fail_textures) return {};
  core::ref_ptr<MemoryTexture> texture(new MemoryTexture(width, height));
  textures.push_back(texture);
  return texture_ptr(texture.get());
}

vertex_buffer_ptr RecordingGraphics::CreateVertexBuffer(int count, int stride, uint32_t, uint32_t fvf, uint32_t) {
  char line[96];
  std::snprintf(line, sizeof(line), "CreateVertexBuffer(%d, %d, 0x%X)", count, stride, fvf);
  calls.push_back(line);
  core::ref_ptr<MemoryVertexBuffer> buffer(new MemoryVertexBuffer(count, stride, fvf, &calls));
  buffers.push_back(buffer);
  return vertex_buffer_ptr(buffer.get());
}

void RecordingGraphics::ApplyRenderState(const RenderState& state) {
  calls.push_back("ApplyRenderState");
  applied.push_back(state);
}

std::vector<std::string> RecordingGraphics::CallsStartingWith(const std::string& prefix) const {
  std::vector<std::string> found;
  for (const std::string& call : calls)
    if (call.compare(0, prefix.size(), prefix) == 0) found.push_back(call);
  return found;
}

}  // namespace zant::test
