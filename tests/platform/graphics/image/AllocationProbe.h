// Watches the program's operator new: while a probe is alive it keeps the largest single
// request, so a test can show that a refused image never had its pixels allocated.
#pragma once

#include <cstddef>

namespace zant::test {

class AllocationProbe {
public:
  AllocationProbe();
  ~AllocationProbe();
  AllocationProbe(const AllocationProbe&) = delete;
  AllocationProbe& operator=(const AllocationProbe&) = delete;

  size_t Largest() const;
};

}  // namespace zant::test
