// Plays the chips field and the tiles layer without a game field: it stands in for the
// field's frame (the frame time with its carry, the cells' update, the fall wait, the
// refill, the swap's completion and the resolution of lines, without scoring), and is the
// level's explosion container, recording what it is asked for. The suites, the benchmark,
// the level-text harness and `zgamedata play` drive levels through it.
//
// Step moves the loop's game clock on through a source the driver installs for its
// lifetime, so only one driver may live at a time. Moves are picked with the driver's own
// generator, so the engine's random sequence depends only on the field.
#pragma once

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "scenes/game/depots/explosion_container.h"
#include "scenes/game/depots/level_text.h"
#include "scenes/game/gamefield/chips_field.h"
#include "scenes/game/gamefield/tiles_field.h"
#include "scenes/game/level_play_statistics.h"

namespace zant {
class CXmlNode;
}

struct PrizeChip;

namespace zant::gamedata {

class ChipsFieldDriver : public IExplosionContainer {
public:
  // The frame a settings-free caller steps by.
  static constexpr float kFrame = 1.0f / 60.0f;

  // pick_seed seeds the move pick only.
  explicit ChipsFieldDriver(uint32_t pick_seed = 1);
  ~ChipsFieldDriver() override;
  ChipsFieldDriver(const ChipsFieldDriver&) = delete;
  ChipsFieldDriver& operator=(const ChipsFieldDriver&) = delete;

  // The Level element: a new level depot (the common and chips depots must exist), then
  // the tiles layer and the chips field. fresh: a level file rather than a kept level.
  // False, with reason set and nothing loaded, for a document the level check refuses.
  bool Load(const CXmlNode& level, bool fresh, std::string& reason);

  // The player's swap of two neighbours; false when the field refuses it or a swap is
  // still running.
  bool Swap(int a, int b);
  // One frame of dt seconds.
  void Step(float dt);
  // Steps until the field rests; false when it did not within max_frames.
  bool StepUntilRest(float dt, int max_frames);
  // Nothing falls, waits, swaps or is left to resolve, and the chips are stable.
  bool IsAtRest() const;

  // A uniformly chosen available move (a below or right of b); false when none is left.
  bool PickMove(int& a, int& b);
  // Every available move as (cell, right or lower neighbour), in cell order.
  std::vector<std::pair<int, int>> AvailableMoves();

  // The live field as a stored level keeps it: the cells with a tile, through WriteTile
  // and WriteBall.
  LevelData BoardData() const;
  // BoardData's cells as board tokens in index order, blank-separated; ".." for a cell
  // left out.
  std::string BoardString() const;

  // IExplosionContainer: recorded, never shown.
  void AddExplosion(float x, float y, const std::string& alias, float scale) override;
  void AddExplosionAtCell(int cell, const std::string& alias, float scale) override;
  const std::vector<std::string>& Explosions() const { return _explosions; }
  void ClearExplosions() { _explosions.clear(); }

  CChipsField& Chips() { return *_chips; }
  CTilesField& Tiles() { return *_tiles; }
  LevelPlayStatistics& Statistics() { return _statistics; }
  // Frames stepped since the driver was made; moves resolved since the last load.
  uint64_t Frames() const { return _frames; }
  int Moves() const { return _moves; }

private:
  struct SwapRecord {
    int from = -1;
    int to = -1;
    bool first_pass = false;
    bool IsValid() const { return from != -1; }
  };

  // The swap's completion: the move's pair, or false.
  bool CompleteSwap(int& a, int& b);
  // Finds and breaks lines; whether chips broke.
  bool Resolve(int a, int b);
  bool ResolveMatches(int a, int b);
  // One hit per line through the cell: locks first, then the chip and its tile's layers.
  void BreakCell(int cell, int hits, bool from_move);
  bool IsCellBusy(int cell) const;

  LevelPlayStatistics _statistics;
  std::unique_ptr<CTilesField> _tiles;
  std::unique_ptr<CChipsField> _chips;
  std::mt19937 _pick;
  std::vector<std::string> _explosions;
  MatchSeries _match_series;
  std::vector<PrizeChip> _prizes;
  SwapRecord _swap;
  float _fall_wait = 0.0f;
  float _time_carry = 0.0f;
  bool _dirty = false;
  bool _settle_check = false;
  int _cascade = 0;
  uint64_t _frames = 0;
  int _moves = 0;
  bool _loaded = false;
};

}  // namespace zant::gamedata
