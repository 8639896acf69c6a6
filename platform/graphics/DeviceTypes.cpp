#include "platform/graphics/DeviceTypes.h"

namespace zant::platform {

const char* DeviceResultName(DeviceResult result) {
  switch (result) {
    case DeviceResult::Ok: return "Ok";
    case DeviceResult::InvalidCall: return "InvalidCall";
    case DeviceResult::DriverError: return "DriverError";
  }
  return "unknown";
}

}  // namespace zant::platform
