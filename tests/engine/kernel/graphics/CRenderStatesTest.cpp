/*
 * Checks that changes to render state records reach the device as the exact calls expected, and no
 * others. A test builds a record by altering a few members of the default one, registers or
 * applies it through the graphics object, and compares the printed state calls with a literal
 * list. The lists hold differences between the record left and the record entered, so the state
 * set up before the measured action matters as much as the action itself. Further tests compare
 * the engine's current record with the fake device's own state, and follow the order of draws and
 * state changes, a lost device and the alpha blend derived for coverage.
 */
#include "kernel/graphics/impl/CRenderStates.h"

#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

#include "GraphicsFixture.h"

namespace zant::test {
namespace {

// Every test here starts on a freshly created graphics object with set 1 current and an empty call
// log. Tests that need another start-up description call Destroy and Create again themselves.
class RenderStatesTest : public GraphicsFixture {
protected:
  RenderStatesTest() {
    Create();
    Device().ClearCalls();
  }

  // The state calls `act` sends.
  std::vector<std::string> Sent(const std::function<void()>& act) {
    // Clearing first drops what earlier steps sent, so the result holds the calls of act alone.
    // StateCalls lists render, stage and sampler states but not material calls, which is why the
    // material test reads those through CallsOf.
    Device().ClearCalls();
    act();
    return StateCalls();
  }
};

// Starts from the default record, so a test spells out only the members that differ, and those
// differences are what it expects to see sent.
RenderState With(const std::function<void(RenderState&)>& change) {
  RenderState r;
  change(r);
  return r;
}

TEST_F(RenderStatesTest, SetsHandlesAndSetters) {
  // The field handle is the current handle expected after act. It is 0 once the device has been
  // given a record that belongs to no registered set, as after a setter called with handle 0 that
  // changes something.
  struct Case {
    const char* name;
    std::function<void(IGraphics&)> setup;
    std::function<void(IGraphics&)> act;
    std::vector<std::string> sent;
    int handle;
  };
  // Differs from set 1 in one member, so going back to set 1 sends exactly one call, state 27 with
  // 1. The cases for bad handles apply it first, because set 1 is already current after Create and
  // applying it again would send nothing.
  const RenderState no_blend = With([](RenderState& r) { r.alpha_blend = false; });
  const Case cases[] = {
      {"the default record registers as 1, twice; one differing member gets the next handle",
       [](IGraphics&) {},
       [](IGraphics& g) {
         EXPECT_EQ(g.RegisterRenderState(RenderState()), 1);
         EXPECT_EQ(g.RegisterRenderState(RenderState()), 1);
         const RenderState other = With([](RenderState& r) { r.alpha_ref = 2; });
         const int handle = g.RegisterRenderState(other);
         EXPECT_GT(handle, 1);
         EXPECT_EQ(g.RegisterRenderState(other), handle);
       },
       {},
       1},
      {"a handle of 1000 applies set 1",
       [&](IGraphics& g) { g.SetRenderState(g.RegisterRenderState(no_blend)); },
       [](IGraphics& g) { g.SetRenderState(1000); },
       {"SetRenderState(27, 1)"},
       1},
      {"a negative handle applies set 1",
       [&](IGraphics& g) { g.SetRenderState(g.RegisterRenderState(no_blend)); },
       [](IGraphics& g) { g.SetRenderState(-3); },
       {"SetRenderState(27, 1)"},
       1},
      {"the current handle or 0 applies nothing",
       [](IGraphics&) {},
       [](IGraphics& g) {
         // Set 1 is current from the start, so handle 1 is no change, and 0 names no set to switch
         // to. Neither call gives up the current handle.
         g.SetRenderState(1);
         g.SetRenderState(0);
       },
       {},
       1},
      {"SetAlphaFunc(0, 0, 0) changes only the reference",
       [](IGraphics&) {},
       [](IGraphics& g) { g.SetAlphaFunc(0, 0, 0); },
       {"SetRenderState(24, 0)"},
       0},
      {"SetZEnable(true, 0) leaves no set current, so set 1 applies again",
       [](IGraphics&) {},
       [](IGraphics& g) {
         // The last argument 0 aims the change at the current record instead of a registered set.
         // Set 1 keeps z off, so the following call finds one difference and sends state 7 back to
         // 0.
         g.SetZEnable(true, 0);
         g.SetRenderState(1);
       },
       {"SetRenderState(7, 1)", "SetRenderState(7, 0)"},
       1},
      {"SetColorOp on stage 2 does nothing",
       [](IGraphics&) {},
       [](IGraphics& g) {
         // Only stages 0 and 1 exist in a record. The handle argument is 0, yet the current handle
         // stays 1, so a stage out of range is turned away before the current set is given up.
         g.SetColorOp(2, 7, 2, 0, 0);
         g.SetAlphaOp(-1, 7, 2, 0, 0);
       },
       {},
       1},
      {"an equal value sends nothing and keeps the handle",
       [](IGraphics&) {},
       [](IGraphics& g) { g.SetZEnable(false, 0); },
       {},
       1},
      {"a change through the current handle stays on it",
       [](IGraphics&) {},
       [](IGraphics& g) {
         // Handle 1 is both named and current, so the change is stored in the set and sent to the
         // device at once.
         g.SetCullMode(3, 1);
         EXPECT_EQ(g.GetRenderState(1).cull_mode, 3);
       },
       {"SetRenderState(22, 3)"},
       1},
      {"a change to another set only writes that set",
       [&](IGraphics& g) { g.RegisterRenderState(no_blend); },
       [](IGraphics& g) {
         // The set registered in the setup is the second one and has handle 2. Set 1 stays
         // current, so nothing is sent and the current fill mode remains 3.
         g.SetFillMode(2, 2);
         EXPECT_EQ(g.GetRenderState(2).fill_mode, 2);
         EXPECT_EQ(g.GetCurrentRenderState().fill_mode, 3);
       },
       {},
       1},
      {"zero blend arguments leave their members",
       [](IGraphics&) {},
       [](IGraphics& g) {
         // The arguments are operation, source, destination and handle. With 0, 2, 0 only the
         // source factor moves, to 2, while the destination keeps its default of 6.
         g.SetBlendFunc(0, 2, 0, 0);
         EXPECT_EQ(g.GetCurrentRenderState().dest_blend, 6);
       },
       {"SetRenderState(19, 2)"},
       0},
      {"zero stage arguments leave their members",
       [](IGraphics&) {},
       [](IGraphics& g) { g.SetColorOp(1, 4, 0, 2, 0); },
       {"SetTextureStageState(1, 1, 4)", "SetTextureStageState(1, 3, 2)"},
       0},
      {"alpha stage setter",
       [](IGraphics&) {},
       [](IGraphics& g) { g.SetAlphaOp(0, 2, 2, 0, 0); },
       {"SetTextureStageState(0, 4, 2)", "SetTextureStageState(0, 5, 2)"},
       0},
      {"booleans go as 1 and 0",
       [](IGraphics&) {},
       [](IGraphics& g) {
         g.SetClipping(true, 0);
         g.SetAlphaTest(false, 0);
         g.SetAlphaBlend(false, 0);
       },
       {"SetRenderState(136, 1)", "SetRenderState(15, 0)", "SetRenderState(27, 0)"},
       0},
      {"ApplyRenderState leaves no set current",
       [](IGraphics&) {},
       [&](IGraphics& g) { g.ApplyRenderState(no_blend); },
       {"SetRenderState(27, 0)"},
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new graphics object for each case keeps registered sets and the current record from
    // leaking into the next one. The literal handles 1 and 2 depend on this.
    Destroy();
    Create();
    // The setup runs outside Sent, so its own calls are cleared before act is measured.
    c.setup(*graphics);
    EXPECT_EQ(Sent([&] { c.act(*graphics); }), c.sent);
    EXPECT_EQ(graphics->GetCurrentRenderStateHandle(), c.handle);
  }
}

TEST_F(RenderStatesTest, OutOfRangeHandlesReadSetOne) {
  // Gives set 1 a cull mode that the default record does not have. Without it, a getter that
  // answered a bad handle with a plain default record would pass as well.
  graphics->SetCullMode(2, 1);
  EXPECT_EQ(graphics->GetRenderState(1000).cull_mode, 2);
  EXPECT_EQ(graphics->GetRenderState(-1).cull_mode, 2);
}

TEST_F(RenderStatesTest, StageArgumentsGoOnlyWithOpsOtherThanDisable) {
  // Stage 0 sends its colour operation but not the changed argument. Stage 1 has a working alpha
  // operation, so it sends the operation and the first argument; its second argument is unchanged
  // and stays out.
  const RenderState r = With([](RenderState& s) {
    s.color_op[0] = 1;  // disable: its arguments stay unsent
    s.color_arg1[0] = 0;
    s.alpha_op[1] = 4;
    s.alpha_arg1[1] = 2;
  });
  EXPECT_EQ(Sent([&] { graphics->ApplyRenderState(r); }),
            (std::vector<std::string>{"SetTextureStageState(0, 1, 1)", "SetTextureStageState(1, 4, 4)",
                                      "SetTextureStageState(1, 5, 2)"}));
  // The record still took them.
  EXPECT_EQ(graphics->GetCurrentRenderState().color_arg1[0], 0);
}

TEST_F(RenderStatesTest, TheExtendedGroupGoesOnlyWhenEitherRecordHasIt) {
  RenderState lit = With([](RenderState& s) {
    s.lighting = true;
    s.shade_mode = 2;
  });
  // Neither record extended: the group stays unsent, though the record takes it.
  EXPECT_TRUE(Sent([&] { graphics->ApplyRenderState(lit); }).empty());
  // Going back sends nothing either, since neither the record left nor set 1 is extended.
  EXPECT_TRUE(Sent([&] { graphics->SetRenderState(1); }).empty());
  lit.extended = true;
  // The extended flag has no call of its own. It lets lighting and shade mode through, and both
  // are compared with set 1.
  EXPECT_EQ(Sent([&] { graphics->ApplyRenderState(lit); }),
            (std::vector<std::string>{"SetRenderState(137, 1)", "SetRenderState(9, 2)"}));
  // Leaving an extended record undoes the group.
  EXPECT_EQ(Sent([&] { graphics->SetRenderState(1); }),
            (std::vector<std::string>{"SetRenderState(137, 0)", "SetRenderState(9, 1)"}));
}

TEST_F(RenderStatesTest, MaterialAndPointSizeOfTheExtendedGroup) {
  // The colour splits into alpha FF, red 33, green 66 and blue 99 in hexadecimal. Divided by 255
  // these give 1.0, 0.2, 0.4 and 0.6, for example 51 / 255 = 0.2 for red.
  const RenderState r = With([](RenderState& s) {
    s.extended = true;
    s.diffuse = 0xFF336699;
    s.power = 4;
    s.point_size = 2.0f;
  });
  // The point size travels as the bit pattern of the float: 2.0f is 0x40000000, which prints as
  // 1073741824.
  EXPECT_EQ(Sent([&] { graphics->ApplyRenderState(r); }), std::vector<std::string>{"SetRenderState(154, 1073741824)"});
  const auto materials = Device().CallsOf<platform::SetMaterialCall>();
  // Diffuse and power both changed, yet one material call carries them, together with members left
  // at their defaults such as ambient. The assertion stops the test before the index below could
  // read an empty list.
  ASSERT_EQ(materials.size(), 1u);
  EXPECT_FLOAT_EQ(materials[0].material.diffuse.r, 0.2f);
  EXPECT_FLOAT_EQ(materials[0].material.diffuse.g, 0.4f);
  EXPECT_FLOAT_EQ(materials[0].material.diffuse.b, 0.6f);
  EXPECT_FLOAT_EQ(materials[0].material.diffuse.a, 1.0f);
  EXPECT_FLOAT_EQ(materials[0].material.ambient.r, 1.0f);
  EXPECT_FLOAT_EQ(materials[0].material.power, 4.0f);
}

TEST_F(RenderStatesTest, SamplerStatesGoPerStage) {
  const RenderState r = With([](RenderState& s) {
    s.min_filter[1] = 2;
    s.address_u[0] = 1;
  });
  // Calls go out by stage, so stage 0 comes first although the record was filled starting with
  // stage 1.
  EXPECT_EQ(Sent([&] { graphics->ApplyRenderState(r); }),
            (std::vector<std::string>{"SetSamplerState(0, 1, 1)", "SetSamplerState(1, 6, 2)"}));
}

// The record is not the device state: RestoreResources sets its own stage arguments and
// filters, the current record keeps claiming its defaults, and only differences are sent.
TEST_F(RenderStatesTest, AfterRestoreResourcesSetOneSendsNoStageArgument) {
  const int no_blend = graphics->RegisterRenderState(With([](RenderState& s) { s.alpha_blend = false; }));
  graphics->SetRenderState(no_blend);
  EXPECT_EQ(Sent([&] { graphics->SetRenderState(1); }), std::vector<std::string>{"SetRenderState(27, 1)"});
  const platform::DeviceState& device = Device().State();
  EXPECT_EQ(device.stage[0][platform::kTssColorArg1], 2u);  // texture, as RestoreResources left it
  EXPECT_EQ(device.stage[0][platform::kTssColorArg2], 0u);  // diffuse
  EXPECT_EQ(device.sampler[0][platform::kSampMinFilter], 2u);
  EXPECT_EQ(device.sampler[0][platform::kSampMipFilter], 1u);
  EXPECT_EQ(graphics->GetCurrentRenderState().color_arg1[0], 3);  // the record still claims TFACTOR
  EXPECT_EQ(device.render[platform::kRsShadeMode], 2u);           // Direct3D's default, Gouraud
}

TEST_F(RenderStatesTest, AfterAnExtendedGouraudRecordSetOneSendsFlat) {
  // The device already shades with 2, but the comparison is between records, and set 1 claims 1.
  // So entering sends 2 and leaving sends 1, which leaves the device on flat shading, a value it
  // did not have before.
  const RenderState three_d = With([](RenderState& s) {
    s.extended = true;
    s.shade_mode = 2;
  });
  EXPECT_EQ(Sent([&] { graphics->ApplyRenderState(three_d); }), std::vector<std::string>{"SetRenderState(9, 2)"});
  EXPECT_EQ(Sent([&] { graphics->SetRenderState(1); }), std::vector<std::string>{"SetRenderState(9, 1)"});
  EXPECT_EQ(Device().State().render[platform::kRsShadeMode], 1u);
}

TEST_F(RenderStatesTest, AStateChangeFlushesThePendingBatchFirst) {
  Frame(*graphics, [&] {
    graphics->DrawQuad(MakeQuad(0, 0));
    // Clearing after DrawQuad shows that the quad was still waiting: its draw must appear in the
    // log after this point. Had it gone out earlier, the search below would return the end, which
    // is not less than the state's position, and the test would fail.
    Device().ClearCalls();
    graphics->SetZEnable(true, 0);
  });
  const std::vector<std::string> printed = Printed();
  const auto draw = std::find(printed.begin(), printed.end(), "DrawIndexedPrimitive(4, 0, 0, 4, 0, 2)");
  const auto state = std::find(printed.begin(), printed.end(), "SetRenderState(7, 1)");
  ASSERT_NE(state, printed.end());
  EXPECT_LT(draw, state);
}

TEST_F(RenderStatesTest, SetOneTakesTheClippingFlagOfTheStartUp) {
  Destroy();
  GraphicsDesc desc;
  desc.clipping = true;
  Create(desc);
  EXPECT_TRUE(graphics->GetRenderState(1).clipping);
  EXPECT_FALSE(graphics->GetCurrentRenderState().clipping);
  // Set 1 no longer equals the defaults.
  const int defaults = graphics->RegisterRenderState(RenderState());
  EXPECT_GT(defaults, 1);
  // Moves the current handle away from 1, because applying the current set again sends nothing.
  graphics->SetRenderState(defaults);
  EXPECT_EQ(Sent([&] { graphics->SetRenderState(1); }), std::vector<std::string>{"SetRenderState(136, 1)"});
}

TEST_F(RenderStatesTest, WithoutADeviceSettersDoNothing) {
  window.SendClose();
  Device().ClearCalls();
  // With a device, this call and the next would leave handle 0. Here the handle stays 1, and
  // registering still works because it only compares records.
  graphics->SetZEnable(true, 0);
  graphics->ApplyRenderState(With([](RenderState& s) { s.alpha_ref = 9; }));
  graphics->SetRenderState(1000);
  EXPECT_TRUE(Device().Calls().empty());
  EXPECT_EQ(graphics->GetCurrentRenderStateHandle(), 1);
  EXPECT_EQ(graphics->RegisterRenderState(RenderState()), 1);
}

// Coverage alpha: while on, alpha blends apart from colour by the record's destination
// blend: inverse source alpha gives (one, inverse source alpha), one gives (zero, one),
// anything else the record's own factors; the operation is the record's.
TEST_F(RenderStatesTest, CoverageAlphaDerivesTheAlphaBlendFromEachRecord) {
  struct Row {
    const char* name;
    int op;
    int src;
    int dest;
    std::vector<std::string> on;
  };
  // The lists follow from what the device holds beforehand: alpha source 2 (one), destination 1
  // (zero), operation 1 (add). The first row derives source 2 and destination 6, so only 208 is
  // sent after the enabling 206. The second derives 1 and 2, so both factors go. The last derives
  // 2 and 1, which are already there, leaving only operation 3 to send.
  const Row rows[] = {
      {"alpha blending adds coverage", 1, 5, 6, {"SetRenderState(206, 1)", "SetRenderState(208, 6)"}},
      {"additive light leaves the coverage",
       1,
       5,
       2,
       {"SetRenderState(206, 1)", "SetRenderState(207, 1)", "SetRenderState(208, 2)"}},
      {"another blend keeps its own factors", 1, 9, 1, {"SetRenderState(206, 1)", "SetRenderState(207, 9)"}},
      {"reverse subtraction goes to the alpha operation too",
       3,
       5,
       6,
       {"SetRenderState(206, 1)", "SetRenderState(208, 6)", "SetRenderState(209, 3)"}},
      {"reverse-subtracted light",
       3,
       2,
       2,
       {"SetRenderState(206, 1)", "SetRenderState(207, 1)", "SetRenderState(208, 2)", "SetRenderState(209, 3)"}},
      {"a zero destination", 3, 2, 1, {"SetRenderState(206, 1)", "SetRenderState(209, 3)"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const int handle = graphics->RegisterRenderState(With([&](RenderState& r) {
      r.blend_op = row.op;
      r.src_blend = row.src;
      r.dest_blend = row.dest;
    }));
    graphics->SetRenderState(handle);
    // A copy, not a reference, since the device state changes during the toggles and is compared
    // with this snapshot afterwards.
    const platform::DeviceState never_on = Device().State();
    EXPECT_EQ(Sent([&] { graphics->SetCoverageAlpha(true); }), row.on);
    EXPECT_TRUE(graphics->GetCoverageAlpha());
    EXPECT_TRUE(Sent([&] { graphics->SetCoverageAlpha(true); }).empty());
    const std::vector<std::string> off = Sent([&] { graphics->SetCoverageAlpha(false); });
    ASSERT_FALSE(off.empty());
    EXPECT_EQ(off.front(), "SetRenderState(206, 0)");
    EXPECT_FALSE(graphics->GetCoverageAlpha());
    // Off, the device holds exactly what it held before: the next draws blend as before.
    EXPECT_EQ(Device().State().render, never_on.render);
    graphics->SetRenderState(1);
  }
}

TEST_F(RenderStatesTest, CoverageAlphaFollowsEveryRecordAppliedWhileOn) {
  const int additive = graphics->RegisterRenderState(With([](RenderState& r) { r.dest_blend = 2; }));
  const int subtracted = graphics->RegisterRenderState(With([](RenderState& r) {
    r.dest_blend = 2;
    r.blend_op = 3;
  }));
  // Turned on over set 1, this leaves the alpha factors at 2 and 6 with operation 1. The lists
  // below are differences from that point, each building on the one before.
  graphics->SetCoverageAlpha(true);
  EXPECT_EQ(Sent([&] { graphics->SetRenderState(additive); }),
            (std::vector<std::string>{"SetRenderState(20, 2)", "SetRenderState(207, 1)", "SetRenderState(208, 2)"}));
  // Only what changed: the factors hold, the operation moves.
  EXPECT_EQ(Sent([&] { graphics->SetRenderState(subtracted); }),
            (std::vector<std::string>{"SetRenderState(171, 3)", "SetRenderState(209, 3)"}));
  EXPECT_EQ(Sent([&] { graphics->SetBlendFunc(1, 0, 6, 0); }),
            (std::vector<std::string>{"SetRenderState(171, 1)", "SetRenderState(20, 6)", "SetRenderState(207, 2)",
                                      "SetRenderState(208, 6)", "SetRenderState(209, 1)"}));
  // A change that leaves the blend alone sends no alpha state.
  EXPECT_EQ(Sent([&] { graphics->SetZEnable(true, 0); }), std::vector<std::string>{"SetRenderState(7, 1)"});
}

TEST_F(RenderStatesTest, EachCoverageToggleFlushesThePendingBatchFirst) {
  // The order matters: the second round needs coverage still on from the first, so that turning it
  // off is a real change.
  for (const bool on : {true, false}) {
    SCOPED_TRACE(on);
    Frame(*graphics, [&] {
      graphics->DrawQuad(MakeQuad(0, 0));
      Device().ClearCalls();
      graphics->SetCoverageAlpha(on);
    });
    const std::vector<std::string> printed = Printed();
    const auto draw = std::find(printed.begin(), printed.end(), "DrawIndexedPrimitive(4, 0, 0, 4, 0, 2)");
    const auto state =
        std::find(printed.begin(), printed.end(), on ? "SetRenderState(206, 1)" : "SetRenderState(206, 0)");
    ASSERT_NE(draw, printed.end());
    ASSERT_NE(state, printed.end());
    EXPECT_LT(draw, state);
  }
}

TEST_F(RenderStatesTest, AResetTurnsCoverageAlphaOff) {
  // A destination of 2 moves both alpha factors away from their start values, to 1 and 2, so the
  // values checked after the reset cannot simply be left over.
  graphics->SetRenderState(graphics->RegisterRenderState(With([](RenderState& r) { r.dest_blend = 2; })));
  graphics->SetCoverageAlpha(true);
  // The loss is only reported here; the next BeginScene is where the engine meets it and resets
  // the device.
  Device().SimulateLoss(platform::DeviceResult::DeviceNotReset);
  graphics->BeginScene(nullptr);
  graphics->EndScene();
  EXPECT_FALSE(graphics->GetCoverageAlpha());
  const auto& render = Device().State().render;
  EXPECT_EQ(render[platform::kRsSeparateAlphaBlendEnable], 0u);
  EXPECT_EQ(render[platform::kRsSrcBlendAlpha], 2u);
  EXPECT_EQ(render[platform::kRsDestBlendAlpha], 1u);
  EXPECT_EQ(render[platform::kRsBlendOpAlpha], 1u);
  // Turned on again over set 1, which the reset applied, the engine knows what the device holds.
  EXPECT_EQ(Sent([&] { graphics->SetCoverageAlpha(true); }),
            (std::vector<std::string>{"SetRenderState(206, 1)", "SetRenderState(208, 6)"}));
}

TEST(RenderStateTest, RecordsAreEqualOnlyWhenEveryMemberIs) {
  // Each entry changes one member to a value other than its default, or the inequality checks
  // below would fail. A member added to the record needs an entry here, since nothing else in this
  // test would notice that the comparison skips it.
  const std::vector<std::function<void(RenderState&)>> changes = {
      [](RenderState& r) { r.z_enable = true; },
      [](RenderState& r) { r.fill_mode = 2; },
      [](RenderState& r) { r.cull_mode = 2; },
      [](RenderState& r) { r.clipping = true; },
      [](RenderState& r) { r.alpha_test = false; },
      [](RenderState& r) { r.alpha_func = 8; },
      [](RenderState& r) { r.alpha_ref = 0; },
      [](RenderState& r) { r.alpha_blend = false; },
      [](RenderState& r) { r.blend_op = 2; },
      [](RenderState& r) { r.src_blend = 2; },
      [](RenderState& r) { r.dest_blend = 2; },
      [](RenderState& r) { r.color_op[1] = 4; },
      [](RenderState& r) { r.color_arg1[0] = 2; },
      [](RenderState& r) { r.color_arg2[1] = 2; },
      [](RenderState& r) { r.alpha_op[0] = 2; },
      [](RenderState& r) { r.alpha_arg1[1] = 2; },
      [](RenderState& r) { r.alpha_arg2[0] = 0; },
      [](RenderState& r) { r.extended = true; },
      [](RenderState& r) { r.z_write = false; },
      [](RenderState& r) { r.fog = true; },
      [](RenderState& r) { r.normalize_normals = true; },
      [](RenderState& r) { r.specular = true; },
      [](RenderState& r) { r.lighting = true; },
      [](RenderState& r) { r.shade_mode = 2; },
      [](RenderState& r) { r.diffuse = 0; },
      [](RenderState& r) { r.ambient = 0; },
      [](RenderState& r) { r.specular_color = 1; },
      [](RenderState& r) { r.emissive = 1; },
      [](RenderState& r) { r.power = 1; },
      [](RenderState& r) { r.point_size = 2; },
      [](RenderState& r) { r.address_u[1] = 1; },
      [](RenderState& r) { r.address_v[0] = 1; },
      [](RenderState& r) { r.mip_filter[1] = 1; },
      [](RenderState& r) { r.mag_filter[0] = 1; },
      [](RenderState& r) { r.min_filter[1] = 2; },
  };
  EXPECT_TRUE(RenderState() == RenderState());
  for (size_t i = 0; i < changes.size(); ++i) {
    SCOPED_TRACE(i);
    const RenderState changed = With(changes[i]);
    EXPECT_FALSE(changed == RenderState());
    EXPECT_TRUE(changed != RenderState());
    // Two records built separately with the same change must be equal, so a comparison that fails
    // for every changed record is caught too.
    EXPECT_TRUE(changed == With(changes[i]));
  }
}

}  // namespace
}  // namespace zant::test
