/*
 * Checks the parsers that turn the XML elements of interface parts into description records. Most
 * tests take the same path: a snippet goes through KindNode, a parser fills a record from the
 * node, and the fields are compared. Many records are filled beforehand or parsed into twice,
 * because the parsers differ in which old fields they overwrite and which they leave. Malformed
 * numbers and unknown words fall back to a default, while a missing required element or sprite
 * ends in a crash whose text FatalText returns.
 */
#include "utils/gui_parsers/GuiParsers.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/crush_exception.h"
#include "resources/GuiButtonDesc.h"
#include "resources/GuiCheckBoxDesc.h"
#include "resources/GuiGlyphDesc.h"
#include "resources/GuiIndicatorDesc.h"
#include "resources/GuiPanelDesc.h"
#include "resources/GuiProgressBarDesc.h"
#include "resources/GuiTrackBarDesc.h"
#include "support/RecordingLog.h"
#include "xml/CXmlFile.h"

namespace zant {
namespace {

using Strings = std::vector<std::string>;

// The first element the path selects in the snippet.
CXmlNode KindNode(const std::string& xml, const char* path) {
  // The string is the XML itself, not the name of a file.
  CXmlFile file(xml, true);
  return file.GetNode(path);  // the node keeps its document
}

// The label names the part or case, since a failure inside this helper would otherwise point only
// at the helper's own lines.
void ExpectRect(const core::rect& expected, const core::rect& actual, const std::string& what) {
  EXPECT_FLOAT_EQ(expected.left, actual.left) << what;
  EXPECT_FLOAT_EQ(expected.top, actual.top) << what;
  EXPECT_FLOAT_EQ(expected.right, actual.right) << what;
  EXPECT_FLOAT_EQ(expected.bottom, actual.bottom) << what;
}

void ExpectVec2(const core::vec2& expected, const core::vec2& actual, const std::string& what) {
  EXPECT_FLOAT_EQ(expected.x, actual.x) << what;
  EXPECT_FLOAT_EQ(expected.y, actual.y) << what;
}

// The text of the fatal report the parse ends with; "" when it returns.
template <class Desc, class Parse>
std::string FatalText(const std::string& xml, const char* path, Parse parse) {
  Desc desc;
  try {
    // The record is thrown away afterwards; only whether and how the parse failed matters here.
    parse(KindNode(xml, path), desc);
  } catch (const core::crush_exception& e) {
    return e.what();
  }
  return "";
}

// --- Words

TEST(GuiParserWordsTest, ButtonModesAreExactWords) {
  struct Case {
    const char* word;
    int mode;
    bool known;
  };
  // An unknown word still sets mode 0, the same as CLICK, so only the returned flag tells them
  // apart. The empty word counts as known.
  const Case cases[] = {{"CLICK", 0, true}, {"", 0, true},       {"LOCK", 2, true},   {"RADIO", 3, true},
                        {"lock", 0, false}, {"Radio", 0, false}, {" LOCK", 0, false}, {"PUSH", 0, false}};
  for (const Case& c : cases) {
    // Starts at a number that no row expects, which proves that the mode is written for unknown
    // words too.
    int mode = 7;
    EXPECT_EQ(c.known, ParseButtonMode(c.word, mode)) << c.word;
    EXPECT_EQ(c.mode, mode) << c.word;
  }
}

TEST(GuiParserWordsTest, ProgressTypesAreExactWords) {
  // There is no flag for an unknown word here: it becomes 0, like LINEAR. A trailing space is
  // enough to miss, and "3" is not taken as the number of a type.
  const std::pair<const char*, int> cases[] = {
      {"LINEAR", 0}, {"DISCRETE_SINGLE", 1}, {"DISCRETE_MULTIPLE", 2}, {"MULTI_IMAGE", 3},
      {"", 0},       {"multi_image", 0},     {"DISCRETE_SINGLE ", 0},  {"3", 0}};
  for (const auto& c : cases) EXPECT_EQ(c.second, ParseProgressType(c.first)) << c.first;
}

// --- Panels

TEST(GuiPanelParserTest, PartsTakeTheirTexRectSizeUnlessGiven) {
  struct Case {
    const char* attributes;
    core::rect rect;
    int flags;
    float width;
    float height;
  };
  // The attribute gives x, y, width and height, but the record keeps edges: "10 20 30 40" becomes
  // right 10 + 30 = 40 and bottom 20 + 40 = 60. Numbers may be parted by spaces or commas. A
  // horizontal flip is flag 1 and a vertical one flag 2, so both give 3.
  const Case cases[] = {
      {R"(tex_rect="10 20 30 40")", {10, 20, 40, 60}, 0, 30, 40},
      {R"(tex_rect="10,20,30,40" width="5")", {10, 20, 40, 60}, 0, 5, 40},
      {R"(tex_rect="10 20 30 40" height="7" h_flip="1")", {10, 20, 40, 60}, 1, 30, 7},
      {R"(v_flip="true")", {}, 2, 0, 0},
      {R"(h_flip="TRUE" v_flip="1")", {}, 3, 0, 0},
      {R"(h_flip="True")", {}, 0, 0, 0},                           // the wrapper's rule: "True" is not true
      {R"(tex_rect="1 2 3 4" width="x")", {1, 2, 4, 6}, 0, 0, 4},  // malformed number reads 0
  };
  for (const Case& c : cases) {
    GuiPanelPart part;
    ParsePanelPart(KindNode(std::string("<Top ") + c.attributes + "/>", "Top"), part);
    ExpectRect(c.rect, part.tex_rect, c.attributes);
    EXPECT_EQ(c.flags, part.flags) << c.attributes;
    EXPECT_FLOAT_EQ(c.width, part.width) << c.attributes;
    EXPECT_FLOAT_EQ(c.height, part.height) << c.attributes;
  }
}

TEST(GuiPanelParserTest, KindReadsEveryPieceAndGlassMarginsAsWritten) {
  GuiPanelDesc desc;
  ParsePanelKind(KindNode(R"(<Panel texture="frame.png">
      <Borders><Top tex_rect="0 0 8 4"/><Bottom tex_rect="0 4 8 4"/><Right tex_rect="8 0 4 8"/>
        <Left tex_rect="12 0 4 8" v_flip="1"/></Borders>
      <Corners><TopLeft tex_rect="0 8 4 4" offset="-1 -2"/><TopRight tex_rect="4 8 4 4"/>
        <BottomLeft tex_rect="8 8 4 4"/><BottomRight tex_rect="12 8 4 4" offset="3,4"/></Corners>
      <Glass tex_rect="1 2 3 4" margins="1 2 3 4" tiled="1"/>
      <Sound open="whoosh"/>
    </Panel>)",
                          "Panel"),
                 desc);
  EXPECT_EQ("frame.png", desc.texture);
  // Parsing stores only the texture's name; no texture is attached to the record yet.
  EXPECT_FALSE(desc.texture_ref);
  ExpectRect({0, 0, 8, 4}, desc.top.tex_rect, "top");
  ExpectRect({0, 4, 8, 8}, desc.bottom.tex_rect, "bottom");
  ExpectRect({8, 0, 12, 8}, desc.right.tex_rect, "right");
  ExpectRect({12, 0, 16, 8}, desc.left.tex_rect, "left");
  // Only the vertical flip is set on the left border, which is flag 2.
  EXPECT_EQ(2, desc.left.flags);
  ExpectVec2({-1, -2}, desc.top_left.offset, "top left");
  ExpectRect({4, 8, 8, 12}, desc.top_right.tex_rect, "top right");
  ExpectRect({8, 8, 12, 12}, desc.bottom_left.tex_rect, "bottom left");
  ExpectVec2({3, 4}, desc.bottom_right.offset, "bottom right");
  // The same four numbers: a rect as x, y, w, h, the margins as l, t, r, b.
  ExpectRect({1, 2, 4, 6}, desc.glass_rect, "glass rect");
  ExpectRect({1, 2, 3, 4}, desc.glass_margins, "glass margins");
  EXPECT_TRUE(desc.tiled);
  EXPECT_EQ("whoosh", desc.open_sound);
}

TEST(GuiPanelParserTest, KindWritesEveryFieldEvenOverAFilledRecord) {
  GuiPanelDesc desc;
  // Each old value differs from what an empty element should give, so a field the parser skipped
  // would show up below.
  desc.texture = "old";
  desc.top.tex_rect = {1, 1, 1, 1};
  desc.top.width = 9;
  desc.tiled = true;
  desc.open_sound = "old";
  desc.glass_margins = {5, 5, 5, 5};
  ParsePanelKind(KindNode("<Panel/>", "Panel"), desc);
  EXPECT_EQ("", desc.texture);
  ExpectRect({}, desc.top.tex_rect, "top");
  EXPECT_FLOAT_EQ(0.0f, desc.top.width);
  EXPECT_FALSE(desc.tiled);
  EXPECT_EQ("", desc.open_sound);
  ExpectRect({}, desc.glass_margins, "margins");
}

TEST(GuiPanelParserTest, BordersBesideTheKindElementArePickedUp) {
  // Child paths are searched from the kind's parent: content keeps them inside the kind.
  GuiPanelDesc desc;
  ParsePanelKind(
      KindNode(R"(<Panels><Panel kind="a"/><Borders><Top tex_rect="0 0 5 6"/></Borders></Panels>)", "Panels/Panel"),
      desc);
  // The selected Panel is empty, so a part 5 wide and 6 high can only come from the Borders
  // element beside it.
  ExpectRect({0, 0, 5, 6}, desc.top.tex_rect, "sibling top");
}

// --- Glyphs

TEST(GuiGlyphParserTest, ReadsSpritesModeAndSounds) {
  GuiGlyphDesc desc;
  // Set beforehand to show that a glyph without a Sound child leaves the record's sounds alone.
  desc.hover_sound = "kept";
  desc.pressed_sound = "kept";
  ParseGlyphKind(KindNode(R"(<Glyph width="20" height="x" mode="LOCK">
      <Sprite normal="n" hover="h" pressed="p" disabled="d" focus="f"/></Glyph>)",
                          "Glyph"),
                 desc);
  EXPECT_FLOAT_EQ(20.0f, desc.width);
  // The height "x" is malformed and reads as 0 without spoiling the width.
  EXPECT_FLOAT_EQ(0.0f, desc.height);
  EXPECT_EQ(LOCK, desc.mode);
  EXPECT_EQ(Strings({"n", "h", "p", "d", "f"}), Strings({desc.normal_sprite, desc.hover_sprite, desc.pressed_sprite,
                                                         desc.disabled_sprite, desc.focus_sprite}));
  // Without a Sound child the sounds stay.
  EXPECT_EQ("kept", desc.hover_sound);
  EXPECT_EQ("kept", desc.pressed_sound);

  // Parses over the same record. A Sound child that is present writes both sounds, so the missing
  // pressed attribute empties the old one, and the Sprite child clears the old focus sprite in the
  // same way. The unknown mode turns LOCK back into CLICK.
  ParseGlyphKind(KindNode(R"(<Glyph mode="bogus"><Sprite normal="n"/><Sound hover="a"/></Glyph>)", "Glyph"), desc);
  EXPECT_EQ(CLICK, desc.mode);
  EXPECT_EQ("a", desc.hover_sound);
  EXPECT_EQ("", desc.pressed_sound);
  EXPECT_EQ("", desc.focus_sprite);
}

TEST(GuiGlyphParserTest, PartIsReadOnlyWhenPresent) {
  GuiGlyphPart part;
  part.normal_sprite = "untouched";
  // A default-made node stands for a missing element: the answer is false and the part is not
  // touched.
  EXPECT_FALSE(ParseGlyphPart(CXmlNode(), part));
  EXPECT_EQ("untouched", part.normal_sprite);
  EXPECT_TRUE(ParseGlyphPart(KindNode(R"(<G offset="3 4"><Sprite normal="n"/></G>)", "G"), part));
  EXPECT_EQ("n", part.normal_sprite);
  ExpectVec2({3, 4}, part.offset, "offset");
}

TEST(GuiGlyphParserTest, StructuralMistakesAreFatal) {
  struct Case {
    const char* xml;
    const char* path;
    // A plain function pointer lets one table mix parsers for different record types. The lambdas
    // below convert to it only because they capture nothing.
    std::string (*parse)(const char* xml, const char* path);
    const char* text;
  };
  const auto glyph = [](const char* xml, const char* path) {
    return FatalText<GuiGlyphDesc>(xml, path, ParseGlyphKind);
  };
  const auto button = [](const char* xml, const char* path) {
    return FatalText<GuiButtonDesc>(xml, path, ParseButtonKind);
  };
  const auto track = [](const char* xml, const char* path) {
    return FatalText<GuiTrackBarDesc>(xml, path, ParseTrackBarKind);
  };
  const auto check = [](const char* xml, const char* path) {
    return FatalText<GuiCheckBoxDesc>(xml, path, ParseCheckBoxKind);
  };
  // The expected text is the condition of the check that failed, word for word, so rewording a
  // check in a parser breaks its rows here. An empty text means that the parse returned. Glyphs
  // nested in buttons and track bars go through the same checks as a glyph on its own, and a check
  // box tests Box before Check.
  const Case cases[] = {
      {"<Glyph/>", "Glyph", glyph, "sprite_node.IsValid()"},
      {R"(<Glyph><Sprites normal="n"/></Glyph>)", "Glyph", glyph, "sprite_node.IsValid()"},
      {R"(<Glyph><Sprite normal=""/></Glyph>)", "Glyph", glyph, "!desc.normal_sprite.empty()"},
      {R"(<Glyph><Sprite hover="h"/></Glyph>)", "Glyph", glyph, "!desc.normal_sprite.empty()"},
      {R"(<Glyph><Sprite normal="n"/></Glyph>)", "Glyph", glyph, ""},
      {R"(<Button><Glyph/></Button>)", "Button", button, "sprite_node.IsValid()"},
      {R"(<TrackBar><ThumbGlyph/></TrackBar>)", "TrackBar", track, "sprite_node.IsValid()"},
      {R"(<TrackBar><LeftGlyph><Sprite/></LeftGlyph></TrackBar>)", "TrackBar", track, "!desc.normal_sprite.empty()"},
      {R"(<CheckBox><Check/></CheckBox>)", "CheckBox", check, "box_node.IsValid()"},
      {R"(<CheckBox><Box/></CheckBox>)", "CheckBox", check, "check_node.IsValid()"},
      {R"(<CheckBox><Box/><Check/></CheckBox>)", "CheckBox", check, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(c.text, c.parse(c.xml, c.path)) << c.xml;
}

// --- Buttons

TEST(GuiButtonParserTest, ModePrecedence) {
  struct Case {
    const char* xml;
    int mode;
  };
  // The button's own attribute wins whenever it is present, even with an unknown word, which gives
  // CLICK. The glyph's mode counts only without that attribute, and CLICK is used when neither
  // says anything.
  const Case cases[] = {
      {R"(<Button><Glyph mode="LOCK"><Sprite normal="n"/></Glyph></Button>)", LOCK},
      {R"(<Button mode="RADIO"><Glyph mode="LOCK"><Sprite normal="n"/></Glyph></Button>)", RADIO},
      // Present though empty: the attribute's word, CLICK, over the glyph's LOCK.
      {R"(<Button mode=""><Glyph mode="LOCK"><Sprite normal="n"/></Glyph></Button>)", CLICK},
      {R"(<Button mode="junk"><Glyph mode="LOCK"><Sprite normal="n"/></Glyph></Button>)", CLICK},
      {R"(<Button mode="LOCK"/>)", LOCK},
      {R"(<Button/>)", CLICK},
  };
  for (const Case& c : cases) {
    GuiButtonDesc desc;
    // Not a valid mode, so a row passes only if the parser writes the field.
    desc.mode = 99;
    ParseButtonKind(KindNode(c.xml, "Button"), desc);
    EXPECT_EQ(c.mode, desc.mode) << c.xml;
  }
}

TEST(GuiButtonParserTest, CaptionColours) {
  struct Case {
    const char* caption;
    bool present;
    uint32_t hover;
    uint32_t pressed;
    uint32_t disabled;
  };
  // Hover and pressed default to 0 and disabled to the grey 0xFF808080. Colours are hexadecimal,
  // with or without 0x in front.
  const Case cases[] = {
      {"", false, 0, 0, 0xFF808080},
      {R"(<Caption string="ok"/>)", true, 0, 0, 0xFF808080},
      {R"(<Caption><Color hover="FF00FF00" pressed="0x11223344"/></Caption>)", true, 0xFF00FF00, 0x11223344,
       0xFF808080},
      {R"(<Caption><Color disabled="80FFFFFF"/></Caption>)", true, 0, 0, 0x80FFFFFF},
      // Unreadable colours keep their defaults.
      {R"(<Caption><Color hover="zz" disabled="nope"/></Caption>)", true, 0, 0, 0xFF808080},
  };
  for (const Case& c : cases) {
    GuiButtonDesc desc;
    // The old colours must give way to the defaults even when there is no Caption, as the first
    // row shows.
    desc.caption.hover_color = 0x12345678;
    desc.caption.disabled_color = 0x12345678;
    ParseButtonKind(KindNode(std::string("<Button>") + c.caption + "</Button>", "Button"), desc);
    EXPECT_EQ(c.present, desc.caption.present) << c.caption;
    EXPECT_EQ(c.hover, desc.caption.hover_color) << c.caption;
    EXPECT_EQ(c.pressed, desc.caption.pressed_color) << c.caption;
    EXPECT_EQ(c.disabled, desc.caption.disabled_color) << c.caption;
    EXPECT_FALSE(desc.caption2.present);
  }
}

TEST(GuiButtonParserTest, PartsSoundsAndSize) {
  GuiButtonDesc desc;
  ParseButtonKind(KindNode(R"(<Button>
      <Panel texture="t" offset="1 2"><Glass tex_rect="0 0 4 4"/></Panel>
      <Glyph width="30" height="12" offset="5 6"><Sprite normal="n"/><Sound hover="gh" pressed="gp"/></Glyph>
      <Caption string="go" style="big" offset="2 3"/><Caption2 string="sub"/>
    </Button>)",
                           "Button"),
                  desc);
  EXPECT_TRUE(desc.has_panel);
  EXPECT_EQ("t", desc.panel.texture);
  ExpectVec2({1, 2}, desc.panel_offset, "panel offset");
  EXPECT_TRUE(desc.has_glyph);
  ExpectVec2({5, 6}, desc.glyph_offset, "glyph offset");
  // Size from the glyph when both numbers are 0; sounds copied from the glyph.
  ExpectVec2({30, 12}, desc.size, "size");
  EXPECT_EQ("gh", desc.hover_sound);
  EXPECT_EQ("gp", desc.pressed_sound);
  EXPECT_EQ("go", desc.caption.label.string);
  EXPECT_EQ("big", desc.caption.label.style);
  ExpectVec2({2, 3}, desc.caption.offset, "caption offset");
  EXPECT_TRUE(desc.caption2.present);
  EXPECT_EQ("sub", desc.caption2.label.string);
  // The default when the attribute is missing.
  EXPECT_EQ(20, desc.color_ani_steps);

  GuiButtonDesc own;
  // This button has a width and a Sound child of its own, which decides what is still taken from
  // the glyph.
  ParseButtonKind(KindNode(R"(<Button width="50" color_ani_steps="4"><Glyph width="30" height="12">
      <Sprite normal="n"/><Sound hover="gh"/></Glyph><Sound pressed="bp"/></Button>)",
                           "Button"),
                  own);
  ExpectVec2({50, 0}, own.size, "own size");  // one number given: the glyph's size is not taken
  // The glyph's hover sound is not used to fill the gap: with a Sound child on the button, both
  // sounds come from that child.
  EXPECT_EQ("", own.hover_sound);
  EXPECT_EQ("bp", own.pressed_sound);
  EXPECT_EQ(4, own.color_ani_steps);

  GuiButtonDesc plain;
  // Without a Glyph and a Sound child nothing writes the sounds, so the old text stays, while the
  // part flags are written each time.
  plain.hover_sound = "stays";
  plain.has_panel = true;
  ParseButtonKind(KindNode("<Button/>", "Button"), plain);
  EXPECT_FALSE(plain.has_panel);
  EXPECT_FALSE(plain.has_glyph);
  EXPECT_EQ("stays", plain.hover_sound);
}

// --- Track bars

TEST(GuiTrackBarParserTest, ArrowsNeedBoth) {
  struct Case {
    const char* xml;
    bool arrows;
    const char* first;
    const char* second;
  };
  // The orientation picks the element names: LeftGlyph and RightGlyph for a horizontal bar,
  // TopGlyph and BottomGlyph for a vertical one. Names of the other orientation are not read, as
  // the last row shows. The first element fills the decrease arrow and the second the increase
  // arrow.
  const Case cases[] = {
      {R"(<TrackBar><LeftGlyph><Sprite normal="l"/></LeftGlyph><RightGlyph><Sprite normal="r"/></RightGlyph></TrackBar>)",
       true, "l", "r"},
      {R"(<TrackBar><LeftGlyph><Sprite normal="l"/></LeftGlyph></TrackBar>)", false, "l", ""},
      // The second is read only when the first exists.
      {R"(<TrackBar><RightGlyph><Sprite normal="r"/></RightGlyph></TrackBar>)", false, "", ""},
      {R"(<TrackBar vertical="1"><TopGlyph><Sprite normal="t"/></TopGlyph><BottomGlyph><Sprite normal="b"/></BottomGlyph></TrackBar>)",
       true, "t", "b"},
      {R"(<TrackBar vertical="1"><LeftGlyph><Sprite normal="l"/></LeftGlyph><RightGlyph><Sprite normal="r"/></RightGlyph></TrackBar>)",
       false, "", ""},
  };
  for (const Case& c : cases) {
    // A new record for each row, so an empty sprite name means that the arrow was never read.
    GuiTrackBarDesc desc;
    ParseTrackBarKind(KindNode(c.xml, "TrackBar"), desc);
    EXPECT_EQ(c.arrows, desc.has_arrows) << c.xml;
    EXPECT_EQ(c.first, desc.decrease_arrow.normal_sprite) << c.xml;
    EXPECT_EQ(c.second, desc.increase_arrow.normal_sprite) << c.xml;
  }
}

TEST(GuiTrackBarParserTest, BackAndThumb) {
  GuiTrackBarDesc desc;
  // Back and ThumbGlyph both have a margin and an offset, and these end up in separate fields of
  // the record.
  ParseTrackBarKind(KindNode(R"(<TrackBar width="200" height="20">
      <Back sprite="b" filled_sprite="f" width="180" height="8" margin="4 6" offset="10 6" tiled="1"
            empty_color="x"/>
      <ThumbGlyph margin="2" offset="0 -3" pressed_delay="0.25"><Sprite normal="t"/></ThumbGlyph>
    </TrackBar>)",
                             "TrackBar"),
                    desc);
  ExpectVec2({200, 20}, desc.size, "size");
  EXPECT_TRUE(desc.has_back);
  EXPECT_EQ("b", desc.back_sprite);
  EXPECT_EQ("f", desc.filled_sprite);
  ExpectVec2({180, 8}, desc.back_size, "back size");
  ExpectVec2({4, 6}, desc.margin, "margin");
  ExpectVec2({10, 6}, desc.back_offset, "back offset");
  EXPECT_TRUE(desc.tiled);
  EXPECT_EQ(0xFFFFFFFFu, desc.empty_color);  // unreadable: the default
  EXPECT_EQ(0xFFFFFFFFu, desc.filled_color);
  EXPECT_TRUE(desc.has_thumb);
  EXPECT_EQ("t", desc.thumb.normal_sprite);
  // A pair needs two numbers. The thumb's margin has only one and reads as zero, whereas the
  // margin "4 6" of Back is taken.
  ExpectVec2({0, 0}, desc.thumb_margin, "one number is too few");
  ExpectVec2({0, -3}, desc.thumb_offset, "thumb offset");
  // The attribute is in seconds and the record in milliseconds: 0.25 x 1000 = 250.
  EXPECT_EQ(250, desc.pressed_delay);
}

TEST(GuiTrackBarParserTest, PressedDelayInRangeIsKeptOutOfRangeTakesTheDefault) {
  struct Case {
    const char* attribute;
    int ms;
    bool warned;
  };
  // The product is truncated: 1.9999 s is 1999.9 ms and becomes 1999. Negative delays are in range
  // and kept. 3000000 s would be 3000000000 ms, more than a 32-bit int holds, so it takes the
  // default of 400 with a warning, as "nan" does. A malformed number reads as 0 and gives no
  // warning.
  const Case cases[] = {
      {"", 400, false},
      {R"(pressed_delay="0.25")", 250, false},
      {R"(pressed_delay="1.9999")", 1999, false},
      {R"(pressed_delay="-0.5")", -500, false},
      {R"(pressed_delay="x")", 0, false},  // malformed reads 0
      {R"(pressed_delay="nan")", 400, true},
      {R"(pressed_delay="1e30")", 400, true},
      {R"(pressed_delay="-1e30")", 400, true},
      {R"(pressed_delay="3000000")", 400, true},
  };
  for (const Case& c : cases) {
    // A new log for each row keeps one row's warning out of the next row's count.
    test::ScopedRecordingLog log;
    GuiTrackBarDesc desc;
    ParseTrackBarKind(KindNode(std::string("<TrackBar><ThumbGlyph ") + c.attribute +
                                   R"(><Sprite normal="t"/></ThumbGlyph></TrackBar>)",
                               "TrackBar"),
                      desc);
    EXPECT_EQ(c.ms, desc.pressed_delay) << c.attribute;
    EXPECT_EQ(c.warned ? 1u : 0u, log->Lines("Warning").size()) << c.attribute;
  }
}

TEST(GuiTrackBarParserTest, AbsentPartsClearTheirFlagsOnly) {
  GuiTrackBarDesc desc;
  desc.has_back = desc.has_thumb = desc.has_arrows = true;
  desc.back_sprite = "stays";
  ParseTrackBarKind(KindNode("<TrackBar/>", "TrackBar"), desc);
  EXPECT_FALSE(desc.has_back);
  EXPECT_FALSE(desc.has_thumb);
  EXPECT_FALSE(desc.has_arrows);
  // Old contents survive a missing part, so a reader has to look at the flag before using the
  // fields behind it.
  EXPECT_EQ("stays", desc.back_sprite);
}

// --- Progress bars

TEST(GuiProgressBarParserTest, ReadsTypeDiscretesCrestAndColours) {
  GuiProgressBarDesc desc;
  // An entry from an earlier parse, which must be gone afterwards.
  desc.discretes.push_back({"old", {}, {}});
  ParseProgressBarKind(KindNode(R"(<ProgressBar type="DISCRETE_MULTIPLE" width="100" height="10" fill_speed="0.5">
      <Discretes><Discrete sprite="d1" width="4" height="5" offset="1 1"/><Discrete sprite="d2"/></Discretes>
      <Crest sprite="" emitter="sparks" width="8" height="9" offset="-2 0">
        <Sizes><Stage percent="50" width="1" height="1"/><Stage percent="50" width="2" height="2"/>
               <Stage percent="100" width="3" height="3"/></Sizes></Crest>
      <Colors linear="1"><Stage percent="0" color="FF000000"/><Stage percent="0" color="FFFFFFFF"/>
                         <Stage percent="100" color="zz"/></Colors>
    </ProgressBar>)",
                                "ProgressBar"),
                       desc);
  EXPECT_EQ(progress_type::DISCRETE_MULTIPLE, desc.type);
  ExpectVec2({100, 10}, desc.size, "size");
  EXPECT_FLOAT_EQ(0.5f, desc.fill_speed);
  // The two new entries replaced the old one; appending would have given 3.
  ASSERT_EQ(2u, desc.discretes.size());
  EXPECT_EQ("d1", desc.discretes[0].sprite);
  ExpectVec2({4, 5}, desc.discretes[0].size, "discrete size");
  EXPECT_EQ("d2", desc.discretes[1].sprite);
  EXPECT_TRUE(desc.has_crest);
  EXPECT_TRUE(desc.crest_is_emitter);
  // The emitter's name goes into the same field as a sprite's would, and crest_is_emitter tells
  // the two apart. The sprite attribute is empty here.
  EXPECT_EQ("sparks", desc.crest);
  ExpectVec2({8, 9}, desc.crest_size, "crest size");
  EXPECT_FALSE(desc.crest_interpolate);
  // Sizes are keyed by percent, so the three stages at 50, 50 and 100 make two entries.
  ASSERT_EQ(2u, desc.crest_sizes.size());
  ExpectVec2({1, 1}, desc.crest_sizes[50], "the first stage of a percent is kept");
  EXPECT_TRUE(desc.linear_colors);
  ASSERT_EQ(2u, desc.colors.size());
  // Of the two colours given for 0 percent the first one is kept, as with the crest sizes.
  EXPECT_EQ(0xFF000000u, desc.colors[0]);
  // The unreadable colour still makes an entry, with the value 0. Button captions differ: there an
  // unreadable colour leaves the default.
  EXPECT_EQ(0u, desc.colors[100]);
  EXPECT_TRUE(desc.has_colors);
}

TEST(GuiProgressBarParserTest, ColoursAccumulateCrestSizesAreEmptiedOnlyWithACrest) {
  GuiProgressBarDesc desc;
  ParseProgressBarKind(KindNode(R"(<ProgressBar><Crest sprite="c"><Sizes><Stage percent="10"/></Sizes></Crest>
      <Colors><Stage percent="10" color="FF111111"/></Colors></ProgressBar>)",
                                "ProgressBar"),
                       desc);
  // With only a sprite given, the same crest field holds a sprite's name.
  EXPECT_FALSE(desc.crest_is_emitter);
  EXPECT_EQ("c", desc.crest);
  // Parses into the same record again, this time without a Crest and with one percent already
  // known.
  ParseProgressBarKind(KindNode(R"(<ProgressBar><Colors><Stage percent="10" color="FF222222"/>
      <Stage percent="20" color="FF333333"/></Colors></ProgressBar>)",
                                "ProgressBar"),
                       desc);
  // Colours are not emptied: the first colour of a percent wins across parses too.
  EXPECT_EQ(0xFF111111u, desc.colors[10]);
  // Percent 10 from the first parse and percent 20 from the second.
  EXPECT_EQ(2u, desc.colors.size());
  // No Crest: the crest's fields stay, its flag goes.
  EXPECT_FALSE(desc.has_crest);
  EXPECT_EQ(1u, desc.crest_sizes.size());
  // A Crest is present but has no Sizes, so the entry left from the first parse is removed.
  ParseProgressBarKind(KindNode(R"(<ProgressBar><Crest sprite="c"/></ProgressBar>)", "ProgressBar"), desc);
  EXPECT_TRUE(desc.crest_sizes.empty());

  // Needs a new record, because the colours gathered above would keep the map from being empty.
  GuiProgressBarDesc empty;
  ParseProgressBarKind(KindNode(R"(<ProgressBar type="bogus"/>)", "ProgressBar"), empty);
  EXPECT_EQ(progress_type::LINEAR, empty.type);
  EXPECT_FALSE(empty.has_colors);
  EXPECT_FALSE(empty.linear_colors);
}

// --- Check boxes

TEST(GuiCheckBoxParserTest, PartsAndSounds) {
  GuiCheckBoxDesc desc;
  // Old sounds to be overwritten. The glyph parser would leave them alone when there is no Sound
  // child.
  desc.hover_sound = desc.pressed_sound = "old";
  ParseCheckBoxKind(KindNode(R"(<CheckBox><Box sprite="b" width="16" height="17" offset="1 2"/>
      <Check sprite="c" width="10" height="11" offset="3 4"/></CheckBox>)",
                             "CheckBox"),
                    desc);
  EXPECT_EQ("b", desc.box_sprite);
  ExpectVec2({16, 17}, desc.box_size, "box size");
  ExpectVec2({1, 2}, desc.box_offset, "box offset");
  EXPECT_EQ("c", desc.check_sprite);
  ExpectVec2({10, 11}, desc.check_size, "check size");
  ExpectVec2({3, 4}, desc.check_offset, "check offset");
  // Without a Sound child both sounds are emptied.
  EXPECT_EQ("", desc.hover_sound);
  EXPECT_EQ("", desc.pressed_sound);

  // Box and Check are required elements, but they may be empty; the parse still goes through.
  ParseCheckBoxKind(KindNode(R"(<CheckBox><Box/><Check/><Sound hover="h" pressed="p"/></CheckBox>)", "CheckBox"), desc);
  EXPECT_EQ("h", desc.hover_sound);
  EXPECT_EQ("p", desc.pressed_sound);
}

// --- Indicators

TEST(GuiIndicatorParserTest, StatesBySlot) {
  GuiIndicatorDesc desc;
  ParseIndicatorKind(KindNode(R"(<Indicator>
      <State index="0" offset="1 2"><Text string="n" wind_speed="3" wind_time="0.5" offset="4 4"/></State>
      <State index="3" visible_when_zero="0"><Icon sprite="i" width="5" height="6"/>
        <ProgressBar kind="bar" width="7" height="8"/></State>
    </Indicator>)",
                              "Indicator"),
                     desc);
  // Slots are addressed by index, not by position: the highest index is 3, so two State children
  // need four slots.
  ASSERT_EQ(4u, desc.states.size());
  const GuiIndicatorStateDesc& first = desc.states[0];
  EXPECT_TRUE(first.defined);
  ExpectVec2({1, 2}, first.offset, "offset");
  EXPECT_TRUE(first.has_text);
  EXPECT_EQ("n", first.text.string);
  EXPECT_FLOAT_EQ(3.0f, first.wind_speed);
  EXPECT_FLOAT_EQ(0.5f, first.wind_time);
  EXPECT_FALSE(first.has_icon);
  EXPECT_TRUE(first.visible_when_zero);
  // The gaps between the given indices are filled with default states: not defined, yet visible at
  // zero, since that is the default when nothing says otherwise.
  for (int slot : {1, 2}) {
    EXPECT_FALSE(desc.states[slot].defined) << slot;
    EXPECT_TRUE(desc.states[slot].visible_when_zero) << slot;
  }
  const GuiIndicatorStateDesc& last = desc.states[3];
  EXPECT_FALSE(last.visible_when_zero);
  EXPECT_TRUE(last.has_icon);
  EXPECT_EQ("i", last.icon_sprite);
  ExpectVec2({5, 6}, last.icon_size, "icon size");
  EXPECT_TRUE(last.has_progress);
  // The state keeps only the name of the progress bar's kind, with a size of its own.
  EXPECT_EQ("bar", last.progress_kind);
  ExpectVec2({7, 8}, last.progress_size, "progress size");
  EXPECT_FALSE(last.has_text);
}

TEST(GuiIndicatorParserTest, ALaterStateOfTheSameIndexOverwritesWhatItReads) {
  GuiIndicatorDesc desc;
  // Both states name slot 1. The second one has an Icon but no Text, so it shows which fields of
  // the first survive.
  ParseIndicatorKind(KindNode(R"(<Indicator>
      <State index="1"><Text string="a"/><Icon sprite="i"/></State>
      <State index="1"><Icon sprite="j"/></State>
    </Indicator>)",
                              "Indicator"),
                     desc);
  ASSERT_EQ(2u, desc.states.size());  // two State children, then index 1 fits
  const GuiIndicatorStateDesc& state = desc.states[1];
  EXPECT_FALSE(state.has_text);       // the flags take "child present"
  EXPECT_EQ("a", state.text.string);  // what the later one did not read stays
  EXPECT_EQ("j", state.icon_sprite);
  // No child names index 0, so this slot exists but stays undefined.
  EXPECT_FALSE(desc.states[0].defined);
}

TEST(GuiIndicatorParserTest, NegativeIndexIsIgnoredWithAWarning) {
  test::ScopedRecordingLog log;
  GuiIndicatorDesc desc;
  // Three State children: one with an index below the range, one whose index is not a number, and
  // one that fits.
  ParseIndicatorKind(KindNode(R"(<Indicator><State index="-1"><Icon sprite="x"/></State><State index="abc"/>
      <State index="2"/></Indicator>)",
                              "Indicator"),
                     desc);
  // The ignored state does not shift the others: index 2 still needs three slots.
  ASSERT_EQ(3u, desc.states.size());
  EXPECT_TRUE(desc.states[0].defined);  // "abc" reads as 0
  EXPECT_FALSE(desc.states[1].defined);
  EXPECT_TRUE(desc.states[2].defined);
  // The only icon belonged to the ignored state, so it must not turn up in another slot.
  for (const GuiIndicatorStateDesc& state : desc.states) EXPECT_FALSE(state.has_icon);
  // There is exactly one warning; the malformed index "abc" is taken as 0 without one.
  EXPECT_EQ(Strings({"Error: indicator state index -1 out of range, state ignored."}), log->Lines("Warning"));
}

}  // namespace
}  // namespace zant
