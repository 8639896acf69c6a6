#include "GraphicsFixture.h"

#include <algorithm>

#include "kernel/kernel.h"

namespace zant::test {

std::unique_ptr<platform::IGraphicsDevice> FakePlatformWindow::CreateGraphicsDevice(std::string* why) {
  if (refuse_device) {
    if (why != nullptr) *why = "no context for this window";
    return nullptr;
  }
  auto made = std::make_unique<platform::CRecordingGraphicsDevice>(DrawableSize(), this);
  made->SetFacts(facts);
  device = made.get();
  return made;
}

void FakeWindow::SetWindowed(bool value) {
  events.push_back("SetWindowed " + std::to_string(value ? 1 : 0));
  if (value == windowed || !available[value ? 1 : 2]) return;
  windowed = value;
  Dispatch(window_callback_mode_changed);
}

void FakeWindow::SetSize(int mode, int width, int height) {
  events.push_back("SetSize " + std::to_string(mode) + " " + std::to_string(width) + "x" + std::to_string(height));
  sizes[Mode(mode)][0] = width;
  sizes[Mode(mode)][1] = height;
}

void FakeWindow::OffCallback(int kind, WindowCallback callback) {
  auto& list = callbacks[kind];
  const auto found = std::find(list.begin(), list.end(), callback);
  if (found != list.end()) list.erase(found);
}

bool FakeWindow::Dispatch(int kind) {
  const std::vector<WindowCallback> list = callbacks[kind];
  for (const WindowCallback& callback : list)
    if (callback()) return true;
  return false;
}

void FakeWindow::SendClose() {
  if (!callbacks[window_callback_close].empty() && !Dispatch(window_callback_close)) return;
  closed = true;
}

bool FakeWindow::GetWorkArea(core::int_rect* area) const {
  if (!has_work_area) return false;
  *area = work_area;
  return true;
}

void FakeWindow::SetSizes(int windowed_w, int windowed_h, int full_w, int full_h) {
  sizes[1][0] = windowed_w;
  sizes[1][1] = windowed_h;
  sizes[2][0] = full_w;
  sizes[2][1] = full_h;
}

GraphicsFixture::GraphicsFixture() {
  kernel::window.Set(core::singleton_ptr<IWindow>(&window, &_window_alive));
  kernel::window_internal.Set(core::singleton_ptr<IWindowInternal>(&window, &_window_alive));
}

GraphicsFixture::~GraphicsFixture() {
  Destroy();
  kernel::window_internal.Reset();
  kernel::window.Reset();
  kernel_impl::SetGraphics3dFactory(nullptr);
}

kernel_impl::CDx9Graphics& GraphicsFixture::Create(const GraphicsDesc& desc) {
  _manager = kernel_impl::CreateGraphicsSystem(desc);
  graphics = kernel_impl::CDx9Graphics::Instance();
  return *graphics;
}

void GraphicsFixture::Destroy() {
  if (!_manager.IsEmpty() && _manager.IsAlive()) _manager->Destroy();
  _manager = {};
  graphics = nullptr;
}

std::vector<std::string> GraphicsFixture::StateCalls() {
  std::vector<std::string> states;
  for (const std::string& line : Printed())
    if (line.rfind("SetRenderState(", 0) == 0 || line.rfind("SetTextureStageState(", 0) == 0 ||
        line.rfind("SetSamplerState(", 0) == 0)
      states.push_back(line);
  return states;
}

std::vector<std::string> GraphicsFixture::Draws() {
  std::vector<std::string> draws;
  for (const platform::RecordedCall& recorded : Device().Calls()) {
    if (const auto* draw = std::get_if<platform::DrawPrimitiveCall>(&recorded.call))
      draws.push_back((draw->type == platform::kLineList ? "lines " : "triangles ") +
                      std::to_string(draw->primitive_count));
    else if (const auto* indexed = std::get_if<platform::DrawIndexedPrimitiveCall>(&recorded.call))
      draws.push_back("quads " + std::to_string(indexed->primitive_count / 2));
  }
  return draws;
}

bool GraphicsFixture::Logged(const std::string& kind, const std::string& text) {
  const std::vector<std::string> lines = log->Lines(kind);
  return std::find(lines.begin(), lines.end(), text) != lines.end();
}

SpriteQuad MakeQuad(float x, float y, uint32_t colour, texture_ptr texture, int render_state) {
  SpriteQuad quad;
  quad.vertices[0] = {x, y, 0.0f, colour, 0.0f, 0.0f};
  quad.vertices[1] = {x + 1, y, 0.0f, colour, 1.0f, 0.0f};
  quad.vertices[2] = {x + 1, y + 1, 0.0f, colour, 1.0f, 1.0f};
  quad.vertices[3] = {x, y + 1, 0.0f, colour, 0.0f, 1.0f};
  quad.texture = std::move(texture);
  quad.render_state = render_state;
  return quad;
}

}  // namespace zant::test
