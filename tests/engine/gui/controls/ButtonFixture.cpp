/*
 * Builds the shared artwork in the order its parts refer to each other: the PNG files come first,
 * then texture and sprite aliases over them, then the glyph and button kinds that name those
 * aliases. Everything is done in the constructor, so a test body can create controls by kind name
 * straight away.
 */
#include "ButtonFixture.h"

namespace zant::test {

ButtonTest::ButtonTest() {
  AddPng("blue.png", 16, 16, kFixtureBlue);
  AddPng("green.png", 16, 16, kFixtureGreen);
  AddPng("red.png", 16, 16, kFixtureRed);
  // No sprite alias is made for this one: the button kinds name the file itself in their Panel
  // element.
  AddPng("panel.png", 16, 16, 0xFF808080u);
  LoadGraphics(R"(<Texture alias="blue" file="blue.png"><Sprite alias="blue" rect="0 0 16 16"/></Texture>)"
               R"(<Texture alias="green" file="green.png"><Sprite alias="green" rect="0 0 16 16"/>)"
               R"(<Sprite alias="blink" rect="0 0 8 8" frames="2" frames_in_row="2" ticks_per_frame="3"/>)"
               R"(</Texture>)"
               R"(<Texture alias="red" file="red.png"><Sprite alias="red" rect="0 0 16 16"/></Texture>)");
  // Kind "0" gives each of normal, hover and pressed its own sprite; "plain" and "animated" leave
  // states out to exercise the fallbacks. "0" and "fade" differ in color_ani_steps, 0 against 5.
  LoadKinds(
      R"(<Glyphs>)"
      R"(<Glyph kind="0" width="40" height="40" mode="CLICK"><Sprite normal="blue" hover="green" pressed="red"/>)"
      R"(<Sound hover="hover" pressed="press"/></Glyph>)"
      R"(<Glyph kind="plain" width="40" height="40"><Sprite normal="blue" focus="red"/></Glyph>)"
      R"(<Glyph kind="animated" width="40" height="40"><Sprite normal="blue" hover="blink"/></Glyph>)"
      R"(</Glyphs><Buttons>)"
      R"(<Button kind="0" width="80" height="40" color_ani_steps="0">)"
      R"(<Panel texture="panel.png"><Glass tex_rect="0 0 16 16"/></Panel>)"
      R"(<Glyph><Sprite normal="blue" hover="green" pressed="red"/></Glyph>)"
      R"(<Caption string="ok" offset="4 4"><Color hover="FFFFFF00" pressed="FFFF8000"/></Caption>)"
      R"(<Caption2 string="two"/><Sound hover="hover" pressed="press"/></Button>)"
      R"(<Button kind="fade" width="80" height="40" color_ani_steps="5">)"
      R"(<Glyph><Sprite normal="blue" hover="green" pressed="red"/></Glyph>)"
      R"(<Caption string="ok"/></Button>)"
      R"(<Button kind="bare" width="80" height="40"><Panel texture="panel.png"><Glass tex_rect="0 0 16 16"/></Panel>)"
      R"(</Button>)"
      R"(</Buttons>)");
}

}  // namespace zant::test
