#include "platform/window/WindowDesc.h"

namespace zant::platform {

std::string CheckWindowDesc(const WindowDesc& desc) {
  // The size also holds in full screen: it is the size the window returns to.
  if (desc.size.width <= 0 || desc.size.height <= 0) {
    return "window size " + std::to_string(desc.size.width) + "x" + std::to_string(desc.size.height) +
           " is not positive";
  }
  return {};
}

}  // namespace zant::platform
