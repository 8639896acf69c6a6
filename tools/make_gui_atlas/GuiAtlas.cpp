#include "GuiAtlas.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <numeric>

#include "BorderSheet.h"
#include "Canvas.h"
#include "DialogSheet.h"
#include "GameSheet.h"
#include "IntroSheet.h"
#include "ReplaceFile.h"
#include "SplashPictures.h"

namespace zant::tools {

namespace {

using DrawFn = std::function<void(Canvas&)>;

// One drawn piece of a sheet.
struct AtlasPiece {
  std::string alias;
  int w = 0, h = 0;
  bool tiling = false;       // its pixels reach its rect's edges (no gutter inside)
  bool keyed = false;        // carries a key patch
  int key_x = 0, key_y = 0;  // the patch centre within the piece
  int hot_x = 0, hot_y = 0;
  DrawFn draw;
  uint32_t flat_key = 0;  // a piece flat in its own colour: keyed at its centre; 0: none
};

// Key colours: far apart in hue, none repeated (the caller checks).
uint32_t AtlasKeyColour(size_t index) {
  const double hue = std::fmod(static_cast<double>(index) * 0.618033988749895, 1.0) * 6.0;
  const double value = index % 3 == 0 ? 1.0 : index % 3 == 1 ? 0.78 : 0.58;
  const double saturation = index % 2 == 0 ? 1.0 : 0.7;
  const int sector = static_cast<int>(hue);
  const double f = hue - sector;
  const double p = value * (1 - saturation), q = value * (1 - saturation * f), t = value * (1 - saturation * (1 - f));
  double r = 0, g = 0, b = 0;
  switch (sector % 6) {
    case 0:
      r = value, g = t, b = p;
      break;
    case 1:
      r = q, g = value, b = p;
      break;
    case 2:
      r = p, g = value, b = t;
      break;
    case 3:
      r = p, g = q, b = value;
      break;
    case 4:
      r = t, g = p, b = value;
      break;
    default:
      r = value, g = p, b = q;
      break;
  }
  auto byte = [](double v) { return static_cast<uint32_t>(std::lround(v * 255.0)); };
  return byte(r) << 16 | byte(g) << 8 | byte(b);
}

Rgba Lighter(const Rgba& c, float t) { return Mix(c, Rgba{1, 1, 1, c.a}, t); }
Rgba Darker(const Rgba& c, float t) { return Mix(c, Rgba{0, 0, 0, c.a}, t); }

Rgba VerticalGradient(float y, float top, float height, const Rgba& a, const Rgba& b) {
  return Mix(a, b, std::min(1.0f, std::max(0.0f, (y - top) / height)));
}

// A rounded or bevelled frame filling the canvas, its face a vertical gradient. A flat
// look's face and glass are one opaque colour: its key colour, read anywhere on the face.
struct PanelLook {
  const char* name;
  uint32_t edge, face_top, face_bottom, glass_a, glass_b;
  float radius;
  bool bevel;
  bool flat;
};

const PanelLook kPanelLooks[] = {
    {"panel", 0x1E2A44, 0x4A6FA5, 0x2E4A78, 0x3A5A8C, 0x34527F, 10.0f, false, false},
    {"dialog", 0x4A2E12, 0xD2A468, 0x8A5E2E, 0xB88A50, 0xAE8048, 4.0f, true, false},
    // The start-up panel: deep violet, far from the progress bar's green.
    {"init", 0x161230, 0x3B2F6B, 0x3B2F6B, 0x3B2F6B, 0x3B2F6B, 10.0f, false, true},
};

void DrawPanelFrame(Canvas& c, const PanelLook& look) {
  const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
  const Rgba edge = FromRgb(look.edge), top = FromRgb(look.face_top), bottom = FromRgb(look.face_bottom);
  c.Paint([&](float x, float y) { return RoundRectCoverage(x, y, 0, 0, w, h, look.radius); }, edge);
  if (look.bevel) {
    c.Paint([&](float x, float y) { return RoundRectCoverage(x, y, 2, 2, w - 5, h - 5, look.radius - 2); },
            Lighter(top, 0.6f));
    c.Paint([&](float x, float y) { return RoundRectCoverage(x, y, 3, 3, w - 5, h - 5, look.radius - 2); },
            Darker(bottom, 0.4f));
  }
  if (look.flat) {
    // A light rim inside the edge, then the face, flat up to where the glass begins.
    c.Paint([&](float x, float y) { return RoundRectCoverage(x, y, 3, 3, w - 6, h - 6, look.radius - 3); },
            Lighter(top, 0.3f));
    c.Paint([&](float x, float y) { return RoundRectCoverage(x, y, 5, 5, w - 10, h - 10, look.radius - 5); }, top);
    return;
  }
  c.Paint([&](float x, float y) { return RoundRectCoverage(x, y, 3, 3, w - 6, h - 6, look.radius - 3); },
          [&](float, float y) { return VerticalGradient(y, 3, h - 6, top, bottom); });
}

// Glass that tiles: a soft diagonal weave with a period that divides its size.
void DrawGlass(Canvas& c, const PanelLook& look) {
  const Rgba a = FromRgb(look.glass_a, 0.92f), b = FromRgb(look.glass_b, 0.92f);
  c.Paint([](float, float) { return 1.0f; },
          [&](float x, float y) {
            const float phase = std::fmod(x + y, 8.0f) / 8.0f;
            return Mix(a, b, 0.5f + 0.5f * std::sin(phase * 6.2831853f));
          });
}

enum GlyphState { kNormal, kHover, kPressed, kDisabled, kFocus };
const char* const kStateNames[] = {"normal", "hover", "pressed", "disabled", "focus"};

Rgba StateColour(uint32_t base, GlyphState state) {
  const Rgba c = FromRgb(base);
  switch (state) {
    case kHover:
      return Lighter(c, 0.3f);
    case kPressed:
      return Darker(c, 0.3f);
    case kDisabled: {
      const float grey = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
      return Rgba{grey, grey, grey, 0.7f};
    }
    default:
      return c;
  }
}

// A glyph's shape at rest; pressed draws it a texel lower, focus adds a ring.
using ShapeFn = std::function<float(float, float, float)>;  // (x, y, grow) → coverage

void DrawGlyph(Canvas& c, const ShapeFn& shape, uint32_t base, GlyphState state, const DrawFn& icon) {
  const Rgba face = StateColour(base, state);
  const float drop = state == kPressed ? 1.0f : 0.0f;
  const float h = static_cast<float>(c.Height());
  if (state == kFocus)
    c.Paint([&](float x, float y) { return shape(x, y, 0.0f) - shape(x, y, -2.0f); }, FromRgb(0xFFE040));
  const float inset = state == kFocus ? -2.0f : 0.0f;
  c.Paint([&](float x, float y) { return shape(x, y - drop, inset); }, Darker(face, 0.55f));
  c.Paint([&](float x, float y) { return shape(x, y - drop, inset - 2.0f); },
          [&](float, float y) { return VerticalGradient(y, 0, h, Lighter(face, 0.25f), Darker(face, 0.15f)); });
  if (icon) icon(c);
}

void DrawTriangle(Canvas& c, std::vector<float> xy, const Rgba& colour) {
  c.Paint([&](float x, float y) { return PolygonCoverage(x, y, xy); }, colour);
}

std::vector<float> StarPolygon(float cx, float cy, float outer, float inner) {
  std::vector<float> xy;
  for (int i = 0; i < 10; ++i) {
    const float angle = -1.5707963f + static_cast<float>(i) * 0.62831853f;
    const float r = i % 2 == 0 ? outer : inner;
    xy.push_back(cx + r * std::cos(angle));
    xy.push_back(cy + r * std::sin(angle));
  }
  return xy;
}

void DrawStar(Canvas& c, float cx, float cy, float outer, uint32_t fill) {
  const std::vector<float> xy = StarPolygon(cx, cy, outer, outer * 0.45f);
  c.Paint([&](float x, float y) { return PolygonCoverage(x, y, xy); }, FromRgb(fill));
}

void DrawCheck(Canvas& c, float s, uint32_t colour) {
  c.Paint(
      [&](float x, float y) {
        return std::max(SegmentCoverage(x, y, 0.2f * s, 0.55f * s, 0.42f * s, 0.78f * s, 0.16f * s),
                        SegmentCoverage(x, y, 0.42f * s, 0.78f * s, 0.82f * s, 0.22f * s, 0.16f * s));
      },
      FromRgb(colour));
}

void DrawCross(Canvas& c, float s, uint32_t colour) {
  c.Paint(
      [&](float x, float y) {
        return std::max(SegmentCoverage(x, y, 0.25f * s, 0.25f * s, 0.75f * s, 0.75f * s, 0.16f * s),
                        SegmentCoverage(x, y, 0.75f * s, 0.25f * s, 0.25f * s, 0.75f * s, 0.16f * s));
      },
      FromRgb(colour));
}

void DrawCoin(Canvas& c, float s) {
  const float m = s / 2;
  c.Paint([&](float x, float y) { return CircleCoverage(x, y, m, m, m - 1); }, FromRgb(0x9A6A10));
  c.Paint([&](float x, float y) { return CircleCoverage(x, y, m, m, m - 3); },
          [&](float, float y) { return VerticalGradient(y, 0, s, FromRgb(0xFFE070), FromRgb(0xE0A020)); });
  c.Paint([&](float x, float y) { return SegmentCoverage(x, y, m, 0.32f * s, m, 0.68f * s, 0.12f * s); },
          FromRgb(0xB07A10));
}

void DrawHeart(Canvas& c, float s) {
  c.Paint(
      [&](float x, float y) {
        const float lobes = std::max(CircleCoverage(x, y, 0.32f * s, 0.36f * s, 0.22f * s),
                                     CircleCoverage(x, y, 0.68f * s, 0.36f * s, 0.22f * s));
        const std::vector<float> tip = {0.12f * s, 0.44f * s, 0.88f * s, 0.44f * s, 0.5f * s, 0.9f * s};
        return std::max(lobes, PolygonCoverage(x, y, tip));
      },
      FromRgb(0xE0304A));
}

// An hourglass whose upper bulb holds `sand` (0..1) of the sand.
void DrawHourglass(Canvas& c, float s, float sand) {
  const std::vector<float> glass = {0.2f * s, 0.1f * s, 0.8f * s, 0.1f * s, 0.54f * s, 0.5f * s,
                                    0.8f * s, 0.9f * s, 0.2f * s, 0.9f * s, 0.46f * s, 0.5f * s};
  c.Paint([&](float x, float y) { return PolygonCoverage(x, y, glass); }, FromRgb(0xE8F0F8, 0.9f));
  const float top_level = 0.5f - 0.36f * sand, bottom_level = 0.9f - 0.36f * (1 - sand);
  c.Paint(
      [&](float x, float y) {
        const float inside = PolygonCoverage(x, y, glass);
        const float v = y / s;
        const bool upper = v < 0.5f && v > top_level, lower = v > 0.5f && v > bottom_level;
        return upper || lower ? inside : 0.0f;
      },
      FromRgb(0xD8A040));
  c.Paint(
      [&](float x, float y) {
        return std::max(SegmentCoverage(x, y, 0.14f * s, 0.08f * s, 0.86f * s, 0.08f * s, 0.08f * s),
                        SegmentCoverage(x, y, 0.14f * s, 0.92f * s, 0.86f * s, 0.92f * s, 0.08f * s));
      },
      FromRgb(0x6A4020));
}

std::vector<float> ArrowPointer() { return {1, 1, 1, 24, 7, 19, 11, 28, 15, 26, 11, 17, 18, 17}; }

void DrawOutlined(Canvas& c, const std::vector<float>& xy, uint32_t fill, uint32_t outline) {
  c.Paint([&](float x, float y) { return PolygonCoverage(x, y, xy); }, FromRgb(fill));
  const size_t n = xy.size() / 2;
  c.Paint(
      [&](float x, float y) {
        float best = 0;
        for (size_t i = 0; i < n; ++i) {
          const size_t j = (i + 1) % n;
          best = std::max(best, SegmentCoverage(x, y, xy[2 * i], xy[2 * i + 1], xy[2 * j], xy[2 * j + 1], 1.5f));
        }
        return best;
      },
      FromRgb(outline));
}

// The arrow glyph's icon, pointing the given way (0 left, 1 right, 2 up, 3 down).
std::vector<float> ArrowTriangle(int way, float s) {
  const float a = 0.3f * s, b = 0.7f * s, m = 0.5f * s;
  switch (way) {
    case 0:
      return {b, a, b, b, a, m};
    case 1:
      return {a, a, a, b, b, m};
    case 2:
      return {a, b, b, b, m, a};
    default:
      return {a, a, b, a, m, b};
  }
}

struct GlyphFamily {
  const char* alias;
  int w, h;
  uint32_t base;
  ShapeFn shape;
  DrawFn icon;
};

std::vector<GlyphFamily> GlyphFamilies() {
  std::vector<GlyphFamily> families;
  families.push_back({"btn_round",
                      40,
                      40,
                      0x3C9A4A,
                      [](float x, float y, float grow) { return CircleCoverage(x, y, 20, 20, 18 + grow); },
                      {}});
  families.push_back({"btn_square",
                      40,
                      40,
                      0x3F6FC0,
                      [](float x, float y, float grow) {
                        return RoundRectCoverage(x, y, 2 - grow, 2 - grow, 36 + 2 * grow, 36 + 2 * grow, 7 + grow);
                      },
                      {}});
  const char* const ways[] = {"arrow_left", "arrow_right", "arrow_up", "arrow_down"};
  for (int way = 0; way < 4; ++way) {
    families.push_back({ways[way], 24, 24, 0x5A7090,
                        [](float x, float y, float grow) {
                          return RoundRectCoverage(x, y, 2 - grow, 2 - grow, 20 + 2 * grow, 20 + 2 * grow, 5 + grow);
                        },
                        [way](Canvas& c) { DrawTriangle(c, ArrowTriangle(way, 24), FromRgb(0xF4F8FF)); }});
  }
  families.push_back({"thumb", 16, 24, 0xD08A30,
                      [](float x, float y, float grow) {
                        return RoundRectCoverage(x, y, 2 - grow, 2 - grow, 12 + 2 * grow, 20 + 2 * grow, 4 + grow);
                      },
                      [](Canvas& c) {
                        c.Paint(
                            [](float x, float y) {
                              float best = 0;
                              for (float gy : {8.0f, 12.0f, 16.0f})
                                best = std::max(best, SegmentCoverage(x, y, 5, gy, 11, gy, 1.2f));
                              return best;
                            },
                            FromRgb(0x5A3A10, 0.8f));
                      }});
  return families;
}

AtlasPiece Piece(std::string alias, int w, int h, DrawFn draw, bool tiling = false) {
  AtlasPiece piece;
  piece.alias = std::move(alias);
  piece.w = w;
  piece.h = h;
  piece.tiling = tiling;
  piece.draw = std::move(draw);
  return piece;
}

AtlasPiece Keyed(AtlasPiece piece, int key_x = -1, int key_y = -1) {
  piece.keyed = true;
  piece.key_x = key_x < 0 ? piece.w / 2 : key_x;
  piece.key_y = key_y < 0 ? piece.h / 2 : key_y;
  return piece;
}

// The panel looks cut into corners and borders from one drawn frame.
void AddPanelPieces(std::vector<AtlasPiece>& pieces) {
  for (const PanelLook& look : kPanelLooks) {
    const std::string name = look.name;
    auto cut = [look](int sx, int sy) {
      return [look, sx, sy](Canvas& c) {
        Canvas frame(48, 48);
        DrawPanelFrame(frame, look);
        c.Blit(frame, sx, sy, 16, 16, 0, 0);
      };
    };
    pieces.push_back(Piece(name + "_corner_tl", 16, 16, cut(0, 0)));
    pieces.push_back(Piece(name + "_corner_tr", 16, 16, cut(32, 0)));
    pieces.push_back(Piece(name + "_corner_bl", 16, 16, cut(0, 32)));
    pieces.push_back(Piece(name + "_corner_br", 16, 16, cut(32, 32)));
    pieces.push_back(Piece(name + "_border_top", 16, 16, cut(16, 0), true));
    pieces.push_back(Piece(name + "_border_bottom", 16, 16, cut(16, 32), true));
    pieces.push_back(Piece(name + "_border_left", 16, 16, cut(0, 16), true));
    pieces.push_back(Piece(name + "_border_right", 16, 16, cut(32, 16), true));
    if (look.flat) {
      AtlasPiece glass = Piece(
          name + "_glass", 32, 32, [look](Canvas& c) { c.Fill(0, 0, 32, 32, FromRgb(look.face_top)); }, true);
      glass.flat_key = look.face_top;
      pieces.push_back(glass);
    } else {
      pieces.push_back(Piece(
          name + "_glass", 32, 32, [look](Canvas& c) { DrawGlass(c, look); }, true));
    }
  }
}

// The screen fader's soft opening: white (the fader tints it), clear in a disc at the
// centre, rising smoothly to opaque at the inscribed circle and opaque beyond it, so the
// whole border is opaque and meets the fader's bands without a seam.
float ApertureAlpha(float x, float y, float size) {
  const float half = size / 2.0f;
  const float r = std::hypot(x - half, y - half) / half;
  const float t = std::min(1.0f, std::max(0.0f, (r - kApertureClear) / (1.0f - kApertureClear)));
  return t * t * (3.0f - 2.0f * t);
}

// The effects' sample swatch: flat in its own colour, far from every other key.
constexpr uint32_t kFxSwatchColour = 0xF8B0B8;

void AddFaderPieces(std::vector<AtlasPiece>& pieces) {
  pieces.push_back(Piece("aperture", kApertureSize, kApertureSize, [](Canvas& c) {
    c.Paint([](float x, float y) { return ApertureAlpha(x, y, static_cast<float>(kApertureSize)); }, FromRgb(0xFFFFFF));
  }));
  AtlasPiece swatch = Piece("fx_swatch", 48, 48, [](Canvas& c) { c.Fill(0, 0, 48, 48, FromRgb(kFxSwatchColour)); });
  swatch.flat_key = kFxSwatchColour;
  pieces.push_back(swatch);
}

// The game controls' looks. A trophy is a cup on a round badge (the box's corners stay
// clear, so only the badge takes the mouse); its cup is flat in the look's own colour,
// which is the look's key. The hover looks are the same badge lit up.
struct TrophyLook {
  const char* alias;
  uint32_t badge;
  uint32_t cup;
};

constexpr TrophyLook kTrophyLooks[] = {
    {"trophy_enabled", 0x5A3A08, 0xF0C020},        {"trophy_disabled", 0x30343C, 0x8C96A4},
    {"trophy_denied", 0x401010, 0xB03828},         {"trophy_hover_enabled", 0xA07018, 0xFFE070},
    {"trophy_hover_disabled", 0x606874, 0xC8D2DE}, {"trophy_hover_denied", 0x783020, 0xF07058},
};
constexpr int kTrophySize = 48;
constexpr uint32_t kBeamColour = 0x90F0FF;
constexpr uint32_t kCirclePieceColour = 0x60E070;
constexpr uint32_t kCircleCrestColour = 0xFF5AA0;

void DrawTrophy(Canvas& c, const TrophyLook& look) {
  const float m = kTrophySize / 2.0f;
  c.Paint([m](float x, float y) { return CircleCoverage(x, y, m, m, m - 1.0f); }, FromRgb(look.badge));
  // Bowl, stem and foot; the bowl covers the centre flat.
  const std::vector<float> bowl = {12, 10, 36, 10, 33, 28, 15, 28};
  c.Paint([&bowl](float x, float y) { return PolygonCoverage(x, y, bowl); }, FromRgb(look.cup));
  c.Paint([](float x, float y) { return SegmentCoverage(x, y, 24, 28, 24, 34, 4); }, FromRgb(look.cup));
  c.Paint([](float x, float y) { return RoundRectCoverage(x, y, 16, 34, 16, 5, 2); }, FromRgb(look.cup));
  c.Paint([](float x, float y) { return SegmentCoverage(x, y, 12, 13, 8, 18, 2.5f); }, FromRgb(look.cup));
  c.Paint([](float x, float y) { return SegmentCoverage(x, y, 36, 13, 40, 18, 2.5f); }, FromRgb(look.cup));
}

void AddGameControlPieces(std::vector<AtlasPiece>& pieces) {
  for (const TrophyLook& look : kTrophyLooks) {
    AtlasPiece trophy = Piece(look.alias, kTrophySize, kTrophySize, [look](Canvas& c) { DrawTrophy(c, look); });
    trophy.flat_key = look.cup;
    pieces.push_back(trophy);
  }
  // A shaft of light, brightest and flat along its middle.
  AtlasPiece beam = Piece("beam", 24, 160, [](Canvas& c) {
    c.Paint([](float x, float y) { return RoundRectCoverage(x, y, 2, 0, 20, 160, 8) * 0.45f; }, FromRgb(kBeamColour));
    c.Paint([](float x, float y) { return RoundRectCoverage(x, y, 7, 0, 10, 160, 4); }, FromRgb(kBeamColour));
  });
  beam.flat_key = kBeamColour;
  pieces.push_back(beam);
  AtlasPiece piece = Piece("circle_piece", 10, 16, [](Canvas& c) {
    c.Paint([](float x, float y) { return RoundRectCoverage(x, y, 0, 0, 10, 16, 3); }, FromRgb(kCirclePieceColour));
  });
  piece.flat_key = kCirclePieceColour;
  pieces.push_back(piece);
  AtlasPiece crest = Piece("circle_crest", 14, 24, [](Canvas& c) {
    const std::vector<float> arrow = {7, 0, 14, 12, 10, 12, 10, 24, 4, 24, 4, 12, 0, 12};
    c.Paint([&arrow](float x, float y) { return PolygonCoverage(x, y, arrow); }, FromRgb(kCircleCrestColour));
  });
  crest.flat_key = kCircleCrestColour;
  pieces.push_back(crest);
}

std::vector<AtlasPiece> GuiPieces() {
  std::vector<AtlasPiece> pieces;
  AddPanelPieces(pieces);
  for (const GlyphFamily& family : GlyphFamilies()) {
    for (int state = kNormal; state <= kFocus; ++state) {
      pieces.push_back(Keyed(
          Piece(std::string(family.alias) + "_" + kStateNames[state], family.w, family.h, [family, state](Canvas& c) {
            DrawGlyph(c, family.shape, family.base, static_cast<GlyphState>(state), family.icon);
          })));
    }
  }
  // Track bars: a groove and its fill, tiling along the track.
  pieces.push_back(Piece(
      "track_back", 32, 12,
      [](Canvas& c) {
        c.Paint([](float, float) { return 1.0f; },
                [](float, float y) { return VerticalGradient(y, 0, 12, FromRgb(0x181E28), FromRgb(0x48505E)); });
      },
      true));
  pieces.push_back(Piece(
      "track_fill", 32, 12,
      [](Canvas& c) {
        c.Paint([](float, float) { return 1.0f; },
                [](float, float y) { return VerticalGradient(y, 0, 12, FromRgb(0x70C0FF), FromRgb(0x2060C0)); });
      },
      true));
  pieces.push_back(Piece(
      "track_back_v", 12, 32,
      [](Canvas& c) {
        c.Paint([](float, float) { return 1.0f; },
                [](float x, float) { return VerticalGradient(x, 0, 12, FromRgb(0x181E28), FromRgb(0x48505E)); });
      },
      true));
  pieces.push_back(Piece(
      "track_fill_v", 12, 32,
      [](Canvas& c) {
        c.Paint([](float, float) { return 1.0f; },
                [](float x, float) { return VerticalGradient(x, 0, 12, FromRgb(0x70C0FF), FromRgb(0x2060C0)); });
      },
      true));
  // Check box.
  pieces.push_back(Piece("check_box", 24, 24, [](Canvas& c) {
    c.Paint([](float x, float y) { return RoundRectCoverage(x, y, 0, 0, 24, 24, 5); }, FromRgb(0x3A4450));
    c.Paint([](float x, float y) { return RoundRectCoverage(x, y, 2, 2, 20, 20, 3); },
            [](float, float y) { return VerticalGradient(y, 2, 20, FromRgb(0xFFFFFF), FromRgb(0xD8DEE6)); });
  }));
  pieces.push_back(Piece("check_mark", 20, 20, [](Canvas& c) { DrawCheck(c, 20, 0x208040); }));
  // Progress bars: a striped fill that tiles along the bar, a discrete cell, four
  // stages and the crest.
  pieces.push_back(Piece(
      "progress_fill", 32, 16,
      [](Canvas& c) {
        c.Paint([](float, float) { return 1.0f; },
                [](float x, float y) {
                  const Rgba base = VerticalGradient(y, 0, 16, FromRgb(0x80E080), FromRgb(0x208A30));
                  const bool stripe = std::fmod(x - y + 64.0f, 16.0f) < 5.0f;
                  return stripe ? Lighter(base, 0.2f) : base;
                });
      },
      true));
  pieces.push_back(Piece("progress_cell", 16, 16, [](Canvas& c) {
    c.Paint([](float x, float y) { return RoundRectCoverage(x, y, 1, 1, 14, 14, 4); }, FromRgb(0x8A5A10));
    c.Paint([](float x, float y) { return RoundRectCoverage(x, y, 3, 3, 10, 10, 2); },
            [](float, float y) { return VerticalGradient(y, 3, 10, FromRgb(0xFFE080), FromRgb(0xE09A20)); });
  }));
  const uint32_t stage_colours[] = {0xD04040, 0xE0B030, 0x40B050, 0x4070D0};
  for (int stage = 0; stage < 4; ++stage) {
    pieces.push_back(
        Keyed(Piece("progress_stage_" + std::to_string(stage), 32, 32,
                    [stage, colour = stage_colours[stage]](Canvas& c) {
                      c.Paint([](float x, float y) { return CircleCoverage(x, y, 16, 16, 15); },
                              Darker(FromRgb(colour), 0.5f));
                      c.Paint([](float x, float y) { return CircleCoverage(x, y, 16, 16, 13); },
                              [colour](float, float y) {
                                return VerticalGradient(y, 3, 26, Lighter(FromRgb(colour), 0.3f), FromRgb(colour));
                              });
                      for (int pip = 0; pip <= stage; ++pip) {
                        const float angle = static_cast<float>(pip) * 1.5707963f - 0.785398f;
                        c.Paint(
                            [angle](float x, float y) {
                              return CircleCoverage(x, y, 16 + 8 * std::cos(angle), 16 + 8 * std::sin(angle), 2.5f);
                            },
                            FromRgb(0xFFFFFF));
                      }
                    }),
              16, 16));
  }
  pieces.push_back(Piece("progress_crest", 12, 24, [](Canvas& c) {
    c.Paint([](float x, float y) { return SegmentCoverage(x, y, 6, 4, 6, 20, 10); }, FromRgb(0xFFF0A0, 0.5f));
    c.Paint([](float x, float y) { return SegmentCoverage(x, y, 6, 5, 6, 19, 5); }, FromRgb(0xFFFFFF));
  }));
  // Indicator icons.
  pieces.push_back(Piece("icon_star", 24, 24, [](Canvas& c) { DrawStar(c, 12, 12.5f, 11, 0xFFC830); }));
  pieces.push_back(Piece("icon_coin", 24, 24, [](Canvas& c) { DrawCoin(c, 24); }));
  pieces.push_back(Piece("icon_heart", 24, 24, [](Canvas& c) { DrawHeart(c, 24); }));
  pieces.push_back(Piece("icon_hourglass", 24, 24, [](Canvas& c) { DrawHourglass(c, 24, 0.6f); }));
  pieces.push_back(Piece("icon_check", 24, 24, [](Canvas& c) { DrawCheck(c, 24, 0x30A050); }));
  pieces.push_back(Piece("icon_cross", 24, 24, [](Canvas& c) { DrawCross(c, 24, 0xD03030); }));
  pieces.push_back(Piece("icon_arrow", 24, 24, [](Canvas& c) {
    DrawTriangle(c, {4, 8, 14, 8, 14, 3, 22, 12, 14, 21, 14, 16, 4, 16}, FromRgb(0x3070D0));
  }));
  AddFaderPieces(pieces);
  AddGameControlPieces(pieces);
  // What the splash's picture control holds until an item gives it its picture: black,
  // as the screen behind the splash.
  pieces.push_back(Piece("splash_blank", 8, 8, [](Canvas& c) { c.Fill(0, 0, 8, 8, FromRgb(0x000000)); }));
  return pieces;
}

void PutKeyPatch(Canvas& c, int cx, int cy, uint32_t rgb) {
  c.Fill(cx - kKeyPatch / 2, cy - kKeyPatch / 2, kKeyPatch, kKeyPatch, FromRgb(rgb));
}

std::string Rect(int x, int y, int w, int h) {
  return std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(w) + " " + std::to_string(h);
}

const char kGeneratedNote[] = "<!-- Written by tools/make_gui_atlas (build target content-regen); do not edit. -->\n";

struct Placed {
  std::string alias;
  PackRect rect;
};

const PackRect* Find(const std::vector<Placed>& placed, const std::string& alias) {
  for (const Placed& p : placed)
    if (p.alias == alias) return &p.rect;
  return nullptr;
}

std::string TexRect(const std::vector<Placed>& placed, const std::string& alias) {
  const PackRect* r = Find(placed, alias);
  return r ? Rect(r->x, r->y, r->w, r->h) : std::string();
}

// The panel kinds and the button kinds framed by a panel, whose tex_rects only the
// packer knows.
std::string PanelsScript(const std::vector<Placed>& placed) {
  auto part = [&](const char* element, const std::string& alias, const std::string& extra = "") {
    return std::string("<") + element + " tex_rect=\"" + TexRect(placed, alias) + "\"" + extra + "/>";
  };
  auto borders = [&](const std::string& look) {
    return "<Borders>" + part("Top", look + "_border_top") + part("Bottom", look + "_border_bottom") +
           part("Right", look + "_border_right") + part("Left", look + "_border_left") + "</Borders>";
  };
  auto corners = [&](const std::string& look, const std::string& offset) {
    const std::string extra = offset.empty() ? "" : " offset=\"" + offset + "\"";
    return "<Corners>" + part("TopLeft", look + "_corner_tl", extra) + part("TopRight", look + "_corner_tr", extra) +
           part("BottomLeft", look + "_corner_bl", extra) + part("BottomRight", look + "_corner_br", extra) +
           "</Corners>";
  };
  std::string s = "<?xml version=\"1.0\"?>\n";
  s += kGeneratedNote;
  s += "<ResourceScript>\n  <Panels>\n";
  s += "    <!-- Stretched glass: the negative right and bottom margins inset it. -->\n";
  s += "    <Panel kind=\"0\" texture=\"gui\">\n      " + borders("panel") + "\n      " + corners("panel", "") +
       "\n      " + part("Glass", "panel_glass", " margins=\"6 6 -6 -6\" tiled=\"0\"") + "\n    </Panel>\n";
  s += "    <Panel kind=\"dialog\" texture=\"gui\">\n      " + borders("dialog") + "\n      " +
       corners("dialog", "-2 -2") + "\n      " + part("Glass", "dialog_glass", " margins=\"8 8 8 8\" tiled=\"1\"") +
       "\n      <Sound open=\"open\"/>\n    </Panel>\n";
  s += "    <!-- One corner and two borders, flipped into the other places. -->\n";
  s += "    <Panel kind=\"flipped\" texture=\"gui\">\n      <Borders>" + part("Top", "panel_border_top") +
       part("Bottom", "panel_border_top", " v_flip=\"1\"") + part("Right", "panel_border_left", " h_flip=\"1\"") +
       part("Left", "panel_border_left") + "</Borders>\n      <Corners>" + part("TopLeft", "panel_corner_tl") +
       part("TopRight", "panel_corner_tl", " h_flip=\"1\"") + part("BottomLeft", "panel_corner_tl", " v_flip=\"1\"") +
       part("BottomRight", "panel_corner_tl", " h_flip=\"1\" v_flip=\"1\"") + "</Corners>\n      " +
       part("Glass", "panel_glass", " margins=\"6 6 -6 -6\" tiled=\"0\"") + "\n    </Panel>\n";
  s += "    <!-- The start-up panel: its face and glass one flat colour. -->\n";
  s += "    <Panel kind=\"init\" texture=\"gui\">\n      " + borders("init") + "\n      " + corners("init", "") +
       "\n      " + part("Glass", "init_glass", " margins=\"6 6 -6 -6\" tiled=\"0\"") + "\n    </Panel>\n";
  s += "  </Panels>\n  <Buttons>\n";
  s += "    <Button kind=\"0\" width=\"160\" height=\"40\" color_ani_steps=\"8\">\n      <Panel texture=\"gui\">" +
       borders("panel") + corners("panel", "") + part("Glass", "panel_glass", " margins=\"6 6 -6 -6\"") +
       "</Panel>\n      <Caption string=\"button_ok\" style=\"button\" offset=\"16 8\">"
       "<Color hover=\"FFFFF0A0\" pressed=\"FFC0C0C0\" disabled=\"FF808080\"/></Caption>\n"
       "      <Sound hover=\"hover\" pressed=\"click\"/>\n    </Button>\n";
  s += "    <Button kind=\"plain\" width=\"120\" height=\"32\">\n      <Panel texture=\"gui\">" + borders("dialog") +
       corners("dialog", "") + part("Glass", "dialog_glass", " margins=\"8 8 8 8\" tiled=\"1\"") +
       "</Panel>\n    </Button>\n";
  s += "  </Buttons>\n</ResourceScript>\n";
  return s;
}

// A free-standing sheet: pieces at fixed places of a canvas.
struct SheetSprite {
  std::string alias;
  int x, y, w, h, hot_x, hot_y;
  std::string extra;  // further attributes and children
};

void AddKey(GuiContent& content, size_t& key_index, Canvas& sheet, const std::string& name, int sx, int sy, int px,
            int py, int hot_x, int hot_y) {
  const uint32_t rgb = AtlasKeyColour(key_index++);
  PutKeyPatch(sheet, sx + px, sy + py, rgb);
  content.keys.push_back({name, rgb, px - hot_x, py - hot_y});
}

}  // namespace

bool ShelfPack(std::vector<PackRect>& rects, int sheet_width, int sheet_height, int gutter) {
  std::vector<size_t> order(rects.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return rects[a].h > rects[b].h; });
  int x = gutter, y = gutter, shelf = 0;
  for (size_t i : order) {
    PackRect& r = rects[i];
    if (r.w <= 0 || r.h <= 0 || r.w + 2 * gutter > sheet_width) return false;
    if (x + r.w + gutter > sheet_width) {
      x = gutter;
      y += shelf + gutter;
      shelf = 0;
    }
    if (y + r.h + gutter > sheet_height) return false;
    r.x = x;
    r.y = y;
    x += r.w + gutter;
    shelf = std::max(shelf, r.h);
  }
  return true;
}

GuiContent MakeGuiContent() {
  GuiContent content;
  size_t key_index = 0;

  // The atlas.
  std::vector<AtlasPiece> pieces = GuiPieces();
  std::vector<PackRect> rects;
  for (const AtlasPiece& p : pieces) rects.push_back({0, 0, p.w, p.h});
  ShelfPack(rects, kGuiSheetSize, kGuiSheetSize, kGuiGutter);
  Canvas atlas(kGuiSheetSize, kGuiSheetSize);
  std::vector<Placed> placed;
  std::string sprites = "<?xml version=\"1.0\"?>\n";
  sprites += kGeneratedNote;
  sprites += "<ResourceScript>\n  <Texture alias=\"gui\" file=\"Textures/gui.png\">\n";
  for (size_t i = 0; i < pieces.size(); ++i) {
    const AtlasPiece& p = pieces[i];
    Canvas piece(p.w, p.h);
    p.draw(piece);
    atlas.Blit(piece, 0, 0, p.w, p.h, rects[i].x, rects[i].y);
    if (p.keyed) AddKey(content, key_index, atlas, p.alias, rects[i].x, rects[i].y, p.key_x, p.key_y, p.hot_x, p.hot_y);
    if (p.flat_key) content.keys.push_back({p.alias, p.flat_key, p.w / 2 - p.hot_x, p.h / 2 - p.hot_y});
    placed.push_back({p.alias, rects[i]});
    sprites += "    <Sprite alias=\"" + p.alias + "\" rect=\"" + Rect(rects[i].x, rects[i].y, p.w, p.h) + "\"/>\n";
  }
  sprites += "  </Texture>\n</ResourceScript>\n";
  content.files.push_back({"Textures/gui.png", atlas.ToImage(), {}});
  content.files.push_back({"Settings/Generated/gui_sprites.xml", {}, sprites});
  content.files.push_back({"Settings/Generated/gui_panels.xml", {}, PanelsScript(placed)});

  std::string samples = "<?xml version=\"1.0\"?>\n";
  samples += kGeneratedNote;
  samples += "<ResourceScript>\n";

  // Cursors: the arrow, the hand, the text beam, and a four-frame busy hourglass.
  Canvas cursors(128, 64);
  {
    Canvas arrow(32, 32);
    DrawOutlined(arrow, ArrowPointer(), 0xFFFFFF, 0x101010);
    cursors.Blit(arrow, 0, 0, 32, 32, 0, 0);
    AddKey(content, key_index, cursors, "cursor_arrow", 0, 0, 5, 13, 1, 1);

    Canvas hand(32, 32);
    hand.Paint(
        [](float x, float y) {
          return std::max({RoundRectCoverage(x, y, 9, 1, 7, 17, 3.5f), RoundRectCoverage(x, y, 7, 12, 19, 17, 5),
                           RoundRectCoverage(x, y, 16, 9, 5, 10, 2.5f), RoundRectCoverage(x, y, 21, 10, 5, 10, 2.5f),
                           SegmentCoverage(x, y, 4, 15, 9, 21, 5)});
        },
        FromRgb(0x101010));
    hand.Paint(
        [](float x, float y) {
          return std::max(
              {RoundRectCoverage(x, y, 10.5f, 2.5f, 4, 15, 2), RoundRectCoverage(x, y, 8.5f, 13.5f, 16, 14, 4),
               RoundRectCoverage(x, y, 17.5f, 10.5f, 2, 8, 1), RoundRectCoverage(x, y, 22.5f, 11.5f, 2, 8, 1),
               SegmentCoverage(x, y, 4.5f, 15.5f, 9, 21, 2.5f)});
        },
        FromRgb(0xFFFFFF));
    cursors.Blit(hand, 0, 0, 32, 32, 32, 0);
    AddKey(content, key_index, cursors, "cursor_hand", 32, 0, 16, 20, 12, 2);

    Canvas beam(16, 32);
    beam.Paint(
        [](float x, float y) {
          return std::max({SegmentCoverage(x, y, 8, 3, 8, 29, 4), SegmentCoverage(x, y, 3, 3, 13, 3, 4),
                           SegmentCoverage(x, y, 3, 29, 13, 29, 4)});
        },
        FromRgb(0xFFFFFF));
    beam.Paint(
        [](float x, float y) {
          return std::max({SegmentCoverage(x, y, 8, 3, 8, 29, 2), SegmentCoverage(x, y, 3, 3, 13, 3, 2),
                           SegmentCoverage(x, y, 3, 29, 13, 29, 2)});
        },
        FromRgb(0x101010));
    cursors.Blit(beam, 0, 0, 16, 32, 64, 0);
    AddKey(content, key_index, cursors, "cursor_ibeam", 64, 0, 8, 16, 8, 16);

    for (int frame = 0; frame < 4; ++frame) {
      Canvas busy(32, 32);
      DrawHourglass(busy, 32, 1.0f - static_cast<float>(frame) / 3.0f);
      cursors.Blit(busy, 0, 0, 32, 32, 32 * frame, 32);
      AddKey(content, key_index, cursors, "cursor_busy:" + std::to_string(frame), 32 * frame, 32, 16, 16, 16, 16);
    }
  }
  content.files.push_back({"Textures/cursors.png", cursors.ToImage(), {}});
  samples += "  <!-- Cursors: each hot spot at the point that acts. -->\n";
  samples += "  <Texture alias=\"cursors\" file=\"Textures/cursors.png\">\n";
  samples += "    <Sprite alias=\"cursor_arrow\" rect=\"0 0 32 32\" hot_spot=\"1 1\"/>\n";
  samples += "    <Sprite alias=\"cursor_hand\" rect=\"32 0 32 32\" hot_spot=\"12 2\"/>\n";
  samples += "    <Sprite alias=\"cursor_ibeam\" rect=\"64 0 16 32\" hot_spot=\"8 16\"/>\n";
  samples +=
      "    <Sprite alias=\"cursor_busy\" rect=\"0 32 32 32\" hot_spot=\"16 16\" frames=\"4\" frames_in_row=\"4\" "
      "fps=\"6\" ani_mode=\"LOOP|AUTOSTART\"/>\n";
  samples += "  </Texture>\n";

  // An eight-frame grid animation: a ball that falls, squashes and rises again.
  Canvas grid(512, 64);
  for (int frame = 0; frame < 8; ++frame) {
    const float t = static_cast<float>(frame) / 7.0f;
    const float cy = 14.0f + 34.0f * t * t;
    const float squash = frame == 7 ? 0.7f : 1.0f;
    Canvas cell(64, 64);
    const Rgba colour = Mix(FromRgb(0xE05030), FromRgb(0x3050E0), t);
    cell.Paint(
        [&](float x, float y) {
          const float dx = (x - 32) * squash, dy = (y - cy) / squash;
          return CircleCoverage(dx, dy, 0, 0, 12);
        },
        colour);
    grid.Blit(cell, 0, 0, 64, 64, 64 * frame, 0);
    AddKey(content, key_index, grid, "sample_anim:" + std::to_string(frame), 64 * frame, 0, 32,
           static_cast<int>(std::lround(cy)), 32, 32);
  }
  content.files.push_back({"Textures/anim_grid.png", grid.ToImage(), {}});
  samples += "  <!-- A grid animation playing forth and back, and a frame list with its own timing. -->\n";
  samples += "  <Texture alias=\"anim_grid\" file=\"Textures/anim_grid.png\">\n";
  samples +=
      "    <Sprite alias=\"sample_anim\" rect=\"0 0 64 64\" hot_spot=\"32 32\" frames=\"8\" "
      "frames_in_row=\"8\" fps=\"12\" ani_mode=\"LOOP|PINGPONG|AUTOSTART\" color=\"0xFFFFFFFF\"/>\n";
  samples += "  </Texture>\n";

  // A frame list of a growing gem, then the quadrant and outline samples.
  Canvas frames(256, 128);
  const int gem_ticks[] = {6, 6, 6, 12};
  const char* const gem_offsets[] = {"0 0", "2 -2", "4 -4", "2 -2"};
  std::string frame_list;
  for (int frame = 0; frame < 4; ++frame) {
    const float r = 12.0f + 6.0f * static_cast<float>(frame);
    Canvas cell(64, 64);
    const std::vector<float> gem = {32, 32 - r, 32 + r * 0.8f, 32, 32, 32 + r, 32 - r * 0.8f, 32};
    cell.Paint([&](float x, float y) { return PolygonCoverage(x, y, gem); },
               [&](float, float y) {
                 return VerticalGradient(y, 32 - r, 2 * r, FromRgb(0xA0F0FF), FromRgb(0x2080C0 + 0x200000 * frame));
               });
    frames.Blit(cell, 0, 0, 64, 64, 64 * frame, 0);
    AddKey(content, key_index, frames, "sample_frames:" + std::to_string(frame), 64 * frame, 0, 32, 32, 32, 32);
    frame_list += "      <Frame rect=\"" + Rect(64 * frame, 0, 64, 64) + "\" ticks=\"" +
                  std::to_string(gem_ticks[frame]) + "\" offset=\"" + gem_offsets[frame] + "\"/>\n";
  }
  const uint32_t quadrant_colours[] = {0xE03030, 0x30C040, 0x3050E0, 0xF0D020};
  for (int q = 0; q < 4; ++q) frames.Fill(32 * (q % 2), 64 + 32 * (q / 2), 32, 32, FromRgb(quadrant_colours[q]));
  const std::vector<float> star = StarPolygon(32, 33, 30, 13);
  {
    Canvas cell(64, 64);
    cell.Paint([&](float x, float y) { return PolygonCoverage(x, y, star); }, FromRgb(0xF0B020));
    frames.Blit(cell, 0, 0, 64, 64, 64, 64);
  }
  std::string bound = std::to_string(star.size() / 2);
  for (size_t i = 0; i < star.size(); i += 2)
    bound += " " + std::to_string(std::lround(star[i])) + "," + std::to_string(std::lround(star[i + 1]));
  content.files.push_back({"Textures/anim_frames.png", frames.ToImage(), {}});
  samples += "  <Texture alias=\"anim_frames\" file=\"Textures/anim_frames.png\">\n";
  samples +=
      "    <Sprite alias=\"sample_frames\" rect=\"0 0 64 64\" hot_spot=\"32 32\" ani_mode=\"LOOP|AUTOSTART\">\n" +
      frame_list + "    </Sprite>\n";
  samples += "    <!-- Red, green, blue and yellow quadrants: shows any flip or turn. -->\n";
  samples += "    <Sprite alias=\"sample_quadrant\" rect=\"0 64 64 64\" color=\"0xFFFFFFFF\"/>\n";
  samples += "    <!-- A star whose hit outline is its own shape. -->\n";
  samples += "    <Sprite alias=\"sample_outline\" rect=\"64 64 64 64\" hot_spot=\"32 32\" bound=\"" + bound + "\"/>\n";
  samples += "  </Texture>\n</ResourceScript>\n";
  content.files.push_back({"Settings/Generated/sample_sprites.xml", {}, samples});
  AddGameSheet(content);
  AddBorderSheet(content);
  AddSplashPictures(content);
  AddIntroSheet(content);
  AddDialogSheet(content);
  return content;
}

std::string KeyColourTable(const GuiContent& content) {
  std::string table;
  char line[160];
  for (const KeyPatch& key : content.keys) {
    std::snprintf(line, sizeof line, "%s %06X %d %d\n", key.name.c_str(), key.rgb, key.dx, key.dy);
    table += line;
  }
  return table;
}

bool WriteGuiContent(const GuiContent& content, const std::string& data_dir, std::string& why) {
  for (const ContentFile& file : content.files) {
    const std::string path = data_dir + "/" + file.path;
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    const bool ok = file.text.empty() ? WritePng(path, file.image, &why) : ReplaceFile(path, file.text, &why);
    if (!ok) return false;
  }
  return true;
}

}  // namespace zant::tools
