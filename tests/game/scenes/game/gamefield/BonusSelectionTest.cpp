// The field's bonus selection and the base every bonus kind shares, played through the
// driver with a kind of the tests' own: arming from a button, applying at once or on a
// click, the charge and the statistics, letting go with the flight home, the running
// bonuses' frames, and the field's answers to the bonuses.
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "FieldRulesFixture.h"
#include "effects/COffsetEffect.h"
#include "objects/AEmitter.h"
#include "objects/CSprite.h"
#include "objects/CTransformEffect.h"
#include "scenes/game/depots/bonus_base.h"
#include "scenes/game/depots/bonus_cell_tests.h"
#include "scenes/game/depots/bonus_explosion.h"
#include "scenes/game/depots/game_data_bonuses.h"
#include "scenes/game/depots/game_data_level.h"
#include "scenes/game/gamefield/bonus_selection.h"
#include "scenes/game/gamefield/hint_move.h"
#include "systems/ICursor.h"

namespace zant::test {
namespace {

// What the probe bonuses did, in order: "activate V C", "update V", "render V L",
// "finish V", "cancel V", "idle V" (V the bonus's value).
std::vector<std::string>& BonusProbeLog() {
  static std::vector<std::string> log;
  return log;
}
// Told on every activation, so a test can look at the field at that moment.
std::function<void()>& BonusProbeOnActivate() {
  static std::function<void()> hook;
  return hook;
}

// A kind of the tests' own. target="ready" asks for a ready cell (else it needs none and
// applies at once); frames: updates it runs before it finishes; busy: holds the field while
// it runs; spread: marks the ready cells left and right of the target; break: breaks its cell
// with one hit when it starts; refuse: its start fails.
class CBonusProbe : public ABonus {
public:
  CBonusProbe(const CXmlNode& element, int value)
      : ABonus(element, value),
        _needs_cell(element.GetAttribute("target") == "ready"),
        _frames(element.GetAttributeInt("frames", 0)),
        _busy(element.GetAttributeInt("busy", 0) != 0),
        _spread(element.GetAttributeInt("spread", 0) != 0),
        _break(element.GetAttributeInt("break", 0) != 0),
        _refuse(element.GetAttributeInt("refuse", 0) != 0) {}
  CBonusProbe(const CBonusProbe& prototype, IBonusDataSource* data_source)
      : ABonus(prototype, data_source),
        _needs_cell(prototype._needs_cell),
        _frames(prototype._frames),
        _busy(prototype._busy),
        _spread(prototype._spread),
        _break(prototype._break),
        _refuse(prototype._refuse) {}

  std::shared_ptr<IBonus> Clone(IBonusDataSource* data_source) const override {
    return std::make_shared<CBonusProbe>(*this, data_source);
  }
  bool CanApplyAt(int cell) override { return !_needs_cell || IsBonusCellReady(*_data_source, cell); }
  bool Activate(int cell) override {
    Log("activate", std::to_string(cell));
    if (_refuse) return false;
    if (BonusProbeOnActivate()) BonusProbeOnActivate()();
    _left = _frames;
    if (_break) _data_source->DestroyCells(cell, 1, false);
    return true;
  }
  void Update(float) override {
    Log("update");
    if (_left-- <= 0) ABonus::Finish();
  }
  void Render(int layer) override {
    if (layer == _render_layer) Log("render", std::to_string(layer));
  }
  bool IsBusy() const override { return _busy && _active; }
  void GetAffectedCells(int cell, std::vector<int>& cells) override {
    if (!_spread) return;
    cells.clear();
    for (int near : {cell - 1, cell + 1})
      if (IsBonusCellReady(*_data_source, near)) cells.push_back(near);
  }
  void Finish() override {
    Log("finish");
    ABonus::Finish();
  }
  void Cancel() override { Log("cancel"); }
  void OnIdle() override { Log("idle"); }

  int Left() const { return _left; }
  int Layer() const { return _render_layer; }

private:
  void Log(const std::string& what, const std::string& detail = "") {
    BonusProbeLog().push_back(what + " " + std::to_string(_value) + (detail.empty() ? "" : " " + detail));
  }

  bool _needs_cell;
  int _frames;
  bool _busy;
  bool _spread;
  bool _break;
  bool _refuse;
  int _left = 0;
};

std::shared_ptr<ABonus> MakeBonusProbe(const CXmlNode& element, int value) {
  return std::make_shared<CBonusProbe>(element, value);
}

// A drawn cursor as the engine's: every SetCursor of an alias with a picture makes a new
// 32 x 32 sprite, its hot spot at its centre, placed at the pointer; the default cursor
// has none. Calls are recorded as "set ALIAS" and "default".
class BonusTestCursor final : public ICursor {
public:
  void SetCursor(const CursorDesc&) override {}
  void SetCursor(const std::string& alias) override {
    calls.push_back("set " + alias);
    sprite.reset();
    if (!pictured.count(alias)) return;
    sprite =
        std::make_shared<CSprite>(texture_ptr(), core::rect(0, 0, 32, 32), pointer.x, pointer.y, 32.0f, 32.0f, 0.0f);
    sprite->SetHotSpot(16.0f, 16.0f);
  }
  void SetDefaultCursor(const CursorDesc&) override {}
  void SetDefaultCursor(const std::string&) override {}
  void SwitchDefaultCursor(const CursorDesc&) override {}
  void SwitchDefaultCursor(const std::string&) override {}
  void RestoreDefaultCursor() override {
    calls.push_back("default");
    sprite.reset();
  }
  void AttachEmitter(std::shared_ptr<AEmitter>, int, const core::vec2&) override {}
  void SetCustomCursorEnabled(bool) override {}
  bool IsCustomCursorEnabled() const override { return true; }
  void Hide() override {}
  void Show() override {}
  bool IsShown() const override { return true; }
  const CursorDesc& GetCursorDesc() const override { return _desc; }
  const CursorDesc& GetDefaultCursorDesc() const override { return _desc; }
  std::shared_ptr<CSprite> GetSprite() const override { return sprite; }
  std::shared_ptr<AEmitter> GetEmitter() const override { return sprite ? emitter : nullptr; }
  int GetSystemCursor() const override { return 0; }
  std::shared_ptr<AEmitter> GetAttachedEmitter() const override { return nullptr; }

  std::set<std::string> pictured = {"bonus_hammer", "bonus_bomb", "bonus_chariot"};
  std::shared_ptr<CSprite> sprite;
  // Shown with every pictured cursor when set.
  std::shared_ptr<AEmitter> emitter;
  core::vec2 pointer;
  std::vector<std::string> calls;

private:
  CursorDesc _desc;
};

// 5 x 3. Cell 0 is empty, 6 holds a locked chip, 7 a tile of three puzzle layers, 8 a
// prize ball, 10 a frozen chip, 12 no play; swapping 3 and 4 lines up column 4.
const std::vector<std::string> kBonusBoard = {
    "10    10c3  10c4 10c2  10c1",
    "10c2  10c3l 13c4 10c30 10c2",
    "10fc1 10c5  10i  10c1  10c2",
};

// Rows 0-2 arm (the chariot busy for 30 frames, the bomb marking its neighbours), 3 and 4
// apply at once (3 drawn with the field), 5 arms a cursor without a picture, 6 is left
// empty, 8 is a last chance and 9 needs no cell but fails to start; the flight home takes at most 1 s at 1000 px/s.
std::string BonusTestXml(const core::vec2& dest_offset = core::vec2()) {
  const std::string offset = std::to_string(dest_offset.x) + " " + std::to_string(dest_offset.y);
  return "<Bonuses><Common bonus_unselect_sound='unselect' selected_bonus_to_cursor_speed='100000'>"
         "<BonusUnselectFlight mid_point_k='3 5'><Movement duration='1' short_distance_speed='1000'/>"
         "</BonusUnselectFlight></Common>"
         "<Hammer cursor='bonus_hammer' sound='hammer' target='ready' dest_offset='" +
         offset +
         "'/>"
         "<Bomb cursor='bonus_bomb' sound='bomb' target='ready' spread='1' frames='3'/>"
         "<Chariot cursor='bonus_chariot' sound='chariot' target='ready' busy='1' frames='30' break='1'/>"
         "<Time sound='time' frames='5' render_over='field'/>"
         "<Lightning sound='lightning' frames='5' render_over='scene'/>"
         "<Phoenix cursor='bonus_plain' target='ready'/>"
         "<LastChance sound='last'/>"
         "<Magnifier sound='magnify' refuse='1'/>"
         "</Bonuses>";
}

class BonusSelectionTest : public FieldRulesTest {
protected:
  BonusSelectionTest() : _saved_rows(BonusConstructors()) {
    for (int row : {0, 1, 2, 3, 4, 5, 8, 9}) BonusConstructors()[static_cast<size_t>(row)] = &MakeBonusProbe;
    // Two empty slots, now that every row has its kind.
    for (int row : {6, 7}) BonusConstructors()[static_cast<size_t>(row)] = nullptr;
    BonusProbeLog().clear();
    engine::cursor.Set(core::singleton_ptr<ICursor>(&cursor, &_cursor_alive));
    UseBonuses(BonusTestXml());
  }
  ~BonusSelectionTest() override {
    driver.reset();
    DestroyBonusDepot();
    engine::cursor.Reset();
    BonusConstructors() = _saved_rows;
    BonusProbeOnActivate() = nullptr;
  }

  void UseBonuses(const std::string& xml) {
    DestroyBonusDepot();
    fs->files["Settings/Scenes/Game/bonuses.xml"] = xml;
    CreateBonusDepot();
  }
  void PlayBonusBoard() {
    Play(kBonusBoard);
    Record().reset_bonuses.clear();
    BonusProbeLog().clear();
    cursor.calls.clear();
  }
  // The pointer at a screen point: the driver's mouse and the cursor's picture.
  void PointAt(float x, float y) {
    driver->Mouse().MoveTo(static_cast<int>(x), static_cast<int>(y));
    cursor.pointer = core::vec2(x, y);
  }
  const std::vector<BonusStatData>& Uses() { return Field().GetStatistics().bonus_uses; }
  int AppliedEvents() const {
    int n = 0;
    for (const HostUserEvent& event : driver->Host().events) n += event.kind == IFieldUserEvents::KIND_BONUS_APPLIED;
    return n;
  }
  int HostCalls(const std::string& call) const {
    int n = 0;
    for (const std::string& c : driver->Host().calls) n += c == call;
    return n;
  }

  BonusTestCursor cursor;

private:
  std::array<BonusConstructor, kBonusKinds> _saved_rows;
  bool _cursor_alive = true;
};

// The three that need a cell arm: their cursor, the glide from the button, nothing spent.
// The two that need none are applied at once with no cell and spent at once.
TEST_F(BonusSelectionTest, SelectingArmsOrAppliesAtOnce) {
  for (int index : {0, 1, 2, 3, 4}) {
    SCOPED_TRACE(index);
    PlayBonusBoard();
    Host().calls.clear();
    Field().GetStatistics().time = 12.5f;
    PointAt(400.0f, 300.0f);
    EXPECT_TRUE(driver->SelectBonus(index));
    const bool arms = index < 3;
    if (arms) {
      EXPECT_EQ(Field().GetSelectedBonus(), index);
      static const char* const kCursors[] = {"bonus_hammer", "bonus_bomb", "bonus_chariot"};
      EXPECT_EQ(cursor.calls, std::vector<std::string>{std::string("set ") + kCursors[index]});
      ASSERT_TRUE(cursor.sprite);
      auto glide = std::dynamic_pointer_cast<COffsetEffect>(cursor.sprite->GetEffect(0));
      ASSERT_TRUE(glide) << "the picture glides from the button";
      EXPECT_TRUE(Uses().empty());
      EXPECT_EQ(AppliedEvents(), 0);
      EXPECT_TRUE(Record().reset_bonuses.empty());
      EXPECT_TRUE(BonusProbeLog().empty());
    } else {
      EXPECT_EQ(Field().GetSelectedBonus(), -1);
      EXPECT_TRUE(cursor.calls.empty()) << "never armed";
      EXPECT_EQ(BonusProbeLog().front(), "activate " + std::to_string(10 + index) + " -1");
      ASSERT_EQ(Uses().size(), 1u);
      EXPECT_EQ(Uses()[0].bonus_type, 10 + index);
      EXPECT_FLOAT_EQ(Uses()[0].time, 12.5f);
      EXPECT_EQ(AppliedEvents(), 1);
      EXPECT_EQ(Record().reset_bonuses, std::vector<int>{index});
      EXPECT_EQ(HostCalls("SetUsedBonus " + std::to_string(index)), 1);
      EXPECT_TRUE(driver->StepUntilBonusDone(kFrame, 20));
    }
    Field().UnselectBonus(false);
  }
}

// A cursor with an emitter glides it too, by the same offset; one without has a glide on
// the picture only.
TEST_F(BonusSelectionTest, TheGlideMovesTheCursorsEmitterToo) {
  particles.known.push_back("sparks");
  PlayBonusBoard();
  cursor.emitter = engine::particles->CreateEmitter("sparks", 0.0f, 0.0f, true);
  ASSERT_TRUE(cursor.emitter);
  PointAt(400.0f, 300.0f);
  ASSERT_TRUE(driver->SelectBonus(0));
  auto on_picture = std::dynamic_pointer_cast<COffsetEffect>(cursor.sprite->GetEffect(0));
  auto on_emitter = std::dynamic_pointer_cast<COffsetEffect>(cursor.emitter->GetEffect(0));
  ASSERT_TRUE(on_picture && on_emitter);
  EXPECT_NE(on_picture, on_emitter) << "each its own effect";
  EXPECT_EQ(on_picture->GetDuration(), on_emitter->GetDuration());
  Field().UnselectBonus(false);
}

// A second selection while one is armed, any selection while one runs, an index past the
// kinds, an empty slot and a bonus whose start fails: refused, nothing spent or recorded.
TEST_F(BonusSelectionTest, RefusedSelectionsChangeNothing) {
  PlayBonusBoard();
  ASSERT_TRUE(driver->SelectBonus(0));
  EXPECT_FALSE(driver->SelectBonus(1));
  EXPECT_FALSE(driver->SelectBonus(3)) << "not even one that needs no cell";
  EXPECT_EQ(Field().GetSelectedBonus(), 0);
  EXPECT_TRUE(Uses().empty());
  EXPECT_TRUE(BonusProbeLog().empty());

  Click(5);  // the hammer is applied and ends in the same frame
  ASSERT_EQ(Field().GetSelectedBonus(), -1);
  ASSERT_TRUE(driver->StepUntilBonusDone(kFrame, 10));
  ASSERT_TRUE(driver->SelectBonus(2));
  Click(11);
  ASSERT_TRUE(Field().GetBonusSelection().IsBusy());
  const size_t uses = Uses().size();
  BonusProbeLog().clear();
  for (int index : {0, 3}) EXPECT_FALSE(driver->SelectBonus(index)) << index << " while the chariot runs";
  EXPECT_EQ(Uses().size(), uses);
  EXPECT_EQ(Field().GetSelectedBonus(), -1);
  ASSERT_TRUE(driver->StepUntilBonusDone(kFrame, 60));

  Record().reset_bonuses.clear();
  Host().events.clear();
  TakeSounds();
  for (int index : {10, 6, -1, 9}) {
    EXPECT_FALSE(driver->SelectBonus(index)) << index;
    EXPECT_EQ(Field().GetSelectedBonus(), -1) << index;
  }
  EXPECT_TRUE(TakeSounds().empty()) << "a refused start plays nothing";
  EXPECT_TRUE(driver->SelectBonus(0)) << "nothing stayed armed";
  EXPECT_EQ(Uses().size(), uses) << "a bonus that could not be made is not a use";
  EXPECT_TRUE(Record().reset_bonuses.empty());
  EXPECT_EQ(AppliedEvents(), 0);
}

// A click where the armed bonus cannot act keeps it armed, silent and unspent.
TEST_F(BonusSelectionTest, AClickWhereTheBonusCannotActKeepsItArmed) {
  PlayBonusBoard();
  ASSERT_TRUE(driver->SelectBonus(0));
  TakeSounds();
  // Frozen, empty, no play; then outside the field.
  for (int cell : {10, 0, 12}) {
    Click(cell);
    EXPECT_EQ(Field().GetSelectedBonus(), 0) << cell;
    EXPECT_FALSE(Field().CanApplySelectedBonusAt(cell)) << cell;
  }
  driver->PressAt(5.0f, 5.0f);
  driver->Release();
  EXPECT_EQ(Field().GetSelectedBonus(), 0);
  EXPECT_FALSE(Field().CanApplySelectedBonusAt(-1));
  EXPECT_TRUE(TakeSounds().empty());
  EXPECT_TRUE(Uses().empty());
  EXPECT_TRUE(BonusProbeLog().empty());
  EXPECT_TRUE(Record().reset_bonuses.empty());
}

// Applied at a cell: the use is in the statistics before the bonus starts, the sound plays,
// the charge is emptied, the panel told, the match series cleared, trigger 19 once.
TEST_F(BonusSelectionTest, ApplyingAtACellSpendsTheCharge) {
  PlayBonusBoard();
  Field().GetStatistics().time = 3.0f;
  size_t uses_at_start = 99;
  BonusProbeOnActivate() = [this, &uses_at_start] { uses_at_start = Uses().size(); };
  ASSERT_TRUE(driver->SelectBonus(1));
  TakeSounds();
  Click(11);
  EXPECT_EQ(uses_at_start, 1u) << "recorded before the apply";
  ASSERT_EQ(Uses().size(), 1u);
  EXPECT_EQ(Uses()[0].bonus_type, 11);
  EXPECT_EQ(BonusProbeLog().front(), "activate 11 11");
  EXPECT_EQ(TakeSounds().front(), "bomb");
  EXPECT_EQ(Record().reset_bonuses, std::vector<int>{1});
  EXPECT_EQ(HostCalls("SetUsedBonus 1"), 1);
  EXPECT_TRUE(Field().GetMatchSeries().empty());
  EXPECT_EQ(AppliedEvents(), 1);
  EXPECT_EQ(Field().GetSelectedBonus(), -1);
  EXPECT_EQ(Field().GetBonusSelection().GetActive().size(), 1u);
}

// In blitz each bonus but the last chance buys the level time.
TEST_F(BonusSelectionTest, BlitzBonusUseTime) {
  Record().game_mode = GAME_MODE_BLITZ;
  Record().blitz_difficulty = 1;
  Record().blitz_time_rate = 2.0f;
  const struct {
    int index;
    bool buys;
  } rows[] = {{3, true}, {4, true}, {8, false}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.index);
    PlayBonusBoard();
    ASSERT_TRUE(driver->SelectBonus(row.index));
    std::string seen;
    for (const std::string& call : Host().calls) seen += call + "; ";
    EXPECT_EQ(HostCalls("AddLevelTime 6"), row.buys ? 1 : 0) << seen;
    int any = 0;
    for (const std::string& call : Host().calls) any += call.rfind("AddLevelTime", 0) == 0;
    EXPECT_EQ(any, row.buys ? 1 : 0);
    ASSERT_TRUE(driver->StepUntilBonusDone(kFrame, 20));
  }
}

// The flight home: from the picture's centre to the button plus the bonus's offset, over
// the bend point, timed by the longer axis at the short-distance speed, never above the
// duration; a flight of nothing, the default cursor and the unselect sound.
TEST_F(BonusSelectionTest, LettingGoFliesThePictureHome) {
  EXPECT_EQ(CBonusSelection::BendPoint({100.0f, 400.0f}, {500.0f, 100.0f}, {3.0f, 5.0f}), core::vec2(200.0f, 340.0f));
  EXPECT_EQ(CBonusSelection::BendPoint({500.0f, 400.0f}, {100.0f, 100.0f}, {3.0f, 5.0f}), core::vec2(400.0f, 340.0f));
  EXPECT_EQ(CBonusSelection::BendPoint({100.0f, 400.0f}, {500.0f, 100.0f}, {0.0f, 0.0f}), core::vec2(100.0f, 400.0f));

  const struct {
    core::vec2 from;
    float seconds;
  } rows[] = {{{500.0f, 400.0f}, 0.3f}, {{500.0f, 2100.0f}, 1.0f}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.seconds);
    const core::vec2 button = FieldTestHost::BonusButtonPosition(0);
    UseBonuses(BonusTestXml(core::vec2(500.0f, 100.0f) - button));
    PlayBonusBoard();
    PointAt(row.from.x, row.from.y);
    ASSERT_TRUE(driver->SelectBonus(0));
    const std::shared_ptr<CSprite> picture = cursor.sprite;
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->GetPosition() - picture->GetHotSpot(), button) << "the glide starts on the button";
    picture->Update(kFrame);  // the cursor moves its picture
    ASSERT_EQ(picture->GetPosition(), row.from) << "the glide has ended at the pointer";
    Host().calls.clear();
    TakeSounds();
    EXPECT_TRUE(Field().UnselectBonus(true));
    EXPECT_EQ(Field().GetSelectedBonus(), -1);
    EXPECT_EQ(cursor.calls.back(), "default");
    EXPECT_EQ(TakeSounds(), std::vector<std::string>{"queued unselect"});
    EXPECT_EQ(HostCalls("AddFlyingChip 10 0"), 1) << "the flight delivers nothing";
    EXPECT_TRUE(Record().reset_bonuses.empty()) << "the charge stays";
    EXPECT_EQ(picture->GetHotSpot(), core::vec2(16.0f, 16.0f));
    std::shared_ptr<CTransformEffect> path;
    for (int i = 0; !path && picture->GetEffect(i); ++i)
      path = std::dynamic_pointer_cast<CTransformEffect>(picture->GetEffect(i));
    ASSERT_TRUE(path);
    EXPECT_NEAR(path->GetDuration(), row.seconds, 1e-4f);
    EXPECT_FALSE(std::dynamic_pointer_cast<COffsetEffect>(picture->GetEffect(0))) << "the glide is gone";
  }
}

// A cursor without a picture has nothing to fly: the bonus is let go all the same. Letting
// go with nothing armed does nothing.
TEST_F(BonusSelectionTest, LettingGoWithoutAPicture) {
  PlayBonusBoard();
  EXPECT_FALSE(Field().UnselectBonus(true));
  EXPECT_TRUE(cursor.calls.empty());
  EXPECT_TRUE(TakeSounds().empty());

  ASSERT_TRUE(driver->SelectBonus(5));
  ASSERT_FALSE(cursor.sprite);
  Host().calls.clear();
  EXPECT_TRUE(Field().UnselectBonus(true));
  EXPECT_EQ(Field().GetSelectedBonus(), -1);
  EXPECT_EQ(HostCalls("AddFlyingChip 15 0"), 0);
  EXPECT_EQ(cursor.calls.back(), "default");
  EXPECT_EQ(TakeSounds(), std::vector<std::string>{"queued unselect"});
  EXPECT_TRUE(Record().reset_bonuses.empty());
  EXPECT_TRUE(driver->SelectBonus(5)) << "it arms again";

  // A level end lets it go without a sound.
  Field().FinishLevel(CGameField::RESULT_BY_SCENE);
  EXPECT_EQ(Field().GetSelectedBonus(), -1);
  EXPECT_TRUE(TakeSounds().empty());
}

// The field draws its running bonuses with its own layer, and none while it is not open;
// the scene's layer is drawn by the scene.
TEST_F(BonusSelectionTest, RunningBonusesDrawOnTheirLayer) {
  const struct {
    int index;
    const char* drawn;
  } rows[] = {{3, "render 13 0"}, {4, "render 14 1"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.index);
    PlayBonusBoard();
    ASSERT_TRUE(driver->SelectBonus(row.index));
    BonusProbeLog().clear();
    driver->Draw();
    Field().RenderBonusSelection(1);
    EXPECT_EQ(BonusProbeLog(), std::vector<std::string>{row.drawn});
    BonusProbeLog().clear();
    ForceClose(Field());
    EXPECT_EQ(BonusProbeLog(), std::vector<std::string>{"cancel " + std::to_string(10 + row.index)});
    BonusProbeLog().clear();
    driver->Draw();
    Field().RenderBonusSelection(0);
    Field().RenderBonusSelection(1);
    EXPECT_TRUE(BonusProbeLog().empty());
  }
}

// A running bonus leaves the list in the update it ends in; the level's reset finishes and
// drops it at once.
TEST_F(BonusSelectionTest, RunningBonusesLeaveWhenTheyEnd) {
  PlayBonusBoard();
  ASSERT_TRUE(driver->SelectBonus(3));  // five more updates
  for (int frame = 0; frame < 5; ++frame) Step();
  EXPECT_EQ(Field().GetBonusSelection().GetActive().size(), 1u);
  Step();
  EXPECT_TRUE(Field().GetBonusSelection().GetActive().empty()) << "gone in the update it ended";

  ASSERT_TRUE(driver->SelectBonus(4));
  BonusProbeLog().clear();
  Field().ResetLevelEffects();
  EXPECT_TRUE(Field().GetBonusSelection().GetActive().empty());
  EXPECT_EQ(BonusProbeLog(), std::vector<std::string>{"finish 14"});
}

// A busy bonus holds the refill; the frame it stops being busy the field refills.
TEST_F(BonusSelectionTest, ABusyBonusHoldsTheRefill) {
  PlayBonusBoard();
  ASSERT_TRUE(driver->SelectBonus(2));
  Click(11);  // breaks 11 and drives 30 frames
  ASSERT_TRUE(Field().GetBonusSelection().IsBusy());
  int frames = 0;
  while (Field().GetBonusSelection().IsBusy() && frames < 100) {
    EXPECT_EQ(Field().GetFallWait(), 0.0f) << "no fall while busy, frame " << frames;
    Step();
    ++frames;
  }
  ASSERT_FALSE(Field().GetBonusSelection().IsBusy());
  EXPECT_GT(Field().GetFallWait(), 0.0f) << "the chip above falls in the frame busy ended";
}

// Only running bonuses keep the field from being idle; an armed one does not.
TEST_F(BonusSelectionTest, IdleCountsRunningBonusesOnly) {
  PlayBonusBoard();
  ASSERT_TRUE(driver->SelectBonus(0));
  Step();
  EXPECT_TRUE(Field().IsIdle());
  Field().UnselectBonus(false);
  driver->StepUntilIdle(kFrame, 200);
  ASSERT_TRUE(driver->SelectBonus(4));
  EXPECT_FALSE(Field().GetBonusSelection().IsBusy());
  EXPECT_FALSE(Field().IsIdle());
}

// Selecting a bonus, and the last chance, take the shown hint away and start its wait
// again; the last chance also empties the hint's candidates.
TEST_F(BonusSelectionTest, SelectingResetsTheMoveHint) {
  driver.reset();
  particles.known.push_back("hint_h");
  particles.known.push_back("hint_v");
  std::string common = RulesCommonSettings();
  common.insert(common.rfind("</Common>"), "<AvailMoveHint horizontal_emitter='hint_h' vertical_emitter='hint_v'/>");
  CGameField::LoadSettings(XmlRoot(common));
  driver = std::make_unique<FieldDriver>();
  for (bool last_chance : {false, true}) {
    SCOPED_TRACE(last_chance);
    PlayBonusBoard();
    driver->RequestHint();
    for (int i = 0; i < 20 && !Field().GetMoveHint().IsShowing(); ++i) Step();
    ASSERT_TRUE(Field().GetMoveHint().IsShowing());
    auto candidates = std::make_shared<HintMoveList>();
    candidates->insert(HintMove());
    Field().GetMoveHint().SetMoves(candidates);
    if (last_chance)
      Field().UseLastChanceBonus();
    else
      ASSERT_TRUE(driver->SelectBonus(0));
    EXPECT_FALSE(Field().GetMoveHint().IsShowing());
    EXPECT_GT(Field().GetMoveHint().GetCountdown(), 0.1f);
    EXPECT_EQ(candidates->empty(), last_chance);
    Field().UnselectBonus(false);
    driver->StepUntilBonusDone(kFrame, 20);
  }
}

// Hovering a cell with a marking bonus armed marks what it would hit and the cell itself.
TEST_F(BonusSelectionTest, HoverMarksTheAffectedCells) {
  PlayBonusBoard();
  ASSERT_TRUE(driver->SelectBonus(1));
  Hover(2);
  EXPECT_EQ(driver->AffectedCells(), (std::vector<int>{1, 3, 2}));
  Hover(1);
  EXPECT_EQ(driver->AffectedCells(), (std::vector<int>{2, 1})) << "0 is empty";
  Hover(11);
  EXPECT_EQ(driver->AffectedCells(), (std::vector<int>{11})) << "10 is frozen, 12 out of play";

  // 7 breaks and 2 falls into it: the marks follow in the frame the fall ends.
  Hover(6);
  EXPECT_EQ(driver->AffectedCells(), (std::vector<int>{5, 7, 6}));
  ASSERT_TRUE(Field().DestroyCells(7, 1, false));
  bool fell = false;
  for (int frame = 0; frame < 100 && !(fell && Field().GetFallWait() == 0.0f); ++frame) {
    Step();
    fell = fell || Field().GetFallWait() > 0.0f;
    if (Field().GetFallWait() > 0.0f) {
      EXPECT_EQ(driver->AffectedCells(), (std::vector<int>{5, 6}));
    }
  }
  ASSERT_TRUE(fell);
  EXPECT_EQ(driver->AffectedCells(), (std::vector<int>{5, 7, 6}));
}

// While a bonus runs, the cells it marked cannot be selected; the others can.
TEST_F(BonusSelectionTest, TheRunningBonusesCellsCannotBeSelected) {
  PlayBonusBoard();
  ASSERT_TRUE(driver->SelectBonus(1));
  Hover(6);
  Click(6);
  ASSERT_TRUE(Field().GetBonusSelection().HasActive());
  Click(5);
  EXPECT_EQ(Field().GetSelectedCell(), -1);
  Click(13);
  EXPECT_EQ(Field().GetSelectedCell(), 13);
}

// A chip still on its way is available to a bonus but not ready.
TEST_F(BonusSelectionTest, AFallingChipIsAvailableButNotReady) {
  PlayBonusBoard();
  ASSERT_TRUE(Field().DestroyCells(7, 1, false));
  bool seen = false;
  for (int frame = 0; frame < 100 && !seen; ++frame) {
    Step();
    seen = Field().GetFallWait() > 0.0f && Field().HasChip(7);
  }
  ASSERT_TRUE(seen);
  EXPECT_TRUE(Field().IsChipAvailable(7));
  EXPECT_FALSE(Field().IsChipReady(7));
  EXPECT_FALSE(IsBonusCellReady(Field(), 7));
}

// Explosions of the bonuses go through the level's container: none for an empty alias, a
// cell past the last, or without a container.
TEST_F(BonusSelectionTest, BonusExplosionsGoThroughTheLevel) {
  particles.known.push_back("boom");
  PlayBonusBoard();
  CLevelDepot* level = GetLevelDepot();
  ASSERT_TRUE(level);
  const struct {
    int cell;
    const char* alias;
    bool container;
    bool plays;
  } rows[] = {{11, "boom", true, true},
              {11, "", true, false},
              {15, "boom", true, false},
              {-1, "boom", true, false},
              {11, "boom", false, false}};
  for (const auto& row : rows) {
    SCOPED_TRACE(std::to_string(row.cell) + " " + row.alias);
    Field().ClearExplosions();
    IExplosionContainer* container = level->_explosion_container;
    if (!row.container) level->_explosion_container = nullptr;
    AddBonusExplosionAtCell(row.cell, row.alias);
    level->_explosion_container = container;
    EXPECT_EQ(Field().GetExplosions().HasAny(), row.plays);
  }
}

// Clones of one prototype share no run state.
TEST_F(BonusSelectionTest, ClonesShareNoRunState) {
  PlayBonusBoard();
  const CBonusDepot* depot = GetBonusDepot();
  auto first = std::dynamic_pointer_cast<CBonusProbe>(depot->CreateBonus(3, &Field()));
  auto second = std::dynamic_pointer_cast<CBonusProbe>(depot->CreateBonus(3, &Field()));
  ASSERT_TRUE(first && second);
  ASSERT_TRUE(first->Apply(-1));
  first->Update(kFrame);
  EXPECT_TRUE(first->IsActive());
  EXPECT_FALSE(second->IsActive());
  EXPECT_EQ(second->Left(), 0);
  EXPECT_EQ(first->Left(), 4);
  auto third = std::dynamic_pointer_cast<CBonusProbe>(depot->CreateBonus(3, &Field()));
  EXPECT_FALSE(third->IsActive()) << "the prototype stayed as it was";
  EXPECT_EQ(third->Layer(), BONUS_LAYER_FIELD);
}

// The base's apply: refused without a field, at a cell that is no cell, and while active,
// each without a sound; the finish restores the cursor only for a bonus with one.
TEST_F(BonusSelectionTest, TheBaseApplyAndFinish) {
  PlayBonusBoard();
  const CBonusDepot* depot = GetBonusDepot();
  auto loose = depot->CreateBonus(3, nullptr);
  EXPECT_FALSE(loose->CanApply(-1));
  EXPECT_FALSE(loose->Apply(-1));
  auto hammer = depot->CreateBonus(0, &Field());
  for (int cell : {-1, 12, 15, 10, 0}) EXPECT_FALSE(hammer->Apply(cell)) << cell;
  EXPECT_TRUE(TakeSounds().empty());
  ASSERT_TRUE(hammer->Apply(11));
  EXPECT_EQ(TakeSounds(), std::vector<std::string>{"hammer"});
  EXPECT_FALSE(hammer->Apply(13)) << "already active";
  EXPECT_TRUE(TakeSounds().empty());
  cursor.calls.clear();
  hammer->Finish();
  EXPECT_FALSE(hammer->IsActive());
  EXPECT_EQ(cursor.calls, std::vector<std::string>{"default"});
  auto time = depot->CreateBonus(3, &Field());
  ASSERT_TRUE(time->Apply(-1));
  cursor.calls.clear();
  time->Finish();
  EXPECT_TRUE(cursor.calls.empty()) << "no cursor of its own";
}

// The field's answers to the bonuses and the cell tests made of them.
TEST_F(BonusSelectionTest, TheFieldAnswersTheBonuses) {
  PlayBonusBoard();
  const IBonusDataSource& field = Field();
  EXPECT_FALSE(field.IsCellValid(-1));
  EXPECT_TRUE(field.IsCellValid(14));
  EXPECT_FALSE(field.IsCellValid(15));
  EXPECT_FALSE(field.IsCellValid(12));
  EXPECT_EQ(field.GetChipType(0), 0);
  EXPECT_FALSE(field.IsChipLocked(0));
  EXPECT_TRUE(field.IsChipLocked(6));
  EXPECT_EQ(field.GetTilePuzzleCount(7), 1) << "whether, not how many";
  EXPECT_EQ(field.GetTilePuzzleCount(11), 0);
  EXPECT_EQ(field.GetTargetPosition(2), FieldTestHost::ResourceCounterPosition(2));
  EXPECT_EQ(field.GetTargetPosition(12), FieldTestHost::BonusButtonPosition(2));

  struct Row {
    int cell;
    bool ready, not_prize, movable;
  };
  const Row rows[] = {
      {-1, false, false, false}, {0, false, false, false}, {6, true, true, false},    {8, true, false, true},
      {10, false, false, false}, {11, true, true, true},   {12, false, false, false}, {15, false, false, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.cell);
    EXPECT_EQ(IsBonusCellReady(field, row.cell), row.ready);
    EXPECT_EQ(IsBonusCellReadyNotPrize(field, row.cell), row.not_prize);
    EXPECT_EQ(IsBonusCellMovable(field, row.cell), row.movable);
  }
}

// 5 x 3: 6 holds a chip of two locks, 7 a prize ball whose Shape hits its left and right
// neighbours, 9 a chip on one puzzle layer.
const std::vector<std::string> kBreakBoard = {
    "10c1 10c2  10c3  10c4 10c5",
    "10c2 10c3L 10c31 10c4 11c1",
    "10c3 10c4  10c5  10c1 10c2",
};

// What a bonus breaks earns nothing; the rest of breaking happens as for any other cause.
TEST_F(BonusSelectionTest, WhatABonusBreaksEarnsNothing) {
  Play(kBreakBoard);
  Record().added.clear();
  IBonusDataSource& field = Field();
  for (int cell : {-1, 15, 6}) EXPECT_FALSE(field.DestroyCells(cell, cell == 6 ? 0 : 1, false)) << cell;

  EXPECT_TRUE(field.DestroyCells(6, 1, false));
  EXPECT_TRUE(field.IsChipLocked(6)) << "one hit takes one lock";
  EXPECT_EQ(field.GetChipType(6), 3);
  EXPECT_TRUE(Record().added.empty());

  const int puzzles = Field().GetStatistics().puzzle_statistics.n_puzzles_broke;
  EXPECT_TRUE(field.DestroyCells(9, 1, false));
  EXPECT_EQ(Field().GetStatistics().puzzle_statistics.n_puzzles_broke, puzzles + 1);
  EXPECT_TRUE(Record().added.empty());

  // The prize ball's own worth is not credited; its Shape breaks with score.
  EXPECT_TRUE(field.DestroyCells(7, 1, false));
  for (const auto& [resource, amount] : Record().added) {
    EXPECT_NE(resource, 2) << "the prize's own resource";
    EXPECT_NE(amount, 20) << "the prize's own points";
  }
  EXPECT_FALSE(Record().added.empty()) << "the Shape's cells score";
  StepUntilIdle();
  EXPECT_EQ(Field().GetChips().GetChipType(6), 3) << "the Shape's hit on the locked chip took its last lock";
  EXPECT_FALSE(field.IsChipLocked(6));
}

// In blitz a bonus's hit buys the chip's kill time, even when it only took a lock.
TEST_F(BonusSelectionTest, BlitzKillTimeForABonusHit) {
  Record().game_mode = GAME_MODE_BLITZ;
  Record().blitz_difficulty = 1;
  Play(kBreakBoard);
  IBonusDataSource& field = Field();
  EXPECT_TRUE(field.DestroyCells(6, 1, false));
  EXPECT_EQ(HostCalls("AddLevelTime 5"), 1) << "kill_time 0.5 x score 10";
}

}  // namespace
}  // namespace zant::test
