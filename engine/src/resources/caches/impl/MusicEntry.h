// One music of the music cache; the music is opened on first use and kept.
#pragma once

#include <string>

#include "kernel/IMusic.h"

namespace zant::resources_impl {

struct MusicEntry {
  unsigned script = 0;
  music_ptr music;  // null until opened
  std::string file;
  int volume = 0;
};

}  // namespace zant::resources_impl
