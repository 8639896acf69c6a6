// One bitmap font: its texture and glyph table, 256 direct slots and a map for the
// code points above. Held by value in the font cache and in every language.
#pragma once

#include <map>

#include "kernel/ITexture.h"
#include "objects/FontGlyph.h"

namespace zant {

class FontData {
public:
  // A usable glyph (right >= left, bottom >= top, bottom > 0) is stored as known with
  // its aspect recomputed; an unusable one empties the code (below 256 the slot becomes
  // a copy of the unknown-letter glyph, above it leaves the map).
  void SetGlyph(unsigned code, const FontGlyph& glyph);
  // Also fills every direct slot that is still unknown.
  void SetUnknownGlyph(const FontGlyph& glyph);
  const FontGlyph& GetGlyph(unsigned code) const;
  bool HasGlyph(unsigned code) const;

  texture_ptr texture;
  float tracking = 0.0f;
  float spacing = 1.0f;
  FontGlyph glyphs[256];
  std::map<unsigned, FontGlyph> extra;
  FontGlyph unknown_glyph;
};

}  // namespace zant
