// The track bar: value to thumb and pointer to value, step clicks and the thumb's pressed
// look on the loop clock, the back's colour and tiles, the filled part, empty ranges and
// tracks, and moving.
#include "ButtonFixture.h"
#include "gui/controls/CGuiGlyph.h"
#include "gui/controls/CGuiTrackBar.h"
#include "objects/CSprite.h"
#include "support/FakeClocks.h"

namespace zant::test {
namespace {

// x 100, width 220, arrows 10 wide, thumb 20 wide with margins 10/10: the track starts
// at 120 and is 180 long.
const char* const kTrackKinds =
    R"(<TrackBars><TrackBar kind="h" width="220" height="20">)"
    R"(<Back sprite="track" filled_sprite="fill" margin="10 10" empty_color="FF000000" filled_color="FFFFFFFF"/>)"
    R"(<LeftGlyph width="10" height="20"><Sprite normal="arrow"/></LeftGlyph>)"
    R"(<RightGlyph width="10" height="20"><Sprite normal="arrow"/></RightGlyph>)"
    R"(<ThumbGlyph width="20" height="20" margin="10 10"><Sprite normal="thumb" pressed="thumb_down"/></ThumbGlyph>)"
    R"(</TrackBar>)"
    R"(<TrackBar kind="quick" width="220" height="20"><Back sprite="track"/>)"
    R"(<LeftGlyph width="10" height="20"><Sprite normal="arrow"/></LeftGlyph>)"
    R"(<RightGlyph width="10" height="20"><Sprite normal="arrow"/></RightGlyph>)"
    R"(<ThumbGlyph width="20" height="20" margin="10 10" pressed_delay="-1"><Sprite normal="thumb"/></ThumbGlyph>)"
    R"(</TrackBar>)"
    R"(<TrackBar kind="tiles" width="120" height="20"><Back sprite="tile" margin="10 10" tiled="1"/></TrackBar>)"
    R"(<TrackBar kind="nowhere" width="120" height="20"><Back sprite="unknown" tiled="1"/></TrackBar>)"
    R"(<TrackBar kind="full" width="20" height="20">)"
    R"(<Back sprite="track"/><ThumbGlyph width="20" height="20"><Sprite normal="thumb"/></ThumbGlyph></TrackBar>)"
    R"(<TrackBar kind="v" vertical="1" width="20" height="220">)"
    R"(<Back sprite="vtrack" filled_sprite="vfill" margin="10 10"/>)"
    R"(<ThumbGlyph width="20" height="20" margin="10 10"><Sprite normal="thumb"/></ThumbGlyph></TrackBar>)"
    R"(</TrackBars>)";

// Builds track bars from the kinds above and checks where thumb, back and filled part end up for a
// value, and which value a pointer position gives. Values go in through SetValue or through Drag,
// which plays the pointer frame by frame. Sprite positions can be read straight after SetValue,
// while clicks and the end of the pressed look need frames. The time for the pressed look comes
// from a fake loop clock that the tests set by hand.
class TrackBarTest : public ButtonTest {
protected:
  TrackBarTest() {
    AddPng("track.png", 256, 256, kFixtureGreen);
    LoadGraphics(R"(<Texture alias="track" file="track.png">)"
                 R"(<Sprite alias="track" rect="0 0 200 20"/><Sprite alias="fill" rect="0 20 200 20"/>)"
                 R"(<Sprite alias="arrow" rect="0 40 10 20"/><Sprite alias="thumb" rect="10 40 20 20"/>)"
                 R"(<Sprite alias="thumb_down" rect="30 40 20 20"/><Sprite alias="tile" rect="50 40 30 20"/>)"
                 R"(<Sprite alias="vtrack" rect="200 0 20 200"/><Sprite alias="vfill" rect="220 0 20 200"/>)"
                 R"(</Texture>)");
    LoadKinds(kTrackKinds);
  }
  // Puts the bar at (100, 50), which the expected coordinates rest on. The second argument is the
  // child element with the range and step; without it the tests get 0 to 100 in steps of 1.
  std::shared_ptr<CGuiTrackBar> Track(const std::string& kind, const std::string& value = "") {
    return Make<CGuiTrackBar>(R"(<Control type="TRACKBAR" id="T" left="100" top="50" kind=")" + kind + R"(">)" + value +
                              "</Control>");
  }
  // Moves to the start, presses, visits each place for one frame, and releases where the pointer
  // last was. An empty list makes it a click. The height of 60 is the middle of a horizontal bar,
  // which runs from 50 to 70.
  void Drag(int from, const std::vector<int>& to) {
    Frame(from, 60);
    Press(0);
    Frame(from, 60);
    for (int x : to) Frame(x, 60);
    Release(0);
    Frame(to.empty() ? from : to.back(), 60);
  }
  // Taking the events empties the receiver, so the count covers only what came since the last
  // call, and other events are thrown away with it.
  int Changes() {
    const std::vector<std::string> heard = receiver.Take();
    return static_cast<int>(std::count(heard.begin(), heard.end(), "value_changed:T"));
  }
  FakeClocks clocks;
};

TEST_F(TrackBarTest, ValueToThumb) {
  auto track = Track("h");
  ASSERT_TRUE(track);
  EXPECT_FLOAT_EQ(120.0f, track->GetTrackStart());
  EXPECT_FLOAT_EQ(180.0f, track->GetTrackLength());
  // The thumb's left edge is the track start plus the share of 180, less half the thumb: 50 gives
  // 120 + 90 - 10 = 200. Values outside the range stop at its ends.
  for (const auto& [value, x] : {std::pair{0, 110.0f}, {50, 200.0f}, {100, 290.0f}, {150, 290.0f}, {-5, 110.0f}}) {
    track->SetValue(value);
    EXPECT_FLOAT_EQ(x, track->GetThumb()->GetX()) << value;
  }
}

TEST_F(TrackBarTest, PointerToValueWhileDragging) {
  auto track = Track("h");
  // At 0 the thumb's centre is at 120, so the pointer takes it in the middle. Moved to 210 it
  // stands at (210 - 120) / 180, half the range.
  Drag(120, {210});
  EXPECT_EQ(50, track->GetValue());
  for (const auto& [x, value] : {std::pair{119, 0}, {500, 100}, {30, 0}, {210, 50}}) {
    // Adding 10 takes the thumb by its centre wherever the last round left it, so no offset enters
    // the result.
    Drag(static_cast<int>(track->GetThumb()->GetX()) + 10, {x});
    EXPECT_EQ(value, track->GetValue()) << x;
  }
  // A click on the track jumps there and takes the thumb along.
  Drag(255, {});
  EXPECT_EQ(75, track->GetValue());
  EXPECT_FALSE(track->GetThumb()->IsPressed());
}

TEST_F(TrackBarTest, StepClicksAndThePressedLook) {
  auto track = Track("h");
  receiver.Take();
  FakeClocks::loop_ms = 1000;
  Drag(105, {});  // the decrease arrow at the minimum
  // At the minimum the click changes nothing and sends no event, yet the thumb still takes on its
  // pressed look.
  EXPECT_EQ(0, Changes());
  EXPECT_TRUE(track->GetThumb()->IsPressed());
  // This kind names no delay, and the look then lasts 400 ms from the click at 1000: still there
  // at 1399, gone at 1400.
  FakeClocks::loop_ms = 1399;
  Frame(105, 60);
  EXPECT_TRUE(track->GetThumb()->IsPressed());
  FakeClocks::loop_ms = 1400;
  Frame(105, 60);
  EXPECT_FALSE(track->GetThumb()->IsPressed());

  auto stepped = Track("h", R"(<Value min="0" max="100" step="5"/>)");
  // Less than one step from the maximum, so the click stops at 100 instead of passing it, and
  // still counts as one change.
  stepped->SetValue(98);
  receiver.Take();
  Drag(315, {});
  EXPECT_EQ(100, stepped->GetValue());
  EXPECT_EQ(1, Changes());

  auto quick = Track("quick");
  Drag(315, {});
  EXPECT_EQ(1, quick->GetValue());
  // With a delay of -1 the look ends on the next frame, although the test has not moved the clock
  // on.
  Frame(315, 60);
  EXPECT_FALSE(quick->GetThumb()->IsPressed());
}

// The range goes to 200 to tell the value from the ratio. A value of 50 mixes half, 127 or 0x7F in
// each colour channel; by the ratio it would be only a quarter. So the filled colour is already
// reached at 100, in the middle of the range.
TEST_F(TrackBarTest, BackColourMixesByTheRawValue) {
  auto track = Track("h", R"(<Value min="0" max="200" step="1"/>)");
  // Looks up the first piece of the back on each call, so it reads the colour as it is after the
  // latest SetValue.
  const auto color = [&] { return track->GetBack().front()->GetQuad().vertices[0].colour; };
  track->SetValue(50);
  EXPECT_EQ(0xFF7F7F7Fu, color());
  track->SetValue(100);
  EXPECT_EQ(0xFFFFFFFFu, color());
  // Beyond 100 the mix leaves a byte: clamped, not carried into the next channel.
  track->SetValue(150);
  EXPECT_EQ(0xFFFFFFFFu, color());
  track->SetValue(0);
  EXPECT_EQ(0xFF000000u, color());

  // Equal colours keep the sprite's own.
  auto plain = Track("quick");
  plain->SetValue(50);
  EXPECT_EQ(0xFFFFFFFFu, plain->GetBack().front()->GetQuad().vertices[0].colour);
}

TEST_F(TrackBarTest, TiledBackEndsWithACroppedTile) {
  auto track = Track("tiles");
  // The back is 120 less the two margins of 10, so 100 long: three tiles of 30 and a rest of 10.
  ASSERT_EQ(4u, track->GetBack().size());
  const float widths[] = {30, 30, 30, 10};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(110.0f + 30.0f * static_cast<float>(i), track->GetBack()[i]->GetX()) << i;
    EXPECT_FLOAT_EQ(widths[i], track->GetBack()[i]->GetWidth()) << i;
  }
  // The last tile is cropped in its source as well, from 50 to 60 of a tile that runs to 80, and
  // so is not squeezed.
  EXPECT_FLOAT_EQ(60.0f, track->GetBack()[3]->GetSourceRect().right);
  EXPECT_TRUE(track->GetFilled().empty());

  // A sprite of no length along the track is stretched rather than tiled for ever.
  auto nowhere = Track("nowhere");
  EXPECT_EQ(1u, nowhere->GetBack().size());
}

TEST_F(TrackBarTest, FilledPartMeetsTheThumb) {
  auto track = Track("h");
  track->SetValue(50);
  // Read again after SetPosition and SetValue below, which therefore have to go on using this same
  // sprite.
  const CSprite& filled = *track->GetFilled().front();
  // The back starts at 110; the thumb's centre is at 210: half of 200.
  EXPECT_FLOAT_EQ(100.0f, filled.GetWidth());
  // The source is cropped by the same share as the width, so the picture is cut and not squeezed.
  EXPECT_FLOAT_EQ(100.0f, filled.GetSourceRect().right);
  track->SetPosition(150, 50);
  track->SetValue(100);
  EXPECT_FLOAT_EQ(160.0f, filled.GetX());
  // The thumb's centre is now at 150 + 20 + 180 = 350.
  EXPECT_FLOAT_EQ(350.0f - 160.0f, filled.GetWidth());

  auto vertical = Track("v");
  // Goes to 0 first, so that the 50 is a change to a part already laid out.
  vertical->SetValue(0);
  vertical->SetValue(50);
  const CSprite& column = *vertical->GetFilled().front();
  // The thumb's centre at 50 + 20 + 90 = 160; the filled part runs from it to the bottom, 260.
  EXPECT_FLOAT_EQ(160.0f, column.GetY());
  EXPECT_FLOAT_EQ(100.0f, column.GetHeight());
  // The filled part reaches the bottom, so it shows the lower half of the sprite, rows 100 to 200.
  EXPECT_FLOAT_EQ(100.0f, column.GetSourceRect().top);
}

TEST_F(TrackBarTest, RangesFromTheValueElement) {
  auto only_min = Track("h", R"(<Value min="0"/>)");
  // Once the element is there, a missing max reads as 0 and not as the usual 100, which leaves 0
  // as the only value.
  EXPECT_EQ(0, only_min->GetMax());
  only_min->SetValue(40);
  EXPECT_EQ(0, only_min->GetValue());
  auto crossed = Track("h", R"(<Value min="10" max="5" step="1"/>)");
  crossed->SetValue(7);
  // When the ends are crossed the minimum wins: 7 lies above the maximum of 5 and still becomes
  // 10.
  EXPECT_EQ(10, crossed->GetValue());
  auto malformed = Track("h", R"(<Value min="x" max="50" step="2"/>)");
  // A minimum that is no number reads as 0, and the other attributes still count.
  EXPECT_EQ(0, malformed->GetMin());
  EXPECT_EQ(2, malformed->GetStep());
}

TEST_F(TrackBarTest, EmptyRangeAndEmptyTrack) {
  auto empty_range = Track("h", R"(<Value min="5" max="5" step="1"/>)");
  // With no range to divide by, the thumb stays at the start of the track, 120 - 10, both before
  // and after a value is set.
  EXPECT_FLOAT_EQ(110.0f, empty_range->GetThumb()->GetX());
  empty_range->SetValue(5);
  EXPECT_FLOAT_EQ(110.0f, empty_range->GetThumb()->GetX());

  auto full = Track("full");
  EXPECT_FLOAT_EQ(0.0f, full->GetTrackLength());
  // The thumb fills the whole bar, so the track has no length to divide by. Dragging inside the
  // bar and out past its left edge has to leave the value at 0.
  Drag(110, {115, 119, 90});
  EXPECT_EQ(0, full->GetValue());
}

}  // namespace
}  // namespace zant::test
