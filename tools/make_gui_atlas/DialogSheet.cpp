#include "DialogSheet.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "Canvas.h"

namespace zant::tools {

// A namespace of its own: the tool builds as one unit, beside other pictures' helpers.
namespace dialog_art {

constexpr float kPi = 3.14159265f;
constexpr uint32_t kInk = 0x10141C;
constexpr uint32_t kBronzeLight = 0xE8C68A, kBronzeDark = 0x7A5228;

// The key colours: each dialog's flat face, one colour per dialog (and per look of one).
constexpr uint32_t kPauseFace = 0x2F5D8A;          // slate blue
constexpr uint32_t kHelpFace = 0x5B3A7A;           // plum
constexpr uint32_t kHintFace = 0x7A5B2E;           // umber, the four information hints
constexpr uint32_t kTutorialFace = 0x2E7D4F;       // forest green, the tutorial's panel
constexpr uint32_t kVideoTutorialFace = 0x2A8A5C;  // a bluer green, the tutorial with a clip
constexpr uint32_t kTopFace = 0x3A4A5C;            // slate, the top panel in a level
constexpr uint32_t kShopTopFace = 0x46505E;        // a warmer slate, the top panel in the shop
constexpr uint32_t kBadgeDisc = 0xE89A1C;          // the multiplier badge's orange disc
constexpr uint32_t kHeartBody = 0xD62848;          // the lives' heart
constexpr uint32_t kUnknownFace = 0x6E7480;        // the help's "not met yet" tile
constexpr uint32_t kEpochFace = 0x7A3A2E;          // brick, the epoch selector
constexpr uint32_t kMoreGamesFace = 0x24606E;      // teal, the more-games dialog
constexpr uint32_t kEpochPassed = 0xC8A24A;        // an epoch left behind: gold
constexpr uint32_t kEpochCurrent = 0xE86A2A;       // the epoch being played: ember
constexpr uint32_t kEpochFuture = 0x505866;        // an epoch still ahead: slate
constexpr uint32_t kGameCover = 0x3A8AC8;          // a game's cover tile
constexpr uint32_t kGameGlow = 0xFFCF4A;           // the rim that lights a cover under the mouse
// The more-games dialog's three pages: steel blue, moss, heather.
constexpr uint32_t kGamesPageFaces[3] = {0x3C6E8C, 0x5E7A3A, 0x8A5A76};

// The rim's width: a dark edge, a bronze bevel, then the flat face.
constexpr float kRim = 10.0f;

Coverage Rounded(float x, float y, float w, float h, float r) {
  return Boxed(x - 1, y - 1, x + w + 1, y + h + 1,
               [=](float px, float py) { return RoundRectCoverage(px, py, x, y, w, h, r); });
}

std::function<Rgba(float, float)> Bronze(float w, float h) {
  return [=](float x, float y) {
    return Mix(FromRgb(kBronzeLight), FromRgb(kBronzeDark), std::clamp((x / w + y / h) / 2.0f, 0.0f, 1.0f));
  };
}

// A frame: a dark edge, a bronze rim with a fine light line inside, and the flat face that
// is the dialog's key colour, with studs in its corners.
void DrawFrame(Canvas& c, uint32_t face, float radius) {
  const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
  c.Paint(Rounded(0, 0, w, h, radius), FromRgb(kInk));
  c.Paint(Rounded(2, 2, w - 4, h - 4, radius - 2), Bronze(w, h));
  c.Paint(Rounded(kRim - 2, kRim - 2, w - 2 * kRim + 4, h - 2 * kRim + 4, std::max(2.0f, radius - 8)),
          FromRgb(0xFFF0C8, 0.7f));
  c.Paint(Rounded(kRim, kRim, w - 2 * kRim, h - 2 * kRim, std::max(2.0f, radius - 10)), FromRgb(face));
  for (float sx : {kRim / 2 + 1, w - kRim / 2 - 1})
    for (float sy : {kRim / 2 + 1, h - kRim / 2 - 1}) {
      if (radius > 8) continue;  // rounded frames carry no studs
      c.Paint(Disc(sx, sy, 3.0f), FromRgb(kBronzeDark));
      c.Paint(Disc(sx - 0.8f, sy - 0.8f, 1.2f), FromRgb(0xFFF4D8));
    }
}

// A frame with a band across its top for the title: a darker strip of the face, kept
// narrow so the face around the key stays flat.
void DrawTitledFrame(Canvas& c, uint32_t face, float band_bottom) {
  DrawFrame(c, face, 16.0f);
  const float w = static_cast<float>(c.Width());
  const Rgba band = Mix(FromRgb(face), FromRgb(0x000000), 0.3f);
  c.Paint(
      Boxed(kRim, kRim, w - kRim, band_bottom,
            [=](float px, float py) { return RoundRectCoverage(px, py, kRim, kRim, w - 2 * kRim, band_bottom, 6); }),
      band);
  c.Paint(Boxed(kRim + 12, band_bottom - 2, w - kRim - 12, band_bottom + 1, [](float, float) { return 1.0f; }),
          Bronze(w, band_bottom));
}

// The top panel's back: a flat face with a bronze rule at the bottom; the game's has a
// ribbon under the lives, the shop's a row of roof tiles along its top edge.
void DrawTopBack(Canvas& c, bool shop) {
  const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
  const uint32_t face = shop ? kShopTopFace : kTopFace;
  c.Fill(0, 0, c.Width(), c.Height(), FromRgb(face));
  c.Paint(Boxed(0, h - 4, w, h, [](float, float) { return 1.0f; }), FromRgb(kInk));
  c.Paint(Boxed(0, h - 7, w, h - 4, [](float, float) { return 1.0f; }), Bronze(w, 3));
  // Wells behind the counters, a shade darker than the face.
  const Rgba well = Mix(FromRgb(face), FromRgb(0x000000), 0.25f);
  for (float x : {208.0f, 368.0f, 528.0f}) c.Paint(Rounded(x, 8, 150, 52, 10), well);
  c.Paint(Rounded(692, 14, 156, 40, 10), well);
  if (shop) {
    for (float x = 0; x < w; x += 24)
      c.Paint(Boxed(x, 0, x + 24, 8, [x](float px, float py) { return CircleCoverage(px, py, x + 12, -4, 11); }),
              FromRgb(0x8A3A2A));
  } else {
    c.Paint(Rounded(8, 6, 150, 56, 12), well);
  }
}

// One frame of the lives' heart: it swells and a pale glow rises with it; frame 0 is the
// heart at rest.
void DrawHeart(Canvas& c, int frame) {
  const float s = static_cast<float>(kHeartSize);
  const float beat = std::sin(kPi * static_cast<float>(frame) / kHeartFrames);
  const float k = 0.78f + 0.14f * beat;  // the heart's size within the cell
  const float ox = s / 2 - k * s / 2, oy = s / 2 - k * s / 2;
  if (beat > 0.0f)
    c.Paint(Disc(s / 2, s / 2, s / 2 - 1), [&](float x, float y) {
      const float t = std::min(1.0f, std::hypot(x - s / 2, y - s / 2) / (s / 2));
      return FromRgb(0xFF9AA8, 0.6f * beat * (1.0f - t));
    });
  auto heart = [&](float inset) {
    const float q = k * s;
    return [=](float x, float y) {
      const float lx = x - ox, ly = y - oy;
      const float lobes = std::max(CircleCoverage(lx, ly, 0.3f * q, 0.36f * q, 0.22f * q - inset),
                                   CircleCoverage(lx, ly, 0.7f * q, 0.36f * q, 0.22f * q - inset));
      const std::vector<float> tip = {0.1f * q + inset, 0.42f * q, 0.9f * q - inset,
                                      0.42f * q,        0.5f * q,  0.92f * q - inset * 1.4f};
      return std::max(lobes, PolygonCoverage(lx, ly, tip));
    };
  };
  c.Paint(heart(0.0f), FromRgb(kInk));
  c.Paint(heart(1.5f), FromRgb(kHeartBody));
  c.Paint(Disc(ox + 0.3f * k * s, oy + 0.3f * k * s, 2.5f), FromRgb(0xFFFFFF, 0.7f));
}

// The multiplier's badge: an orange disc in a dark ring, for the "x2" over a counter.
void DrawBadge(Canvas& c) {
  const float s = static_cast<float>(c.Width());
  c.Paint(Disc(s / 2, s / 2, s / 2 - 0.5f), FromRgb(kInk));
  c.Paint(Disc(s / 2, s / 2, s / 2 - 2.5f), FromRgb(kBadgeDisc));
}

// A ball or an item the player has not met: a grey tile with a padlock.
void DrawUnknown(Canvas& c) {
  const float s = static_cast<float>(c.Width());
  c.Paint(Rounded(1, 1, s - 2, s - 2, 8), FromRgb(kInk));
  c.Paint(Rounded(3, 3, s - 6, s - 6, 6), FromRgb(kUnknownFace));
  c.Paint(Rounded(s * 0.3f, s * 0.46f, s * 0.4f, s * 0.3f, 3), FromRgb(0x2A2E36));
  c.Paint(
      [=](float x, float y) {
        const float r = std::hypot(x - s / 2, y - s * 0.46f);
        return y < s * 0.47f && r < s * 0.15f && r > s * 0.09f ? 1.0f : 0.0f;
      },
      FromRgb(0x2A2E36));
  c.Paint(Disc(s / 2, s * 0.59f, 2.2f), FromRgb(kUnknownFace));
}

// A sprite of the game sheet, already drawn into `content`: its texels, or an empty canvas
// when the sheet or the sprite is missing.
// An epoch's medallion: a disc on an ink rim; the current one carries a bright core.
void DrawEpochMedal(Canvas& c, uint32_t body, bool core) {
  const float s = static_cast<float>(c.Width());
  c.Paint(Disc(s / 2, s / 2, s / 2 - 0.5f), FromRgb(kInk));
  c.Paint(Disc(s / 2, s / 2, s / 2 - 4.0f), FromRgb(body));
  if (core) c.Paint(Disc(s / 2, s / 2, s * 0.16f), FromRgb(0xFFE8B0));
}

// The current epoch's highlight: a gold ring round the medallion, brighter under the mouse.
void DrawEpochRing(Canvas& c, bool lit) {
  const float s = static_cast<float>(c.Width());
  const uint32_t gold = lit ? 0xFFE27A : 0xF0C040;
  c.Paint(
      [=](float x, float y) {
        const float r = std::hypot(x + 0.5f - s / 2, y + 0.5f - s / 2);
        return r < s / 2 - 1 && r > s / 2 - 9 ? 1.0f : 0.0f;
      },
      FromRgb(gold));
}

// A game's cover: a flat tile with a simple emblem; its hover glow a soft rim.
void DrawGameCover(Canvas& c) {
  const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
  c.Paint(Rounded(0.5f, 0.5f, w - 1, h - 1, 10), FromRgb(kInk));
  c.Paint(Rounded(3, 3, w - 6, h - 6, 8), FromRgb(kGameCover));
  c.Paint(Disc(w / 2, h * 0.42f, h * 0.2f), FromRgb(0xF6E6B0));
}

void DrawGameGlow(Canvas& c) {
  const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
  c.Paint(
      [=](float x, float y) {
        return RoundRectCoverage(x, y, 0.5f, 0.5f, w - 1, h - 1, 12) *
               (1.0f - RoundRectCoverage(x, y, 11, 11, w - 22, h - 22, 6));
      },
      FromRgb(kGameGlow));
}

Canvas GameSprite(const GuiContent& content, const std::string& alias) {
  const ContentFile* sheet = nullptr;
  const ContentFile* script = nullptr;
  for (const ContentFile& file : content.files) {
    if (file.path == "Textures/game.png") sheet = &file;
    if (file.path == "Settings/Generated/game_sprites.xml") script = &file;
  }
  const std::string tag = "alias=\"" + alias + "\" rect=\"";
  const size_t at = script ? script->text.find(tag) : std::string::npos;
  if (!sheet || at == std::string::npos) return Canvas(1, 1);
  int x = 0, y = 0, w = 0, h = 0;
  if (std::sscanf(script->text.c_str() + at + tag.size(), "%d %d %d %d", &x, &y, &w, &h) != 4 || w <= 0 || h <= 0)
    return Canvas(1, 1);
  Canvas piece(w, h);
  for (int py = 0; py < h; ++py)
    for (int px = 0; px < w; ++px) {
      const size_t i =
          (static_cast<size_t>(y + py) * static_cast<size_t>(sheet->image.width) + static_cast<size_t>(x + px)) * 4;
      if (i + 3 >= sheet->image.bgra.size()) continue;
      const auto& b = sheet->image.bgra;
      piece.Fill(px, py, 1, 1, Rgba{b[i + 2] / 255.0f, b[i + 1] / 255.0f, b[i] / 255.0f, b[i + 3] / 255.0f});
    }
  return piece;
}

// Draws `over` centred on c, blended over what is there.
void Stamp(Canvas& c, const Canvas& over) {
  const int ox = (c.Width() - over.Width()) / 2, oy = (c.Height() - over.Height()) / 2;
  c.Paint(
      [&](float x, float y) {
        const int px = static_cast<int>(x) - ox, py = static_cast<int>(y) - oy;
        if (px < 0 || py < 0 || px >= over.Width() || py >= over.Height()) return 0.0f;
        return over.At(px, py).a;
      },
      [&](float x, float y) {
        Rgba t = over.At(static_cast<int>(x) - ox, static_cast<int>(y) - oy);
        t.a = 1.0f;
        return t;
      });
}

// The help's glyph looks: the item's picture in a dark slot; lit under the mouse, ringed in
// gold while chosen, and a padlock while the player has not met it.
enum class SlotLook { normal, hover, pressed };
void DrawSlot(Canvas& c, SlotLook look, const std::vector<Canvas>& pictures) {
  const float s = static_cast<float>(c.Width());
  const Rgba well = Mix(FromRgb(kHelpFace), FromRgb(0x000000), look == SlotLook::hover ? 0.15f : 0.45f);
  c.Paint(Rounded(0.5f, 0.5f, s - 1, s - 1, 9), FromRgb(kInk));
  if (look == SlotLook::pressed) c.Paint(Rounded(1.5f, 1.5f, s - 3, s - 3, 8), FromRgb(0xF6C84A));
  const float inset = look == SlotLook::pressed ? 4.5f : 2.5f;
  c.Paint(Rounded(inset, inset, s - 2 * inset, s - 2 * inset, 7), well);
  for (const Canvas& picture : pictures) Stamp(c, picture);
}

void DrawLockedSlot(Canvas& c) {
  Canvas tile(48, 48);
  DrawUnknown(tile);
  DrawSlot(c, SlotLook::normal, {tile});
}

struct DialogSprite {
  const char* alias;
  int w, h;
  std::function<void(Canvas&)> draw;
  uint32_t key;
  int key_x, key_y;
  std::string extra;  // further attributes of the sprite
};

}  // namespace dialog_art

void AddDialogSheet(GuiContent& content) {
  using namespace dialog_art;
  const std::string heart_anim = " frames=\"" + std::to_string(kHeartFrames) + "\" frames_in_row=\"" +
                                 std::to_string(kHeartFrames) + "\" fps=\"12\" ani_mode=\"LOOP\"";
  // Each key lies on the flat face, clear of the controls the layout puts there.
  const std::vector<DialogSprite> sprites = {
      {"help_frame", 880, 656, [](Canvas& c) { DrawTitledFrame(c, kHelpFace, 70); }, kHelpFace, 22, 330, ""},
      {"pause_frame", 440, 500, [](Canvas& c) { DrawTitledFrame(c, kPauseFace, 80); }, kPauseFace, 40, 300, ""},
      {"tutorial_video_panel", 352, 370, [](Canvas& c) { DrawFrame(c, kVideoTutorialFace, 12.0f); }, kVideoTutorialFace,
       18, 240, ""},
      {"hint_frame", 480, 320, [](Canvas& c) { DrawTitledFrame(c, kHintFace, 66); }, kHintFace, 22, 200, ""},
      {"tutorial_panel", 352, 168, [](Canvas& c) { DrawFrame(c, kTutorialFace, 12.0f); }, kTutorialFace, 18, 60, ""},
      {"top_panel_game", kTopPanelW, kTopPanelH, [](Canvas& c) { DrawTopBack(c, false); }, kTopFace, 188, 56, ""},
      {"top_panel_shop", kTopPanelW, kTopPanelH, [](Canvas& c) { DrawTopBack(c, true); }, kShopTopFace, 188, 56, ""},
      {"life_heart", kHeartSize * kHeartFrames, kHeartSize,
       [](Canvas& c) {
         for (int f = 0; f < kHeartFrames; ++f) {
           Canvas cell(kHeartSize, kHeartSize);
           DrawHeart(cell, f);
           c.Blit(cell, 0, 0, kHeartSize, kHeartSize, f * kHeartSize, 0);
         }
       },
       kHeartBody, 24, 26, heart_anim},
      {"help_unknown", 48, 48, &DrawUnknown, kUnknownFace, 10, 24, ""},
      {"multiplier_badge", 28, 28, &DrawBadge, kBadgeDisc, 14, 8, ""},
      {"epoch_frame", 880, 480, [](Canvas& c) { DrawTitledFrame(c, kEpochFace, 70); }, kEpochFace, 22, 260, ""},
      {"epoch_passed", kEpochMedal, kEpochMedal, [](Canvas& c) { DrawEpochMedal(c, kEpochPassed, false); },
       kEpochPassed, 20, 48, ""},
      {"epoch_current", kEpochMedal, kEpochMedal, [](Canvas& c) { DrawEpochMedal(c, kEpochCurrent, true); },
       kEpochCurrent, 14, 48, ""},
      {"epoch_future", kEpochMedal, kEpochMedal, [](Canvas& c) { DrawEpochMedal(c, kEpochFuture, false); },
       kEpochFuture, 20, 48, ""},
      {"epoch_ring", kEpochMedal, kEpochMedal, [](Canvas& c) { DrawEpochRing(c, false); }, 0xF0C040, 4, 48, ""},
      {"epoch_ring_lit", kEpochMedal, kEpochMedal, [](Canvas& c) { DrawEpochRing(c, true); }, 0xFFE27A, 4, 48, ""},
      {"more_games_frame", 880, 600, [](Canvas& c) { DrawTitledFrame(c, kMoreGamesFace, 70); }, kMoreGamesFace, 22, 300,
       ""},
      {"more_games_page_1", 800, 360, [](Canvas& c) { DrawFrame(c, kGamesPageFaces[0], 12.0f); }, kGamesPageFaces[0],
       18, 180, ""},
      {"more_games_page_2", 800, 360, [](Canvas& c) { DrawFrame(c, kGamesPageFaces[1], 12.0f); }, kGamesPageFaces[1],
       18, 180, ""},
      {"more_games_page_3", 800, 360, [](Canvas& c) { DrawFrame(c, kGamesPageFaces[2], 12.0f); }, kGamesPageFaces[2],
       18, 180, ""},
      {"game_cover", kGameCoverW, kGameCoverH, &DrawGameCover, kGameCover, 12, 130, ""},
      {"game_glow", kGameCoverW, kGameCoverH, &DrawGameGlow, kGameGlow, 5, 75, ""},
  };
  // The help's bonus and obstacle glyphs, each item's picture from the game sheet.
  struct HelpGlyph {
    const char* name;
    std::vector<const char*> pictures;  // drawn in this order
  };
  const HelpGlyph glyphs[] = {
      {"hammer", {"bonus_hammer"}},    {"bomb", {"bonus_bomb"}},       {"chariot", {"bonus_chariot"}},
      {"time", {"bonus_time"}},        {"magni", {"bonus_magnifier"}}, {"puzzle", {"tile_10"}},
      {"puzzle_2", {"tile_11"}},       {"lock", {"chip_2", "lock_1"}}, {"lock_2", {"chip_4", "lock_2"}},
      {"ice", {"chip_3", "freeze_1"}}, {"chest", {"chip_32"}},
  };
  struct SlotSprite {
    std::string alias;
    std::function<void(Canvas&)> draw;
  };
  std::vector<SlotSprite> slots;
  for (const HelpGlyph& glyph : glyphs) {
    std::vector<Canvas> pictures;
    for (const char* alias : glyph.pictures) pictures.push_back(GameSprite(content, alias));
    const std::pair<SlotLook, const char*> looks[] = {
        {SlotLook::normal, "normal"}, {SlotLook::hover, "hover"}, {SlotLook::pressed, "pressed"}};
    for (const auto& [look, state] : looks)
      slots.push_back({std::string("help_") + glyph.name + "_" + state,
                       [look = look, pictures](Canvas& c) { DrawSlot(c, look, pictures); }});
  }
  slots.push_back({"help_slot_locked", &DrawLockedSlot});
  std::vector<PackRect> rects;
  for (const DialogSprite& s : sprites) rects.push_back({0, 0, s.w, s.h});
  for (size_t i = 0; i < slots.size(); ++i) rects.push_back({0, 0, kHelpSlot, kHelpSlot});
  if (!ShelfPack(rects, kDialogSheetWidth, kDialogSheetHeight, kGuiGutter)) return;
  Canvas sheet(kDialogSheetWidth, kDialogSheetHeight);
  std::string script = "<?xml version=\"1.0\"?>\n";
  script += "<!-- Written by tools/make_gui_atlas (build target content-regen); do not edit. -->\n";
  script += "<ResourceScript>\n  <Texture alias=\"dialogs\" file=\"Textures/dialogs.png\">\n";
  for (size_t i = 0; i < sprites.size(); ++i) {
    const DialogSprite& s = sprites[i];
    Canvas piece(s.w, s.h);
    s.draw(piece);
    sheet.Blit(piece, 0, 0, s.w, s.h, rects[i].x, rects[i].y);
    // An animation's rect is its first frame.
    const int frame_w = s.extra.empty() ? s.w : kHeartSize;
    content.keys.push_back({s.alias, s.key, s.key_x, s.key_y});
    script += "    <Sprite alias=\"" + std::string(s.alias) + "\" rect=\"" + std::to_string(rects[i].x) + " " +
              std::to_string(rects[i].y) + " " + std::to_string(frame_w) + " " + std::to_string(s.h) + "\"" + s.extra +
              "/>\n";
  }
  for (size_t i = 0; i < slots.size(); ++i) {
    const PackRect& r = rects[sprites.size() + i];
    Canvas piece(kHelpSlot, kHelpSlot);
    slots[i].draw(piece);
    sheet.Blit(piece, 0, 0, kHelpSlot, kHelpSlot, r.x, r.y);
    script += "    <Sprite alias=\"" + slots[i].alias + "\" rect=\"" + std::to_string(r.x) + " " + std::to_string(r.y) +
              " " + std::to_string(kHelpSlot) + " " + std::to_string(kHelpSlot) + "\"/>\n";
  }
  script += "  </Texture>\n</ResourceScript>\n";
  content.files.push_back({"Textures/dialogs.png", sheet.ToImage(), {}});
  content.files.push_back({"Settings/Generated/dialog_sprites.xml", {}, script});
}

}  // namespace zant::tools
