// The kinds of event an intro or outro script holds. Types 1 to 11 are read from the
// script's "type" texts; 12 to 20 are made while the script plays, when a widget
// animation is split by the kinds of its targets and turned into transformations.
#pragma once

#include <cstdint>
#include <string>

enum TimelineEventType : int32_t {
  TE_NONE = 0,
  TE_SHOW = 1,
  TE_HIDE = 2,
  TE_TRANSFORM = 3,
  TE_MOVE = 4,
  TE_SCALE = 5,
  TE_FADE = 6,
  TE_TYPE_LABEL = 7,
  TE_DISAPPEAR_IMAGE = 8,
  TE_PLAY_MUSIC = 9,
  TE_PLAY_SOUND = 10,
  TE_SET_SKIP_POINT = 11,
  TE_PICTURE_TRANSFORM = 12,
  TE_PICTURE_MOVE = 13,
  TE_PICTURE_SCALE = 14,
  TE_PICTURE_FADE = 15,
  TE_CONTROL_TRANSFORM = 16,
  TE_CONTROL_MOVE = 17,
  TE_CONTROL_SCALE = 18,
  TE_CONTROL_FADE = 19,
  TE_FADER_FADE = 20,
};

// An exact, case-sensitive match of the script texts ("show" .. "set_skip_point");
// anything else, "Show" and "" among them, is TE_NONE.
TimelineEventType ParseTimelineEventType(const std::string& text);
