#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CursorFixture.h"
#include "kernel/kernel.h"
#include "objects/CSprite.h"
#include "resources/resources.h"
#include "systems/engine.h"

namespace zant::test {
namespace {

using Strings = std::vector<std::string>;
using namespace cursor_flags;

// Warnings are compared as whole lines, so this must match the logged text exactly.
constexpr const char* kNoData = "Cursor set failed: no cursor data in desc, base default cursor is used instead.";

class CCursorSystemTest : public CursorFixture {
protected:
  CCursorSystemTest() {
    AddSprite("arrow");
    // The second argument marks the sprite that the animation tests below use.
    AddSprite("busy", true);
  }

  // The calls that draw, in order.
  static Strings Drawn(const CallList& list) {
    // Leaves out updates and placements, so a test can compare the drawing order alone. Any
    // emitter's ".Render" counts wherever it stands in the entry, while "sprite.Draw" must be at
    // its very start.
    Strings drawn;
    for (const std::string& call : list)
      if (call.find(".Render") != std::string::npos || call.rfind("sprite.Draw", 0) == 0) drawn.push_back(call);
    return drawn;
  }

  std::shared_ptr<RecordingEmitter> Attachable() { return std::make_shared<RecordingEmitter>(calls, "attached"); }
};

TEST_F(CCursorSystemTest, CreationPollsTheMouseOnceRegistersTheCallbackAndShowsTheDefault) {
  // The arguments are sprite, emitter and system cursor, followed where given by the animation
  // flags and the emitter mode.
  cursors.cursors["default"] = Desc("arrow", "", system_cursor::ARROW);
  // The input saw the pointer inside when it was made; the cursor's own poll sees it outside.
  SetInside(false);
  Make("default", true);
  EXPECT_EQ((Strings{"window.SetCallback(4)", "input.BeginFrame"}), Take());
  EXPECT_EQ("arrow", cursor->GetDefaultCursorDesc().sprite);
  EXPECT_EQ("arrow", cursor->GetCursorDesc().sprite);
  EXPECT_TRUE(cursor->GetSprite());
  EXPECT_TRUE(cursor->IsCustomCursorEnabled());
  EXPECT_TRUE(cursor->IsShown());
  // Outside the window the system cursor keeps its shape; nothing was hidden.
  EXPECT_EQ(Strings{"SetCursorShape(1)"}, os_cursor->Take());
  EXPECT_EQ(Strings{"Cursor system creating..."}, log->Lines("Trace"));

  // The pointer enters: the window asks for the cursor again, and keeps it.
  SetInside(true);
  Frame();
  EXPECT_FALSE(window.Fire(window_callback_set_cursor));
  EXPECT_EQ(Strings{"SetCursorShape(0)"}, os_cursor->Take());

  Destroy();
  EXPECT_EQ(Strings{"window.OffCallback(4)"}, Take());
  // The callback must be gone after teardown, or the window would call into a destroyed cursor.
  EXPECT_EQ(0, window.CallbackCount(window_callback_set_cursor));
  EXPECT_EQ((Strings{"Cursor system creating...", "Cursor system destroying..."}), log->Lines("Trace"));
  EXPECT_EQ(Strings{}, log->Lines("Warning"));
}

TEST_F(CCursorSystemTest, CreationAndTeardownStandWithoutTheKernelPartsItUses) {
  kernel::window.Reset();
  kernel::window_internal.Reset();
  kernel::input_internal.Reset();
  kernel::mouse.Reset();
  // Without the cursor cache the alias "default" cannot be looked up, and the cursor falls back to
  // the system arrow.
  resources::cursors.Reset();
  Make("default", true);
  EXPECT_EQ(system_cursor::ARROW, cursor->GetSystemCursor());
  cursor->Update(0.016f);
  cursor->Render();
  Destroy();
  EXPECT_EQ(Strings{}, calls);
}

TEST_F(CCursorSystemTest, TeardownAfterTheWindowIsGoneLeavesItAlone) {
  Make("", false);
  Take();
  // The window goes between creation and teardown, so the callback was registered but must not be
  // taken off again.
  kernel::window_internal.Reset();
  Destroy();
  EXPECT_EQ(Strings{}, Take());
}

// The behaviours a player sees, each as a script of frames: what one Step records, and
// what the system cursor was told meanwhile.
TEST_F(CCursorSystemTest, EdgeCases) {
  struct Frame {
    std::function<void()> act;
    CallList calls;
    Strings os;
    // What IsShown answers after the step. It follows the game's hide and show calls only, and so
    // can be false while the system cursor is visible outside the window.
    bool shown = true;
  };
  struct Case {
    const char* name;
    CursorDesc desc;
    bool custom;
    Strings created_os;
    std::vector<Frame> frames;
  };
  // The inner lambda copies the coordinates, so it stays valid when it is run long after move has
  // returned.
  const auto move = [this](int x, int y) { return [this, x, y] { MoveTo(x, y); }; };
  const std::vector<Case> cases = {
      {"hidden twice and shown once: nothing drawn and hidden inside, shown outside",
       Desc("arrow", "", system_cursor::ARROW),
       true,
       {"SetCursorShape(0)"},
       {{[this] {
           // The count goes from 0 to -1, -2 and back to -1. It is still below zero, so the cursor
           // stays hidden although the last call was Show.
           cursor->Hide();
           cursor->Hide();
           cursor->Show();
         },
         {},
         {"ShowCursor(false)"},
         false},
        {[this] { SetInside(false); }, {}, {"ShowCursor(true)"}, false}}},
      {"custom off with a system arrow: the drawn cursor is neither updated nor drawn",
       Desc("arrow", "trail", system_cursor::ARROW),
       false,
       {"SetCursorShape(1)"},
       {{move(10, 20), {}, {}}}},
      {"system none with a sprite: drawn even with custom off",
       Desc("arrow", "", system_cursor::NONE),
       false,
       {"SetCursorShape(0)"},
       {{move(10, 20), {"sprite.Draw(10,20)"}, {}}}},
      {"an attached emitter that replaces the cursor, until it is detached",
       Desc("arrow", "trail", system_cursor::ARROW),
       true,
       {"SetCursorShape(0)"},
       {{[this] {
           // The first SetPosition comes from attaching, the second from the step's update. The
           // cursor's own emitter is still placed and updated, but neither it nor the sprite is
           // drawn while the replacing emitter is attached.
           cursor->AttachEmitter(Attachable(), attach_mode::REPLACE, {5.0f, 5.0f});
         },
         {"attached.SetPosition(5,5)", "trail.SetPosition(0,0)", "trail.Update", "attached.SetPosition(5,5)",
          "attached.Update", "attached.Render"},
         {"ShowCursor(false)"}},
        {[this] { cursor->AttachEmitter(nullptr, 0, {}); },
         {"trail.SetPosition(0,0)", "trail.Update", "trail.Render", "sprite.Draw(0,0)"},
         {"ShowCursor(true)"}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cursors.cursors["default"] = c.desc;
    // Pointer state left by the previous case is reset before Make, because creation already polls
    // the mouse and picks the system cursor's shape from it.
    SetInside(true);
    MoveTo(0, 0);
    Make("default", c.custom);
    EXPECT_EQ(c.created_os, os_cursor->Take());
    // Drops the calls of creation, so the first frame's list holds only its own.
    Take();
    for (size_t i = 0; i < c.frames.size(); ++i) {
      SCOPED_TRACE(i);
      const Frame& frame = c.frames[i];
      frame.act();
      Step();
      EXPECT_EQ(frame.calls, Take());
      EXPECT_EQ(frame.os, os_cursor->Take());
      EXPECT_EQ(frame.shown, cursor->IsShown());
    }
    Destroy();
    Take();
  }
}

// All cases run on one cursor and build on each other, so their order is part of the test. The
// system is told only when the wanted visibility flips, not on each call.
TEST_F(CCursorSystemTest, ShowCursorIsCalledOnlyWhenTheWantedVisibilityChanges) {
  cursors.cursors["default"] = Desc("arrow", "", system_cursor::ARROW);
  Make("default", true);
  os_cursor->Take();
  struct Case {
    const char* action;
    std::function<void()> act;
    Strings os;
  };
  // The count runs -1, -2, -1, 0, 1, 0, -1. Zero and above mean shown, so only the first hide, the
  // step from -1 to 0 and the step from 0 to -1 reach the system cursor.
  const std::vector<Case> cases = {
      {"hide", [&] { cursor->Hide(); }, {"ShowCursor(false)"}},
      {"hide again", [&] { cursor->Hide(); }, {}},
      {"frames while hidden",
       [&] {
         Step();
         Step();
       },
       {}},
      {"show, still below zero", [&] { cursor->Show(); }, {}},
      {"show to zero", [&] { cursor->Show(); }, {"ShowCursor(true)"}},
      {"show above zero", [&] { cursor->Show(); }, {}},
      {"hide to zero", [&] { cursor->Hide(); }, {}},
      {"hide below zero", [&] { cursor->Hide(); }, {"ShowCursor(false)"}},
      {"pointer leaves",
       [&] {
         // Outside the window the system cursor is wanted whatever the count says. The count stays
         // at -1 meanwhile, which is why the pointer's return hides the cursor again without
         // another Hide.
         SetInside(false);
         Step();
       },
       {"ShowCursor(true)"}},
      {"frames outside",
       [&] {
         Step();
         Step();
       },
       {}},
      {"pointer enters",
       [&] {
         SetInside(true);
         Step();
       },
       {"ShowCursor(false)"}},
  };
  for (const Case& c : cases) {
    c.act();
    EXPECT_EQ(c.os, os_cursor->Take()) << c.action;
  }
}

TEST_F(CCursorSystemTest, RenderOrderAndEmitterPlacement) {
  // Zero cannot stand for no emitter, as it is a valid mode: attached and drawn beneath the rest.
  constexpr int kNone = -1;
  struct Case {
    int emitter_mode;
    int attached_mode;  // kNone: nothing attached
    bool custom;
    int system;
    Strings drawn;
    std::string placed;  // how the update put the cursor's emitter; empty: not at all
  };
  // The mouse at (10,20) plus the emitter offset (3,4) gives (13,24). The two texts differ in the
  // call, and MOVEASWHOLE in the emitter mode selects Move.
  const std::string set = "trail.SetPosition(13,24)";
  const std::string moved = "trail.Move(13,24)";
  // Read each list as back to front. ONTOP in the emitter mode swaps trail and sprite, ONTOP in
  // the attached mode puts the attached emitter last, and REPLACE leaves it alone on the screen
  // even when combined with ONTOP.
  const std::vector<Case> cases = {
      {0, kNone, true, 1, {"trail.Render", "sprite.Draw(10,20)"}, set},
      {ONTOP, kNone, true, 1, {"sprite.Draw(10,20)", "trail.Render"}, set},
      {MOVEASWHOLE, kNone, true, 1, {"trail.Render", "sprite.Draw(10,20)"}, moved},
      {ONTOP | MOVEASWHOLE, kNone, true, 1, {"sprite.Draw(10,20)", "trail.Render"}, moved},
      {0, 0, true, 1, {"attached.Render", "trail.Render", "sprite.Draw(10,20)"}, set},
      {0, attach_mode::ONTOP, true, 1, {"trail.Render", "sprite.Draw(10,20)", "attached.Render"}, set},
      {ONTOP, attach_mode::ONTOP, true, 1, {"sprite.Draw(10,20)", "trail.Render", "attached.Render"}, set},
      {0, attach_mode::REPLACE, true, 1, {"attached.Render"}, set},
      {0, attach_mode::ONTOP | attach_mode::REPLACE, true, 1, {"attached.Render"}, set},
      // Switched off, a cursor with a system cursor draws only what the game attached.
      {0, 0, false, 1, {"attached.Render"}, ""},
      {0, attach_mode::ONTOP, false, 1, {"attached.Render"}, ""},
      // Without a system cursor the drawn one is the only one.
      {ONTOP, 0, false, 0, {"attached.Render", "sprite.Draw(10,20)", "trail.Render"}, set},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "emitter_mode " << c.emitter_mode << ", attached " << c.attached_mode
                                    << ", custom " << c.custom << ", system " << c.system);
    CursorDesc desc = Desc("arrow", "trail", c.system, 0, c.emitter_mode);
    desc.emitter_offset = {3.0f, 4.0f};
    cursors.cursors["default"] = desc;
    MoveTo(10, 20);
    Make("default", c.custom);
    if (c.attached_mode != kNone) cursor->AttachEmitter(Attachable(), c.attached_mode, {});
    // Attaching places the emitter at once, and creation places the cursor's own; both are dropped
    // so that only the step's calls are judged.
    Take();
    Step();
    const CallList frame = Take();
    EXPECT_EQ(c.drawn, Drawn(frame));
    const bool placed_set = std::find(frame.begin(), frame.end(), set) != frame.end();
    const bool placed_moved = std::find(frame.begin(), frame.end(), moved) != frame.end();
    // Both checks run for each case, so an emitter that is set must not also be moved, and with an
    // empty text neither call may appear.
    EXPECT_EQ(c.placed == set, placed_set);
    EXPECT_EQ(c.placed == moved, placed_moved);
    Destroy();
  }
}

TEST_F(CCursorSystemTest, NothingIsDrawnOutsideTheWindowOrWhileItIsInactive) {
  struct Case {
    bool inside;
    bool active;
    bool drawn;
  };
  // Being inside and being active are each taken away alone, so both conditions are shown to be
  // needed for drawing.
  const std::vector<Case> cases = {{true, true, true}, {false, true, false}, {true, false, false}};
  cursors.cursors["default"] = Desc("arrow", "trail", system_cursor::ARROW);
  Make("default", true);
  for (const Case& c : cases) {
    SetInside(c.inside);
    window.active = c.active;
    Take();
    Step();
    const CallList frame = Take();
    // The cursor still follows the mouse.
    EXPECT_NE(frame.end(), std::find(frame.begin(), frame.end(), "trail.Update"));
    // Only whether anything was drawn is compared; the order is covered by the test above.
    EXPECT_EQ(c.drawn, !Drawn(frame).empty()) << c.inside << " " << c.active;
  }
}

TEST_F(CCursorSystemTest, SetCursorMakesTheSpriteAndEmitterWhereTheMouseIs) {
  // An empty alias gives a cursor without a sprite or emitter, so what appears later comes from
  // SetCursor.
  Make("", true);
  MoveTo(10, 20);
  // The step lets the cursor see the new mouse position before SetCursor uses it.
  Step();
  Take();
  os_cursor->Take();
  CursorDesc desc = Desc("busy", "trail", system_cursor::WAIT, ANIMATE);
  desc.emitter_offset = {3.0f, 4.0f};
  cursor->SetCursor(desc);
  // Made at the origin, then moved with its particles.
  EXPECT_EQ((Strings{"CreateEmitter(trail,(0,0),true)", "trail.Move(13,24)"}), Take());
  ASSERT_TRUE(cursor->GetSprite());
  // The sprite is put at the mouse itself; the offset (3,4) applies to the emitter only.
  EXPECT_EQ(core::vec2(10.0f, 20.0f), cursor->GetSprite()->GetPosition());
  EXPECT_TRUE(cursor->GetSprite()->IsAnimationPlaying());
  EXPECT_EQ(particles.last, cursor->GetEmitter());
  EXPECT_EQ(system_cursor::WAIT, cursor->GetSystemCursor());
  EXPECT_EQ(Strings{"SetCursorShape(0)"}, os_cursor->Take());

  // Without an animation flag the sprite's animation waits.
  cursor->SetCursor(Desc("busy", "", system_cursor::WAIT));
  EXPECT_FALSE(cursor->GetSprite()->IsAnimationPlaying());
  EXPECT_FALSE(cursor->GetEmitter());
  EXPECT_EQ(Strings{}, log->Lines("Warning"));
}

// A system cursor of NONE with nothing drawable would leave the player without any pointer, so the
// description is replaced by the arrow.
TEST_F(CCursorSystemTest, ADescriptionWithNothingToShowWarnsAndShowsTheArrow) {
  struct Case {
    const char* name;
    CursorDesc desc;
  };
  const std::vector<Case> cases = {
      {"nothing at all", Desc("", "", system_cursor::NONE)},
      {"an emitter the particles system does not know", Desc("", "nope", system_cursor::NONE)},
  };
  for (const Case& c : cases) {
    Make("", true);
    os_cursor->Take();
    // Cleared after creation, so the one warning expected below can only come from SetCursor.
    log->Clear();
    cursor->SetCursor(c.desc);
    EXPECT_EQ(Strings{kNoData}, log->Lines("Warning")) << c.name;
    EXPECT_EQ(system_cursor::ARROW, cursor->GetCursorDesc().system) << c.name;
    // The unknown emitter's name is dropped too, so the stored description names only what is
    // really in use.
    EXPECT_EQ("", cursor->GetCursorDesc().emitter) << c.name;
    EXPECT_EQ(Strings{"SetCursorShape(1)"}, os_cursor->Take()) << c.name;
    Destroy();
  }
}

// An unknown alias gives the same arrow as an empty description but stays silent, both for the
// default and for a later SetCursor.
TEST_F(CCursorSystemTest, AnAliasTheCacheDoesNotHoldGivesTheArrowWithoutAWarning) {
  cursors.cursors["hand"] = Desc("", "", system_cursor::HAND);
  Make("missing", false);
  EXPECT_EQ(system_cursor::ARROW, cursor->GetDefaultCursorDesc().system);
  EXPECT_EQ(Strings{"SetCursorShape(1)"}, os_cursor->Take());
  cursor->SetCursor(std::string("hand"));
  EXPECT_EQ(Strings{"SetCursorShape(5)"}, os_cursor->Take());
  // The hand is showing at this point, so an unknown alias replaces the current cursor and does
  // not just leave it in place.
  cursor->SetCursor(std::string("other"));
  EXPECT_EQ(Strings{"SetCursorShape(1)"}, os_cursor->Take());
  EXPECT_EQ(Strings{}, log->Lines("Warning"));
}

TEST_F(CCursorSystemTest, DefaultCursorIsKeptApartFromTheCurrentOne) {
  cursors.cursors["default"] = Desc("", "", system_cursor::ARROW);
  cursors.cursors["wait"] = Desc("", "", system_cursor::WAIT);
  cursors.cursors["hand"] = Desc("", "", system_cursor::HAND);
  Make("default", false);
  cursor->SetCursor(std::string("hand"));
  // Changing the default leaves the current cursor alone until RestoreDefaultCursor applies it.
  cursor->SetDefaultCursor(std::string("wait"));
  EXPECT_EQ(system_cursor::HAND, cursor->GetSystemCursor());
  cursor->RestoreDefaultCursor();
  EXPECT_EQ(system_cursor::WAIT, cursor->GetSystemCursor());
  // Unlike SetDefaultCursor, this changes the default and the current cursor together, for a
  // description as well as for an alias.
  cursor->SwitchDefaultCursor(Desc("", "", system_cursor::IBEAM));
  EXPECT_EQ(system_cursor::IBEAM, cursor->GetSystemCursor());
  EXPECT_EQ(system_cursor::IBEAM, cursor->GetDefaultCursorDesc().system);
  cursor->SwitchDefaultCursor(std::string("hand"));
  EXPECT_EQ(system_cursor::HAND, cursor->GetDefaultCursorDesc().system);
  EXPECT_EQ(system_cursor::HAND, cursor->GetSystemCursor());
}

TEST_F(CCursorSystemTest, SwitchingTheCustomCursorAppliesTheSystemCursorOnlyOnAChange) {
  cursors.cursors["default"] = Desc("busy", "", system_cursor::HAND, ANIMATE);
  Make("default", false);
  EXPECT_EQ(Strings{"SetCursorShape(5)"}, os_cursor->Take());
  // Stopped by hand so that the check below proves that switching on started the animation again.
  cursor->GetSprite()->Stop();
  cursor->SetCustomCursorEnabled(true);
  EXPECT_TRUE(cursor->IsCustomCursorEnabled());
  EXPECT_EQ(Strings{"SetCursorShape(0)"}, os_cursor->Take());
  // Switching on starts the animation again.
  EXPECT_TRUE(cursor->GetSprite()->IsAnimationPlaying());
  // Repeating the current setting must not reach the system cursor, in either direction.
  cursor->SetCustomCursorEnabled(true);
  EXPECT_EQ(Strings{}, os_cursor->Take());
  cursor->SetCustomCursorEnabled(false);
  EXPECT_FALSE(cursor->IsCustomCursorEnabled());
  EXPECT_EQ(Strings{"SetCursorShape(5)"}, os_cursor->Take());
  cursor->SetCustomCursorEnabled(false);
  EXPECT_EQ(Strings{}, os_cursor->Take());
  // Outside the window the system cursor stands even for a drawn one.
  SetInside(false);
  Frame();
  // The setting does change here, so a shape is sent, but it is the hand and not 0 because the
  // pointer is outside.
  cursor->SetCustomCursorEnabled(true);
  EXPECT_EQ(Strings{"SetCursorShape(5)"}, os_cursor->Take());
}

// With a pause of 2 seconds the animation plays from the start, stops in the step that sees the
// mouse move and returns once the mouse has rested long enough. The step times are exact in
// binary, so their sums carry no rounding error.
TEST_F(CCursorSystemTest, AnIdleAnimationStopsOnMovementAndPlaysAfterThePauseWithoutIt) {
  CursorDesc desc = Desc("busy", "", system_cursor::ARROW, ANIMATEIDLE);
  desc.ani_pause = 2.0f;
  cursors.cursors["default"] = desc;
  Make("default", true);
  const auto playing = [&] { return cursor->GetSprite()->IsAnimationPlaying(); };
  EXPECT_TRUE(playing());
  Step(0.5f);
  EXPECT_TRUE(playing());
  MoveTo(5, 5);
  Step(0.5f);
  EXPECT_FALSE(playing());
  // These add up to 1.5 seconds after the step that saw the move, still short of the pause.
  Step(1.0f);
  Step(0.5f);
  EXPECT_FALSE(playing());
  // A move during the pause starts it again.
  MoveTo(6, 6);
  Step(0.5f);
  // Another 1.5 seconds after the second move: counted from the first move the pause would be long
  // over, so a stopped animation shows that it began anew.
  Step(1.5f);
  EXPECT_FALSE(playing());
  // Brings the rest after the second move to 2 seconds, the length of the pause, and the animation
  // plays.
  Step(0.5f);
  EXPECT_TRUE(playing());
  Step(0.5f);
  EXPECT_TRUE(playing());
}

TEST_F(CCursorSystemTest, AnAttachedEmitterFollowsTheMouseAtItsOffset) {
  Make("", true);
  MoveTo(10, 20);
  Step();
  Take();
  const std::shared_ptr<RecordingEmitter> attached = Attachable();
  // Placed at once, before any step: (10,20) plus the offset (5,6) gives (15,26). After the next
  // move, (30,40) gives (35,46).
  cursor->AttachEmitter(attached, 0, {5.0f, 6.0f});
  EXPECT_EQ(Strings{"attached.SetPosition(15,26)"}, Take());
  EXPECT_EQ(attached, cursor->GetAttachedEmitter());
  MoveTo(30, 40);
  Step();
  EXPECT_EQ((Strings{"attached.SetPosition(35,46)", "attached.Update", "attached.Render"}), Take());
  // The system arrow shows and the attached emitter is drawn all the same.
  cursor->AttachEmitter(nullptr, 0, {});
  EXPECT_FALSE(cursor->GetAttachedEmitter());
  // A null emitter detaches, so this step has nothing left to place, update or draw.
  Step();
  EXPECT_EQ(Strings{}, Take());
}

}  // namespace
}  // namespace zant::test
