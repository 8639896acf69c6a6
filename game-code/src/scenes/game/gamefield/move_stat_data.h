// What one resolution of the field did, as the user events read it.
#pragma once

struct MoveStatData {
  enum Kind : int {
    KIND_NONE = 0,
    KIND_MOVE = 1,        // a move resolved with matches
    KIND_WRONG_MOVE = 2,  // swapped back
    KIND_CASCADE = 3,     // matches without a move
    KIND_NO_MOVE_KILL = 4,
  };
  static constexpr int kResourceCount = 20;

  explicit MoveStatData(int kind_ = KIND_NONE) : kind(kind_) {}

  // Keeps the longest line overall and, for chip types crediting resource 1 to 3, per
  // resource; counts the match.
  void AddMatch(int length, int chip_type);

  int kind = KIND_NONE;
  float time = 0.0f;  // the statistics' time when it was made
  int cascade = 0;
  int resources[kResourceCount] = {};  // what the resolution added
  int max_length = 0;
  int max_length_by_resource[3] = {};
  int n_matches = 0;
  int n_combo_lines = 0;  // parallel lines found at once when two or more
  int n_puzzles_broken = 0;
};
