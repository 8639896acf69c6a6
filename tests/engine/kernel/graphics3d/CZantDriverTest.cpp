/*
 * Checks how the bridge driver turns library calls into engine graphics calls. A typical test
 * begins a scene, sets a material, draws a primitive list and then reads what the recording double
 * kept: render states in applied, batches with their vertex bytes in draws, and call names in
 * calls. Render states and transforms are sent with a draw, so tests on them must draw before they
 * look, while lights, the viewport and texture slots react at once. Later tests cover texture
 * lifetime, resets, features, shaders and textures loaded by name.
 */
#include <cstring>

#include "BridgeFixture.h"
#include "support/MemoryFileSystem.h"
#include "support/TestImages.h"

namespace zant::test {
namespace {

using irr::u16;
using irr::u32;
using irr::video::S3DVertex;
using irr::video::SMaterial;
using ZantDriverTest = BridgeFixture;

// The bridge vertices a draw sent, as (x, y, z, nx, ny, nz, u, v).
std::vector<irr::video::ZantBridgeVertex> DrawnBridgeVertices(const RecordedDraw& draw) {
  // At the 32 bytes a vertex the buffer is created with, a one-triangle draw of 96 bytes gives
  // three vertices.
  std::vector<irr::video::ZantBridgeVertex> vertices(draw.vertices.size() / sizeof(irr::video::ZantBridgeVertex));
  // Skipped for an empty draw, where both pointers may be null.
  if (!vertices.empty()) std::memcpy(vertices.data(), draw.vertices.data(), draw.vertices.size());
  return vertices;
}

// Expects the draw to be unrolled through its indices: drawn[i] equals source[indices[i]], so
// shared vertices appear once for each use. Floats are compared exactly because they are only
// copied. A failed ASSERT leaves this helper but not the test that called it.
void ExpectGather(const std::vector<irr::video::ZantBridgeVertex>& drawn, const std::vector<S3DVertex>& source,
                  const std::vector<u32>& indices) {
  ASSERT_EQ(drawn.size(), indices.size());
  for (size_t i = 0; i < indices.size(); ++i) {
    const S3DVertex& v = source[indices[i]];
    const irr::video::ZantBridgeVertex& d = drawn[i];
    ASSERT_EQ(d.x, v.Pos.X) << i;
    ASSERT_EQ(d.y, v.Pos.Y) << i;
    ASSERT_EQ(d.z, v.Pos.Z) << i;
    ASSERT_EQ(d.nx, v.Normal.X) << i;
    ASSERT_EQ(d.ny, v.Normal.Y) << i;
    ASSERT_EQ(d.nz, v.Normal.Z) << i;
    ASSERT_EQ(d.u, v.TCoords.X) << i;
    ASSERT_EQ(d.v, v.TCoords.Y) << i;
  }
}

// --- Material → render state.

struct MaterialCase {
  const char* name;
  // Changes a default material, so a case names just the fields it is about.
  std::function<void(SMaterial&)> set;
  std::function<void(RenderState&)> expect;  // applied to beginScene's copy
};

// Joins the bridge fixture with a parameter, since TestWithParam alone would not provide the
// device and the recording graphics.
class ZantDriverMaterialTest : public BridgeFixture, public ::testing::WithParamInterface<MaterialCase> {};

TEST_P(ZantDriverMaterialTest, WritesTheRenderState) {
  graphics.current.z_enable = true;  // so that "unchanged" is seen
  graphics.current.alpha_test = false;
  // No case changes this field, so the 7 has to come through the driver untouched.
  graphics.current.color_op[0] = 7;
  SMaterial material;
  GetParam().set(material);
  // Starts from the state current before the scene, so every field not overwritten below is
  // expected to survive the material.
  RenderState expected = graphics.current;
  expected.extended = true;
  expected.ambient = material.AmbientColor.color;
  expected.diffuse = material.DiffuseColor.color;
  expected.specular_color = material.SpecularColor.color;
  expected.emissive = material.EmissiveColor.color;
  expected.power = material.Shininess;
  expected.fill_mode = 3;
  // Gouraud shading gives 2 and flat shading 1, read from the material under test.
  expected.shade_mode = material.GouraudShading ? 2 : 1;
  expected.lighting = material.Lighting;
  // From here to the blend function the values are those of a default material: z write on, back
  // faces culled, blending enabled.
  expected.z_write = true;
  expected.cull_mode = 3;
  expected.alpha_blend = true;
  expected.SetBlendFunc(1, 5, 6);
  // Runs last so that a case can override the defaults above; "no culling", for instance, turns
  // cull_mode from 3 into 1.
  GetParam().expect(expected);

  driver().beginScene();
  driver().setMaterial(material);
  auto vertices = NumberedVertices(3);
  const u16 indices[] = {0, 1, 2};
  driver().drawVertexPrimitiveList(vertices.data(), 3, indices, 1);
  // One draw applies the state once. The whole state is then compared, so a side effect on an
  // unrelated field fails the case too.
  ASSERT_EQ(graphics.applied.size(), 1u);
  EXPECT_TRUE(graphics.applied[0] == expected) << GetParam().name;
}

// Each row pairs a material change with its effect on the expected state. The combined rows fix
// precedence: wireframe wins over point cloud (2, not 1), and front culling wins over back culling
// (2, not 3). "z other keeps" expects no change, so z_enable stays at the true set before the
// scene.
const MaterialCase kZantMaterialCases[] = {
    {"wireframe", [](SMaterial& m) { m.Wireframe = true; }, [](RenderState& s) { s.fill_mode = 2; }},
    {"point cloud", [](SMaterial& m) { m.PointCloud = true; }, [](RenderState& s) { s.fill_mode = 1; }},
    {"wireframe and point cloud", [](SMaterial& m) { m.Wireframe = m.PointCloud = true; },
     [](RenderState& s) { s.fill_mode = 2; }},
    {"solid", [](SMaterial&) {}, [](RenderState& s) { s.fill_mode = 3; }},
    {"gouraud", [](SMaterial& m) { m.GouraudShading = true; }, [](RenderState& s) { s.shade_mode = 2; }},
    {"flat", [](SMaterial& m) { m.GouraudShading = false; }, [](RenderState& s) { s.shade_mode = 1; }},
    {"z never", [](SMaterial& m) { m.ZBuffer = 0; }, [](RenderState& s) { s.z_enable = false; }},
    {"z less-equal", [](SMaterial& m) { m.ZBuffer = 1; }, [](RenderState& s) { s.z_enable = true; }},
    {"z equal", [](SMaterial& m) { m.ZBuffer = 2; }, [](RenderState& s) { s.z_enable = true; }},
    {"z other keeps", [](SMaterial& m) { m.ZBuffer = 3; }, [](RenderState&) {}},
    {"z write solid", [](SMaterial& m) { m.ZWriteEnable = true; }, [](RenderState& s) { s.z_write = true; }},
    {"z write off", [](SMaterial& m) { m.ZWriteEnable = false; }, [](RenderState& s) { s.z_write = false; }},
    {"front culling", [](SMaterial& m) { m.FrontfaceCulling = true; }, [](RenderState& s) { s.cull_mode = 2; }},
    {"front and back culling", [](SMaterial& m) { m.FrontfaceCulling = m.BackfaceCulling = true; },
     [](RenderState& s) { s.cull_mode = 2; }},
    {"back culling", [](SMaterial& m) { m.BackfaceCulling = true; }, [](RenderState& s) { s.cull_mode = 3; }},
    {"no culling", [](SMaterial& m) { m.BackfaceCulling = false; }, [](RenderState& s) { s.cull_mode = 1; }},
    {"colours and shininess",
     [](SMaterial& m) {
       // Each colour has different bytes, so swapped fields or channels would show.
       m.AmbientColor = 0x11223344;
       m.DiffuseColor = 0x55667788;
       m.SpecularColor = 0x99AABBCC;
       m.EmissiveColor = 0xDDEEFF00;
       m.Shininess = 12.5f;
       m.Lighting = false;
     },
     [](RenderState& s) {
       s.ambient = 0x11223344;
       s.diffuse = 0x55667788;
       s.specular_color = 0x99AABBCC;
       s.emissive = 0xDDEEFF00;
       s.power = 12.5f;
       s.lighting = false;
     }},
};

INSTANTIATE_TEST_SUITE_P(Fields, ZantDriverMaterialTest, ::testing::ValuesIn(kZantMaterialCases));

// z write by material type: only the solid renderer writes states, so the types are read
// through setBasicRenderStates directly.
TEST_F(ZantDriverTest, ZWriteFollowsTheMaterialType) {
  // Of the types listed, only 0 and 14 keep z write on.
  const std::pair<int, bool> cases[] = {{0, true}, {12, false}, {13, false}, {14, true}, {15, false}, {16, false}};
  for (const auto& [type, z_write] : cases) {
    SMaterial material;
    // The material asks for z write each time, so a false result comes from the type alone.
    material.ZWriteEnable = true;
    material.MaterialType = static_cast<irr::video::E_MATERIAL_TYPE>(type);
    // Called without a scene or a draw; the result is read from the driver's own state rather than
    // from the recorder.
    driver().setBasicRenderStates(material, material, false);
    EXPECT_EQ(driver().GetZantRenderState().z_write, z_write) << type;
  }
}

// --- The 3D state.

class CountingRenderer : public irr::video::IMaterialRenderer {
public:
  // Counts how often the driver activates and leaves this renderer, which shows when it takes a
  // material as changed.
  int set = 0, unset = 0;
  void OnSetMaterial(const SMaterial&, const SMaterial&, bool, irr::video::IMaterialRendererServices*) override {
    ++set;
  }
  void OnUnsetMaterial() override { ++unset; }
};

TEST_F(ZantDriverTest, TheFirstDrawOfASceneSendsTheCameraAgainThenReusesTheState) {
  auto vertices = NumberedVertices(3);
  const u16 indices[] = {0, 1, 2};
  irr::core::matrix4 view;
  view.setTranslation({1, 2, 3});
  // Set before the scene and before the calls are cleared, so the SetTransform calls seen later
  // come from the draw itself.
  driver().setTransform(irr::video::ETS_VIEW, view);
  driver().beginScene();
  graphics.calls.clear();

  auto* renderer = new CountingRenderer;
  const irr::s32 type = driver().addMaterialRenderer(renderer);
  // The driver took its own reference in addMaterialRenderer, so the raw pointer stays usable for
  // the counters below.
  renderer->drop();
  SMaterial material;
  material.MaterialType = static_cast<irr::video::E_MATERIAL_TYPE>(type);
  driver().setMaterial(material);
  driver().drawVertexPrimitiveList(vertices.data(), 3, indices, 1);
  // The first draw sends all three matrices again, though nothing changed them since beginScene.
  EXPECT_EQ(graphics.CallsStartingWith("SetTransform"),
            (std::vector<std::string>{"SetTransform(1)", "SetTransform(2)", "SetTransform(3)"}));
  // Index 1 carries the view matrix, compared bit for bit with the one set above.
  EXPECT_EQ(std::memcmp(graphics.transforms[1].back().m, view.pointer(), sizeof(float) * 16), 0);
  EXPECT_TRUE(graphics.applied.back().extended);
  EXPECT_EQ(renderer->set, 1);

  // Same scene and same material: the second draw must send neither transforms nor a new renderer
  // activation.
  graphics.calls.clear();
  driver().drawVertexPrimitiveList(vertices.data(), 3, indices, 1);
  EXPECT_TRUE(graphics.CallsStartingWith("SetTransform").empty());
  EXPECT_EQ(renderer->set, 1);  // unchanged material

  // A default material has another type, so the driver must leave the counting renderer before it
  // draws.
  SMaterial solid;
  driver().setMaterial(solid);
  driver().drawVertexPrimitiveList(vertices.data(), 3, indices, 1);
  EXPECT_EQ(renderer->unset, 1);  // type changed
  EXPECT_EQ(graphics.draws.size(), 3u);
}

// The state from the last material that had a renderer stays in force. The second material is not
// wireframe, so its own state would give fill_mode 3; the 2 read at the end is left over from the
// first.
TEST_F(ZantDriverTest, AMaterialWithoutRendererKeepsTheStateAndStillDraws) {
  auto vertices = NumberedVertices(3);
  const u16 indices[] = {0, 1, 2};
  driver().beginScene();
  SMaterial solid;
  solid.Wireframe = true;
  driver().setMaterial(solid);
  driver().drawVertexPrimitiveList(vertices.data(), 3, indices, 1);
  SMaterial alpha;
  alpha.MaterialType = irr::video::EMT_TRANSPARENT_ALPHA_CHANNEL;
  driver().setMaterial(alpha);
  driver().drawVertexPrimitiveList(vertices.data(), 3, indices, 1);
  ASSERT_EQ(graphics.draws.size(), 2u);
  EXPECT_EQ(graphics.applied.back().fill_mode, 2);
}

// --- Draws.

TEST_F(ZantDriverTest, MakesOneVertexBufferOfBridgeVertices) {
  // Room for 4000 vertices of 32 bytes. One fill takes 1333 whole triangles, which is 3999
  // vertices, and leaves the last place unused.
  EXPECT_EQ(graphics.CallsStartingWith("CreateVertexBuffer"),
            (std::vector<std::string>{"CreateVertexBuffer(4000, 32, 0x112)"}));
  // This limits the primitives of one call, not of one fill: 4000 triangles are accepted and split
  // into chunks.
  EXPECT_EQ(driver().getMaximalPrimitiveCount(), 4000u);
}

// A triangle count and the batches it must be split into.
struct DrawCase {
  const char* name;
  u32 triangles;
  std::vector<int> chunks;  // DrawBuffers counts; empty: nothing drawn
};

class ZantDriverDrawTest : public BridgeFixture, public ::testing::WithParamInterface<DrawCase> {};

TEST_P(ZantDriverDrawTest, DrawsInChunksThatFitTheBuffer) {
  const DrawCase& c = GetParam();
  // More vertices than the buffer holds, which is allowed because only indexed vertices are copied
  // into it. Above 5000 indices the sequence wraps: index 5000 names vertex 0 again.
  const u32 vertex_count = 5000;
  auto vertices = NumberedVertices(vertex_count);
  auto indices = SequentialIndices(c.triangles, vertex_count);
  driver().beginScene();
  // Drops what creation and beginScene recorded, so the counts below belong to this draw alone.
  graphics.calls.clear();
  driver().drawVertexPrimitiveList(vertices.data(), vertex_count, indices.data(), c.triangles);

  std::vector<int> counts;
  for (const RecordedDraw& draw : graphics.draws) counts.push_back(draw.batch.count);
  EXPECT_EQ(counts, c.chunks);
  // One triangle over the maximum refuses the whole call: nothing is drawn, the counter stays at 0
  // and an error gives both numbers.
  if (c.chunks.empty()) {
    EXPECT_EQ(driver().getPrimitiveCountDrawn(), 0u);
    EXPECT_TRUE(Logged("Error", "Could not draw triangles, too many primitives(4001), maximum is 4000."));
    return;
  }
  EXPECT_EQ(driver().getPrimitiveCountDrawn(), c.triangles);
  // The state goes once, before the first chunk; each chunk locks the whole buffer.
  ASSERT_FALSE(graphics.calls.empty());
  const auto first_apply = std::find(graphics.calls.begin(), graphics.calls.end(), "ApplyRenderState");
  const auto first_lock = std::find(graphics.calls.begin(), graphics.calls.end(), "Lock(0, 0)");
  // Order matters as well as number: the state must be applied before the first lock of the
  // buffer.
  EXPECT_LT(first_apply, first_lock);
  EXPECT_EQ(graphics.CallsStartingWith("ApplyRenderState").size(), 1u);
  EXPECT_EQ(graphics.CallsStartingWith("Lock(0, 0)").size(), c.chunks.size());
  EXPECT_EQ(graphics.CallsStartingWith("Unlock").size(), c.chunks.size());

  // The chunks are joined again in drawing order, so a triangle lost, repeated or moved at a chunk
  // border fails the comparison.
  std::vector<irr::video::ZantBridgeVertex> drawn;
  for (const RecordedDraw& draw : graphics.draws) {
    auto part = DrawnBridgeVertices(draw);
    drawn.insert(drawn.end(), part.begin(), part.end());
    EXPECT_EQ(draw.batch.vertices, driver().GetVertexBuffer());
    // Vertices are already unrolled, so the batch carries no index buffer.
    EXPECT_FALSE(draw.batch.indices);
    EXPECT_EQ(draw.batch.kind, 1);
    EXPECT_EQ(draw.batch.first_quad, 0);
    EXPECT_FALSE(draw.batch.texture0);
    EXPECT_FALSE(draw.batch.texture1);
    EXPECT_EQ(draw.batch.render_state, 0);
  }
  ExpectGather(drawn, vertices, std::vector<u32>(indices.begin(), indices.end()));
}

// The cases sit on the borders: 1333 just fits, 1334 spills one triangle into a second chunk, 4000
// is 3 × 1333 + 1, and 4001 is past the maximum.
INSTANTIATE_TEST_SUITE_P(Counts, ZantDriverDrawTest,
                         ::testing::Values(DrawCase{"one", 1, {1}}, DrawCase{"full", 1333, {1333}},
                                           DrawCase{"one over", 1334, {1333, 1}},
                                           DrawCase{"most", 4000, {1333, 1333, 1333, 1}},
                                           DrawCase{"too many", 4001, {}}));

TEST_F(ZantDriverTest, NothingIsDrawnWithoutVerticesOrForStripsButPrimitivesCount) {
  auto vertices = NumberedVertices(4);
  const u16 indices[] = {0, 1, 2, 3};
  driver().beginScene();
  // Zero vertices: nothing reaches the graphics, yet the one primitive asked for is counted.
  driver().drawVertexPrimitiveList(vertices.data(), 0, indices, 1);
  EXPECT_EQ(driver().getPrimitiveCountDrawn(), 1u);
  // A strip of two triangles is not drawn either, but raises the counter from 1 to 3.
  driver().drawVertexPrimitiveList(vertices.data(), 4, indices, 2, irr::video::EVT_STANDARD,
                                   irr::scene::EPT_TRIANGLE_STRIP);
  EXPECT_EQ(driver().getPrimitiveCountDrawn(), 3u);
  EXPECT_TRUE(graphics.draws.empty());
}

TEST_F(ZantDriverTest, DropsTrianglesWithAnIndexPastTheVertices) {
  auto vertices = NumberedVertices(4);
  // With four vertices the valid indices are 0 to 3, so the middle triangle (1, 4, 3) is bad
  // because of its 4.
  const u16 indices[] = {0, 1, 2, 1, 4, 3, 3, 2, 1};
  driver().beginScene();
  driver().drawVertexPrimitiveList(vertices.data(), 4, indices, 3);
  ASSERT_EQ(graphics.draws.size(), 1u);
  EXPECT_EQ(graphics.draws[0].batch.count, 2);
  // The bad triangle is removed whole and the next one moves up, leaving six vertices with no gap.
  ExpectGather(DrawnBridgeVertices(graphics.draws[0]), vertices, {0, 1, 2, 3, 2, 1});
  // The counter holds the three triangles requested, not the two drawn.
  EXPECT_EQ(driver().getPrimitiveCountDrawn(), 3u);
  EXPECT_EQ(log->Lines("Debug").size(), 1u);
}

TEST_F(ZantDriverTest, ReadsTwoTextureVerticesAnd32BitIndices) {
  std::vector<irr::video::S3DVertex2TCoords> wide;
  // The second texture coordinate is (9, 9) throughout, so reading the wrong pair, or stepping by
  // the size of a plain vertex, would not match.
  for (const S3DVertex& v : NumberedVertices(70000))
    wide.emplace_back(v.Pos, v.Normal, v.Color, v.TCoords, irr::core::vector2df(9, 9));
  // Two of these do not fit 16 bits: cut short, 69999 would become 4463 and 65536 would become 0,
  // and other vertices would be drawn.
  const u32 indices[] = {69999, 0, 65536};
  driver().beginScene();
  driver().drawVertexPrimitiveList(wide.data(), 70000, indices, 1, irr::video::EVT_2TCOORDS, irr::scene::EPT_TRIANGLES,
                                   irr::video::EIT_32BIT);
  ASSERT_EQ(graphics.draws.size(), 1u);
  ExpectGather(DrawnBridgeVertices(graphics.draws[0]), NumberedVertices(70000), {69999, 0, 65536});
}

// --- Lights and viewport.

TEST_F(ZantDriverTest, SetsFourLightsAtMostAndDisablesThemAll) {
  irr::video::SLight light;
  // The fifth light gets no SetLight call, as the slots run from 0 to 3.
  for (int i = 0; i < 5; ++i) driver().addDynamicLight(light);
  EXPECT_EQ(graphics.CallsStartingWith("SetLight"),
            (std::vector<std::string>{"SetLight(0, 1)", "SetLight(1, 1)", "SetLight(2, 1)", "SetLight(3, 1)"}));
  driver().deleteAllDynamicLights();
  EXPECT_EQ(graphics.CallsStartingWith("DisableLight"),
            (std::vector<std::string>{"DisableLight(0)", "DisableLight(1)", "DisableLight(2)", "DisableLight(3)"}));
  EXPECT_EQ(driver().getDynamicLightCount(), 0u);
}

TEST_F(ZantDriverTest, LightTypesAndFieldsBecomeEngineLights) {
  // The last entry is the enumeration's end marker rather than a light, and falls back to 1 like a
  // point light.
  const std::pair<int, int> types[] = {{irr::video::ELT_POINT, 1},
                                       {irr::video::ELT_SPOT, 2},
                                       {irr::video::ELT_DIRECTIONAL, 3},
                                       {irr::video::ELT_COUNT, 1}};
  for (const auto& [type, expected] : types) {
    irr::video::SLight light;
    light.Type = static_cast<irr::video::E_LIGHT_TYPE>(type);
    light.DiffuseColor = irr::video::SColorf(0.5f, 0.25f, 1.0f, 1.0f);
    light.Direction = {0.1f, 0.2f, 0.3f};
    light.Radius = 42.0f;
    // Frees the slots before each case, so the limit of four never decides the outcome.
    driver().deleteAllDynamicLights();
    driver().addDynamicLight(light);
    ASSERT_FALSE(graphics.lights.empty());
    const LightDesc& desc = graphics.lights.back();
    EXPECT_EQ(desc.type, expected) << type;
    // The red and blue parts differ (0.5 and 1.0), so exchanged channels would be noticed.
    EXPECT_EQ(desc.diffuse[0], 0.5f);
    EXPECT_EQ(desc.diffuse[2], 1.0f);
    EXPECT_EQ(desc.direction[2], 0.3f);
    // The library's radius is handed on as the engine's range.
    EXPECT_EQ(desc.range, 42.0f);
  }
}

TEST_F(ZantDriverTest, TheViewportKeepsWidthAndHeightInItsLowerRightFields) {
  // The corners (10, 20) and (110, 220) give a width of 100 and a height of 200.
  driver().setViewPort(irr::core::rect<irr::s32>(10, 20, 110, 220));
  EXPECT_EQ(graphics.CallsStartingWith("SetViewport"), (std::vector<std::string>{"SetViewport(10, 20, 100, 200)"}));
  // The stored rectangle holds that size where the lower right corner would be: 100, 200 instead
  // of 110, 220. Code that reads getViewPort must not treat these fields as a corner.
  EXPECT_EQ(driver().getViewPort(), irr::core::rect<irr::s32>(10, 20, 100, 200));
}

// --- Textures in materials.

TEST_F(ZantDriverTest, AForeignTextureIsRefusedAndTheCurrentOneStays) {
  auto* mine = new WrapperTexture(graphics.CreateTexture(4, 4));
  auto* foreign = new ForeignTexture;
  SMaterial material;
  material.setTexture(0, mine);
  driver().setMaterial(material);
  material.setTexture(0, foreign);
  // The refusal is logged, and the slot keeps its previous texture instead of becoming empty.
  driver().setMaterial(material);
  EXPECT_TRUE(Logged("Error", "Fatal Error: Tried to set a texture not owned by this driver."));
  EXPECT_EQ(driver().GetCurrentTexture(0), mine);
  // Empties the slot so that the driver gives up its reference before the test drops its own.
  material.setTexture(0, nullptr);
  driver().setMaterial(material);
  mine->drop();
  foreign->drop();
}

TEST_F(ZantDriverTest, ADrawCarriesTheWrappedEngineTexture) {
  texture_ptr engine_texture = graphics.CreateTexture(4, 4);
  auto* wrapper = new WrapperTexture(engine_texture);
  SMaterial material;
  material.setTexture(0, wrapper);
  auto vertices = NumberedVertices(3);
  const u16 indices[] = {0, 1, 2};
  driver().beginScene();
  driver().setMaterial(material);
  driver().drawVertexPrimitiveList(vertices.data(), 3, indices, 1);
  ASSERT_EQ(graphics.draws.size(), 1u);
  // The batch holds the engine texture itself, not the library wrapper around it.
  EXPECT_EQ(graphics.draws[0].batch.texture0, engine_texture);
  // The slot still holds a reference, so the wrapper lives until the default material on the next
  // line empties it.
  wrapper->drop();
  driver().setMaterial(SMaterial());
}

// A texture its owner lets go of while it is current lives on until it leaves its slot.
TEST_F(ZantDriverTest, ACurrentTextureOutlivesItsOwnersRelease) {
  texture_ptr engine_texture = graphics.CreateTexture(4, 4);
  auto* wrapper = new WrapperTexture(engine_texture);
  // The count before the driver has seen the wrapper, against which the slot's extra reference is
  // measured.
  const int start = wrapper->getReferenceCount();
  SMaterial material;
  material.setTexture(0, wrapper);
  driver().setMaterial(material);
  material.setTexture(0, nullptr);  // the material no longer holds it either
  // Paired grab and drop change nothing in total; the one extra reference expected next is the
  // slot's.
  wrapper->grab();
  wrapper->drop();
  EXPECT_EQ(wrapper->getReferenceCount(), start + 1);

  // Drawn after a foreign texture keeps the slot: no freed memory is read (ASan).
  auto* foreign = new ForeignTexture;
  SMaterial later;
  later.setTexture(0, foreign);
  wrapper->grab();
  wrapper->drop();  // as its owner would, once
  auto vertices = NumberedVertices(3);
  const u16 indices[] = {0, 1, 2};
  driver().beginScene();
  // The foreign texture is refused, so the wrapper stays current and the draw below still carries
  // its engine texture.
  driver().setMaterial(later);
  driver().drawVertexPrimitiveList(vertices.data(), 3, indices, 1);
  ASSERT_EQ(graphics.draws.size(), 1u);
  EXPECT_EQ(graphics.draws[0].batch.texture0, engine_texture);

  // A resize to the same size still empties the texture slots, which takes the count back to its
  // start.
  driver().OnResize(irr::core::dimension2d<irr::u32>(800, 600));
  EXPECT_EQ(wrapper->getReferenceCount(), start);
  EXPECT_EQ(driver().GetCurrentTexture(0), nullptr);
  wrapper->drop();
  foreign->drop();
}

TEST_F(ZantDriverTest, ARemovedDriverTextureStaysWhileCurrent) {
  irr::video::IImage* image = driver().createImage(irr::video::ECF_A8R8G8B8, {2, 2});
  irr::video::ITexture* texture = driver().addTexture("removed", image);
  image->drop();
  ASSERT_NE(texture, nullptr);
  SMaterial material;
  material.setTexture(0, texture);
  driver().setMaterial(material);
  // Clears only this copy of the material; the driver's slot is untouched until the next
  // setMaterial.
  material.setTexture(0, nullptr);
  // Takes the texture out of the driver's list and gives up the list's reference, leaving the slot
  // as sole holder.
  driver().removeTexture(texture);
  EXPECT_EQ(texture->getReferenceCount(), 1);  // the slot's
  // Reads through the pointer to show that the object is still alive after its removal.
  EXPECT_EQ(texture->getName().getPath(), "removed");
  // From here on the texture pointer must not be used.
  driver().setMaterial(material);  // the slot changes: the last reference goes
  EXPECT_EQ(driver().GetCurrentTexture(0), nullptr);
}

// --- Everything else.

TEST_F(ZantDriverTest, RendersToNoTarget) {
  auto* foreign = new ForeignTexture;
  // The overloads for a texture, for a built-in target and for a list of targets must each answer
  // false; the list is empty.
  EXPECT_FALSE(driver().setRenderTarget(foreign));
  EXPECT_FALSE(driver().setRenderTarget(irr::video::ERT_FRAME_BUFFER));
  irr::core::array<irr::video::IRenderTarget> targets;
  EXPECT_FALSE(driver().setRenderTarget(targets));
  foreign->drop();
}

TEST_F(ZantDriverTest, ResizeResetsAndLogs) {
  EXPECT_STREQ(driver().getName(), L"Zant");
  driver().OnResize(irr::core::dimension2d<irr::u32>(1024, 768));
  EXPECT_TRUE(Logged("Message", "Resetting Zant device."));
  EXPECT_EQ(driver().getScreenSize(), irr::core::dimension2d<irr::u32>(1024, 768));
  // Still true after the resize, so the driver reports itself as ready.
  EXPECT_TRUE(driver().checkDriverReset());
}

TEST_F(ZantDriverTest, AfterADeviceResetTheNextFrameDraws) {
  auto vertices = NumberedVertices(3);
  const u16 indices[] = {0, 1, 2};
  driver().beginScene();
  driver().drawVertexPrimitiveList(vertices.data(), 3, indices, 1);
  // The size is unchanged, but OnResize goes through the whole reset, which is what this test
  // needs.
  driver().OnResize(driver().getScreenSize());
  graphics.calls.clear();
  driver().beginScene();
  driver().drawVertexPrimitiveList(vertices.data(), 3, indices, 1);
  // The transforms are sent anew, as in the first draw of a scene.
  EXPECT_EQ(graphics.CallsStartingWith("SetTransform").size(), 3u);
  // Only the calls were cleared, so this counts one draw before the reset and one after it.
  EXPECT_EQ(graphics.draws.size(), 2u);
}

TEST_F(ZantDriverTest, QueriesOnlyFilteringAndMipMapsUntilDisabled) {
  EXPECT_TRUE(driver().queryFeature(irr::video::EVDF_BILINEAR_FILTER));
  EXPECT_TRUE(driver().queryFeature(irr::video::EVDF_MIP_MAP));
  EXPECT_FALSE(driver().queryFeature(irr::video::EVDF_TEXTURE_NPOT));
  driver().disableFeature(irr::video::EVDF_MIP_MAP);
  EXPECT_FALSE(driver().queryFeature(irr::video::EVDF_MIP_MAP));
  // Disabling the feature does not touch the creation flag, which is still on.
  EXPECT_TRUE(driver().getTextureCreationFlag(irr::video::ETCF_CREATE_MIP_MAPS));
  // Asking for mip maps now turns the flag off, because the driver checks the feature when the
  // flag is set.
  driver().setTextureCreationFlag(irr::video::ETCF_CREATE_MIP_MAPS, true);
  EXPECT_FALSE(driver().getTextureCreationFlag(irr::video::ETCF_CREATE_MIP_MAPS));
  EXPECT_TRUE(driver().getTextureCreationFlag(irr::video::ETCF_ALWAYS_32_BIT));
}

TEST_F(ZantDriverTest, HasNoShaders) {
  const float f = 1.0f;
  const bool b = true;
  const irr::s32 i = 1;
  EXPECT_FALSE(driver().setVertexShaderConstant("c", &f, 1));
  EXPECT_FALSE(driver().setVertexShaderConstant("c", &b, 1));
  EXPECT_FALSE(driver().setVertexShaderConstant("c", &i, 1));
  EXPECT_FALSE(driver().setPixelShaderConstant("c", &f, 1));
  EXPECT_FALSE(driver().setPixelShaderConstant("c", &b, 1));
  EXPECT_FALSE(driver().setPixelShaderConstant("c", &i, 1));
  // Each of the six setters above must log the message once; every equal line adds 1.
  int no_hlsl = 0;
  for (const std::string& line : log->Lines("Message"))
    no_hlsl += line == "Cannot set constant, no HLSL supported in D3D8";
  EXPECT_EQ(no_hlsl, 6);
  irr::video::IGPUProgrammingServices* gpu = driver().getGPUProgrammingServices();
  const irr::u32 renderers = driver().getMaterialRendererCount();
  // The two kinds of shader material fail with different values, 0 and -1, and neither may leave a
  // renderer behind, hence the count taken before.
  EXPECT_EQ(gpu->addShaderMaterial("vs", "ps"), 0);
  EXPECT_EQ(
      gpu->addHighLevelShaderMaterial("vs", "main", irr::video::EVST_VS_1_1, "ps", "main", irr::video::EPST_PS_1_1),
      -1);
  EXPECT_EQ(driver().getMaterialRendererCount(), renderers);
  EXPECT_TRUE(Logged("Warning", "High level shader materials not available (yet) in this driver, sorry"));
  EXPECT_EQ(driver().getVideoDriver(), &driver());
}

TEST_F(ZantDriverTest, TexturesNamedByMeshesComeThroughTheEngineFileSystem) {
  // No file system is published here: the name cannot be read, and the library's own
  // disk file system is never asked.
  EXPECT_EQ(driver().getTexture("missing.png"), nullptr);
  EXPECT_TRUE(Logged("Warning", "Could not open file of texture"));
}

TEST_F(ZantDriverTest, ATextureNamedByAMeshIsReadAndDecodedOrRefused) {
  ScopedMemoryFileSystem fs;
  // Three by five on purpose, since neither side is a power of two.
  const std::vector<uint8_t> png = EncodePng(BgraImage::Pattern(3, 5));
  fs->files["meshes/skin.png"] = std::string(png.begin(), png.end());
  // This file can be opened but not decoded, so it fails later than a missing one and with a
  // different warning.
  fs->files["meshes/broken.png"] = "not an image";

  irr::video::ITexture* texture = driver().getTexture("meshes/skin.png");
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->getOriginalSize(), irr::core::dimension2d<irr::u32>(3, 5));
  // Each side grows to the next power of two, 3 to 4 and 5 to 8, while the original size still
  // reports the image.
  EXPECT_EQ(texture->getSize(), irr::core::dimension2d<irr::u32>(4, 8));
  EXPECT_EQ(driver().getTexture("meshes/skin.png"), texture);  // the list keeps it
  // Two requests but one read: the second was answered from the driver's list. Checked before the
  // broken file is requested, which would add a read of its own.
  EXPECT_EQ(fs->reads, (std::vector<std::string>{"meshes/skin.png"}));

  EXPECT_EQ(driver().getTexture("meshes/broken.png"), nullptr);
  EXPECT_TRUE(Logged("Warning", "Could not load texture: meshes/broken.png"));
}

}  // namespace
}  // namespace zant::test
