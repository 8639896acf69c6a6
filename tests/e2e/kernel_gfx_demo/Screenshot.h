// Saving a back buffer read from the device as a PNG file.
#pragma once

#include <string>

#include "platform/graphics/DeviceTypes.h"

namespace zant::demo {

// False when the file cannot be written.
bool WritePng(const std::string& path, const platform::PixelImage& image);

}  // namespace zant::demo
