#include "scenes/common/hint_placement.h"

#include <algorithm>
#include <array>

namespace {

struct Candidate {
  zant::core::rect region;
  zant::core::vec2 panel;
};

float Width(const zant::core::rect& r) { return r.right - r.left; }
float Height(const zant::core::rect& r) { return r.bottom - r.top; }
bool IsEmpty(const zant::core::rect& r) { return !(r.right > r.left && r.bottom > r.top); }

// The kept candidate of one pass over [first, last], or -1. Equal areas keep the earlier.
int BestOf(const std::array<Candidate, 8>& candidates, int first, int last, const zant::core::vec2& panel,
           bool must_fit) {
  int best = -1;
  float best_area = 0.0f;
  for (int i = first; i <= last; ++i) {
    const zant::core::rect& region = candidates[static_cast<size_t>(i)].region;
    if (IsEmpty(region)) continue;
    if (must_fit && (Width(region) < panel.x || Height(region) < panel.y)) continue;
    const float area = Width(region) * Height(region);
    if (best == -1 || area > best_area) {
      best = i;
      best_area = area;
    }
  }
  return best;
}

}  // namespace

HintPlacement PlaceHintPanel(const HintPlacementQuery& query) {
  const float W = query.screen.x, H = query.screen.y;
  const float pw = query.panel_size.x, ph = query.panel_size.y, d = query.distance;
  const float L = std::max(query.centre.x - query.target_size.x / 2.0f, 0.0f);
  const float T = std::max(query.centre.y - query.target_size.y / 2.0f, 0.0f);
  const float R = std::min(query.centre.x + query.target_size.x / 2.0f, W);
  const float B = std::min(query.centre.y + query.target_size.y / 2.0f, H);

  const std::array<Candidate, 8> candidates = {{
      {{0, 0, R, T}, {R - pw, T - ph - d}},  // above, right edges aligned
      {{0, 0, L, B}, {L - pw - d, B - ph}},  // left, bottom edges aligned
      {{L, 0, W, T}, {L, T - ph - d}},       // above, left edges aligned
      {{R, 0, W, B}, {R + d, B - ph}},       // right, bottom edges aligned
      {{0, T, L, H}, {L - pw - d, T}},       // left, top edges aligned
      {{0, B, R, H}, {R - pw, B + d}},       // below, right edges aligned
      {{R, T, W, H}, {R + d, T}},            // right, top edges aligned
      {{L, B, W, H}, {L, B + d}},            // below, left edges aligned
  }};

  HintPlacement placement;
  placement.target = {L, T, R, B};
  int chosen = BestOf(candidates, 0, 5, query.panel_size, true);
  if (chosen == -1) chosen = BestOf(candidates, 6, 7, query.panel_size, true);
  if (chosen == -1) chosen = BestOf(candidates, 0, 7, query.panel_size, false);
  placement.candidate = chosen;
  if (chosen != -1) placement.panel = candidates[static_cast<size_t>(chosen)].panel;
  return placement;
}
