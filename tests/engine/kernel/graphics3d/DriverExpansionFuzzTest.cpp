// The driver's expansion on random vertex and index arrays, counts, vertex types and index
// widths. Run under the sanitizers, nothing may be read outside the arrays; triangles with
// an index past the vertices are dropped. ZANT_BRIDGE_FUZZ_SEEDS sets how many seeds run.
#include <cstdlib>
#include <cstring>
#include <random>

#include "BridgeFixture.h"

namespace zant::test {
namespace {

using ExpansionFuzzTest = BridgeFixture;

int ExpansionSeedCount() {
  const char* text = std::getenv("ZANT_BRIDGE_FUZZ_SEEDS");
  const int count = text ? std::atoi(text) : 0;
  return count > 0 ? count : 200;
}

TEST_F(ExpansionFuzzTest, ReadsOnlyTheGivenArraysAndDropsBadTriangles) {
  const irr::u32 pitches[] = {36, 44, 60};
  const irr::video::E_VERTEX_TYPE types[] = {irr::video::EVT_STANDARD, irr::video::EVT_2TCOORDS,
                                             irr::video::EVT_TANGENTS};
  driver().beginScene();
  for (int seed = 0; seed < ExpansionSeedCount(); ++seed) {
    std::mt19937 random(static_cast<unsigned>(seed));
    const int kind = static_cast<int>(random() % 3);
    const bool wide = random() % 2 != 0;
    const irr::u32 vertex_count = random() % 64;
    const irr::u32 triangles = random() % 1500;
    // Exactly sized arrays on the heap, so that ASan sees any read past them.
    std::vector<float> vertex_floats(vertex_count * pitches[kind] / 4);
    for (float& f : vertex_floats) f = static_cast<float>(random() % 1000) / 10.0f;
    const irr::u32 index_bound = vertex_count + 4;
    std::vector<irr::u16> narrow(3 * triangles);
    std::vector<irr::u32> wide_indices(3 * triangles);
    for (irr::u32 i = 0; i < 3 * triangles; ++i) {
      wide_indices[i] = random() % 16 == 0 ? random() : random() % index_bound;
      narrow[i] = static_cast<irr::u16>(wide_indices[i]);
    }
    irr::u32 expected = 0;
    for (irr::u32 t = 0; t < triangles; ++t) {
      bool inside = true;
      for (int k = 0; k < 3; ++k)
        inside = inside && (wide ? wide_indices[3 * t + k] : narrow[3 * t + k]) < vertex_count;
      expected += inside ? 1 : 0;
    }
    graphics.draws.clear();
    driver().drawVertexPrimitiveList(vertex_floats.empty() ? nullptr : vertex_floats.data(), vertex_count,
                                     wide ? static_cast<const void*>(wide_indices.data()) : narrow.data(), triangles,
                                     types[kind], irr::scene::EPT_TRIANGLES,
                                     wide ? irr::video::EIT_32BIT : irr::video::EIT_16BIT);
    irr::u32 drawn = 0;
    for (const RecordedDraw& draw : graphics.draws) {
      ASSERT_LE(draw.batch.count, 1333) << seed;
      drawn += static_cast<irr::u32>(draw.batch.count);
    }
    ASSERT_EQ(drawn, expected) << "seed " << seed;
  }
}

}  // namespace
}  // namespace zant::test
