#include "GameSheet.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "Canvas.h"

namespace zant::tools {

namespace {

using GameCoverage = std::function<float(float, float)>;

constexpr float kGamePi = 3.14159265f;
constexpr uint32_t kGameInk = 0x1C1A26;  // the outline every icon and digit wears
constexpr int kIconSize = 40;
constexpr float kIconCentre = 20.5f;  // the hot spot's pixel centre
constexpr int kDigitW = 24, kDigitH = 32, kDigitFrames = 2;
constexpr int kSelectionFrames = 8;

struct GamePiece {
  std::string alias;
  int frame_w = 0, frame_h = 0, frames = 1;
  int hot_x = 0, hot_y = 0;
  std::string extra;                             // further attributes of the sprite
  uint32_t key = 0;                              // the flat colour at the hot spot; 0: none
  std::function<void(Canvas&, int frame)> draw;  // one frame on a frame-sized canvas
};

// A shape with a dark rim: the shape painted at eight offsets, then the fill on top.
void PaintInked(Canvas& c, const GameCoverage& shape, const std::function<Rgba(float, float)>& fill, float rim = 1.5f) {
  c.Paint(
      [&](float x, float y) {
        float most = 0.0f;
        for (int i = 0; i < 8; ++i) {
          const float a = static_cast<float>(i) * kGamePi / 4.0f;
          most = std::max(most, shape(x - rim * std::cos(a), y - rim * std::sin(a)));
        }
        return most;
      },
      FromRgb(kGameInk));
  c.Paint(shape, fill);
}

void PaintInked(Canvas& c, const GameCoverage& shape, uint32_t flat, float rim = 1.5f) {
  const Rgba colour = FromRgb(flat);
  PaintInked(
      c, shape, [colour](float, float) { return colour; }, rim);
}

Rgba GameGradient(float y, float top, float height, uint32_t from, uint32_t to) {
  return Mix(FromRgb(from), FromRgb(to), std::clamp((y - top) / height, 0.0f, 1.0f));
}

// A rectangle turned by angle (radians) about its centre.
std::vector<float> TurnedBox(float cx, float cy, float w, float h, float angle) {
  const float c = std::cos(angle), s = std::sin(angle);
  std::vector<float> xy;
  const float corners[4][2] = {{-w / 2, -h / 2}, {w / 2, -h / 2}, {w / 2, h / 2}, {-w / 2, h / 2}};
  for (const auto& p : corners) {
    xy.push_back(cx + p[0] * c - p[1] * s);
    xy.push_back(cy + p[0] * s + p[1] * c);
  }
  return xy;
}

float RingCoverage(float x, float y, float cx, float cy, float radius, float width) {
  return std::clamp(0.5f + width / 2 - std::fabs(std::hypot(x - cx, y - cy) - radius), 0.0f, 1.0f);
}

// ---- The field's cell marks: the centre stays free for the chip. ----

void DrawSelectionRing(Canvas& c, int frame) {
  const float m = kGameCell / 2.0f;
  c.Paint([&](float x, float y) { return RingCoverage(x, y, m, m, 20.5f, 5.0f); }, FromRgb(0x5A3A08, 0.8f));
  c.Paint([&](float x, float y) { return RingCoverage(x, y, m, m, 20.5f, 3.0f); }, FromRgb(0xF0C040));
  // Eight bright dashes run round the ring; eight frames move them one dash on.
  const float turn = static_cast<float>(frame) / kSelectionFrames * (2 * kGamePi / 8);
  for (int i = 0; i < 8; ++i) {
    const float a = turn + static_cast<float>(i) * 2 * kGamePi / 8, b = a + 0.3f;
    c.Paint(
        [&](float x, float y) {
          return SegmentCoverage(x, y, m + 20.5f * std::cos(a), m + 20.5f * std::sin(a), m + 20.5f * std::cos(b),
                                 m + 20.5f * std::sin(b), 3.0f);
        },
        FromRgb(0xFFFBE0));
  }
}

void DrawMouseOverRing(Canvas& c, int) {
  const float m = kGameCell / 2.0f;
  c.Paint([&](float x, float y) { return RingCoverage(x, y, m, m, 21.0f, 2.5f); }, FromRgb(0xFFFFFF, 0.75f));
  c.Paint([&](float x, float y) { return RingCoverage(x, y, m, m, 18.5f, 1.2f); }, FromRgb(0xC8E8FF, 0.35f));
}

void DrawBonusOverMark(Canvas& c, int) {
  const float m = kGameCell / 2.0f;
  c.Paint([&](float x, float y) { return RingCoverage(x, y, m, m, 20.0f, 1.5f); }, FromRgb(0xFF8A3A, 0.55f));
  // Four corner brackets, like a target's sight.
  for (int corner = 0; corner < 4; ++corner) {
    const float sx = corner % 2 ? -1.0f : 1.0f, sy = corner / 2 ? -1.0f : 1.0f;
    const float px = m + sx * 21.0f, py = m + sy * 21.0f;
    PaintInked(
        c,
        [&](float x, float y) {
          return std::max(SegmentCoverage(x, y, px, py, px - sx * 8.0f, py, 3.0f),
                          SegmentCoverage(x, y, px, py, px, py - sy * 8.0f, 3.0f));
        },
        0xFF6A2A, 1.0f);
  }
}

// ---- Flying digits: seven rounded segments, slanted; the second frame glints. ----

void DrawDigit(Canvas& c, int digit, int frame) {
  // Segments a to g: top, top right, bottom right, bottom, bottom left, top left, middle.
  static const char* const kLit[10] = {"abcdef", "bc",     "abdeg", "abcdg",   "bcfg",
                                       "acdfg",  "acdefg", "abc",   "abcdefg", "abcdfg"};
  const float l = 6.5f, r = 17.5f, t = 5.5f, mid = 16.0f, b = 26.5f;
  const float ends[7][4] = {{l, t, r, t},   {r, t, r, mid}, {r, mid, r, b},  {l, b, r, b},
                            {l, mid, l, b}, {l, t, l, mid}, {l, mid, r, mid}};
  const auto slant = [mid](float x, float y) { return x + (y - mid) * 0.12f; };
  const std::string lit = kLit[digit];
  const GameCoverage shape = [&](float x, float y) {
    float most = 0.0f;
    for (char s : lit) {
      const float* e = ends[s - 'a'];
      most = std::max(most, SegmentCoverage(slant(x, y), y, e[0], e[1], e[2], e[3], 4.5f));
    }
    return most;
  };
  const uint32_t top = frame == 0 ? 0xFFE680 : 0xFFFFF0, bottom = frame == 0 ? 0xF08A1C : 0xFFC840;
  PaintInked(
      c, shape, [&](float, float y) { return GameGradient(y, t, b - t, top, bottom); }, 1.6f);
}

// ---- The bonus icons: each kind's key colour is the flat body at its centre. ----

void DrawHammer(Canvas& c, uint32_t key) {
  // The head lies across the handle, which runs down to the left.
  const float m = kIconCentre, angle = 0.63f;
  PaintInked(
      c, [&](float x, float y) { return SegmentCoverage(x, y, m, m, m - 11, m + 15, 4.5f); },
      [&](float, float y) { return GameGradient(y, m, 15, 0xB07838, 0x6A4520); });
  const std::vector<float> head = TurnedBox(m, m, 25, 12, angle);
  PaintInked(
      c, [&](float x, float y) { return PolygonCoverage(x, y, head); }, key);
  // Light along the head's upper face, clear of the centre.
  const float ux = std::sin(angle) * 4.5f, uy = -std::cos(angle) * 4.5f;
  const std::vector<float> shine = TurnedBox(m + ux, m + uy, 20, 2, angle);
  c.Paint([&](float x, float y) { return PolygonCoverage(x, y, shine); }, FromRgb(0xDDE8F4, 0.8f));
}

void DrawBomb(Canvas& c, uint32_t key) {
  const float m = kIconCentre;
  PaintInked(
      c, [&](float x, float y) { return RoundRectCoverage(x, y, m + 5, m - 15, 7, 6, 1.5f); }, 0x6A6470);
  PaintInked(
      c, [&](float x, float y) { return SegmentCoverage(x, y, m + 8.5f, m - 15, m + 12, m - 16, 2.0f); }, 0xC8A070,
      1.0f);
  PaintInked(
      c, [&](float x, float y) { return CircleCoverage(x, y, m - 0.5f, m + 2, 13.5f); }, key);
  c.Paint([&](float x, float y) { return CircleCoverage(x, y, m - 7, m - 5, 3.0f); }, FromRgb(0xE0DCF4, 0.85f));
  c.Paint([&](float x, float y) { return CircleCoverage(x, y, m + 13, m - 16, 3.2f); }, FromRgb(0xFFE060));
  c.Paint([&](float x, float y) { return CircleCoverage(x, y, m + 13, m - 16, 1.6f); }, FromRgb(0xFFFFF0));
}

void DrawChariot(Canvas& c, uint32_t key) {
  const float m = kIconCentre;
  // A wheel of fire: flame tongues round a rim, spokes to a flat hub.
  std::vector<float> flames;
  for (int i = 0; i < 24; ++i) {
    const float a = static_cast<float>(i) * kGamePi / 12 - 0.15f;
    const float radius = i % 2 == 0 ? 19.0f : 13.5f;
    flames.push_back(m + radius * std::cos(a));
    flames.push_back(m + radius * std::sin(a));
  }
  PaintInked(
      c, [&](float x, float y) { return PolygonCoverage(x, y, flames); },
      [&](float x, float y) {
        return Mix(FromRgb(0xFFE040), FromRgb(0xE83A10), std::min(1.0f, std::hypot(x - m, y - m) / 18.0f));
      });
  c.Paint([&](float x, float y) { return RingCoverage(x, y, m, m, 11.0f, 5.0f); }, FromRgb(kGameInk));
  c.Paint([&](float x, float y) { return RingCoverage(x, y, m, m, 11.0f, 3.0f); }, FromRgb(0x8A5A2B));
  for (int i = 0; i < 6; ++i) {
    const float a = static_cast<float>(i) * kGamePi / 3;
    c.Paint(
        [&](float x, float y) {
          return SegmentCoverage(x, y, m + 5 * std::cos(a), m + 5 * std::sin(a), m + 10 * std::cos(a),
                                 m + 10 * std::sin(a), 2.0f);
        },
        FromRgb(0x8A5A2B));
  }
  PaintInked(
      c, [&](float x, float y) { return CircleCoverage(x, y, m, m, 5.5f); }, key, 1.2f);
}

void DrawTime(Canvas& c, uint32_t key) {
  const float m = kIconCentre;
  PaintInked(
      c, [&](float x, float y) { return RoundRectCoverage(x, y, m - 3, m - 19, 6, 5, 1.5f); }, 0xB0B4C0);
  PaintInked(
      c, [&](float x, float y) { return CircleCoverage(x, y, m, m + 1, 15.0f); },
      [&](float, float y) { return GameGradient(y, m - 14, 30, 0xFFFFFF, 0xE6DCC0); });
  for (int i = 0; i < 12; ++i) {
    const float a = static_cast<float>(i) * kGamePi / 6;
    c.Paint(
        [&](float x, float y) {
          return SegmentCoverage(x, y, m + 11 * std::cos(a), m + 1 + 11 * std::sin(a), m + 13 * std::cos(a),
                                 m + 1 + 13 * std::sin(a), 1.4f);
        },
        FromRgb(0x504A60));
  }
  c.Paint([&](float x, float y) { return SegmentCoverage(x, y, m, m, m, m - 10, 2.2f); }, FromRgb(kGameInk));
  c.Paint([&](float x, float y) { return SegmentCoverage(x, y, m, m, m + 7, m + 4, 2.2f); }, FromRgb(kGameInk));
  PaintInked(
      c, [&](float x, float y) { return CircleCoverage(x, y, m, m, 5.0f); }, key, 1.0f);
}

void DrawLightning(Canvas& c, uint32_t key) {
  const std::vector<float> bolt = {25, 1.5f, 8, 24, 18.5f, 24, 13, 39, 33, 14.5f, 22.5f, 14.5f, 29, 1.5f};
  PaintInked(
      c, [&](float x, float y) { return PolygonCoverage(x, y, bolt); }, key);
  const std::vector<float> glint = {25.5f, 4, 15, 17.5f, 17, 17.5f, 26.5f, 4};
  c.Paint([&](float x, float y) { return PolygonCoverage(x, y, glint); }, FromRgb(0xFFFFE0, 0.8f));
}

void DrawPhoenix(Canvas& c, uint32_t key) {
  const float m = kIconCentre;
  // Wings of flame spread up and out, a tail of three tongues hangs below.
  const std::vector<float> left_wing = {m - 3, m - 2, m - 19, m - 15, m - 13, m - 3, m - 18, m - 4, m - 5, m + 5};
  const std::vector<float> right_wing = {m + 3, m - 2, m + 19, m - 15, m + 13, m - 3, m + 18, m - 4, m + 5, m + 5};
  const std::vector<float> tail = {m - 5,     m + 4, m - 8,  m + 18, m - 2,  m + 12, m,
                                   m + 19.5f, m + 2, m + 12, m + 8,  m + 18, m + 5,  m + 4};
  const auto flame = [m](float, float y) { return GameGradient(y, m - 15, 34, 0xFFE050, 0xF06018); };
  PaintInked(
      c,
      [&](float x, float y) {
        return std::max(
            {PolygonCoverage(x, y, left_wing), PolygonCoverage(x, y, right_wing), PolygonCoverage(x, y, tail)});
      },
      flame);
  PaintInked(
      c,
      [&](float x, float y) {
        return std::max(CircleCoverage(x, y, m, m, 6.5f), CircleCoverage(x, y, m, m - 9, 4.0f));
      },
      key, 1.2f);
  c.Paint(
      [&](float x, float y) {
        return PolygonCoverage(x, y, {m + 3, m - 10.5f, m + 7.5f, m - 9, m + 3, m - 7.5f});
      },
      FromRgb(0xFFD030));
  c.Paint([&](float x, float y) { return CircleCoverage(x, y, m + 1, m - 10, 1.0f); }, FromRgb(0xFFFFFF));
}

void DrawTwist(Canvas& c, uint32_t key) {
  const float m = kIconCentre;
  // Three arms curl out of the centre.
  for (int arm = 0; arm < 3; ++arm) {
    const float base = static_cast<float>(arm) * 2 * kGamePi / 3;
    const GameCoverage shape = [&](float x, float y) {
      float most = 0.0f;
      for (int step = 0; step < 14; ++step) {
        const float r0 = 5.0f + static_cast<float>(step), r1 = r0 + 1.0f;
        const float a0 = base + r0 * 0.16f, a1 = base + r1 * 0.16f;
        most = std::max(most, SegmentCoverage(x, y, m + r0 * std::cos(a0), m + r0 * std::sin(a0), m + r1 * std::cos(a1),
                                              m + r1 * std::sin(a1), 6.0f - 0.3f * static_cast<float>(step)));
      }
      return most;
    };
    PaintInked(
        c, shape,
        [&](float x, float y) {
          return Mix(FromRgb(0x7EE8DA), FromRgb(0x1C7A90), std::min(1.0f, std::hypot(x - m, y - m) / 19.0f));
        },
        1.2f);
  }
  PaintInked(
      c, [&](float x, float y) { return CircleCoverage(x, y, m, m, 6.0f); }, key, 1.2f);
}

void DrawStarIcon(Canvas& c, uint32_t key) {
  const float m = kIconCentre;
  std::vector<float> star;
  for (int i = 0; i < 10; ++i) {
    const float a = -kGamePi / 2 + static_cast<float>(i) * kGamePi / 5;
    const float r = i % 2 == 0 ? 18.5f : 8.5f;
    star.push_back(m + r * std::cos(a));
    star.push_back(m + 1 + r * std::sin(a));
  }
  PaintInked(
      c, [&](float x, float y) { return PolygonCoverage(x, y, star); }, key);
  c.Paint([&](float x, float y) { return CircleCoverage(x, y, m - 1.5f, m - 10, 1.8f); }, FromRgb(0xFFFFF0, 0.9f));
}

void DrawLastChance(Canvas& c, uint32_t key) {
  const float m = kIconCentre;
  PaintInked(
      c, [&](float x, float y) { return SegmentCoverage(x, y, m + 2, m + 6, m + 8, m + 18, 3.0f); }, 0x2A7A30, 1.2f);
  const GameCoverage leaves = [&](float x, float y) {
    return std::max({CircleCoverage(x, y, m - 6, m - 1, 6.8f), CircleCoverage(x, y, m + 6, m - 1, 6.8f),
                     CircleCoverage(x, y, m, m - 7, 6.8f), CircleCoverage(x, y, m, m + 5, 6.8f)});
  };
  PaintInked(c, leaves, key);
  const float shines[2][2] = {{m - 9, m - 3}, {m - 2, m - 10}};
  for (const auto& p : shines)
    c.Paint([&](float x, float y) { return CircleCoverage(x, y, p[0], p[1], 1.6f); }, FromRgb(0xC8F0C0, 0.9f));
}

void DrawMagnifier(Canvas& c, uint32_t key) {
  const float m = kIconCentre;
  PaintInked(
      c, [&](float x, float y) { return SegmentCoverage(x, y, m + 10, m + 10, m + 16.5f, m + 16.5f, 5.5f); }, 0x6A4520);
  PaintInked(
      c, [&](float x, float y) { return CircleCoverage(x, y, m, m, 13.5f); }, 0xC89A3A);
  c.Paint([&](float x, float y) { return CircleCoverage(x, y, m, m, 10.5f); }, FromRgb(key));
  c.Paint(
      [&](float x, float y) { return RingCoverage(x, y, m, m, 8.0f, 1.8f) * (x < m - 3 && y < m - 3 ? 1.0f : 0.0f); },
      FromRgb(0xFFFFFF, 0.9f));
}

struct BonusIcon {
  const char* alias;
  uint32_t key;
  void (*draw)(Canvas&, uint32_t);
};

// Each colour is the kind's own and none is another sprite's key.
const BonusIcon kBonusIcons[] = {
    {"bonus_hammer", 0x6F8FB0, &DrawHammer},
    {"bonus_bomb", 0x3A3466, &DrawBomb},
    {"bonus_chariot", 0xE8702A, &DrawChariot},
    {"bonus_time", 0xD23C3C, &DrawTime},
    {"bonus_lightning", 0xFFD21E, &DrawLightning},
    {"bonus_phoenix", 0xC8283C, &DrawPhoenix},
    {"bonus_twist", 0x1FA59A, &DrawTwist},
    {"bonus_star", 0xF5B800, &DrawStarIcon},
    {"bonus_last_chance", 0x3DAA48, &DrawLastChance},
    {"bonus_magnifier", 0xA8DCF0, &DrawMagnifier},
};

std::vector<GamePiece> GamePieces() {
  std::vector<GamePiece> pieces;
  const int half = kGameCell / 2;
  pieces.push_back({"field_selection", kGameCell, kGameCell, kSelectionFrames, half, half,
                    " fps=\"12\" ani_mode=\"LOOP|AUTOSTART\"", 0, &DrawSelectionRing});
  pieces.push_back({"field_mouse_over", kGameCell, kGameCell, 1, half, half, "", 0, &DrawMouseOverRing});
  pieces.push_back({"field_bonus_over", kGameCell, kGameCell, 1, half, half, "", 0, &DrawBonusOverMark});
  for (int digit = 0; digit < 10; ++digit)
    pieces.push_back({"digit_" + std::to_string(digit), kDigitW, kDigitH, kDigitFrames, kDigitW / 2, kDigitH / 2,
                      " fps=\"6\" ani_mode=\"LOOP|AUTOSTART\"", 0,
                      [digit](Canvas& c, int frame) { DrawDigit(c, digit, frame); }});
  for (const BonusIcon& icon : kBonusIcons)
    pieces.push_back({icon.alias, kIconSize, kIconSize, 1, kIconSize / 2, kIconSize / 2, "", icon.key,
                      [icon](Canvas& c, int) { icon.draw(c, icon.key); }});
  return pieces;
}

}  // namespace

void AddGameSheet(GuiContent& content) {
  const std::vector<GamePiece> pieces = GamePieces();
  std::vector<PackRect> rects;
  for (const GamePiece& p : pieces) rects.push_back({0, 0, p.frame_w * p.frames, p.frame_h});
  ShelfPack(rects, kGameSheetWidth, kGameSheetHeight, kGuiGutter);
  Canvas sheet(kGameSheetWidth, kGameSheetHeight);
  std::string script = "<?xml version=\"1.0\"?>\n";
  script += "<!-- Written by tools/make_gui_atlas (build target content-regen); do not edit. -->\n";
  script += "<ResourceScript>\n  <Texture alias=\"game\" file=\"Textures/game.png\">\n";
  for (size_t i = 0; i < pieces.size(); ++i) {
    const GamePiece& p = pieces[i];
    for (int frame = 0; frame < p.frames; ++frame) {
      Canvas canvas(p.frame_w, p.frame_h);
      p.draw(canvas, frame);
      sheet.Blit(canvas, 0, 0, p.frame_w, p.frame_h, rects[i].x + frame * p.frame_w, rects[i].y);
    }
    if (p.key) content.keys.push_back({p.alias, p.key, 0, 0});
    script += "    <Sprite alias=\"" + p.alias + "\" rect=\"" + std::to_string(rects[i].x) + " " +
              std::to_string(rects[i].y) + " " + std::to_string(p.frame_w) + " " + std::to_string(p.frame_h) +
              "\" hot_spot=\"" + std::to_string(p.hot_x) + " " + std::to_string(p.hot_y) + "\"";
    if (p.frames > 1)
      script += " frames=\"" + std::to_string(p.frames) + "\" frames_in_row=\"" + std::to_string(p.frames) + "\"";
    script += p.extra + "/>\n";
  }
  script += "  </Texture>\n</ResourceScript>\n";
  content.files.push_back({"Textures/game.png", sheet.ToImage(), {}});
  content.files.push_back({"Settings/Generated/game_sprites.xml", {}, script});
}

}  // namespace zant::tools
