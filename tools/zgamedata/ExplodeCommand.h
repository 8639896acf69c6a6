// zgamedata explode: plays one explosion of the game's explosion list at the centre of the
// logical screen, frame by frame at 60 frames a second, and prints when its entries
// appear and go, so a designer sees what an alias makes, how large, and when it ends.
#pragma once

#include <iosfwd>
#include <string>

namespace zant::gamedata {

struct ExplodeRequest {
  std::string alias;
  float scale = 0.0f;
  float delay = 0.0f;  // seconds
};

// Frames an explosion may play before the command gives up on it.
constexpr int kExplodeFrameLimit = 10000;

// Runs on a started engine. 0 once the list is empty, 1 when it still plays after the
// frame limit.
int PrintExplosion(const ExplodeRequest& request, std::ostream& out);

// The warning the particles system logs for an alias it does not know: for the alias the
// designer typed it is the answer, not a problem of the content.
std::string UnknownEmitterLine(const std::string& alias);

}  // namespace zant::gamedata
