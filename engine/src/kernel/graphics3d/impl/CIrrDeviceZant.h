// The 3D scene library's device over the engine's graphics device: no window and no
// message pump of its own. What a stock device keeps (file system, timer, logger, images,
// GUI environment) comes from a hidden helper device on the library's null driver.
#pragma once

#include <IrrlichtDevice.h>
#include <SIrrCreationParameters.h>

#include "kernel/graphics3d/impl/CIrrLogForwarder.h"

namespace zant {
class IGraphics;
}

namespace irr {

// Reference-counted like the library's other objects: it ends when its last reference is dropped.
// The getters hand out pointers without adding a reference, so a caller that keeps one beyond the
// device's life must grab it. Driver and scene manager can be null after construction and need a
// check.
class CIrrDeviceZant : public IrrlichtDevice {
public:
  // Reports the cursor from the device's fields instead of asking the system. As a nested class it
  // may read the device's private members directly.
  class CCursorControl : public gui::ICursorControl {
  public:
    explicit CCursorControl(CIrrDeviceZant* device) : _device(device) {}
    // Only the flag is stored; no system cursor is shown or hidden here.
    void setVisible(bool visible) override { _visible = visible; }
    bool isVisible() const override { return _visible; }
    void setPosition(const core::position2d<f32>& pos) override { setPosition(pos.X, pos.Y); }
    void setPosition(f32 x, f32 y) override;
    void setPosition(const core::position2d<s32>& pos) override { setPosition(pos.X, pos.Y); }
    // All the other position setters end here, so none of them moves the cursor.
    void setPosition(s32, s32) override {}
    const core::position2d<s32>& getPosition() override;
    core::position2d<f32> getRelativePosition() override;
    // The rectangle is ignored: relative positions refer to the window size at all times.
    void setReferenceRect(core::rect<s32>* = 0) override {}

  private:
    void Refresh();

    // A counted pointer would form a cycle, and neither object would ever be released.
    CIrrDeviceZant* _device;  // not counted: the device owns this control
    // Kept as a member because getPosition returns a reference to it; Refresh rewrites it before
    // each read.
    core::position2d<s32> _position{0, 0};
    bool _visible = true;
  };

  CIrrDeviceZant(const SIrrlichtCreationParameters& params, zant::IGraphics* graphics);
  ~CIrrDeviceZant() override;

  bool run() override;
  void yield() override {}
  void sleep(u32 timeMs, bool pauseTimer = false) override;
  video::IVideoDriver* getVideoDriver() override { return _driver; }
  io::IFileSystem* getFileSystem() override;
  gui::IGUIEnvironment* getGUIEnvironment() override;
  scene::ISceneManager* getSceneManager() override { return _scene_manager; }
  gui::ICursorControl* getCursorControl() override { return _cursor; }
  ILogger* getLogger() override;
  // There is no mode list to offer, so callers must test for null.
  video::IVideoModeList* getVideoModeList() override { return nullptr; }
  IOSOperator* getOSOperator() override;
  ITimer* getTimer() override;
  IRandomizer* getRandomizer() const override;
  void setRandomizer(IRandomizer* r) override;
  IRandomizer* createDefaultRandomizer() const override;
  void setWindowCaption(const wchar_t*) override {}
  // Being active needs both conditions: a focused but minimized window does not count.
  bool isWindowActive() const override { return _focused && !_minimized; }
  bool isWindowFocused() const override { return _focused; }
  bool isWindowMinimized() const override { return _minimized; }
  bool isFullscreen() const override { return _fullscreen; }
  // A fixed answer, independent of the driver and of the creation parameters.
  video::ECOLOR_FORMAT getColorFormat() const override { return video::ECF_R5G6B5; }
  // Records the request and nothing else: no object is released, and run() goes on returning true.
  void closeDevice() override { _close_requested = true; }
  const c8* getVersion() const override;
  // The receiver is not counted, so it must outlive its use here or be replaced with null first.
  void setEventReceiver(IEventReceiver* receiver) override { _user_receiver = receiver; }
  IEventReceiver* getEventReceiver() override { return _user_receiver; }
  bool postEventFromUser(const SEvent& event) override;
  void setInputReceivingSceneManager(scene::ISceneManager* sceneManager) override;
  void setResizable(bool resize = false) override { _resizable = resize; }
  // The engine owns its window and gamma: these do nothing.
  void minimizeWindow() override {}
  void maximizeWindow() override {}
  void restoreWindow() override {}
  bool activateJoysticks(core::array<SJoystickInfo>&) override { return false; }
  bool setGammaRamp(f32, f32, f32, f32, f32) override { return false; }
  bool getGammaRamp(f32&, f32&, f32&, f32&, f32&) override { return false; }
  void clearSystemMessages() override {}
  // Of the library's device types, the console one fits a device without its own window.
  E_DEVICE_TYPE getType() const override { return EIDT_CONSOLE; }

  bool IsCloseRequested() const { return _close_requested; }
  bool IsResizable() const { return _resizable; }
  int GetCursorX() const { return _cursor_x; }
  int GetCursorY() const { return _cursor_y; }
  int GetWindowWidth() const { return _window_width; }
  int GetWindowHeight() const { return _window_height; }

private:
  bool _fullscreen;
  zant::kernel_impl::CIrrLogForwarder _forwarder;  // outlives the helper that logs to it
  IrrlichtDevice* _helper = nullptr;
  // Holds one reference whichever way the driver came, so the destructor can drop it without
  // knowing its type.
  video::IVideoDriver* _driver = nullptr;
  scene::ISceneManager* _scene_manager = nullptr;
  // Has its own reference, even while it points to the same object as _scene_manager.
  scene::ISceneManager* _input_scene_manager = nullptr;
  CCursorControl* _cursor = nullptr;
  IEventReceiver* _user_receiver = nullptr;
  // May lie outside the window; the cursor control clamps its copy and leaves these fields alone.
  int _cursor_x = 0;
  int _cursor_y = 0;
  // Set from the creation parameters; also the cursor's upper limits and the divisors for its
  // relative position.
  int _window_width = 0;
  int _window_height = 0;
  bool _close_requested = false;
  bool _resizable = false;
  bool _focused = false;
  bool _minimized = false;
};

}  // namespace irr
