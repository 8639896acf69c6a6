// Whether the picture may have changed since a frame was shown: a counter that whatever
// changes what a frame draws moves (an object's transform, look, text, visibility, a
// playing animation or effect, a living particle, a texture's content, the cursor, a
// resize or a device reset). The frame loop leaves out the drawing of a frame while it
// stands still and the window still shows the last one. Code that draws straight through
// the graphics kernel from state of its own calls Changed when that state changes.
// Main thread only.
#pragma once

#include <cstdint>

namespace zant::core::picture {

namespace detail {
extern uint64_t version;
}

inline void Changed() { ++detail::version; }
inline uint64_t Version() { return detail::version; }

}  // namespace zant::core::picture
