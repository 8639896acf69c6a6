/*
 * Publishes one fake window through both kernel window globals, brings the graphics device up on
 * it, and turns the device's recorded calls into short strings that tests can compare. Create
 * fills the manager handle and the raw graphics pointer together, and Destroy clears both, so the
 * pointer is good only between those two calls.
 */
#include "GraphicsFixture.h"

#include <algorithm>

#include "kernel/kernel.h"

namespace zant::test {

GraphicsFixture::GraphicsFixture() {
  kernel::window.Set(core::singleton_ptr<IWindow>(&window, &_window_alive));
  kernel::window_internal.Set(core::singleton_ptr<IWindowInternal>(&window, &_window_alive));
}

GraphicsFixture::~GraphicsFixture() {
  // The device goes down while the window globals are still set; they are reset next because they
  // point into this fixture.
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
  // IsEmpty covers a test that never called Create, IsAlive one whose manager is already gone.
  if (!_manager.IsEmpty() && _manager.IsAlive()) _manager->Destroy();
  _manager = {};
  graphics = nullptr;
}

std::vector<std::string> GraphicsFixture::StateCalls() {
  std::vector<std::string> states;
  // rfind with position 0 is a prefix test.
  for (const std::string& line : Printed())
    if (line.rfind("SetRenderState(", 0) == 0 || line.rfind("SetTextureStageState(", 0) == 0 ||
        line.rfind("SetSamplerState(", 0) == 0)
      states.push_back(line);
  return states;
}

std::vector<std::string> GraphicsFixture::Draws() {
  std::vector<std::string> draws;
  for (const platform::RecordedCall& recorded : Device().Calls()) {
    // An indexed quad is two triangles, so 4002 primitives print as "quads 2001".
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
  // The whole line must match, not a part of it.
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
