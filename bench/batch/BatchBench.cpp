// 100 000 quads a frame through IGraphics::DrawQuad on the null device (the recording
// device with recording off), against copying the same vertex bytes into a vertex buffer
// in 2000-quad chunks and making the same number of draws by hand. Reports the
// throughput ratio, batch over hand-made; the target is at least 0.5.
#include <benchmark/benchmark.h>

#include <cstring>
#include <iostream>
#include <map>
#include <memory>
#include <vector>

#include "RatioReporter.h"
#include "kernel/IWindow.h"
#include "kernel/IWindowInternal.h"
#include "kernel/graphics/impl/CDx9Graphics.h"
#include "kernel/kernel.h"
#include "platform/graphics/headless/CRecordingGraphicsDevice.h"
#include "support/FakeGraphicsWindow.h"

namespace {

using namespace zant;

// Both benchmarks draw the same 100,000 quads per iteration with recording switched off, and count
// quads as items. One builds a whole graphics system on a fake window and calls DrawQuad for each
// quad; the other copies vertices into a locked buffer and draws from it directly. MakeQuads gives
// both the same geometry before timing starts, and each function takes down its own set-up at the
// end.
constexpr int kQuads = 100000;
// kQuads must stay a multiple of this, since the hand-made loop copies whole chunks and a
// remainder would read past the end of the source array. The present values give 50 draws.
constexpr int kChunk = 2000;

std::vector<SpriteQuad> MakeQuads() {
  std::vector<SpriteQuad> quads(kQuads);
  for (int i = 0; i < kQuads; ++i) {
    // The quads start on a grid of 1000 columns and 100 rows, one unit apart, so the 8-unit quads
    // overlap. Quad 2345 starts at (345, 2).
    const auto x = static_cast<float>(i % 1000);
    const auto y = static_cast<float>(i / 1000);
    quads[i].vertices[0] = {x, y, 0.5f, 0xFFFFFFFF, 0, 0};
    quads[i].vertices[1] = {x + 8, y, 0.5f, 0xFFFFFFFF, 1, 0};
    quads[i].vertices[2] = {x + 8, y + 8, 0.5f, 0xFFFFFFFF, 1, 1};
    quads[i].vertices[3] = {x, y + 8, 0.5f, 0xFFFFFFFF, 0, 1};
  }
  return quads;
}

void BM_DrawQuadThroughTheBatch(benchmark::State& state) {
  test::FakeWindow window;
  bool alive = true;
  // The kernel pointers refer to locals of this function, so they are reset before it returns, and
  // only after the manager has been destroyed.
  kernel::window.Set(core::singleton_ptr<IWindow>(&window, &alive));
  kernel::window_internal.Set(core::singleton_ptr<IWindowInternal>(&window, &alive));
  auto manager = kernel_impl::CreateGraphicsSystem(GraphicsDesc());
  window.platform.device->SetRecording(false);  // the device's own bookkeeping is not measured
  IGraphics& graphics = *manager->GetGraphics().ptr;
  const std::vector<SpriteQuad> quads = MakeQuads();
  for (auto _ : state) {
    // Opening and closing the scene is timed here because the hand-made loop times it as well.
    graphics.BeginScene(nullptr);
    for (const SpriteQuad& quad : quads) graphics.DrawQuad(quad);
    graphics.EndScene();
  }
  state.SetItemsProcessed(state.iterations() * kQuads);
  manager->Destroy();
  kernel::window_internal.Reset();
  kernel::window.Reset();
}

void BM_CopyAndDrawByHand(benchmark::State& state) {
  platform::CRecordingGraphicsDevice device({1024, 768});
  device.SetRecording(false);
  platform::PresentParameters parameters;
  parameters.back_buffer_width = 1024;
  parameters.back_buffer_height = 768;
  parameters.back_buffer_format = platform::kFormatX8R8G8B8;
  if (device.CreateDevice(parameters, 0) != platform::DeviceResult::Ok) {
    state.SkipWithError("no device");
    return;
  }
  // Room for 2001 quads, one more than a draw uses. The index buffer has the same spare quad,
  // which is why its fill loop runs to q <= kChunk.
  const uint32_t bytes = (kChunk + 1) * 4 * sizeof(BatchVertex);
  auto vertices =
      device.CreateVertexBuffer(bytes, platform::kUsageWriteOnly, kBatchVertexFormat, platform::kPoolDefault, nullptr);
  auto indices =
      device.CreateIndexBuffer((kChunk + 1) * 6 * 2, platform::kUsageWriteOnly, platform::kPoolDefault, nullptr);
  void* data = nullptr;
  (void)indices->Lock(0, 0, &data, 0);
  auto* index = static_cast<uint16_t*>(data);
  // Each quad becomes two triangles that share the corners 0 and 2; quad 1 gives 4, 5, 6, 6, 7, 4.
  // The largest index is 8003, and kChunk may not exceed 16,383 or the 16-bit indices would wrap.
  for (int q = 0; q <= kChunk; ++q)
    for (int k : {0, 1, 2, 2, 3, 0}) *index++ = static_cast<uint16_t>(4 * q + k);
  indices->Unlock();
  device.SetFvf(kBatchVertexFormat);
  device.SetStreamSource(vertices.get(), sizeof(BatchVertex));
  device.SetIndices(indices.get());

  // The quads are flattened into one array before timing, so that a chunk is a single memcpy. Quad
  // n starts at vertex 4n, so the third chunk, with first at 4000, starts at vertex 16,000.
  std::vector<BatchVertex> source;
  source.reserve(kQuads * 4);
  for (const SpriteQuad& quad : MakeQuads()) source.insert(source.end(), quad.vertices, quad.vertices + 4);

  for (auto _ : state) {
    (void)device.BeginScene();
    for (int first = 0; first < kQuads; first += kChunk) {
      (void)vertices->Lock(0, 0, &data, 0);
      std::memcpy(data, source.data() + static_cast<size_t>(first) * 4, kChunk * 4 * sizeof(BatchVertex));
      vertices->Unlock();
      (void)device.DrawIndexedPrimitive(platform::kTriangleList, 0, 0, 4 * kChunk, 0, 2 * kChunk);
    }
    (void)device.EndScene();
    (void)device.Present();
  }
  state.SetItemsProcessed(state.iterations() * kQuads);
  // The buffers are declared after the device and so are destroyed before it; unbinding them first
  // leaves the device no stream or index source that is about to go.
  device.SetStreamSource(nullptr, 0);
  device.SetIndices(nullptr);
}

BENCHMARK(BM_DrawQuadThroughTheBatch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyAndDrawByHand)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return zant::bench::RunRatioBenchmarks(
      argc, argv, {{"batch throughput / hand-made draws", "BM_DrawQuadThroughTheBatch", "BM_CopyAndDrawByHand", 0.5}});
}
