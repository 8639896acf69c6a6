/*
 * Fakes for the cursor tests, in two groups. The window, input and graphics append a line of text
 * to a call list they hold by reference, so one list can show the order of calls across them. The
 * caches answer from maps the test fills and fall back to a default description.
 */
#include "CursorFakes.h"

#include <algorithm>
#include <cstdio>

namespace zant::test {

namespace {

std::string Point(float x, float y) {
  char text[64];
  // %g drops trailing zeros, so 16.0f and 8.5f are recorded as "(16,8.5)".
  std::snprintf(text, sizeof(text), "(%g,%g)", x, y);
  return text;
}

}  // namespace

void CursorWindow::SetCallback(int kind, WindowCallback callback) {
  _calls.push_back("window.SetCallback(" + std::to_string(kind) + ")");
  _callbacks.emplace_back(kind, callback);
}

void CursorWindow::OffCallback(int kind, WindowCallback callback) {
  _calls.push_back("window.OffCallback(" + std::to_string(kind) + ")");
  // Kind and callback must both match, and one entry goes per call: a callback registered twice
  // stays registered once.
  const auto found = std::find(_callbacks.begin(), _callbacks.end(), std::make_pair(kind, callback));
  if (found != _callbacks.end()) _callbacks.erase(found);
}

bool CursorWindow::Fire(int kind) {
  // Stays true when no callback of this kind is registered.
  bool answer = true;
  for (const auto& [k, callback] : _callbacks)
    if (k == kind) answer = callback();
  return answer;
}

int CursorWindow::CallbackCount(int kind) const {
  return static_cast<int>(
      std::count_if(_callbacks.begin(), _callbacks.end(), [kind](const auto& entry) { return entry.first == kind; }));
}

void CountingInput::BeginFrame() {
  _calls.push_back("input.BeginFrame");
  _real.BeginFrame();
}

const SpriteDesc& FakeSpriteCache::GetSprite(const char* alias) {
  // Static, because the caller receives a reference that must outlive this call.
  static const SpriteDesc kEmpty;
  if (!alias) return kEmpty;
  const auto found = sprites.find(alias);
  return found == sprites.end() ? kEmpty : found->second;
}

const CursorDesc& FakeCursorCache::GetCursor(const char* alias) {
  static const CursorDesc kArrow;
  if (!alias) return kArrow;
  const auto found = cursors.find(alias);
  return found == cursors.end() ? kArrow : found->second;
}

void SpriteRecordingGraphics::DrawQuad(const SpriteQuad& quad) {
  _calls.push_back("sprite.Draw" + Point(quad.vertices[0].x, quad.vertices[0].y));
}

}  // namespace zant::test
