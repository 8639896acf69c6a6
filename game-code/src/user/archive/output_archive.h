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

  std::size_t Offset() const override { return _out.size() - _start; }

protected:
  void Raw(void* data, std::size_t size) override;
  std::size_t Left() const override { return 0; }

private:
  std::vector<uint8_t>& _out;
  const std::size_t _start;
};

}  // namespace save
