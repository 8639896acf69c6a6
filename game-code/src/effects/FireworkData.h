// One kind of rocket of a fireworks show: what flies, what bursts and how it sounds.
#pragma once

#include <string>

struct FireworkData {
  std::string alias;       // what the show's "firework" filter matches
  std::string emitter;     // the flight's emitter
  std::string expl_alias;  // the burst's emitter; empty for none
  std::string flight_sound;
  std::string explosion_sound;
  float flight_time = 0.0f;        // seconds; 0 bursts where it starts
  float expl_forward_time = 0.0f;  // seconds the burst is run ahead at launch
};
