// Decodes the base64 text of inline frame images.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace zant::platform {

// Standard alphabet with '=' padding; spaces and line breaks are skipped. False on any
// other character or a broken length.
bool DecodeBase64(std::string_view text, std::vector<uint8_t>& bytes);

}  // namespace zant::platform
