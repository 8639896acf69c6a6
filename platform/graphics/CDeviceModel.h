// The device state both back ends share, and Direct3D 9's rules over it: whether a scene
// is open, and which frame calls that allows. Each back end asks it first and draws only
// when it answers Ok.
#pragma once

#include "platform/graphics/DeviceTypes.h"

namespace zant::platform {

class CDeviceModel {
public:
  DeviceResult BeginScene();
  DeviceResult EndScene();
  DeviceResult CheckPresent() const;

  bool InScene() const { return _in_scene; }

private:
  bool _in_scene = false;
};

}  // namespace zant::platform
