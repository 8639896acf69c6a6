#include "FontMaker.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <sstream>

#include "PngWriter.h"
#include "ReplaceFile.h"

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
    std::error_code error;
    if (!std::filesystem::exists(options.font_file, error))
      why = "no font face " + std::filesystem::path(options.font_file).filename().string() + " at '" +
            options.font_file + "'; the DejaVu faces come with the package fonts-dejavu-core";
    else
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

  std::set<unsigned> codes;
  std::vector<std::pair<unsigned, unsigned>> ranges = options.ranges;
  if (ranges.empty()) ranges.emplace_back(options.first, options.last);
  for (const auto& [first, last] : ranges)
    for (unsigned code = first; code <= last && code >= first; ++code) codes.insert(code);
  std::vector<Rendered> letters;
  for (const unsigned code : codes) {
    // A face without the letter would give its empty box: leave the letter out instead.
    if (FT_Get_Char_Index(raw_face, code) == 0) continue;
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
  sheet.cell_height = cell_height;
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

std::string FontElement(const FontSheet& sheet, const std::string& alias, const std::string& texture,
                        const std::string& indent) {
  std::string text = indent + "<Font alias=\"" + Escaped(alias) + "\" texture=\"" + Escaped(texture) +
                     "\" tracking=\"0\" spacing=\"1\" unknown_letter=\"63\">\n";
  char buffer[128];
  for (const FontLine& line : sheet.lines) {
    std::snprintf(buffer, sizeof buffer, "  <Line y_top=\"%d\" y_bottom=\"%d\" x_right=\"%d\">\n", line.y_top,
                  line.y_bottom, line.x_right);
    text += indent + buffer;
    // Codes above 127 as decimal ascii too: a char attribute would read them negative.
    for (const FontLetter& letter : line.letters) {
      std::snprintf(buffer, sizeof buffer, "    <Letter ascii=\"%u\" pos_x=\"%d\"/>\n", letter.code, letter.pos_x);
      text += indent + buffer;
    }
    text += indent + "  </Line>\n";
  }
  return text + indent + "</Font>\n";
}

std::string FontScript(const FontSheet& sheet, const std::string& alias, const std::string& texture) {
  return "<?xml version=\"1.0\"?>\n<ResourceScript>\n" + FontElement(sheet, alias, texture, "  ") +
         "</ResourceScript>\n";
}

bool ParseRanges(const std::string& text, std::vector<std::pair<unsigned, unsigned>>& ranges) {
  ranges.clear();
  std::stringstream in(text);
  auto number = [](const std::string& word, unsigned& value) {
    if (word.empty()) return false;
    char* end = nullptr;
    const unsigned long parsed = std::strtoul(word.c_str(), &end, 0);
    if (*end != '\0' || word[0] == '-' || word[0] == '+' || parsed > 0xFFFF) return false;
    value = static_cast<unsigned>(parsed);
    return true;
  };
  for (std::string item; std::getline(in, item, ',');) {
    const size_t dash = item.find('-');
    unsigned first = 0, last = 0;
    if (!number(item.substr(0, dash), first)) return false;
    last = first;
    if (dash != std::string::npos && !number(item.substr(dash + 1), last)) return false;
    if (last < first) return false;
    ranges.emplace_back(first, last);
  }
  return !ranges.empty();
}

bool ParseFontList(const std::string& text, std::vector<FontListEntry>& fonts, std::string& why) {
  fonts.clear();
  std::istringstream lines(text);
  int number = 0;
  for (std::string line; std::getline(lines, line);) {
    ++number;
    const size_t hash = line.find('#');
    if (hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    FontListEntry entry;
    std::string size, ranges, extra;
    if (!(words >> entry.alias)) continue;
    const bool complete = static_cast<bool>(words >> entry.face >> size >> ranges) && !(words >> extra);
    char* end = nullptr;
    entry.pixel_height = complete ? static_cast<int>(std::strtol(size.c_str(), &end, 10)) : 0;
    if (!complete || *end != '\0' || entry.pixel_height <= 0 || entry.pixel_height > 256 ||
        !ParseRanges(ranges, entry.ranges)) {
      why = "font list line " + std::to_string(number) + ": want ALIAS FACE PIXELS RANGES";
      return false;
    }
    for (const FontListEntry& other : fonts)
      if (other.alias == entry.alias) {
        why = "font list line " + std::to_string(number) + ": alias '" + entry.alias + "' twice";
        return false;
      }
    fonts.push_back(std::move(entry));
  }
  if (fonts.empty()) why = "the font list names no font";
  return !fonts.empty();
}

bool MakeFontList(const std::vector<FontListEntry>& fonts, const std::string& face_folder, const std::string& data_dir,
                  std::string& why) {
  std::string script =
      "<?xml version=\"1.0\"?>\n"
      "<!-- Written by tools/make_font from its font list (build target content-regen); do not edit.\n"
      "     Fonts read no Include, so this is the whole script. -->\n"
      "<ResourceScript>\n";
  std::error_code error;
  std::filesystem::create_directories(data_dir + "/Fonts", error);
  std::filesystem::create_directories(data_dir + "/Settings", error);
  for (const FontListEntry& entry : fonts) {
    FontOptions options;
    options.font_file = entry.face.find('/') == std::string::npos ? face_folder + "/" + entry.face : entry.face;
    options.pixel_height = entry.pixel_height;
    options.ranges = entry.ranges;
    FontSheet sheet;
    for (options.texture_width = 256;; options.texture_width *= 2) {
      if (!MakeFontSheet(options, sheet, why)) return false;
      if (sheet.height <= sheet.width || options.texture_width >= 4096) break;
    }
    const std::string texture = "Fonts/" + entry.alias + ".png";
    if (!WritePng(data_dir + "/" + texture, {sheet.width, sheet.height, sheet.bgra}, &why)) return false;
    script += "  <!-- " + entry.alias + ": " + std::filesystem::path(options.font_file).filename().string() + " " +
              std::to_string(entry.pixel_height) + " px; cell height " + std::to_string(sheet.cell_height) +
              ", the style height that draws it 1:1. -->\n";
    script += FontElement(sheet, entry.alias, texture, "  ");
  }
  script += "</ResourceScript>\n";
  return ReplaceFile(data_dir + "/Settings/fonts.xml", script, &why);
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
