/*
 * Appends a fixed header through the base archive; its bytes are exactly what the input archive's
 * header check accepts.
 */
#include "user/archive/output_archive.h"

#include <cstring>

namespace save {
namespace {

constexpr uint8_t kOutputArchiveHeader[35] = {22,  0,   0,   0,   's', 'e', 'r', 'i', 'a', 'l', 'i', 'z',
                                              'a', 't', 'i', 'o', 'n', ':', ':', 'a', 'r', 'c', 'h', 'i',
                                              'v', 'e', 7,   4,   4,   4,   8,   1,   0,   0,   0};

}  // namespace

OutputArchive::OutputArchive(std::vector<uint8_t>& out) : Archive(out) {}

void OutputArchive::WriteHeader() {
  const Visiting visiting(*this);
  // Raw also fills buffers when reading, so it gets a writable copy, not the constant table.
  uint8_t header[sizeof kOutputArchiveHeader];
  std::memcpy(header, kOutputArchiveHeader, sizeof header);
  Raw(header, sizeof header);
}

}  // namespace save
