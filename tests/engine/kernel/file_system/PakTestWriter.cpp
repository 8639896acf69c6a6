/*
 * Builds archives in memory and parses them back for the tests. The writer lays down a 12-byte
 * header, then the entries, then the directory block, and replaces a true value by the test's own
 * wherever an optional is set. Entries and directory share one form, a 16-byte cipher header
 * followed by data enciphered up to N bytes. Reading goes through the engine's UnpackPakDirectory
 * and ParsePakDirectory, so listings follow its rules. The data generators are seeded and repeat
 * exactly.
 */
#include "PakTestWriter.h"

#include <zlib.h>

#include <algorithm>
#include <random>

#include "kernel/file_system/impl/PakCipher.h"
#include "kernel/file_system/impl/PakFormat.h"

namespace zant::test {

using namespace kernel_impl;

namespace {

void Append32(std::vector<uint8_t>& out, uint32_t value) {
  uint8_t bytes[4];
  PutLe32(bytes, value);
  out.insert(out.end(), bytes, bytes + 4);
}

// compressBound gives the worst-case size; compress2 then sets length to the bytes really written,
// and the buffer is cut to that.
std::vector<uint8_t> Deflate(const std::vector<uint8_t>& data) {
  uLongf length = compressBound(data.size());
  std::vector<uint8_t> packed(length);
  compress2(packed.data(), &length, data.data(), data.size(), 6);
  packed.resize(length);
  return packed;
}

// Header and data pass through one cipher without a second Begin, so the order of the two Encipher
// calls matters. The data is taken by value because it is enciphered in place.
void AppendEnciphered(std::vector<uint8_t>& out, std::vector<uint8_t> data, uint32_t enciphered,
                      const std::string& password) {
  uint8_t header[16] = {};
  PutLe32(header + 12, enciphered);
  PakCipher cipher;
  cipher.Begin(password);
  cipher.Encipher(header, sizeof header);
  // N may be set above the data length on purpose; the header keeps the false number while the
  // work stops at the end of the buffer.
  cipher.Encipher(data.data(), std::min<size_t>(enciphered, data.size()));
  out.insert(out.end(), header, header + sizeof header);
  out.insert(out.end(), data.begin(), data.end());
}

}  // namespace

std::vector<uint8_t> WriteTestPak(const TestPak& pak, TestPakLayout* layout) {
  TestPakLayout local;
  // entry_offsets is appended to and never cleared, so callers should pass a fresh layout.
  TestPakLayout& where = layout ? *layout : local;
  // Room for the header, which is filled in last because the directory position is not known until
  // the entries are out. The first entry thus starts at 12.
  std::vector<uint8_t> out(12, 0);
  std::vector<uint8_t> directory;
  Append32(directory, pak.count.value_or(static_cast<uint32_t>(pak.entries.size())));
  for (const TestPakEntry& entry : pak.entries) {
    const std::vector<uint8_t> stored = entry.compress ? Deflate(entry.data) : entry.data;
    const uint32_t offset = static_cast<uint32_t>(out.size());
    where.entry_offsets.push_back(offset);
    AppendEnciphered(out, stored, entry.enciphered.value_or(std::min<uint32_t>(stored.size(), 1024)),
                     PakPassword(entry.name));
    Append32(directory, entry.compressed_flag.value_or(entry.compress ? 1 : 0));
    Append32(directory, entry.offset.value_or(offset));
    Append32(directory, entry.size.value_or(static_cast<uint32_t>(entry.data.size())));
    // The packed size includes the 16-byte cipher header, for stored entries as well: 2000 stored
    // bytes give 2016.
    Append32(directory, entry.packed_size.value_or(static_cast<uint32_t>(stored.size() + 16)));
    directory.insert(directory.end(), entry.name.begin(), entry.name.end());
    directory.push_back(0);
  }
  // The entries are still in the archive; only their listing is replaced, and the sizes below
  // follow the replacement.
  if (pak.raw_directory) directory = *pak.raw_directory;
  const std::vector<uint8_t> packed = Deflate(directory);
  where.unpacked_dir_size = static_cast<uint32_t>(directory.size());
  where.packed_dir_size = static_cast<uint32_t>(packed.size());
  where.dir_position = static_cast<uint32_t>(out.size());
  Append32(out, static_cast<uint32_t>(pak.skipped.size()));
  out.insert(out.end(), pak.skipped.begin(), pak.skipped.end());
  Append32(out, pak.dir_size.value_or(where.unpacked_dir_size));
  Append32(out, pak.packed.value_or(where.packed_dir_size));
  const std::string key_text = pak.key_text.empty() ? kPakDefaultKeyText : pak.key_text;
  AppendEnciphered(out, packed, pak.dir_enciphered.value_or(std::min<uint32_t>(packed.size(), 1024)),
                   PakPassword(key_text));
  PutLe32(out.data(), pak.magic);
  PutLe32(out.data() + 4, pak.version);
  PutLe32(out.data() + 8, pak.dir_position.value_or(where.dir_position));
  return out;
}

// The optionals stay unset, which makes the writer use the true values.
TestPakEntry Entry(std::string name, std::vector<uint8_t> data, bool compress) {
  TestPakEntry entry;
  entry.name = std::move(name);
  entry.data = std::move(data);
  entry.compress = compress;
  return entry;
}

std::vector<uint8_t> Bytes(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

std::vector<ListedPakEntry> ListPak(const std::vector<uint8_t>& pak, const std::string& key_text) {
  std::vector<ListedPakEntry> listed;
  if (pak.size() < 12) return listed;
  // Testing the position first keeps the subtraction from wrapping. With 12 bytes, a read of 4 at
  // 10 fails because 4 is more than the 2 left.
  const auto read_at = [&pak](uint64_t position, void* out, size_t count) {
    if (position > pak.size() || count > pak.size() - position) return false;
    std::copy_n(pak.data() + position, count, static_cast<uint8_t*>(out));
    return true;
  };
  PakCipher cipher;
  std::vector<uint8_t> scratch, directory;
  const std::string text = key_text.empty() ? kPakDefaultKeyText : key_text;
  // Parsing may fail after some entries were already added, so a damaged directory clears the list
  // instead of giving part of it.
  if (!UnpackPakDirectory(read_at, pak.size(), GetLe32(pak.data() + 8), PakPassword(text), cipher, scratch,
                          directory) ||
      !ParsePakDirectory(directory.data(), static_cast<uint32_t>(directory.size()),
                         [&listed](const char* key, const PakEntry& entry) {
                           listed.push_back({key, entry});
                         }))
    listed.clear();
  return listed;
}

std::vector<uint8_t> TextBytes(size_t size, uint32_t seed) {
  static const char* const words[] = {"tile ", "gem ", "tower ", "harbour ", "bridge ", "market ", "\n"};
  std::mt19937 random(seed);
  std::vector<uint8_t> text;
  // Whole words are added until the size is reached, and the last may be cut by the resize.
  while (text.size() < size) {
    const char* word = words[random() % 7];
    text.insert(text.end(), word, word + std::char_traits<char>::length(word));
  }
  text.resize(size);
  return text;
}

std::vector<uint8_t> RandomBytes(size_t size, uint32_t seed) {
  std::mt19937 random(seed);
  std::vector<uint8_t> bytes(size);
  for (uint8_t& byte : bytes) byte = static_cast<uint8_t>(random());
  return bytes;
}

}  // namespace zant::test
