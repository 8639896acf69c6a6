/*
 * Covers the table that maps an object type and a state to a sprite, emitter, second sprite, size
 * and switch effects. Most tests build a depot straight from an XML string and look states up with
 * GetState, whose answer also carries bit masks telling which other defined states look different.
 * Further tests load balls, tiles, locks and freezes by file name into four separate holders. The
 * fixture destroys those holders after each test, since they are reached through free functions
 * and would otherwise carry over.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "scenes/game/depots/depot_providers.h"
#include "scenes/game/depots/field_object_state.h"
#include "scenes/game/depots/game_data_field_objects.h"
#include "support/GameDepotFixture.h"

namespace {

using namespace zant;

class FieldObjectsDepotTest : public test::GameDepotTest {
protected:
  ~FieldObjectsDepotTest() override {
    DestroyFieldBallsDepot();
    DestroyFieldTilesDepot();
    DestroyFieldLocksDepot();
    DestroyFieldFreezesDepot();
  }

  // Wraps the items in a Balls root and constructs the depot directly, with no file or holder
  // involved. The item argument is the element name to collect; children with another name are
  // ignored, as the Tile in BadItemsAreSkippedSilently shows.
  static CFieldObjectsDepot Depot(const std::string& items, const char* item = "Ball") {
    return CFieldObjectsDepot(test::XmlRoot("<Balls>" + items + "</Balls>"), item);
  }
};

// State n owns bit n, so SELECT, which is 6, gives 64. The thirteen states fit in 32 bits; a
// negative state or one above 31 would make the shift undefined.
uint32_t Bit(int state) { return 1u << state; }

TEST(FieldObjectStateTest, OnlyTheExactUpperCaseNamesParse) {
  const char* const names[] = {"DEFAULT",   "CREATE", "DEAD",      "FLIGHT", "EXPLOSION",  "STOP",        "SELECT",
                               "LIGHTWAVE", "GLOW",   "PRE_SUPER", "SUPER",  "POST_SUPER", "POST_SUPER_2"};
  // The position in the table is the expected enum value, so this checks both directions of the
  // mapping and also the order of the states.
  for (int i = 0; i < 13; ++i) {
    EXPECT_EQ(ParseFieldObjectState(names[i]), i) << names[i];
    EXPECT_STREQ(FieldObjectStateName(i), names[i]);
  }
  EXPECT_EQ(FLIGHT, 3);
  EXPECT_EQ(EXPLOSION, 4);
  EXPECT_EQ(STOP, 5);
  EXPECT_EQ(SELECT, 6);
  // No trimming, case folding or numeric reading takes place: a trailing space or the text "13" is
  // as unknown as a wrong word.
  for (const char* wrong : {"default", "Default", "DEFAULT ", "", "POST_SUPER_3", "13"})
    EXPECT_EQ(ParseFieldObjectState(wrong), FIELD_STATE_NONE) << '"' << wrong << '"';
}

// The seven cases a look-up must get right, each on its own small file.
TEST_F(FieldObjectsDepotTest, EdgeCases) {
  // The state is unsigned so that a case can ask for values outside the enum. The two masks hold
  // the bits of the other defined states whose sprite or emitter differs from the one asked for.
  struct Case {
    const char* what;
    std::string items;
    int type;
    unsigned state;
    bool defined;
    const char* sprite;
    uint32_t sprite_differs;
    uint32_t emitter_differs;
    float w, h;
  };
  // Take DEFAULT (0) with sprite 'a' and SELECT (6) with 'b': asking for DEFAULT gives the mask 1
  // << 6 = 64, asking for SELECT gives 1 << 0 = 1. In the repeated type, the second item names
  // only DEAD (2), so DEAD turns into 'x' while DEFAULT keeps 'a', and DEFAULT's mask is 1 << 2 =
  // 4. State -1 converts to the largest unsigned value, so it is out of range in the same way as
  // 13.
  const std::vector<Case> cases = {
      {"a lower-case or mixed-case name is skipped",
       "<Ball type='1'><State name='default' sprite='a'/><State name='Default' sprite='b'/></Ball>", 1, DEFAULT, false,
       "", 0, 0, 0, 0},
      {"a state without sprite takes the item's default; the other's bit is set",
       "<Ball type='1' default_sprite='a'><State name='DEFAULT'/><State name='SELECT' sprite='b'/></Ball>", 1, DEFAULT,
       true, "a", Bit(SELECT), 0, 0, 0},
      {"... and the reverse",
       "<Ball type='1' default_sprite='a'><State name='DEFAULT'/><State name='SELECT' sprite='b'/></Ball>", 1, SELECT,
       true, "b", Bit(DEFAULT), 0, 0, 0},
      {"the same emitter with different sprites: emitter bits clear, sprite bits set",
       "<Ball type='1'><State name='DEFAULT' sprite='a' emitter='e'/><State name='STOP' sprite='b' "
       "emitter='e'/></Ball>",
       1, STOP, true, "b", Bit(DEFAULT), 0, 0, 0},
      {"an unknown type", "<Ball type='1'><State name='DEFAULT' sprite='a'/></Ball>", 2, DEFAULT, false, "", 0, 0, 0,
       0},
      {"state 13", "<Ball type='1'><State name='DEFAULT' sprite='a'/></Ball>", 1, 13, false, "", 0, 0, 0, 0},
      {"state -1", "<Ball type='1'><State name='DEFAULT' sprite='a'/></Ball>", 1, static_cast<unsigned>(-1), false, "",
       0, 0, 0, 0},
      {"a known type, a state no element named", "<Ball type='1'><State name='DEFAULT' sprite='a'/></Ball>", 1, DEAD,
       false, "", 0, 0, 0, 0},
      {"a repeated type keeps the first item's states...",
       "<Ball type='1'><State name='DEFAULT' sprite='a'/><State name='DEAD' sprite='d'/></Ball>"
       "<Ball type='1'><State name='DEAD' sprite='x'/></Ball>",
       1, DEFAULT, true, "a", Bit(DEAD), 0, 0, 0},
      {"... and replaces only what it names",
       "<Ball type='1'><State name='DEFAULT' sprite='a'/><State name='DEAD' sprite='d'/></Ball>"
       "<Ball type='1'><State name='DEAD' sprite='x'/></Ball>",
       1, DEAD, true, "x", Bit(DEFAULT), 0, 0, 0},
      {"a size of 40 by 40 reaches every state",
       "<Ball type='1' size='40 40'><State name='DEFAULT' sprite='a'/><State name='GLOW' sprite='a'/></Ball>", 1, GLOW,
       true, "a", 0, 0, 40, 40},
      {"a size of 0 by 0 keeps the sprites' own", "<Ball type='1' size='0 0'><State name='DEFAULT' sprite='a'/></Ball>",
       1, DEFAULT, true, "a", 0, 0, 0, 0},
      {"no size keeps the sprites' own", "<Ball type='1'><State name='DEFAULT' sprite='a'/></Ball>", 1, DEFAULT, true,
       "a", 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const CFieldObjectsDepot depot = Depot(c.items);
    // GetState answers by reference, which the address comparison below relies on, so the depot
    // has to stay alive as long as desc is used.
    const FieldObjectStateDesc& desc = depot.GetState(c.type, c.state);
    EXPECT_EQ(desc.defined, c.defined);
    EXPECT_EQ(desc.sprite, c.sprite);
    EXPECT_EQ(desc.sprite_differs, c.sprite_differs);
    EXPECT_EQ(desc.emitter_differs, c.emitter_differs);
    EXPECT_EQ(desc.size.x, c.w);
    EXPECT_EQ(desc.size.y, c.h);
    // Only a known type asked for 0..12 answers a description of its own.
    const bool own = c.type == 1 && c.state < 13;
    // Comparing addresses separates two kinds of undefined answer that look alike field by field.
    // DEAD of type 1, which no element named, has its own undefined entry, while type 2 or state
    // 13 leads to the one shared empty description.
    EXPECT_EQ(&desc == &CFieldObjectsDepot::EmptyState(), !own);
  }
}

// Four states: DEFAULT and SELECT share a sprite, SELECT and STOP an emitter; CREATE has a
// second sprite of its own. Undefined states never get a bit.
TEST_F(FieldObjectsDepotTest, MasksOfFourStates) {
  // DEFAULT and SELECT both resolve to 'chip' through the item's default, so neither sets the
  // other's sprite bit. For DEFAULT the sprite mask is STOP (1 << 5) plus CREATE (1 << 1), that is
  // 34. An absent value compares as empty: CREATE has no emitter and so differs from 'glint',
  // while STOP and DEFAULT both lack a second sprite and so agree.
  const CFieldObjectsDepot depot = Depot(
      "<Ball type='7' default_sprite='chip'>"
      "<State name='DEFAULT' emitter='glint'/>"
      "<State name='SELECT' emitter='sparkle' sprite_2='ring'/>"
      "<State name='STOP' sprite='landing' emitter='sparkle'/>"
      "<State name='CREATE' sprite='grow' sprite_2='halo'/>"
      "</Ball>");
  struct Row {
    FieldObjectState state;
    uint32_t sprite, emitter, sprite_2;
  };
  const Row rows[] = {
      {DEFAULT, Bit(STOP) | Bit(CREATE), Bit(SELECT) | Bit(STOP) | Bit(CREATE), Bit(SELECT) | Bit(CREATE)},
      {SELECT, Bit(STOP) | Bit(CREATE), Bit(DEFAULT) | Bit(CREATE), Bit(DEFAULT) | Bit(STOP) | Bit(CREATE)},
      {STOP, Bit(DEFAULT) | Bit(SELECT) | Bit(CREATE), Bit(DEFAULT) | Bit(CREATE), Bit(SELECT) | Bit(CREATE)},
      {CREATE, Bit(DEFAULT) | Bit(SELECT) | Bit(STOP), Bit(DEFAULT) | Bit(SELECT) | Bit(STOP),
       Bit(DEFAULT) | Bit(SELECT) | Bit(STOP)},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(FieldObjectStateName(row.state));
    const FieldObjectStateDesc& desc = depot.GetState(7, row.state);
    ASSERT_TRUE(desc.defined);
    EXPECT_EQ(desc.sprite_differs, row.sprite);
    EXPECT_EQ(desc.emitter_differs, row.emitter);
    EXPECT_EQ(desc.sprite_2_differs, row.sprite_2);
    // A state never differs from itself, so its own bit must stay clear whatever the others hold.
    EXPECT_EQ(desc.sprite_differs & Bit(row.state), 0u);
  }
  // Multiplying by 1u turns the enumerators into unsigned values, because a braced list in a
  // range-for needs elements of a single type, and 12u is already unsigned.
  for (unsigned undefined : {1u * DEAD, 1u * FLIGHT, 1u * GLOW, 12u}) {
    const FieldObjectStateDesc& desc = depot.GetState(7, undefined);
    EXPECT_FALSE(desc.defined);
    EXPECT_EQ(desc.sprite_differs | desc.emitter_differs | desc.sprite_2_differs, 0u);
  }
}

// The masks follow the latest item of a type: a merge that changes a sprite moves the bits.
TEST_F(FieldObjectsDepotTest, AMergeRecomputesTheMasks) {
  // After the first item alone, DEFAULT would carry DEAD's bit, 4, and DEAD would carry DEFAULT's
  // bit, 1. The second item gives DEAD the sprite 'a' as well, so both masks must fall to 0; masks
  // kept from the first item would fail here.
  const CFieldObjectsDepot depot = Depot(
      "<Ball type='1'><State name='DEFAULT' sprite='a'/><State name='DEAD' sprite='b'/></Ball>"
      "<Ball type='1'><State name='DEAD' sprite='a'/></Ball>");
  EXPECT_EQ(depot.GetState(1, DEFAULT).sprite_differs, 0u);
  EXPECT_EQ(depot.GetState(1, DEAD).sprite_differs, 0u);
}

TEST_F(FieldObjectsDepotTest, AttributesReadAsWritten) {
  struct Case {
    const char* what;
    std::string items;
    int type;
    const char* sprite;
    const char* emitter;
    const char* sprite_2;
    const char* sound;
    const char* effect;
  };
  // An attribute that is present but empty counts as a value and suppresses the item's default;
  // only an absent one falls back to it. The switch sound and effect have no item default, so
  // leaving them out gives an empty string. Types may be written in hexadecimal: 0x10 is 16.
  const std::vector<Case> cases = {
      {"an empty attribute overrides the default",
       "<Ball type='3' default_sprite='a' default_emitter='e' default_sprite_2='r'>"
       "<State name='DEAD' sprite='' emitter='' sprite_2=''/></Ball>",
       3, "", "", "", "", ""},
      {"defaults fill what a state leaves out; switch attributes have none",
       "<Ball type='3' default_sprite='a' default_emitter='e' default_sprite_2='r'>"
       "<State name='DEAD' switch_sound='pop' switch_effect='burst'/></Ball>",
       3, "a", "e", "r", "pop", "burst"},
      {"a hexadecimal type", "<Ball type='0x10'><State name='DEAD' sprite='hex'/></Ball>", 16, "hex", "", "", "", ""},
      {"a negative type other than -1 is a type", "<Ball type='-2'><State name='DEAD' sprite='neg'/></Ball>", -2, "neg",
       "", "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const CFieldObjectsDepot depot = Depot(c.items);
    // The cases all describe DEAD, so one look-up serves the whole table.
    const FieldObjectStateDesc& desc = depot.GetState(c.type, DEAD);
    EXPECT_TRUE(desc.defined);
    EXPECT_EQ(desc.sprite, c.sprite);
    EXPECT_EQ(desc.emitter, c.emitter);
    EXPECT_EQ(desc.sprite_2, c.sprite_2);
    EXPECT_EQ(desc.switch_sound, c.sound);
    EXPECT_EQ(desc.switch_effect, c.effect);
  }
}

// Items that cannot be used are skipped without a word; odd sizes are kept as read, and
// the field object decides that they mean the sprite's own size.
TEST_F(FieldObjectsDepotTest, BadItemsAreSkippedSilently) {
  // The first three items are dropped for their type: none given, -1, and 0xFFFFFFFF, which has
  // the bit pattern of a 32-bit -1. The Tile is dropped for its element name. That leaves type 5,
  // from which the nameless state and the unknown NOPE are dropped in turn.
  const CFieldObjectsDepot depot = Depot(
      "<Ball><State name='DEFAULT' sprite='no-type'/></Ball>"
      "<Ball type='-1'><State name='DEFAULT' sprite='minus-one'/></Ball>"
      "<Ball type='0xFFFFFFFF'><State name='DEFAULT' sprite='all-bits'/></Ball>"
      "<Ball type='5' size='nan -3'><State name='DEFAULT' sprite='odd'/><State sprite='nameless'/>"
      "<State name='NOPE' sprite='unknown'/></Ball>"
      "<Tile type='6'><State name='DEFAULT' sprite='other-item'/></Tile>");
  ASSERT_EQ(depot.GetTypes().size(), 1u);
  const FieldObjectStateDesc& desc = depot.GetState(5, DEFAULT);
  EXPECT_EQ(desc.sprite, "odd");
  // NaN is unequal even to itself, so an equality check could not confirm it.
  EXPECT_TRUE(std::isnan(desc.size.x));
  EXPECT_EQ(desc.size.y, -3.0f);
  // With the two bad states skipped, DEFAULT is the only defined state and has nothing to differ
  // from.
  EXPECT_EQ(desc.sprite_differs, 0u);
  EXPECT_FALSE(depot.GetState(-1, DEFAULT).defined);
  // Skipping must stay silent: a warning for any of the items above would fail this.
  EXPECT_TRUE(Warnings().empty());
}

// Each loader reads its own root and item names through its own holder.
TEST_F(FieldObjectsDepotTest, LoadersFillTheirOwnHolders) {
  fs->files["balls.xml"] = "<Balls><Ball type='1'><State name='DEFAULT' sprite='ball'/></Ball></Balls>";
  fs->files["tiles.xml"] = "<Tiles><Tile type='2'><State name='DEFAULT' sprite='tile'/></Tile></Tiles>";
  fs->files["locks.xml"] = "<Locks><Lock type='3'><State name='DEFAULT' sprite='lock'/></Lock></Locks>";
  // The stray Ball has a type and a state, so only its element name can keep it out. The size
  // check of 1 below would see 2 if the loader took any child.
  fs->files["freezes.xml"] =
      "<Freezes><Freeze type='4'><State name='DEFAULT' sprite='ice'/></Freeze>"
      "<Ball type='5'><State name='DEFAULT' sprite='stray'/></Ball></Freezes>";
  CreateFieldBallsDepot("balls.xml");
  CreateFieldTilesDepot("tiles.xml");
  CreateFieldLocksDepot("locks.xml");
  CreateFieldFreezesDepot("freezes.xml");
  struct Row {
    CFieldObjectsDepot* depot;
    int type;
    const char* sprite;
  };
  // The four types are different numbers, so a loader that filled the wrong holder would leave the
  // look-up below without a sprite.
  const Row rows[] = {{GetFieldBallsDepot(), 1, "ball"},
                      {GetFieldTilesDepot(), 2, "tile"},
                      {GetFieldLocksDepot(), 3, "lock"},
                      {GetFieldFreezesDepot(), 4, "ice"}};
  for (const Row& row : rows) {
    ASSERT_NE(row.depot, nullptr);
    EXPECT_EQ(row.depot->GetTypes().size(), 1u) << row.sprite;
    EXPECT_EQ(row.depot->GetState(row.type, DEFAULT).sprite, row.sprite);
  }
  EXPECT_TRUE(Warnings().empty());
  // Destroying one holder must leave its neighbours filled.
  DestroyFieldTilesDepot();
  EXPECT_EQ(GetFieldTilesDepot(), nullptr);
  EXPECT_NE(GetFieldBallsDepot(), nullptr);
}

TEST_F(FieldObjectsDepotTest, AMissingFileOrRootGivesAnEmptyDepotAndTheDocumentsWarning) {
  // Neither the root nor the item name is what the lock loader reads, although the file itself is
  // well formed.
  fs->files["wrong_root.xml"] = "<Tiles><Ball type='1'><State name='DEFAULT' sprite='a'/></Ball></Tiles>";
  CreateFieldBallsDepot("absent.xml");
  CreateFieldLocksDepot("wrong_root.xml");
  // A failed load still creates the depot, so callers get an empty table and not a null pointer.
  ASSERT_NE(GetFieldBallsDepot(), nullptr);
  ASSERT_NE(GetFieldLocksDepot(), nullptr);
  EXPECT_TRUE(GetFieldBallsDepot()->GetTypes().empty());
  EXPECT_TRUE(GetFieldLocksDepot()->GetTypes().empty());
  // An empty depot sends look-ups to the shared empty description, so GetState can be called
  // without first checking that anything was loaded.
  EXPECT_EQ(&GetFieldBallsDepot()->GetState(1, DEFAULT), &CFieldObjectsDepot::EmptyState());
  // The only warning comes from the file that could not be opened. The wrong root is passed over
  // in silence.
  EXPECT_EQ(Warnings(), (std::vector<std::string>{"Error: failed to open xml file 'absent.xml'!"}));
}

}  // namespace
