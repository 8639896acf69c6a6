// The particle library over one emitter file's bytes, as a plain function so a fuzzer
// can drive it as well as the library's mutation test.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zant::test {

// Opens the bytes as an emitter file, loads every emitter its folders hold, steps each a
// few times, builds the atlases and walks every particle and frame. True when the
// library answered in one of its documented ways (a refusal carries its reason; an
// interrupted copy ends).
bool CheckParticleFileInput(const uint8_t* data, size_t size);

}  // namespace zant::test
