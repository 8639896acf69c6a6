#include "platform/audio/CPcmSource.h"

#include <memory>
#include <vector>

#include <gtest/gtest.h>

namespace zant::platform {
namespace {

// Reads in blocks of uneven sizes (so the four-at-a-time part and the rest both start at
// every offset) must give each value exactly as value / 32768, mono on both sides.
TEST(PcmSourceTest, ReadsEveryValueExactlyInAnyBlockSize) {
  for (int channels : {1, 2}) {
    auto pcm = std::make_shared<PcmData>();
    pcm->rate = 22050;
    pcm->channels = channels;
    for (int i = 0; i < 1001 * channels; ++i)
      pcm->samples.push_back(static_cast<int16_t>(i % 3 == 0 ? -32768 + 37 * i : 32767 - 53 * i));
    pcm->samples[1] = 32767;
    pcm->samples[2] = -32768;
    CPcmSource source(pcm);
    std::vector<float> heard;
    for (uint32_t block : {1u, 3u, 4u, 5u, 7u, 64u, 250u, 1000u}) {
      std::vector<float> out(2 * block, 99.0f);
      const uint32_t got = source.Read(out.data(), block);
      heard.insert(heard.end(), out.begin(), out.begin() + 2 * got);
      if (got < block) {
        EXPECT_EQ(out[2 * got], 99.0f) << "nothing written past the frames read";
      }
      if (got < block) break;
    }
    ASSERT_EQ(heard.size(), 2u * 1001u) << channels;
    for (size_t frame = 0; frame < 1001; ++frame) {
      for (size_t side = 0; side < 2; ++side) {
        const int16_t value = pcm->samples[frame * static_cast<size_t>(channels) + (channels == 2 ? side : 0)];
        ASSERT_EQ(heard[2 * frame + side], static_cast<float>(value) / 32768.0f)
            << channels << " channels, frame " << frame << " side " << side;
      }
    }
    EXPECT_EQ(source.Read(heard.data(), 4), 0u) << "the end reads nothing";
  }
}

}  // namespace
}  // namespace zant::platform
