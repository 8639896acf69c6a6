#include "FontMaker.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

namespace zant::tools {

namespace {

struct LibraryCloser {
  void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
struct FaceCloser {
  void operator()(FT_Face face) const { FT_Done_Face(face); }
};

int NextPowerOfTwo(int n) {
  int p = 1;
  while (p < n) p *= 2;
  return p;
}

// One rendered letter, its cell width and where its bitmap sits in the cell.
struct Rendered {
  unsigned code = 0;
  int cell_width = 0;
  int left = 0;  // bitmap column 0 inside the cell
  int top = 0;   // bitmap row 0 inside the cell
  int columns = 0;
  int rows = 0;
  std::vector<uint8_t> coverage;
};

std::string Escaped(const std::string& value) {
  std::string text;
  for (const char c : value) {
    switch (c) {
      case '&':
        text += "&amp;";
        break;
      case '<':
        text += "&lt;";
        break;
      case '>':
        text += "&gt;";
        break;
      case '"':
        text += "&quot;";
        break;
      default:
        text += c;
    }
  }
  return text;
}

}  // namespace

bool MakeFontSheet(const FontOptions& options, FontSheet& sheet, std::string& why) {
  sheet = FontSheet();
  FT_Library raw_library = nullptr;
  if (FT_Init_FreeType(&raw_library) != 0) {
    why = "FreeType could not start";
    return false;
  }
  std::unique_ptr<FT_LibraryRec_, LibraryCloser> library(raw_library);
  FT_Face raw_face = nullptr;
  if (FT_New_Face(raw_library, options.font_file.c_str(), 0, &raw_face) != 0) {
    why = "can't open font '" + options.font_file + "'";
    return false;
  }
  std::unique_ptr<FT_FaceRec_, FaceCloser> face(raw_face);
  if (options.pixel_height <= 0 || FT_Set_Pixel_Sizes(raw_face, 0, static_cast<FT_UInt>(options.pixel_height)) != 0) {
    why = "can't size font '" + options.font_file + "'";
    return false;
  }
  int ascender = static_cast<int>((raw_face->size->metrics.ascender + 63) / 64);
  int descender = static_cast<int>(-raw_face->size->metrics.descender / 64);

  std::vector<Rendered> letters;
  for (unsigned code = options.first; code <= options.last; ++code) {
    if (FT_Load_Char(raw_face, code, FT_LOAD_RENDER) != 0) continue;
    const FT_GlyphSlot slot = raw_face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    Rendered letter;
    letter.code = code;
    const int advance = static_cast<int>((slot->advance.x + 32) / 64);
    // The cell is the advance, widened where the ink reaches beyond it, so nothing is cut.
    const int ink_left = std::min(0, slot->bitmap_left);
    const int ink_right = std::max(advance, slot->bitmap_left + static_cast<int>(bitmap.width));
    letter.cell_width = std::max(1, ink_right - ink_left);
    letter.left = slot->bitmap_left - ink_left;
    letter.top = -slot->bitmap_top;  // from the baseline until the cell's top is known
    letter.columns = static_cast<int>(bitmap.width);
    letter.rows = static_cast<int>(bitmap.rows);
    letter.coverage.resize(static_cast<size_t>(letter.columns) * letter.rows);
    for (int y = 0; y < letter.rows; ++y)
      std::memcpy(&letter.coverage[static_cast<size_t>(y) * letter.columns],
                  bitmap.buffer + static_cast<ptrdiff_t>(y) * bitmap.pitch, static_cast<size_t>(letter.columns));
    letters.push_back(std::move(letter));
  }

  if (options.ink_height && !letters.empty()) {
    ascender = 0;
    descender = 0;
    for (const Rendered& letter : letters) {
      if (letter.rows == 0) continue;
      ascender = std::max(ascender, -letter.top);
      descender = std::max(descender, letter.top + letter.rows);
    }
  }
  const int cell_height = std::max(1, ascender + descender);
  for (Rendered& letter : letters) letter.top += ascender;

  // Letters left to right with a 1-texel gap, lines with a 1-texel gap between them.
  int x = 0;
  int y = 0;
  sheet.lines.emplace_back();
  for (const Rendered& letter : letters) {
    if (letter.cell_width > options.texture_width) {
      why = "letter " + std::to_string(letter.code) + " is wider than the texture";
      return false;
    }
    if (x + letter.cell_width > options.texture_width) {
      x = 0;
      y += cell_height + 1;
      sheet.lines.emplace_back();
    }
    FontLine& line = sheet.lines.back();
    line.y_top = y;
    line.y_bottom = y + cell_height;
    line.letters.push_back(FontLetter{letter.code, x, letter.cell_width});
    line.x_right = x + letter.cell_width;
    x += letter.cell_width + 1;
  }
  sheet.width = NextPowerOfTwo(std::max(1, options.texture_width));
  sheet.height = NextPowerOfTwo(std::max(1, y + cell_height));
  sheet.bgra.assign(static_cast<size_t>(sheet.width) * sheet.height * 4, 0);

  size_t index = 0;
  for (const FontLine& line : sheet.lines)
    for (const FontLetter& placed : line.letters) {
      const Rendered& letter = letters[index++];
      for (int row = 0; row < letter.rows; ++row) {
        const int ty = line.y_top + letter.top + row;
        if (ty < line.y_top || ty >= line.y_bottom) continue;
        for (int column = 0; column < letter.columns; ++column) {
          const int tx = placed.pos_x + letter.left + column;
          uint8_t* pixel = &sheet.bgra[(static_cast<size_t>(ty) * sheet.width + tx) * 4];
          pixel[0] = pixel[1] = pixel[2] = 0xFF;
          pixel[3] = letter.coverage[static_cast<size_t>(row) * letter.columns + column];
        }
      }
    }
  return true;
}

std::string FontScript(const FontSheet& sheet, const std::string& alias, const std::string& texture) {
  std::string text = "<?xml version=\"1.0\"?>\n<ResourceScript>\n";
  text += "  <Font alias=\"" + Escaped(alias) + "\" texture=\"" + Escaped(texture) +
          "\" tracking=\"0\" spacing=\"1\" unknown_letter=\"63\">\n";
  char buffer[128];
  for (const FontLine& line : sheet.lines) {
    std::snprintf(buffer, sizeof buffer, "    <Line y_top=\"%d\" y_bottom=\"%d\" x_right=\"%d\">\n", line.y_top,
                  line.y_bottom, line.x_right);
    text += buffer;
    for (const FontLetter& letter : line.letters) {
      std::snprintf(buffer, sizeof buffer, "      <Letter ascii=\"%u\" pos_x=\"%d\"/>\n", letter.code, letter.pos_x);
      text += buffer;
    }
    text += "    </Line>\n";
  }
  text += "  </Font>\n</ResourceScript>\n";
  return text;
}

void FillFontData(const FontSheet& sheet, FontData& font) {
  for (const FontLine& line : sheet.lines)
    for (size_t i = 0; i < line.letters.size(); ++i) {
      const FontLetter& letter = line.letters[i];
      // The cache ends a letter one texel before the next one's pos_x.
      const int right = i + 1 < line.letters.size() ? line.letters[i + 1].pos_x - 1 : line.x_right;
      FontGlyph glyph;
      glyph.rect = core::rect(static_cast<float>(letter.pos_x), static_cast<float>(line.y_top),
                              static_cast<float>(right), static_cast<float>(line.y_bottom));
      font.SetGlyph(letter.code, glyph);
    }
  font.SetUnknownGlyph(font.GetGlyph('?'));
}

}  // namespace zant::tools
