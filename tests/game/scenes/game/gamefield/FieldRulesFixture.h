// What the input and scoring suites of the game field share, over the field driver: chip
// kinds with scores and credits, short timings, numbers drawn with one emitter per digit whose alias names the
// number and the digit ("score4") behind a base emitter that starts it ("score@"), a mouse scripted as a player moves
// it, and a level resumed from a board that keeps playing: its time never runs out, and its statistics count one puzzle
// layer more than the board holds.
#pragma once

#include <string>
#include <vector>

#include "FieldDriverFixture.h"
#include "scenes/game/depots/depot_providers.h"
#include "scenes/game/depots/field_object_state.h"
#include "scenes/game/depots/game_data_level.h"
#include "scenes/game/gamefield/move_stat_data.h"

namespace zant::test {

// Plain balls 1 to 5 and 8, 9 score 10 (8 and 9 only 1); 6 credits 3 of resource 1 and 7
// two of resource 2; a bonus ball charging bonus 0; the puzzle and multi balls; a chest
// and a prize ball with a Shape that hits its left and right neighbours.
inline const char* const kRulesChipKinds =
    "<Balls>"
    "<Ball type='1' available='1' score='10'/><Ball type='2' available='1' score='10'/>"
    "<Ball type='3' available='1' score='10'/><Ball type='4' available='1' score='10'/>"
    "<Ball type='5' available='1' score='10'/>"
    "<Ball type='6' available='1' score='5'><ResCredit type='1' amount='3'/></Ball>"
    "<Ball type='7' available='1' score='7'><ResCredit type='2' amount='2'/></Ball>"
    "<Ball type='8' available='1' score='1'/><Ball type='9' available='1' score='1'/>"
    "<BonusBall type='11' available='1' score='4'><ResCredit type='10' amount='2'/></BonusBall>"
    "<PuzzleBall type='20' available='1' score='3'/><MultiBall type='21' score='2'/>"
    "<PrizeBall type='30' chest='1' score='50'><ResCredit type='3' amount='4'/></PrizeBall>"
    "<PrizeBall type='31' score='20'><ResCredit type='2' amount='6'/>"
    "<Shape><Cell dx='-1' dy='0' power='1'/><Cell dx='1' dy='0' power='1'/></Shape></PrizeBall>"
    "</Balls>";

// Each flying number's digits, prefixed by its name.
inline const char* const kRulesNumberPrefixes[FLYING_NUMBER_COUNT] = {"score", "match", "combo", "magnifier",
                                                                      "chain", "money", "stuff", "food"};

inline std::string RulesCommonSettings(const std::string& no_moves_delay = "1000") {
  static const char* const kElements[FLYING_NUMBER_COUNT] = {
      "ScoreFlyingCompoundEmitter",          "MatchFlyingCompoundEmitter",      "ComboFlyingCompoundEmitter",
      "MagnifireScoreFlyingCompoundEmitter", "ChainComboFlyingCompoundEmitter", "PrizeMoneyFlyingCompoundEmitter",
      "PrizeStuffFlyingCompoundEmitter",     "PrizeFoodFlyingCompoundEmitter"};
  std::string text =
      "<Common ball_fall_time_per_cell='0.1' ball_grow_time='0.1' ball_die_time='0.1' chest_die_time='0.1'"
      " delay_after_break_lock='0.04' delay_after_break_freeze='0.04' delay_after_fly_away='0.04'"
      " min_moves_count_at_start='0' match_combo_distance='40 0' chain_combo_sound='chained'>"
      "<UserSwapBalls time='0.2' back_time='0.3' swap_sound='swish' mismatch_sound='nope'/>"
      "<NoMoves delay='" +
      no_moves_delay +
      "' kill_chips='2'/>"
      "<FallSounds><FallSound alias='fall0'/><FallSound alias='fall1'/></FallSounds>";
  for (int i = 0; i < FLYING_NUMBER_COUNT; ++i) {
    text += std::string("<") + kElements[i] + " height='10' base_alias='" + kRulesNumberPrefixes[i] +
            "@'><Digits digit_width='10'>";
    for (int d = 0; d < 10; ++d)
      text += "<Digit alias='" + std::string(kRulesNumberPrefixes[i]) + std::to_string(d) + "'/>";
    text += std::string("</Digits></") + kElements[i] + ">";
  }
  return text + "</Common>";
}

// bonus_sprite: the bonus chip's picture; none by default.
inline std::string RulesBallLooks(const std::string& bonus_sprite = "") {
  std::string text = "<Balls>";
  for (int type : {1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 20, 21, 30, 31}) {
    text += "<Ball type='" + std::to_string(type) + "'";
    if (type == 11 && !bonus_sprite.empty()) text += " default_sprite='" + bonus_sprite + "' size='48 48'";
    text += ">";
    text += "<State name='DEFAULT'/><State name='CREATE'/><State name='DEAD' switch_sound='pop'/>";
    text += "<State name='STOP'/><State name='SELECT' switch_sound='pick'/><State name='FLIGHT'/>";
    text += "</Ball>";
  }
  return text + "</Balls>";
}

// The recording particles, with every emitter a one-shot that has ended by its first
// update, as a number's digits end: the explosions then leave the field at rest.
class OneShotParticles final : public IParticles {
public:
  explicit OneShotParticles(FakeParticles& inner) : _inner(inner) {}
  using IParticles::CreateEmitter;
  std::shared_ptr<AEmitter> CreateEmitter(const char* name, float x, float y, bool start) override {
    std::shared_ptr<AEmitter> emitter = _inner.CreateEmitter(name, x, y, start);
    if (emitter) _inner.last->emitting = false;
    return emitter;
  }

private:
  FakeParticles& _inner;
};

class FieldRulesTest : public FieldDriverTest {
protected:
  FieldRulesTest() {
    DestroyFieldBallsDepot();
    DestroyChipsDepot();
    fs->files["Settings/Scenes/Game/game_balls.xml"] = kRulesChipKinds;
    CreateChipsDepot();
    fs->files["rules_balls.xml"] = RulesBallLooks();
    CreateFieldBallsDepot("rules_balls.xml");
    CGameField::LoadSettings(XmlRoot(RulesCommonSettings()));
    engine::particles.Set(core::singleton_ptr<IParticles>(&_one_shot, &_alive));
    for (const char* prefix : kRulesNumberPrefixes) {
      particles.known.push_back(prefix + std::string("@"));
      for (int d = 0; d < 10; ++d) particles.known.push_back(prefix + std::to_string(d));
    }
    Record().game_mode = GAME_MODE_ADVENTURE;
    Record().blitz_difficulty = 1;
  }
  ~FieldRulesTest() override {
    driver.reset();
    engine::particles.Reset();
  }

  // Resumes the board (chips as placed, 600 s to play) and lets it open and rest. Unless
  // all_puzzles, the statistics count one puzzle layer more than the board holds, so the
  // level plays on when the board's layers are broken.
  void Play(const std::vector<std::string>& rows, const std::string& settings = "", bool all_puzzles = false) {
    Load(rows, settings, all_puzzles);
    Settle(kFrame);
    TakeNumbers();
    TakeSounds();
    Host().events.clear();
    Host().calls.clear();
  }

  // The same without waiting: the field opens at the next step.
  void Load(const std::vector<std::string>& rows, const std::string& settings = "", bool all_puzzles = false) {
    std::string text = "play_time 600\n" + settings + "board\n";
    for (const std::string& row : rows) text += row + "\n";
    LoadBoard(text);
    if (!all_puzzles) Field().GetStatistics().puzzle_statistics.n_puzzles += 1;
  }

  void Click(int cell) { driver->ClickCell(cell); }
  void Press(int cell) { driver->Press(cell); }
  void Release(int cell) {
    const core::vec2 at = driver->CellCenter(cell);
    driver->ReleaseAt(at.x, at.y);
  }
  void Hover(int cell) { driver->Hover(cell); }
  void Step() { driver->Step(kFrame); }
  bool StepUntilIdle() { return driver->StepUntilIdle(kFrame, 2000); }

  int ChipState(int cell) {
    const CChipsField::Cell* slot = Field().GetChips().GetCell(cell);
    return slot && slot->_chip ? slot->_chip->GetChipObject().GetState() : -1;
  }
  std::vector<int> Types() {
    std::vector<int> types;
    for (int i = 0; i < Field().GetChips().GetCellCount(); ++i) types.push_back(Field().GetChips().GetChipType(i));
    return types;
  }
  std::vector<int> Kinds() const {
    std::vector<int> kinds;
    for (const MoveStatData& move : Moves()) kinds.push_back(move.kind);
    return kinds;
  }

  // The numbers drawn since the last call, as "prefix:value" in the order they were drawn.
  std::vector<std::string> TakeNumbers() {
    std::vector<std::string> numbers;
    number_points.clear();
    for (; _seen_calls < calls.size(); ++_seen_calls) {
      const std::string& call = calls[_seen_calls];
      if (call.rfind("CreateEmitter(", 0) != 0) continue;
      const size_t comma = call.find(',');
      const std::string name = call.substr(14, comma - 14);
      const std::string prefix = name.substr(0, name.size() - 1);
      bool ours = false;
      for (const char* p : kRulesNumberPrefixes) ours = ours || prefix == p;
      if (!ours) continue;
      if (name.back() == '@') {
        numbers.push_back(prefix + ":");
        number_points.push_back(call.substr(comma + 1, call.rfind(',') - comma - 1));
      } else if (!numbers.empty()) {
        numbers.back() += name.back();
      }
    }
    return numbers;
  }
  // The sounds played and queued since the last call.
  std::vector<std::string> TakeSounds() {
    const std::vector<std::string>& all = receivers.media.sounds;
    std::vector<std::string> taken(all.begin() + static_cast<std::ptrdiff_t>(_seen_sounds), all.end());
    _seen_sounds = all.size();
    return taken;
  }

  static constexpr float kFrame = 0.02f;

  // Where the last TakeNumbers' numbers started: their base emitters' points, "(x,y)".
  std::vector<std::string> number_points;

private:
  OneShotParticles _one_shot{particles};
  bool _alive = true;
  size_t _seen_calls = 0;
  size_t _seen_sounds = 0;
};

}  // namespace zant::test
