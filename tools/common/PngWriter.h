// The one PNG writer of our content generators (libpng's simplified API).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zant::tools {

// An image as BGRA rows of width × 4 bytes, top row first.
struct BgraImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> bgra;
};

// Encodes and writes through ReplaceFile; false with why filled on an empty or
// inconsistent image or a failed write.
bool WritePng(const std::string& path, const BgraImage& image, std::string* why = nullptr);

// Decodes any PNG into BGRA, for comparing images by their pixels; false on a damaged
// or missing file.
bool ReadPng(const std::string& path, BgraImage& image);

// The same from a PNG file's bytes (content read from an archive); false on damaged bytes.
bool ReadPngBytes(const std::string& bytes, BgraImage& image);

// A PNG file's bytes in memory; false on an empty or inconsistent image.
bool EncodePng(const BgraImage& image, std::string& bytes);

}  // namespace zant::tools
