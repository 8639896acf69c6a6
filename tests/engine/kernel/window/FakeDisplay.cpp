/*
 * Stands in for a real display and window by passing every scripted fact and recorded call through
 * one FakeDisplayState. The display hands its state pointer to each window it creates, so a test
 * can queue messages or read back mode switches without holding the window itself. Neither class
 * owns the state, so it must outlive both.
 */
#include "FakeDisplay.h"

#include "platform/graphics/IGraphicsDevice.h"

namespace zant::test {

namespace {

class FakeWindow : public platform::IPlatformWindow {
public:
  FakeWindow(FakeDisplayState* state, bool fullscreen) : _state(state), _fullscreen(fullscreen) {}

  bool PollMessage(platform::WindowMessage& message) override {
    // A destroyed window yields nothing even while messages remain queued. The queue lives in the
    // shared state, so another window on the same state could still drain them.
    if (_destroyed || _state->messages.empty()) return false;
    message = _state->messages.front();
    _state->messages.pop_front();
    return true;
  }
  bool PollEvent(platform::WindowEvent&) override { return false; }
  void SetMode(bool fullscreen, int x, int y, int width, int height) override {
    _state->set_modes.push_back({fullscreen, x, y, width, height});
    _fullscreen = fullscreen;
  }
  bool IsFullscreen() const override { return _fullscreen; }
  void Destroy() override {
    _destroyed = true;
    // Counts calls rather than windows: a second Destroy on the same window raises it again.
    ++_state->destroys;
  }
  bool IsDestroyed() const override { return _destroyed; }
  platform::WindowSize DrawableSize() const override { return {}; }
  void SetBackBufferSize(platform::WindowSize) override {}
  platform::Presentation GetPresentation() const override { return {}; }
  std::unique_ptr<platform::IGraphicsDevice> CreateGraphicsDevice(std::string*) override { return nullptr; }
  platform::CursorPosition GetCursorPosition() override { return {}; }
  void SetCursorPosition(int, int) override {}

private:
  FakeDisplayState* _state;
  bool _fullscreen;
  bool _destroyed = false;
};

}  // namespace

bool FakeDisplay::Start(std::string* why) {
  if (!_state->start_ok && why) *why = _state->start_why;
  return _state->start_ok;
}

std::unique_ptr<platform::IPlatformWindow> FakeDisplay::CreateWindow(const platform::WindowDesc& desc,
                                                                     std::string* why) {
  // Recorded before the create_ok check, so a refused request still appears in created.
  _state->created.push_back(desc);
  if (!_state->create_ok) {
    if (why) *why = _state->create_why;
    return nullptr;
  }
  return std::make_unique<FakeWindow>(_state, desc.fullscreen);
}

}  // namespace zant::test
