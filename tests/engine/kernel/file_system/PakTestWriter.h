// Writes pak archives with every field under the test's control, including the ones
// zpak refuses or never writes: duplicate names, names not in key form, any N, and
// wrong sizes, offsets, counts and lengths for the corruption cases.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "kernel/file_system/impl/PakFormat.h"

namespace zant::test {

struct TestPakEntry {
  std::string name;  // written as given
  std::vector<uint8_t> data;
  bool compress = false;
  // N in the cipher header; default min(length, 1024). At most the stored length is enciphered.
  std::optional<uint32_t> enciphered;
  // Directory fields written instead of the true ones.
  std::optional<uint32_t> compressed_flag, offset, size, packed_size;
};

TestPakEntry Entry(std::string name, std::vector<uint8_t> data, bool compress = false);
std::vector<uint8_t> Bytes(const std::string& text);

struct TestPak {
  std::vector<TestPakEntry> entries;
  std::string key_text;  // empty: the engine's built-in text
  uint32_t magic = 0x564C4F5Au;
  uint32_t version = 1;
  std::vector<uint8_t> skipped;  // bytes before the directory sizes
  std::optional<uint32_t> dir_position, dir_size, packed, dir_enciphered, count;
  // Replaces the whole unpacked directory.
  std::optional<std::vector<uint8_t>> raw_directory;
};

// Where the writer put things, for tests that patch the bytes afterwards.
struct TestPakLayout {
  uint32_t dir_position = 0;
  std::vector<uint32_t> entry_offsets;
  uint32_t unpacked_dir_size = 0;
  uint32_t packed_dir_size = 0;
};

std::vector<uint8_t> WriteTestPak(const TestPak& pak, TestPakLayout* layout = nullptr);

struct ListedPakEntry {
  std::string key;
  kernel_impl::PakEntry entry;
};

// The directory of an archive image through the engine's own parsing; empty when damaged.
std::vector<ListedPakEntry> ListPak(const std::vector<uint8_t>& pak, const std::string& key_text = "");

std::vector<uint8_t> TextBytes(size_t size, uint32_t seed);    // compressible
std::vector<uint8_t> RandomBytes(size_t size, uint32_t seed);  // incompressible

}  // namespace zant::test
