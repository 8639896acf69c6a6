/*
 * Checks a game's data files against the rules its loaders depend on, and gathers a list of
 * findings together with an inventory of what the scripts define. ContentCheck::Run builds one
 * Impl, whose passes read graphics, fonts, sounds, musics, particles, languages, control kinds and
 * cursors, and then compare the game settings and layouts with the names gathered so far. Side
 * tables such as the looping emitters, the sprite places and the string texts are filled by early
 * passes and read by later ones, so the order of the passes matters. Parsed documents are cached
 * by path, and the files found through a reference are remembered, so that the files nothing names
 * can be listed at the end. A finding does not stop the run: a check that lacks its file is
 * skipped and the others go on.
 */
#include "ContentCheck.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <regex>
#include <sstream>

#include "PngWriter.h"
#include "user/resource_value_names.h"

namespace zant::content {

namespace {

// The rules, one line each: the name a finding carries and what it guards against.
const std::vector<std::pair<std::string, std::string>> kRules = {
    {"xml", "a script or layout that does not parse is read as empty"},
    {"file-name", "a named file must exist with its exact spelling, '/' separated, inside the data folder"},
    {"sprite-color", "a sprite colour without 0x reads as decimal: FFFFFFFF gives an invisible sprite"},
    {"letter-code", "a letter above 127 as char reads negative; ascii is decimal or 0x"},
    {"boolean", "only 1, 0, true and false: True reads as false"},
    {"number", "a number that does not parse reads 0, not the default"},
    {"four-numbers", "rect, tex_rect and margins need four numbers, or the rect is empty"},
    {"locale-scope", "Fonts, Styles and Strings outside their Locale reach every language"},
    {"kind-scope", "a stray element beside the kind elements is taken by the kind above it"},
    {"grid", "a grid sprite needs frames_in_row, and its frames must lie inside the image"},
    {"aperture-sprite",
     "the screen fader's opening is always the sprite aperture: without it, or with a clear border or an opaque "
     "centre, the spot shows as a hard hole or not at all"},
    {"alias", "an alias holding ':' '\\' '/' or '.' is taken for a file name"},
    {"include", "fonts, musics, cursors and particles read no Include"},
    {"music-volume", "a Music without volume plays silent"},
    {"texture-folder", "texture_folder is joined to frame names, so it ends in '/'"},
    {"kind-required", "a glyph without Sprite normal, a check box without Box and Check end the run"},
    {"kind-name", "every kind is named, the default first as kind=\"0\""},
    {"cursor-words", "the cursor cache ignores mode and system words it does not know"},
    {"default-cursor", "the default cursor shows before the particles load: a sprite, ARROW and no emitter"},
    {"sprite-ref", "an unknown sprite alias draws nothing and logs nothing"},
    {"texture-ref", "a sprite, font or panel must name a texture that exists"},
    {"style-ref", "every style named must exist in every language"},
    {"string-ref", "every string named must exist in every language"},
    {"font-index", "a style's font must be in its language's font table"},
    {"sound-ref", "every sound named must be a sample"},
    {"mesh-file", "a mesh the field's appear names must exist with that exact spelling, or the scroll shows nothing"},
    {"emitter-ref", "every emitter named must be in the particle files"},
    {"progress-ref", "a progress bar's kind, an indicator's too, must be a progress kind"},
    {"music-owner", "every Music alias has exactly one owner in the program"},
    {"frame-size", "an emitter's frame_size must be its frame images' size"},
    {"particle-frame", "a particle type without a Frame draws nothing, without a word"},
    {"atlas-fit", "a particle frame larger than the atlas is shrunk without a word"},
    {"emitter-name", "emitter names are unique over the particle files: only the first of a name is made"},
    {"glass-margin", "a stretched glass with a positive right or bottom margin draws past the panel"},
    {"transformer", "a transition needs two TransformNode, no channel elements and no factor 0"},
    {"effect", "an object effect takes no TransformNode"},
    {"curve-order", "curve keys and event times must increase"},
    {"picture-item", "a picture item needs alias or style and a type of sprite, emitter or label"},
    {"button-group-order", "a button group above its buttons swallows their clicks"},
    {"page-control", "a page control without a Page ends the run"},
    {"duplicate-id", "ids must be unique within their container"},
    {"indicator-value", "an unknown indicator value ends the run"},
    {"video-loose", "video is read from disk, never from the pak: an .ogv directly in Video/, copied beside the pak"},
    {"splash-music",
     "the splash music is an alias of the music script that no sound theme plays: a theme's play would throw the "
     "splash's fade back to its start"},
    {"intro-group",
     "the intro's samples are of sound group 4, the outro's of 5: the common dialogs load only that group with "
     "each, so a sample of another group is not there when its script plays it"},
    {"intro-music", "an intro's or outro's play_music names a Music of the music script, or it plays nothing"},
    {"intro-duration", "an intro's move, scale or fade gives a duration above 0, or nothing moves"},
    {"play-once",
     "the emitters the top panel starts and leaves running (the add-life, the trophy glare and blink) and the "
     "epoch selector's appearance play once: no loop in the emitter or the control's mode, or they never leave "
     "the panel and the new epoch's highlight never shows; and a duration above 0, or they end at once and show "
     "nothing"},
    {"theme-music", "a common dialog's SoundTheme names a Music of the music script, or its theme plays nothing"},
    {"web-address",
     "every url and link_to_site of the common dialogs is an absolute https address on the reserved .invalid "
     "domain: the game names no real site, and the browser refuses anything but http and https"},
    // The game's settings files.
    {"cursor-ref", "every cursor a bonus names must be in the cursors script"},
    {"bonus-cursor",
     "a bonus cursor needs a sprite and system NONE: else the player sees the system pointer, not the bonus, and "
     "a bonus let go has no picture to fly home"},
    {"bonus-explosion-once",
     "the hammer's, bomb's and lightning's explosions play once: the bonus and the field wait for them to end, "
     "so a looping one holds every other bonus and the level's end for good"},
    {"bonus-emitter-once",
     "the star's and last chance's explosions, the last chance's splash and the magnifier's flights play once: "
     "the bonus or the field waits for them to end, so a looping one holds every other bonus and the level's end"},
    {"effect-ref", "an explosion names a sprite or an emitter, or nothing shows"},
    {"animated-digit",
     "a flying number's digits and base are animated sprites or emitters: a still sprite counts as finished "
     "and is dropped at once"},
    {"color-key",
     "a colour key is read as hexadecimal: color at most eight digits, a, r, g and b at most two; decimal gives "
     "another colour"},
    // The game controls.
    {"time-winder-string", "a time winder's string holds exactly one %s in every language, or no time shows"},
    {"trophy-hover",
     "a trophy takes the mouse only where its hover look has texels of alpha 2 or more: a clear hover look is "
     "never entered or clicked"},
    {"progress-emitter-bar",
     "a progress emitter names a PROGRESSBAR of its own container, placed before it, or it draws nothing"},
    {"beam-appear", "a beam's Appear time is above 0 with a play-once emitter, or the emitter never leaves"},
    {"circle-pieces", "a circle bar's discret_angle is above 0 and gives at most 720 pieces"},
    {"fireworks",
     "fireworks need an item with an emitter, an ordered dest_rect and play-once rockets and bursts, or nothing "
     "launches or the show never closes"},
};

// The aliases the game's settings files name, by what each must be. Empty ones show
// nothing by design and are not checked, except a Digit, which must name something.
enum class GameRef { sprite, emitter, sound, cursor, effect, animated, mesh };
// One row means: in this file, take the elements the XPath picks and look their attribute up in
// the set that kind stands for. CheckGameAliases walks the rows one by one. The kind effect
// accepts a sprite or an emitter, animated accepts an emitter or a sprite with more than one
// frame, and mesh asks the data folder itself, since no script lists meshes.
struct GameAliasRow {
  const char* file;
  const char* xpath;  // the elements
  const char* attribute;
  GameRef kind;
};
// These paths are relative to the data folder and use '/', the form the content source takes, so
// they also compare as plain strings with the names the source lists.
const char* const kGameSettingsXml = "Settings/Scenes/Game/game_settings.xml";
const char* const kGameConfigXml = "Settings/game_cfg.xml";
const char* const kBonusesXml = "Settings/Scenes/Game/bonuses.xml";
const char* const kFieldBallsXml = "Settings/Scenes/Game/field_balls.xml";
const char* const kFieldTilesXml = "Settings/Scenes/Game/field_tiles.xml";
const char* const kFieldLocksXml = "Settings/Scenes/Game/field_locks.xml";
const char* const kFieldFreezesXml = "Settings/Scenes/Game/field_freezes.xml";
const char* const kSplashLayoutXml = "Settings/Scenes/Splash/splash.xml";
// The intro and outro scripts, each with the sound group its samples load with.
const char* const kIntroDialogXml = "Settings/Scenes/Common/intro_dialog.xml";
const char* const kOutroDialogXml = "Settings/Scenes/Common/outro_dialog.xml";
// The dialogs every scene shares.
const char* const kCommonDialogsXml = "Settings/Scenes/Common/common_dialogs.xml";
// CheckIntroScripts compares the group of every event's sample with sound_group and also judges
// the event's duration and music, so a new script of this shape needs only a row here for those
// three checks. That its samples exist at all is tested by separate rows of kGameAliasRows.
struct IntroScript {
  const char* file;
  const char* events;  // the script's Event elements
  // Compared with the sample's own group attribute. A sample without that attribute is kept as -1
  // and is therefore reported against 4 and 5 alike.
  int sound_group;
};
const IntroScript kIntroScripts[] = {
    {kIntroDialogXml, "/Dialogs/IntroDialog/Timeline/Event", 4},
    {kOutroDialogXml, "/Dialogs/OutroDialog/Timeline/Event", 5},
};
// The rows are independent, so an element that two rows pick is tested twice. A tile's GLOW state
// is such a case: its switch_effect is tested as an effect and again as an emitter, so a sprite
// alias passes the first row and fails the second. A file that is absent makes its rows drop out
// without a finding.
const GameAliasRow kGameAliasRows[] = {
    {kGameSettingsXml, "/GameSettings/Common/FieldAppear/*", "sound", GameRef::sound},
    {kGameSettingsXml, "/GameSettings/Common/FieldAppear/*", "back_texture", GameRef::sprite},
    {kGameSettingsXml, "/GameSettings/Common/FieldAppear/*", "ani_file", GameRef::mesh},
    {kGameSettingsXml, "/GameSettings/Common/FieldAppear/*", "bounding_box_file", GameRef::mesh},
    {kGameSettingsXml, "/GameSettings/Common/FieldAppear/*", "plane_file", GameRef::mesh},
    {kGameSettingsXml, "/GameSettings/Common/LevelStart", "emitter", GameRef::emitter},
    {kGameSettingsXml, "/GameSettings/Common/LevelStart", "sound", GameRef::sound},
    {kGameSettingsXml, "/GameSettings/Common/Selections", "selected_cell_sprite", GameRef::sprite},
    {kGameSettingsXml, "/GameSettings/Common/Selections", "mouse_over_sprite", GameRef::sprite},
    {kGameSettingsXml, "/GameSettings/Common/Selections", "bonus_over_sprite", GameRef::sprite},
    {kGameSettingsXml, "/GameSettings/Common/*[contains(name(), 'FlyingCompoundEmitter')]", "base_alias",
     GameRef::animated},
    {kGameSettingsXml, "/GameSettings/Common/*[contains(name(), 'FlyingCompoundEmitter')]/Digits/Digit", "alias",
     GameRef::animated},
    {kGameSettingsXml, "/GameSettings/Common", "chain_combo_sound", GameRef::sound},
    {kGameSettingsXml, "/GameSettings/Common/FallSounds/FallSound", "alias", GameRef::sound},
    {kGameSettingsXml, "/GameSettings/Common/HeatFieldFrame", "sound_heating", GameRef::sound},
    {kGameSettingsXml, "/GameSettings/Common/HeatFieldFrame", "sound_fire_start", GameRef::sound},
    {kGameSettingsXml, "/GameSettings/Common/HeatFieldFrame", "sound_fire_end", GameRef::sound},
    {kGameSettingsXml, "/GameSettings/Common/AvailMoveHint", "horizontal_emitter", GameRef::emitter},
    {kGameSettingsXml, "/GameSettings/Common/AvailMoveHint", "vertical_emitter", GameRef::emitter},
    {kBonusesXml, "/Bonuses/Common", "bonus_unselect_sound", GameRef::sound},
    {kBonusesXml, "/Bonuses/Common/*", "emitter", GameRef::emitter},
    {kBonusesXml, "/Bonuses/Common/*", "finish_emitter", GameRef::emitter},
    {kBonusesXml, "/Bonuses/*", "sound", GameRef::sound},
    {kBonusesXml, "/Bonuses/*", "cursor", GameRef::cursor},
    {kBonusesXml, "/Bonuses/*", "expl_alias", GameRef::effect},
    {kBonusesXml, "/Bonuses/*", "move_sound", GameRef::sound},
    {kBonusesXml, "/Bonuses/*", "freeze_sound", GameRef::sound},
    {kBonusesXml, "/Bonuses/Chariot/Emitters", "left_emitter", GameRef::emitter},
    {kBonusesXml, "/Bonuses/Chariot/Emitters", "right_emitter", GameRef::emitter},
    {kBonusesXml, "/Bonuses/Time/Flight", "emitter", GameRef::emitter},
    {kBonusesXml, "/Bonuses/LastChance/Splash", "emitter", GameRef::emitter},
    {kBonusesXml, "/Bonuses/Magnifier/*", "emitter", GameRef::emitter},
    // The field objects' looks: an item's defaults and each state's parts, sound and effect.
    {kFieldBallsXml, "/Balls/Ball", "default_sprite", GameRef::sprite},
    {kFieldBallsXml, "/Balls/Ball", "default_sprite_2", GameRef::sprite},
    {kFieldBallsXml, "/Balls/Ball", "default_emitter", GameRef::emitter},
    {kFieldBallsXml, "/Balls/Ball/State", "sprite", GameRef::sprite},
    {kFieldBallsXml, "/Balls/Ball/State", "sprite_2", GameRef::sprite},
    {kFieldBallsXml, "/Balls/Ball/State", "emitter", GameRef::emitter},
    {kFieldBallsXml, "/Balls/Ball/State", "switch_sound", GameRef::sound},
    {kFieldBallsXml, "/Balls/Ball/State", "switch_effect", GameRef::effect},
    {kFieldTilesXml, "/Tiles/Tile", "default_sprite", GameRef::sprite},
    {kFieldTilesXml, "/Tiles/Tile", "default_sprite_2", GameRef::sprite},
    {kFieldTilesXml, "/Tiles/Tile", "default_emitter", GameRef::emitter},
    {kFieldTilesXml, "/Tiles/Tile/State", "sprite", GameRef::sprite},
    {kFieldTilesXml, "/Tiles/Tile/State", "sprite_2", GameRef::sprite},
    {kFieldTilesXml, "/Tiles/Tile/State", "emitter", GameRef::emitter},
    {kFieldTilesXml, "/Tiles/Tile/State", "switch_sound", GameRef::sound},
    {kFieldTilesXml, "/Tiles/Tile/State", "switch_effect", GameRef::effect},
    // The glow plays its look's switch effect as a particle emitter, never as a sprite.
    {kFieldTilesXml, "/Tiles/Tile/State[@name='GLOW']", "switch_effect", GameRef::emitter},
    {kFieldLocksXml, "/Locks/Lock", "default_sprite", GameRef::sprite},
    {kFieldLocksXml, "/Locks/Lock", "default_sprite_2", GameRef::sprite},
    {kFieldLocksXml, "/Locks/Lock", "default_emitter", GameRef::emitter},
    {kFieldLocksXml, "/Locks/Lock/State", "sprite", GameRef::sprite},
    {kFieldLocksXml, "/Locks/Lock/State", "sprite_2", GameRef::sprite},
    {kFieldLocksXml, "/Locks/Lock/State", "emitter", GameRef::emitter},
    {kFieldLocksXml, "/Locks/Lock/State", "switch_sound", GameRef::sound},
    {kFieldLocksXml, "/Locks/Lock/State", "switch_effect", GameRef::effect},
    {kFieldFreezesXml, "/Freezes/Freeze", "default_sprite", GameRef::sprite},
    {kFieldFreezesXml, "/Freezes/Freeze", "default_sprite_2", GameRef::sprite},
    {kFieldFreezesXml, "/Freezes/Freeze", "default_emitter", GameRef::emitter},
    {kFieldFreezesXml, "/Freezes/Freeze/State", "sprite", GameRef::sprite},
    {kFieldFreezesXml, "/Freezes/Freeze/State", "sprite_2", GameRef::sprite},
    {kFieldFreezesXml, "/Freezes/Freeze/State", "emitter", GameRef::emitter},
    {kFieldFreezesXml, "/Freezes/Freeze/State", "switch_sound", GameRef::sound},
    {kFieldFreezesXml, "/Freezes/Freeze/State", "switch_effect", GameRef::effect},
    // The pictures beside or above and below the game on a full screen of another shape.
    {kGameConfigXml, "/Config/Screen", "left_border_sprite", GameRef::sprite},
    {kGameConfigXml, "/Config/Screen", "top_border_sprite", GameRef::sprite},
    {kGameConfigXml, "/Config/Screen", "right_border_sprite", GameRef::sprite},
    {kGameConfigXml, "/Config/Screen", "bottom_border_sprite", GameRef::sprite},
    // The start-up's looped sound.
    {kSplashLayoutXml, "/Splash/InitDialog", "sound", GameRef::sound},
    // The samples the intro and outro scripts play.
    {kIntroDialogXml, "/Dialogs/IntroDialog/Timeline/Event/Sample", "alias", GameRef::sound},
    {kOutroDialogXml, "/Dialogs/OutroDialog/Timeline/Event/Sample", "alias", GameRef::sound},
    // The sounds and emitters the shared dialogs' settings name.
    {kCommonDialogsXml, "/Dialogs/GameTopPanel/Settings/Danger", "sound", GameRef::sound},
    {kCommonDialogsXml, "/Dialogs/GameTopPanel/Settings/TrophyButton", "glare_sound", GameRef::sound},
    {kCommonDialogsXml, "/Dialogs/GameTopPanel/Settings/TrophyButtonBlink", "sound", GameRef::sound},
    {kCommonDialogsXml, "/Dialogs/GameTopPanel/Sounds", "multiplier_blink", GameRef::sound},
    {kCommonDialogsXml, "/Dialogs/GameTopPanel/Sounds", "multiplier_hide", GameRef::sound},
    {kCommonDialogsXml, "/Dialogs/PauseDialog/Settings", "test_sound", GameRef::sound},
    {kCommonDialogsXml, "/Dialogs/*/Settings", "highlight_emitter", GameRef::emitter},
    {kCommonDialogsXml, "/Dialogs/EpochSelectorDialog/Settings/NewEpoch", "appear_emitter", GameRef::emitter},
    {kCommonDialogsXml, "/Dialogs/EpochSelectorDialog/Settings/NewEpoch", "appear_sound", GameRef::sound},
    {kCommonDialogsXml, "/Dialogs/EpochSelectorDialog/Settings/CurEpoch", "fire_emitter", GameRef::emitter},
};

// The names the game translates when it starts its hiscores from the default file: the
// default entries' and the tourney's computer opponents'. An alias with no string shows the
// language's default text.
struct GameStringRow {
  const char* file;
  // Picks the elements whose name attribute is looked up as a string alias in each language; Run
  // passes over those with an empty name.
  const char* xpath;
};
const char* const kDefaultHiscoresXml = "Settings/hiscores.xml";
// The union in the first row takes the Level elements of two fixed tables and the User elements
// three steps below the root, whatever the names between. All of them hold the alias in the same
// attribute, so one loop serves both rows.
const GameStringRow kGameStringRows[] = {
    {kDefaultHiscoresXml, "/Hiscores/Adventure/Level | /Hiscores/Extras/Level | /Hiscores/*/*/User"},
    {kGameSettingsXml, "/GameSettings/Tourney/AutoHiscores/Bot"},
};

// Music aliases and the part of the program that plays each.
const std::map<std::string, std::vector<std::string>> kMusicOwners = {
    {"gallery_theme", {"gallery"}},
    {"ambient", {"gallery"}},
    {"splash_music", {"splash"}},
    // Each played by its script on the intro dialog.
    {"intro_music", {"intro"}},
    {"outro_music", {"intro"}},
    // The adventure levels, by epoch.
    {"level_theme_1", {"game"}},
    {"level_theme_2", {"game"}},
    {"level_theme_3", {"game"}},
    // The common dialogs' themes.
    {"epoch_theme", {"epoch_selector"}},
    {"more_games_theme", {"more_games"}},
};

// The values that the program creates for INDICATOR controls: the gallery's, and the
// player's record's (its level, its tourney page level and its named resource slots).
std::set<std::string> IndicatorValues() {
  // The gallery's names are spelt out here, while the others come from the shared header of value
  // names. When a name changes in that header, a layout that still uses the old one is reported.
  std::set<std::string> names = {"gallery_coins", "gallery_level", "gallery_stars"};
  names.insert(kLevelValueName);
  names.insert(kTourneyPageLevelValueName);
  // The table may hold blank slots. A blank entry let into the set would make an INDICATOR without
  // a value pass, because a missing attribute reads as an empty string.
  for (const char* name : kResourceValueNames)
    if (*name) names.insert(name);
  return names;
}
const std::set<std::string> kIndicatorValues = IndicatorValues();

// Layout attributes that name a file: the video of an IMAGE or VIDEO control, and the
// meshes of a 3D object (its mesh, the mesh whose box frames it, a scroll's reference
// mesh), on whichever element a program builds one from.
struct LayoutFile {
  // Compared with the type attribute of a Control element, so a row that gives a type ignores the
  // same attribute on other elements and on other types of control.
  const char* control_type;  // null: any element
  const char* attribute;
  // This is more than text: CheckLayout compares it with "video" to decide whether the file must
  // also pass LooseVideo.
  const char* what;
};
const LayoutFile kLayoutFiles[] = {
    {"IMAGE", "video", "video"},     {"VIDEO", "video", "video"},         {nullptr, "mesh", "mesh"},
    {nullptr, "frame_mesh", "mesh"}, {nullptr, "reference_mesh", "mesh"},
};

// Only the files directly in Video/ are copied beside the pak.
bool LooseVideo(const std::string& file) {
  // The second search starts at 6, the length of 'Video/', so another '/' means a subfolder and
  // fails. The size must exceed 10, which is 'Video/' plus '.ogv': 'Video/a.ogv' has 11 characters
  // and passes, 'Video/.ogv' has 10 and does not. Case counts here; ContentCheck::Run has a helper
  // that loosens it for the folder's name.
  return file.rfind("Video/", 0) == 0 && file.find('/', 6) == std::string::npos && file.size() > 10 &&
         file.compare(file.size() - 4, 4, ".ogv") == 0;
}

// Files that code reads by name rather than through a script.
bool NamedByCode(const std::string& file) {
  // These names are kept out of the list of unnamed files although no script leads to them. The
  // Game folder is matched by its prefix, so any file put there counts as named, whether or not
  // something reads it.
  if (file == "Settings/Scenes/Shop/epochs.xml") return true;
  if (file == kDefaultHiscoresXml) return true;
  if (file == "Settings/user_events.xml") return true;
  return file.rfind("Settings/Scenes/Game/", 0) == 0 || file == "README.md" || file == "Fonts/LICENSE-DejaVu.txt";
}

// CheckAttributes asks this set first, then kNumbers, kNumberLists and kFourNumbers, and the first
// match decides. A name entered in two sets would be tested by the earlier one only.
const std::set<std::string> kBooleans = {"h_flip",   "v_flip", "tiled",    "vertical",         "linear",
                                         "shadow",   "loop",   "additive", "interpolation",    "expand",
                                         "relative", "modal",  "visible",  "visible_when_zero"};
// One decimal number each: an empty value, a 0x value and trailing text such as '5px' are all
// reported. The name is tested on whatever element carries it, so an attribute that is a number on
// one element and a word on another does not belong here.
const std::set<std::string> kNumbers = {"width",
                                        "height",
                                        "volume",
                                        "pan",
                                        "freq",
                                        "group",
                                        "max_channels",
                                        "frames",
                                        "frames_in_row",
                                        "fps",
                                        "ticks",
                                        "ticks_per_frame",
                                        "loops",
                                        "start_frame",
                                        "zorder",
                                        "z_order",
                                        "index",
                                        "percent",
                                        "font",
                                        "spacing",
                                        "tracking",
                                        "pressed_delay",
                                        "fill_speed",
                                        "color_ani_steps",
                                        "wind_speed",
                                        "wind_time",
                                        "order",
                                        "angle",
                                        "duration",
                                        "frames_to_next",
                                        "alpha_factor",
                                        "width_factor",
                                        "height_factor",
                                        "t",
                                        "pos_x",
                                        "y_top",
                                        "y_bottom",
                                        "x_right",
                                        "unknown_letter",
                                        "max",
                                        "rate",
                                        "burst",
                                        "direction",
                                        "spread",
                                        "duration_ms",
                                        "update_ms",
                                        "interval1_ms",
                                        "start_ms",
                                        "min_ms",
                                        "max_ms",
                                        "min",
                                        "radius",
                                        "discret_angle",
                                        "fireworks_count",
                                        "max_delay",
                                        "start_delay",
                                        "flight_time",
                                        "expl_forward_time",
                                        "disabled_disappear_time",
                                        "enabled_delay",
                                        "enabled_appear_time",
                                        "wind_max_time",
                                        "time"};
// Lists of any length, split at blanks and commas. Each word must be a decimal number, but the
// count is not tested, and an empty value passes because it has no word that could fail.
const std::set<std::string> kNumberLists = {"offset",         "hot_spot",     "margin",      "shadow_offset",
                                            "frame_size",     "center",       "atlas_size",  "music_fade",
                                            "emitter_offset", "speed",        "start_pos",   "end_pos",
                                            "angles",         "start_offset", "hint_offset", "dest_rect"};
// Exactly four decimal numbers: '0 0 64' fails for its count, while '0,0,64,64' passes because
// commas separate words too.
const std::set<std::string> kFourNumbers = {"rect", "tex_rect", "margins"};

// The whole text must match, as regex_match leaves no remainder: '-.5', '3.' and '1e3' pass, while
// '0x10', ' 5' and an empty text do not. The pattern is a function static because building a regex
// is costly and this runs for a great many attributes.
bool IsDecimal(const std::string& text) {
  static const std::regex decimal(R"([+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?)");
  return std::regex_match(text, decimal);
}
// Insists on the 0x and at least one digit but sets no upper length. It serves the places where a
// value without the prefix would be read as decimal: sprite colours and the ascii code of a
// Letter.
bool IsPrefixedHex(const std::string& text) {
  static const std::regex hex(R"(0[xX][0-9a-fA-F]+)");
  return std::regex_match(text, hex);
}
// The prefix may be left out, and one to eight digits must follow, eight being what a 32-bit
// colour holds. 'FFFFFFFF' and '0xFF' pass, nine digits do not.
bool IsHex(const std::string& text) {
  static const std::regex hex(R"((0[xX])?[0-9a-fA-F]{1,8})");
  return std::regex_match(text, hex);
}

// A colour key's value as the hexadecimal read takes it, with or without 0x.
bool IsColorKeyHex(const std::string& text, size_t max_digits) {
  // The prefix is skipped only when something follows it. A bare '0x' has size 2, so start stays 0
  // and its 'x' then fails the digit test; '0xFF' gives start 2 and two digits.
  const size_t start = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X') ? 2 : 0;
  const size_t digits = text.size() - start;
  // With max_digits 2, both '80' and '0x80' pass, while a channel written in decimal as '255' has
  // three digits and is caught. The lambda takes unsigned char because isxdigit must not be given
  // a negative value.
  return digits >= 1 && digits <= max_digits &&
         std::all_of(text.begin() + static_cast<std::ptrdiff_t>(start), text.end(),
                     [](unsigned char c) { return std::isxdigit(c) != 0; });
}

// Splits at any one of the separator characters. Runs of separators, and separators at the ends,
// give no empty words: '0, 0 ,5' gives three words and an empty text gives none. Callers that read
// mode words pass ' ,|' in place of the default.
std::vector<std::string> Words(const std::string& text, const char* separators = " ,\t\n") {
  std::vector<std::string> words;
  std::string word;
  for (char c : text) {
    if (std::string(separators).find(c) != std::string::npos) {
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  // The last word has no separator behind it, so the loop has not stored it yet.
  if (!word.empty()) words.push_back(word);
  return words;
}

// A PNG's size from its header; false when the bytes are no PNG.
// "https://" and a host ending in ".invalid", then a path or nothing; no blank or control
// character anywhere.
bool IsReservedHttps(const std::string& address) {
  const std::string scheme = "https://", domain = ".invalid";
  if (address.rfind(scheme, 0) != 0) return false;
  // The characters are taken as unsigned so that the bytes of letters beyond ASCII are large
  // numbers; as negative chars they would fall under the first comparison.
  for (unsigned char c : address)
    if (c <= ' ' || c == 0x7F) return false;
  // The host ends at the first '/', '?' or '#', or else at the end of the text. It is cut out
  // first so that the domain test cannot be met by a path or query that merely ends in the same
  // letters.
  const size_t end = address.find_first_of("/?#", scheme.size());
  const std::string host =
      address.substr(scheme.size(), end == std::string::npos ? std::string::npos : end - scheme.size());
  return host.size() > domain.size() && host.compare(host.size() - domain.size(), domain.size(), domain) == 0 &&
         host.find_first_of("@:") == std::string::npos;
}

// Looks only at the signature and the two sizes behind it, which is far cheaper than decoding; an
// image whose pixels are damaged still gives its size here. When it returns false, width and
// height are left as they were.
bool PngSize(const std::string& bytes, int& width, int& height) {
  if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) return false;
  // PNG stores numbers with the highest byte first, so the bytes 00 00 01 00 give 256. Each byte
  // passes through uint8_t before the shift, since a negative char would spread its sign over the
  // higher bits and spoil the result.
  auto be32 = [&](size_t at) {
    return static_cast<int>(static_cast<uint8_t>(bytes[at]) << 24 | static_cast<uint8_t>(bytes[at + 1]) << 16 |
                            static_cast<uint8_t>(bytes[at + 2]) << 8 | static_cast<uint8_t>(bytes[at + 3]));
  };
  // After the 8 bytes of signature the first chunk has 4 bytes of length and 4 of type, so the
  // width starts at 16 and the height at 20. That is why the test above asks for 24 bytes.
  width = be32(16);
  height = be32(20);
  return true;
}

// Climbs from the node to the root and puts each name in front, giving for example
// '/ResourceScript/Texture/Sprite'. The document itself is no element and ends the climb, and an
// empty node gives an empty path. The names carry no index, so siblings of one name share a path,
// and messages add an id or a value where that would leave doubt.
std::string Path(const pugi::xml_node& node) {
  std::string path;
  for (pugi::xml_node n = node; n && n.type() == pugi::node_element; n = n.parent())
    path = std::string("/") + n.name() + path;
  return path;
}

}  // namespace

// The vector is built on the first call, in the order of the table, and the reference stays good
// afterwards. Add does not look its rule up in that table, so a new rule needs a row in kRules and
// the same spelling wherever it is reported.
const std::vector<std::string>& RuleNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (const auto& [name, why] : kRules) out.push_back(name);
    return out;
  }();
  return names;
}

// The state of a single run. It is an aggregate that ContentCheck::Run fills by position, so a
// member that is added, removed or moved must be matched in the list there.
struct ContentCheck::Impl {
  // Both references point at objects that belong to the ContentCheck or its caller, so they must
  // outlive this struct.
  const ContentSource& source;
  const ScriptNames& scripts;
  std::vector<Finding> findings;
  // Some parts, such as musics, kinds and cursors, are filled as the scripts are read, and others
  // are copied in from Run's local sets just before the layouts are checked. Several later checks
  // read inventory.musics, so it is working state as well as a result.
  Inventory inventory;
  // Holds the spelling the reference used, which may differ in case from the file's name on disk.
  // ContentCheck::Run lists the files whose own spelling is not in here.
  std::set<std::string> named;
  // The map owns the documents for the whole run, so the node and document pointers held by the
  // passes stay good while further files are read.
  std::map<std::string, std::unique_ptr<pugi::xml_document>> documents;

  void Add(const std::string& file, const std::string& rule, const std::string& message) {
    findings.push_back({file, rule, message});
  }

  // A named file: spelt as a relative '/' path inside the folder, present with that spelling.
  bool CheckFile(const std::string& from, const std::string& file, const std::string& what) {
    // The form of the path is tested before the source is asked, so a path that leaves the folder
    // is never looked up. Only an exact match returns true. A file found in another case returns
    // false but is still entered in named, because the reference is real and only its spelling is
    // off.
    if (file.empty()) {
      Add(from, "file-name", what + " names no file");
      return false;
    }
    // The empty name has already returned, so file[0] exists. The two dots are refused wherever
    // they stand, in 'a..b' as well as in '../b'.
    if (file.find('\\') != std::string::npos || file[0] == '/' || file.find("..") != std::string::npos ||
        file.find(':') != std::string::npos) {
      Add(from, "file-name", what + " '" + file + "' is not a plain relative path with '/'");
      return false;
    }
    // Exists gives two answers: its result tells whether the file is there at all, and exact tells
    // whether it is there under this very spelling.
    bool exact = false;
    if (!source.Exists(file, exact)) {
      Add(from, "file-name", what + " '" + file + "' does not exist");
      return false;
    }
    named.insert(file);
    // A name in the wrong case opens on one file system and fails on another, so it counts as an
    // error although the file is there.
    if (!exact) {
      Add(from, "file-name", what + " '" + file + "' is found only when case is ignored");
      return false;
    }
    return true;
  }

  // Reads and parses a file on the first request and keeps it. A file that cannot be read gives no
  // finding here, since some callers treat theirs as optional; a parse error is reported under the
  // file's own name with the byte where it happened.
  pugi::xml_document* Document(const std::string& file) {
    auto it = documents.find(file);
    if (it != documents.end()) return it->second.get();
    auto document = std::make_unique<pugi::xml_document>();
    std::string bytes;
    pugi::xml_document* result = nullptr;
    if (source.Read(file, bytes)) {
      named.insert(file);
      // load_buffer copies the bytes, so the string may go when this function returns. With the
      // in-place variants of the parser the nodes would point into memory that is gone.
      const pugi::xml_parse_result parsed = document->load_buffer(bytes.data(), bytes.size());
      if (parsed)
        result = document.get();
      else
        Add(file, "xml",
            std::string("does not parse: ") + parsed.description() + " at byte " + std::to_string(parsed.offset));
    }
    // Stored even when nothing was parsed, so a file is read, and its error reported, only once.
    // Moving the unique_ptr does not move the document, so result still points at it.
    documents[file] = std::move(document);
    return result;
  }

  // A script and, where its cache reads them, the scripts it includes (depth first).
  std::vector<std::string> ScriptSet(const std::string& file, bool includes) {
    std::vector<std::string> out;
    std::set<std::string> seen;
    // Used as a stack: the Include found last is taken first. A script that includes A and then B
    // is returned as script, B, A, and the pass over the control kinds turns that order round.
    std::vector<std::string> pending = {file};
    bool exact = false;
    if (!source.Exists(file, exact)) {
      Add(file, "file-name", "the script does not exist");
      return out;
    }
    while (!pending.empty()) {
      const std::string next = pending.back();
      pending.pop_back();
      // A script that was already taken is dropped here. Without this, two scripts that include
      // each other would keep the loop going for ever.
      if (!seen.insert(next).second) continue;
      pugi::xml_document* document = Document(next);
      // A script that gave no document is left out of the result, together with whatever it would
      // have included. The loops in Run rely on this and use the documents of the returned names
      // without a null test.
      if (!document) continue;
      out.push_back(next);
      for (pugi::xml_node include : document->child("ResourceScript").children("Include")) {
        // The cache for this kind of script ignores Include, so the element is reported and not
        // followed. The loop goes on, so that each such element gets its finding.
        if (!includes) {
          Add(next, "include", "an Include here is never read");
          continue;
        }
        const std::string included = include.attribute("file").value();
        if (CheckFile(next, included, "Include")) pending.push_back(included);
      }
    }
    return out;
  }

  // Attribute rules that hold for every element of a document.
  void CheckAttributes(const std::string& file, const pugi::xml_node& node) {
    // Starts with the children of the node given, so passing the document covers the root element
    // and, through the call at the end, everything below it. Nodes that are not elements are
    // skipped.
    for (pugi::xml_node element = node.first_child(); element; element = element.next_sibling()) {
      if (element.type() != pugi::node_element) continue;
      const std::string name = element.name();
      for (pugi::xml_attribute attribute : element.attributes()) {
        const std::string key = attribute.name(), value = attribute.value();
        const std::string where = Path(element) + "@" + key;
        // The branches run from the special to the general, and the first that fits decides. A
        // Color with a t is a key of a colour curve and takes plain hexadecimal digits, a Sprite's
        // color must have its 0x, and only after these does the general colour rule come. The
        // short names a, r, g and b are judged here alone, so elsewhere they may mean something
        // else.
        if (name == "Color" && element.attribute("t") &&
            (key == "color" || key == "a" || key == "r" || key == "g" || key == "b")) {
          // The whole colour may have eight digits and a single channel two, so a='FF' passes and
          // a='255' is reported.
          if (!IsColorKeyHex(value, key == "color" ? 8 : 2))
            Add(file, "color-key",
                where + " '" + value + "' is not " + (key == "color" ? "ARGB in at most eight" : "at most two") +
                    " hexadecimal digits");
        } else if (key == "color" && name == "Sprite") {
          // Two different mistakes get two rules: without any x the value would be read as
          // decimal, while a value such as '0xZZ' has its x and is still no number.
          if (value.find('x') == std::string::npos && value.find('X') == std::string::npos)
            Add(file, "sprite-color", where + " '" + value + "' lacks 0x");
          else if (!IsPrefixedHex(value))
            Add(file, "number", where + " '" + value + "' is no number");
        } else if (name == "Letter" && key == "char") {
          // A letter that UTF-8 writes in two bytes fails by its size. A single byte from 0x80 up
          // fails by the second test, because a signed char would make it negative.
          if (value.size() != 1 || static_cast<unsigned char>(value[0]) >= 0x80)
            Add(file, "letter-code", where + " '" + value + "': write letters above 127 as ascii");
        } else if (name == "Letter" && key == "ascii") {
          if (!IsDecimal(value) && !IsPrefixedHex(value))
            Add(file, "letter-code", where + " '" + value + "' is neither decimal nor 0x");
        } else if (key == "color" || key == "empty_color" || key == "filled_color" || key == "shadow_color" ||
                   (name == "Color" && (key == "hover" || key == "pressed" || key == "disabled"))) {
          // Here the prefix is optional, unlike on a Sprite. The names hover, pressed and disabled
          // count as colours only on a Color element, because Sprite and Sound use the same names
          // for aliases.
          if (!IsHex(value)) Add(file, "number", where + " '" + value + "' is no colour");
        } else if (kBooleans.count(key)) {
          // The comparison is exact, so 'True', 'yes' and an empty value are all reported.
          if (value != "1" && value != "0" && value != "true" && value != "false")
            Add(file, "boolean", where + " '" + value + "' is not 1, 0, true or false");
        } else if (kNumbers.count(key)) {
          if (!IsDecimal(value)) Add(file, "number", where + " '" + value + "' is no number");
        } else if (kNumberLists.count(key)) {
          // Each word that fails gives a finding of its own, which quotes both the whole value and
          // the word.
          for (const std::string& word : Words(value))
            if (!IsDecimal(word)) Add(file, "number", where + " '" + value + "' holds '" + word + "'");
        } else if (kFourNumbers.count(key)) {
          const std::vector<std::string> words = Words(value);
          bool numbers = words.size() == 4;
          for (const std::string& word : words) numbers = numbers && IsDecimal(word);
          if (!numbers) Add(file, "four-numbers", where + " '" + value + "' is not four numbers");
        } else if (key == "alias" && (name == "Texture" || name == "Sprite" || name == "Font" || name == "Sample" ||
                                      name == "Music" || name == "Cursor")) {
          // Elsewhere a texture name that holds a '.' is taken for a file, so an alias must not
          // look like one. Only the elements that define an alias are tested, not those that refer
          // to one.
          if (value.find_first_of(":\\/.") != std::string::npos)
            Add(file, "alias", where + " '" + value + "' reads as a file name");
        }
      }
      // The attributes of an element come before those of its children, so the findings follow the
      // order of the document.
      CheckAttributes(file, element);
    }
  }

  // Values of one attribute over a document set.
  std::set<std::string> Values(const std::vector<std::string>& files, const char* xpath) {
    // The XPath must end in an attribute, as in '.../ProgressBar/@kind'. For an element the
    // attribute part of the result is empty, and the set would only gain an empty string.
    std::set<std::string> values;
    for (const std::string& file : files)
      if (pugi::xml_document* document = Document(file))
        for (const pugi::xpath_node& found : document->select_nodes(xpath)) values.insert(found.attribute().value());
    return values;
  }

  // The screen fader draws its opening with this sprite whatever the layout says: its
  // border must be opaque, to meet the fader's bands without a seam, and its centre clear.
  struct ApertureSprite {
    // Tells a sprite that is missing from one that is there with an empty texture or rect, as the
    // two lead to different findings.
    bool found = false;
    std::string script, texture, rect;
  };
  static constexpr char kApertureAlias[] = "aperture";

  void CheckAperture(const ApertureSprite& aperture, const std::map<std::string, std::string>& texture_files) {
    // The tests build on one another: the sprite must exist, its texture must be known, its image
    // must decode and its rect must lie inside the image. Each of these returns when it fails.
    // Only then are the pixels read, and there the border and the centre can both be reported.
    const std::string rule = "aperture-sprite";
    if (!aperture.found) {
      // With no sprite there is no included script to point at, so the finding goes to the main
      // graphics script.
      Add(scripts.graphics, rule, "no sprite 'aperture': the screen fader's opening would be a hard hole");
      return;
    }
    const auto texture = texture_files.find(aperture.texture);
    if (texture == texture_files.end()) return;  // texture-ref or file-name tells
    std::string bytes;
    tools::BgraImage image;
    // The alpha values are needed, so the image is decoded in full, whereas the grid check makes
    // do with the size from the header.
    if (!source.Read(texture->second, bytes) || !tools::ReadPngBytes(bytes, image)) {
      Add(texture->second, rule, "the image of sprite 'aperture' does not decode");
      return;
    }
    int x = 0, y = 0, w = 0, h = 0;
    // A rect with fewer than four numbers leaves the rest at 0 and so fails the size test that
    // follows.
    std::istringstream(aperture.rect) >> x >> y >> w >> h;
    // At least 3 by 3 is needed for a border with something inside it: with a width of 2 the
    // centre column 2 / 2 = 1 would itself belong to the border. A rect that ends exactly at the
    // image's edge is accepted.
    if (w < 3 || h < 3 || x < 0 || y < 0 || x + w > image.width || y + h > image.height) {
      Add(aperture.script, rule, "sprite 'aperture' rect '" + aperture.rect + "' is not inside its image");
      return;
    }
    // The coordinates count from the corner of the rect, not of the image. A texel takes four
    // bytes with alpha last, hence the + 3, and a row is as long as the whole image, not the rect.
    // The size_t keeps the product from overflowing an int.
    const auto alpha = [&](int tx, int ty) {
      return image.bgra[(static_cast<size_t>(y + ty) * static_cast<size_t>(image.width) + (x + tx)) * 4 + 3];
    };
    int clear_border = 0;
    // The top and bottom rows take in the corners, so the loop over the sides starts at 1 and
    // stops before h - 1. Each border texel is thus counted once: a rect of 4 by 4 has 4 + 4 + 2 +
    // 2 = 12 of them. A comparison that holds adds 1.
    for (int tx = 0; tx < w; ++tx) clear_border += (alpha(tx, 0) != 255) + (alpha(tx, h - 1) != 255);
    for (int ty = 1; ty < h - 1; ++ty) clear_border += (alpha(0, ty) != 255) + (alpha(w - 1, ty) != 255);
    if (clear_border > 0)
      Add(texture->second, rule,
          "sprite 'aperture' has " + std::to_string(clear_border) +
              " border texels that are not opaque: a seam shows where the opening meets the bands");
    // A single texel stands for the centre: in a rect of 64 by 64 it is 32, 32. It must be wholly
    // clear, just as a border texel must be wholly opaque; there is no tolerance on either side.
    if (alpha(w / 2, h / 2) != 0)
      Add(texture->second, rule,
          "sprite 'aperture' is not clear at its centre (alpha " + std::to_string(alpha(w / 2, h / 2)) +
              "): the spot the opening shows is dimmed");
  }

  // Each pass fills the sets that later ones ask: sprites and emitters come before the kinds and
  // cursors that name them, the languages before anything with a style or string, and all of them
  // before the game settings and layouts. A pass moved up would compare names with a set that is
  // still empty and report every one of them.
  void Run() {
    // Sprites and textures.
    const std::vector<std::string> graphics = ScriptSet(scripts.graphics, true);
    std::set<std::string> textures, sprites;
    std::map<std::string, std::string> texture_files;  // alias → file
    ApertureSprite aperture;
    for (const std::string& file : graphics) {
      pugi::xml_document* document = Document(file);
      CheckAttributes(file, *document);
      // All textures of a script are entered before its sprites are looked at, so within one file
      // a sprite may stand above its texture.
      for (pugi::xml_node texture : document->child("ResourceScript").children("Texture")) {
        const std::string alias = texture.attribute("alias").value();
        const std::string image = texture.attribute("file").value();
        // Only a texture whose file was found goes into texture_files, but the alias is entered in
        // textures either way. A missing image is thus one file-name finding and does not bring a
        // texture-ref for each of its sprites.
        if (CheckFile(file, image, "Texture '" + alias + "'")) texture_files[alias] = image;
        textures.insert(alias);
      }
      for (const pugi::xpath_node& found :
           document->select_nodes("//ResourceScript/Sprite | //ResourceScript/Texture/Sprite")) {
        const pugi::xml_node sprite = found.node();
        const std::string alias = sprite.attribute("alias").value();
        sprites.insert(alias);
        std::string texture = sprite.attribute("texture").value();
        // A sprite inside a Texture may leave the texture out and then takes the alias of the
        // element around it. If that gives nothing either, the empty name is in no set and is
        // reported below.
        if (texture.empty()) texture = sprite.parent().attribute("alias").value();
        // When an alias is defined twice, the later sprite overwrites the earlier one, here and in
        // sprite_places.
        if (alias == kApertureAlias) aperture = {true, file, texture, sprite.attribute("rect").value()};
        // Kept beyond this loop for HoverProblem, which needs the pixels of a sprite when the
        // layouts come to be checked.
        sprite_places[alias] = {file, texture, sprite.attribute("rect").value()};
        // A name with a '.' is taken for a file rather than an alias and is not looked up. The
        // comparison is with the textures gathered so far, those of this script included.
        if (!textures.count(texture) && texture.find('.') == std::string::npos)
          Add(file, "texture-ref", "sprite '" + alias + "' names texture '" + texture + "', which no script defines");
        const int frames = sprite.attribute("frames").as_int();
        // Frame children list the frames one by one, so the arithmetic of a regular grid does not
        // apply to them.
        if (frames > 0 && !sprite.child("Frame")) {
          if (!sprite.attribute("frames_in_row")) {
            Add(file, "grid", "sprite '" + alias + "' has frames but no frames_in_row");
          } else if (texture_files.count(texture)) {
            std::string bytes;
            int width = 0, height = 0;
            std::istringstream rect(sprite.attribute("rect").value());
            int x = 0, y = 0, w = 0, h = 0;
            rect >> x >> y >> w >> h;
            // An unreadable or zero frames_in_row becomes 1, which keeps the division on the next
            // line defined.
            const int in_row = std::max(1, sprite.attribute("frames_in_row").as_int());
            // Rounds up: 10 frames with 4 in a row need (10 + 4 - 1) / 4 = 3 rows.
            const int rows = (frames + in_row - 1) / in_row;
            // The rect is that of the first frame, so the grid reaches w times the columns to the
            // right and h times the rows down from x, y. The smaller of frames and in_row is the
            // number of columns, since 3 frames in rows of 8 fill only three of them. An image
            // that cannot be read or is no PNG is passed over here.
            if (source.Read(texture_files[texture], bytes) && PngSize(bytes, width, height) &&
                (x + w * std::min(frames, in_row) > width || y + h * rows > height))
              Add(file, "grid",
                  "sprite '" + alias + "': its frames reach beyond the " + std::to_string(width) + "x" +
                      std::to_string(height) + " image");
          }
        }
      }
    }
    // Called after the loop, when the sprite that won the alias is settled and all texture files
    // are known.
    CheckAperture(aperture, texture_files);
    // The local table goes when Run ends its work; HoverProblem is a method of its own and needs a
    // copy in the struct.
    texture_file_of = texture_files;

    // Fonts: the whole script, each texture a file.
    const std::vector<std::string> fonts_files = ScriptSet(scripts.fonts, false);
    std::set<std::string> fonts;
    for (const std::string& file : fonts_files) {
      pugi::xml_document* document = Document(file);
      CheckAttributes(file, *document);
      for (pugi::xml_node font : document->child("ResourceScript").children("Font")) {
        fonts.insert(font.attribute("alias").value());
        const std::string texture = font.attribute("texture").value();
        // A font may name a texture alias or an image file. Whatever is not a known alias is taken
        // for a path, and CheckFile then also marks the image as named.
        if (!textures.count(texture))
          CheckFile(file, texture, std::string("Font '") + font.attribute("alias").value() + "'");
      }
    }

    // Sounds and musics.
    const std::vector<std::string> samples_files = ScriptSet(scripts.samples, true);
    std::set<std::string> samples;
    for (const std::string& file : samples_files) {
      pugi::xml_document* document = Document(file);
      CheckAttributes(file, *document);
      for (pugi::xml_node sample : document->child("ResourceScript").children("Sample")) {
        samples.insert(sample.attribute("alias").value());
        // When an alias appears twice, the later sample overwrites the earlier one here and in
        // sample_groups, while the set of aliases is unchanged.
        inventory.sample_files[sample.attribute("alias").value()] = sample.attribute("file").value();
        sample_groups[sample.attribute("alias").value()] = sample.attribute("group").as_int(-1);
        CheckFile(file, sample.attribute("file").value(),
                  std::string("Sample '") + sample.attribute("alias").value() + "'");
      }
    }
    for (const std::string& file : ScriptSet(scripts.musics, false)) {
      pugi::xml_document* document = Document(file);
      CheckAttributes(file, *document);
      for (pugi::xml_node music : document->child("ResourceScript").children("Music")) {
        const std::string alias = music.attribute("alias").value();
        inventory.musics.insert(alias);
        inventory.music_files[alias] = music.attribute("file").value();
        CheckFile(file, music.attribute("file").value(), "Music '" + alias + "'");
        // Only the presence of the attribute is tested here; whether its value is a number has
        // already been judged by CheckAttributes.
        if (!music.attribute("volume")) Add(file, "music-volume", "Music '" + alias + "' has no volume");
        // Every music needs a row in kMusicOwners with exactly one owner. A new track is therefore
        // reported until someone enters who plays it, and so is one that two parts of the program
        // claim.
        const auto owner = kMusicOwners.find(alias);
        if (owner == kMusicOwners.end())
          Add(file, "music-owner", "Music '" + alias + "' has no owner in the check's table");
        else if (owner->second.size() != 1)
          Add(file, "music-owner", "Music '" + alias + "' has " + std::to_string(owner->second.size()) + " owners");
      }
    }

    // Particles: the script, the emitter files, their frames.
    constexpr int kAtlasPadding = 1;
    // Holds the names from every particle file that could be read. The cursors, kinds, game
    // settings and layouts are all compared with it later.
    std::set<std::string> emitters;
    std::map<std::string, std::string> emitter_files;  // name → the file that holds it first
    for (const std::string& file : ScriptSet(scripts.particles, false)) {
      pugi::xml_document* document = Document(file);
      CheckAttributes(file, *document);
      // The texture folder and the atlas size are set on the Magic element and hold for all the
      // emitter files it lists, so the frames of one file are judged with the settings of the
      // script that names it.
      for (const pugi::xpath_node& found : document->select_nodes("//ResourceScript/Particles/Magic")) {
        const std::string folder = found.node().attribute("texture_folder").value();
        // The engine's atlas unless the script sets one; frames keep a texel of padding.
        int atlas_w = 1024, atlas_h = 1024;
        if (found.node().attribute("atlas_size"))
          std::istringstream(found.node().attribute("atlas_size").value()) >> atlas_w >> atlas_h;
        // A folder without '/' hides every frame name: that is this finding, not theirs.
        const bool frames_findable = folder.empty() || folder.back() == '/';
        if (!frames_findable) Add(file, "texture-folder", "texture_folder '" + folder + "' does not end in '/'");
        for (pugi::xml_node data : found.node().children("Data")) {
          const std::string emitter_file = data.attribute("file").value();
          // A file that is missing or misspelt is skipped whole, so the emitters inside it count
          // as unknown for all later checks.
          if (!CheckFile(file, emitter_file, "Data")) continue;
          pugi::xml_document* emitter_document = Document(emitter_file);
          if (!emitter_document) continue;
          CheckAttributes(emitter_file, *emitter_document);
          // The query gives the name attributes, so an Emitter without one is passed over, and the
          // parent of each result is the Emitter element itself.
          for (const pugi::xpath_node& e : emitter_document->select_nodes("//Emitter/@name")) {
            const std::string name = e.attribute().value();
            // emplace leaves an existing entry alone and says so in second. The iterator then
            // points at the earlier entry, which supplies the file for the message.
            const auto first = emitter_files.emplace(name, emitter_file);
            if (!first.second)
              Add(emitter_file, "emitter-name",
                  "emitter '" + name + "' is also in " + first.first->second +
                      ", whose comes first and is the one made");
            emitters.insert(name);
            // Kept by name for the checks of the bonuses, the top panel, the beams and the
            // fireworks, where an emitter that never ends would hold something up.
            if (e.parent().attribute("loop").as_bool()) looping_emitters.insert(name);
            // The engine's default cycle is 1000 ms.
            if (e.parent().attribute("duration_ms").as_double(1000.0) <= 0.0) empty_emitters.insert(name);
          }
          for (const pugi::xpath_node& t : emitter_document->select_nodes("//ParticleType")) {
            int want_w = 0, want_h = 0;
            // Without a frame_size both numbers stay 0, and the frames whose size can be read are
            // then reported as differing from it.
            std::istringstream(t.node().attribute("frame_size").value()) >> want_w >> want_h;
            if (!t.node().child("Frame"))
              Add(emitter_file, "particle-frame",
                  std::string("type '") + t.node().attribute("name").value() + "' has no Frame: it draws nothing");
            // The padding lies on both sides of a frame: in the default atlas 1022 + 2 = 1024 just
            // fits, and 1023 does not.
            if (want_w + 2 * kAtlasPadding > atlas_w || want_h + 2 * kAtlasPadding > atlas_h)
              Add(emitter_file, "atlas-fit",
                  std::string("type '") + t.node().attribute("name").value() + "' frames of " + std::to_string(want_w) +
                      "x" + std::to_string(want_h) + " do not fit the " + std::to_string(atlas_w) + "x" +
                      std::to_string(atlas_h) + " atlas and are shrunk");
            for (pugi::xml_node frame : t.node().children("Frame")) {
              if (!frames_findable) break;
              const std::string image = folder + frame.attribute("file").value();
              // The frame images are named nowhere else, so this call is also what keeps them off
              // the list of unnamed files.
              if (!CheckFile(emitter_file, image, "Frame")) continue;
              std::string bytes;
              int w = 0, h = 0;
              if (source.Read(image, bytes) && PngSize(bytes, w, h) && (w != want_w || h != want_h))
                Add(emitter_file, "frame-size",
                    std::string("type '") + t.node().attribute("name").value() + "' declares " +
                        std::to_string(want_w) + "x" + std::to_string(want_h) + ", " + image + " is " +
                        std::to_string(w) + "x" + std::to_string(h));
            }
          }
        }
      }
    }

    // Languages: each with its own fonts, styles and strings.
    const std::vector<std::string> locale_files = ScriptSet(scripts.locales, true);
    // Both maps go from language to aliases. A language gets its entry with its first style or
    // string, and an alias is later asked of each language that has an entry.
    std::map<std::string, std::set<std::string>> styles, strings;
    for (const std::string& file : locale_files) {
      pugi::xml_document* document = Document(file);
      CheckAttributes(file, *document);
      for (const pugi::xpath_node& found : document->select_nodes("//Fonts | //Styles | //Strings"))
        if (std::string(found.node().parent().name()) != "Locale")
          Add(file, "locale-scope", Path(found.node()) + " stands outside a Locale");
      for (pugi::xml_node locale : document->child("ResourceScript").children("Locale")) {
        const std::string language = locale.attribute("alias").value();
        // Belongs to this one Locale element, so a style must find its font among the Fonts beside
        // it and not in another Locale of the same language.
        std::set<int> indices;
        for (pugi::xml_node font : locale.child("Fonts").children("Font")) {
          // A font without an index is entered as -1, which does not match the 0 that a style
          // without a font asks for.
          indices.insert(font.attribute("index").as_int(-1));
          if (!fonts.count(font.attribute("alias").value()))
            Add(file, "font-index",
                language + ": font '" + font.attribute("alias").value() + "' is not in the fonts script");
        }
        for (pugi::xml_node style : locale.child("Styles").children()) {
          styles[language].insert(style.attribute("alias").value());
          // A style that names no font takes index 0, so a language with such a style needs a font
          // of that index.
          const int index = style.attribute("font").as_int(0);
          if (!indices.count(index))
            Add(file, "font-index",
                language + ": style '" + style.attribute("alias").value() + "' takes font " + std::to_string(index) +
                    ", which the language lacks");
        }
        for (pugi::xml_node text : locale.child("Strings").children("String")) {
          strings[language].insert(text.attribute("alias").value());
          // The text between the tags is kept as well as the alias, because the time winder check
          // has to look inside the string.
          string_texts[language][text.attribute("alias").value()] = text.child_value();
        }
      }
    }
    // Asks every language and not just one, so an alias missing from two translations gives two
    // findings, each naming its language. An empty or absent attribute passes. The lambda refers
    // to Run's local maps and is handed to CheckLayout, so it must not be kept after Run returns.
    auto style_and_string = [&](const std::string& file, const pugi::xml_node& node, const char* style_key,
                                const char* string_key) {
      for (const auto& [language, known] : styles) {
        const std::string style = node.attribute(style_key).value();
        if (!style.empty() && !known.count(style))
          Add(file, "style-ref", language + ": " + Path(node) + " names style '" + style + "'");
      }
      for (const auto& [language, known] : strings) {
        const std::string text = node.attribute(string_key).value();
        if (!text.empty() && !known.count(text))
          Add(file, "string-ref", language + ": " + Path(node) + " names string '" + text + "'");
      }
    };

    // GUI kinds.
    static const std::vector<std::pair<std::string, std::string>> kFamilies = {{"Panels", "Panel"},
                                                                               {"Glyphs", "Glyph"},
                                                                               {"Buttons", "Button"},
                                                                               {"TrackBars", "TrackBar"},
                                                                               {"ProgressBars", "ProgressBar"},
                                                                               {"CheckBoxes", "CheckBox"},
                                                                               {"Indicators", "Indicator"}};
    const std::vector<std::string> controls = ScriptSet(scripts.controls, true);
    // Gathered from all control scripts before the main loop, so an indicator may name a progress
    // kind that is defined further down or in a file read later.
    std::set<std::string> progress_kinds = Values(controls, "//ResourceScript/ProgressBars/ProgressBar/@kind");
    std::map<std::string, bool> zero_seen;  // family → its first kind was "0"
    std::map<std::string, bool> any_kind;
    // Included scripts are read first.
    std::vector<std::string> ordered(controls.rbegin(), controls.rend());
    // The reversed order turns script, B, A into A, B, script: the includes come in the order they
    // are written, and the script that holds them comes last. The test that the default kind
    // stands first depends on this order.
    for (const std::string& file : ordered) {
      pugi::xml_document* document = Document(file);
      CheckAttributes(file, *document);
      for (const auto& [family, kind] : kFamilies) {
        for (pugi::xml_node container : document->child("ResourceScript").children(family.c_str())) {
          for (pugi::xml_node child = container.first_child(); child; child = child.next_sibling()) {
            if (child.type() != pugi::node_element) continue;
            if (kind != child.name()) {
              Add(file, "kind-scope", Path(child) + " stands beside the kinds, outside any kind");
              continue;
            }
            const std::string name = child.attribute("kind").value();
            inventory.kinds[kind].insert(name);
            if (name.empty()) Add(file, "kind-name", Path(child) + " has no kind name");
            // Only the first kind of each family over all files can fail here, because any_kind is
            // set right afterwards. A first kind without a name has been reported just above and
            // is not reported again.
            if (!any_kind[family] && name != "0" && !name.empty())
              Add(file, "kind-name", family + ": the first kind is '" + name + "', not the default \"0\"");
            any_kind[family] = true;
            CheckKind(file, child, sprites, textures, samples, emitters, progress_kinds);
            // The query takes the elements below the kind, not the kind element itself, and a
            // match may carry either attribute or both.
            for (const pugi::xpath_node& labelled : child.select_nodes(".//*[@style or @string]"))
              style_and_string(file, labelled.node(), "style", "string");
          }
        }
      }
    }

    // Cursors.
    for (const std::string& file : ScriptSet(scripts.cursors, false)) {
      pugi::xml_document* document = Document(file);
      CheckAttributes(file, *document);
      for (pugi::xml_node cursor : document->child("ResourceScript").children("Cursor")) {
        const std::string alias = cursor.attribute("alias").value();
        inventory.cursors.insert(alias);
        // Recorded for every cursor but judged only in CheckBonusLooks, and there only for the
        // cursors that a bonus names.
        bonus_cursor_looks[alias] = {cursor.attribute("sprite").value(), cursor.attribute("system").value()};
        const std::string sprite = cursor.attribute("sprite").value();
        const std::string emitter = cursor.attribute("emitter").value();
        if (!sprite.empty() && !sprites.count(sprite))
          Add(file, "sprite-ref", "cursor '" + alias + "' names sprite '" + sprite + "'");
        if (!emitter.empty() && !emitters.count(emitter))
          Add(file, "emitter-ref", "cursor '" + alias + "' names emitter '" + emitter + "'");
        // The empty word is in the set because an absent attribute reads as empty and is allowed.
        // The words are matched in upper case only.
        static const std::set<std::string> kSystems = {"", "NONE", "ARROW", "HELP", "IBEAM", "WAIT", "HAND", "CROSS"};
        static const std::set<std::string> kSpriteModes = {"TAILED", "ANIMATE", "ANIMATEIDLE"};
        static const std::set<std::string> kEmitterModes = {"ONTOP", "MOVEASWHOLE"};
        if (!kSystems.count(cursor.attribute("system").value()))
          Add(file, "cursor-words", "cursor '" + alias + "' system '" + cursor.attribute("system").value() + "'");
        // Mode words may be joined with '|', a comma or a blank, so 'TAILED|ANIMATE' is tested as
        // two words and each unknown one is reported by itself.
        for (const std::string& word : Words(cursor.attribute("sprite_mode").value(), " ,|"))
          if (!kSpriteModes.count(word))
            Add(file, "cursor-words", "cursor '" + alias + "' sprite_mode word '" + word + "'");
        for (const std::string& word : Words(cursor.attribute("emitter_mode").value(), " ,|"))
          if (!kEmitterModes.count(word))
            Add(file, "cursor-words", "cursor '" + alias + "' emitter_mode word '" + word + "'");
        // An absent system attribute is accepted for other cursors but fails here, because the
        // comparison asks for ARROW itself.
        if (alias == "default" &&
            (sprite.empty() || std::string(cursor.attribute("system").value()) != "ARROW" || !emitter.empty()))
          Add(file, "default-cursor", "the default cursor needs a sprite, system=\"ARROW\" and no emitter");
      }
    }

    // Must come after the loop above, which fills the cursors, and after the particles, whose
    // emitters many of the rows name.
    CheckGameAliases(graphics, sprites, samples, emitters, inventory.cursors);
    for (const GameStringRow& row : kGameStringRows) {
      bool exact = false;
      // An absent file is no finding: content may come without the default hiscores or the game
      // settings.
      if (!source.Exists(row.file, exact)) continue;
      pugi::xml_document* document = Document(row.file);
      if (!document) continue;
      for (const pugi::xpath_node& found : document->select_nodes(row.xpath)) {
        const std::string name = found.node().attribute("name").value();
        if (name.empty()) continue;  // a level nobody holds
        for (const auto& [language, known] : strings)
          if (!known.count(name))
            Add(row.file, "string-ref", language + ": " + Path(found.node()) + "@name names string '" + name + "'");
      }
    }
    CheckBonusLooks(graphics);

    // These emitters are made by code and not by a script, so the caller supplies the list; each
    // entry says which program makes the emitter, and the message repeats it.
    for (const auto& [name, program] : scripts.program_emitters)
      if (!emitters.count(name))
        Add(scripts.particles, "emitter-ref", program + " makes emitter '" + name + "', which no particle file holds");

    // The local sets are copied, not moved, because the layouts below still use the local ones.
    inventory.textures = textures;
    inventory.sprites = sprites;
    inventory.fonts = fonts;
    inventory.samples = samples;
    inventory.emitters = emitters;
    inventory.styles = styles;
    inventory.strings = strings;
    // CheckLayout reads this member for its PROGRESSBAR controls, so it has to be set before the
    // loop that follows.
    layout_progress_kinds = progress_kinds;
    // Only the layouts the caller lists get the full check. The calls after the loop open the
    // splash, the intro, the outro and the common dialogs by fixed paths, whether or not they are
    // in that list.
    for (const std::string& layout : scripts_layouts) CheckLayout(layout, sprites, samples, emitters, style_and_string);
    CheckSplash();
    CheckIntroScripts();
    CheckPlayOnceEmitters();
    CheckWebAddresses();
    CheckThemeMusics();
  }

  // The common dialogs' themes: each Music alias is one of the music script.
  void CheckThemeMusics() {
    bool exact = false;
    if (!source.Exists(kCommonDialogsXml, exact)) return;
    pugi::xml_document* layout = Document(kCommonDialogsXml);
    if (!layout) return;
    // Only a Music in a SoundTheme directly under a dialog is taken. The aliases come from the
    // music script, which was read early in Run, so this check has to stay after it.
    for (const pugi::xpath_node& found : layout->select_nodes("/Dialogs/*/SoundTheme/Music")) {
      const std::string alias = found.node().attribute("alias").value();
      if (!inventory.musics.count(alias))
        Add(kCommonDialogsXml, "theme-music",
            Path(found.node()) + "@alias '" + alias + "' is no Music of " + scripts.musics);
    }
  }

  // The more-games pages' and site's addresses: absolute https on the reserved .invalid
  // domain, nothing a shell or the browser could read otherwise.
  void CheckWebAddresses() {
    bool exact = false;
    if (!source.Exists(kCommonDialogsXml, exact)) return;
    pugi::xml_document* layout = Document(kCommonDialogsXml);
    if (!layout) return;
    // Each query picks only the elements that carry the attribute, so leaving it out is allowed.
    // An attribute that is present but empty fails, since it has no scheme.
    const std::pair<const char*, const char*> attributes[] = {{"//*[@url]", "url"},
                                                              {"//*[@link_to_site]", "link_to_site"}};
    for (const auto& [query, name] : attributes) {
      for (const pugi::xpath_node& found : layout->select_nodes(query)) {
        const std::string address = found.node().attribute(name).value();
        if (!IsReservedHttps(address))
          Add(kCommonDialogsXml, "web-address",
              Path(found.node()) + "@" + name + " '" + address + "' is no absolute https address on .invalid");
      }
    }
  }

  // The top panel's emitters that it starts and never stops, and the epoch selector's
  // appearance, whose end lights the highlight: each must end by itself. An unknown emitter
  // is emitter-ref's.
  void CheckPlayOnceEmitters() {
    // Relies on the looping and empty sets filled with the particles. An emitter that no file
    // defines is in neither, so nothing is said of it here.
    bool exact = false;
    if (!source.Exists(kCommonDialogsXml, exact)) return;
    pugi::xml_document* layout = Document(kCommonDialogsXml);
    if (!layout) return;
    for (const pugi::xpath_node& found : layout->select_nodes("/Dialogs/EpochSelectorDialog/Settings/NewEpoch")) {
      const std::string emitter = found.node().attribute("appear_emitter").value();
      const std::string where = Path(found.node()) + "@appear_emitter";
      if (looping_emitters.count(emitter))
        Add(kCommonDialogsXml, "play-once", where + " names emitter '" + emitter + "', which loops");
      if (empty_emitters.count(emitter))
        Add(kCommonDialogsXml, "play-once", where + " names emitter '" + emitter + "', whose duration is not above 0");
    }
    // The emitter gets the same two tests as above, and the control's own mode is tested besides,
    // since it can repeat an emitter that plays once by itself.
    for (const char* id : {"ID_ADD_LIFE", "ID_TROPHY_ROOM_GLARE", "ID_TROPHY_ROOM_BLINK"}) {
      const std::string query = std::string("/Dialogs/GameTopPanel/Control[@id='") + id + "']";
      for (const pugi::xpath_node& found : layout->select_nodes(query.c_str())) {
        const pugi::xml_node control = found.node();
        const std::string emitter = control.attribute("emitter").value();
        // Blanks at both ends, and blanks in place of the separators, make every word stand
        // between two blanks. 'A|LOOP' becomes ' A LOOP ' and contains ' LOOP ', while 'NOLOOP'
        // does not match by its ending.
        std::string mode = std::string(" ") + control.attribute("mode").value() + " ";
        std::replace(mode.begin(), mode.end(), '|', ' ');
        std::replace(mode.begin(), mode.end(), ',', ' ');
        const std::string where = Path(control) + " '" + id + "'";
        if (looping_emitters.count(emitter))
          Add(kCommonDialogsXml, "play-once", where + " names emitter '" + emitter + "', which loops");
        if (mode.find(" LOOP ") != std::string::npos)
          Add(kCommonDialogsXml, "play-once", where + " loops by its mode '" + control.attribute("mode").value() + "'");
        if (empty_emitters.count(emitter))
          Add(kCommonDialogsXml, "play-once",
              where + " names emitter '" + emitter + "', whose duration is not above 0");
      }
    }
  }

  // The intro's and outro's events: animations that last, samples of the group loaded with
  // the dialog, musics of the music script. An unknown sample is sound-ref's.
  void CheckIntroScripts() {
    // Works on the tables of samples and musics that Run has filled from the scripts. Either
    // dialog may be absent, and the other is still checked.
    for (const IntroScript& script : kIntroScripts) {
      bool exact = false;
      if (!source.Exists(script.file, exact)) continue;
      pugi::xml_document* layout = Document(script.file);
      if (!layout) continue;
      for (const pugi::xpath_node& found : layout->select_nodes(script.events)) {
        const pugi::xml_node event = found.node();
        // A missing child is an empty node in pugixml, and its attribute reads as an empty string,
        // so an event without a Sample needs no test of its own.
        const std::string sample = event.child("Sample").attribute("alias").value();
        const auto group = sample_groups.find(sample);
        if (group != sample_groups.end() && group->second != script.sound_group)
          Add(script.file, "intro-group",
              Path(event.child("Sample")) + "@alias '" + sample + "' is of group " + std::to_string(group->second) +
                  ", not " + std::to_string(script.sound_group));
        const std::string type = event.attribute("type").value();
        // Written as the negation of 'greater than 0' so that a value that is not a number is
        // caught too. An absent or unreadable duration reads as 0 and is reported as well.
        if ((type == "move" || type == "scale" || type == "fade") && !(event.attribute("duration").as_float() > 0.0f))
          Add(script.file, "intro-duration",
              Path(event) + " '" + type + "' at " + event.attribute("time").value() + " has duration '" +
                  event.attribute("duration").value() + "'");
        // Unlike the sample, whose alias is covered by a row of kGameAliasRows, a music that the
        // script does not hold is reported only here. An event without a Music is fine.
        const pugi::xml_node music = event.child("Music");
        if (music && !inventory.musics.count(music.attribute("alias").value()))
          Add(script.file, "intro-music",
              Path(music) + "@alias '" + music.attribute("alias").value() + "' is no Music of " + scripts.musics);
      }
    }
  }

  // The splash's list of items, whose files the dialog opens by path, and its music.
  void CheckSplash() {
    // Checks two things in turn: the list of pictures, videos and sounds that the splash dialog
    // names, and the splash's music. The second part runs even when the list is absent or does not
    // parse.
    bool exact = false;
    if (!source.Exists(kSplashLayoutXml, exact)) return;
    pugi::xml_document* layout = Document(kSplashLayoutXml);
    if (!layout) return;
    const pugi::xml_node splash = layout->child("Splash");
    const pugi::xml_node dialog = splash.child("SplashDialog");
    const std::string script = dialog.attribute("script").value();
    // No list is an empty sequence by design.
    if (!script.empty() && CheckFile(kSplashLayoutXml, script, Path(dialog) + "@script"))
      if (pugi::xml_document* list = Document(script))
        for (const pugi::xpath_node& found : list->select_nodes("/Splashes/Splash/*[@file]")) {
          const pugi::xml_node item = found.node();
          const std::string name = item.name(), file = item.attribute("file").value();
          // Other elements with a file attribute are passed over, so their files are neither
          // checked nor marked as named by this loop.
          if (name != "Image" && name != "Video" && name != "Sound") continue;
          if (file.empty()) continue;  // the item has none of it
          const std::string what = Path(item) + "@file";
          // CheckFile comes first, so a missing video gives only the file-name finding and its
          // folder is judged only once the file is known to be there.
          if (CheckFile(script, file, what) && name == "Video" && !LooseVideo(file))
            Add(script, "video-loose", what + " '" + file + "' is not an .ogv directly in Video/");
        }
    const std::string music = splash.child("Music").attribute("alias").value();
    if (music.empty()) return;  // no music by design
    if (!inventory.musics.count(music))
      Add(kSplashLayoutXml, "splash-music",
          "/Splash/Music@alias '" + music + "' is no Music of " + scripts.musics + "; it would be opened as a file");
    // Every scene and dialog layout, whether a program registers it or not.
    for (const std::string& file : source.Files()) {
      // A prefix and a suffix test: only the XML files below the scenes folder are searched for a
      // theme that plays the same music.
      if (file.rfind("Settings/Scenes/", 0) != 0 || file.size() < 4 || file.compare(file.size() - 4, 4, ".xml") != 0)
        continue;
      // Read into a local document and not through Document, so that looking into a file here does
      // not count as naming it. One that does not parse is skipped without a finding.
      std::string bytes;
      pugi::xml_document other;
      if (!source.Read(file, bytes) || !other.load_buffer(bytes.data(), bytes.size())) continue;
      for (const pugi::xpath_node& found : other.select_nodes("//SoundTheme/Music[@alias]"))
        if (music == found.node().attribute("alias").value())
          Add(kSplashLayoutXml, "splash-music",
              "/Splash/Music@alias '" + music + "' is also played by " + file + " " + Path(found.node()));
    }
  }

  // The bonuses' cursors against how they look, and what the bonuses wait on.
  void CheckBonusLooks(const std::vector<std::string>& graphics) {
    // Runs after the particles and the cursors, since it reads looping_emitters and
    // bonus_cursor_looks. The looping sprites are used here only and are gathered on the spot.
    bool exact = false;
    if (!source.Exists(kBonusesXml, exact)) return;
    pugi::xml_document* bonuses = Document(kBonusesXml);
    if (!bonuses) return;
    // A sprite plays on for good when its mode loops.
    std::set<std::string> looping_sprites;
    for (const std::string& file : graphics)
      if (pugi::xml_document* document = Document(file))
        for (const pugi::xpath_node& found :
             document->select_nodes("//ResourceScript/Sprite | //ResourceScript/Texture/Sprite"))
          for (const std::string& word : Words(found.node().attribute("ani_mode").value(), " ,|"))
            if (word == "LOOP") looping_sprites.insert(found.node().attribute("alias").value());
    // The alias may stand for a sprite or an emitter, so both looping sets are asked. A bonus that
    // is missing from the file reads as an empty alias.
    for (const char* kind : {"Hammer", "Bomb", "Lightning"}) {
      const std::string alias = bonuses->child("Bonuses").child(kind).attribute("expl_alias").value();
      if (looping_emitters.count(alias) || looping_sprites.count(alias))
        Add(kBonusesXml, "bonus-explosion-once",
            std::string(kind) + "@expl_alias '" + alias + "' loops; the bonus would never end");
    }
    // The second panel's kinds wait on emitters too: the star's and last chance's
    // explosions, the splash before the blasts and the three flights before the multiplier.
    const pugi::xml_node root = bonuses->child("Bonuses");
    // Each pair holds the place, for the message, and the alias found there. The elements lie at
    // different depths, so they are gathered first and tested by one loop.
    const std::pair<std::string, std::string> waited[] = {
        {"Star@expl_alias", root.child("Star").attribute("expl_alias").value()},
        {"LastChance@expl_alias", root.child("LastChance").attribute("expl_alias").value()},
        {"LastChance/Splash@emitter", root.child("LastChance").child("Splash").attribute("emitter").value()},
        {"Magnifier/ResourceFlight1@emitter",
         root.child("Magnifier").child("ResourceFlight1").attribute("emitter").value()},
        {"Magnifier/ResourceFlight2@emitter",
         root.child("Magnifier").child("ResourceFlight2").attribute("emitter").value()},
        {"Magnifier/ResourceFlight3@emitter",
         root.child("Magnifier").child("ResourceFlight3").attribute("emitter").value()},
    };
    for (const auto& [where, alias] : waited)
      if (looping_emitters.count(alias) || looping_sprites.count(alias))
        Add(kBonusesXml, "bonus-emitter-once", where + " '" + alias + "' loops; the bonus would never end");
    for (const pugi::xpath_node& found : bonuses->select_nodes("/Bonuses/*[@cursor]")) {
      const std::string alias = found.node().attribute("cursor").value();
      const auto look = bonus_cursor_looks.find(alias);
      if (alias.empty() || look == bonus_cursor_looks.end()) continue;  // cursor-ref tells
      // The system word must be NONE itself: a cursor that leaves the attribute out reads as empty
      // and is reported too.
      if (look->second.first.empty() || look->second.second != "NONE")
        Add(kBonusesXml, "bonus-cursor",
            std::string(found.node().name()) + " cursor '" + alias + "' has sprite '" + look->second.first +
                "' and system '" + look->second.second + "'; it needs a sprite and system NONE");
    }
  }

  // The layouts to check in full, copied from the caller's script names when the struct is made.
  std::vector<std::string> scripts_layouts;
  // Stays empty when the control scripts give no progress kind, in which case CheckLayout leaves
  // the kinds of progress bars alone.
  std::set<std::string> layout_progress_kinds;
  std::map<std::string, int> sample_groups;  // alias → sound group (-1 when none is given)
  // For the game controls: each language's string texts, and the looping emitters.
  std::map<std::string, std::map<std::string, std::string>> string_texts;
  std::set<std::string> looping_emitters;
  std::set<std::string> empty_emitters;  // a duration of 0 or less: ends at its first update
  // For the trophies' hover looks: where each sprite lies, each texture's file, and the
  // answer for each sprite already read (a look is shared by many trophies).
  struct SpritePlace {
    // The texture is an alias or, when it holds a '.', a file name. The rect is kept as text and
    // read only when the pixels are wanted, since few sprites ever come to that.
    std::string script, texture, rect;
  };
  std::map<std::string, SpritePlace> sprite_places;
  // Holds only the textures whose file was found with its exact spelling, as Run enters no others.
  std::map<std::string, std::string> texture_file_of;
  std::map<std::string, std::string> hover_answers;  // alias → what is wrong, empty when fine

  // What keeps a sprite from taking the mouse by texel alpha: an empty string when some
  // texel of its rectangle has alpha 2 or more.
  std::string HoverProblem(const std::string& alias) {
    const auto known = hover_answers.find(alias);
    if (known != hover_answers.end()) return known->second;
    // Makes an empty entry at once and keeps a reference to it, which stays good in a std::map.
    // The returns written as an assignment store the answer and hand it back in one step, while a
    // plain return leaves the entry empty, meaning there is nothing to report.
    std::string& answer = hover_answers[alias];
    const auto place = sprite_places.find(alias);
    if (place == sprite_places.end()) return answer;  // sprite-ref tells
    // Starts as the sprite's texture name. A known alias is replaced by its file, a name with a
    // '.' is used as a file as it stands, and an alias without a file is left to the other rules.
    std::string file = place->second.texture;
    const auto texture = texture_file_of.find(file);
    if (texture != texture_file_of.end())
      file = texture->second;
    else if (file.find('.') == std::string::npos)
      return answer;  // texture-ref tells
    std::string bytes;
    tools::BgraImage image;
    if (!source.Read(file, bytes) || !tools::ReadPngBytes(bytes, image)) return answer = "its image does not decode";
    // long long keeps x + w and y + h from overflowing when a rect holds numbers near the limit of
    // int.
    long long x = 0, y = 0, w = 0, h = 0;
    std::istringstream(place->second.rect) >> x >> y >> w >> h;
    // A rect with fewer than four numbers leaves the height at 0 and ends here as well.
    if (w <= 0 || h <= 0) return answer = "its rect '" + place->second.rect + "' has no size";
    // The hit test takes a texel beyond the image for a hit.
    if (x < 0 || y < 0 || x + w > image.width || y + h > image.height) return answer;
    // Returns at the first texel that takes the mouse, so only a sprite that fails is scanned in
    // full. An alpha of 1 still counts as clear. The index is built as in CheckAperture: row times
    // image width plus column, four bytes to a texel, alpha last.
    for (long long ty = y; ty < y + h; ++ty)
      for (long long tx = x; tx < x + w; ++tx)
        if (image.bgra[(static_cast<size_t>(ty) * static_cast<size_t>(image.width) + static_cast<size_t>(tx)) * 4 +
                       3] >= 2)
          return answer;
    return answer = "no texel of it has alpha 2 or more";
  }

  // The aliases of the game's settings files against what the scripts define.
  void CheckGameAliases(const std::vector<std::string>& graphics, const std::set<std::string>& sprites,
                        const std::set<std::string>& samples, const std::set<std::string>& emitters,
                        const std::set<std::string>& cursors) {
    // A sprite plays when it has frames to step through.
    std::set<std::string> animated;
    // Gathers the sprites with more than one frame, whether they give a count or list Frame
    // children. A digit or base that is not among them would be finished as soon as it appears.
    for (const std::string& file : graphics)
      if (pugi::xml_document* document = Document(file))
        for (const pugi::xpath_node& found :
             document->select_nodes("//ResourceScript/Sprite | //ResourceScript/Texture/Sprite")) {
          const pugi::xml_node sprite = found.node();
          // Counts the Frame children; a single one makes a still picture, so the test asks for
          // more than one.
          const auto frames = std::distance(sprite.children("Frame").begin(), sprite.children("Frame").end());
          if (sprite.attribute("frames").as_int() > 1 || frames > 1) animated.insert(sprite.attribute("alias").value());
        }
    for (const GameAliasRow& row : kGameAliasRows) {
      bool exact = false;
      if (!source.Exists(row.file, exact)) continue;
      pugi::xml_document* document = Document(row.file);
      if (!document) continue;
      for (const pugi::xpath_node& found : document->select_nodes(row.xpath)) {
        const pugi::xml_node element = found.node();
        const pugi::xml_attribute attribute = element.attribute(row.attribute);
        const std::string alias = attribute.value();
        const bool digit = std::string(element.name()) == "Digit";
        // An empty alias means that nothing is to be shown, so it is skipped. Only a Digit's goes
        // on: the empty name is in no set, so the switch below reports it as neither sprite nor
        // emitter.
        if (alias.empty() && !(digit && row.kind == GameRef::animated)) continue;
        const std::string where = Path(element) + "@" + row.attribute + " ";
        switch (row.kind) {
          case GameRef::sprite:
            if (!sprites.count(alias)) Add(row.file, "sprite-ref", where + "names sprite '" + alias + "'");
            break;
          case GameRef::emitter:
            if (!emitters.count(alias)) Add(row.file, "emitter-ref", where + "names emitter '" + alias + "'");
            break;
          case GameRef::sound:
            if (!samples.count(alias)) Add(row.file, "sound-ref", where + "names sample '" + alias + "'");
            break;
          case GameRef::cursor:
            if (!cursors.count(alias)) Add(row.file, "cursor-ref", where + "names cursor '" + alias + "'");
            break;
          case GameRef::effect:
            if (!sprites.count(alias) && !emitters.count(alias))
              Add(row.file, "effect-ref", where + "'" + alias + "' is neither a sprite nor an emitter");
            break;
          // Looks the file up directly instead of calling CheckFile, so that the finding carries
          // the rule mesh-file. As in CheckFile, a file found in another case is still entered in
          // named.
          case GameRef::mesh: {
            bool exact_mesh = false;
            const bool there = source.Exists(alias, exact_mesh);
            if (there) named.insert(alias);
            if (!there)
              Add(row.file, "mesh-file", where + "names mesh '" + alias + "', which is not there");
            else if (!exact_mesh)
              Add(row.file, "mesh-file", where + "names mesh '" + alias + "', spelt otherwise on disk");
            break;
          }
          case GameRef::animated:
            // The lookup among all sprites does not decide anything; it only lets the message tell
            // a still sprite from a name that does not exist.
            if (!animated.count(alias) && !emitters.count(alias))
              Add(row.file, "animated-digit",
                  where + "'" + alias + "' is " + (sprites.count(alias) ? "a still sprite" : "no sprite or emitter"));
            break;
        }
      }
    }
  }

  // An empty alias means no sprite and is allowed. The node itself may be empty, as for a trophy
  // without a Sprites child, because its attributes then read as empty too.
  void CheckSpriteRef(const std::string& file, const pugi::xml_node& node, const char* key,
                      const std::set<std::string>& sprites) {
    const std::string alias = node.attribute(key).value();
    if (!alias.empty() && !sprites.count(alias))
      Add(file, "sprite-ref", Path(node) + "@" + key + " names sprite '" + alias + "'");
  }

  // Checks one kind from the control scripts, and also a layout's GLYPH control that brings its
  // own Sprite. CheckLayout passes that one with empty sets of textures and progress kinds, which
  // are asked only for Panel elements and for an Indicator.
  void CheckKind(const std::string& file, const pugi::xml_node& kind, const std::set<std::string>& sprites,
                 const std::set<std::string>& textures, const std::set<std::string>& samples,
                 const std::set<std::string>& emitters, const std::set<std::string>& progress_kinds) {
    const std::string name = kind.name();
    // Glyphs wherever a glyph kind is read: the kind itself and the glyph parts.
    std::vector<pugi::xml_node> glyphs;
    if (name == "Glyph") glyphs.push_back(kind);
    // These are direct children only. Each part listed must have a normal sprite, just like a
    // Glyph kind itself, so all of them are gathered and tested in one loop.
    for (const char* part : {"Glyph", "LeftGlyph", "RightGlyph", "TopGlyph", "BottomGlyph", "ThumbGlyph"})
      for (pugi::xml_node glyph : kind.children(part)) glyphs.push_back(glyph);
    for (const pugi::xml_node& glyph : glyphs)
      if (std::string(glyph.child("Sprite").attribute("normal").value()).empty())
        Add(file, "kind-required", Path(glyph) + " has no Sprite with normal");
    if (name == "CheckBox" && (!kind.child("Box") || !kind.child("Check")))
      Add(file, "kind-required", Path(kind) + " lacks Box or Check");
    for (const pugi::xpath_node& found : kind.select_nodes(".//Sprite"))
      for (const char* state : {"normal", "hover", "pressed", "disabled", "focus"})
        CheckSpriteRef(file, found.node(), state, sprites);
    // An element may carry one of the two attributes or both; the one that is absent reads as
    // empty and passes.
    for (const pugi::xpath_node& found : kind.select_nodes(".//*[@sprite] | .//*[@filled_sprite]")) {
      CheckSpriteRef(file, found.node(), "sprite", sprites);
      CheckSpriteRef(file, found.node(), "filled_sprite", sprites);
    }
    // Takes the kind itself when it is a Panel, and also any panel nested inside another kind.
    for (const pugi::xpath_node& found : kind.select_nodes("descendant-or-self::Panel")) {
      const std::string texture = found.node().attribute("texture").value();
      if (!textures.count(texture) && texture.find('.') == std::string::npos)
        Add(file, "texture-ref", Path(found.node()) + " names texture '" + texture + "'");
      const pugi::xml_node glass = found.node().child("Glass");
      if (glass && !glass.attribute("tiled").as_bool()) {
        const std::vector<std::string> m = Words(glass.attribute("margins").value());
        // The third and fourth numbers are the right and bottom margins. Plain atof is enough: a
        // word that is no number reads as 0 here and is already reported by the four-numbers rule.
        // A value without four words is left to that rule as well.
        if (m.size() == 4 && (std::atof(m[2].c_str()) > 0 || std::atof(m[3].c_str()) > 0))
          Add(file, "glass-margin",
              Path(glass) + " is stretched with margins '" + glass.attribute("margins").value() +
                  "': right and bottom must be 0 or negative");
      }
    }
    for (const pugi::xpath_node& found : kind.select_nodes("descendant-or-self::*/Sound"))
      for (const char* key : {"hover", "pressed", "open"}) {
        const std::string alias = found.node().attribute(key).value();
        if (!alias.empty() && !samples.count(alias))
          Add(file, "sound-ref", Path(found.node()) + "@" + key + " names sample '" + alias + "'");
      }
    for (const pugi::xpath_node& found : kind.select_nodes(".//Crest[@emitter]")) {
      const std::string emitter = found.node().attribute("emitter").value();
      // The emitter is looked up only when the crest has no sprite; a crest that gives both is
      // judged by its sprite alone.
      if (std::string(found.node().attribute("sprite").value()).empty() && !emitters.count(emitter))
        Add(file, "emitter-ref", Path(found.node()) + " names emitter '" + emitter + "'");
    }
    if (name == "Indicator")
      for (const pugi::xpath_node& found : kind.select_nodes("State/ProgressBar")) {
        const std::string progress = found.node().attribute("kind").value();
        if (!progress.empty() && !progress_kinds.count(progress))
          Add(file, "progress-ref", Path(found.node()) + " names progress kind '" + progress + "'");
      }
  }

  // The game's control types and fireworks elements of a layout.
  void CheckGameControls(const std::string& file, const pugi::xml_document& document,
                         const std::set<std::string>& sprites, const std::set<std::string>& samples,
                         const std::set<std::string>& emitters) {
    // The two lambdas pass an empty name, so they can be called on a child that may not exist,
    // such as an Appear element that was left out.
    const auto emitter_ref = [&](const pugi::xml_node& node, const char* key) {
      const std::string name = node.attribute(key).value();
      if (!name.empty() && !emitters.count(name))
        Add(file, "emitter-ref", Path(node) + "@" + key + " names emitter '" + name + "'");
    };
    const auto sound_ref = [&](const pugi::xml_node& node, const char* key) {
      const std::string name = node.attribute(key).value();
      if (!name.empty() && !samples.count(name))
        Add(file, "sound-ref", Path(node) + "@" + key + " names sound '" + name + "'");
    };
    for (const pugi::xpath_node& found : document.select_nodes("//Control")) {
      const pugi::xml_node control = found.node();
      const std::string type = control.attribute("type").value();
      const std::string where = Path(control) + " '" + control.attribute("id").value() + "'";
      if (type == "TIMEWINDER") {
        const std::string alias = control.attribute("string").value();
        // The string is judged in each language by itself, since a translation can lose the %s
        // while the others keep it.
        for (const auto& [language, texts] : string_texts) {
          const auto text = texts.find(alias);
          if (text == texts.end()) continue;  // string-ref says so
          // The first counts every conversion, the second only those that are %s, and both must be
          // 1. 'Time %s' gives 1 and 1, '%d of %s' gives 2 and 1, and '100%% in %s' gives 1 and 1,
          // because a doubled sign prints a plain percent.
          size_t conversions = 0, strings_in = 0;
          // The loop looks one character ahead, so it stops before the last one. Writing the bound
          // as i + 1 < size() also holds for an empty text, where size() - 1 would wrap round to a
          // huge number.
          for (size_t i = 0; i + 1 < text->second.size(); ++i) {
            if (text->second[i] != '%') continue;
            if (text->second[i + 1] == '%') {
              // Steps over the second sign of the pair; otherwise '%%s' would be taken for a
              // percent followed by a %s.
              ++i;
              continue;
            }
            ++conversions;
            if (text->second[i + 1] == 's') ++strings_in;
          }
          if (conversions != 1 || strings_in != 1)
            Add(file, "time-winder-string",
                language + ": " + where + " string '" + alias + "' is '" + text->second + "', not one %s");
        }
      } else if (type == "TROPHY") {
        const pugi::xml_node looks = control.child("Sprites");
        for (const char* key : {"enabled", "disabled", "denied", "hover_enabled", "hover_disabled", "hover_denied"})
          CheckSpriteRef(file, looks, key, sprites);
        for (const char* key : {"hover_enabled", "hover_disabled", "hover_denied"}) {
          const std::string alias = looks.attribute(key).value();
          // An alias that no script defines has been reported by the loop above, and an empty one
          // means there is no such look. Only a sprite that exists has pixels worth reading.
          if (alias.empty() || !sprites.count(alias)) continue;
          const std::string problem = HoverProblem(alias);
          if (!problem.empty())
            Add(file, "trophy-hover",
                where + " " + key + " sprite '" + alias + "': " + problem + "; the trophy never takes the mouse");
        }
        emitter_ref(control.child("Appear"), "emitter");
        sound_ref(control.child("Appear"), "sound");
      } else if (type == "BEAM") {
        CheckSpriteRef(file, control, "sprite", sprites);
        const pugi::xml_node appear = control.child("Appear");
        emitter_ref(appear, "emitter");
        const std::string emitter = appear.attribute("emitter").value();
        // The emitter is optional, and without one neither the time nor the looping matters. An
        // absent time reads as 0 and fails the comparison, as does a value that is not a number.
        if (!emitter.empty() && (!(appear.attribute("time").as_float() > 0.0f) || looping_emitters.count(emitter)))
          Add(file, "beam-appear",
              where + " travels for " + appear.attribute("time").value() + " s with emitter '" + emitter +
                  "'; it needs a time above 0 and a play-once emitter");
      } else if (type == "PROGRESSEMITTER") {
        emitter_ref(control, "emitter");
        const std::string bar = control.attribute("progress_bar_id").value();
        bool before = false;
        // Walks backwards over the Control elements of the same parent, so a bar that stands after
        // the emitter or in another container does not count. It stops at the first sibling that
        // matches both the id and the type.
        for (pugi::xml_node sibling = control.previous_sibling("Control"); sibling && !before;
             sibling = sibling.previous_sibling("Control"))
          before =
              bar == sibling.attribute("id").value() && std::string(sibling.attribute("type").value()) == "PROGRESSBAR";
        if (!before)
          Add(file, "progress-emitter-bar", where + " names bar '" + bar + "', which is no PROGRESSBAR before it");
      } else if (type == "CIRCLEPROGRESSBAR") {
        CheckSpriteRef(file, control, "sprite", sprites);
        CheckSpriteRef(file, control, "crest", sprites);
        // Without the attribute the step is one degree, which over the default angles from 0 to
        // 360 gives 360 pieces.
        const float step = control.attribute("discret_angle").as_float(1.0f);
        float start = 0.0f, end = 360.0f;
        std::istringstream(control.attribute("angles").as_string("0 360")) >> start >> end;
        // The limit of 720.5 leaves room for rounding in float: a step of 0.5 over 360 degrees
        // gives 720 and passes, while 0.499 gives about 721.4 and does not. The absolute value
        // allows angles that run downwards. The first two tests catch a step that is zero,
        // negative, infinite or not a number before it can be trusted as a divisor.
        if (!(step > 0.0f) || !std::isfinite(step) || std::fabs(end - start) / step > 720.5f)
          Add(file, "circle-pieces",
              where + " discret_angle " + control.attribute("discret_angle").value() + " over angles '" +
                  control.attribute("angles").value() + "' gives no pieces or more than 720");
      }
    }
    for (const pugi::xpath_node& found : document.select_nodes("//Fireworks")) {
      const pugi::xml_node show = found.node();
      bool flying = false;
      for (pugi::xml_node item : show.children("Firework")) {
        flying = flying || !std::string(item.attribute("emitter").value()).empty();
        // Both keys must name emitters here, unlike the bonuses' expl_alias, which may be a sprite
        // as well.
        for (const char* key : {"emitter", "expl_alias"}) {
          emitter_ref(item, key);
          if (looping_emitters.count(item.attribute(key).value()))
            Add(file, "fireworks", Path(item) + "@" + key + " '" + item.attribute(key).value() + "' loops");
        }
        sound_ref(item, "flight_sound");
        sound_ref(item, "explosion_sound");
      }
      if (!flying) Add(file, "fireworks", Path(show) + " has no Firework with an emitter");
      // An absent dest_rect leaves all four at 0 and passes, as do equal edges; only a left beyond
      // the right or a top beyond the bottom is reported.
      int l = 0, t = 0, r = 0, b = 0;
      std::istringstream(show.attribute("dest_rect").value()) >> l >> t >> r >> b;
      if (l > r || t > b)
        Add(file, "fireworks", Path(show) + " dest_rect '" + show.attribute("dest_rect").value() + "' is reversed");
    }
  }

  // A template so that Run's lambda can be passed as it is; any callable that takes a file, a node
  // and the two attribute names will do. The checks of one layout go from the general attributes
  // to transitions, picture items, controls, named files and game controls, and end with the ids.
  template <typename StyleCheck>
  void CheckLayout(const std::string& file, const std::set<std::string>& sprites, const std::set<std::string>& samples,
                   const std::set<std::string>& emitters, StyleCheck& style_and_string) {
    // The layout is given as its own source, so that a missing one is reported under its own path.
    // The call also marks the file as named, since no script refers to it.
    if (!CheckFile(file, file, "layout")) return;
    pugi::xml_document* document = Document(file);
    if (!document) return;
    CheckAttributes(file, *document);
    // Transitions: direct children of dialogs and hints, and the page transitions.
    for (const pugi::xpath_node& found : document->select_nodes(
             "//*[name()='Transformation' or name()='OpeningTransformation' or name()='ClosingTransformation' or "
             "name()='PageTransformationLeft' or name()='PageTransformationRight']")) {
      const pugi::xml_node t = found.node();
      const std::string parent = t.parent().name();
      // A Transformation under a picture layer or item, a control or an intro's event is an
      // object effect; elsewhere (a dialog, a hint) it is a transition, as the other four
      // always are.
      const bool transition = std::string(t.name()) != "Transformation" ||
                              (parent != "Layer" && parent != "Item" && parent != "Control" && parent != "Event");
      if (transition) {
        // Counts the nodes while their factors are tested, so a transition with a single node can
        // be reported for both reasons.
        int keys = 0;
        for (pugi::xml_node node : t.children("TransformNode")) {
          ++keys;
          // An absent factor is fine and is skipped first. One that does not parse as a number
          // reads as 0 and is therefore reported here too.
          for (const char* factor : {"width_factor", "height_factor"})
            if (node.attribute(factor) && node.attribute(factor).as_float() == 0.0f)
              Add(file, "transformer", Path(node) + "@" + factor + " is 0, which resets the view");
        }
        if (keys < 2)
          Add(file, "transformer", Path(t) + " has " + std::to_string(keys) + " TransformNode; it needs two");
        for (const char* channel : {"Path", "Walk", "Scale", "Transparency", "Rotation", "Events"})
          if (t.child(channel))
            Add(file, "transformer", Path(t) + " holds " + channel + ", which a transition ignores");
      } else {
        if (t.child("TransformNode")) Add(file, "effect", Path(t) + " holds TransformNode, which an effect ignores");
        // The query takes every child that holds at least one Point, whatever its name, so each
        // curve is tested by itself and starts with a fresh last.
        for (const pugi::xpath_node& channel : t.select_nodes("*[Point]")) {
          // Starts below 0 so that a first key at t 0 passes. The comparison is strict, so a
          // second key at the same t is reported.
          double last = -1.0;
          for (pugi::xml_node point : channel.node().children("Point")) {
            // A point without a t has no time to compare; it is skipped and last stays as it was.
            if (!point.attribute("t")) continue;
            const double at = point.attribute("t").as_double();
            if (at <= last)
              Add(file, "curve-order",
                  Path(channel.node()) + ": t " + point.attribute("t").value() + " does not increase");
            last = at;
          }
        }
      }
    }
    // Picture items; a button group's Item elements are its buttons.
    for (const pugi::xpath_node& found : document->select_nodes("//Layer/Item")) {
      const pugi::xml_node item = found.node();
      const std::string type = item.attribute("type").value();
      // The lower-case copy only shapes the message: 'Sprite' is told to use lower case, 'image'
      // that it is no known type. The rule itself compares the text as written.
      std::string lower = type;
      std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
      if (type != "sprite" && type != "emitter" && type != "label")
        Add(file, "picture-item",
            Path(item) + " type '" + type + "'" +
                (lower == "sprite" || lower == "emitter" || lower == "label" ? " must be written in lower case"
                                                                             : " is not sprite, emitter or label"));
      if (std::string(item.attribute("alias").value()).empty() && std::string(item.attribute("style").value()).empty())
        Add(file, "picture-item", Path(item) + " has neither alias nor style");
      if (type == "sprite") CheckSpriteRef(file, item, "alias", sprites);
      // Asks the set directly, so an emitter item with an empty alias is reported as well, whereas
      // CheckSpriteRef lets an empty sprite pass.
      if (type == "emitter" && !emitters.count(item.attribute("alias").value()))
        Add(file, "emitter-ref", Path(item) + " names emitter '" + item.attribute("alias").value() + "'");
    }
    for (const pugi::xpath_node& found : document->select_nodes("//Control")) {
      const pugi::xml_node control = found.node();
      const std::string type = control.attribute("type").value();
      // An absent order reads as 0, the level of the buttons, and passes; so does a negative one,
      // which puts the group below them.
      if (type == "BUTTONGROUP" && control.attribute("order").as_int() > 0)
        Add(file, "button-group-order",
            Path(control) + " order " + control.attribute("order").value() + " lies above its buttons' 0");
      if (type == "PAGECONTROL" && !control.child("Page"))
        Add(file, "page-control", Path(control) + " '" + control.attribute("id").value() + "' has no Page");
      // No kind at all: the controls script did not parse, and says so.
      if (type == "PROGRESSBAR" && control.attribute("kind") && !layout_progress_kinds.empty() &&
          !layout_progress_kinds.count(control.attribute("kind").value()))
        Add(file, "progress-ref",
            Path(control) + " '" + control.attribute("id").value() + "' names progress kind '" +
                control.attribute("kind").value() + "'");
      if (type == "INDICATOR" && !kIndicatorValues.count(control.attribute("value").value()))
        Add(file, "indicator-value",
            Path(control) + " value '" + control.attribute("value").value() + "' is not one the program creates");
      if (type == "EMITTER" && !emitters.count(control.attribute("emitter").value()))
        Add(file, "emitter-ref", Path(control) + " names emitter '" + control.attribute("emitter").value() + "'");
      // Without a kind the control carries its glyph parts itself, so they get the same check as a
      // kind from the scripts, with the findings placed under the layout's name.
      if (type == "GLYPH" && !control.attribute("kind") && control.child("Sprite"))
        CheckKind(file, control, sprites, {}, samples, emitters, {});
      if (type == "CHECKBOX" && !control.attribute("kind") && (!control.child("Box") || !control.child("Check")))
        Add(file, "kind-required", Path(control) + " lacks Box or Check");
      style_and_string(file, control, "style", "string");
    }
    // Goes over all elements and not only the controls, because the rows without a control type
    // hold for any element that carries their attribute.
    for (const pugi::xpath_node& found : document->select_nodes("//*")) {
      const pugi::xml_node element = found.node();
      for (const LayoutFile& row : kLayoutFiles) {
        if (!element.attribute(row.attribute)) continue;
        // A row with a type wants a Control of exactly that type; a row without one skips this
        // test.
        if (row.control_type && (std::string(element.name()) != "Control" ||
                                 std::string(element.attribute("type").value()) != row.control_type))
          continue;
        const std::string named_file = element.attribute(row.attribute).value();
        if (named_file.empty()) continue;  // no video (a sprite image), no frame mesh
        const std::string what = Path(element) + "@" + row.attribute;
        if (!CheckFile(file, named_file, what)) continue;
        // Wrapped in a std::string so that the text is compared and not the address of the
        // literal.
        if (std::string(row.what) == "video" && !LooseVideo(named_file))
          Add(file, "video-loose", what + " '" + named_file + "' is not an .ogv directly in Video/");
      }
    }
    CheckGameControls(file, *document, sprites, samples, emitters);
    // Ids are unique among the controls of one container.
    for (const pugi::xpath_node& found : document->select_nodes("//*[Control]")) {
      // A new set for each container, so the same id may be used in two of them. Controls without
      // an id are left out, since any number of them may stand side by side.
      std::set<std::string> ids;
      for (pugi::xml_node control : found.node().children("Control")) {
        const std::string id = control.attribute("id").value();
        if (!id.empty() && !ids.insert(id).second)
          Add(file, "duplicate-id", Path(found.node()) + " has id '" + id + "' twice");
      }
    }
  }

  // Each cursor as it looks: its sprite and its system word.
  std::map<std::string, std::pair<std::string, std::string>> bonus_cursor_looks;
};

// Only stores its arguments; the names are taken by value and moved in. No file is read before
// Run.
ContentCheck::ContentCheck(const ContentSource& source, ScriptNames scripts)
    : _source(source), _scripts(std::move(scripts)) {}

// Each call starts with a fresh Impl and replaces the inventory and the list of unnamed files, so
// repeated calls do not add up.
std::vector<Finding> ContentCheck::Run() {
  // The values go by position: source, scripts, findings, inventory, named and documents, then the
  // layouts as the seventh, then nine empty members down to bonus_cursor_looks. A new member in
  // the middle of Impl would shift every value after it.
  Impl impl{_source, _scripts, {}, {}, {}, {}, _scripts.layouts, {}, {}, {}, {}, {}, {}, {}, {}, {}};
  impl.Run();
  // No script names the game's settings: the game opens them by name, so they must parse.
  impl.Document(kGameConfigXml);
  // Nor the user events: a file that does not parse would stop the game at start-up.
  impl.Document("Settings/user_events.xml");
  // Copied out because impl, with all its parsed documents, is gone when this function returns.
  _inventory = impl.inventory;
  _unnamed.clear();
  // An archive keys its names in lower case; the folder's own spelling is checked on data/.
  const auto loose_any_case = [](const std::string& file) {
    // Cuts off the first six characters and puts 'Video/' in their place, so that 'video/a.ogv' is
    // judged like 'Video/a.ogv', while a file in a subfolder still fails.
    return file.size() > 6 && (file.compare(0, 6, "Video/") == 0 || file.compare(0, 6, "video/") == 0) &&
           LooseVideo("Video/" + file.substr(6));
  };
  // Looks at all files of the source and not only at those a layout names, so a misplaced video is
  // found even when nothing refers to it yet.
  for (const std::string& file : _source.Files())
    if (file.size() > 4 && file.compare(file.size() - 4, 4, ".ogv") == 0 && !loose_any_case(file))
      impl.findings.push_back({file, "video-loose", "a video outside Video/ is packed, never copied beside the pak"});
  // Has to come last, because named is complete only after all the passes and the two Document
  // calls above. A file is listed when no reference with its exact spelling was met and
  // NamedByCode does not excuse it.
  for (const std::string& file : _source.Files())
    if (!impl.named.count(file) && !NamedByCode(file)) _unnamed.push_back(file);
  return impl.findings;
}

}  // namespace zant::content
