/*
 * Turns device results into names and 32-bit codes for logs, and compares matrices element by
 * element.
 */
#include "platform/graphics/DeviceTypes.h"

namespace zant::platform {

const char* DeviceResultName(DeviceResult result) {
  switch (result) {
    case DeviceResult::Ok:
      return "Ok";
    case DeviceResult::InvalidCall:
      return "InvalidCall";
    case DeviceResult::DriverError:
      return "DriverError";
    case DeviceResult::DeviceLost:
      return "DeviceLost";
    case DeviceResult::DeviceNotReset:
      return "DeviceNotReset";
    case DeviceResult::OutOfMemory:
      return "OutOfMemory";
    case DeviceResult::NotAvailable:
      return "NotAvailable";
  }
  // Reached only by a value outside the enumerators. With no default case in the switch, compilers
  // can warn when a new result is left out.
  return "unknown";
}

uint32_t DeviceResultCode(DeviceResult result) {
  switch (result) {
    case DeviceResult::Ok:
      return 0;
    case DeviceResult::InvalidCall:
      return 0x8876086C;
    case DeviceResult::DriverError:
      return 0x88760827;
    case DeviceResult::DeviceLost:
      return 0x88760868;
    case DeviceResult::DeviceNotReset:
      return 0x88760869;
    case DeviceResult::OutOfMemory:
      return 0x8007000E;
    case DeviceResult::NotAvailable:
      return 0x8876086A;
  }
  return 0x80004005;
}

bool operator==(const Matrix& a, const Matrix& b) {
  // Compares floats exactly, with no tolerance: 0.0 equals -0.0, and a matrix holding a NaN is not
  // equal even to itself.
  for (int row = 0; row < 4; ++row)
    for (int column = 0; column < 4; ++column)
      if (a.m[row][column] != b.m[row][column]) return false;
  return true;
}

}  // namespace zant::platform
