// Renders letters of a TrueType font into a bitmap font: a BGRA image (white, coverage in
// alpha) and the Font/Line/Letter table the font cache reads. A font list renders several
// fonts in one run and writes the whole fonts script.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "objects/FontData.h"

namespace zant::tools {

struct FontOptions {
  std::string font_file = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  int pixel_height = 32;    // the font's em size; a cell is the font's line height
  int texture_width = 512;  // a power of two
  unsigned first = 32;      // used when ranges is empty
  unsigned last = 126;
  std::vector<std::pair<unsigned, unsigned>> ranges;  // inclusive code-point ranges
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
  int cell_height = 0;        // every line's height: the style height that draws 1:1
  std::vector<uint8_t> bgra;  // rows of width × 4
  std::vector<FontLine> lines;
};

// False with why filled when FreeType cannot open or size the font, or a letter does
// not fit the texture width. A face that is not there is named with the package that
// installs it.
bool MakeFontSheet(const FontOptions& options, FontSheet& sheet, std::string& why);

// The resource script with one Font element: texture names the image, unknown_letter
// is '?'.
std::string FontScript(const FontSheet& sheet, const std::string& alias, const std::string& texture);
// The Font element alone, each line indented by indent.
std::string FontElement(const FontSheet& sheet, const std::string& alias, const std::string& texture,
                        const std::string& indent);

// One font of a font list: "ALIAS FACE PIXELS RANGES", RANGES as "32-126,196,0x410-0x44F".
// FACE is a file of the DejaVu folder, or a path.
struct FontListEntry {
  std::string alias;
  std::string face;
  int pixel_height = 0;
  std::vector<std::pair<unsigned, unsigned>> ranges;
};

// Blank lines and lines from '#' are skipped; false with why naming the line otherwise.
bool ParseFontList(const std::string& text, std::vector<FontListEntry>& fonts, std::string& why);
// "32-126,196" → the ranges; false on anything else (empty, reversed, above 0xFFFF).
bool ParseRanges(const std::string& text, std::vector<std::pair<unsigned, unsigned>>& ranges);

// Renders every font of the list into Fonts/ALIAS.png under data_dir (the smallest
// power-of-two width from 256 that keeps the sheet no taller than wide) and writes the
// whole Settings/fonts.xml, each Font beside a comment with its cell height.
bool MakeFontList(const std::vector<FontListEntry>& fonts, const std::string& face_folder, const std::string& data_dir,
                  std::string& why);

inline constexpr char kDejaVuFolder[] = "/usr/share/fonts/truetype/dejavu";

// The glyph rects the font cache would read from FontScript, set on font (texture left
// alone), with '?' as the unknown letter.
void FillFontData(const FontSheet& sheet, FontData& font);

}  // namespace zant::tools
