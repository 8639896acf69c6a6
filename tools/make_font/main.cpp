// make_font: renders ASCII 32-126 of a TrueType font into a PNG and writes the font
// cache's script for it.
//   make_font [--font FILE] [--size PIXELS] [--width TEXELS] [--alias NAME]
//             [--texture NAME] [--line-height] OUT.png OUT.xml
// Cells are as high as the letters' ink unless --line-height asks for the font's line.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "FontMaker.h"
#include "PngWriter.h"
#include "ReplaceFile.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: make_font [--font FILE] [--size PIXELS] [--width TEXELS] [--alias NAME] [--texture NAME] "
               "[--line-height] OUT.png OUT.xml\n");
  return 2;
}

std::string BaseName(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

int main(int argc, char** argv) {
  zant::tools::FontOptions options;
  std::string alias = "main";
  std::string texture;
  std::string outputs[2];
  int output_count = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool has_value = i + 1 < argc;
    if (arg == "--font" && has_value) {
      options.font_file = argv[++i];
    } else if (arg == "--size" && has_value) {
      options.pixel_height = std::atoi(argv[++i]);
    } else if (arg == "--width" && has_value) {
      options.texture_width = std::atoi(argv[++i]);
    } else if (arg == "--alias" && has_value) {
      alias = argv[++i];
    } else if (arg == "--texture" && has_value) {
      texture = argv[++i];
    } else if (arg == "--line-height") {
      options.ink_height = false;
    } else if (!arg.empty() && arg[0] != '-' && output_count < 2) {
      outputs[output_count++] = arg;
    } else {
      return Usage();
    }
  }
  if (output_count != 2 || options.pixel_height <= 0 || options.pixel_height > 512 || options.texture_width <= 0 ||
      options.texture_width > 8192)
    return Usage();
  if (texture.empty()) texture = BaseName(outputs[0]);

  zant::tools::FontSheet sheet;
  std::string why;
  if (!zant::tools::MakeFontSheet(options, sheet, why)) {
    std::fprintf(stderr, "make_font: %s\n", why.c_str());
    return 1;
  }
  if (!zant::tools::WritePng(outputs[0], {sheet.width, sheet.height, sheet.bgra}, &why) ||
      !zant::tools::ReplaceFile(outputs[1], zant::tools::FontScript(sheet, alias, texture), &why)) {
    std::fprintf(stderr, "make_font: %s\n", why.c_str());
    return 1;
  }
  return 0;
}
