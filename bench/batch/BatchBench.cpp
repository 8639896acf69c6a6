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
#include "platform/window/IPlatformWindow.h"

namespace {

using namespace zant;

constexpr int kQuads = 100000;
constexpr int kChunk = 2000;

// A platform window whose device is the null device.
class NullPlatformWindow final : public platform::IPlatformWindow {
public:
  platform::CRecordingGraphicsDevice* device = nullptr;

  bool PollMessage(platform::WindowMessage&) override { return false; }
  bool PollEvent(platform::WindowEvent&) override { return false; }
  void SetMode(bool, int, int, int, int) override {}
  bool IsFullscreen() const override { return false; }
  void Destroy() override {}
  bool IsDestroyed() const override { return false; }
  platform::WindowSize DrawableSize() const override { return {1024, 768}; }
  void SetBackBufferSize(platform::WindowSize) override {}
  platform::Presentation GetPresentation() const override { return {}; }
  std::unique_ptr<platform::IGraphicsDevice> CreateGraphicsDevice(std::string*) override {
    auto made = std::make_unique<platform::CRecordingGraphicsDevice>(DrawableSize());
    made->SetRecording(false);
    device = made.get();
    return made;
  }
  platform::CursorPosition GetCursorPosition() override { return {}; }
  void SetCursorPosition(int, int) override {}
};

// Just enough of the engine window for the graphics device to start.
class BenchWindow final : public IWindow, public IWindowInternal {
public:
  NullPlatformWindow platform;

  window_handle GetParentHandle() const override { return nullptr; }
  window_handle GetHandle() const override { return const_cast<NullPlatformWindow*>(&platform); }
  const std::string& GetTitle() const override { return _title; }
  bool IsActive() const override { return true; }
  bool IsWindowed() const override { return true; }
  void SetWindowed(bool) override {}
  int GetWidth(int) const override { return 1024; }
  int GetHeight(int) const override { return 768; }
  void SetSize(int, int, int) override {}
  void SetModeAvailable(int, bool) override {}
  bool IsModeAvailable(int) const override { return true; }
  void AddKeyboardListener(WindowKeyListener) override {}
  void AddMouseListener(WindowMouseListener) override {}
  void SetCallback(int, WindowCallback) override {}
  void RemoveKeyboardListener(WindowKeyListener) override {}
  void RemoveMouseListener(WindowMouseListener) override {}
  void OffCallback(int, WindowCallback) override {}
  pump_result PumpOne() override { return pump_result::none; }
  void SendClose() override {}
  bool IsQuitPosted() const override { return false; }
  bool GetWorkArea(core::int_rect*) const override { return false; }

private:
  std::string _title = "bench";
};

std::vector<SpriteQuad> MakeQuads() {
  std::vector<SpriteQuad> quads(kQuads);
  for (int i = 0; i < kQuads; ++i) {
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
  BenchWindow window;
  bool alive = true;
  kernel::window.Set(core::singleton_ptr<IWindow>(&window, &alive));
  kernel::window_internal.Set(core::singleton_ptr<IWindowInternal>(&window, &alive));
  auto manager = kernel_impl::CreateGraphicsSystem(GraphicsDesc());
  IGraphics& graphics = *manager->GetGraphics().ptr;
  const std::vector<SpriteQuad> quads = MakeQuads();
  for (auto _ : state) {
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
  const uint32_t bytes = (kChunk + 1) * 4 * sizeof(BatchVertex);
  auto vertices =
      device.CreateVertexBuffer(bytes, platform::kUsageWriteOnly, kBatchVertexFormat, platform::kPoolDefault, nullptr);
  auto indices =
      device.CreateIndexBuffer((kChunk + 1) * 6 * 2, platform::kUsageWriteOnly, platform::kPoolDefault, nullptr);
  void* data = nullptr;
  (void)indices->Lock(0, 0, &data, 0);
  auto* index = static_cast<uint16_t*>(data);
  for (int q = 0; q <= kChunk; ++q)
    for (int k : {0, 1, 2, 2, 3, 0}) *index++ = static_cast<uint16_t>(4 * q + k);
  indices->Unlock();
  device.SetFvf(kBatchVertexFormat);
  device.SetStreamSource(vertices.get(), sizeof(BatchVertex));
  device.SetIndices(indices.get());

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
