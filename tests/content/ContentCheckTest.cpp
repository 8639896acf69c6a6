// The content check's rules: a small content set that keeps every rule, then one damage
// per rule, each giving that rule's finding and no other.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>

#include "ContentCheck.h"
#include "PngWriter.h"
#include "tests/support/BuildTreePath.h"

namespace zant::content {
namespace {

// Builds just enough of a PNG for its size to be read: the 8-byte signature, the start of the IHDR
// chunk, then width and height. FakePng(16, 8) gives 32 bytes, of which bytes 16 to 23 are 00 00
// 00 10 00 00 00 08. There is no pixel data, so a sprite whose texels matter to a rule has to lie
// on AperturePng's image instead.
std::string FakePng(int width, int height) {
  // The 8-byte PNG signature. The hex escapes end where they should because P and the backslash
  // are not hex digits; a digit or a letter from a to f right after one would be swallowed into
  // it.
  std::string png = "\x89PNG\r\n\x1a\n";
  // The chunk's length, 13 as a big-endian number, and its type. The count of 8 has to be given:
  // the literal starts with zero bytes, and the constructor without a length would stop at the
  // first one and add nothing.
  png += std::string("\0\0\0\x0dIHDR", 8);
  // PNG stores its numbers with the high byte first, so the shift runs 24, 16, 8, 0. A width of 16
  // becomes 00 00 00 10.
  for (int v : {width, height})
    for (int shift = 24; shift >= 0; shift -= 8) png += static_cast<char>((v >> shift) & 0xFF);
  // Eight zero bytes stand for the five header bytes after the sizes and part of the checksum.
  // They are filler, so only the sizes carry meaning.
  return png + std::string(8, '\0');
}

// 16 × 8: on the left an 8 × 8 opening sprite (opaque border, clear inside), on the right
// nothing.
std::string AperturePng() {
  // Starts from an opaque white image: 16 × 8 texels of 4 bytes are 512 bytes, all 0xFF. The loop
  // below then only has to take alpha away.
  tools::BgraImage image{16, 8, std::vector<uint8_t>(16 * 8 * 4, 0xFF)};
  // Alpha is the fourth byte of a BGRA texel, hence the + 3; the colours stay white. In the left
  // half x and y from 1 to 6 are cleared, 36 texels, which leaves a border of 28 opaque ones. The
  // damages lean on this shape: a rect at x = 8 sees only clear texels, one at x = 4 has its right
  // edge at x = 11 in the clear half, and one at x = 12 would end at 20, outside the 16 texels of
  // width.
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 16; ++x)
      if (x >= 8 || (x > 0 && x < 7 && y > 0 && y < 7)) image.bgra[(static_cast<size_t>(y) * 16 + x) * 4 + 3] = 0;
  std::string png;
  // EXPECT and not ASSERT, because a fatal assertion returns without a value and so compiles only
  // in a function that returns void.
  EXPECT_TRUE(tools::EncodePng(image, png));
  return png;
}

// Makes one language block. Each call gives the same fonts, styles and strings, so every alias
// exists in both languages of the fixture. The language is also written as a comment right behind
// the styles: the style lines are otherwise identical, and this marker is what lets a damage pick
// the German or the English one.
std::string Locale(const std::string& language) {
  // Styles name their font by the index in the block's own Fonts list, here 0; the font-index
  // damage asks for 5, which the list lacks. The clock string holds a single %s for the page's
  // TIMEWINDER control, and the time-winder-string damages turn it into %d or drop it.
  return "  <Locale alias=\"" + language +
         "\">\n"
         "    <Fonts><Font alias=\"f\" index=\"0\"/></Fonts>\n"
         "    <Styles><Default font=\"0\" height=\"19\"/><Style alias=\"body\" font=\"0\" height=\"19\"/>"
         "<!--" +
         language +
         "--></Styles>\n"
         "    <Strings><Default>?</Default><String alias=\"hello\">hi</String>"
         "<String alias=\"clock\">at %s</String></Strings>\n"
         "  </Locale>\n";
}

// The undamaged content set, path to bytes, built anew on every call so that a test can change its
// copy freely. The files are tied together by a few short aliases: sprites s and g, sample click,
// string hello, style body, and two emitters, of which trail ends by itself and spin loops. The
// damages find their place by exact text, first match in the file, so an edit here, even to
// spacing or the order of attributes, has to be checked against kDamages.
std::map<std::string, std::string> Base() {
  // The numbers are chosen to fit exactly. Sprite g has two 8 × 8 frames in a row, 16 texels, the
  // full width of t.png, so the grid damage with three frames needs 24 and runs over. The particle
  // frames are 16 × 8 like d.png. The samples share one file but not one group: waves is in 4 for
  // the intro, bells in 5 for the outro, and click has none, which is what the intro-group damages
  // swap around.
  return {
      {"Settings/graphics.xml",
       "<ResourceScript><Texture alias=\"t\" file=\"Textures/t.png\">"
       "<Sprite alias=\"s\" rect=\"0 0 8 8\" color=\"0xFFFFFFFF\"/>"
       "<Sprite alias=\"g\" rect=\"0 0 8 8\" frames=\"2\" frames_in_row=\"2\"/>"
       "</Texture><Texture alias=\"ap\" file=\"Textures/ap.png\"><Sprite alias=\"aperture\" rect=\"0 0 8 8\"/>"
       "<Sprite alias=\"cup\" rect=\"0 0 8 8\"/></Texture></ResourceScript>"},
      {"Textures/t.png", FakePng(16, 8)},
      {"Textures/ap.png", AperturePng()},
      {"Settings/fonts.xml",
       "<ResourceScript><Font alias=\"f\" texture=\"Fonts/f.png\"><Line y_top=\"0\" y_bottom=\"8\" x_right=\"8\">"
       "<Letter ascii=\"65\" pos_x=\"0\"/></Line></Font></ResourceScript>"},
      {"Fonts/f.png", FakePng(8, 8)},
      {"Settings/samples.xml",
       "<ResourceScript><Sample alias=\"click\" file=\"Sounds/click.wav\"/>"
       "<Sample alias=\"waves\" file=\"Sounds/click.wav\" group=\"4\"/>"
       "<Sample alias=\"bells\" file=\"Sounds/click.wav\" group=\"5\"/></ResourceScript>"},
      {"Sounds/click.wav", "RIFF"},
      {"Settings/musics.xml",
       "<ResourceScript><Music alias=\"gallery_theme\" file=\"Music/m.ogg\" volume=\"80\"/>"
       "<Music alias=\"splash_music\" file=\"Music/m.ogg\" volume=\"70\"/>"
       "<Music alias=\"intro_music\" file=\"Music/m.ogg\" volume=\"70\"/></ResourceScript>"},
      {"Music/m.ogg", "OggS"},
      {"Settings/particles.xml",
       "<ResourceScript><Particles><Magic texture_folder=\"Particles/\"><Data file=\"Particles/e.xml\"/>"
       "</Magic></Particles></ResourceScript>"},
      {"Particles/e.xml",
       "<ParticleFile><Emitter name=\"trail\"><Layer><ParticleType name=\"p\" frame_size=\"16 8\">"
       "<Frame file=\"d.png\"/></ParticleType></Layer></Emitter>"
       "<Emitter name=\"spin\" loop=\"true\"><Layer><ParticleType name=\"q\" frame_size=\"16 8\">"
       "<Frame file=\"d.png\"/></ParticleType></Layer></Emitter></ParticleFile>"},
      {"Particles/d.png", FakePng(16, 8)},
      {"Settings/locales.xml",
       "<ResourceScript default_locale=\"en\">\n" + Locale("en") + Locale("de") + "</ResourceScript>"},
      {"Settings/controls.xml",
       "<ResourceScript>"
       "<Panels><Panel kind=\"0\" texture=\"t\"><Glass tex_rect=\"0 0 8 8\" margins=\"1 1 -1 -1\" tiled=\"0\"/>"
       "</Panel></Panels>"
       "<Glyphs><Glyph kind=\"0\"><Sprite normal=\"s\"/><Sound hover=\"click\"/></Glyph></Glyphs>"
       "<ProgressBars><ProgressBar kind=\"0\" type=\"LINEAR\"/></ProgressBars>"
       "<CheckBoxes><CheckBox kind=\"0\"><Box sprite=\"s\"/><Check sprite=\"s\"/></CheckBox></CheckBoxes>"
       "<Indicators><Indicator kind=\"0\"><State index=\"0\"><Text string=\"hello\" style=\"body\"/>"
       "<ProgressBar kind=\"0\"/></State></Indicator></Indicators>"
       "</ResourceScript>"},
      {"Settings/cursors.xml",
       "<ResourceScript><Cursor alias=\"default\" sprite=\"s\" system=\"ARROW\"/>"
       "<Cursor alias=\"trail\" sprite=\"s\" emitter=\"trail\"/>"
       "<Cursor alias=\"held\" sprite=\"s\" system=\"NONE\"/></ResourceScript>"},
      {"Video/clip.ogv", "OggS"},
      {"Meshes/box.obj", "v 0 0 0"},
      {"Meshes/frame.obj", "v 0 0 0"},
      {"Settings/Scenes/page.xml",
       "<Scene><Dialog id=\"d\">"
       "<Control type=\"IMAGE\" id=\"im\" video=\"Video/clip.ogv\"/><Control type=\"IMAGE\" id=\"s\" video=\"\"/>"
       "<Control type=\"VIDEO\" id=\"v\" video=\"Video/clip.ogv\"/>"
       "<Control type=\"SCROLL3D\" id=\"m\" mesh=\"Meshes/box.obj\" frame_mesh=\"Meshes/frame.obj\" "
       "reference_mesh=\"Meshes/box.obj\"/>"
       "<Transformation><TransformNode frames_to_next=\"10\"/><TransformNode width_factor=\"1\"/></Transformation>"
       "<Control type=\"BUTTONGROUP\" id=\"a\" order=\"0\"><Item/></Control><Control type=\"LABEL\" id=\"b\" "
       "string=\"hello\"/>"
       "<Picture><Layer><Item type=\"sprite\" alias=\"s\"/></Layer></Picture>"
       "<Control type=\"TIMEWINDER\" id=\"w\" string=\"clock\"/>"
       "<Control type=\"PROGRESSBAR\" id=\"bar\" kind=\"0\"/><Control type=\"PROGRESSEMITTER\" id=\"pe\" "
       "progress_bar_id=\"bar\"/>"
       "<Control type=\"BEAM\" id=\"beam\"><Appear emitter=\"trail\" time=\"1\"/></Control>"
       "<Control type=\"CIRCLEPROGRESSBAR\" id=\"c\" angles=\"0 360\" discret_angle=\"10\"/>"
       "<Control type=\"TROPHY\" id=\"tr\"><Sprites enabled=\"s\" hover_enabled=\"cup\" "
       "hover_disabled=\"cup\"/></Control>"
       "</Dialog>"
       "<Fireworks dest_rect=\"0 0 10 10\"><Firework emitter=\"trail\"/></Fireworks>"
       "<Effects><Tint duration=\"1\"><Color t=\"0\" color=\"0xff336699\"/>"
       "<Color t=\"1\" a=\"ff\" r=\"33\" g=\"0x66\" b=\"9\"/></Tint></Effects>"
       "</Scene>"},
      // The splash: its music, its dialogs, and the list of items it names.
      {"Settings/Scenes/Splash/splash.xml",
       "<Splash><Music alias=\"splash_music\" volume=\"80\" fade_time=\"1\"/>"
       "<SplashDialog id=\"splash\" script=\"Settings/Scenes/Splash/list.xml\">"
       "<Control type=\"IMAGE\" id=\"ID_IMAGE\" sprite=\"s\"/>"
       "<Control type=\"VIDEO\" id=\"ID_VIDEO\" video=\"Video/clip.ogv\"/></SplashDialog>"
       "<InitDialog id=\"init\" sound=\"click\" fade_time=\"0.3\">"
       "<Control type=\"PROGRESSBAR\" id=\"ID_PROGRESS\" kind=\"0\"/></InitDialog></Splash>"},
      {"Settings/Scenes/Splash/list.xml",
       "<Splashes><Splash duration=\"1\"><Image file=\"Textures/t.png\"/><Video file=\"Video/clip.ogv\"/>"
       "<Sound file=\"Sounds/click.wav\"/></Splash><Splash><Image file=\"\"/></Splash></Splashes>"},
      // The intro and outro: a picture, a label, their music and samples, an effect on an event.
      {"Settings/Scenes/Common/intro_dialog.xml",
       "<Dialogs><IntroDialog id=\"intro\"><Picture id=\"p\"><Layer><Item type=\"sprite\" alias=\"s\"/></Layer>"
       "</Picture><Control type=\"LABEL\" id=\"l\" string=\"hello\"/><Timeline>"
       "<Event type=\"play_music\"><Music alias=\"intro_music\" volume=\"80\"/></Event>"
       "<Event type=\"play_sound\"><Sample alias=\"waves\"/></Event>"
       "<Event type=\"fade\" ids=\"p\" from=\"1\" to=\"0\" duration=\"1\"/>"
       "<Event type=\"transform\" ids=\"p\"><Transformation duration=\"1\"><Transparency>"
       "<Point t=\"0\" alpha=\"0\"/><Point t=\"1\" alpha=\"1\"/></Transparency></Transformation></Event>"
       "</Timeline></IntroDialog></Dialogs>"},
      // The shared dialogs: the top panel's emitters and sounds, the pause's test sound, a help
      // clip and label, the tutorial's highlight.
      {"Settings/Scenes/Common/common_dialogs.xml",
       "<Dialogs><GameTopPanel id=\"top\">"
       "<Control type=\"EMITTER\" id=\"ID_ADD_LIFE\" emitter=\"trail\" mode=\"FIXEDSTART\"/>"
       "<Control type=\"EMITTER\" id=\"ID_TROPHY_ROOM_GLARE\" emitter=\"trail\"/>"
       "<Control type=\"EMITTER\" id=\"ID_TROPHY_ROOM_BLINK\" emitter=\"trail\"/>"
       "<Control type=\"EMITTER\" id=\"ID_RESOURCE_MULTIPLIER_EM_1\" emitter=\"spin\" mode=\"LOOP\"/>"
       "<Settings><Danger sound=\"click\"/><TrophyButton glare_sound=\"click\"/>"
       "<TrophyButtonBlink sound=\"click\"/></Settings>"
       "<Sounds multiplier_blink=\"click\" multiplier_hide=\"click\"/></GameTopPanel>"
       "<PauseDialog id=\"pause\"><Settings test_sound=\"click\"/></PauseDialog>"
       "<HelpDialog id=\"help\"><Control type=\"VIDEO\" id=\"ID_VIDEO_1\" video=\"Video/clip.ogv\"/>"
       "<Control type=\"LABEL\" id=\"ID_TITLE\" string=\"hello\"/></HelpDialog>"
       "<TutorialHintDialog id=\"tutorial\"><Settings highlight_emitter=\"spin\"/></TutorialHintDialog>"
       "<EpochSelectorDialog id=\"epochs\"><Settings><NewEpoch appear_emitter=\"trail\" appear_sound=\"click\"/>"
       "<CurEpoch fire_emitter=\"spin\"/></Settings>"
       "<SoundTheme><Music alias=\"intro_music\" volume=\"70\"/></SoundTheme></EpochSelectorDialog>"
       "<MoreGamesDialog id=\"more\"><Settings link_to_site=\"https://site.example.invalid/\"/></MoreGamesDialog>"
       "<MoreGamesDialogPageOne id=\"page\"><Control type=\"GLYPH\" id=\"ID_GAME_1\""
       " url=\"https://game.example.invalid/one?from=menu\"/></MoreGamesDialogPageOne>"
       "</Dialogs>"},
      {"Settings/Scenes/Common/outro_dialog.xml",
       "<Dialogs><OutroDialog id=\"outro\"><Timeline><Event type=\"play_sound\"><Sample alias=\"bells\"/></Event>"
       "</Timeline></OutroDialog></Dialogs>"},
      // The game's settings files, with an alias of each kind they name.
      {"Settings/Scenes/Game/game_settings.xml",
       "<GameSettings><Common chain_combo_sound=\"click\"><LevelStart emitter=\"trail\" sound=\"click\"/>"
       "<Selections selected_cell_sprite=\"s\"/><ScoreFlyingCompoundEmitter base_alias=\"trail\">"
       "<Digits><Digit alias=\"g\"/></Digits></ScoreFlyingCompoundEmitter>"
       "<FallSounds><FallSound alias=\"click\"/></FallSounds>"
       "<HeatFieldFrame sound_heating=\"click\" sound_fire_start=\"click\" sound_fire_end=\"click\"/>"
       "<AvailMoveHint horizontal_emitter=\"trail\" vertical_emitter=\"trail\"/>"
       "<FieldAppear><Appear ani_file=\"Meshes/scroll.b3d\" bounding_box_file=\"Meshes/scroll_frame.obj\""
       " plane_file=\"Meshes/scroll_plane.obj\" back_texture=\"s\"/></FieldAppear>"
       "</Common></GameSettings>"},
      {"Meshes/scroll.b3d", "BB3D"},
      {"Meshes/scroll_frame.obj", "v 0 0 0"},
      {"Meshes/scroll_plane.obj", "v 0 0 0"},
      // The default hiscores: a name the game translates, and a level nobody holds.
      {"Settings/hiscores.xml",
       "<Hiscores><Adventure><Level name=\"hello\"/><Level name=\"\"/></Adventure>"
       "<Blitz><Difficulty id=\"1\"><User name=\"hello\"/></Difficulty></Blitz></Hiscores>"},
      {"Settings/Scenes/Game/bonuses.xml",
       "<Bonuses><Common bonus_unselect_sound=\"click\"/><Hammer cursor=\"held\" expl_alias=\"s\"/>"
       "<Bomb expl_alias=\"trail\"/><Star expl_alias=\"trail\"/>"
       "<LastChance expl_alias=\"trail\"><Splash emitter=\"trail\"/></LastChance>"
       "<Magnifier><ResourceFlight1 emitter=\"trail\"/><ResourceFlight2 emitter=\"trail\"/>"
       "<ResourceFlight3 emitter=\"trail\"/></Magnifier></Bonuses>"},
      // The field objects' looks, with an alias of each kind their items and states name.
      {"Settings/Scenes/Game/field_balls.xml",
       "<Balls><Ball type=\"1\" default_sprite=\"s\" default_emitter=\"trail\"><State name=\"DEFAULT\"/>"
       "<State name=\"SELECT\" sprite_2=\"g\" switch_sound=\"click\" switch_effect=\"trail\"/></Ball></Balls>"},
      {"Settings/Scenes/Game/field_locks.xml",
       "<Locks><Lock type=\"1\"><State name=\"DEFAULT\" sprite=\"s\"/>"
       "<State name=\"EXPLOSION\" emitter=\"trail\" switch_effect=\"s\"/></Lock></Locks>"},
      {"Settings/Scenes/Game/field_tiles.xml",
       "<Tiles><Tile type=\"1\" default_sprite=\"s\"><State name=\"DEFAULT\"/>"
       "<State name=\"GLOW\" sprite_2=\"g\" switch_effect=\"trail\"/></Tile></Tiles>"},
  };
}

// Runs the whole check over an in-memory content set and returns its findings; the tests on the
// fixture all go through here. The list of unnamed files is copied out only when a caller passes a
// place for it. By default one program emitter is declared, trail, which the fixture's particle
// file holds.
std::vector<Finding> Check(const std::map<std::string, std::string>& files, std::vector<std::string>* unnamed = nullptr,
                           std::map<std::string, std::string> program_emitters = {{"trail", "demo"}}) {
  // Declared before the check, which keeps a reference to its source and not a copy, so the source
  // has to live at least as long.
  MemorySource source;
  for (const auto& [path, bytes] : files) source.Add(path, bytes);
  // The script paths keep their defaults, so the fixture has to use the same names, such as
  // Settings/graphics.xml. Only the layouts and the program emitters are set here.
  ScriptNames scripts;
  // A layout is read only if it is registered, since the default list is empty. The splash's
  // list.xml is not here because splash.xml names it, and neither are the hiscores or the files
  // under Settings/Scenes/Game, though the damages expect findings in them too.
  scripts.layouts = {"Settings/Scenes/page.xml", "Settings/Scenes/Splash/splash.xml",
                     "Settings/Scenes/Common/intro_dialog.xml", "Settings/Scenes/Common/outro_dialog.xml",
                     "Settings/Scenes/Common/common_dialogs.xml"};
  // Replaces the default map as a whole. The defaults also ask for smoke and sparks, which the
  // fixture does not hold, so leaving them in would give an emitter-ref finding in every test.
  scripts.program_emitters = std::move(program_emitters);
  ContentCheck check(source, scripts);
  std::vector<Finding> findings = check.Run();
  // Copied here because Unnamed returns a reference into the check, which is destroyed when this
  // function returns.
  if (unnamed) *unnamed = check.Unnamed();
  return findings;
}

// One line for each finding, in the order given, and an empty string for none. Comparing this text
// with "" asks for no findings and, when it fails, prints what was found, which a bare empty()
// would not.
std::string Lines(const std::vector<Finding>& findings) {
  std::string text;
  for (const Finding& f : findings) text += f.Line() + "\n";
  return text;
}

// The ground the other fixture tests stand on: if the undamaged set gave a finding, it would show
// up beside every damage and fail those rows as well. The empty list of unnamed files also proves
// that each file in the fixture is named by something.
TEST(ContentCheckTest, TheFixtureKeepsEveryRule) {
  std::vector<std::string> unnamed;
  EXPECT_EQ(Lines(Check(Base(), &unnamed)), "");
  EXPECT_TRUE(unnamed.empty());
}

// Adds an image that no script mentions. It has to appear in the unnamed list and must not become
// a finding, so both results are checked.
TEST(ContentCheckTest, FilesNobodyNamesAreListedNotFound) {
  std::map<std::string, std::string> files = Base();
  files["Textures/stray.png"] = FakePng(4, 4);
  std::vector<std::string> unnamed;
  EXPECT_EQ(Lines(Check(files, &unnamed)), "");
  // The whole list is compared, so a fixture file wrongly listed as unnamed fails this as well.
  EXPECT_EQ(unnamed, std::vector<std::string>{"Textures/stray.png"});
}

// One text replacement in one fixture file and the rule that has to report it. The members are in
// the order the table's braces fill them, and the last may be left out.
struct Damage {
  // The expected rule, compared with the finding's rule by exact text. It also counts as coverage
  // in the last check of rule names.
  const char* rule;
  // A path that Base holds; any other makes the lookup throw.
  const char* file;
  // Only the first match in the file is replaced, so the text has to be long enough to single out
  // its place. In game_settings.xml the text emitter="trail" also sits inside
  // horizontal_emitter="trail"; it works for the level start only because that comes first.
  const char* find;
  // Put in place of the match; an empty text deletes it. Many rows repeat the text they searched
  // for and add to it, which is how an attribute or an element is inserted.
  const char* replace;
  // Needed when the broken thing and the file that suffers from it differ: taking the German body
  // style out of locales.xml is reported in controls.xml, which still asks for that style.
  const char* reported_in = nullptr;  // where the finding shows, when not the damaged file
};

// Each row must break one rule and no other, so the replacement has to keep the rest of the set
// whole. Renaming one use of Sounds/click.wav works because other scripts still name the file.
// Several rows for one rule cover different ways to break it: file-name has a wrong case, a
// backslash, a path that climbs out with two dots and a missing file. A new rule needs at least
// one row here, or EveryRuleHasADamageThatShowsIt fails.
const Damage kDamages[] = {
    {"sprite-color", "Settings/graphics.xml", "color=\"0xFFFFFFFF\"", "color=\"FFFFFFFF\""},
    {"music-volume", "Settings/musics.xml", " volume=\"80\"", ""},
    {"number", "Settings/samples.xml", "file=\"Sounds/click.wav\"", "file=\"Sounds/click.wav\" volume=\"loud\""},
    {"locale-scope", "Settings/locales.xml", "<ResourceScript default_locale=\"en\">",
     "<ResourceScript default_locale=\"en\"><Styles><Style alias=\"x\"/></Styles>"},
    {"kind-required", "Settings/controls.xml", "<Glyph kind=\"0\"><Sprite normal=\"s\"/>", "<Glyph kind=\"0\">"},
    {"kind-required", "Settings/controls.xml", "<Check sprite=\"s\"/>", ""},
    {"file-name", "Settings/samples.xml", "Sounds/click.wav", "Sounds/Click.wav"},
    {"file-name", "Settings/samples.xml", "Sounds/click.wav", "Sounds\\click.wav"},
    {"file-name", "Settings/samples.xml", "Sounds/click.wav", "../Sounds/click.wav"},
    {"file-name", "Settings/graphics.xml", "Textures/t.png", "Textures/none.png"},
    {"style-ref", "Settings/locales.xml", "<Style alias=\"body\" font=\"0\" height=\"19\"/><!--de-->", "<!--de-->",
     "Settings/controls.xml"},
    {"duplicate-id", "Settings/Scenes/page.xml", "id=\"b\"", "id=\"a\""},
    {"letter-code", "Settings/fonts.xml", "ascii=\"65\"", "char=\"\xc3\xa9\""},
    {"letter-code", "Settings/fonts.xml", "ascii=\"65\"", "ascii=\"A\""},
    {"transformer", "Settings/Scenes/page.xml", "<TransformNode width_factor=\"1\"/>", ""},
    {"transformer", "Settings/Scenes/page.xml", "width_factor=\"1\"", "width_factor=\"0\""},
    {"transformer", "Settings/Scenes/page.xml", "</Transformation>", "<Scale/></Transformation>"},
    {"glass-margin", "Settings/controls.xml", "margins=\"1 1 -1 -1\"", "margins=\"1 1 2 -1\""},
    {"button-group-order", "Settings/Scenes/page.xml", "order=\"0\"", "order=\"5\""},
    {"default-cursor", "Settings/cursors.xml", "sprite=\"s\" system=\"ARROW\"",
     "sprite=\"s\" emitter=\"trail\" system=\"ARROW\""},
    {"cursor-words", "Settings/cursors.xml", "emitter=\"trail\"", "emitter=\"trail\" emitter_mode=\"ONTOP|ontop\""},
    {"cursor-words", "Settings/cursors.xml", "alias=\"trail\" sprite=\"s\"",
     "alias=\"trail\" sprite=\"s\" system=\"Arrow\""},
    {"four-numbers", "Settings/graphics.xml", "rect=\"0 0 8 8\" color", "rect=\"0 0 8\" color"},
    {"boolean", "Settings/controls.xml", "tiled=\"0\"", "tiled=\"True\""},
    {"grid", "Settings/graphics.xml", " frames_in_row=\"2\"", ""},
    {"grid", "Settings/graphics.xml", "frames=\"2\" frames_in_row=\"2\"", "frames=\"3\" frames_in_row=\"3\""},
    {"alias", "Settings/samples.xml", "</ResourceScript>",
     "<Sample alias=\"a.b\" file=\"Sounds/click.wav\"/></ResourceScript>"},
    {"include", "Settings/cursors.xml", "<ResourceScript>", "<ResourceScript><Include file=\"Settings/samples.xml\"/>"},
    {"texture-folder", "Settings/particles.xml", "texture_folder=\"Particles/\"", "texture_folder=\"Particles\""},
    {"sprite-ref", "Settings/controls.xml", "<Sprite normal=\"s\"/>", "<Sprite normal=\"s\" hover=\"zz\"/>"},
    {"sprite-ref", "Settings/cursors.xml", "alias=\"trail\" sprite=\"s\"", "alias=\"trail\" sprite=\"zz\""},
    {"texture-ref", "Settings/controls.xml", "<Panel kind=\"0\" texture=\"t\">", "<Panel kind=\"0\" texture=\"zz\">"},
    {"sound-ref", "Settings/controls.xml", "<Sound hover=\"click\"/>", "<Sound hover=\"nope\"/>"},
    {"emitter-ref", "Settings/cursors.xml", "emitter=\"trail\"", "emitter=\"nope\""},
    {"progress-ref", "Settings/controls.xml", "<ProgressBar kind=\"0\"/>", "<ProgressBar kind=\"zz\"/>"},
    {"music-owner", "Settings/musics.xml", "alias=\"gallery_theme\"", "alias=\"unowned\""},
    {"frame-size", "Particles/e.xml", "frame_size=\"16 8\"", "frame_size=\"32 32\""},
    {"kind-name", "Settings/controls.xml", "<Glyph kind=\"0\">", "<Glyph>"},
    {"kind-name", "Settings/controls.xml", "<Glyph kind=\"0\">", "<Glyph kind=\"round\">"},
    {"kind-scope", "Settings/controls.xml", "</Panel></Panels>", "</Panel><Borders/></Panels>"},
    {"font-index", "Settings/locales.xml", "<Style alias=\"body\" font=\"0\" height=\"19\"/><!--en-->",
     "<Style alias=\"body\" font=\"5\" height=\"19\"/><!--en-->"},
    {"string-ref", "Settings/controls.xml", "string=\"hello\"", "string=\"absent\""},
    {"picture-item", "Settings/Scenes/page.xml", "type=\"sprite\"", "type=\"Sprite\""},
    {"picture-item", "Settings/Scenes/page.xml", " alias=\"s\"/></Layer>", "/></Layer>"},
    {"page-control", "Settings/Scenes/page.xml", "</Dialog>", "<Control type=\"PAGECONTROL\" id=\"p\"/></Dialog>"},
    {"indicator-value", "Settings/Scenes/page.xml", "</Dialog>",
     "<Control type=\"INDICATOR\" id=\"i\" value=\"coins\"/></Dialog>"},
    {"effect", "Settings/Scenes/page.xml", "<Item type=\"sprite\" alias=\"s\"/>",
     "<Item type=\"sprite\" alias=\"s\"><Transformation><TransformNode/></Transformation></Item>"},
    {"curve-order", "Settings/Scenes/page.xml", "<Item type=\"sprite\" alias=\"s\"/>",
     "<Item type=\"sprite\" alias=\"s\"><Transformation><Scale><Point t=\"0.5\" w=\"1\" h=\"1\"/>"
     "<Point t=\"0.2\" w=\"1\" h=\"1\"/></Scale></Transformation></Item>"},
    {"xml", "Settings/controls.xml", "</ResourceScript>", "</Resource"},
    {"atlas-fit", "Settings/particles.xml", "texture_folder=\"Particles/\"",
     "texture_folder=\"Particles/\" atlas_size=\"16 16\"", "Particles/e.xml"},
    {"particle-frame", "Particles/e.xml", "<Frame file=\"d.png\"/>", ""},
    {"emitter-name", "Particles/e.xml", "</ParticleFile>", "<Emitter name=\"trail\"/></ParticleFile>"},
    {"file-name", "Settings/Scenes/page.xml", "id=\"im\" video=\"Video/clip.ogv\"",
     "id=\"im\" video=\"Video/Clip.ogv\""},
    {"file-name", "Settings/Scenes/page.xml", "id=\"v\" video=\"Video/clip.ogv\"",
     "id=\"v\" video=\"Video\\clip.ogv\""},
    {"file-name", "Settings/Scenes/page.xml", "id=\"v\" video=\"Video/clip.ogv\"", "id=\"v\" video=\"Video/none.ogv\""},
    {"file-name", "Settings/Scenes/page.xml", "mesh=\"Meshes/box.obj\" frame", "mesh=\"meshes/box.obj\" frame"},
    {"file-name", "Settings/Scenes/page.xml", "frame_mesh=\"Meshes/frame.obj\"", "frame_mesh=\"../Meshes/frame.obj\""},
    {"file-name", "Settings/Scenes/page.xml", "reference_mesh=\"Meshes/box.obj\"",
     "reference_mesh=\"/Meshes/box.obj\""},
    {"color-key", "Settings/Scenes/page.xml", "color=\"0xff336699\"", "color=\"4281545523\""},
    {"color-key", "Settings/Scenes/page.xml", "a=\"ff\"", "a=\"255\""},
    {"color-key", "Settings/Scenes/page.xml", "b=\"9\"", "b=\"9.5\""},
    {"time-winder-string", "Settings/locales.xml", "at %s", "at %d", "Settings/Scenes/page.xml"},
    {"time-winder-string", "Settings/locales.xml", "at %s", "at", "Settings/Scenes/page.xml"},
    {"progress-emitter-bar", "Settings/Scenes/page.xml", "progress_bar_id=\"bar\"", "progress_bar_id=\"none\""},
    {"beam-appear", "Settings/Scenes/page.xml", "emitter=\"trail\" time=\"1\"", "emitter=\"trail\" time=\"0\""},
    {"circle-pieces", "Settings/Scenes/page.xml", "discret_angle=\"10\"", "discret_angle=\"0\""},
    {"circle-pieces", "Settings/Scenes/page.xml", "discret_angle=\"10\"", "discret_angle=\"0.25\""},
    {"fireworks", "Settings/Scenes/page.xml", "dest_rect=\"0 0 10 10\"", "dest_rect=\"10 0 0 10\""},
    {"fireworks", "Settings/Scenes/page.xml", "<Firework emitter=\"trail\"/>", "<Firework/>"},
    // The hover look moved onto the image's clear half; then one of no size.
    {"trophy-hover", "Settings/graphics.xml", "alias=\"cup\" rect=\"0 0 8 8\"", "alias=\"cup\" rect=\"8 0 8 8\"",
     "Settings/Scenes/page.xml"},
    {"trophy-hover", "Settings/graphics.xml", "alias=\"cup\" rect=\"0 0 8 8\"", "alias=\"cup\" rect=\"0 0 0 8\"",
     "Settings/Scenes/page.xml"},
    {"video-loose", "Settings/Scenes/page.xml", "id=\"im\" video=\"Video/clip.ogv\"",
     "id=\"im\" video=\"Meshes/box.obj\""},
    {"aperture-sprite", "Settings/graphics.xml", "<Sprite alias=\"aperture\" rect=\"0 0 8 8\"/>", ""},
    {"aperture-sprite", "Settings/graphics.xml", "alias=\"aperture\" rect=\"0 0 8 8\"",
     "alias=\"aperture\" rect=\"8 0 8 8\"", "Textures/ap.png"},
    {"aperture-sprite", "Settings/graphics.xml", "alias=\"aperture\" rect=\"0 0 8 8\"",
     "alias=\"aperture\" rect=\"4 0 8 8\"", "Textures/ap.png"},
    {"aperture-sprite", "Settings/graphics.xml", "alias=\"aperture\" rect=\"0 0 8 8\"",
     "alias=\"aperture\" rect=\"12 0 8 8\""},
    // The names the game translates for the default hiscores.
    {"string-ref", "Settings/hiscores.xml", "<Level name=\"hello\"/>", "<Level name=\"absent\"/>"},
    {"string-ref", "Settings/hiscores.xml", "<User name=\"hello\"/>", "<User name=\"Absent One\"/>"},
    {"string-ref", "Settings/Scenes/Game/game_settings.xml", "</GameSettings>",
     "<Tourney><AutoHiscores><Bot name=\"absent\"/></AutoHiscores></Tourney></GameSettings>"},
    {"xml", "Settings/hiscores.xml", "</Hiscores>", "</Hisc"},
    // The game's settings files.
    {"animated-digit", "Settings/Scenes/Game/game_settings.xml", "<Digit alias=\"g\"/>", "<Digit alias=\"s\"/>"},
    {"animated-digit", "Settings/Scenes/Game/game_settings.xml", "base_alias=\"trail\"", "base_alias=\"s\""},
    {"sprite-ref", "Settings/Scenes/Game/game_settings.xml", "selected_cell_sprite=\"s\"",
     "selected_cell_sprite=\"zz\""},
    {"emitter-ref", "Settings/Scenes/Game/game_settings.xml", "emitter=\"trail\"", "emitter=\"nope\""},
    {"sound-ref", "Settings/Scenes/Game/game_settings.xml", "<FallSound alias=\"click\"/>",
     "<FallSound alias=\"thud\"/>"},
    {"sound-ref", "Settings/Scenes/Game/game_settings.xml", "sound_heating=\"click\"", "sound_heating=\"hiss\""},
    {"sound-ref", "Settings/Scenes/Game/game_settings.xml", "sound_fire_end=\"click\"", "sound_fire_end=\"hiss\""},
    {"emitter-ref", "Settings/Scenes/Game/game_settings.xml", "horizontal_emitter=\"trail\"",
     "horizontal_emitter=\"glimmer\""},
    {"emitter-ref", "Settings/Scenes/Game/game_settings.xml", "vertical_emitter=\"trail\"",
     "vertical_emitter=\"glimmer\""},
    {"sprite-ref", "Settings/Scenes/Game/game_settings.xml", "back_texture=\"s\"", "back_texture=\"paper\""},
    {"mesh-file", "Settings/Scenes/Game/game_settings.xml", "ani_file=\"Meshes/scroll.b3d\"",
     "ani_file=\"Meshes/Scroll.b3d\""},
    {"mesh-file", "Settings/Scenes/Game/game_settings.xml", "plane_file=\"Meshes/scroll_plane.obj\"",
     "plane_file=\"Meshes/plane.obj\""},
    {"mesh-file", "Settings/Scenes/Game/game_settings.xml", "bounding_box_file=\"Meshes/scroll_frame.obj\"",
     "bounding_box_file=\"Meshes/scroll_frame.OBJ\""},
    {"cursor-ref", "Settings/Scenes/Game/bonuses.xml", "cursor=\"held\"", "cursor=\"nothing\""},
    {"bonus-cursor", "Settings/cursors.xml", "alias=\"held\" sprite=\"s\" system=\"NONE\"",
     "alias=\"held\" sprite=\"s\" system=\"HAND\"", "Settings/Scenes/Game/bonuses.xml"},
    {"bonus-cursor", "Settings/cursors.xml", "alias=\"held\" sprite=\"s\"", "alias=\"held\" emitter=\"trail\"",
     "Settings/Scenes/Game/bonuses.xml"},
    {"bonus-explosion-once", "Settings/Scenes/Game/bonuses.xml", "<Bomb expl_alias=\"trail\"/>",
     "<Bomb expl_alias=\"spin\"/>"},
    {"bonus-emitter-once", "Settings/Scenes/Game/bonuses.xml", "<Star expl_alias=\"trail\"/>",
     "<Star expl_alias=\"spin\"/>"},
    {"bonus-emitter-once", "Settings/Scenes/Game/bonuses.xml", "<LastChance expl_alias=\"trail\">",
     "<LastChance expl_alias=\"spin\">"},
    {"bonus-emitter-once", "Settings/Scenes/Game/bonuses.xml", "<Splash emitter=\"trail\"/>",
     "<Splash emitter=\"spin\"/>"},
    {"bonus-emitter-once", "Settings/Scenes/Game/bonuses.xml", "<ResourceFlight2 emitter=\"trail\"/>",
     "<ResourceFlight2 emitter=\"spin\"/>"},
    {"effect-ref", "Settings/Scenes/Game/bonuses.xml", "expl_alias=\"s\"", "expl_alias=\"zz\""},
    // The splash: the init dialog's sound, the files of its list, its music.
    {"sound-ref", "Settings/Scenes/Splash/splash.xml", "sound=\"click\"", "sound=\"hum\""},
    {"progress-ref", "Settings/Scenes/Splash/splash.xml", "id=\"ID_PROGRESS\" kind=\"0\"",
     "id=\"ID_PROGRESS\" kind=\"slim\""},
    {"progress-ref", "Settings/Scenes/page.xml", "id=\"bar\" kind=\"0\"", "id=\"bar\" kind=\"zz\""},
    {"file-name", "Settings/Scenes/Splash/splash.xml", "Splash/list.xml", "Splash/none.xml"},
    {"file-name", "Settings/Scenes/Splash/list.xml", "Textures/t.png", "Textures/T.png"},
    {"file-name", "Settings/Scenes/Splash/list.xml", "Video/clip.ogv", "Video/gone.ogv"},
    {"file-name", "Settings/Scenes/Splash/list.xml", "Sounds/click.wav", "../Sounds/click.wav"},
    {"video-loose", "Settings/Scenes/Splash/list.xml", "Video/clip.ogv", "Meshes/box.obj"},
    {"xml", "Settings/Scenes/Splash/list.xml", "</Splashes>", "</Splash"},
    {"splash-music", "Settings/Scenes/Splash/splash.xml", "alias=\"splash_music\"", "alias=\"theme\""},
    {"splash-music", "Settings/Scenes/page.xml", "</Scene>",
     "<SoundTheme><Music alias=\"splash_music\" fade_time=\"1\"/></SoundTheme></Scene>",
     "Settings/Scenes/Splash/splash.xml"},
    // The intro and outro: their samples, of the group loaded with each, their music, the
    // effects of their events.
    {"sound-ref", "Settings/Scenes/Common/intro_dialog.xml", "<Sample alias=\"waves\"/>", "<Sample alias=\"wave\"/>"},
    {"intro-group", "Settings/Scenes/Common/intro_dialog.xml", "<Sample alias=\"waves\"/>",
     "<Sample alias=\"bells\"/>"},
    {"intro-group", "Settings/Scenes/Common/outro_dialog.xml", "<Sample alias=\"bells\"/>",
     "<Sample alias=\"click\"/>"},
    {"intro-music", "Settings/Scenes/Common/intro_dialog.xml", "alias=\"intro_music\"", "alias=\"intro_theme\""},
    {"effect", "Settings/Scenes/Common/intro_dialog.xml", "<Transparency>", "<TransformNode/><Transparency>"},
    {"intro-duration", "Settings/Scenes/Common/intro_dialog.xml", " duration=\"1\"/>", "/>"},
    {"intro-duration", "Settings/Scenes/Common/intro_dialog.xml", " duration=\"1\"/>", " duration=\"0\"/>"},
    {"sprite-ref", "Settings/Scenes/Common/intro_dialog.xml", "alias=\"s\"", "alias=\"harbour\""},
    {"string-ref", "Settings/Scenes/Common/intro_dialog.xml", "string=\"hello\"", "string=\"caption\""},
    // The shared dialogs: a layout of their own, the sounds and emitters their settings name,
    // the help's clips, and the top panel's emitters that must end by themselves.
    {"string-ref", "Settings/Scenes/Common/common_dialogs.xml", "string=\"hello\"", "string=\"help_title\""},
    {"sound-ref", "Settings/Scenes/Common/common_dialogs.xml", "<Danger sound=\"click\"/>",
     "<Danger sound=\"heartbeat\"/>"},
    {"sound-ref", "Settings/Scenes/Common/common_dialogs.xml", "glare_sound=\"click\"", "glare_sound=\"glare\""},
    {"sound-ref", "Settings/Scenes/Common/common_dialogs.xml", "<TrophyButtonBlink sound=\"click\"/>",
     "<TrophyButtonBlink sound=\"blink\"/>"},
    {"sound-ref", "Settings/Scenes/Common/common_dialogs.xml", "multiplier_blink=\"click\"",
     "multiplier_blink=\"ping\""},
    {"sound-ref", "Settings/Scenes/Common/common_dialogs.xml", "multiplier_hide=\"click\"",
     "multiplier_hide=\"swish\""},
    {"sound-ref", "Settings/Scenes/Common/common_dialogs.xml", "test_sound=\"click\"", "test_sound=\"beep\""},
    {"emitter-ref", "Settings/Scenes/Common/common_dialogs.xml", "highlight_emitter=\"spin\"",
     "highlight_emitter=\"glow\""},
    {"video-loose", "Settings/Scenes/Common/common_dialogs.xml", "video=\"Video/clip.ogv\"",
     "video=\"Meshes/box.obj\""},
    {"play-once", "Settings/Scenes/Common/common_dialogs.xml", "id=\"ID_ADD_LIFE\" emitter=\"trail\"",
     "id=\"ID_ADD_LIFE\" emitter=\"spin\""},
    {"play-once", "Settings/Scenes/Common/common_dialogs.xml", "id=\"ID_TROPHY_ROOM_GLARE\" emitter=\"trail\"",
     "id=\"ID_TROPHY_ROOM_GLARE\" emitter=\"trail\" mode=\"LOOP AUTOSTART\""},
    {"play-once", "Particles/e.xml", "<Emitter name=\"trail\">", "<Emitter name=\"trail\" duration_ms=\"0\">",
     "Settings/Scenes/Common/common_dialogs.xml"},
    // The epoch selector's emitters and sound, its appearance that must end by itself, and
    // the more-games addresses.
    {"emitter-ref", "Settings/Scenes/Common/common_dialogs.xml", "appear_emitter=\"trail\"",
     "appear_emitter=\"burst\""},
    {"emitter-ref", "Settings/Scenes/Common/common_dialogs.xml", "fire_emitter=\"spin\"", "fire_emitter=\"flame\""},
    {"sound-ref", "Settings/Scenes/Common/common_dialogs.xml", "appear_sound=\"click\"", "appear_sound=\"bell\""},
    {"play-once", "Settings/Scenes/Common/common_dialogs.xml", "appear_emitter=\"trail\"", "appear_emitter=\"spin\""},
    {"theme-music", "Settings/Scenes/Common/common_dialogs.xml", "<Music alias=\"intro_music\" volume=\"70\"/>",
     "<Music alias=\"epoch_music\" volume=\"70\"/>"},
    {"web-address", "Settings/Scenes/Common/common_dialogs.xml", "link_to_site=\"https://site.example.invalid/\"",
     "link_to_site=\"http://site.example.invalid/\""},
    {"web-address", "Settings/Scenes/Common/common_dialogs.xml", "https://game.example.invalid/one",
     "https://game.example.com/one"},
    {"web-address", "Settings/Scenes/Common/common_dialogs.xml", "https://game.example.invalid/one",
     "https://game.example.invalid/$(touch x)"},
    // The field objects' looks.
    {"sprite-ref", "Settings/Scenes/Game/field_balls.xml", "default_sprite=\"s\"", "default_sprite=\"chip\""},
    {"sprite-ref", "Settings/Scenes/Game/field_balls.xml", "sprite_2=\"g\"", "sprite_2=\"ring\""},
    {"emitter-ref", "Settings/Scenes/Game/field_balls.xml", "default_emitter=\"trail\"", "default_emitter=\"glow\""},
    {"sound-ref", "Settings/Scenes/Game/field_balls.xml", "switch_sound=\"click\"", "switch_sound=\"pick\""},
    {"effect-ref", "Settings/Scenes/Game/field_balls.xml", "switch_effect=\"trail\"", "switch_effect=\"burst\""},
    {"sprite-ref", "Settings/Scenes/Game/field_locks.xml", "sprite=\"s\"", "sprite=\"lock\""},
    {"emitter-ref", "Settings/Scenes/Game/field_locks.xml", "emitter=\"trail\"", "emitter=\"shatter\""},
    {"effect-ref", "Settings/Scenes/Game/field_locks.xml", "switch_effect=\"s\"", "switch_effect=\"zz\""},
    // The glow's effect is an emitter: a sprite, fine for other switches, is not.
    {"emitter-ref", "Settings/Scenes/Game/field_tiles.xml", "switch_effect=\"trail\"", "switch_effect=\"s\""},
};

// Applies each row to a fresh fixture and runs the full check. The number of findings is left
// open, at least one, because one damage may be seen from several places: an alias in both
// languages, for example. What is fixed is that all of them carry the row's rule and file.
TEST(ContentCheckTest, EachDamageGivesItsRuleAlone) {
  // The fatal assertions below leave the whole test, not just this turn of the loop, so after such
  // a failure the later rows have not been tried.
  for (const Damage& damage : kDamages) {
    // Adds the row to each failure message in this turn; without it a failure would not say which
    // of the rows it came from. For a row that deletes text, nothing follows the arrow.
    SCOPED_TRACE(std::string(damage.rule) + " <- " + damage.replace);
    // A new copy for each row, so that damages do not pile up.
    std::map<std::string, std::string> files = Base();
    // A reference, so the edit lands in the map that is checked. at() throws on a path the fixture
    // lacks, where the index operator would quietly add an empty file.
    std::string& text = files.at(damage.file);
    const size_t at = text.find(damage.find);
    // Catches a row whose text no longer occurs after the fixture was edited. It has to come
    // before the replacement, which throws when given npos as its position.
    ASSERT_NE(at, std::string::npos) << damage.find;
    text.replace(at, std::string(damage.find).size(), damage.replace);
    const std::vector<Finding> findings = Check(files);
    // The loop below passes on an empty list, so a damage that nobody noticed has to be caught
    // here.
    ASSERT_FALSE(findings.empty());
    for (const Finding& finding : findings) {
      // All findings are printed and not just the odd one, since a stray second rule usually makes
      // sense only beside the first.
      EXPECT_EQ(finding.rule, damage.rule) << Lines(findings);
      // A row without its own reported_in expects the finding in the damaged file. The comparison
      // is by text, as the left side is a std::string.
      EXPECT_EQ(finding.file, damage.reported_in ? damage.reported_in : damage.file) << Lines(findings);
    }
  }
}

// Emitters made by name in code appear in no script, so the check learns of them through
// ScriptNames. Here one declared emitter exists and one does not.
TEST(ContentCheckTest, AnEmitterAProgramMakesByNameMustExist) {
  // The null pointer skips the unnamed list to reach the third argument. The particle file holds
  // trail and spin, so only rain is missing.
  const std::vector<Finding> findings = Check(Base(), nullptr, {{"trail", "demo"}, {"rain", "weather_demo"}});
  // Exactly one, which shows that trail raised nothing. Being fatal, it also guards the index in
  // the next check.
  ASSERT_EQ(findings.size(), 1u) << Lines(findings);
  // The whole line is pinned, so a change of wording in the check has to be made here too. The
  // finding names the particle script, as there is no particle file to blame for an emitter that
  // none of them holds.
  EXPECT_EQ(findings[0].Line(),
            "Settings/particles.xml: emitter-ref: weather_demo makes emitter 'rain', which no particle file holds");
}

// The player's record publishes its level and its named resource slots; an empty slot has
// no value to bind to.
TEST(ContentCheckTest, IndicatorsMayShowThePlayersRecordValues) {
  const std::string page = "Settings/Scenes/page.xml";
  // All but the last value have to pass; the empty one has to fail. A name that is not a player
  // value at all, coins, is covered by the indicator-value row of kDamages.
  for (const char* value : {"GV_LIVES", "GV_RESOURCE_4", "GV_BNS_MAGNIFIER", "GV_LEVEL", "GV_TRN_PAGE_LEVEL", ""}) {
    std::map<std::string, std::string> files = Base();
    // The id i is used by no other control on this page; a repeated one would add a duplicate-id
    // finding and spoil the count.
    const std::string control = std::string("<Control type=\"INDICATOR\" id=\"i\" value=\"") + value + "\"/>";
    // Inserting at the closing tag puts the control inside the dialog, as its last child.
    const size_t end = files[page].rfind("</Dialog>");
    ASSERT_NE(end, std::string::npos);
    files[page].insert(end, control);
    const std::vector<Finding> findings = Check(files);
    // Tests the first character, so it is false only for the empty value.
    if (*value) {
      EXPECT_EQ(Lines(findings), "") << value;
    } else {
      // Exactly one finding: the empty value must not also trip another rule.
      ASSERT_EQ(findings.size(), 1u) << Lines(findings);
      EXPECT_EQ(findings[0].rule, "indicator-value");
    }
  }
}

// The build copies only Video/ beside the pak, so a video anywhere else would be packed.
TEST(ContentCheckTest, AVideoOutsideTheLooseFolderIsFound) {
  // No script names the added video, yet it has to be reported, so this rule goes by where the
  // file lies. The video-loose rows in kDamages cover the other side, a control or list entry
  // whose video attribute points outside the folder.
  std::map<std::string, std::string> files = Base();
  files["Textures/clip.ogv"] = "OggS";
  const std::vector<Finding> findings = Check(files);
  ASSERT_EQ(findings.size(), 1u) << Lines(findings);
  EXPECT_EQ(findings[0].Line(),
            "Textures/clip.ogv: video-loose: a video outside Video/ is packed, never copied beside the pak");
}

// Keeps the table and the rule list in step: a rule added to RuleNames without a damage fails here
// by name. It looks in this direction only; a misspelt rule in a row is caught by
// EachDamageGivesItsRuleAlone, where no finding matches it.
TEST(ContentCheckTest, EveryRuleHasADamageThatShowsIt) {
  // A set, because many rules have several rows.
  std::set<std::string> shown;
  for (const Damage& damage : kDamages) shown.insert(damage.rule);
  for (const std::string& rule : RuleNames()) EXPECT_TRUE(shown.count(rule)) << rule;
}

// Our data folder as it stands, but for the GUI atlas, whose sprite at `rect` lost its
// first row (or, with `whole`, every texel's alpha).
class ClearBorderSource : public FolderSource {
public:
  // Reads the real data folder, so the tests that use this class depend on the content as it is
  // now and not on the fixture.
  ClearBorderSource() : FolderSource(zant::test::InBuildTree(ZANT_DATA_DIR), false) {}
  // Passes each file through unchanged except the GUI atlas while damage is set. The atlas is
  // decoded, cleared and encoded again in memory; the file on disk is not written.
  bool Read(const std::string& path, std::string& bytes) const override {
    if (!FolderSource::Read(path, bytes)) return false;
    // With damage off the atlas is handed over as it is stored, which gives the tests their first,
    // clean run from the same source object.
    if (path != "Textures/gui.png" || !damage) return true;
    tools::BgraImage image;
    // An atlas that cannot be decoded counts as a failed read, so the damage is not silently
    // skipped.
    if (!tools::ReadPngBytes(bytes, image)) return false;
    // The end row depends on whole: rect[1] + 1 clears a single row, rect[1] + rect[3] the full
    // height. For a rect of 10 20 8 6 that is row 20 alone, or rows 20 to 25, each for x from 10
    // to 17. Nothing is clipped here, so the rect has to lie inside the atlas.
    for (int y = rect[1]; y < (whole ? rect[1] + rect[3] : rect[1] + 1); ++y)
      for (int x = rect[0]; x < rect[0] + rect[2]; ++x)
        image.bgra[(static_cast<size_t>(y) * image.width + x) * 4 + 3] = 0;
    // Replaces the bytes read from disk, so the caller sees a complete PNG that differs only in
    // alpha.
    return tools::EncodePng(image, bytes);
  }
  // Set by a test between two runs. Read looks at them on each call, so a change takes effect with
  // the next file read.
  bool damage = false, whole = false;
  // Left, top, width and height, the order in which the sprite script writes them. As long as it
  // is all zero the loops clear nothing, so it has to be filled before a damaged run means
  // anything.
  int rect[4] = {0, 0, 0, 0};
};

// Where our GUI sprite `alias` lies in the atlas.
void ReadAtlasRect(const FolderSource& source, const std::string& alias, int (&rect)[4]) {
  std::string script;
  // A fatal assertion leaves only this function; the calling test goes on, with rect as it was.
  // That is why the function returns void and gives its result through the parameter.
  ASSERT_TRUE(source.Read("Settings/Generated/gui_sprites.xml", script));
  // Matches the script's text as written: alias first, one space, then rect. The quote after the
  // alias is part of the key, so aperture does not match a longer alias that starts the same way.
  const std::string key = "<Sprite alias=\"" + alias + "\" rect=\"";
  const size_t at = script.find(key);
  ASSERT_NE(at, std::string::npos) << alias;
  // Reading starts right behind the opening quote and takes four numbers separated by blanks. From
  // 0 0 8 8 and a closing quote it takes 0, 0, 8 and 8; what follows is not looked at.
  std::istringstream(script.substr(at + key.size())) >> rect[0] >> rect[1] >> rect[2] >> rect[3];
}

// Shows the aperture rule at work on the real atlas: silent on the art as it stands, and speaking
// up once the top row of the sprite's border is clear.
TEST(ContentCheckTest, OurAtlasWithTheApertureBorderMadeClearIsFound) {
  ClearBorderSource source;
  ReadAtlasRect(source, "aperture", source.rect);
  // Builds a new check on each call, so the second call reads the source again and sees the
  // damage. Other rules are filtered out because this run uses the default scripts on real
  // content, and the test is not about them. Looping over the temporary check's result works
  // because Run returns the vector by value, and its findings hold their own strings.
  auto aperture_findings = [&] {
    std::vector<Finding> out;
    for (const Finding& f : ContentCheck(source).Run())
      if (f.rule == "aperture-sprite") out.push_back(f);
    return out;
  };
  // Without this first run, a finding that the real art already has could be mistaken for the
  // effect of the damage.
  EXPECT_EQ(Lines(aperture_findings()), "");
  source.damage = true;
  const std::vector<Finding> findings = aperture_findings();
  // A full row of texels is cleared, but the sprite is reported once, not once for each texel.
  ASSERT_EQ(findings.size(), 1u) << Lines(findings);
  // The image is named and not the sprite script: the rect is right, the texels are not. A rect
  // that leaves the image is reported in the script instead, as the last aperture-sprite row of
  // kDamages shows.
  EXPECT_EQ(findings[0].file, "Textures/gui.png");
}

// The gallery's trophies share their hover looks: the enabled one made clear is named once
// for each trophy of the page, in the page.
TEST(ContentCheckTest, OurTrophyHoverLookMadeClearIsFoundOnEachTrophy) {
  ClearBorderSource source;
  // Here the look has to vanish entirely, so every row of the sprite loses its alpha, as when the
  // fixture's cup is moved onto the clear half of its image.
  source.whole = true;
  ReadAtlasRect(source, "trophy_hover_enabled", source.rect);
  ScriptNames scripts;
  // The trophies are controls on this page, and a page is read only when it is registered. The
  // aperture test does without a layout because its rule looks at the sprite itself.
  scripts.layouts = {"Settings/Scenes/Gallery/game.xml"};
  // Same pattern as in the aperture test, a new check for each call and one rule kept, but with
  // the page registered.
  auto hover_findings = [&] {
    std::vector<Finding> out;
    for (const Finding& f : ContentCheck(source, scripts).Run())
      if (f.rule == "trophy-hover") out.push_back(f);
    return out;
  };
  EXPECT_EQ(Lines(hover_findings()), "");
  source.damage = true;
  const std::vector<Finding> findings = hover_findings();
  // One finding for each of the page's four trophies, although they share one sprite. The number
  // follows the real page, so adding or removing a trophy there changes it.
  ASSERT_EQ(findings.size(), 4u) << Lines(findings);
  for (const Finding& f : findings) {
    // Unlike a damaged aperture, which is reported in the image, this is reported in the page,
    // where the trophy names its look.
    EXPECT_EQ(f.file, "Settings/Scenes/Gallery/game.xml");
    // Asks for the attribute as well as the alias, so a finding about another of the trophy's
    // looks would not pass. Only this part of the message is fixed; the rest may be reworded.
    EXPECT_NE(f.message.find("hover_enabled sprite 'trophy_hover_enabled'"), std::string::npos) << f.message;
  }
}

// The same damage as the style-ref row in kDamages, but looking at the message: the language that
// lacks the style has to be named, and the one that still has it must not be.
TEST(ContentCheckTest, UnknownStyleInOneLanguageOnlyNamesThatLanguage) {
  std::map<std::string, std::string> files = Base();
  std::string& text = files.at("Settings/locales.xml");
  // The German marker is part of the search because both languages hold the same style line and
  // the English one comes first. The marker itself is put back, so only the style disappears.
  text.replace(text.find("<Style alias=\"body\" font=\"0\" height=\"19\"/><!--de-->"),
               std::string("<Style alias=\"body\" font=\"0\" height=\"19\"/><!--de-->").size(), "<!--de-->");
  const std::vector<Finding> findings = Check(files);
  // Needed because the loop below would pass without looking at anything if the list were empty.
  ASSERT_FALSE(findings.empty());
  // Searching backwards from position 0 can only match at the very start, so this asks whether the
  // message begins with the language code. A message starting with en: gives npos and fails.
  for (const Finding& f : findings) EXPECT_EQ(f.message.rfind("de: ", 0), 0u) << f.Line();
}

}  // namespace
}  // namespace zant::content
