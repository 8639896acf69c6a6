// A graphics device on the recording back end: a fake engine window (published through
// kernel::window and kernel::window_internal) whose platform window hands out a recording
// device with adapter facts the test sets, and a recording log.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kernel/IWindow.h"
#include "kernel/IWindowInternal.h"
#include "kernel/graphics/impl/CDx9Graphics.h"
#include "platform/graphics/headless/CRecordingGraphicsDevice.h"
#include "platform/window/IPlatformWindow.h"
#include "support/FakeGraphicsWindow.h"
#include "support/FakeOsServices.h"
#include "support/RecordingLog.h"

namespace zant::test {

class GraphicsFixture : public ::testing::Test {
protected:
  GraphicsFixture();
  ~GraphicsFixture() override;

  // Creates the device singleton (a crash report propagates).
  kernel_impl::CDx9Graphics& Create(const GraphicsDesc& desc = GraphicsDesc());
  void Destroy();

  platform::CRecordingGraphicsDevice& Device() { return *window.platform.device; }
  // The device's calls in short form since the last ClearCalls.
  std::vector<std::string> Printed() { return Device().Printed(); }
  // The calls that set render, stage and sampler states, in short form.
  std::vector<std::string> StateCalls();
  // The primitive counts of the draws since the last ClearCalls, as "quads 2001",
  // "lines 1", "triangles 2".
  std::vector<std::string> Draws();
  bool Logged(const std::string& kind, const std::string& text);

  ScopedRecordingLog log;
  ScopedOsServices os;
  FakeWindow window;
  kernel_impl::CDx9Graphics* graphics = nullptr;

private:
  bool _window_alive = true;
  core::singleton_ptr<kernel_impl::IGraphicsManager> _manager;
};

// One frame bracket on the back buffer around `draw`.
template <class Draw>
void Frame(IGraphics& graphics, Draw draw) {
  graphics.BeginScene(nullptr);
  draw();
  graphics.EndScene();
}

// A quad at (x, y) of one pixel, in colour.
SpriteQuad MakeQuad(float x, float y, uint32_t colour = 0xFFFFFFFF, texture_ptr texture = {}, int render_state = 0);

}  // namespace zant::test
