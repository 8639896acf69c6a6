// make_font: renders ASCII 32-126 (or --ranges) of a TrueType font into a PNG and writes
// the font cache's script for it; or renders every font of a font list into a data folder.
//   make_font [--font FILE] [--size PIXELS] [--width TEXELS] [--alias NAME]
//             [--texture NAME] [--ranges RANGES] [--line-height] OUT.png OUT.xml
//   make_font --list FONTS.txt --data DIR [--faces FOLDER]
// Cells are as high as the letters' ink unless --line-height asks for the font's line.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "FontMaker.h"
#include "PngWriter.h"
#include "ReplaceFile.h"

namespace {

// Returns 2, so "return Usage()" both prints the help and sets the exit status for a bad command
// line. Runs that fail later return 1.
int Usage() {
  std::fprintf(stderr,
               "usage: make_font [--font FILE] [--size PIXELS] [--width TEXELS] [--alias NAME] [--texture NAME] "
               "[--ranges 32-126,196,...] [--line-height] OUT.png OUT.xml\n"
               "       make_font --list FONTS.txt --data DIR [--faces FOLDER]\n"
               "  a font list line: ALIAS FACE PIXELS RANGES, e.g. sans16 DejaVuSans.ttf 16 32-126,0x410-0x44F\n");
  return 2;
}

// Only '/' separates folders: "out/sans.png" gives "sans.png", and a path without a slash comes
// back whole.
std::string BaseName(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A file that can't be opened gives an empty string, just as an empty file does; main reports both
// as unreadable.
std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

int main(int argc, char** argv) {
  zant::tools::FontOptions options;
  std::string alias = "main";
  std::string texture;
  std::string outputs[2];
  int output_count = 0;
  std::string list, data, faces = zant::tools::kDejaVuFolder;
  // An option takes the next argument through ++i, whatever it looks like. As the last argument it
  // has no value, matches no branch and ends in Usage.
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool has_value = i + 1 < argc;
    if (arg == "--font" && has_value) {
      options.font_file = argv[++i];
    } else if (arg == "--size" && has_value) {
      // atoi gives 0 for text that is no number, which the range check before rendering rejects.
      options.pixel_height = std::atoi(argv[++i]);
    } else if (arg == "--width" && has_value) {
      options.texture_width = std::atoi(argv[++i]);
    } else if (arg == "--alias" && has_value) {
      alias = argv[++i];
    } else if (arg == "--texture" && has_value) {
      texture = argv[++i];
    } else if (arg == "--ranges" && has_value) {
      // ParseRanges clears the vector first, so a repeated --ranges replaces the earlier one.
      if (!zant::tools::ParseRanges(argv[++i], options.ranges)) return Usage();
    } else if (arg == "--list" && has_value) {
      list = argv[++i];
    } else if (arg == "--data" && has_value) {
      data = argv[++i];
    } else if (arg == "--faces" && has_value) {
      faces = argv[++i];
    } else if (arg == "--line-height") {
      options.ink_height = false;
    } else if (!arg.empty() && arg[0] != '-' && output_count < 2) {
      // The first bare argument is the image, the second the script; a third ends in Usage.
      outputs[output_count++] = arg;
    } else {
      return Usage();
    }
  }
  // Either option selects list mode, which needs both. MakeFontList builds its own FontOptions, so
  // --size, --width, --ranges and --line-height have no effect here.
  if (!list.empty() || !data.empty()) {
    if (list.empty() || data.empty() || output_count != 0) return Usage();
    std::string why, text = ReadWhole(list);
    std::vector<zant::tools::FontListEntry> fonts;
    if (text.empty()) {
      std::fprintf(stderr, "make_font: can't read the font list '%s'\n", list.c_str());
      return 1;
    }
    // The whole list is parsed before anything is rendered, so a mistake in its last line still
    // leaves the data folder untouched.
    if (!zant::tools::ParseFontList(text, fonts, why) || !zant::tools::MakeFontList(fonts, faces, data, why)) {
      std::fprintf(stderr, "make_font: %s\n", why.c_str());
      return 1;
    }
    return 0;
  }
  if (output_count != 2 || options.pixel_height <= 0 || options.pixel_height > 512 || options.texture_width <= 0 ||
      options.texture_width > 8192)
    return Usage();
  // The script names the image without its folder unless --texture gives another name.
  if (texture.empty()) texture = BaseName(outputs[0]);

  zant::tools::FontSheet sheet;
  std::string why;
  if (!zant::tools::MakeFontSheet(options, sheet, why)) {
    std::fprintf(stderr, "make_font: %s\n", why.c_str());
    return 1;
  }
  // The image goes first: if it can't be written, the script is not replaced.
  if (!zant::tools::WritePng(outputs[0], {sheet.width, sheet.height, sheet.bgra}, &why) ||
      !zant::tools::ReplaceFile(outputs[1], zant::tools::FontScript(sheet, alias, texture), &why)) {
    std::fprintf(stderr, "make_font: %s\n", why.c_str());
    return 1;
  }
  return 0;
}
