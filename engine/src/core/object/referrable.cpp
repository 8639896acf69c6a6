/*
 * Deletes the object when its count is 0 or 1, else decrements.
 */
#include "core/referrable.h"

namespace zant::core {

int referrable::Release() {
  if (_count != 0 && --_count != 0) return _count;
  delete this;
  return 0;
}

}  // namespace zant::core
