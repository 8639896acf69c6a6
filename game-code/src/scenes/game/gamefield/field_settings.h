// The looks, sounds and timings every game field shares, read once from the Common
// element of game_settings.xml. Times marked ms are whole milliseconds.
#pragma once

#include <string>
#include <vector>

#include "core/vec2.h"

// The field's appear or disappear sequence.
struct FieldAppearDesc {
  std::string sound;
  std::string ani_file;  // 3D meshes; empty: the flat form
  std::string plane_file;
  std::string bounding_box_file;
  std::string back_texture;
  float chips_delay = 0.0f;  // seconds
  float chips_time_correction = 0.0f;
  float alpha_time = 0.0f;
  int skip_ani_frames = 0;
};

// One of the tiles drawn around the field with the 3D background.
struct FillTileDesc {
  int type = 0;
  float angle = 0.0f;  // degrees
};

enum FillTile { FILL_LEFT, FILL_LEFT_TOP, FILL_TOP, FILL_RIGHT_TOP, FILL_RIGHT, FILL_TILE_COUNT };

struct ChipsHideModeDesc {
  int hide_time_ms = 0;  // 0: hiding and showing take no time
  int show_time_ms = 0;
};

struct LevelStartDesc {
  std::string emitter;  // empty shows none
  zant::core::vec2 offset;
  std::string sound;
};

struct SelectionSprites {
  std::string selected_cell_sprite;
  std::string mouse_over_sprite;
  std::string bonus_over_sprite;
};

// A number drawn by particle emitters or animated sprites, digit by digit.
struct ScoreFlyingCompoundDesc {
  std::string base_alias;  // drawn behind the digits; empty draws none
  zant::core::vec2 base_offset;
  float base_width = 0.0f;
  std::vector<std::string> digit_aliases;  // the first for 0; a digit it lacks cannot show
  zant::core::vec2 digit_offset;
  float digit_width = 0.0f;
  float digit_scale = 0.0f;  // signed zoom; 0 natural size
  float height = 0.0f;
};

enum FlyingNumber {
  FLYING_SCORE,
  FLYING_MATCH,
  FLYING_COMBO,
  FLYING_MAGNIFIER_SCORE,
  FLYING_CHAIN_COMBO,
  FLYING_PRIZE_MONEY,
  FLYING_PRIZE_STUFF,
  FLYING_PRIZE_FOOD,
  FLYING_NUMBER_COUNT
};

struct ChainComboDesc {
  int min_moves_to_show = 5;
  int start_delay_between_moves_ms = 1000;
  int regress_delay_per_move_ms = 50;  // the window never shrinks below 500 ms
  std::string sound;
};

struct NoMovesDesc {
  int delay_ms = 2;  // on the level's play clock
  int kill_chips = 2;
};

struct FieldSettings {
  FieldAppearDesc appear;
  FieldAppearDesc disappear;
  FillTileDesc fill_tiles[FILL_TILE_COUNT];
  ChipsHideModeDesc hide_mode;
  LevelStartDesc level_start;
  SelectionSprites selections;
  ScoreFlyingCompoundDesc flying_numbers[FLYING_NUMBER_COUNT];
  zant::core::vec2 match_combo_distance;
  ChainComboDesc chain_combo;
  NoMovesDesc no_moves;
  std::vector<std::string> fall_sounds;  // the n-th resolution of a move plays the n-th; the last serves the rest
};
