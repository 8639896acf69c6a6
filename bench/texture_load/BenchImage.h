// The image the texture-load benchmarks decode: 1024×1024 RGBA, encoded once.
#pragma once

#include <cstdint>
#include <vector>

namespace zant::bench {

inline constexpr int kBenchImageSide = 1024;

const std::vector<uint8_t>& BenchPng();

}  // namespace zant::bench
