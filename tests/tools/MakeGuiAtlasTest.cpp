// make_gui_atlas: the packer, the sheets against the scripts that name their rects, the
// key patches against the table, and the command line.
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>

#include "BorderSheet.h"
#include "DialogSheet.h"
#include "GuiAtlas.h"
#include "IntroSheet.h"
#include "SplashPictures.h"
#include "tests/support/BuildTreePath.h"
#include "tests/support/TempFolder.h"

namespace zant::tools {
namespace {

bool Apart(const PackRect& a, const PackRect& b, int gutter) {
  return a.x + a.w + gutter <= b.x || b.x + b.w + gutter <= a.x || a.y + a.h + gutter <= b.y ||
         b.y + b.h + gutter <= a.y;
}

TEST(GuiAtlasPackTest, PiecesKeepTheirGutterInsideTheSheet) {
  std::vector<PackRect> rects;
  for (int i = 0; i < 40; ++i) rects.push_back({0, 0, 8 + (i * 7) % 30, 8 + (i * 13) % 25});
  ASSERT_TRUE(ShelfPack(rects, 128, 256, 2));
  for (size_t i = 0; i < rects.size(); ++i) {
    EXPECT_GE(rects[i].x, 2);
    EXPECT_GE(rects[i].y, 2);
    EXPECT_LE(rects[i].x + rects[i].w + 2, 128);
    EXPECT_LE(rects[i].y + rects[i].h + 2, 256);
    for (size_t j = i + 1; j < rects.size(); ++j) EXPECT_TRUE(Apart(rects[i], rects[j], 2)) << i << " and " << j;
  }
}

TEST(GuiAtlasPackTest, TallestFirstAndTableOrderBreaksTies) {
  std::vector<PackRect> rects = {{0, 0, 10, 10}, {0, 0, 10, 20}, {0, 0, 10, 10}};
  ASSERT_TRUE(ShelfPack(rects, 64, 64, 2));
  EXPECT_EQ(rects[1].x, 2);
  EXPECT_EQ(rects[0].x, 14);
  EXPECT_EQ(rects[2].x, 26);
}

TEST(GuiAtlasPackTest, RefusesWhatDoesNotFit) {
  struct Case {
    const char* what;
    std::vector<PackRect> rects;
  } cases[] = {
      {"wider than the sheet", {{0, 0, 62, 4}}},
      {"too many rows", {{0, 0, 30, 30}, {0, 0, 30, 30}, {0, 0, 30, 30}, {0, 0, 30, 30}, {0, 0, 30, 30}}},
      {"empty piece", {{0, 0, 0, 4}}},
  };
  for (Case& c : cases) EXPECT_FALSE(ShelfPack(c.rects, 64, 64, 2)) << c.what;
}

class GuiAtlasContentTest : public testing::Test {
protected:
  static void SetUpTestSuite() { content = new GuiContent(MakeGuiContent()); }
  static void TearDownTestSuite() { delete content; }

  static const ContentFile& File(const std::string& path) {
    for (const ContentFile& f : content->files)
      if (f.path == path) return f;
    static ContentFile none;
    ADD_FAILURE() << "no " << path;
    return none;
  }

  // alias → (x, y, w, h, hot x, hot y) of every sprite of a script, per texture file.
  struct SpriteRect {
    std::string file;
    int x, y, w, h, hx, hy;
  };
  static std::map<std::string, SpriteRect> Sprites(const std::string& script) {
    pugi::xml_document doc;
    EXPECT_TRUE(doc.load_string(File(script).text.c_str()));
    std::map<std::string, SpriteRect> out;
    for (pugi::xml_node texture : doc.child("ResourceScript").children("Texture"))
      for (pugi::xml_node sprite : texture.children("Sprite")) {
        SpriteRect r{texture.attribute("file").value(), 0, 0, 0, 0, 0, 0};
        std::istringstream(sprite.attribute("rect").value()) >> r.x >> r.y >> r.w >> r.h;
        std::istringstream(sprite.attribute("hot_spot").value()) >> r.hx >> r.hy;
        EXPECT_TRUE(out.emplace(sprite.attribute("alias").value(), r).second) << sprite.attribute("alias").value();
      }
    return out;
  }

  static uint32_t RgbAt(const BgraImage& image, int x, int y) {
    const uint8_t* p = &image.bgra[(static_cast<size_t>(y) * image.width + x) * 4];
    return static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[0];
  }
  static uint8_t AlphaAt(const BgraImage& image, int x, int y) {
    return image.bgra[(static_cast<size_t>(y) * image.width + x) * 4 + 3];
  }

  static GuiContent* content;
};

GuiContent* GuiAtlasContentTest::content = nullptr;

TEST_F(GuiAtlasContentTest, AtlasIsClearOutsideTheSpritesRects) {
  const BgraImage& atlas = File("Textures/gui.png").image;
  ASSERT_EQ(atlas.width, kGuiSheetSize);
  ASSERT_EQ(atlas.height, kGuiSheetSize);
  std::vector<uint8_t> covered(static_cast<size_t>(atlas.width) * atlas.height, 0);
  for (const auto& [alias, r] : Sprites("Settings/Generated/gui_sprites.xml")) {
    EXPECT_EQ(r.file, "Textures/gui.png");
    ASSERT_GE(r.x, kGuiGutter) << alias;
    ASSERT_LE(r.x + r.w + kGuiGutter, atlas.width) << alias;
    ASSERT_LE(r.y + r.h + kGuiGutter, atlas.height) << alias;
    for (int y = r.y; y < r.y + r.h; ++y)
      for (int x = r.x; x < r.x + r.w; ++x) ++covered[static_cast<size_t>(y) * atlas.width + x];
  }
  int stray = 0, overlaps = 0;
  for (int y = 0; y < atlas.height; ++y)
    for (int x = 0; x < atlas.width; ++x) {
      const uint8_t n = covered[static_cast<size_t>(y) * atlas.width + x];
      if (n > 1) ++overlaps;
      if (n == 0 && AlphaAt(atlas, x, y) != 0) ++stray;
    }
  EXPECT_EQ(overlaps, 0);
  EXPECT_EQ(stray, 0) << "texels drawn in the gutters";
}

TEST_F(GuiAtlasContentTest, TilingPiecesReachTheirEdges) {
  const BgraImage& atlas = File("Textures/gui.png").image;
  const auto sprites = Sprites("Settings/Generated/gui_sprites.xml");
  for (const char* alias : {"panel_glass", "dialog_glass", "track_back", "track_fill", "progress_fill"}) {
    const SpriteRect& r = sprites.at(alias);
    for (int x = r.x; x < r.x + r.w; ++x) {
      EXPECT_EQ(AlphaAt(atlas, x, r.y + r.h / 2) > 0, true) << alias << " at x " << x;
    }
    // Both ends of a row agree, so the piece repeats without a seam.
    EXPECT_NEAR(static_cast<int>(RgbAt(atlas, r.x, r.y + r.h / 2) >> 8 & 0xFF),
                static_cast<int>(RgbAt(atlas, r.x + r.w - 1, r.y + r.h / 2) >> 8 & 0xFF), 40)
        << alias;
  }
}

TEST_F(GuiAtlasContentTest, KeyPatchesStandWhereTheTableSays) {
  std::map<std::string, SpriteRect> sprites = Sprites("Settings/Generated/gui_sprites.xml");
  for (const auto& entry : Sprites("Settings/Generated/sample_sprites.xml")) sprites.insert(entry);
  for (const auto& entry : Sprites("Settings/Generated/game_sprites.xml")) sprites.insert(entry);
  for (const auto& entry : Sprites("Settings/Generated/border_sprites.xml")) sprites.insert(entry);
  for (const auto& entry : Sprites("Settings/Generated/intro_sprites.xml")) sprites.insert(entry);
  for (const auto& entry : Sprites("Settings/Generated/dialog_sprites.xml")) sprites.insert(entry);
  std::map<std::string, std::pair<int, int>> frame_origin;  // "alias:n" → frame's top-left
  for (const auto& [alias, r] : sprites) {
    if (alias == "cursor_busy")
      for (int f = 0; f < 4; ++f) frame_origin[alias + ":" + std::to_string(f)] = {r.x + 32 * f, r.y};
    if (alias == "sample_anim")
      for (int f = 0; f < 8; ++f) frame_origin[alias + ":" + std::to_string(f)] = {r.x + 64 * f, r.y};
    if (alias == "sample_frames")
      for (int f = 0; f < 4; ++f) frame_origin[alias + ":" + std::to_string(f)] = {64 * f, 0};
  }
  std::set<uint32_t> colours;
  ASSERT_FALSE(content->keys.empty());
  for (const KeyPatch& key : content->keys) {
    SCOPED_TRACE(key.name);
    EXPECT_TRUE(colours.insert(key.rgb).second) << "key colour repeated";
    const auto picture = content->key_pictures.find(key.name);
    if (picture != content->key_pictures.end()) {
      // A whole picture: the offsets are from its top-left.
      const BgraImage& image = File(picture->second).image;
      for (int dy = -kKeyPatch / 2; dy <= kKeyPatch / 2; ++dy)
        for (int dx = -kKeyPatch / 2; dx <= kKeyPatch / 2; ++dx) {
          ASSERT_EQ(RgbAt(image, key.dx + dx, key.dy + dy), key.rgb) << "at " << key.dx + dx << "," << key.dy + dy;
          ASSERT_EQ(AlphaAt(image, key.dx + dx, key.dy + dy), 255);
        }
      continue;
    }
    const std::string alias = key.name.substr(0, key.name.find(':'));
    ASSERT_TRUE(sprites.count(alias));
    const SpriteRect& r = sprites.at(alias);
    int ox = r.x, oy = r.y;
    if (key.name.find(':') != std::string::npos) {
      ASSERT_TRUE(frame_origin.count(key.name));
      std::tie(ox, oy) = frame_origin.at(key.name);
    }
    const BgraImage& sheet = File(r.file).image;
    const int cx = ox + r.hx + key.dx, cy = oy + r.hy + key.dy;
    for (int dy = -kKeyPatch / 2; dy <= kKeyPatch / 2; ++dy)
      for (int dx = -kKeyPatch / 2; dx <= kKeyPatch / 2; ++dx) {
        ASSERT_EQ(RgbAt(sheet, cx + dx, cy + dy), key.rgb) << "at " << cx + dx << "," << cy + dy;
        ASSERT_EQ(AlphaAt(sheet, cx + dx, cy + dy), 255);
      }
  }
  // Every state of every glyph carries its own patch.
  for (const char* state : {"normal", "hover", "pressed", "disabled", "focus"})
    for (const char* family : {"btn_round", "btn_square", "arrow_left", "arrow_down", "thumb"})
      EXPECT_TRUE(std::any_of(content->keys.begin(), content->keys.end(),
                              [&](const KeyPatch& k) { return k.name == std::string(family) + "_" + state; }))
          << family << "_" << state;
  const std::string table = KeyColourTable(*content);
  EXPECT_NE(table.find("cursor_arrow "), std::string::npos);
  EXPECT_EQ(std::count(table.begin(), table.end(), '\n'), static_cast<long>(content->keys.size()));
}

// The border pictures fill a band edge to edge: opaque everywhere, each keyed inside the
// part a band narrower than the picture shows, with the two keys told apart.
TEST_F(GuiAtlasContentTest, TheBorderPicturesAreOpaqueAndKeyedInTheirShownPart) {
  const BgraImage& sheet = File("Textures/borders.png").image;
  const auto sprites = Sprites("Settings/Generated/border_sprites.xml");
  ASSERT_EQ(2u, sprites.size());
  for (const char* alias : {"border_left", "border_right"}) {
    SCOPED_TRACE(alias);
    const SpriteRect& r = sprites.at(alias);
    EXPECT_EQ(r.file, "Textures/borders.png");
    EXPECT_EQ(kBorderWidth, r.w);
    EXPECT_EQ(kBorderHeight, r.h);
    for (int y = r.y; y < r.y + r.h; ++y)
      for (int x = r.x; x < r.x + r.w; ++x) ASSERT_EQ(AlphaAt(sheet, x, y), 255) << x << "," << y;
    const auto key =
        std::find_if(content->keys.begin(), content->keys.end(), [&](const KeyPatch& k) { return k.name == alias; });
    ASSERT_NE(key, content->keys.end());
    EXPECT_LE(key->dx + kKeyPatch / 2, kBorderShownWidth);
  }
}

// The intro and outro sheet: every sprite is packed, the frames and the story pictures
// are opaque (a story picture hides the frame's window whole), and each key lies inside
// the frame's mat, clear of where the story pictures stand and move.
TEST_F(GuiAtlasContentTest, TheIntroSheetsPicturesAreOpaqueAndTheFrameKeysClearOfTheWindow) {
  const BgraImage& sheet = File("Textures/intro.png").image;
  EXPECT_EQ(kIntroSheetWidth, sheet.width);
  EXPECT_EQ(kIntroSheetHeight, sheet.height);
  const auto sprites = Sprites("Settings/Generated/intro_sprites.xml");
  ASSERT_EQ(9u, sprites.size());
  // The click zone draws nothing: every texel of it is clear.
  const SpriteRect& clear = sprites.at("intro_clear");
  for (int y = clear.y; y < clear.y + clear.h; ++y)
    for (int x = clear.x; x < clear.x + clear.w; ++x) ASSERT_EQ(AlphaAt(sheet, x, y), 0) << x << "," << y;
  for (const char* alias :
       {"intro_harbour", "intro_builders", "outro_city", "outro_night", "intro_frame", "outro_frame"}) {
    SCOPED_TRACE(alias);
    const SpriteRect& r = sprites.at(alias);
    EXPECT_EQ(r.file, "Textures/intro.png");
    // The frames' rounded outer corners are the only clear texels.
    const int corner = std::string(alias).find("frame") != std::string::npos ? 8 : 0;
    for (int y = r.y + corner; y < r.y + r.h - corner; ++y)
      for (int x = r.x + corner; x < r.x + r.w - corner; ++x) ASSERT_EQ(AlphaAt(sheet, x, y), 255) << x << "," << y;
  }
  for (const char* alias : {"intro_frame", "outro_frame"}) {
    const auto key =
        std::find_if(content->keys.begin(), content->keys.end(), [&](const KeyPatch& k) { return k.name == alias; });
    ASSERT_NE(key, content->keys.end());
    // A story picture zoomed by 0.04 or moved by 12 pixels still leaves it free.
    EXPECT_LT(key->dx + kKeyPatch / 2, kIntroWindowInset - 16) << alias;
    EXPECT_LT(key->dy + kKeyPatch / 2, kIntroWindowInset - 16) << alias;
  }
}

// The common dialogs' sheet: each frame and panel is opaque inside its rounded corners and
// its key lies in a flat stretch of its face, wide enough to survive a filtered draw.
TEST_F(GuiAtlasContentTest, TheDialogFramesAreOpaqueAndKeyedInAFlatStretchOfTheirFace) {
  const BgraImage& sheet = File("Textures/dialogs.png").image;
  EXPECT_EQ(kDialogSheetWidth, sheet.width);
  EXPECT_EQ(kDialogSheetHeight, sheet.height);
  const auto sprites = Sprites("Settings/Generated/dialog_sprites.xml");
  // Twenty-two pictures, then three looks of each of the help's eleven glyphs and their
  // locked look.
  ASSERT_EQ(22u + 3 * 11 + 1, sprites.size());
  // A chosen glyph is ringed in gold; the other looks are not.
  const SpriteRect& chosen = sprites.at("help_hammer_pressed");
  const SpriteRect& plain = sprites.at("help_hammer_normal");
  EXPECT_EQ(RgbAt(sheet, chosen.x + 2, chosen.y + kHelpSlot / 2), 0xF6C84Au);
  EXPECT_NE(RgbAt(sheet, plain.x + 2, plain.y + kHelpSlot / 2), 0xF6C84Au);
  // The heart's frames lie in one row of the sheet.
  const SpriteRect& heart = sprites.at("life_heart");
  EXPECT_LE(heart.x + kHeartSize * kHeartFrames, sheet.width);
  constexpr int kFlat = 7;  // the half side of the flat square round each key
  for (const char* alias : {"help_frame", "pause_frame", "hint_frame", "tutorial_panel", "tutorial_video_panel",
                            "top_panel_game", "top_panel_shop", "epoch_frame", "more_games_frame", "more_games_page_1",
                            "more_games_page_2", "more_games_page_3"}) {
    SCOPED_TRACE(alias);
    const SpriteRect& r = sprites.at(alias);
    const int corner = 16;
    for (int y = r.y + corner; y < r.y + r.h - corner; ++y)
      for (int x = r.x + corner; x < r.x + r.w - corner; ++x) ASSERT_EQ(AlphaAt(sheet, x, y), 255) << x << "," << y;
    const auto key =
        std::find_if(content->keys.begin(), content->keys.end(), [&](const KeyPatch& k) { return k.name == alias; });
    ASSERT_NE(key, content->keys.end());
    for (int dy = -kFlat; dy <= kFlat; ++dy)
      for (int dx = -kFlat; dx <= kFlat; ++dx)
        ASSERT_EQ(RgbAt(sheet, r.x + key->dx + dx, r.y + key->dy + dy), key->rgb) << dx << "," << dy;
  }
}

TEST_F(GuiAtlasContentTest, TheGameSheetsMarksLeaveTheCellFreeAndEveryBonusIconIsKeyed) {
  const BgraImage& sheet = File("Textures/game.png").image;
  const auto sprites = Sprites("Settings/Generated/game_sprites.xml");
  // The chip shows through the marks: nothing drawn within 15 pixels of a cell's centre.
  for (const char* alias : {"field_selection", "field_mouse_over", "field_bonus_over"}) {
    const SpriteRect& r = sprites.at(alias);
    EXPECT_EQ(r.w, 48) << alias;
    EXPECT_EQ(r.h, 48) << alias;
    for (int y = -15; y <= 15; ++y)
      for (int x = -15; x <= 15; ++x)
        if (x * x + y * y <= 15 * 15) {
          ASSERT_EQ(AlphaAt(sheet, r.x + 24 + x, r.y + 24 + y), 0) << alias;
        }
  }
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_string(File("Settings/Generated/game_sprites.xml").text.c_str()));
  for (int digit = 0; digit < 10; ++digit) {
    const std::string alias = "digit_" + std::to_string(digit);
    const pugi::xml_node sprite = doc.select_node(("//Sprite[@alias='" + alias + "']").c_str()).node();
    EXPECT_EQ(sprite.attribute("frames").as_int(), 2) << alias;
    // Played once: a looping digit would keep the field's explosions, and so the field, busy.
    EXPECT_EQ(std::string(sprite.attribute("ani_mode").value()).find("LOOP"), std::string::npos) << alias;
    EXPECT_NE(std::string(sprite.attribute("ani_mode").value()).find("AUTOSTART"), std::string::npos) << alias;
  }
  for (const char* kind :
       {"hammer", "bomb", "chariot", "time", "lightning", "phoenix", "twist", "star", "last_chance", "magnifier"}) {
    const std::string alias = std::string("bonus_") + kind;
    ASSERT_TRUE(sprites.count(alias)) << alias;
    EXPECT_EQ(sprites.at(alias).hx * 2, sprites.at(alias).w) << alias << ": hot spot off the centre";
    EXPECT_TRUE(std::any_of(content->keys.begin(), content->keys.end(), [&](const KeyPatch& k) {
      return k.name == alias && k.dx == 0 && k.dy == 0;
    })) << alias;
  }
}

// The bonus-over mark lies under the chips, its cell's pointer icon over it: its key patch
// shows only where no chip, lock or bonus icon draws, so a screen check finds it on any
// cell a bonus marks.
TEST_F(GuiAtlasContentTest, TheBonusOverMarksKeyIsClearOfWhatIsDrawnOverIt) {
  const BgraImage& sheet = File("Textures/game.png").image;
  const auto sprites = Sprites("Settings/Generated/game_sprites.xml");
  const auto key = std::find_if(content->keys.begin(), content->keys.end(),
                                [](const KeyPatch& k) { return k.name == "field_bonus_over"; });
  ASSERT_NE(key, content->keys.end());
  const SpriteRect& mark = sprites.at("field_bonus_over");
  // The patch's pixels in cell coordinates: the mark's hot spot is the cell's centre.
  const int kx = mark.hx + key->dx, ky = mark.hy + key->dy;
  const char* const over[] = {"chip_1",  "chip_2",  "chip_3",  "chip_4",  "chip_5",  "chip_11", "chip_12", "chip_13",
                              "chip_14", "chip_20", "chip_21", "chip_30", "chip_31", "chip_32", "lock_1",  "lock_2"};
  for (const char* alias : over) {
    const SpriteRect& r = sprites.at(alias);
    for (int dy = -kKeyPatch / 2; dy <= kKeyPatch / 2; ++dy) {
      for (int dx = -kKeyPatch / 2; dx <= kKeyPatch / 2; ++dx) {
        ASSERT_EQ(AlphaAt(sheet, r.x + kx + dx, r.y + ky + dy), 0) << alias << " covers " << kx + dx << "," << ky + dy;
      }
    }
  }
  // The icon at the pointer is centred on the hovered cell; the patch's middle, which the
  // check reads, stays clear of it.
  for (const char* kind :
       {"hammer", "bomb", "chariot", "time", "lightning", "phoenix", "twist", "star", "last_chance", "magnifier"}) {
    const SpriteRect& r = sprites.at(std::string("bonus_") + kind);
    const int ix = r.hx + key->dx, iy = r.hy + key->dy;
    if (ix >= 0 && ix < r.w && iy >= 0 && iy < r.h) {
      EXPECT_EQ(AlphaAt(sheet, r.x + ix, r.y + iy), 0) << kind;
    }
  }
}

// Field objects are centred on their cell by the field, so they carry no hot spot; each
// look's key is its flat body at the cell's centre, and the second sprites (the sheens)
// leave the middle of the cell clear for what lies under them.
TEST_F(GuiAtlasContentTest, FieldObjectLooksAreCellsKeyedAtTheirCentre) {
  const BgraImage& sheet = File("Textures/game.png").image;
  const auto sprites = Sprites("Settings/Generated/game_sprites.xml");
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_string(File("Settings/Generated/game_sprites.xml").text.c_str()));
  const char* const looks[] = {"chip_1",  "chip_2",  "chip_3",  "chip_4",  "chip_5",   "chip_11",  "chip_12", "chip_13",
                               "chip_14", "chip_20", "chip_21", "chip_30", "chip_31",  "chip_32",  "tile_1",  "tile_2",
                               "tile_10", "tile_11", "lock_1",  "lock_2",  "freeze_0", "freeze_1", "freeze_2"};
  for (const char* alias : looks) {
    ASSERT_TRUE(sprites.count(alias)) << alias;
    const SpriteRect& r = sprites.at(alias);
    EXPECT_EQ(r.w, 48) << alias;
    EXPECT_EQ(r.h, 48) << alias;
    EXPECT_FALSE(doc.select_node(("//Sprite[@alias='" + std::string(alias) + "']/@hot_spot").c_str())) << alias;
    EXPECT_TRUE(std::any_of(content->keys.begin(), content->keys.end(), [&](const KeyPatch& k) {
      return k.name == alias && k.dx == 24 && k.dy == 24;
    })) << alias;
  }
  for (const char* alias : {"tile_wave", "tile_glow"}) {
    ASSERT_TRUE(sprites.count(alias)) << alias;
    const SpriteRect& r = sprites.at(alias);
    for (int y = -12; y <= 12; ++y)
      for (int x = -12; x <= 12; ++x) ASSERT_EQ(AlphaAt(sheet, r.x + 24 + x, r.y + 24 + y), 0) << alias;
  }
}

TEST_F(GuiAtlasContentTest, PanelTexRectsAreAtlasSprites) {
  std::set<std::string> rects;
  for (const auto& [alias, r] : Sprites("Settings/Generated/gui_sprites.xml"))
    rects.insert(std::to_string(r.x) + " " + std::to_string(r.y) + " " + std::to_string(r.w) + " " +
                 std::to_string(r.h));
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_string(File("Settings/Generated/gui_panels.xml").text.c_str()));
  int parts = 0;
  for (pugi::xpath_node node : doc.select_nodes("//*[@tex_rect]")) {
    ++parts;
    EXPECT_TRUE(rects.count(node.node().attribute("tex_rect").value()))
        << node.node().name() << " " << node.node().attribute("tex_rect").value();
  }
  EXPECT_GT(parts, 30);
  std::vector<std::string> kinds;
  for (pugi::xml_node panel : doc.child("ResourceScript").child("Panels").children("Panel"))
    kinds.push_back(panel.attribute("kind").value());
  EXPECT_EQ(kinds, (std::vector<std::string>{"0", "dialog", "flipped", "init"}));
}

// The splash pictures are whole screens in power-of-two pictures: opaque over the 1024 x
// 768 the screen shows, clear below as a padded picture is; each keyed on a flat area wide
// enough to be read on a scaled screen, apart from its picture's other colours.
TEST_F(GuiAtlasContentTest, TheSplashPicturesAreScreensKeyedOnAFlatArea) {
  for (const char* alias : {"splash_logo", "splash_title"}) {
    SCOPED_TRACE(alias);
    ASSERT_TRUE(content->key_pictures.count(alias));
    const BgraImage& image = File(content->key_pictures.at(alias)).image;
    EXPECT_EQ(image.width, kSplashPictureSize);
    EXPECT_EQ(image.height, kSplashPictureSize);
    EXPECT_EQ(image.width & (image.width - 1), 0);
    for (int y = 0; y < image.height; ++y)
      for (int x = 0; x < image.width; ++x)
        ASSERT_EQ(AlphaAt(image, x, y), y < kSplashScreenHeight ? 255 : 0) << x << "," << y;
    const auto key =
        std::find_if(content->keys.begin(), content->keys.end(), [&](const KeyPatch& k) { return k.name == alias; });
    ASSERT_NE(key, content->keys.end());
    // 41 x 41 texels of the key colour stay 5 x 5 even when the screen is scaled down to
    // an eighth; the wide screen scales it up.
    for (int dy = -20; dy <= 20; ++dy)
      for (int dx = -20; dx <= 20; ++dx) ASSERT_EQ(RgbAt(image, key->dx + dx, key->dy + dy), key->rgb);
    int keyed = 0;
    for (int y = 0; y < kSplashScreenHeight; ++y)
      for (int x = 0; x < image.width; ++x) keyed += RgbAt(image, x, y) == key->rgb;
    EXPECT_GT(keyed, 20000) << "the key colour is the flat face of the design, not a patch";
  }
}

// The start-up panel's face and glass are one flat colour, its key, so the panel is seen
// open wherever its face shows; the progress bar's green is never it.
TEST_F(GuiAtlasContentTest, TheStartUpPanelIsFlatInItsKeyColour) {
  const BgraImage& atlas = File("Textures/gui.png").image;
  const auto sprites = Sprites("Settings/Generated/gui_sprites.xml");
  const auto key = std::find_if(content->keys.begin(), content->keys.end(),
                                [](const KeyPatch& k) { return k.name == "init_glass"; });
  ASSERT_NE(key, content->keys.end());
  const uint32_t r = key->rgb >> 16, g = key->rgb >> 8 & 0xFF, b = key->rgb & 0xFF;
  EXPECT_FALSE(g > r && g > b) << "green";
  const SpriteRect& glass = sprites.at("init_glass");
  for (int y = glass.y; y < glass.y + glass.h; ++y)
    for (int x = glass.x; x < glass.x + glass.w; ++x) ASSERT_EQ(RgbAt(atlas, x, y), key->rgb);
  // The corner's inner texel is the same face.
  const SpriteRect& corner = sprites.at("init_corner_tl");
  EXPECT_EQ(RgbAt(atlas, corner.x + 15, corner.y + 15), key->rgb);
}

TEST_F(GuiAtlasContentTest, SameContentEveryRun) {
  const GuiContent again = MakeGuiContent();
  ASSERT_EQ(again.files.size(), content->files.size());
  for (size_t i = 0; i < again.files.size(); ++i) {
    EXPECT_EQ(again.files[i].text, content->files[i].text) << again.files[i].path;
    EXPECT_EQ(again.files[i].image.bgra, content->files[i].image.bgra) << again.files[i].path;
  }
}

TEST(MakeGuiAtlasCommandTest, BadArgumentsGiveUsageAndStatusTwo) {
  test::TempFolder folder;
  const char* const bad[] = {"", "--data", "--bogus x", "--keys", "--data a b"};
  for (const char* args : bad) {
    const std::string command =
        zant::test::InBuildTree(ZANT_MAKE_GUI_ATLAS) + " " + args + " 2>" + (folder / "err.txt") + " >/dev/null";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << args;
    EXPECT_EQ(WEXITSTATUS(status), 2) << args;
    EXPECT_NE(folder.Read("err.txt").find("usage: make_gui_atlas"), std::string::npos) << args;
  }
}

TEST(MakeGuiAtlasCommandTest, WritesTheKeyTableAndTheDataFiles) {
  test::TempFolder folder;
  const std::string tool = zant::test::InBuildTree(ZANT_MAKE_GUI_ATLAS);
  ASSERT_EQ(std::system((tool + " --keys " + (folder / "keys.txt")).c_str()), 0);
  EXPECT_EQ(folder.Read("keys.txt"), KeyColourTable(MakeGuiContent()));
  ASSERT_EQ(std::system((tool + " --data " + (folder / "data")).c_str()), 0);
  EXPECT_EQ(folder.Listing("data/Textures"),
            "Splash anim_frames.png anim_grid.png borders.png cursors.png dialogs.png game.png gui.png intro.png");
  EXPECT_EQ(folder.Listing("data/Textures/Splash"), "splash_logo.png splash_title.png");
  EXPECT_EQ(folder.Listing("data/Settings/Generated"),
            "border_sprites.xml dialog_sprites.xml game_sprites.xml gui_panels.xml gui_sprites.xml intro_sprites.xml "
            "sample_sprites.xml");
  const int status = std::system((tool + " --keys " + (folder / "no/such/keys.txt") + " 2>/dev/null").c_str());
  EXPECT_EQ(WEXITSTATUS(status), 1);
}

}  // namespace
}  // namespace zant::tools
