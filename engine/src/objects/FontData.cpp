/*
 * Keeps glyphs by character code, those below 256 in a directly indexed table and the others in a
 * map. A table slot without a glyph holds a copy of the unknown glyph, so replacing that glyph
 * rewrites the slots marked unknown, while a miss in the map reads the shared one.
 */
#include "objects/FontData.h"

namespace zant {

namespace {

float Aspect(const core::rect& rect) {
  const float height = rect.bottom - rect.top;
  return height == 0.0f ? 0.0f : (rect.right - rect.left) / height;
}

}  // namespace

void FontData::SetGlyph(unsigned code, const FontGlyph& glyph) {
  const core::rect& r = glyph.rect;
  const bool usable = r.right >= r.left && r.bottom >= r.top && r.bottom > 0.0f;
  // A glyph with an inverted rectangle, or with a bottom edge not above 0, clears its code instead
  // of being stored.
  if (!usable) {
    if (code < 256)
      glyphs[code] = unknown_glyph;
    else
      extra.erase(code);
    return;
  }
  FontGlyph stored = glyph;
  stored.unknown = false;
  stored.aspect = Aspect(r);
  if (code < 256)
    glyphs[code] = stored;
  else
    extra[code] = stored;
}

void FontData::SetUnknownGlyph(const FontGlyph& glyph) {
  unknown_glyph = glyph;
  unknown_glyph.unknown = true;
  unknown_glyph.aspect = Aspect(glyph.rect);
  for (FontGlyph& slot : glyphs)
    if (slot.unknown) slot = unknown_glyph;
}

const FontGlyph& FontData::GetGlyph(unsigned code) const {
  if (code < 256) return glyphs[code];
  const auto found = extra.find(code);
  return found == extra.end() ? unknown_glyph : found->second;
}

bool FontData::HasGlyph(unsigned code) const {
  if (code < 256) return !glyphs[code].unknown;
  return extra.count(code) != 0;
}

}  // namespace zant
