// Renders the printable ASCII letters of a TrueType font into a bitmap font: a BGRA image
// (white, coverage in alpha) and the Font/Line/Letter table the font cache reads.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "objects/FontData.h"

namespace zant::tools {

struct FontOptions {
  std::string font_file = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  int pixel_height = 32;    // the font's em size; a cell is the font's line height
  int texture_width = 512;  // a power of two
  unsigned first = 32;
  unsigned last = 126;
  // Cells as high as the letters' ink reaches (from the top of the tallest to the bottom
  // of the deepest) rather than the font's line height, so a label's bounds hug its text.
  bool ink_height = true;
};

struct FontLetter {
  unsigned code = 0;
  int pos_x = 0;
  int width = 0;  // the cell, which the next letter's pos_x follows after a 1-texel gap
};

struct FontLine {
  int y_top = 0;
  int y_bottom = 0;
  int x_right = 0;
  std::vector<FontLetter> letters;
};

struct FontSheet {
  int width = 0;  // powers of two
  int height = 0;
  std::vector<uint8_t> bgra;  // rows of width × 4
  std::vector<FontLine> lines;
};

// False with why filled when FreeType cannot open or size the font, or a letter does
// not fit the texture width.
bool MakeFontSheet(const FontOptions& options, FontSheet& sheet, std::string& why);

// The resource script with one Font element: texture names the image, unknown_letter
// is '?'.
std::string FontScript(const FontSheet& sheet, const std::string& alias, const std::string& texture);

// The glyph rects the font cache would read from FontScript, set on font (texture left
// alone), with '?' as the unknown letter.
void FillFontData(const FontSheet& sheet, FontData& font);

}  // namespace zant::tools
