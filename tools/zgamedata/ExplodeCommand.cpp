/*
 * Plays one explosion on a private list and reports, frame by frame, which sprites and emitters
 * appear and vanish. PrintExplosion installs its own clock, adds the request to the list, and then
 * repeats one cycle until the list is empty or the frame limit is reached: advance the clock,
 * update the list, take a snapshot with Take and let PrintChanges compare it with the one before.
 */
#include "ExplodeCommand.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <ostream>
#include <vector>

#include "core/clock.h"
#include "kernel/IGraphics.h"
#include "kernel/kernel.h"
#include "objects/AEmitter.h"
#include "objects/CSprite.h"
#include "scenes/game/gamefield/explosion_list.h"

namespace zant::gamedata {

namespace {

constexpr int kFramesPerSecond = 60;

// The game clock as the frames of this command move it: the loop runs no frames here.
uint32_t g_explode_frame = 0;
// Multiplying before dividing keeps rounding from piling up: frames 1, 2 and 3 give 16, 33 and 50
// ms, and frame 60 gives exactly 1000.
uint32_t ExplodeClockMs() { return g_explode_frame * 1000u / kFramesPerSecond; }

std::string Zoom(const AGfxObject& entry) {
  char text[64];
  std::snprintf(text, sizeof(text), "zoom %g %g", entry.GetScaleX(), entry.GetScaleY());
  return text;
}

// What the list shows, to tell the entries that came and went between two frames.
struct Shown {
  // These pointers own nothing and serve as identities. In an older snapshot they may point to
  // entries the list has already destroyed, so they may be compared but not followed.
  std::vector<const AGfxObject*> sprites;
  std::vector<const AGfxObject*> emitters;
};

Shown Take(const CExplosionList& list) {
  Shown shown;
  for (const auto& sprite : list.GetSprites()) shown.sprites.push_back(sprite.get());
  for (const auto& emitter : list.GetEmitters()) shown.emitters.push_back(emitter.get());
  return shown;
}

bool Holds(const std::vector<const AGfxObject*>& entries, const AGfxObject* entry) {
  for (const AGfxObject* held : entries)
    if (held == entry) return true;
  return false;
}

// Drops are printed before additions. A drop line carries no zoom because the entry may no longer
// exist; the zoom is read only from entries of the newer snapshot.
void PrintChanges(int frame, const std::string& alias, const Shown& before, const Shown& after, std::ostream& out) {
  for (const std::vector<const AGfxObject*>* kind : {&before.sprites, &before.emitters})
    for (const AGfxObject* entry : *kind)
      if (!Holds(kind == &before.sprites ? after.sprites : after.emitters, entry))
        out << "frame " << frame << " drop " << alias << "\n";
  for (const AGfxObject* entry : after.sprites)
    if (!Holds(before.sprites, entry))
      out << "frame " << frame << " add sprite " << alias << " " << Zoom(*entry) << "\n";
  for (const AGfxObject* entry : after.emitters)
    if (!Holds(before.emitters, entry))
      out << "frame " << frame << " add emitter " << alias << " " << Zoom(*entry) << "\n";
}

}  // namespace

// Has to match the logged warning letter for letter, or the caller cannot recognise it.
std::string UnknownEmitterLine(const std::string& alias) {
  return "Warning: Particles: fail to create emitter " + alias;
}

int PrintExplosion(const ExplodeRequest& request, std::ostream& out) {
  g_explode_frame = 0;
  core::loop_clock::SetSource(&ExplodeClockMs);
  const float dt = 1.0f / kFramesPerSecond;
  const float x = static_cast<float>(kernel::graphics->GetWidth()) / 2.0f;
  const float y = static_cast<float>(kernel::graphics->GetHeight()) / 2.0f;
  int status = 0;
  {
    // The inner block ends the list's life before the clock source is taken away below.
    CExplosionList list;
    list.Add(x, y, request.alias, request.scale, request.delay);
    if (list.GetWaitingCount() > 0) out << "frame 0 park " << request.alias << "\n";
    Shown shown = Take(list);
    // Compared with an empty snapshot, so whatever the list shows at once is printed as added in
    // frame 0. A delayed explosion is reported as parked instead.
    PrintChanges(0, request.alias, Shown(), shown, out);
    int frame = 0;
    while (list.HasAny() && frame < kExplodeFrameLimit) {
      ++frame;
      // Moved before Update, so that code reading the game clock inside it sees the time of the
      // frame being played.
      ++g_explode_frame;
      list.Update(dt);
      Shown now = Take(list);
      PrintChanges(frame, request.alias, shown, now, out);
      shown = std::move(now);
    }
    if (list.HasAny()) {
      out << "still playing after " << kExplodeFrameLimit << " frames\n";
      status = 1;
    } else {
      out << "ended frames=" << frame << "\n";
    }
  }
  core::loop_clock::SetSource(nullptr);
  return status;
}

}  // namespace zant::gamedata
