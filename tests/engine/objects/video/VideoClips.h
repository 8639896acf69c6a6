// Clips made at test time from a colour pattern, in a temporary folder that the OS
// services the video reader opens files through can see.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "TestVideo.h"
#include "support/FakeOsServices.h"
#include "support/TempFolder.h"

namespace zant::test {

class VideoClips {
public:
  // The clip's path; a description the encoder refuses fails the test that asked for it.
  std::string Make(const std::string& name, const tools::TestVideoDesc& desc);
  std::string Write(const std::string& name, const std::vector<uint8_t>& bytes);
  std::string PathOf(const std::string& name) const { return folder / name; }

  ScopedOsServices os;
  TempFolder folder;
};

// A clip of frames, each a top colour above a bottom colour.
tools::TestVideoDesc ClipOf(int width, int height, std::vector<tools::TestVideoFrame> frames);

// The colours the test clips are painted in.
constexpr uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kWhite = 0xFFFFFFFF,
                   kYellow = 0xFFFFFF00, kBlack = 0xFF000000;

// The colour's channel (16 red, 8 green, 0 blue).
inline int Channel(uint32_t colour, int shift) { return static_cast<int>((colour >> shift) & 0xFF); }
// The largest difference of the red, green and blue channels.
int ColourDistance(uint32_t a, uint32_t b);

}  // namespace zant::test
