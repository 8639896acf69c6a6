/*
 * Takes the archive header apart in stream order and throws ArchiveError at the first part that
 * differs from the fixed values.
 */
#include "user/archive/input_archive.h"

#include <cstring>

namespace save {

InputArchive::InputArchive(const uint8_t* data, std::size_t size) : Archive(data, size) {}

void InputArchive::ReadHeader() {
  uint8_t length_bytes[4] = {};
  Raw(length_bytes, 4);
  const uint32_t length =
      length_bytes[0] | length_bytes[1] << 8 | length_bytes[2] << 16 | static_cast<uint32_t>(length_bytes[3]) << 24;
  static const char kText[] = "serialization::archive";
  // The length is compared before the text is read, so a foreign length never decides how much is
  // read; the text has 22 characters without its NUL.
  if (length != sizeof kText - 1) throw ArchiveError(kInvalidSignature);
  char text[sizeof kText - 1] = {};
  Raw(text, sizeof text);
  if (std::memcmp(text, kText, sizeof text) != 0) throw ArchiveError(kInvalidSignature);
  uint8_t rest[9] = {};
  Raw(rest, sizeof rest);
  if (rest[0] > 7) throw ArchiveError(kUnsupportedVersion);
  static const uint8_t kSizes[4] = {4, 4, 4, 8};
  static const uint8_t kByteOrder[4] = {1, 0, 0, 0};
  if (std::memcmp(rest + 1, kSizes, 4) != 0 || std::memcmp(rest + 5, kByteOrder, 4) != 0) {
    throw ArchiveError(kIncompatibleFormat);
  }
}

}  // namespace save
