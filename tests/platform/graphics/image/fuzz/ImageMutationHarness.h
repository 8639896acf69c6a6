// The image decoder's promises over one input, as plain functions over bytes so a
// fuzzer can wrap them: whatever the bytes, a decode either succeeds with consistent
// levels or answers an error with nothing kept, and never touches memory it should not
// (the sanitizer build reports that).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace zant::test {

// Decodes data with and without padding and mip chain; false when a promise broke.
bool CheckImageInput(const uint8_t* data, size_t size);

// A PNG with its IHDR width and height replaced, the chunk's CRC made right again so the
// sizes reach the decoder's own checks. Data that holds no IHDR comes back unchanged.
std::string WithPngSize(std::string png, uint32_t width, uint32_t height);
// A JPEG with its frame header's (SOFn) width and height replaced.
std::string WithJpegSize(std::string jpeg, uint16_t width, uint16_t height);
// Makes the CRC of every chunk that lies whole inside the data right again, so damage
// gets past libpng's checksum test into the decoding behind it.
void RepairPngChecksums(std::string* png);

}  // namespace zant::test
