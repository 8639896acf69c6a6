// Compares a pixel read back from the device with the colour a test expects.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

namespace zant::test {

// Each of red, green and blue within `tolerance` of `rgb`'s; alpha is ignored.
inline ::testing::AssertionResult RgbNear(uint32_t argb, uint32_t rgb, int tolerance = 2) {
  for (int shift : {16, 8, 0}) {
    const int got = static_cast<int>((argb >> shift) & 0xFF);
    const int want = static_cast<int>((rgb >> shift) & 0xFF);
    if (std::abs(got - want) > tolerance)
      return ::testing::AssertionFailure() << std::hex << "got " << (argb & 0xFFFFFF) << ", want " << rgb;
  }
  return ::testing::AssertionSuccess();
}

}  // namespace zant::test
