// The panel: its unroll frames, the pieces it lays out for a frame, and the bad sizes
// that must skip a run instead of looping without end.
#include <cmath>
#include <cstdio>

#include "ControlFixture.h"
#include "gui/controls/CGuiPanel.h"
#include "objects/CSprite.h"

namespace zant::test {
namespace {

// Builds panels from kinds written in code and compares the pieces they lay out as lines of text,
// one for each piece. PanelTestKind supplies a kind with every part, and the tests change single
// fields before they build a panel from it. The constructor lays out the full panel; ApplyKind
// with expand set adds unroll frames, which Update steps through until the last one, the whole
// panel. The pieces come in a fixed order, glass, top, bottom, left, right and then the four
// corners, and several tests find a piece by its index.
std::string DescribePanelPiece(const CSprite& piece) {
  const core::rect& s = piece.GetSourceRect();
  char text[160];
  // %g leaves out trailing zeros, so positions read 12 or 12.5. Text beyond the buffer is cut off
  // and not written past its end.
  std::snprintf(text, sizeof(text), "%g,%g %gx%g src %g,%g,%g,%g flip %d", piece.GetX(), piece.GetY(), piece.GetWidth(),
                piece.GetHeight(), s.left, s.top, s.right, s.bottom, piece.GetFlip());
  return text;
}

std::vector<std::string> DescribePanelPieces(const CGuiPanel& panel) {
  std::vector<std::string> pieces;
  for (const auto& sprite : panel.GetSprites()) pieces.push_back(DescribePanelPiece(*sprite));
  return pieces;
}

GuiPanelPart PanelPart(core::rect tex, int flags, float width, float height) {
  GuiPanelPart part;
  part.tex_rect = tex;
  part.flags = flags;
  part.width = width;
  part.height = height;
  return part;
}

GuiCornerPart PanelCorner(core::rect tex, float x, float y) {
  GuiCornerPart corner;
  // Assigns only the base part of the corner, so the offset must be set separately. Every corner
  // made here is 6 by 6 and not flipped.
  static_cast<GuiPanelPart&>(corner) = PanelPart(tex, 0, 6.0f, 6.0f);
  corner.offset = core::vec2(x, y);
  return corner;
}

// Every part present, borders of 8-long tiles, corners of 6 with offsets.
GuiPanelDesc PanelTestKind() {
  GuiPanelDesc kind;
  kind.texture = "panel.png";
  kind.glass_rect = core::rect(16, 16, 32, 32);
  // Added to the panel's edges, so the right and bottom margins are negative to point inwards. For
  // a panel at 10, 20 of 40 by 30 the glass runs from 12, 23 to 46, 45, which is 34 by 22.
  kind.glass_margins = core::rect(2, 3, -4, -5);
  kind.top = PanelPart(core::rect(0, 0, 8, 4), 1, 8.0f, 4.0f);
  kind.bottom = PanelPart(core::rect(0, 60, 8, 64), 2, 8.0f, 4.0f);
  kind.left = PanelPart(core::rect(0, 8, 4, 16), 0, 4.0f, 8.0f);
  kind.right = PanelPart(core::rect(60, 8, 64, 16), 3, 4.0f, 8.0f);
  kind.top_left = PanelCorner(core::rect(0, 0, 6, 6), 0.0f, 0.0f);
  // The offset moves the corner from its place at the edge: with the right edge at 50 it stands at
  // 50 - 6 + 1 = 45.
  kind.top_right = PanelCorner(core::rect(58, 0, 64, 6), 1.0f, 0.0f);
  kind.bottom_left = PanelCorner(core::rect(0, 58, 6, 64), 0.0f, -1.0f);
  kind.bottom_right = PanelCorner(core::rect(58, 58, 64, 64), 0.0f, 0.0f);
  kind.open_sound = "open";
  return kind;
}

class PanelTest : public ControlTest {
protected:
  PanelTest() { AddPng("panel.png", 64, 64, 0xFF808080u); }
};

// The space c between the corners decides the frames: the height minus the top-left and
// bottom-left corners, here 100 - 20 - 20 = 60. At 0 or below there is nothing to unroll, and one
// frame with the whole panel remains.
TEST_F(PanelTest, FramesFollowTheHeightTheCornersAndExpand) {
  const struct {
    const char* name;
    float height;
    float corner;  // top-left and bottom-left height
    bool expand;
    size_t frames;
  } cases[] = {
      {"no expand", 100.0f, 20.0f, false, 1},
      {"c = 60 unrolls in seven frames", 100.0f, 20.0f, true, 7},
      {"c = 0", 40.0f, 20.0f, true, 1},
      {"c < 0: corners 30 + 30 in 40", 40.0f, 30.0f, true, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GuiPanelDesc kind = PanelTestKind();
    kind.top_left.height = kind.bottom_left.height = c.corner;
    CGuiPanel panel(&kind, 10.0f, 20.0f, 50.0f, c.height);
    // The constructor takes no expand flag, so the kind is applied again with it.
    panel.ApplyKind(&kind, c.expand);
    const core::rect whole(10.0f, 20.0f, 60.0f, 20.0f + c.height);
    const std::vector<core::rect>& frames = panel.GetFrames();
    ASSERT_EQ(c.frames, frames.size());
    EXPECT_TRUE(frames.back() == whole);
    if (c.frames == 7) {
      // The first frame has just enough height for the two corners, 40 here; each later one must
      // be taller.
      EXPECT_FLOAT_EQ(2.0f * c.corner, frames[0].bottom - frames[0].top);
      for (size_t i = 1; i < frames.size(); ++i)
        EXPECT_GT(frames[i].bottom - frames[i].top, frames[i - 1].bottom - frames[i - 1].top);
    }
  }
}

// Borders run between the corners in whole tiles, and a rest shorter than a tile stays empty. The
// top one starts at 10 + 6 = 16 and has room for three tiles of 8 before the right corner; the
// left one starts at 20 + 6 = 26 and has room for two.
TEST_F(PanelTest, PiecesOfOneKindInTwoRectangles) {
  const struct {
    const char* name;
    float left;
    std::vector<std::string> pieces;
  } cases[] = {
      {"whole-pixel rectangle",
       10.0f,
       {"12,23 34x22 src 16,16,32,32 flip 0", "16,20 8x4 src 0,0,8,4 flip 1", "24,20 8x4 src 0,0,8,4 flip 1",
        "32,20 8x4 src 0,0,8,4 flip 1", "16,46 8x4 src 0,60,8,64 flip 2", "24,46 8x4 src 0,60,8,64 flip 2",
        "32,46 8x4 src 0,60,8,64 flip 2", "10,26 4x8 src 0,8,4,16 flip 0", "10,34 4x8 src 0,8,4,16 flip 0",
        "46,26 4x8 src 60,8,64,16 flip 3", "46,34 4x8 src 60,8,64,16 flip 3", "10,20 6x6 src 0,0,6,6 flip 0",
        "45,20 6x6 src 58,0,64,6 flip 0", "10,43 6x6 src 0,58,6,64 flip 0", "44,44 6x6 src 58,58,64,64 flip 0"}},
      // The top border keeps the half pixel; the other borders truncate their ends.
      {"half-pixel left edge",
       10.5f,
       {"12.5,23 34x22 src 16,16,32,32 flip 0", "16.5,20 8x4 src 0,0,8,4 flip 1", "24.5,20 8x4 src 0,0,8,4 flip 1",
        "32.5,20 8x4 src 0,0,8,4 flip 1", "16,46 8x4 src 0,60,8,64 flip 2", "24,46 8x4 src 0,60,8,64 flip 2",
        "32,46 8x4 src 0,60,8,64 flip 2", "10.5,26 4x8 src 0,8,4,16 flip 0", "10.5,34 4x8 src 0,8,4,16 flip 0",
        "46.5,26 4x8 src 60,8,64,16 flip 3", "46.5,34 4x8 src 60,8,64,16 flip 3", "10.5,20 6x6 src 0,0,6,6 flip 0",
        "45.5,20 6x6 src 58,0,64,6 flip 0", "10.5,43 6x6 src 0,58,6,64 flip 0", "44.5,44 6x6 src 58,58,64,64 flip 0"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const GuiPanelDesc kind = PanelTestKind();
    CGuiPanel panel(&kind, c.left, 20.0f, 40.0f, 30.0f);
    EXPECT_EQ(c.pieces, DescribePanelPieces(panel));
  }
  EXPECT_TRUE(Warnings().empty());
}

TEST_F(PanelTest, GlassTilesBordersSkipsAndZeroLengthRuns) {
  const auto only_glass = [](bool tiled) {
    GuiPanelDesc kind;
    kind.texture = "panel.png";
    kind.glass_rect = core::rect(16, 16, 32, 32);
    // These margins are positive on all sides, so the right and bottom edges move outwards: a
    // panel of 40 by 30 at 10, 20 has its glass area from 12, 22 to 52, 52. Tiles of 16 fit into
    // it twice across and once down.
    kind.glass_margins = core::rect(2, 2, 2, 2);
    kind.tiled = tiled;
    return kind;
  };
  {
    SCOPED_TRACE("tiled glass, two columns of one row");
    const GuiPanelDesc kind = only_glass(true);
    CGuiPanel panel(&kind, 10.0f, 20.0f, 40.0f, 30.0f);
    EXPECT_EQ((std::vector<std::string>{"12,22 16x16 src 16,16,32,32 flip 0", "28,22 16x16 src 16,16,32,32 flip 0"}),
              DescribePanelPieces(panel));
  }
  {
    SCOPED_TRACE("an area smaller than one tile has no glass");
    const GuiPanelDesc kind = only_glass(true);
    CGuiPanel panel(&kind, 10.0f, 20.0f, 15.0f, 15.0f);
    EXPECT_TRUE(panel.GetSprites().empty());
  }
  {
    SCOPED_TRACE("a glass without area is no glass, tiled or not");
    GuiPanelDesc kind = only_glass(true);
    // Top and bottom are both 16, so the glass has no height to tile or to stretch.
    kind.glass_rect = core::rect(16, 16, 32, 16);
    CGuiPanel tiled(&kind, 10.0f, 20.0f, 40.0f, 30.0f);
    kind.tiled = false;
    CGuiPanel stretched(&kind, 10.0f, 20.0f, 40.0f, 30.0f);
    EXPECT_TRUE(tiled.GetSprites().empty());
    EXPECT_TRUE(stretched.GetSprites().empty());
  }
  {
    SCOPED_TRACE("a part of width 0 is skipped silently");
    GuiPanelDesc kind = PanelTestKind();
    kind.top.width = 0.0f;
    CGuiPanel panel(&kind, 10.0f, 20.0f, 40.0f, 30.0f);
    // The full kind gives 15 pieces; the three top tiles are missing.
    EXPECT_EQ(12u, panel.GetSprites().size());
    EXPECT_TRUE(Warnings().empty());
  }
  {
    SCOPED_TRACE("a left border of height 0: no left pieces, one warning, the rest unchanged");
    GuiPanelDesc kind = PanelTestKind();
    const CGuiPanel whole(&kind, 10.0f, 20.0f, 40.0f, 30.0f);
    kind.left.height = 0.0f;
    CGuiPanel panel(&kind, 10.0f, 20.0f, 40.0f, 30.0f);
    // Drops what building the panel has logged, so the one warning counted below comes from
    // ApplyKind and carries the id set next.
    log->Clear();
    // A kind applied again warns again, once for all its frames.
    panel.SetId("P");
    panel.ApplyKind(&kind, true);
    // More updates than there are frames, so the panel ends on its last frame and can be compared
    // with the whole one.
    for (int i = 0; i < 10; ++i) panel.Update(0.01f);
    std::vector<std::string> expected = DescribePanelPieces(whole);
    // One glass piece, three top and three bottom tiles come first, so the two left tiles stand at
    // 7 and 8.
    expected.erase(expected.begin() + 7, expected.begin() + 9);
    EXPECT_EQ(expected, DescribePanelPieces(panel));
    EXPECT_EQ(1u, Warnings().size());
    ASSERT_FALSE(Warnings().empty());
    EXPECT_NE(std::string::npos, Warnings()[0].find("'P'"));
    EXPECT_NE(std::string::npos, Warnings()[0].find("left border"));
  }
}

// Converting a float that is NaN or too large for an int is undefined in C++, and a tile count
// taken from it could keep a loop running without end. Each case must therefore come back and
// leave a warning.
TEST_F(PanelTest, SizesThatDoNotFitAnIntSkipTheirRuns) {
  const struct {
    const char* name;
    float width;
    float height;
  } cases[] = {{"1e30 wide", 1e30f, 30.0f}, {"NaN high", 40.0f, std::nanf("")}, {"-1e30 wide", -1e30f, 30.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    log->Clear();
    GuiPanelDesc kind = PanelTestKind();
    // With tiled glass, the glass depends on a tile count too, not only the borders.
    kind.tiled = true;
    CGuiPanel panel(&kind, 10.0f, 20.0f, c.width, c.height);
    // Repeats the layout with unroll frames, whose number also depends on the height.
    panel.ApplyKind(&kind, true);
    panel.Update(0.01f);
    EXPECT_FALSE(Warnings().empty());
  }
}

// The first panel carries its kind in its own element and loads the texture itself; its single
// piece must use that same texture. The second gets a null kind and stays without pieces.
TEST_F(PanelTest, InlineKindLoadsItsTextureAndAMissingKindWarns) {
  auto panel = Make<CGuiPanel>(R"(<Control type="PANEL" id="P" left="0" top="0" width="40" height="30" )"
                               R"(texture="panel.png"><Glass tex_rect="0 0 16 16"/></Control>)");
  ASSERT_NE(nullptr, panel);
  ASSERT_TRUE(panel->GetKind().texture_ref);
  ASSERT_EQ(1u, panel->GetSprites().size());
  EXPECT_EQ(panel->GetKind().texture_ref, panel->GetSprites()[0]->GetTexture());

  CGuiPanel none(nullptr, 0.0f, 0.0f, 10.0f, 10.0f);
  EXPECT_FALSE(none.HasKind());
  EXPECT_TRUE(none.GetSprites().empty());
  // The only warning comes from the panel without a kind, so the inline one was built without any.
  EXPECT_EQ((std::vector<std::string>{"Panel '': kind not set. Control ignored."}), Warnings());
}

TEST_F(PanelTest, OpeningRebuildsTheFirstFrameAndPlaysTheSoundOnce) {
  GuiPanelDesc kind = PanelTestKind();
  kind.top_left.height = kind.bottom_left.height = 20.0f;
  CGuiPanel panel(&kind, 10.0f, 20.0f, 50.0f, 100.0f);
  panel.ApplyKind(&kind, true);
  for (int i = 0; i < 10; ++i) panel.Update(0.01f);
  // Six updates reach the last of the seven frames, and the remaining four stay there.
  EXPECT_EQ(6u, panel.GetFrameIndex());
  panel.CloseNow();
  // Cleared after closing, so that only the sound played by Open is counted.
  receivers.media.sounds.clear();
  panel.Open();
  EXPECT_EQ(0u, panel.GetFrameIndex());
  EXPECT_EQ((std::vector<std::string>{"open"}), receivers.media.sounds);
  // The top-left corner stands at the first frame's corner.
  const CSprite& top_left = *panel.GetSprites()[panel.GetSprites().size() - 4];
  EXPECT_FLOAT_EQ(panel.GetFrames()[0].top, top_left.GetY());
  panel.Update(0.01f);
  EXPECT_EQ(1u, panel.GetFrameIndex());
}

TEST_F(PanelTest, MovingWhileUnrollingKeepsTheRemainingFramesAtTheNewPlace) {
  GuiPanelDesc kind = PanelTestKind();
  kind.top_left.height = kind.bottom_left.height = 20.0f;
  CGuiPanel panel(&kind, 10.0f, 20.0f, 50.0f, 100.0f);
  panel.ApplyKind(&kind, true);
  panel.Update(0.01f);
  panel.Update(0.01f);
  // Moves by 100, 50 in the middle of the unrolling, with frame 2 on show. The frames still to
  // come were worked out for the old place, so they have to move along with the pieces.
  panel.SetPosition(110.0f, 70.0f);
  // The shown pieces moved with the panel.
  const CSprite& top_left = *panel.GetSprites()[panel.GetSprites().size() - 4];
  EXPECT_FLOAT_EQ(panel.GetFrames()[2].left, top_left.GetX());
  EXPECT_FLOAT_EQ(panel.GetFrames()[2].top, top_left.GetY());
  for (int i = 0; i < 10; ++i) panel.Update(0.01f);
  // The new corner at 110, 70 plus the full size of 50 by 100.
  EXPECT_TRUE(panel.GetFrames().back() == core::rect(110.0f, 70.0f, 160.0f, 170.0f));
  // Fetched again from the panel, since later frames lay out their pieces anew and the earlier
  // reference should not be relied on.
  const CSprite& last_top_left = *panel.GetSprites()[panel.GetSprites().size() - 4];
  EXPECT_FLOAT_EQ(110.0f, last_top_left.GetX());
  EXPECT_FLOAT_EQ(70.0f, last_top_left.GetY());
}

}  // namespace
}  // namespace zant::test
