/*
 * Holds the definition of a 64-bit counter starting at zero.
 */
#include "core/picture.h"

namespace zant::core::picture::detail {

uint64_t version = 0;

}  // namespace zant::core::picture::detail
