/*
 * Runs the input system against test doubles by placing them in the global os and kernel pointers,
 * each paired with the fixture's alive flag. The constructor installs the doubles, Create then
 * builds the input system over them, and the destructor tears that system down before it clears
 * the globals, in reverse order of setting.
 */
#include "InputFixture.h"

#include <algorithm>

#include "kernel/kernel.h"
#include "os/os.h"
#include "platform/input/headless/CFakeInput.h"
#include "support/StubGraphics.h"

namespace zant::test {

namespace {

// Back-buffer pixels are twice the logical ones; nothing else is used.
class HalvingGraphics final : public StubGraphics {
public:
  int GetWidth() const override { return 512; }
  int GetHeight() const override { return 384; }
  // The two conversions undo each other: x = 100 in client pixels gives 50 on screen, and 50
  // converts back to 100.
  core::vec2 ClientToScreen(float x, float y) const override { return {x * 0.5f, y * 0.5f}; }
  core::vec2 ScreenToClient(float x, float y) const override { return {x * 2.0f, y * 2.0f}; }
};

}  // namespace

void RecordingOsMouse::SetCursorPos(window_handle, const core::point& position) {
  cursor = position;
  calls.push_back("SetCursorPos " + std::to_string(position.x) + "," + std::to_string(position.y));
}

void ListeningWindow::RemoveKeyboardListener(WindowKeyListener listener) {
  const auto found = std::find(listeners.begin(), listeners.end(), listener);
  if (found != listeners.end()) listeners.erase(found);
}

void ListeningWindow::Key(int kind, int scan_code, int character) {
  WindowKeyEvent event;
  event.kind = kind;
  event.scan_code = scan_code;
  event.character = character;
  // A listener may add or remove listeners while it handles the event, which would invalidate
  // iterators into the member vector, so the loop walks a copy. The first listener to return true
  // ends the delivery.
  const std::vector<WindowKeyListener> copy = listeners;
  for (const WindowKeyListener& listener : copy)
    if (listener(event)) break;
}

InputFixture::InputFixture() : _graphics(std::make_unique<HalvingGraphics>()) {
  os::mouse.Set({static_cast<IOsMouse*>(&os_mouse), &_alive});
  kernel::window.Set({static_cast<IWindow*>(&window), &_alive});
  kernel::window_internal.Set({static_cast<IWindowInternal*>(&window), &_alive});
  kernel::graphics.Set({_graphics.get(), &_alive});
}

InputFixture::~InputFixture() {
  Destroy();
  kernel::graphics.Reset();
  kernel::window_internal.Reset();
  kernel::window.Reset();
  os::mouse.Reset();
}

// The fake input is handed the fixture's own script, through which a test goes on steering the
// devices after creation. Without input, a null pointer is passed on instead.
kernel_impl::CDx8Input& InputFixture::Create(const kernel_impl::InputPartDesc& desc, bool with_input) {
  std::unique_ptr<platform::IPlatformInput> platform_input;
  if (with_input) platform_input = std::make_unique<platform::CFakeInput>(script);
  _manager = kernel_impl::CreateInputSystem(desc, std::move(platform_input));
  input = kernel_impl::CDx8Input::Instance();
  kernel_mouse = _manager->GetMouse();
  kernel_keyboard = _manager->GetKeyboard();
  return *input;
}

// The empty check lets a test destroy the system itself, since the destructor calls this again.
void InputFixture::Destroy() {
  if (_manager.IsEmpty()) return;
  _manager->Destroy();
  _manager = {};
  input = nullptr;
}

bool InputFixture::Logged(const std::string& kind, const std::string& text) const {
  for (const LogEntry& entry : const_cast<ScopedRecordingLog&>(log).log().Entries())
    if (entry.kind == kind && entry.text == text) return true;
  return false;
}

}  // namespace zant::test
