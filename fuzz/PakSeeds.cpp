// The pak seeds of make_fuzz_seeds: a few archives as the tests write them.
#include <string>
#include <utility>
#include <vector>

#include "tests/engine/kernel/file_system/PakTestWriter.h"

std::vector<std::pair<std::string, std::vector<uint8_t>>> PakSeeds() {
  using namespace zant::test;
  TestPak mixed;
  mixed.entries = {Entry("settings/a.xml", Bytes("<ResourceScript/>")),
                   Entry("textures/b.bin", TextBytes(3000, 1), true), Entry("sounds/c.bin", RandomBytes(200, 2)),
                   Entry("empty.txt", {})};
  TestPak one;
  one.entries = {Entry("one.txt", Bytes("hello"), true)};
  return {{"mixed.pak", WriteTestPak(mixed)}, {"one.pak", WriteTestPak(one)}, {"empty.pak", WriteTestPak(TestPak{})}};
}
