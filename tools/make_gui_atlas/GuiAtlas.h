// make_gui_atlas: draws the GUI pieces, cursors and sample animations of our content,
// packs the GUI pieces into one sheet and writes the sprite and panel scripts that name
// their rects, so the scripts never drift from the pixels.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "PngWriter.h"

namespace zant::tools {

// A flat patch of one colour that screen checks look for.
struct KeyPatch {
  std::string name;  // ALIAS or ALIAS:FRAME
  uint32_t rgb = 0;
  int dx = 0;  // the patch centre from the sprite's hot spot
  int dy = 0;
};

struct ContentFile {
  std::string path;  // relative to the data folder, '/' separated
  BgraImage image;   // for PNG files
  std::string text;  // for XML files
};

struct GuiContent {
  std::vector<ContentFile> files;
  std::vector<KeyPatch> keys;
  // Keys of whole pictures that no sprite names: key name → picture file; their offsets
  // are from the picture's top-left.
  std::map<std::string, std::string> key_pictures;
};

inline constexpr int kGuiSheetSize = 1024;
inline constexpr int kGuiGutter = 2;
inline constexpr int kKeyPatch = 5;
// The screen fader's opening sprite `aperture`: its size and the radius (a fraction of
// half its size) inside which it is wholly clear.
inline constexpr int kApertureSize = 128;
inline constexpr float kApertureClear = 0.3f;

// Deterministic shelf packing: tallest first (ties in table order), left to right, a
// gutter on every side; false when the pieces do not fit.
struct PackRect {
  int x = 0, y = 0, w = 0, h = 0;
};
bool ShelfPack(std::vector<PackRect>& rects, int sheet_width, int sheet_height, int gutter);

// The whole content this tool makes, in memory.
GuiContent MakeGuiContent();

// One line per key patch: "ALIAS[:FRAME] RRGGBB DX DY".
std::string KeyColourTable(const GuiContent& content);

// Writes every file under data_dir (each through a temporary name); false with why.
bool WriteGuiContent(const GuiContent& content, const std::string& data_dir, std::string& why);

}  // namespace zant::tools
