// Growable, reference-counted byte block for file contents and archive data.
// Invariant: size <= capacity, and the block is null exactly when capacity is 0.
#pragma once

#include <cstdint>

#include "core/referrable.h"

namespace zant::core {

class buffer : public referrable {
public:
  explicit buffer(uint32_t size = 0, uint32_t reserve = 0);
  ~buffer() override;

  buffer(const buffer&) = delete;
  buffer& operator=(const buffer&) = delete;

  virtual int AddRef() { return referrable::AddRef(); }
  virtual int Release() { return referrable::Release(); }

  uint8_t* GetData() { return _data; }
  const uint8_t* GetData() const { return _data; }
  uint32_t GetSize() const { return _size; }
  uint32_t GetCapacity() const { return _capacity; }

  // Sets the size; allocates a block of exactly n bytes only when n exceeds the
  // capacity, copying the old bytes when keep is set. Returns the data pointer.
  uint8_t* Resize(uint32_t n, bool keep);
  void Clear();

private:
  uint8_t* _data = nullptr;
  uint32_t _size = 0;
  uint32_t _capacity = 0;
};

}  // namespace zant::core
