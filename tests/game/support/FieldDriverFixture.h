// What the game field's suites share: the chips-field fixture's depots and doubles (chip
// kinds and looks from XML strings, recorded observers, sounds and particles, a fixed
// seed) with the tiles' looks, the modes' scoring tables, brisk field timings, and a
// FieldDriver over its FieldTestHost. The driver moves the loop's clock and owns the
// play clock and the mouse, so tests step time only through it.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FieldDriver.h"
#include "scenes/game/depots/depot_providers.h"
#include "scenes/game/gamefield/game_field.h"
#include "support/ChipsFieldFixture.h"

namespace zant::test {

// Floors 1 and 2 and the two puzzle looks, which crack when a layer breaks.
inline const char* const kFieldTileLooks =
    "<Tiles>"
    "<Tile type='1' default_emitter='glint'><State name='DEFAULT'/></Tile>"
    "<Tile type='2' default_emitter='glint'><State name='DEFAULT'/></Tile>"
    "<Tile type='10' default_emitter='glint'><State name='DEFAULT'/>"
    "<State name='DEAD' switch_sound='crumble' switch_effect='rubble'/></Tile>"
    "<Tile type='11' default_emitter='glint'><State name='DEFAULT'/>"
    "<State name='DEAD' switch_sound='crumble' switch_effect='rubble'/></Tile>"
    "</Tiles>";

// The field's timings of our content (a fall of 0.12 s a cell, swaps of 0.2 s), three fall
// sounds, the chain's defaults, no initial moves forced onto a board, a short landing bounce.
inline const char* const kFieldCommon =
    "<Common ball_fall_time_per_cell='0.12' ball_grow_time='0.25' ball_die_time='0.25' chest_die_time='0.4'"
    " twist_time='1.5' min_moves_count_at_start='0' delay_after_break_freeze='0.1' delay_after_break_lock='0.1'"
    " delay_after_fly_away='0.1' chain_combo_sound='chain'>"
    "<UserSwapBalls time='0.2' back_time='0.2' swap_sound='swap' mismatch_sound='mismatch'/>"
    "<NoMoves delay='1.0' kill_chips='2'/>"
    "<FallSounds><FallSound alias='fall1'/><FallSound alias='fall2'/></FallSounds>"
    "<BounceEffect height='6' time='0.12' row_delay='0.02' flattening_time='0.1' flattening_scale='-0.2'/>"
    "</Common>";

// One scoring table for every mode: lines of 3, 4 and 5 score 1, 2 and 4 times.
inline std::string FieldModeXml(const char* mode) {
  return std::string("<") + mode +
         "><Levels><Level id='1' file='a.xml'/></Levels><Score><Match>"
         "<Line size='3' multiplier='1'/><Line size='4' multiplier='2'/><Line size='5' multiplier='4'/>"
         "</Match></Score></" +
         mode + ">";
}

inline const char* const kFieldBlitzXml =
    "<Blitz><Levels><Level id='1' file='a.xml'/></Levels><Score><Match>"
    "<Line size='3' multiplier='1'/><Line size='4' multiplier='2'/><Line size='5' multiplier='3'/>"
    "</Match></Score><Difficulty>"
    "<Easy start_time='60' max_time='90' match_time='1' kill_time='0.5' bomb_ball_time='2' use_bonus_time='3'>"
    "<SuperMode activation_move_speed='1.5' activation_start_moves='2' activation_complete_moves='4'"
    " activation_interrupt_penalty_moves='1' duration='12'/></Easy>"
    "<Normal start_time='50'/><Hard start_time='40'/></Difficulty></Blitz>";

class FieldDriverTest : public ChipsFieldTest {
protected:
  FieldDriverTest() {
    fs->files["tiles.xml"] = kFieldTileLooks;
    CreateFieldTilesDepot("tiles.xml");
    CreateAdventureDepot(XmlRoot(FieldModeXml("Adventure")));
    CreateTourneyDepot(XmlRoot(FieldModeXml("Tourney")));
    CreateExtrasDepot(XmlRoot(FieldModeXml("Extras")));
    CreateBlitzDepot(XmlRoot(kFieldBlitzXml));
    CGameField::LoadSettings(XmlRoot(kFieldCommon));
    driver = std::make_unique<FieldDriver>();
  }
  ~FieldDriverTest() override {
    driver.reset();
    DestroyLevelDepot();
    DestroyBlitzDepot();
    DestroyExtrasDepot();
    DestroyTourneyDepot();
    DestroyAdventureDepot();
    DestroyFieldTilesDepot();
  }

  // A board picture loaded as a kept level (its chips as placed); fails the test when the
  // field refuses it.
  void LoadBoard(const std::string& board) {
    std::string reason;
    ASSERT_TRUE(driver->LoadBoard(board, false, &reason)) << reason;
  }
  // Steps until the field opened and rests.
  void Settle(float dt = 0.01f, int max_frames = 2000) { ASSERT_TRUE(driver->StepUntilIdle(dt, max_frames)); }

  CGameField& Field() { return driver->Field(); }
  FieldTestHost& Host() { return driver->Host(); }
  HostPlayerRecord& Record() { return driver->Host().Record(); }
  // The move reports the host was told, in order.
  std::vector<MoveStatData> Moves() const {
    std::vector<MoveStatData> moves;
    for (const HostUserEvent& event : driver->Host().events)
      if (event.kind == IFieldUserEvents::KIND_MOVE) moves.push_back(event.move);
    return moves;
  }
  // Observers events of that id, in order.
  std::vector<ObservedEvent> Observed(int id) const {
    std::vector<ObservedEvent> found;
    for (const ObservedEvent& event : receivers.observers.events)
      if (event.id == id) found.push_back(event);
    return found;
  }
  // The sounds played ("alias") and queued ("queued alias"), in order.
  const std::vector<std::string>& Sounds() const { return receivers.media.sounds; }

  std::unique_ptr<FieldDriver> driver;
};

}  // namespace zant::test
