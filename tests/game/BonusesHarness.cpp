/*
 * Plays one bonuses document on a fixture board and answers with a text of what went wrong, empty
 * when nothing did. CheckBonusesInput turns the bytes into a BonusesPlay, which puts the text in
 * an in-memory file system, reads the bonus depot from it and loads the board through a
 * FieldDriver. PlayBonuses then takes the kinds in index order: select, click a cell that accepts,
 * run frames, reset the field. The depot and the driver reach their surroundings through published
 * fakes, so these have to be up before either is made and stay until both are gone.
 */
#include "BonusesHarness.h"

#include <map>
#include <memory>

#include "FieldDriver.h"
#include "LevelTextHarness.h"
#include "TimedTestEmitter.h"
#include "core/crush_exception.h"
#include "core/random.h"
#include "objects/AEmitter.h"
#include "scenes/game/depots/depot_providers.h"
#include "scenes/game/depots/game_data_bonuses.h"
#include "scenes/game/gamefield/bonus_selection.h"
#include "scenes/game/gamefield/game_field.h"
#include "support/DebugCapture.h"
#include "support/FakeEngineReceivers.h"
#include "support/GameDepotFixture.h"
#include "support/SilentFailures.h"
#include "systems/IParticles.h"
#include "systems/engine.h"

namespace zant::test {

// Named, not anonymous: the harness's parts hold these, and a unity build would see an
// anonymous type inside a named one.
namespace bonuses_harness {

// Every alias but "missing" makes an emitter of a quarter second; "looped" loops.
class BonusesHarnessParticles final : public IParticles {
public:
  using IParticles::CreateEmitter;
  // A null name is treated as an empty alias and returns early, so name is a real string by the
  // time the emitter gets it. The negative length is what makes the looped one loop.
  std::shared_ptr<AEmitter> CreateEmitter(const char* name, float x, float y, bool) override {
    const std::string alias = name ? name : "";
    if (alias.empty() || alias == "missing") return nullptr;
    return std::make_shared<TimedTestEmitter>(name, x, y, alias == "looped" ? -1.0f : 0.25f);
  }
};

class ScopedBonusesParticles {
public:
  // The engine gets pointers to two members of this object, so it must stay in place while
  // published; hence no copying.
  ScopedBonusesParticles() { engine::particles.Set(core::singleton_ptr<IParticles>(&particles, &_alive)); }
  // Withdrawn before the members it points to are destroyed.
  ~ScopedBonusesParticles() { engine::particles.Reset(); }
  ScopedBonusesParticles(const ScopedBonusesParticles&) = delete;
  ScopedBonusesParticles& operator=(const ScopedBonusesParticles&) = delete;

  BonusesHarnessParticles particles;

private:
  bool _alive = true;
};

// 6 x 5: plain chips, two of them locked, three on puzzle tiles, a prize ball, two frozen
// chips, an empty cell and a gap.
const char* const kBonusesHarnessBoard =
    "play_time 600\n"
    "board\n"
    "10c1 10c2  10c3 10c4  10c5 10c1\n"
    "10c2 11c3  10c4 10c5l 10c1 10c2\n"
    "10c3 10c4  ..   10c1  11c2 10c30\n"
    "10c4 10fc5 10c1 10c2L 10c3 10c4\n"
    "10c5 10c1  11c2 10c3  10Fc4 10\n";

}  // namespace bonuses_harness

using namespace bonuses_harness;

// BonusesFuzzCasesTest edits this text by exact match, so a changed attribute order, spacing or
// quote here would leave some of its cases undamaged.
const char* const kBonusesHarnessDocument =
    "<Bonuses><Common bonus_unselect_sound='whoosh' selected_bonus_to_cursor_speed='900'>"
    "<BonusUnselectFlight mid_point_k='3 5'><Movement duration='0.4' short_distance_speed='700'/>"
    "</BonusUnselectFlight></Common>"
    "<Hammer sound='hammer' cursor='bonus_hammer' expl_alias='hit' render_over='field'/>"
    "<Bomb sound='bomb' cursor='bonus_bomb' expl_alias='blast'><Shape>"
    "<Cell dx='-1' dy='-1' power='1'/><Cell dx='0' dy='-1' power='1'/><Cell dx='1' dy='-1' power='1'/>"
    "<Cell dx='-1' dy='0' power='1'/><Cell dx='0' dy='0' power='1'/><Cell dx='1' dy='0' power='1'/>"
    "<Cell dx='-1' dy='1' power='1'/><Cell dx='0' dy='1' power='1'/><Cell dx='1' dy='1' power='1'/>"
    "</Shape></Bomb>"
    "<Chariot sound='chariot' cursor='bonus_chariot' expl_alias='hit' power='10' move_sound='rumble'"
    " move_speed='900' appear_offset='100' appear_distance='50'>"
    "<Emitters left_emitter='chariot' left_offset='0 -10' right_emitter='chariot' right_offset='0 0'"
    " offset_to_kill_chip='20'/></Chariot>"
    "<Time sound='time' freeze_time='10' freeze_delay='0.2' freeze_sound='freeze'>"
    "<Flight emitter='ice' start_offset='0 0' end_offset='0 0' duration='0.5' at_end_duration='0.3'"
    " disappear_duration='0.2'/></Time>"
    "<Lightning sound='lightning' expl_alias='bolt' total_kills='10' puzzle_kills='1' start_disperse='0.5'"
    " expl_offset='0 0' hit_delay='0.2'/>"
    "<Phoenix sound='phoenix' cursor='bonus_phoenix' expl_alias='fire' stage_delay='0.1'><Shapes>"
    "<Shape><Cell dx='0' dy='0' power='1'/></Shape>"
    "<Shape><Cell dx='-1' dy='0' power='1'/><Cell dx='1' dy='0' power='1'/><Cell dx='0' dy='0' power='1'/></Shape>"
    "<Shape><Cell dx='0' dy='-2' power='2'/><Cell dx='0' dy='2' power='2'/></Shape></Shapes></Phoenix>"
    "<Twist sound='twist' expl_alias='swirl' benefactor='1'/>"
    "<Star sound='star' cursor='bonus_star' expl_alias='burst' expl_delay='0.2' duration='0.5'/>"
    "<LastChance sound='last' expl_alias='blast' total_kills='6' puzzle_kills='2' start_disperse='0.3'"
    " expl_offset='0 -4'><Splash emitter='splash' offset='300 200'/><Shape>"
    "<Cell dx='0' dy='0' power='1'/><Cell dx='-1' dy='0' power='1'/><Cell dx='1' dy='0' power='1'/>"
    "<Cell dx='0' dy='-1' power='1'/><Cell dx='0' dy='1' power='1'/></Shape></LastChance>"
    "<Magnifier sound='magnifier' resource_multiplier='2' bonus_time='10'>"
    "<ResourceFlight1 emitter='flight' start_offset='0 0' end_offset='0 0' duration='0.4'/>"
    "<ResourceFlight2 emitter='flight' start_offset='0 0' end_offset='0 0' duration='0.4'/>"
    "<ResourceFlight3 emitter='flight' start_offset='0 0' end_offset='0 0' duration='0.4'/></Magnifier>"
    "</Bonuses>";

struct BonusesPlay::Parts {
  // depots is built from fs, which works because fs is declared above it: members are made in
  // declaration order. The text is just stored here and read later by CreateBonusDepot.
  explicit Parts(const std::string& text) : depots(*fs.operator->()) {
    fs->files["Settings/Scenes/Game/bonuses.xml"] = text;
  }
  // The field driver goes first and then the depot whose bonuses it plays, both while the other
  // members still stand; those are then destroyed from last to first.
  ~Parts() {
    driver.reset();
    DestroyBonusDepot();
  }

  ScopedRecordingLog log;
  ScopedMemoryFileSystem fs;
  ScopedPlayerRecord player;
  DebugCapture quiet;
  ScopedSilentFailures silent;
  ScopedPlayDepots depots;
  ScopedReceivers receivers;
  ScopedBonusesParticles particles;
  // Stays null for a text that does not parse, so check Ready() before calling Driver().
  std::unique_ptr<FieldDriver> driver;
};

BonusesPlay::BonusesPlay(const std::string& text) : _parts(std::make_unique<Parts>(text)) {
  // Seeded, so a finding plays the same game again outside the fuzzer.
  core::SeedRandom(7);
  // Clears any depot from an earlier play, so that the one read next comes from this text.
  DestroyBonusDepot();
  try {
    CreateBonusDepot();
  } catch (const core::crush_exception&) {
    // Leaves _ready false and _why empty; CheckBonusesInput returns that empty text, so a file
    // that does not parse counts as passed.
    return;
  }
  _parts->driver = std::make_unique<FieldDriver>();
  _parts->driver->render = false;
  _ready = Reload();
}

// Called by the constructor and again by PlayBonuses. A refusal puts the loader's reason into
// _why, but the method itself does not touch _ready.
bool BonusesPlay::Reload() {
  std::string reason;
  if (_parts->driver->LoadBoard(kBonusesHarnessBoard, false, &reason)) return true;
  _why = "the fixture board was refused: " + reason;
  return false;
}

// Defined here because unique_ptr can destroy Parts just where the struct is complete.
BonusesPlay::~BonusesPlay() = default;

FieldDriver& BonusesPlay::Driver() { return *_parts->driver; }

namespace {
constexpr int kBonusesFreshBoardFrom = 5;
}

// Two passes over the kinds: the first clones and counts them, the second plays them. The count
// has to come first because it sets how many frames a kind gets.
std::string PlayBonuses(BonusesPlay& play, int* applied) {
  const CBonusDepot& depot = *GetBonusDepot();
  FieldDriver& driver = play.Driver();
  CGameField& field = driver.Field();
  const int cells = field.GetChips().GetCellCount();

  std::string problems;
  int kinds = 0;
  for (int index = 0; index < kBonusKinds; ++index) {
    const std::shared_ptr<IBonus> one = depot.CreateBonus(index, &field);
    const std::shared_ptr<IBonus> two = depot.CreateBonus(index, &field);
    // Two requests must give two objects; equal pointers mean the depot shared one.
    if (one && one == two) problems += "kind " + std::to_string(index) + " handed out its prototype; ";
    kinds += one ? 1 : 0;
  }
  // Ten kinds get 600 / 10 = 60 frames each, one second at 1/60; a file with four kinds gives each
  // 150.
  const int share = kinds > 0 ? kBonusesFrames / kinds : 0;
  int uses = 0;
  for (int index = 0; index < kBonusKinds; ++index) {
    if (!depot.CreateBonus(index, &field)) continue;
    const std::string kind = "kind " + std::to_string(index);
    // Ten kinds empty the board (it has no generators): the later ones get it fresh.
    if (index >= kBonusesFreshBoardFrom && !play.Reload()) return problems + kind + ": " + play.Why();
    driver.StepUntilIdle(BonusesPlay::kFrame, share);
    // Taken after the reload and the settling, so the difference below counts this kind's uses
    // alone.
    const size_t uses_before = field.GetStatistics().bonus_uses.size();
    driver.SelectBonus(index);
    // A kind that is not selected now has no cell to be clicked on and goes straight on to its
    // frames.
    if (field.GetSelectedBonus() == index) {
      for (int cell = 0; cell < cells; ++cell) {
        if (!field.CanApplySelectedBonusAt(cell)) continue;
        driver.Hover(cell);
        driver.ClickCell(cell);
        break;
      }
      // Nothing on the board takes it: let it go as a right click does.
      if (field.GetSelectedBonus() != -1) field.UnselectBonus(true);
      // The hammer and the bomb act and end in the update after the click.
      if ((index == 0 || index == 1) && field.GetBonusSelection().HasActive())
        problems += kind + " still ran after its update; ";
    }
    for (int frame = 0; frame < share; ++frame) {
      driver.Step(BonusesPlay::kFrame);
      field.RenderBonusSelection(0);
      field.RenderBonusSelection(1);
    }
    uses += static_cast<int>(field.GetStatistics().bonus_uses.size() - uses_before);
    field.ResetLevelEffects();
    // The reset must end a bonus that is still running, as one with a looping emitter may be.
    if (field.GetBonusSelection().HasActive()) problems += kind + " ran on after the field's reset; ";
  }
  if (applied) *applied = uses;
  return problems;
}

std::string CheckBonusesInput(const uint8_t* data, size_t size, int* applied) {
  BonusesPlay play(std::string(reinterpret_cast<const char*>(data), size));
  if (!play.Ready()) return play.Why();
  return PlayBonuses(play, applied);
}

}  // namespace zant::test
