/*
 * Turns a script's type text into its enum value by its place in one table.
 */
#include "scenes/common/timeline_event_type.h"

#include <cstddef>

namespace {
// In the order of the type values 1 to 11.
constexpr const char* kTypeTexts[] = {"show",       "hide",       "transform",     "move",
                                      "scale",      "fade",       "type_label",    "disappear_image",
                                      "play_music", "play_sound", "set_skip_point"};
}  // namespace

TimelineEventType ParseTimelineEventType(const std::string& text) {
  // The index is one below the type value: "move" at index 3 gives 4, TE_MOVE, so table and enum
  // must keep the same order.
  for (size_t i = 0; i < sizeof(kTypeTexts) / sizeof(kTypeTexts[0]); ++i)
    if (text == kTypeTexts[i]) return static_cast<TimelineEventType>(i + 1);
  return TE_NONE;
}
