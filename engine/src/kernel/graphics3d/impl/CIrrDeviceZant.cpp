/*
 * Assembles a scene-library device from a helper device, a driver chosen by type and a scene
 * manager built on both. Service getters pass through to the helper and return null without it.
 * The cursor control reads the device's own coordinates, and posted events go through a fixed
 * chain of receivers. Construction can stop early, so later calls check the pointers they use.
 */
#include "kernel/graphics3d/impl/CIrrDeviceZant.h"

#include <irrlicht.h>

#include "kernel/graphics3d/impl/CZantDriver.h"
#include "kernel/graphics3d/impl/CreateDevice3d.h"

namespace irr::scene {
// Exported by the library with C++ linkage and unchanged since 1.4, but declared in no
// public header. Declared here, once, so that the scene manager comes from the library
// without any of its internal classes.
ISceneManager* createSceneManager(video::IVideoDriver* driver, io::IFileSystem* fs, gui::ICursorControl* cursor,
                                  gui::IGUIEnvironment* gui);
}  // namespace irr::scene

namespace irr {

// Turns fractions of the window into pixels, then calls the integer overload, whose empty body
// leaves the cursor where it is.
void CIrrDeviceZant::CCursorControl::setPosition(f32 x, f32 y) {
  setPosition(static_cast<s32>(x * _device->_window_width), static_cast<s32>(y * _device->_window_height));
}

void CIrrDeviceZant::CCursorControl::Refresh() {
  // Both bounds are inclusive: in a window 800 wide, a cursor at 900 is reported as 800, which is
  // 1.0 in relative terms.
  _position.X = core::clamp(_device->_cursor_x, 0, _device->_window_width);
  _position.Y = core::clamp(_device->_cursor_y, 0, _device->_window_height);
}

// The reference is to _position, so the next call of either getter can change the value the caller
// sees.
const core::position2d<s32>& CIrrDeviceZant::CCursorControl::getPosition() {
  Refresh();
  return _position;
}

core::position2d<f32> CIrrDeviceZant::CCursorControl::getRelativePosition() {
  Refresh();
  // A zero size would divide by zero; with 1 instead, the clamped position of 0 gives 0.
  const f32 w = _device->_window_width ? static_cast<f32>(_device->_window_width) : 1.0f;
  const f32 h = _device->_window_height ? static_cast<f32>(_device->_window_height) : 1.0f;
  return {_position.X / w, _position.Y / h};
}

CIrrDeviceZant::CIrrDeviceZant(const SIrrlichtCreationParameters& params, zant::IGraphics* graphics)
    : _fullscreen(params.Fullscreen),
      _window_width(static_cast<int>(params.WindowSize.Width)),
      _window_height(static_cast<int>(params.WindowSize.Height)) {
  // Made first: the library logs through the device made most recently.
  SIrrlichtCreationParameters helper;
  helper.DriverType = video::EDT_NULL;
  helper.WindowSize = params.WindowSize;
  helper.EventReceiver = &_forwarder;
  _helper = createDeviceEx(helper);
  _cursor = new CCursorControl(this);
  // The device still exists without a helper, but has neither driver nor scene manager.
  if (!_helper) return;

  ILogger* logger = _helper->getLogger();
  const int type = zant::kernel_impl::DriverTypeOf(params);
  if (type == video::EDT_NULL) {
    _driver = _helper->getVideoDriver();
    // The getter gives no reference of its own, and the destructor drops _driver, so one is taken
    // here. The driver from createZantDriver below is kept without a grab.
    if (_driver) _driver->grab();
  } else if (type >= 1 && type < video::EDT_COUNT) {
    // The library's other built-in drivers are refused: _driver stays null, and so does the scene
    // manager.
    if (logger) logger->log("This driver is not available in Zant.", ELL_ERROR);
  } else if (type == zant::kernel_impl::kZantDriverType) {
    if (graphics) _driver = video::createZantDriver(params.WindowSize, _helper->getFileSystem(), graphics, _helper);
  } else {
    if (logger) logger->log("Unable to create video driver of unknown type.", ELL_ERROR);
  }

  if (_driver) {
    _scene_manager =
        scene::createSceneManager(_driver, _helper->getFileSystem(), _cursor, _helper->getGUIEnvironment());
    _input_scene_manager = _scene_manager;
    // A second reference, so that the input manager can be replaced without affecting
    // _scene_manager.
    _input_scene_manager->grab();
  }
}

CIrrDeviceZant::~CIrrDeviceZant() {
  // Releases in the reverse order of construction; the helper goes last because the scene manager
  // was given its file system and GUI environment.
  if (_input_scene_manager) _input_scene_manager->drop();
  if (_scene_manager) _scene_manager->drop();
  if (_driver) _driver->drop();
  if (_cursor) _cursor->drop();
  if (_helper) _helper->drop();
}

// The result does not depend on closeDevice; a caller that wants to stop must ask
// IsCloseRequested.
bool CIrrDeviceZant::run() {
  if (ITimer* timer = getTimer()) timer->tick();
  return true;
}

// Does not wait: the duration is ignored, and a running timer is stopped and started again at
// once. A timer already stopped is left so.
void CIrrDeviceZant::sleep(u32, bool pauseTimer) {
  ITimer* timer = getTimer();
  if (pauseTimer && timer && !timer->isStopped()) {
    timer->stop();
    timer->start();
  }
}

io::IFileSystem* CIrrDeviceZant::getFileSystem() { return _helper ? _helper->getFileSystem() : nullptr; }
gui::IGUIEnvironment* CIrrDeviceZant::getGUIEnvironment() { return _helper ? _helper->getGUIEnvironment() : nullptr; }
ILogger* CIrrDeviceZant::getLogger() { return _helper ? _helper->getLogger() : nullptr; }
IOSOperator* CIrrDeviceZant::getOSOperator() { return _helper ? _helper->getOSOperator() : nullptr; }
ITimer* CIrrDeviceZant::getTimer() { return _helper ? _helper->getTimer() : nullptr; }
IRandomizer* CIrrDeviceZant::getRandomizer() const { return _helper ? _helper->getRandomizer() : nullptr; }
void CIrrDeviceZant::setRandomizer(IRandomizer* r) {
  if (_helper) _helper->setRandomizer(r);
}
IRandomizer* CIrrDeviceZant::createDefaultRandomizer() const {
  return _helper ? _helper->createDefaultRandomizer() : nullptr;
}

const c8* CIrrDeviceZant::getVersion() const { return IRRLICHT_SDK_VERSION; }

bool CIrrDeviceZant::postEventFromUser(const SEvent& event) {
  // The first receiver to return true consumes the event: user receiver, then GUI, then the input
  // scene manager.
  if (_user_receiver && _user_receiver->OnEvent(event)) return true;
  if (gui::IGUIEnvironment* gui = getGUIEnvironment(); gui && gui->postEventFromUser(event)) return true;
  return _input_scene_manager && _input_scene_manager->postEventFromUser(event);
}

void CIrrDeviceZant::setInputReceivingSceneManager(scene::ISceneManager* sceneManager) {
  // Grabs before dropping, so passing the current manager again cannot destroy it in between. Null
  // is accepted and leaves no scene manager receiving input.
  if (sceneManager) sceneManager->grab();
  if (_input_scene_manager) _input_scene_manager->drop();
  _input_scene_manager = sceneManager;
}

}  // namespace irr
