/*
 * Encodes a described clip with MakeTestVideo and writes its bytes into the object's temporary
 * folder, returning the path. An encoding that yields no bytes fails the test without ending it.
 */
#include "VideoClips.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace zant::test {

std::string VideoClips::Make(const std::string& name, const tools::TestVideoDesc& desc) {
  std::string why;
  const std::vector<uint8_t> bytes = tools::MakeTestVideo(desc, &why);
  EXPECT_FALSE(bytes.empty()) << "the clip " << name << " could not be made: " << why;
  return Write(name, bytes);
}

std::string VideoClips::Write(const std::string& name, const std::vector<uint8_t>& bytes) {
  const std::string path = folder / name;
  WriteBytes(path, bytes);
  return path;
}

tools::TestVideoDesc ClipOf(int width, int height, std::vector<tools::TestVideoFrame> frames) {
  tools::TestVideoDesc desc;
  desc.width = width;
  desc.height = height;
  desc.frames = std::move(frames);
  return desc;
}

// Alpha is left out: kRed against kYellow differs by 255 in green alone, so the answer is 255.
int ColourDistance(uint32_t a, uint32_t b) {
  int most = 0;
  for (int shift : {16, 8, 0}) most = std::max(most, std::abs(Channel(a, shift) - Channel(b, shift)));
  return most;
}

}  // namespace zant::test
