// Seek origins of the data streams.
#pragma once

namespace zant::sys {

enum seek_at : int {
  seek_begin = 0,
  seek_current = 1,
  seek_end = 2,
};

}  // namespace zant::sys
