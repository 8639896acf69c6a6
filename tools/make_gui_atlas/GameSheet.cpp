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
  int key_dx = 0, key_dy = 0;                    // the flat colour from the hot spot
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

// The bonus-over mark's brackets: bold enough that each arm holds a flat 5x5 patch, and
// long enough that the patch lies clear of the lock chains running into the corners.
constexpr uint32_t kBonusOverFill = 0xFF6A2A;
constexpr float kBonusOverInset = 3.5f, kBonusOverArm = 15.0f, kBonusOverWidth = 6.0f;
constexpr int kBonusOverKeyX = 16, kBonusOverKeyY = 3;  // on the top-left bracket's arm

void DrawBonusOverMark(Canvas& c, int) {
  const float m = kGameCell / 2.0f;
  c.Paint([&](float x, float y) { return RingCoverage(x, y, m, m, 20.0f, 1.5f); }, FromRgb(0xFF8A3A, 0.55f));
  // Four corner brackets, like a target's sight.
  for (int corner = 0; corner < 4; ++corner) {
    const float sx = corner % 2 ? -1.0f : 1.0f, sy = corner / 2 ? -1.0f : 1.0f;
    const float px = sx > 0 ? kBonusOverInset : kGameCell - kBonusOverInset;
    const float py = sy > 0 ? kBonusOverInset : kGameCell - kBonusOverInset;
    PaintInked(
        c,
        [&](float x, float y) {
          return std::max(SegmentCoverage(x, y, px, py, px + sx * kBonusOverArm, py, kBonusOverWidth),
                          SegmentCoverage(x, y, px, py, px, py + sy * kBonusOverArm, kBonusOverWidth));
        },
        kBonusOverFill, 1.0f);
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

// ---- Field objects: chips, tiles, locks and ice, each a cell (48 px) without a hot spot
// of its own (the field object centres it on the cell). Each keeps a flat body of its key
// colour round the centre; second sprites leave the centre free. ----

constexpr float kFieldMid = kGameCell / 2.0f;  // the cell's centre on a cell-sized canvas

// A regular polygon of n corners, the first at angle start (radians), round (cx, cy).
std::vector<float> RegularPolygon(float cx, float cy, int n, float radius, float start) {
  std::vector<float> xy;
  for (int i = 0; i < n; ++i) {
    const float a = start + static_cast<float>(i) * 2 * kGamePi / static_cast<float>(n);
    xy.push_back(cx + radius * std::cos(a));
    xy.push_back(cy + radius * std::sin(a));
  }
  return xy;
}

std::vector<float> PointedPolygon(float cx, float cy, int points, float outer, float inner) {
  std::vector<float> xy;
  for (int i = 0; i < points * 2; ++i) {
    const float a = -kGamePi / 2 + static_cast<float>(i) * kGamePi / static_cast<float>(points);
    const float r = i % 2 == 0 ? outer : inner;
    xy.push_back(cx + r * std::cos(a));
    xy.push_back(cy + r * std::sin(a));
  }
  return xy;
}

// A chip's body: the key colour flat round the centre, darkening towards the rim, with a
// glint high on the left, well clear of the centre.
void PaintChipBody(Canvas& c, const GameCoverage& shape, uint32_t key, uint32_t rim_shade, float flat = 7.5f) {
  const float m = kFieldMid;
  PaintInked(
      c, shape,
      [&](float x, float y) {
        const float t = std::clamp((std::hypot(x - m, y - m) - flat) / 10.0f, 0.0f, 1.0f);
        return Mix(FromRgb(key), FromRgb(rim_shade), t);
      },
      1.4f);
  c.Paint([&](float x, float y) { return CircleCoverage(x, y, m - 7.5f, m - 8.5f, 2.6f); }, FromRgb(0xFFFFFF, 0.75f));
}

GameCoverage PolygonShape(std::vector<float> xy) {
  return [xy = std::move(xy)](float x, float y) { return PolygonCoverage(x, y, xy); };
}

// The five balls: a shape and a colour each, so that colour alone never tells them apart.
void DrawBallChip(Canvas& c, int type, uint32_t key, uint32_t shade) {
  const float m = kFieldMid;
  GameCoverage shape;
  switch (type) {
    case 1:
      shape = [m](float x, float y) { return CircleCoverage(x, y, m, m, 16.0f); };
      break;
    case 2:
      shape = [m](float x, float y) { return RoundRectCoverage(x, y, m - 14, m - 14, 28, 28, 6); };
      break;
    case 3:
      shape = PolygonShape({m, m - 17.5f, m + 17.5f, m + 13.5f, m - 17.5f, m + 13.5f});
      break;
    case 4:
      shape = PolygonShape(RegularPolygon(m, m, 4, 17.5f, -kGamePi / 2));
      break;
    default:
      shape = PolygonShape(RegularPolygon(m, m, 6, 16.5f, 0));
      break;
  }
  PaintChipBody(c, shape, key, shade, type == 3 ? 6.0f : 7.5f);
}

// Bonus balls: a gold coin rim round a shape of their own.
void DrawBonusChip(Canvas& c, int type, uint32_t key, uint32_t shade) {
  const float m = kFieldMid;
  PaintInked(
      c, [m](float x, float y) { return CircleCoverage(x, y, m, m, 17.0f); },
      [m](float, float y) { return GameGradient(y, m - 17, 34, 0xFFE9A0, 0xB07A18); }, 1.4f);
  GameCoverage shape;
  switch (type) {
    case 11:
      shape = PolygonShape(PointedPolygon(m, m + 1, 5, 14.0f, 7.0f));
      break;
    case 12:
      shape = [m](float x, float y) {
        return std::max(RoundRectCoverage(x, y, m - 13, m - 5, 26, 10, 2),
                        RoundRectCoverage(x, y, m - 5, m - 13, 10, 26, 2));
      };
      break;
    case 13:
      shape = PolygonShape(RegularPolygon(m, m, 8, 13.0f, kGamePi / 8));
      break;
    default:
      shape = PolygonShape(PointedPolygon(m, m, 4, 14.0f, 6.0f));
      break;
  }
  PaintInked(
      c, shape,
      [&](float x, float y) {
        const float t = std::clamp((std::hypot(x - m, y - m) - 5.0f) / 9.0f, 0.0f, 1.0f);
        return Mix(FromRgb(key), FromRgb(shade), t);
      },
      1.2f);
}

// The puzzle ball: a jigsaw piece, knobs out at the top and right.
void DrawPuzzleChip(Canvas& c, uint32_t key, uint32_t shade) {
  const float m = kFieldMid;
  const GameCoverage piece = [m](float x, float y) {
    const float body = RoundRectCoverage(x, y, m - 12, m - 10, 24, 24, 3);
    const float knobs =
        std::max(CircleCoverage(x, y, m, m - 12.5f, 5.0f), CircleCoverage(x, y, m + 12.5f, m + 2, 5.0f));
    const float holes =
        std::max(CircleCoverage(x, y, m - 12.5f, m + 2, 4.0f), CircleCoverage(x, y, m, m + 14.5f, 4.0f));
    return std::min(std::max(body, knobs), 1.0f - holes);
  };
  PaintChipBody(c, piece, key, shade, 6.0f);
}

// The multi ball: six coloured sectors round a white heart that matches every colour.
void DrawMultiChip(Canvas& c, uint32_t key) {
  const float m = kFieldMid;
  static const uint32_t kSectors[6] = {0xE03A3A, 0xF2C230, 0x3DBE5A, 0x2F8FE0, 0x8A4CD8, 0xF07AB0};
  PaintInked(
      c, [m](float x, float y) { return CircleCoverage(x, y, m, m, 16.5f); },
      [m](float x, float y) {
        const float a = std::atan2(y - m, x - m) + kGamePi;
        const int sector = std::min(5, static_cast<int>(a / (2 * kGamePi) * 6));
        return FromRgb(kSectors[sector]);
      },
      1.4f);
  PaintInked(
      c, [m](float x, float y) { return CircleCoverage(x, y, m, m, 7.5f); }, key, 1.2f);
}

// Prizes: a coin, a cut gem, and a chest whose lock plate is the centre.
void DrawCoinChip(Canvas& c, uint32_t key) {
  const float m = kFieldMid;
  PaintChipBody(
      c, [m](float x, float y) { return CircleCoverage(x, y, m, m, 16.5f); }, key, 0xA06A10, 9.0f);
  c.Paint([m](float x, float y) { return RingCoverage(x, y, m, m, 12.5f, 1.6f); }, FromRgb(0x7A4E08, 0.9f));
}

void DrawGemChip(Canvas& c, uint32_t key) {
  const float m = kFieldMid;
  PaintChipBody(c, PolygonShape({m - 9, m - 15, m + 9, m - 15, m + 17, m - 5, m, m + 17, m - 17, m - 5}), key, 0x901848,
                6.0f);
  // Facet lines from the girdle, clear of the table in the middle.
  const float facets[][4] = {{m - 17, m - 5, m - 7, m - 5}, {m + 7, m - 5, m + 17, m - 5},
                             {m - 9, m - 15, m - 6, m - 7}, {m + 9, m - 15, m + 6, m - 7},
                             {m - 5, m + 6, m, m + 17},     {m + 5, m + 6, m, m + 17}};
  for (const auto& f : facets)
    c.Paint([&](float x, float y) { return SegmentCoverage(x, y, f[0], f[1], f[2], f[3], 1.0f); },
            FromRgb(0xFFD8EC, 0.6f));
}

void DrawChestChip(Canvas& c, uint32_t key) {
  const float m = kFieldMid;
  PaintInked(
      c, [m](float x, float y) { return RoundRectCoverage(x, y, m - 17, m - 13, 34, 28, 4); },
      [m](float, float y) { return GameGradient(y, m - 13, 28, 0xB0703A, 0x6A3A18); }, 1.4f);
  c.Paint([m](float x, float y) { return SegmentCoverage(x, y, m - 16, m - 4, m + 16, m - 4, 1.6f); },
          FromRgb(kGameInk));
  for (const float bx : {m - 11.0f, m + 11.0f})
    c.Paint([&](float x, float y) { return RoundRectCoverage(x, y, bx - 2, m - 13, 4, 28, 1); }, FromRgb(0xD8B048));
  PaintInked(
      c, [m](float x, float y) { return RoundRectCoverage(x, y, m - 5.5f, m - 5.5f, 11, 12, 2); }, key, 1.2f);
}

// Tiles fill the cell; the face is flat, the bevel lighter above and darker below.
void DrawTile(Canvas& c, uint32_t key, uint32_t light, uint32_t dark, int carved) {
  const float m = kFieldMid;
  c.Paint([](float x, float y) { return RoundRectCoverage(x, y, 0.5f, 0.5f, 47, 47, 4); },
          [&](float x, float y) { return (x + y < 48) ? FromRgb(light) : FromRgb(dark); });
  c.Paint([](float x, float y) { return RoundRectCoverage(x, y, 4, 4, 40, 40, 3); }, FromRgb(key));
  // Puzzle looks carry one carved frame a layer, well outside the centre.
  for (int i = 0; i < carved; ++i) {
    const float inset = 8.0f + 5.0f * static_cast<float>(i);
    c.Paint(
        [&](float x, float y) {
          const float outer = RoundRectCoverage(x, y, inset, inset, 48 - 2 * inset, 48 - 2 * inset, 3);
          const float inner =
              RoundRectCoverage(x, y, inset + 1.6f, inset + 1.6f, 48 - 2 * inset - 3.2f, 48 - 2 * inset - 3.2f, 2);
          return outer - inner;
        },
        FromRgb(dark, 0.85f));
  }
  (void)m;
}

// The light wave and the glow: a sheen along the tile's edge, the middle left clear.
void DrawTileSheen(Canvas& c, uint32_t colour, float alpha) {
  c.Paint(
      [](float x, float y) {
        const float edge = std::min(std::min(x, 48 - x), std::min(y, 48 - y));
        return std::clamp((10.0f - edge) / 8.0f, 0.0f, 1.0f) * RoundRectCoverage(x, y, 0.5f, 0.5f, 47, 47, 4);
      },
      FromRgb(colour, alpha));
}

// A chain of oval links from (ax, ay) to (bx, by): one link faces the viewer, the next is
// seen edge on.
void PaintChain(Canvas& c, float ax, float ay, float bx, float by, uint32_t metal) {
  const int links = 6;
  const float dx = (bx - ax) / links, dy = (by - ay) / links, len = std::hypot(dx, dy);
  const float ux = dx / len, uy = dy / len;
  for (int i = 0; i < links; ++i) {
    const float cx = ax + dx * (static_cast<float>(i) + 0.5f), cy = ay + dy * (static_cast<float>(i) + 0.5f);
    const float half = len * 0.62f;
    const GameCoverage link = [=](float x, float y) {
      if (i % 2 == 1)
        return SegmentCoverage(x, y, cx - ux * half, cy - uy * half, cx + ux * half, cy + uy * half, 3.2f);
      const float along = (x - cx) * ux + (y - cy) * uy, across = -(x - cx) * uy + (y - cy) * ux;
      const float d = std::hypot(along / half, across / (half * 0.62f));
      return std::clamp(1.6f - std::fabs(d - 1.0f) * half * 0.62f, 0.0f, 1.0f);
    };
    PaintInked(c, link, metal, 1.0f);
  }
}

void DrawLock(Canvas& c, int layers, uint32_t key) {
  const float m = kFieldMid;
  PaintChain(c, 3, 3, 45, 45, 0xA8B0BC);
  if (layers > 1) PaintChain(c, 45, 3, 3, 45, 0xA8B0BC);
  // The padlock: a shackle above a flat body.
  c.Paint([m](float x, float y) { return RingCoverage(x, y, m, m - 6, 5.5f, 4.5f) * (y < m - 4 ? 1.0f : 0.0f); },
          FromRgb(kGameInk));
  c.Paint([m](float x, float y) { return RingCoverage(x, y, m, m - 6, 5.5f, 2.5f) * (y < m - 4 ? 1.0f : 0.0f); },
          FromRgb(0xD0D6DE));
  PaintInked(
      c, [m](float x, float y) { return RoundRectCoverage(x, y, m - 8, m - 5, 16, 14, 2.5f); }, key, 1.4f);
}

// Ice: the cover is frosted through; a layer is clear ice with a frost crystal at its heart.
void DrawIce(Canvas& c, int kind, uint32_t key) {
  const float m = kFieldMid;
  const float body_alpha = kind == 0 ? 1.0f : kind == 1 ? 0.38f : 0.62f;
  c.Paint([](float x, float y) { return RoundRectCoverage(x, y, 1, 1, 46, 46, 6); },
          [&](float x, float y) {
            return Mix(FromRgb(0xEAF6FF, body_alpha), FromRgb(0x7FB4DA, body_alpha),
                       std::clamp((x + y) / 96.0f, 0.0f, 1.0f));
          });
  c.Paint([](float x,
             float y) { return RoundRectCoverage(x, y, 1, 1, 46, 46, 6) - RoundRectCoverage(x, y, 3, 3, 42, 42, 5); },
          FromRgb(0xFFFFFF, 0.8f));
  // Cracks run in from the corners of the thicker ice, stopping short of the crystal.
  if (kind != 1) {
    const float cracks[][4] = {{5, 7, 14, 15}, {43, 9, 34, 14}, {41, 41, 33, 34}, {8, 40, 15, 33}};
    for (const auto& k : cracks)
      c.Paint([&](float x, float y) { return SegmentCoverage(x, y, k[0], k[1], k[2], k[3], 1.2f); },
              FromRgb(0xFFFFFF, 0.7f));
  }
  // The crystal: six short arms and a flat hexagonal heart.
  for (int i = 0; i < 6; ++i) {
    const float a = static_cast<float>(i) * kGamePi / 3;
    c.Paint(
        [&](float x, float y) { return SegmentCoverage(x, y, m, m, m + 12 * std::cos(a), m + 12 * std::sin(a), 2.2f); },
        FromRgb(0xFFFFFF, 0.9f));
  }
  const std::vector<float> heart = RegularPolygon(m, m, 6, 7.5f, 0);
  c.Paint([&](float x, float y) { return PolygonCoverage(x, y, heart); }, FromRgb(0x5A8AB0));
  const std::vector<float> face = RegularPolygon(m, m, 6, 6.3f, 0);
  c.Paint([&](float x, float y) { return PolygonCoverage(x, y, face); }, FromRgb(key));
}

// The paper behind the field's 3D back, tiled cell by cell: its flat colour with a faint
// weave every half cell.
void DrawFieldBack(Canvas& c, int) {
  c.Paint([](float, float) { return 1.0f; }, FromRgb(0x6B5737));
  c.Paint(
      [](float x, float y) {
        const float fx = std::fmod(x, 24.0f), fy = std::fmod(y, 24.0f);
        return (fx < 1.5f || fy < 1.5f) ? 0.45f : 0.0f;
      },
      FromRgb(0x4A3C26));
}

// A bonus's blast over one cell, six frames played once: a white-hot core swells into an
// orange fireball, then a thinning red ring spreads and fades.
constexpr int kBlastFrames = 6;

void DrawBonusBlast(Canvas& c, int frame) {
  const float m = kGameCell / 2.0f, t = static_cast<float>(frame) / (kBlastFrames - 1);
  const float radius = 8.0f + 14.0f * t, fade = 1.0f - 0.75f * t;
  c.Paint([&](float x, float y) { return CircleCoverage(x, y, m, m, radius); },
          [&](float x, float y) {
            const float d = std::min(1.0f, std::hypot(x - m, y - m) / radius);
            return Mix(FromRgb(0xFFFCE0, fade), FromRgb(0xFF5A1A, fade * (1.0f - 0.6f * t)), d * d);
          });
  if (frame > 0)
    c.Paint([&](float x, float y) { return RingCoverage(x, y, m, m, radius + 1.5f, 2.5f - 1.5f * t); },
            FromRgb(0xFF8A30, fade));
}

struct FieldLook {
  const char* alias;
  uint32_t key;  // 0: a second sprite, whose centre stays free
  std::function<void(Canvas&)> draw;
};

std::vector<FieldLook> FieldLooks() {
  std::vector<FieldLook> looks;
  const struct {
    int type;
    uint32_t key, shade;
  } balls[] = {{1, 0xE4483C, 0x8A1A1A},
               {2, 0x47C25A, 0x1C6A2C},
               {3, 0x3C8CE8, 0x16407A},
               {4, 0xF6CE3A, 0xA07810},
               {5, 0xA05CDC, 0x4C2280}};
  for (const auto& b : balls)
    looks.push_back({nullptr, b.key, [b](Canvas& c) { DrawBallChip(c, b.type, b.key, b.shade); }});
  const struct {
    int type;
    uint32_t key, shade;
  } bonuses[] = {
      {11, 0x7C9CC0, 0x34506E}, {12, 0x5A4E9A, 0x2A2250}, {13, 0xF08A40, 0x9A3A10}, {14, 0xE85A6A, 0x8A1C2C}};
  for (const auto& b : bonuses)
    looks.push_back({nullptr, b.key, [b](Canvas& c) { DrawBonusChip(c, b.type, b.key, b.shade); }});
  looks.push_back({nullptr, 0x2EC0B0, [](Canvas& c) { DrawPuzzleChip(c, 0x2EC0B0, 0x10665E); }});
  looks.push_back({nullptr, 0xF4F2FA, [](Canvas& c) { DrawMultiChip(c, 0xF4F2FA); }});
  looks.push_back({nullptr, 0xEAB63C, [](Canvas& c) { DrawCoinChip(c, 0xEAB63C); }});
  looks.push_back({nullptr, 0xF05CA0, [](Canvas& c) { DrawGemChip(c, 0xF05CA0); }});
  looks.push_back({nullptr, 0xE8C45A, [](Canvas& c) { DrawChestChip(c, 0xE8C45A); }});
  static const char* const kChipAliases[] = {"chip_1",  "chip_2",  "chip_3",  "chip_4",  "chip_5",
                                             "chip_11", "chip_12", "chip_13", "chip_14", "chip_20",
                                             "chip_21", "chip_30", "chip_31", "chip_32"};
  for (size_t i = 0; i < looks.size(); ++i) looks[i].alias = kChipAliases[i];
  looks.push_back({"tile_1", 0x2E3A56, [](Canvas& c) { DrawTile(c, 0x2E3A56, 0x4A5A7E, 0x1A2236, 0); }});
  looks.push_back({"tile_2", 0x3A4868, [](Canvas& c) { DrawTile(c, 0x3A4868, 0x56688E, 0x222C44, 0); }});
  looks.push_back({"tile_10", 0xC2924A, [](Canvas& c) { DrawTile(c, 0xC2924A, 0xE6BE78, 0x7A5220, 1); }});
  looks.push_back({"tile_11", 0x9E6430, [](Canvas& c) { DrawTile(c, 0x9E6430, 0xC88C50, 0x5A3210, 2); }});
  looks.push_back({"tile_wave", 0, [](Canvas& c) { DrawTileSheen(c, 0xDDF0FF, 0.7f); }});
  looks.push_back({"tile_glow", 0, [](Canvas& c) { DrawTileSheen(c, 0xFFD060, 0.85f); }});
  looks.push_back({"tile_heat", 0, [](Canvas& c) { DrawTileSheen(c, 0xFF5A1E, 0.8f); }});
  looks.push_back({"tile_blaze", 0, [](Canvas& c) { DrawTileSheen(c, 0xFFB030, 0.9f); }});
  looks.push_back({"lock_1", 0x8C98AA, [](Canvas& c) { DrawLock(c, 1, 0x8C98AA); }});
  looks.push_back({"lock_2", 0xB27A34, [](Canvas& c) { DrawLock(c, 2, 0xB27A34); }});
  looks.push_back({"freeze_0", 0xC4DCEC, [](Canvas& c) { DrawIce(c, 0, 0xC4DCEC); }});
  looks.push_back({"freeze_1", 0xE0F2FE, [](Canvas& c) { DrawIce(c, 1, 0xE0F2FE); }});
  looks.push_back({"freeze_2", 0xA6CCE8, [](Canvas& c) { DrawIce(c, 2, 0xA6CCE8); }});
  return looks;
}

std::vector<GamePiece> GamePieces() {
  std::vector<GamePiece> pieces;
  const int half = kGameCell / 2;
  pieces.push_back({"field_selection", kGameCell, kGameCell, kSelectionFrames, half, half,
                    " fps=\"12\" ani_mode=\"LOOP|AUTOSTART\"", 0, &DrawSelectionRing});
  pieces.push_back({"field_mouse_over", kGameCell, kGameCell, 1, half, half, "", 0, &DrawMouseOverRing});
  // Keyed on a bracket's arm, outside the chip and the pointer's icon over its cell.
  pieces.push_back({"field_bonus_over", kGameCell, kGameCell, 1, half, half, "", kBonusOverFill, &DrawBonusOverMark,
                    kBonusOverKeyX - half, kBonusOverKeyY - half});
  // A flying digit plays once: the field's explosions drop a sprite when its animation
  // ends, and the field waits for them before it counts as idle.
  for (int digit = 0; digit < 10; ++digit)
    pieces.push_back({"digit_" + std::to_string(digit), kDigitW, kDigitH, kDigitFrames, kDigitW / 2, kDigitH / 2,
                      " fps=\"6\" ani_mode=\"AUTOSTART\"", 0,
                      [digit](Canvas& c, int frame) { DrawDigit(c, digit, frame); }});
  for (const BonusIcon& icon : kBonusIcons)
    pieces.push_back({icon.alias, kIconSize, kIconSize, 1, kIconSize / 2, kIconSize / 2, "", icon.key,
                      [icon](Canvas& c, int) { icon.draw(c, icon.key); }});
  // Two cells square; its key inside the weave's first square.
  pieces.push_back({"field_back", 2 * kGameCell, 2 * kGameCell, 1, 0, 0, "", 0x6B5737, &DrawFieldBack, 12, 12});
  // Field objects carry no hot spot: their key sits at the cell's centre.
  for (FieldLook& look : FieldLooks())
    pieces.push_back({look.alias, kGameCell, kGameCell, 1, 0, 0, "", look.key,
                      [draw = std::move(look.draw)](Canvas& c, int) { draw(c); }, kGameCell / 2, kGameCell / 2});
  // Plays once, as an explosion must: the field drops it when its last frame has shown.
  pieces.push_back({"bonus_blast", kGameCell, kGameCell, kBlastFrames, kGameCell / 2, kGameCell / 2,
                    " fps=\"18\" ani_mode=\"AUTOSTART\"", 0, &DrawBonusBlast});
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
    if (p.key) content.keys.push_back({p.alias, p.key, p.key_dx, p.key_dy});
    script += "    <Sprite alias=\"" + p.alias + "\" rect=\"" + std::to_string(rects[i].x) + " " +
              std::to_string(rects[i].y) + " " + std::to_string(p.frame_w) + " " + std::to_string(p.frame_h) + "\"";
    if (p.hot_x != 0 || p.hot_y != 0)
      script += " hot_spot=\"" + std::to_string(p.hot_x) + " " + std::to_string(p.hot_y) + "\"";
    if (p.frames > 1)
      script += " frames=\"" + std::to_string(p.frames) + "\" frames_in_row=\"" + std::to_string(p.frames) + "\"";
    script += p.extra + "/>\n";
  }
  script += "  </Texture>\n</ResourceScript>\n";
  content.files.push_back({"Textures/game.png", sheet.ToImage(), {}});
  content.files.push_back({"Settings/Generated/game_sprites.xml", {}, script});
}

}  // namespace zant::tools
