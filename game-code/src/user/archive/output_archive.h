// Writes the visited values to the end of a byte buffer.
#pragma once

#include <cstdint>
#include <vector>

#include "user/archive/archive.h"

namespace save {

class OutputArchive final : public Archive {
public:
  // Appends to out, which must outlive the archive.
  explicit OutputArchive(std::vector<uint8_t>& out);

  // The 35-byte archive header (length-prefixed "serialization::archive", version 7, the
  // sizes of int, long, float and double, and a byte-order check); only the profile list
  // has one.
  void WriteHeader();
};

}  // namespace save
