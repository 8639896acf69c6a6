#include "platform/graphics/CDeviceModel.h"

namespace zant::platform {

DeviceResult CDeviceModel::BeginScene() {
  if (_in_scene) return DeviceResult::InvalidCall;
  _in_scene = true;
  return DeviceResult::Ok;
}

DeviceResult CDeviceModel::EndScene() {
  if (!_in_scene) return DeviceResult::InvalidCall;
  _in_scene = false;
  return DeviceResult::Ok;
}

DeviceResult CDeviceModel::CheckPresent() const {
  return _in_scene ? DeviceResult::InvalidCall : DeviceResult::Ok;
}

}  // namespace zant::platform
