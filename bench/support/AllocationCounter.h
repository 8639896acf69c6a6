// Counts the program's calls of operator new, so a benchmark can report how many
// allocations an operation makes.
#pragma once

namespace zant::bench {

long AllocationCount();

}  // namespace zant::bench
