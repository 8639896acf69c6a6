// What glyphs and buttons show: the sprite per state, the grey copy, the focus sprite,
// caption colours from kind and layout, colour fades, and states outside the table.
#include "ButtonFixture.h"
#include "core/color.h"
#include "gui/controls/CGuiButton.h"
#include "gui/controls/CGuiGlyph.h"
#include "gui/controls/CGuiImage.h"
#include "gui/controls/CGuiPanel.h"
#include "kernel/ITexture.h"
#include "kernel/kernel.h"
#include "objects/CLabel.h"
#include "objects/CSprite.h"
#include "resources/GuiButtonDesc.h"
#include "support/StubGraphics.h"

namespace zant::test {
namespace {

// Notes the texture of every sprite drawn.
class TextureNotingGraphics : public StubGraphics {
public:
  // Keeps bare pointers, in drawing order, for identity checks only; they do not keep a texture
  // alive.
  void DrawQuad(const SpriteQuad& quad) override { drawn.push_back(quad.texture.get()); }
  std::vector<const ITexture*> drawn;
};

class ButtonLookTest : public ButtonTest {
protected:
  // The textures `widget` draws in one Render.
  std::vector<const ITexture*> Drawn(AWidget& widget) {
    // Remembers the current graphics object so it can be put back after the one Render that is
    // being watched.
    const core::singleton_ptr<IGraphics> real = kernel::graphics.Slot();
    TextureNotingGraphics noting;
    bool noting_alive = true;
    // The slot takes the object together with a pointer to its alive flag, so both locals must
    // outlive their stay in it.
    kernel::graphics.Set({static_cast<IGraphics*>(&noting), &noting_alive});
    widget.Render();
    // Must come before the function returns: otherwise the slot would go on pointing at `noting`
    // and its flag, which die here.
    kernel::graphics.Set(real);
    return noting.drawn;
  }
  // Reads just the first texel, which stands for the whole picture because the fixture's textures
  // are flat. A lock that yields no pixels gives 0.
  static uint32_t TexelOf(ITexture& texture) {
    const auto* pixels = static_cast<const uint32_t*>(texture.Lock(true));
    const uint32_t texel = pixels != nullptr ? pixels[0] : 0;
    texture.Unlock();
    return texel;
  }
};

// Kind "plain" has no hover or pressed sprite, so those getters return the very same object as
// normal. The disabled sprite is null until the first Disable makes it, and later calls reuse it.
TEST_F(ButtonLookTest, MissingStateSpritesReuseNormalAndTheGreyCopyIsMadeOnce) {
  auto glyph = Make<CGuiGlyph>(R"(<Control type="GLYPH" id="G" kind="plain" left="100" top="100"/>)");
  ASSERT_NE(nullptr, glyph);
  EXPECT_EQ(glyph->GetNormal(), glyph->GetHover());
  EXPECT_EQ(glyph->GetNormal(), glyph->GetPressed());
  EXPECT_EQ(nullptr, glyph->GetDisabled());
  glyph->SetState(AGuiBaseButton::HOVER);
  EXPECT_EQ(glyph->GetNormal(), glyph->GetCurrent());

  glyph->Disable();
  const std::shared_ptr<CSprite> grey = glyph->GetDisabled();
  ASSERT_NE(nullptr, grey);
  EXPECT_NE(glyph->GetNormal(), grey);
  EXPECT_EQ(grey, glyph->GetCurrent());
  ASSERT_TRUE(grey->GetTexture());
  EXPECT_TRUE(grey->GetTexture()->IsGray());
  // (6 × blue + 3 × green + red) / 10 of pure blue.
  EXPECT_EQ(0xFF999999u, TexelOf(*grey->GetTexture()));
  // The grey version is a copy, so the texture it was made from must still be pure blue.
  EXPECT_EQ(kFixtureBlue, TexelOf(*glyph->GetNormal()->GetTexture()));
  // Another round of enabling and disabling has to give back the same pointer, not a fresh copy.
  glyph->Enable();
  glyph->Disable();
  EXPECT_EQ(grey, glyph->GetDisabled());
}

TEST_F(ButtonLookTest, AnAnimatedStateSpriteReplaysFromItsStartOnEachChange) {
  auto glyph = Make<CGuiGlyph>(R"(<Control type="GLYPH" id="G" kind="animated" left="100" top="100"/>)");
  ASSERT_NE(nullptr, glyph);
  glyph->SetState(AGuiBaseButton::HOVER);
  const std::shared_ptr<CSprite> blink = glyph->GetCurrent();
  ASSERT_TRUE(blink && blink->HasAnimation());
  EXPECT_TRUE(blink->IsAnimationPlaying());
  // Long enough to get past the 3 ticks of the first frame, so the rewind checked below has
  // something to undo.
  glyph->Update(0.06f);
  EXPECT_EQ(1, blink->GetAnimationFrame());
  // Leaving the state and coming back starts the same sprite object again at frame 0 instead of
  // going on from frame 1.
  glyph->SetState(AGuiBaseButton::NORMAL);
  glyph->SetState(AGuiBaseButton::HOVER);
  EXPECT_EQ(0, blink->GetAnimationFrame());
  EXPECT_TRUE(blink->IsAnimationPlaying());
}

// The focus sprite is drawn in addition to the state's sprite and after it, so it lies on top;
// losing focus leaves the state's sprite alone.
TEST_F(ButtonLookTest, TheFocusSpriteIsDrawnOnlyWhileFocused) {
  auto glyph = Make<CGuiGlyph>(R"(<Control type="GLYPH" id="G" kind="plain" left="100" top="100"/>)");
  ASSERT_NE(nullptr, glyph);
  ASSERT_NE(nullptr, glyph->GetFocus());
  const ITexture* normal = glyph->GetNormal()->GetTexture().get();
  const ITexture* focus = glyph->GetFocus()->GetTexture().get();
  // The extra parentheses keep the macro from splitting its argument at commas inside the braces,
  // which the preprocessor does not treat as grouping.
  EXPECT_EQ((std::vector<const ITexture*>{normal}), Drawn(*glyph));
  glyph->SetFocus();
  ASSERT_TRUE(glyph->IsFocused());
  EXPECT_EQ((std::vector<const ITexture*>{normal, focus}), Drawn(*glyph));
  glyph->KillFocus();
  EXPECT_EQ((std::vector<const ITexture*>{normal}), Drawn(*glyph));
}

// A layout Color replaces the kind's colours as a set, not one by one: with only hover given,
// pressed goes back to the normal colour and not to the kind's FFFF8000. Normal comes from the
// locale's default style, and disabled is grey although no kind or layout names it.
TEST_F(ButtonLookTest, CaptionColoursFromTheKindAndTheLayout) {
  locale.default_style.color = 0xFF112233u;
  const uint32_t normal = 0xFF112233u;
  const uint32_t grey = 0xFF808080u;
  // Each `control` string finishes the opening tag begun in the loop, closing it at once or adding
  // a Caption child and the end tag.
  const struct {
    const char* name;
    const char* control;
    bool caption;
    uint32_t hover, pressed, disabled;
  } cases[] = {
      {"the kind's caption and colours", R"(kind="0"/>)", true, 0xFFFFFF00u, 0xFFFF8000u, grey},
      {"a Caption child without Color keeps the kind's colours", R"(kind="0"><Caption string="x"/></Control>)", true,
       0xFFFFFF00u, 0xFFFF8000u, grey},
      {"a Caption child with Color", R"(kind="0"><Caption string="x"><Color hover="FF010203"/></Caption></Control>)",
       true, 0xFF010203u, normal, grey},
      {"a kind caption without Color", R"(kind="fade"/>)", true, normal, normal, grey},
      {"a kind without caption", R"(kind="bare"/>)", false, 0, 0, 0},
      {"a kind without caption and a layout Caption", R"(kind="bare"><Caption string="x"/></Control>)", true, normal,
       normal, grey},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto button = Make<CGuiButton>(std::string(R"(<Control type="BUTTON" id="B" left="100" top="100" )") + c.control);
    ASSERT_NE(nullptr, button);
    ASSERT_EQ(c.caption, button->GetCaption() != nullptr);
    // Without a caption there are no colours to compare; the zeros in that row are never read.
    if (!c.caption) continue;
    EXPECT_EQ(normal, button->GetCaptionColor(AGuiBaseButton::NORMAL));
    EXPECT_EQ(c.hover, button->GetCaptionColor(AGuiBaseButton::HOVER));
    EXPECT_EQ(c.pressed, button->GetCaptionColor(AGuiBaseButton::PRESSED));
    EXPECT_EQ(c.disabled, button->GetCaptionColor(AGuiBaseButton::DISABLED));
  }
  {
    SCOPED_TRACE("the second caption follows the state at once");
    // Disabled in the layout itself, so both captions have to be grey straight after creation,
    // with no frame run.
    auto button = Make<CGuiButton>(R"(<Control type="BUTTON" id="B" kind="0" enabled="false"/>)");
    ASSERT_NE(nullptr, button->GetCaption2());
    EXPECT_EQ(grey, button->GetCaption2()->GetStyle().color);
    EXPECT_EQ(grey, button->GetCaption()->GetStyle().color);
  }
}

TEST_F(ButtonLookTest, ColourFadesTakeTheKindsSteps) {
  // Black and opaque, so the red channel of a fade to white counts up from 0.
  locale.default_style.color = 0xFF000000u;
  {
    SCOPED_TRACE("0 steps change in the frame of the change");
    auto button = Make<CGuiButton>(R"(<Control type="BUTTON" id="B" kind="0" left="100" top="100"/>)");
    Frame(400, 400);
    // These steps are spelled out so that the test itself calls ProcessInput without an Update
    // after it: the colour must have reached its target with the state change.
    input.MoveTo(120, 120);
    input.Frame();
    dialog->ProcessInput(0.01f);
    EXPECT_EQ(AGuiBaseButton::HOVER, button->GetState());
    EXPECT_EQ(0xFFFFFF00u, button->GetCaption()->GetStyle().color);
  }
  {
    SCOPED_TRACE("5 steps: 51, 102, 153, then the target");
    // The layout caption brings its own hover colour, yet the number of steps is still the kind's
    // 5.
    auto button = Make<CGuiButton>(R"(<Control type="BUTTON" id="B" kind="fade" left="100" top="100">)"
                                   R"(<Caption string="ok"><Color hover="FFFFFFFF"/></Caption></Control>)");
    Frame(400, 400);
    // A fifth of 255 is 51, giving 51, 102 and 153 for the first three frames. The fourth lands on
    // the target, so 204 never shows, and the fifth confirms that the colour then rests.
    std::vector<uint32_t> reds;
    for (int i = 0; i < 5; ++i) {
      Frame(120, 120);
      reds.push_back(core::GetRed(button->GetCaption()->GetStyle().color));
    }
    EXPECT_EQ((std::vector<uint32_t>{51, 102, 153, 255, 255}), reds);
    EXPECT_EQ(0, button->GetColorAniLeft());
  }
}

// `left` counts the steps still to go: left equal to steps gives `from`, 0 gives `to`. With 4 of 5
// left a channel has covered 255 / 5 = 51, or 0x33. Halves are cut down, so 127.5 becomes 0x7F
// whether the channel rises or falls. Alpha blends like the others, and a `left` outside 0 to
// steps is held to the nearer end.
TEST_F(ButtonLookTest, LerpColorPerChannel) {
  const struct {
    uint32_t from, to;
    int left, steps;
    uint32_t expected;
  } cases[] = {
      {0xFF000000u, 0xFFFFFFFFu, 4, 5, 0xFF333333u},  {0xFF000000u, 0xFFFFFFFFu, 2, 5, 0xFF999999u},
      {0x00000000u, 0xFFFFFFFFu, 5, 5, 0x00000000u},  {0x00000000u, 0xFFFFFFFFu, 0, 5, 0xFFFFFFFFu},
      {0xFFFF0000u, 0xFF0000FFu, 1, 2, 0xFF7F007Fu},  {0x00000000u, 0xFFFFFFFFu, -5, 5, 0xFFFFFFFFu},
      {0xFFFFFFFFu, 0x00000000u, 10, 5, 0xFFFFFFFFu},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.expected, LerpColor(c.from, c.to, c.left, c.steps))
        << std::hex << c.from << " " << c.to << " " << std::dec << c.left << "/" << c.steps;
}

TEST_F(ButtonLookTest, AStateOutsideTheTableShowsNormalColours) {
  locale.default_style.color = 0xFF112233u;
  auto button = Make<CGuiButton>(R"(<Control type="BUTTON" id="B" kind="0" left="100" top="100"/>)");
  ASSERT_NE(nullptr, button->GetGlyph());
  // Starts from the pressed colour and sprite, so that normal ones afterwards prove a real change
  // and not a leftover.
  button->SetState(AGuiBaseButton::PRESSED);
  // The number is stored as given, and only the look falls back to normal. A negative state is
  // treated the same way below, and Update must cope with such a state as well.
  button->SetState(7);
  EXPECT_EQ(7, button->GetState());
  EXPECT_EQ(0xFF112233u, button->GetCaption()->GetStyle().color);
  EXPECT_EQ(button->GetGlyph()->GetNormal(), button->GetGlyph()->GetCurrent());
  button->Update(0.01f);
  button->SetState(-3);
  EXPECT_EQ(0xFF112233u, button->GetCaption()->GetStyle().color);
}

TEST_F(ButtonLookTest, AKindlessButtonOverAnImageLetsTheImageHaveTheClick) {
  dialog = MakeDialog(R"(<Control type="IMAGE" id="I" sprite="blue" left="100" top="100" order="1"/>)");
  // The null kind makes the constructor warn and leave the state at -1. The warning names ''
  // because the id is set only afterwards.
  auto kindless = std::make_shared<CGuiButton>(nullptr, 100.0f, 100.0f, &receiver, "");
  kindless->SetId("B");
  kindless->SetSize(40.0f, 40.0f);
  kindless->SetOrder(5);
  dialog->AddChild(kindless);
  EXPECT_EQ((std::vector<std::string>{"Button '': kind not set. Control ignored."}), Warnings());
  EXPECT_EQ(-1, kindless->GetState());
  Frame(400, 400);
  // This point is inside both controls: the image covers 100 to 116 and the button 100 to 140.
  // Only the image's events may be heard, although the button has the higher order.
  Frame(108, 108);
  Press(0);
  Frame(108, 108);
  Release(0);
  Frame(108, 108);
  EXPECT_EQ((std::vector<std::string>{"enter:I", "press:I", "release:I", "click:I"}), receiver.heard);
}

TEST_F(ButtonLookTest, TheButtonDrivesItsPanelGlyphAndCaptionsAndMovesThem) {
  auto button = Make<CGuiButton>(R"(<Control type="BUTTON" id="B" kind="0" left="100" top="100"/>)");
  ASSERT_NE(nullptr, button->GetPanel());
  ASSERT_NE(nullptr, button->GetGlyph());
  // The layout gives no size; 80 is the kind's width.
  EXPECT_FLOAT_EQ(80.0f, button->GetWidth());
  // The panel has no parent to move it, so the button must pass its own position and state on to
  // it, as it does for the glyph and captions.
  EXPECT_EQ(nullptr, button->GetPanel()->GetParent());
  button->SetState(AGuiBaseButton::PRESSED);
  EXPECT_EQ(AGuiBaseButton::PRESSED, button->GetGlyph()->GetState());
  button->SetPosition(150.0f, 120.0f);
  EXPECT_FLOAT_EQ(150.0f, button->GetPanel()->GetX());
  EXPECT_FLOAT_EQ(120.0f, button->GetGlyph()->GetY());
  // The kind's caption offset of 4 is added to the button's new x of 150.
  EXPECT_FLOAT_EQ(154.0f, button->GetCaption()->GetX());
}

}  // namespace
}  // namespace zant::test
