#include "scenes/game/gamefield/game_field.h"

#include <string>

#include "scenes/game/depots/depot_xml.h"
#include "scenes/game/gamefield/chips_field.h"
#include "xml/CXmlNode.h"
#include "xml/CXmlNodeList.h"

FieldSettings CGameField::s_settings;

namespace {

// The flying-number elements in FlyingNumber order; the magnifier's keeps its spelling.
const char* const kFlyingNumberElements[FLYING_NUMBER_COUNT] = {
    "ScoreFlyingCompoundEmitter",          "MatchFlyingCompoundEmitter",      "ComboFlyingCompoundEmitter",
    "MagnifireScoreFlyingCompoundEmitter", "ChainComboFlyingCompoundEmitter", "PrizeMoneyFlyingCompoundEmitter",
    "PrizeStuffFlyingCompoundEmitter",     "PrizeFoodFlyingCompoundEmitter"};

const char* const kFillTileElements[FILL_TILE_COUNT] = {"LeftTile", "LeftTopTile", "TopTile", "RightTopTile",
                                                        "RightTile"};

int FieldMs(const zant::CXmlNode& node, const char* name, float def, const char* element) {
  const std::string where = std::string(kGameSettingsFile) + " " + element + "@" + name;
  return SecondsToMs(node.GetAttributeFloat(name, def), where.c_str());
}

}  // namespace

void CGameField::ReadAppearBlock(const zant::CXmlNode& node, FieldAppearDesc& out) {
  out.sound = node.GetAttribute("sound");
  out.ani_file = node.GetAttribute("ani_file");
  out.plane_file = node.GetAttribute("plane_file");
  out.bounding_box_file = node.GetAttribute("bounding_box_file");
  out.back_texture = node.GetAttribute("back_texture");
  out.chips_delay = node.GetAttributeFloat("chips_delay", 0.0f);
  out.chips_time_correction = node.GetAttributeFloat("chips_time_correction", 0.0f);
  out.alpha_time = node.GetAttributeFloat("alpha_time", 0.0f);
  out.skip_ani_frames = node.GetAttributeInt("skip_ani_frames", 0);
}

void CGameField::ReadFlyingNumberBlock(const zant::CXmlNode& node, ScoreFlyingCompoundDesc& out) {
  out.height = node.GetAttributeFloat("height", 0.0f);
  out.base_alias = node.GetAttribute("base_alias");
  out.base_offset = node.GetAttributeVec2("base_offset", zant::core::vec2());
  out.base_width = node.GetAttributeFloat("base_width", 0.0f);
  const zant::CXmlNode digits = node.GetChild("Digits");
  out.digit_offset = digits.GetAttributeVec2("digit_offset", zant::core::vec2());
  out.digit_width = digits.GetAttributeFloat("digit_width", 0.0f);
  out.digit_scale = digits.GetAttributeFloat("digit_scale", 0.0f);
  out.digit_aliases.clear();
  out.digit_aliases.reserve(10);
  const zant::CXmlNodeList list = digits.GetNodes("Digit");
  for (unsigned i = 0; i < list.GetCount(); ++i) out.digit_aliases.push_back(list.GetNode(i).GetAttribute("alias"));
}

void CGameField::LoadSettings(const zant::CXmlNode& common) {
  FieldSettings& s = s_settings;
  const zant::CXmlNode appear = common.GetChild("FieldAppear");
  ReadAppearBlock(appear.GetChild("Appear"), s.appear);
  ReadAppearBlock(appear.GetChild("Disappear"), s.disappear);
  const zant::CXmlNode fill = appear.GetChild("FillTiles");
  for (int i = 0; i < FILL_TILE_COUNT; ++i) {
    const zant::CXmlNode tile = fill.GetChild(kFillTileElements[i]);
    s.fill_tiles[i].type = tile.GetAttributeInt("type", 0);
    s.fill_tiles[i].angle = tile.GetAttributeFloat("angle", 0.0f);
  }

  const zant::CXmlNode hide = common.GetChild("Common/ChipsHideMode");
  s.hide_mode.hide_time_ms = FieldMs(hide, "hide_time", 0.0f, "Common/ChipsHideMode");
  s.hide_mode.show_time_ms = FieldMs(hide, "show_time", 0.0f, "Common/ChipsHideMode");

  const zant::CXmlNode start = common.GetChild("LevelStart");
  s.level_start.emitter = start.GetAttribute("emitter");
  s.level_start.offset = start.GetAttributeVec2("offset", zant::core::vec2());
  s.level_start.sound = start.GetAttribute("sound");

  const zant::CXmlNode selections = common.GetChild("Selections");
  s.selections.selected_cell_sprite = selections.GetAttribute("selected_cell_sprite");
  s.selections.mouse_over_sprite = selections.GetAttribute("mouse_over_sprite");
  s.selections.bonus_over_sprite = selections.GetAttribute("bonus_over_sprite");

  for (int i = FLYING_SCORE; i <= FLYING_MAGNIFIER_SCORE; ++i)
    ReadFlyingNumberBlock(common.GetChild(kFlyingNumberElements[i]), s.flying_numbers[i]);
  s.match_combo_distance = common.GetAttributeVec2("match_combo_distance", zant::core::vec2());
  ReadFlyingNumberBlock(common.GetChild(kFlyingNumberElements[FLYING_CHAIN_COMBO]),
                        s.flying_numbers[FLYING_CHAIN_COMBO]);
  s.chain_combo.min_moves_to_show = common.GetAttributeInt("chain_combo_min_moves_to_show", 5);
  s.chain_combo.start_delay_between_moves_ms = FieldMs(common, "chain_combo_start_delay_between_moves", 1.0f, "Common");
  s.chain_combo.regress_delay_per_move_ms = FieldMs(common, "chain_combo_regress_delay_per_move", 0.05f, "Common");
  s.chain_combo.sound = common.GetAttribute("chain_combo_sound");
  for (int i = FLYING_PRIZE_MONEY; i <= FLYING_PRIZE_FOOD; ++i)
    ReadFlyingNumberBlock(common.GetChild(kFlyingNumberElements[i]), s.flying_numbers[i]);

  const zant::CXmlNode no_moves = common.GetChild("NoMoves");
  s.no_moves.delay_ms = FieldMs(no_moves, "delay", 0.002f, "Common/NoMoves");
  s.no_moves.kill_chips = no_moves.GetAttributeInt("kill_chips", 2);

  s.fall_sounds.clear();
  const zant::CXmlNodeList falls = common.GetChild("FallSounds").GetNodes("FallSound");
  for (unsigned i = 0; i < falls.GetCount(); ++i) s.fall_sounds.push_back(falls.GetNode(i).GetAttribute("alias"));

  // The readers of the field's parts follow here, in order, with the same element.
  CChipsField::LoadSettings(common);
}
