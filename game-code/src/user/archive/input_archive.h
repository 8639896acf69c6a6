// Reads visited values from a byte range, checking every length and count against the
// bytes left before anything is allocated. Failures throw ArchiveError.
#pragma once

#include <cstddef>
#include <cstdint>

#include "user/archive/archive.h"

namespace save {

class InputArchive final : public Archive {
public:
  // The bytes must outlive the archive.
  InputArchive(const uint8_t* data, std::size_t size);

  // Checks the 35-byte archive header: "invalid signature" for another text,
  // "unsupported version" above 7, "incompatible native format" for other sizes or byte
  // order, "stream error" when it is cut short.
  void ReadHeader();

  using Archive::Left;
};

}  // namespace save
