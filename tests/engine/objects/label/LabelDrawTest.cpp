// What the label hands the batch: vertex positions through zoom, angle and text offset,
// texture coordinates, colours with shadow, transparency and reveal, depth; the style's
// font and render state; copies and the label chain.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "LabelFixture.h"
#include "objects/ALabelEffect.h"
#include "objects/EffectState.h"
#include "systems/engine.h"

namespace zant::test {
namespace {

// The second glyph starts at x 100 + 3 + 10 = 113 and y 50 + 4 = 54: position, text offset and the
// width of the first character.
TEST_F(LabelTest, VerticesFollowZoomPositionAndTextOffset) {
  locale.strings["score"] = {"ab", {3.0f, 4.0f}};
  LabelStyle style = Style();
  style.z_order = 0.25f;
  CLabel label("score", style, 100.0f, 50.0f, 0.0f, 0.0f, 0.0f);
  EXPECT_EQ(core::vec2(113, 54), TopLeft(label, 1));
  // Each quad has four vertices, so index 4 starts the second one. They run clockwise from the top
  // left: top left, top right, bottom right, bottom left.
  const BatchVertex* v = &label.GetQuads().vertices[4];
  EXPECT_EQ(core::vec2(123, 54), core::vec2(v[1].x, v[1].y));
  EXPECT_EQ(core::vec2(123, 64), core::vec2(v[2].x, v[2].y));
  EXPECT_EQ(core::vec2(113, 64), core::vec2(v[3].x, v[3].y));
  // Texture coordinates are the glyph's cell divided by the texture size of 256 × 128.
  EXPECT_FLOAT_EQ(CellOf('b').left / 256.0f, v[0].u);
  EXPECT_FLOAT_EQ(CellOf('b').top / 128.0f, v[0].v);
  EXPECT_FLOAT_EQ(CellOf('b').right / 256.0f, v[2].u);
  EXPECT_FLOAT_EQ(CellOf('b').bottom / 128.0f, v[2].v);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(0.25f, v[i].z);

  // Zoom 1 doubles; a label that then only moves keeps its zoom.
  label.SetScale(1.0f, 1.0f);
  // The glyph's own 10 pixels double but the text offset does not: 100 + 3 + 20 = 123, and y stays
  // 54.
  EXPECT_EQ(core::vec2(123, 54), TopLeft(label, 1));
  label.MoveBy(5.0f, 5.0f);
  EXPECT_EQ(core::vec2(128, 59), TopLeft(label, 1));
  // Vertex 5 is the top-right corner: 128 plus the doubled width of 20. A move that lost the zoom
  // would give 138.
  EXPECT_FLOAT_EQ(148.0f, label.GetQuads().vertices[5].x);
  // GetQuads brings everything pending up to date, so no dirty bit is left after reading the
  // vertices.
  EXPECT_EQ(0u, label.GetDirty());
}

TEST_F(LabelTest, ATurnedLabelTurnsItsCornersAboutTheAnchor) {
  CLabel& label = Free("ab");
  label.SetPosition(100.0f, 100.0f);
  label.SetAngle(90.0f);
  const BatchVertex* v = &label.GetQuads().vertices[4];  // 'b': (10,0)-(20,10)
  // With y pointing down, 90 degrees takes (x, y) to (-y, x). The corner (10, 0) becomes (0, 10)
  // and (20, 10) becomes (-10, 20), each added to the position 100, 100.
  EXPECT_NEAR(100.0f, v[0].x, 1e-4);
  EXPECT_NEAR(110.0f, v[0].y, 1e-4);
  EXPECT_NEAR(90.0f, v[2].x, 1e-4);
  EXPECT_NEAR(120.0f, v[2].y, 1e-4);
}

TEST_F(LabelTest, ShadowsComeFirstDisplacedInTheirColour) {
  LabelStyle style = Style();
  style.color = 0xFFFF0000;
  style.shadow = true;
  style.shadow_color = 0xFF000080;
  style.shadow_offset = core::vec2(2.0f, 3.0f);
  CLabel& label = Free("ab", style);
  // A shadow doubles the quads. They alternate per character, the shadow just before its own
  // glyph, so character i has its shadow at quad 2i and its face at 2i + 1.
  ASSERT_EQ(4, label.GetQuads().count);
  const struct {
    core::vec2 top_left;
    uint32_t colour;
  } quads[] = {{{2, 3}, 0xFF000080}, {{0, 0}, 0xFFFF0000}, {{12, 3}, 0xFF000080}, {{10, 0}, 0xFFFF0000}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(quads[i].top_left, TopLeft(label, i)) << i;
    EXPECT_EQ(quads[i].colour, Colour(label, i)) << i;
  }
}

TEST_F(LabelTest, ColourAlphaAndTransparencyReachEveryVertex) {
  LabelStyle style = Style();
  style.color = 0xFF00FF00;
  style.shadow = true;
  style.shadow_color = 0xFF000000;
  CLabel& label = Free("a", style);
  label.SetTransparency(0.5f);  // 255 × 0.5 + 0.5 rounds to 128
  EXPECT_EQ(0x80000000u, Colour(label, 0));
  EXPECT_EQ(0x8000FF00u, Colour(label, 1));
  label.SetTransparency(0.0f);
  // Text and shadow alpha are set independently; each replaces the top byte of its own colour and
  // leaves the other untouched.
  label.SetAlpha(0x40);
  label.SetShadowAlpha(0x20);
  EXPECT_EQ(0x20000000u, Colour(label, 0));
  EXPECT_EQ(0x4000FF00u, Colour(label, 1));
  label.SetColor(0xFF123456);
  // SetColor brings its own alpha, so the 0x40 set before is gone. Vertex 7 is the last corner of
  // the glyph's quad, which shows that the colour reaches more than the first corner.
  EXPECT_EQ(0xFF123456u, label.GetQuads().vertices[7].colour);
  // Next to nothing transparent must not carry 255 into the red byte.
  label.SetTransparency(1e-7f);
  EXPECT_EQ(0xFF123456u, Colour(label, 1));
}

// The fraction is taken of the visible characters: 4 × 0.625 = 2.5. Soft reveal gives the third
// the remaining half, 127 of 255, while hard reveal hides it until it is complete.
TEST_F(LabelTest, RevealShowsItsShareOfTheVisibleCharacters) {
  const struct {
    const char* text;
    float fraction;
    bool soft;
    std::vector<uint32_t> alphas;
  } rows[] = {
      {"abcd", 0.5f, false, {255, 255, 0, 0}},       {"abcd", 0.625f, true, {255, 255, 127, 0}},
      {"abcd", 0.625f, false, {255, 255, 0, 0}},     {"abcd", 0.0f, true, {0, 0, 0, 0}},
      {"ab cd", 0.5f, false, {255, 255, 255, 0, 0}},  // the blank is not counted
      {"abcd", 1.0f, false, {255, 255, 255, 255}},
  };
  for (const auto& row : rows) {
    CLabel& label = Free(row.text);
    label.SetVisibleFraction(row.fraction, row.soft);
    ASSERT_EQ(static_cast<int>(row.alphas.size()), label.GetQuads().count) << row.text;
    for (size_t i = 0; i < row.alphas.size(); ++i)
      EXPECT_EQ(row.alphas[i], Colour(label, static_cast<int>(i)) >> 24)
          << row.text << " " << row.fraction << (row.soft ? " soft" : "") << " #" << i;
  }
}

TEST_F(LabelTest, AShadowRevealsWithItsGlyph) {
  LabelStyle style = Style();
  style.shadow = true;
  CLabel& label = Free("abcd", style);
  label.SetVisibleFraction(0.625f, true);
  // Quads come in pairs of shadow and glyph, so the half-shown third character accounts for quads
  // 4 and 5. Counting quads instead of characters would split a pair.
  const uint32_t alphas[] = {255, 255, 255, 255, 127, 127, 0, 0};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(alphas[i], Colour(label, i) >> 24) << i;
  // Revealing all again repaints the hidden ones.
  label.SetVisibleFraction(2.0f, true);
  // Fractions above 1 are clamped, so 2 is stored as 1.
  EXPECT_EQ(1.0f, label.GetVisibleFraction());
  EXPECT_EQ(255u, Colour(label, 7) >> 24);
}

// A style with the same font index changes the layout but keeps the old render state, even if the
// style names another. Callers that need the new state must change the font too.
TEST_F(LabelTest, AStyleChangeTakesTheRenderStateOnlyWithANewFont) {
  FontData second = MakeFont();
  locale.fonts.push_back(second);
  LabelStyle style = Style();
  style.render_state = 7;
  CLabel& label = Free("ab", style);
  EXPECT_EQ(7, label.GetQuads().render_state);
  EXPECT_EQ(locale.fonts[0].texture, label.GetFontTexture());

  style.render_state = 9;
  style.height = 20.0f;
  label.SetStyle(style);
  EXPECT_EQ(7, label.GetQuads().render_state);
  // The new height did take effect: two square glyphs of 20 pixels make 40 × 20.
  EXPECT_EQ(core::vec2(40, 20), label.GetBaseSize());

  style.font = 1;
  label.SetStyle(style);
  EXPECT_EQ(9, label.GetQuads().render_state);
  EXPECT_EQ(locale.fonts[1].texture, label.GetFontTexture());
}

TEST_F(LabelTest, TheBatchDrawsAtMost2000QuadsOfALongerLabel) {
  LabelStyle style = Style();
  style.shadow = true;
  CLabel& label = Free("%s", style);
  label.SetStringParam(std::string(1001, 'a'));
  // The label itself holds 1001 characters with a shadow each, 2002 quads; the limit applies when
  // they are drawn, not when they are built.
  EXPECT_EQ(2002, label.GetQuads().count);
  // Drawn like a label of exactly 2000 quads (the device's count includes the batch's
  // own padding of a full draw).
  CLabel& full = Free("%s", style);
  full.SetStringParam(std::string(1000, 'a'));
  EXPECT_EQ(QuadsDrawn(full), QuadsDrawn(label));
  EXPECT_LE(QuadsDrawn(label), 2001);
  CLabel& short_label = Free("abc");
  EXPECT_EQ(3, QuadsDrawn(short_label));
}

TEST_F(LabelTest, AnInvisibleOrEmptyLabelDrawsNothing) {
  CLabel& label = Free("abc");
  label.SetVisible(false);
  EXPECT_EQ(0, QuadsDrawn(label));
  // An empty text goes through the same Render call as the hidden label and must not issue a draw
  // either.
  EXPECT_EQ(0, QuadsDrawn(Free("")));
}

TEST_F(LabelTest, CopiesKeepEverythingAndJoinTheChainNewestFirst) {
  CLabel& label = Free("%d apples");
  label.SetIntParam(3);
  label.SetPosition(10.0f, 20.0f);
  // Lays the label out before it is copied, so the copy can take over finished quads.
  label.GetBounds();
  // Construction links a label in at the head of the chain, so the present head must become the
  // copy's successor.
  const CLabel* before = core::object_chain<CLabel>::Head();
  {
    CLabel copy(label);
    EXPECT_EQ(&copy, core::object_chain<CLabel>::Head());
    EXPECT_EQ(before, copy.Next());
    EXPECT_EQ("3 apples", copy.GetFormattedText());
    EXPECT_EQ(0u, copy.GetDirty());
    EXPECT_EQ(label.GetQuads().vertices.size(), copy.GetQuads().vertices.size());
    EXPECT_EQ(label.GetQuads().vertices[4].x, copy.GetQuads().vertices[4].x);

    const std::shared_ptr<AGfxObject> clone = label.Clone();
    auto* cloned = dynamic_cast<CLabel*>(clone.get());
    ASSERT_NE(nullptr, cloned);
    EXPECT_EQ(cloned, core::object_chain<CLabel>::Head());
    // Changing the clone's parameter must leave the source's text alone, which shows that the
    // parameters are not shared.
    cloned->SetIntParam(4);
    EXPECT_EQ("4 apples", cloned->GetFormattedText());
    EXPECT_EQ("3 apples", label.GetFormattedText());
  }
  // At the end of the block the clone and then the copy are destroyed, and each must unlink itself
  // for the old head to return.
  EXPECT_EQ(before, core::object_chain<CLabel>::Head());
}

// Reveals its label over one second through the typed target, as the typing effect will.
class RevealEffect final : public ALabelEffect {
public:
  // A seek from the start goes to 0 whatever time is passed; other modes move relative to the
  // current time.
  void Seek(int mode, float time) override { _time = mode == seek_start ? 0.0f : _time + time; }
  std::shared_ptr<AEffect> Clone() const override { return std::make_shared<RevealEffect>(*this); }

protected:
  void Apply(float dt, int, EffectState*) override {
    _time += dt;
    // The fraction equals the elapsed seconds. The typed target can be null, so it is checked
    // before use, and times past 1 rely on the label's own clamping.
    if (CLabel* label = GetTypedTarget()) label->SetVisibleFraction(_time, false);
  }

private:
  float _time = 0.0f;
};

TEST_F(LabelTest, ALabelEffectDrivesItsLabelThroughTheTypedTarget) {
  CLabel& label = Free("abcd");
  auto effect = std::make_shared<RevealEffect>();
  // The returned index 0 is what PlayEffect takes below.
  ASSERT_EQ(0, label.AddEffect(effect));
  ASSERT_EQ(&label, effect->GetTypedTarget());
  label.PlayEffect(0);
  label.Update(0.5f);
  EXPECT_EQ(0.5f, label.GetVisibleFraction());
  // Half a second reveals two of four characters: quad 1 is shown and quad 2 is hidden.
  EXPECT_EQ(0u, Colour(label, 2) >> 24);
  EXPECT_EQ(255u, Colour(label, 1) >> 24);
}

TEST_F(LabelTest, WithoutALocaleALabelIsEmptyAndHarmless) {
  // Undoes what the fixture's constructor set up. The label must be created afterwards, so that it
  // finds no locale when it looks up its text.
  engine::locale.Reset();
  CLabel label("title", Style(), 0, 0, 0, 0, 0);
  EXPECT_EQ("", label.GetText());
  EXPECT_EQ(0, QuadsDrawn(label));
  EXPECT_FALSE(label.HitTest(0.0f, 0.0f, 128));
}

}  // namespace
}  // namespace zant::test
