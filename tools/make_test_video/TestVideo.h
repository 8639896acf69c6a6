// Small Ogg Theora clips made from a colour pattern, for the video tests and the demo:
// each frame's picture is its top colour above its bottom colour (the lower half, with
// an odd height, holds the extra row); the padding of the coded frame around the picture
// is another colour, so a reader that shows the padded frame is seen at once.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace zant::tools {

struct TestVideoFrame {
  uint32_t top = 0xFFFF0000;  // ARGB; alpha is ignored
  uint32_t bottom = 0xFF0000FF;
};

struct TestVideoDesc {
  int width = 100;  // the picture; the coded frame is padded to multiples of 16
  int height = 60;
  int pic_x = 0;  // where the picture lies in the coded frame (0..255 each)
  int pic_y = 0;
  unsigned fps_numerator = 25;
  unsigned fps_denominator = 1;
  // 0 4:2:0, 2 4:2:2, 3 4:4:4 (Theora's own numbers).
  int pixel_format = 0;
  // One entry per frame; no entry writes the headers only.
  std::vector<TestVideoFrame> frames{TestVideoFrame{}, TestVideoFrame{}};
  // A made-up non-Theora stream begins first and has a page beside every frame.
  bool dummy_stream_first = false;
  // False leaves the Theora stream out (the dummy stream alone, when asked for).
  bool theora = true;
  // Called with the identification header packet before it is paged, so a test can claim
  // what the encoder would refuse (fps 0, a huge picture); the page checksums stay right.
  std::function<void(std::vector<uint8_t>& header)> edit_identification;
};

// Identification header fields, for edit_identification.
void SetHeaderFrameRate(std::vector<uint8_t>& header, uint32_t numerator, uint32_t denominator);
// Both the coded frame (in 16-pixel blocks, rounded up) and the picture.
void SetHeaderPictureSize(std::vector<uint8_t>& header, uint32_t width, uint32_t height);
void SetHeaderPixelFormat(std::vector<uint8_t>& header, int pixel_format);

// The studio-range BT.601 Y'CbCr of an ARGB colour, as the encoder is given it.
struct Ycbcr {
  uint8_t y, cb, cr;
};
Ycbcr RgbToYcbcr(uint32_t argb);

// Recomputes the checksum of every whole page in bytes, so damage a test did inside the
// pages reaches the decoder instead of being dropped by the Ogg layer.
void FixPageChecksums(std::vector<uint8_t>& bytes);

// The clip's bytes; empty with *why set when the encoder refuses the description.
std::vector<uint8_t> MakeTestVideo(const TestVideoDesc& desc, std::string* why = nullptr);
bool WriteTestVideo(const std::string& path, const TestVideoDesc& desc, std::string* why = nullptr);

}  // namespace zant::tools
