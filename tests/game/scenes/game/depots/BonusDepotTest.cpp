/*
 * Checks how the bonus depot reads its XML into flight settings and one prototype per bonus kind,
 * and how it hands out clones by index. Kinds are made through a global constructor table, which
 * some tests fill with a probe kind that exposes protected base state; a scoped guard restores the
 * table afterwards. That guard has to be declared before the depot, so that the depot is built
 * with the probe rows in place. The remaining tests use the real kinds, missing elements and the
 * global holder's create and destroy cycle.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "scenes/game/depots/bonus_base.h"
#include "scenes/game/depots/depot_providers.h"
#include "scenes/game/depots/game_data_bonuses.h"
#include "scenes/game/depots/game_data_bonuses_impl/bomb_bonus.h"
#include "scenes/game/depots/game_data_bonuses_impl/chariot_bonus.h"
#include "scenes/game/depots/game_data_bonuses_impl/hammer_bonus.h"
#include "scenes/game/depots/game_data_bonuses_impl/last_chance_bonus.h"
#include "scenes/game/depots/game_data_bonuses_impl/lightning_bonus.h"
#include "scenes/game/depots/game_data_bonuses_impl/magnifier_bonus.h"
#include "scenes/game/depots/game_data_bonuses_impl/phoenix_bonus.h"
#include "scenes/game/depots/game_data_bonuses_impl/star_bonus.h"
#include "scenes/game/depots/game_data_bonuses_impl/time_bonus.h"
#include "scenes/game/depots/game_data_bonuses_impl/twist_bonus.h"
#include "support/GameDepotFixture.h"
#include "xml/CXmlNode.h"

namespace {

using namespace zant;

// A kind of the test's own: it reads one attribute of its own and counts its runs.
class CProbeBonus : public ABonus {
public:
  // Builds a prototype from its XML element. The fallback 7 differs from the 3 in the test
  // document, so a test can tell a read value from a default.
  CProbeBonus(const CXmlNode& element, int value)
      : ABonus(element, value), power(element.GetAttributeInt("power", 7)) {}
  // Builds a clone: power is carried over, but cells_hit is left out and starts empty, so a clone
  // never inherits the runs of its prototype.
  CProbeBonus(const CProbeBonus& prototype, IBonusDataSource* data_source)
      : ABonus(prototype, data_source), power(prototype.power) {}

  // Goes through the two-argument constructor rather than a plain copy, which would also take over
  // the run state and the old data source.
  std::shared_ptr<IBonus> Clone(IBonusDataSource* data_source) const override {
    return std::make_shared<CProbeBonus>(*this, data_source);
  }
  bool CanApply(int) override { return true; }
  bool CanApplyAt(int) override { return true; }
  // Leaves the bonus active until Finish or Cancel, so a test can look at the running state at
  // leisure.
  bool Apply(int cell) override {
    _active = true;
    cells_hit.push_back(cell);
    return true;
  }
  void GetAffectedCells(int, std::vector<int>& cells) override { cells.clear(); }
  bool IsBusy() const override { return _active; }
  void Finish() override { _active = false; }
  void Cancel() override { _active = false; }
  void OnIdle() override {}
  void Update(float) override {}
  void Render(int) override {}

  // This and the next two accessors open up base class state that is otherwise out of a test's
  // reach.
  int RenderLayer() const { return _render_layer; }
  const std::string& Sound() const { return _sound; }
  IBonusDataSource* DataSource() const { return _data_source; }

  int power;
  std::vector<int> cells_hit;
};

// A free function with the table's signature, since the address of a constructor cannot be stored
// in a row.
std::shared_ptr<ABonus> MakeProbe(const CXmlNode& element, int value) {
  return std::make_shared<CProbeBonus>(element, value);
}

// Puts the probe kind into the given rows of the constructor table for the test's lifetime.
class ScopedProbeRows {
public:
  // The whole table is copied before any row changes. Rows are used as array indices unchecked, so
  // they must lie from 0 to kBonusKinds - 1.
  explicit ScopedProbeRows(std::vector<int> rows) : _saved(BonusConstructors()) {
    for (int row : rows) BonusConstructors()[static_cast<size_t>(row)] = &MakeProbe;
  }
  // Writes back all rows, not just the probed ones, which also undoes changes a test made to the
  // table by itself.
  ~ScopedProbeRows() { BonusConstructors() = _saved; }
  // A copy would restore the table a second time, possibly over rows that a later guard had set.
  ScopedProbeRows(const ScopedProbeRows&) = delete;
  ScopedProbeRows& operator=(const ScopedProbeRows&) = delete;

private:
  std::array<BonusConstructor, kBonusKinds> _saved;
};

// Only three of the ten kinds have an element, and BonusUnselectFlight is empty, so one document
// covers both read values and defaults. The three render_over values cover "field", "scene" and
// the empty string.
const char* const kBonuses =
    "<Bonuses>"
    "<Common bonus_unselect_sound='unselect' selected_bonus_to_cursor_speed='120'>"
    "<BonusChipFlight cell_delay='0.25' mid_point_k='4 6' emitter='spark' fly_emitter_offset='1 2'"
    " finish_emitter='pop' finish_emitter_offset='3 4'>"
    "<Movement duration='0.8'/>"
    "<Tail duration='0.4' step_length='12'><Transparency start='0.2' end='0.9'/><Scale start='1' end='0.5'/></Tail>"
    "</BonusChipFlight>"
    "<BonusUnselectFlight/>"
    "</Common>"
    "<Hammer sound='thud' cursor='bonus_hammer' dest_offset='5 -6' start_cursor_offset='7 8' render_over='field'"
    " power='3'/>"
    "<Bomb render_over='scene'/><Chariot render_over=''/>"
    "</Bonuses>";

class BonusDepotTest : public test::GameDepotTest {};

TEST_F(BonusDepotTest, TheFlightsReadFieldByFieldAndDefaultWhenMissing) {
  const CBonusDepot depot(test::XmlRoot(kBonuses));
  EXPECT_EQ(depot.GetUnselectSound(), "unselect");
  EXPECT_EQ(depot.GetCursorSpeed(), 120.0f);

  const BonusFlightDesc& chip = depot.GetChipFlight();
  EXPECT_EQ(chip.cell_delay, 0.25f);
  EXPECT_EQ(chip.movement.GetName(), "Movement");
  // The movement is kept as an XML node and not parsed by the depot, so its duration is read here
  // through the node.
  EXPECT_EQ(chip.movement.GetAttributeFloat("duration", 0), 0.8f);
  EXPECT_EQ(chip.mid_point_k, core::vec2(4, 6));
  EXPECT_EQ(chip.emitter, "spark");
  EXPECT_EQ(chip.fly_emitter_offset, core::vec2(1, 2));
  EXPECT_EQ(chip.finish_emitter, "pop");
  EXPECT_EQ(chip.finish_emitter_offset, core::vec2(3, 4));
  EXPECT_EQ(chip.trail.transparency_start, 0.2f);
  EXPECT_EQ(chip.trail.transparency_end, 0.9f);
  EXPECT_EQ(chip.trail.scale_start, 1.0f);
  EXPECT_EQ(chip.trail.scale_end, 0.5f);
  EXPECT_EQ(chip.trail.duration, 0.4f);
  EXPECT_EQ(chip.trail.step_length, 12.0f);

  const BonusFlightDesc& unselect = depot.GetUnselectFlight();
  EXPECT_EQ(unselect.cell_delay, 0.0f);
  // Without a Movement child the node is invalid, so code that uses it has to test IsValid first.
  EXPECT_FALSE(unselect.movement.IsValid());
  EXPECT_EQ(unselect.mid_point_k, core::vec2(3, 5));
  EXPECT_EQ(unselect.emitter, "");
  EXPECT_EQ(unselect.fly_emitter_offset, core::vec2());
  const TrailDesc& trail = unselect.trail;
  // Comparing all six trail fields at once shows that transparency_end alone has a default other
  // than zero.
  EXPECT_EQ((std::array<float, 6>{trail.transparency_start, trail.transparency_end, trail.scale_start, trail.scale_end,
                                  trail.duration, trail.step_length}),
            (std::array<float, 6>{0, 1, 0, 0, 0, 0}));

  // With no Common element at all, the cursor speed falls back to 90 and the flights still get
  // their defaults, without a warning.
  const CBonusDepot empty(test::XmlRoot("<Bonuses/>"));
  EXPECT_EQ(empty.GetCursorSpeed(), 90.0f);
  EXPECT_EQ(empty.GetUnselectSound(), "");
  EXPECT_EQ(empty.GetChipFlight().mid_point_k, core::vec2(3, 5));
  EXPECT_TRUE(Warnings().empty());
}

TEST_F(BonusDepotTest, PrototypesTakeTheCommonSettingsOfTheirElement) {
  // Rows 0 to 3 must hold probes, because the casts below give null for any other kind.
  const ScopedProbeRows probes({0, 1, 2, 3});
  const CBonusDepot depot(test::XmlRoot(kBonuses));
  const auto hammer = std::dynamic_pointer_cast<CProbeBonus>(depot.CreateBonus(0, nullptr));
  ASSERT_TRUE(hammer);
  // The value comes from the row, not the XML: it is 10 plus the index, so row 0 gives 10 and row
  // 3 gives 13.
  EXPECT_EQ(hammer->GetValue(), 10);
  EXPECT_EQ(hammer->Sound(), "thud");
  EXPECT_EQ(hammer->GetCursor(), "bonus_hammer");
  EXPECT_EQ(hammer->GetDestOffset(), core::vec2(5, -6));
  EXPECT_EQ(hammer->GetStartCursorOffset(), core::vec2(7, 8));
  EXPECT_EQ(hammer->power, 3);
  EXPECT_EQ(depot.GetBonusDestOffset(0), core::vec2(5, -6));

  // render_over: "field", "scene", "" and missing.
  const int layers[] = {0, 1, 1, 1};
  // Only "field" gives layer 0. An empty attribute (row 2) and a missing element (row 3) end up on
  // layer 1 just like "scene".
  for (int index = 0; index < 4; ++index) {
    const auto bonus = std::dynamic_pointer_cast<CProbeBonus>(depot.CreateBonus(index, nullptr));
    ASSERT_TRUE(bonus) << index;
    EXPECT_EQ(bonus->RenderLayer(), layers[index]) << index;
    EXPECT_EQ(bonus->GetValue(), 10 + index) << index;
  }
}

TEST_F(BonusDepotTest, AMissingKindElementStillGivesAPrototypeWithDefaults) {
  const ScopedProbeRows probes({0});
  // Bomb is the only element here, so a hammer that picked up the sound "x" would have been given
  // the wrong element.
  const CBonusDepot depot(test::XmlRoot("<Bonuses><Bomb sound='x'/></Bonuses>"));
  const auto hammer = std::dynamic_pointer_cast<CProbeBonus>(depot.CreateBonus(0, nullptr));
  ASSERT_TRUE(hammer);
  EXPECT_EQ(hammer->Sound(), "");
  EXPECT_EQ(hammer->GetCursor(), "");
  EXPECT_EQ(hammer->GetDestOffset(), core::vec2());
  EXPECT_EQ(hammer->RenderLayer(), 1);
  EXPECT_EQ(hammer->power, 7);
  EXPECT_TRUE(Warnings().empty());
}

TEST_F(BonusDepotTest, ClonesOfOnePrototypeAreIndependent) {
  const ScopedProbeRows probes({0});
  const CBonusDepot depot(test::XmlRoot(kBonuses));
  // A made-up address that this test only compares and never dereferences. Being non-null, it
  // shows that the pointer given to CreateBonus reaches the clone.
  auto* const field = reinterpret_cast<IBonusDataSource*>(0x10);
  const auto first = std::dynamic_pointer_cast<CProbeBonus>(depot.CreateBonus(0, field));
  const auto second = std::dynamic_pointer_cast<CProbeBonus>(depot.CreateBonus(0, nullptr));
  ASSERT_TRUE(first && second);
  EXPECT_NE(first, second);
  EXPECT_EQ(first->DataSource(), field);
  EXPECT_EQ(second->DataSource(), nullptr);
  // Running the first clone must leave the second untouched; shared state would show up in its
  // active flag or its cell list.
  EXPECT_TRUE(first->Apply(12));
  EXPECT_TRUE(first->IsActive());
  EXPECT_FALSE(second->IsActive());
  EXPECT_TRUE(second->cells_hit.empty());
  // The prototype too: a new clone starts idle.
  const auto third = std::dynamic_pointer_cast<CProbeBonus>(depot.CreateBonus(0, field));
  EXPECT_FALSE(third->IsActive());
  EXPECT_TRUE(third->cells_hit.empty());
  EXPECT_EQ(third->GetCursor(), "bonus_hammer");
}

TEST_F(BonusDepotTest, AnIndexOutsideTheTenKindsOrAnEmptySlotAsksForNothing) {
  // The guard saves the table before row 9 is emptied on the next line, so the real constructor
  // for that row comes back at the end.
  const ScopedProbeRows probes({0, 1, 2, 3, 4, 5, 6, 7, 8});
  BonusConstructors()[9] = nullptr;  // an empty slot; the probes put the table back
  const CBonusDepot depot(test::XmlRoot(kBonuses));
  // The last filled row still works, so the failures below come from the index and not from a
  // depot that makes nothing.
  EXPECT_TRUE(depot.CreateBonus(8, nullptr));
  // Covers the empty slot 9, the first indices past the table and both ends of int. The minimum is
  // written as a subtraction because 2147483648 does not fit in an int literal. Every one of them
  // gives a null bonus and a zero offset.
  for (int index : {-1, 9, 10, 11, -2147483647 - 1, 2147483647}) {
    EXPECT_FALSE(depot.CreateBonus(index, nullptr)) << index;
    EXPECT_EQ(depot.GetBonusDestOffset(index), core::vec2()) << index;
  }
}

// Each row's kind, checked on the prototype the depot made for that index.
bool BonusDepotRowIsKind(const std::shared_ptr<IBonus>& bonus, int index) {
  // The dynamic casts look at the object's real type, so swapped rows are noticed even though the
  // values would still match. A null bonus or an unknown index gives false.
  switch (index) {
    case 0:
      return std::dynamic_pointer_cast<CHammerBonus>(bonus) != nullptr;
    case 1:
      return std::dynamic_pointer_cast<CBombBonus>(bonus) != nullptr;
    case 2:
      return std::dynamic_pointer_cast<CChariotBonus>(bonus) != nullptr;
    case 3:
      return std::dynamic_pointer_cast<CTimeBonus>(bonus) != nullptr;
    case 4:
      return std::dynamic_pointer_cast<CLightningBonus>(bonus) != nullptr;
    case 5:
      return std::dynamic_pointer_cast<CPhoenixBonus>(bonus) != nullptr;
    case 6:
      return std::dynamic_pointer_cast<CTwistBonus>(bonus) != nullptr;
    case 7:
      return std::dynamic_pointer_cast<CStarBonus>(bonus) != nullptr;
    case 8:
      return std::dynamic_pointer_cast<CLastChanceBonus>(bonus) != nullptr;
    case 9:
      return std::dynamic_pointer_cast<CMagnifierBonus>(bonus) != nullptr;
    default:
      return false;
  }
}

TEST_F(BonusDepotTest, TheShippedTableMakesEveryKindInIndexOrder) {
  // No probe guard here: this test relies on the others having restored the table, since it checks
  // the real constructors.
  const CBonusDepot depot(test::XmlRoot(kBonuses));
  for (int index = 0; index < kBonusKinds; ++index) {
    const std::shared_ptr<IBonus> bonus = depot.CreateBonus(index, nullptr);
    ASSERT_TRUE(bonus) << index;
    EXPECT_TRUE(BonusDepotRowIsKind(bonus, index)) << index;
    EXPECT_EQ(bonus->GetValue(), 10 + index);
  }
  EXPECT_TRUE(Warnings().empty());
}

TEST_F(BonusDepotTest, AnEmptyBonusFileStillGivesTenPrototypesWithDefaults) {
  // Every kind has to cope with an absent element, so the depot can be indexed from 0 to 9
  // whatever the file contains.
  const CBonusDepot depot(test::XmlRoot("<Bonuses/>"));
  for (int index = 0; index < kBonusKinds; ++index) {
    const std::shared_ptr<IBonus> bonus = depot.CreateBonus(index, nullptr);
    ASSERT_TRUE(bonus) << index;
    EXPECT_TRUE(BonusDepotRowIsKind(bonus, index)) << index;
    EXPECT_EQ(bonus->GetValue(), 10 + index);
    EXPECT_EQ(bonus->GetCursor(), "") << index;
    EXPECT_EQ(bonus->GetDestOffset(), core::vec2()) << index;
    EXPECT_FALSE(bonus->IsActive()) << index;
    EXPECT_EQ(depot.GetBonusDestOffset(index), core::vec2()) << index;
  }
  // The magnifier also has settings of its own, and these too must get defaults: a multiplier of 2
  // and a time of 10.
  const auto magnifier = std::dynamic_pointer_cast<CMagnifierBonus>(depot.CreateBonus(9, nullptr));
  EXPECT_EQ(magnifier->GetResourceMultiplier(), 2);
  EXPECT_EQ(magnifier->GetBonusTime(), 10);
  EXPECT_TRUE(Warnings().empty());
}

TEST_F(BonusDepotTest, TheHolderReadsTheBonusFile) {
  // The file has to be in the fake file system before CreateBonusDepot runs, which takes no path
  // or document from the caller.
  fs->files["Settings/Scenes/Game/bonuses.xml"] = kBonuses;
  // The holder is global, so this makes sure that no depot left by another test could pass for the
  // one created here.
  ASSERT_EQ(GetBonusDepot(), nullptr);
  CreateBonusDepot();
  ASSERT_NE(GetBonusDepot(), nullptr);
  EXPECT_EQ(GetBonusDepot()->GetUnselectSound(), "unselect");
  // Destroying resets the holder to null, which also leaves it empty for later tests.
  DestroyBonusDepot();
  EXPECT_EQ(GetBonusDepot(), nullptr);
}

}  // namespace
