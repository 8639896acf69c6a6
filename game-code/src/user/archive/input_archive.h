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

  std::size_t Offset() const override { return _pos; }
  std::size_t Left() const override { return _size - _pos; }

protected:
  void Raw(void* data, std::size_t size) override;

private:
  const uint8_t* const _data;
  const std::size_t _size;
  std::size_t _pos = 0;
};

}  // namespace save
