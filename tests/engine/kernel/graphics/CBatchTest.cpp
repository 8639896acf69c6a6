/*
 * Checks how the graphics object gathers quads, lines and triangles into device draws, by reading
 * back what a recording device was told. The first fixture makes the graphics object and two
 * textures; a test then appends primitives inside a frame and compares the draws, the printed
 * calls or the decoded vertices with what it expects. The second fixture adds vertex and index
 * buffers owned by the caller, which are drawn at once instead of being gathered. Appends count
 * only inside a scene, and the record has to be cleared after set-up so that just the tested calls
 * remain.
 */
#include "kernel/graphics/impl/CBatch.h"

#include <algorithm>
#include <functional>
#include <utility>

#include <gtest/gtest.h>

#include "GraphicsFixture.h"

namespace zant::test {
namespace {

using kernel_impl::CDx9Graphics;

class BatchTest : public GraphicsFixture {
protected:
  BatchTest() {
    Create();
    texture = graphics->CreateTexture(8, 8);
    other_texture = graphics->CreateTexture(8, 8);
    // Creating the device and the textures is recorded too, so the record is cleared last; call
    // lists compared in the tests would otherwise begin with start-up calls.
    Device().ClearCalls();
  }

  // The vertices of every draw since the last ClearCalls, in drawing order.
  std::vector<platform::DrawnVertex> DrawnVertices() {
    // Decoding follows the indices, so a quad contributes six vertices, not four. Tests index into
    // the result on that basis: two quads give 12 vertices, and a quad followed by a line gives 6
    // + 2.
    std::vector<platform::DrawnVertex> all;
    for (const auto& recorded : Device().Calls()) {
      const platform::DrawnData* drawn = nullptr;
      if (const auto* draw = std::get_if<platform::DrawPrimitiveCall>(&recorded.call)) drawn = &draw->drawn;
      if (const auto* draw = std::get_if<platform::DrawIndexedPrimitiveCall>(&recorded.call)) drawn = &draw->drawn;
      if (drawn == nullptr) continue;
      const auto decoded = platform::DecodeVertices(*drawn);
      all.insert(all.end(), decoded.begin(), decoded.end());
    }
    return all;
  }

  texture_ptr texture;
  texture_ptr other_texture;
};

// `count` is what the batch claims and `held` is how many quads its vertex list really contains,
// so a test can make the two disagree: Quads(5, 2) claims 5 quads and carries 8 vertices.
QuadBatch Quads(int count, int held) {
  QuadBatch batch;
  for (int i = 0; i < held; ++i) {
    const SpriteQuad quad = MakeQuad(static_cast<float>(i), 0);
    batch.vertices.insert(batch.vertices.end(), quad.vertices, quad.vertices + 4);
  }
  batch.count = count;
  return batch;
}

BatchLine Line() { return BatchLine{10.5f, 300.5f, 200.5f, 300.5f, 0.25f, 0xFF00FF00}; }

BatchTriangle Triangle() {
  BatchTriangle triangle;
  triangle.vertices[1].x = 1;
  triangle.vertices[2].y = 1;
  return triangle;
}

// A draw of more than 100 primitives carries one extra, the pad, so 101 quads appear as 102 while
// 100 stay 100. The limits are 2000 quads, 4000 lines and 2666 triangles, which all fit in 8000
// vertices: 2000·4, 4000·2 and 2666·3 = 7998. The pad comes on top of the limit, hence counts such
// as 2001.
TEST_F(BatchTest, FlushesAtItsLimitsWithThePadAboveOneHundred) {
  struct Case {
    const char* name;
    std::function<void(IGraphics&)> draw;
    std::vector<std::string> draws;
  };
  auto quads = [](IGraphics& g, int n) {
    for (int i = 0; i < n; ++i) g.DrawQuad(MakeQuad(0, 0));
  };
  const int other_set = graphics->RegisterRenderState([] {
    RenderState r;
    r.alpha_blend = false;
    return r;
  }());
  // A batch is drawn before an append that would not fit: 600 waiting quads plus 1500 new ones
  // make 2100, over 2000, so the 600 go first as 601 and the 1500 follow as 1501. A quad batch
  // that does not ask to spill is cut to one full batch, so 2500 become 2000.
  const Case cases[] = {
      {"2000 quads: one draw with the pad", [&](IGraphics& g) { quads(g, 2000); }, {"quads 2001"}},
      {"the 2001st quad flushes first", [&](IGraphics& g) { quads(g, 2001); }, {"quads 2001", "quads 1"}},
      {"a line between quads",
       [&](IGraphics& g) {
         g.DrawQuad(MakeQuad(0, 0, 0xFFFFFFFF, texture));
         g.DrawLine(Line());
         g.DrawQuad(MakeQuad(0, 0, 0xFFFFFFFF, texture));
       },
       {"quads 1", "lines 1", "quads 1"}},
      {"DrawQuads of 2500 draws 2000", [&](IGraphics& g) { g.DrawQuads(Quads(2500, 2500)); }, {"quads 2001"}},
      {"DrawQuads of 1500 after 600 flushes first",
       [&](IGraphics& g) {
         quads(g, 600);
         g.DrawQuads(Quads(1500, 1500));
       },
       {"quads 601", "quads 1501"}},
      {"101 quads get the pad", [&](IGraphics& g) { quads(g, 101); }, {"quads 102"}},
      {"100 quads do not", [&](IGraphics& g) { quads(g, 100); }, {"quads 100"}},
      {"4000 lines: one draw",
       [&](IGraphics& g) {
         for (int i = 0; i < 4000; ++i) g.DrawLine(Line());
       },
       {"lines 4001"}},
      {"the 4001st line flushes first",
       [&](IGraphics& g) {
         for (int i = 0; i < 4001; ++i) g.DrawLine(Line());
       },
       {"lines 4001", "lines 1"}},
      {"2666 triangles: one draw",
       [&](IGraphics& g) {
         for (int i = 0; i < 2666; ++i) g.DrawTriangle(Triangle());
       },
       {"triangles 2667"}},
      {"the 2667th triangle flushes first",
       [&](IGraphics& g) {
         for (int i = 0; i < 2667; ++i) g.DrawTriangle(Triangle());
       },
       {"triangles 2667", "triangles 1"}},
      {"a texture change flushes",
       [&](IGraphics& g) {
         g.DrawQuad(MakeQuad(0, 0, 0xFFFFFFFF, texture));
         g.DrawQuad(MakeQuad(0, 0, 0xFFFFFFFF, other_texture));
       },
       {"quads 1", "quads 1"}},
      {"a render-state change flushes",
       [&](IGraphics& g) {
         g.DrawQuad(MakeQuad(0, 0));
         g.DrawQuad(MakeQuad(0, 0, 0xFFFFFFFF, {}, other_set));
         g.DrawQuad(MakeQuad(0, 0));  // handle 0 keeps the set
       },
       {"quads 1", "quads 2"}},
      {"a kind change flushes",
       [&](IGraphics& g) {
         g.DrawQuad(MakeQuad(0, 0));
         g.DrawTriangle(Triangle());
       },
       {"quads 1", "triangles 1"}},
      {"DrawQuads of none draws nothing", [&](IGraphics& g) { g.DrawQuads(Quads(0, 4)); }, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Frame(*graphics, [&] { c.draw(*graphics); });
    EXPECT_EQ(Draws(), c.draws);
    // The render-state case leaves the other set in force after its frame. Going back to set 1
    // gives the next case the same start, and the calls this makes are then dropped.
    graphics->SetRenderState(1);
    Device().ClearCalls();
  }
}

// Three ways of drawing the same quads must give the same device calls and vertices: one spilling
// DrawQuads, one DrawQuad per quad, and writing into reserved room. The 4500 case crosses the
// limit twice, so it goes out as 2000 + 2000 + 500 before pads.
TEST_F(BatchTest, ASpillingQuadBatchDrawsAsItsQuadsOneByOne) {
  struct Case {
    const char* name;
    int before;  // plain quads already in the batch
    int count;
    int held;
    float alpha;
  };
  const int other_set = graphics->RegisterRenderState([] {
    RenderState r;
    r.dest_blend = 2;
    return r;
  }());
  const Case cases[] = {
      {"more than a batch", 0, 4500, 4500, 1.0f},
      {"into a batch of another texture and set", 600, 1500, 1500, 1.0f},
      {"into a batch that is full", 2000, 10, 10, 1.0f},
      {"faded", 0, 150, 150, 0.5f},
      {"asking for more than it holds", 0, 5, 2, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QuadBatch batch = Quads(c.count, c.held);
    // Each vertex carries its own index in the colour bits, so a swapped, lost or repeated vertex
    // shows up in the comparison. The largest index, 4 · 4500 − 1 = 17999, stays well below the
    // alpha byte.
    for (size_t i = 0; i < batch.vertices.size(); ++i)
      batch.vertices[i].colour = 0xC0000000u | static_cast<uint32_t>(i);
    batch.texture = texture;
    batch.render_state = other_set;
    batch.spill = true;
    // Runs one way of drawing and returns its calls and vertices. The calls of the priming frame
    // are dropped, the global alpha holds only for the measured frame, and the results are read
    // before the record is cleared for the next run.
    const auto draw = [&](const std::function<void(IGraphics&)>& quads) {
      // Both ways start from the same texture and set.
      Frame(*graphics, [&] { graphics->DrawQuad(MakeQuad(0, 0, 0xFFFFFFFF, {}, 1)); });
      Device().ClearCalls();
      graphics->SetGlobalAlpha(c.alpha);
      Frame(*graphics, [&] {
        // These quads use the other texture and set 1, so the tested batch differs in both and
        // must push them out before its first quad goes in.
        for (int i = 0; i < c.before; ++i) graphics->DrawQuad(MakeQuad(0, 0, 0xFFFFFFFF, other_texture, 1));
        quads(*graphics);
      });
      graphics->SetGlobalAlpha(1.0f);
      std::pair result{Printed(), DrawnVertices()};
      Device().ClearCalls();
      return result;
    };
    const auto spilled = draw([&](IGraphics& g) { g.DrawQuads(batch); });
    const auto one_by_one = draw([&](IGraphics& g) {
      for (int q = 0; q < std::min(c.count, c.held); ++q) {
        SpriteQuad quad;
        std::copy_n(batch.vertices.begin() + 4 * q, 4, quad.vertices);
        quad.texture = batch.texture;
        quad.render_state = batch.render_state;
        g.DrawQuad(quad);
      }
    });
    // Written in place in uneven pieces (a commit of part of the room, then the rest),
    // taking a new reservation only when the room runs out.
    const auto in_place = draw([&](IGraphics& g) {
      const int n = std::min(c.count, c.held);
      int done = 0;
      int room = 0;
      int written = 0;
      BatchVertex* to = nullptr;
      while (done < n) {
        if (to == nullptr || written == room) {
          to = g.ReserveQuads(batch.texture, batch.render_state, &room);
          ASSERT_NE(to, nullptr);
          // With no room each piece would be zero and the loop would not end. A fatal assertion
          // leaves only this lambda; the code around it still runs on.
          ASSERT_GT(room, 0);
          written = 0;
        }
        // A piece ends at the quads left, the room left or 7, whichever is least: 10 quads go as 7
        // + 3, and a room of 2000 ends with a piece of 5 after 285 full ones. The vertices are
        // copied unfaded, so the faded case matches only if the engine applies the global alpha
        // itself.
        const int piece = std::min({n - done, room - written, 7});
        std::copy_n(batch.vertices.begin() + 4 * done, 4 * piece, to);
        g.CommitQuads(piece);
        to += 4 * piece;
        written += piece;
        done += piece;
      }
    });
    // Drawing quad by quad is the reference. The sizes are asserted first because the loop indexes
    // both lists.
    for (const auto* way : {&spilled, &in_place}) {
      EXPECT_EQ(way->first, one_by_one.first);
      ASSERT_EQ(way->second.size(), one_by_one.second.size());
      for (size_t i = 0; i < way->second.size(); ++i) {
        const platform::DrawnVertex& a = way->second[i];
        const platform::DrawnVertex& b = one_by_one.second[i];
        ASSERT_TRUE(a.x == b.x && a.y == b.y && a.colour == b.colour && a.u == b.u && a.v == b.v) << "vertex " << i;
      }
    }
  }
}

TEST_F(BatchTest, QuadsInPlaceNeedAScene) {
  // Starts non-zero so that the 0 expected below proves that the failed reservation wrote it.
  int room = 5;
  EXPECT_EQ(graphics->ReserveQuads(texture, 1, &room), nullptr);
  EXPECT_EQ(room, 0);
  graphics->CommitQuads(3);
  Frame(*graphics, [&] {
    BatchVertex* to = graphics->ReserveQuads(texture, 1, &room);
    ASSERT_NE(to, nullptr);
    EXPECT_EQ(room, kernel_impl::CBatch::kMaxQuads);
    const SpriteQuad quad = MakeQuad(0, 0);
    std::copy_n(quad.vertices, 4, to);
    // An empty commit keeps the reservation, so the vertices already written at `to` are still
    // there for the commit of one. The single quad drawn at the end also shows that the commit of
    // three outside the scene left nothing behind.
    graphics->CommitQuads(0);  // nothing yet
    graphics->CommitQuads(1);
  });
  EXPECT_EQ(Draws(), std::vector<std::string>{"quads 1"});
}

TEST_F(BatchTest, QuadsDrawThroughTheQuadIndexPattern) {
  Frame(*graphics, [&] {
    graphics->DrawQuad(MakeQuad(0, 0));
    graphics->DrawQuad(MakeQuad(5, 0));
  });
  const auto draws = Device().CallsOf<platform::DrawIndexedPrimitiveCall>();
  ASSERT_EQ(draws.size(), 1u);
  // Two quads make 8 vertices and 4 triangles. The draw is third from the end because two more
  // calls are recorded after it in the frame.
  EXPECT_EQ(Printed()[Printed().size() - 3], "DrawIndexedPrimitive(4, 0, 0, 8, 0, 4)");
  // A quad is split into triangles 0-1-2 and 2-3-0, and the next quad uses the same pattern with 4
  // added.
  EXPECT_EQ(draws[0].drawn.indices, (std::vector<uint16_t>{0, 1, 2, 2, 3, 0, 4, 5, 6, 6, 7, 4}));
}

TEST_F(BatchTest, TheLineIsUntexturedUnderSetOne) {
  const int other_set = graphics->RegisterRenderState([] {
    RenderState r;
    r.alpha_test = false;
    return r;
  }());
  Frame(*graphics, [&] {
    graphics->DrawQuad(MakeQuad(0, 0, 0xFFFFFFFF, texture, other_set));
    // The quad is still waiting here, so clearing drops the state changes made for it but not its
    // draw, which comes when the line forces the flush.
    Device().ClearCalls();
    graphics->DrawLine(Line());
  });
  std::vector<std::string> printed;
  for (const std::string& line : Printed())
    if (line.find("VertexBuffer") == std::string::npos) printed.push_back(line);
  ASSERT_GE(printed.size(), 3u);
  EXPECT_EQ(printed[0], "DrawIndexedPrimitive(4, 0, 0, 4, 0, 2)");  // the quads go first
  EXPECT_EQ(printed[1], "SetRenderState(15, 1)");                   // set 1 again
  EXPECT_EQ(printed[2], "SetTexture(0, null)");
  EXPECT_EQ(graphics->GetCurrentRenderStateHandle(), 1);
  auto vertices = DrawnVertices();
  vertices.erase(vertices.begin(), vertices.begin() + 6);  // the quad's
  ASSERT_EQ(vertices.size(), 2u);
  EXPECT_FLOAT_EQ(vertices[0].x, 10.5f);
  EXPECT_FLOAT_EQ(vertices[1].x, 200.5f);
  EXPECT_FLOAT_EQ(vertices[1].y, 300.5f);
  EXPECT_FLOAT_EQ(vertices[1].z, 0.25f);
  EXPECT_EQ(vertices[0].colour, 0xFF00FF00u);
  EXPECT_FLOAT_EQ(vertices[1].u, 0.0f);
}

TEST_F(BatchTest, GlobalAlphaScalesVertexAlphaWithRounding) {
  struct Case {
    float global;
    uint32_t colour;
    uint32_t drawn;
  };
  // Alpha is multiplied and rounded to nearest: 255 · 0.5 = 127.5 becomes 128, or 0x80. The colour
  // bytes pass through unchanged, and at 0 the quad is still drawn, fully transparent.
  const Case cases[] = {
      {0.5f, 0xFF123456, 0x80123456},
      {0.5f, 0x65123456, 0x33123456},  // 101 → 51
      {1.0f, 0x65123456, 0x65123456},
      {0.0f, 0xFF123456, 0x00123456},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.global);
    graphics->SetGlobalAlpha(c.global);
    Device().ClearCalls();
    Frame(*graphics, [&] { graphics->DrawQuad(MakeQuad(0, 0, c.colour)); });
    const auto vertices = DrawnVertices();
    ASSERT_EQ(vertices.size(), 6u);
    for (const auto& v : vertices) EXPECT_EQ(v.colour, c.drawn);
  }
}

TEST_F(BatchTest, GlobalAlphaClampsAndAppliesFromTheNextPrimitive) {
  graphics->SetGlobalAlpha(-1);
  EXPECT_EQ(graphics->GetGlobalAlpha(), 0.0f);
  graphics->SetGlobalAlpha(2);
  EXPECT_EQ(graphics->GetGlobalAlpha(), 1.0f);
  Frame(*graphics, [&] {
    graphics->DrawQuad(MakeQuad(0, 0));
    // The alpha is taken when a quad is appended, so changing it does not split the batch: one
    // draw holds a quad at 255 and one at 128.
    graphics->SetGlobalAlpha(0.5f);
    graphics->DrawQuad(MakeQuad(0, 0));
  });
  EXPECT_EQ(Draws(), std::vector<std::string>{"quads 2"});
  const auto vertices = DrawnVertices();
  EXPECT_EQ(vertices.front().colour >> 24, 255u);
  EXPECT_EQ(vertices.back().colour >> 24, 128u);
}

TEST_F(BatchTest, AppendsOutsideASceneAreIgnored) {
  graphics->DrawQuad(MakeQuad(0, 0));
  graphics->DrawLine(Line());
  graphics->DrawTriangle(Triangle());
  graphics->DrawQuads(Quads(3, 3));
  // A frame would draw whatever had been kept, so finding no draws proves that the appends were
  // dropped and not just put off.
  Frame(*graphics, [] {});
  EXPECT_TRUE(Draws().empty());
}

TEST_F(BatchTest, AQuadBatchNeverReadsPastItsVertices) {
  Frame(*graphics, [&] {
    // The count is cut to what the vertices hold, so the first batch draws two quads and the
    // second none. Each cut is logged once, in call order.
    graphics->DrawQuads(Quads(5, 2));
    graphics->DrawQuads(Quads(3, 0));
  });
  EXPECT_EQ(Draws(), std::vector<std::string>{"quads 2"});
  EXPECT_EQ(log->Lines("Debug"),
            (std::vector<std::string>{"CDx9Graphics: a quad batch asks for 5 quads but holds 2; drawing 2.",
                                      "CDx9Graphics: a quad batch asks for 3 quads but holds 0; drawing 0."}));
}

TEST_F(BatchTest, ThePadIsTransparentAndFollowsTheViewOffset) {
  graphics->SetViewTransform(0, 0, 10, 20, 0, 1, 1);
  Frame(*graphics, [&] {
    for (int i = 0; i < 101; ++i) graphics->DrawQuad(MakeQuad(0, 0));
  });
  const auto vertices = DrawnVertices();
  ASSERT_EQ(vertices.size(), 102u * 6u);
  // The pad is quad 102, vertices 606 to 611. Its corners share one point, so it covers no area.
  // The view offset is taken off that point, 1 − 10 = −9 and 1 − 20 = −19, and the view then moves
  // it back to (1, 1).
  for (size_t i = 101 * 6; i < vertices.size(); ++i) {
    EXPECT_FLOAT_EQ(vertices[i].x, -9.0f);
    EXPECT_FLOAT_EQ(vertices[i].y, -19.0f);
    EXPECT_FLOAT_EQ(vertices[i].z, 0.5f);
    EXPECT_EQ(vertices[i].colour, 0u);
  }
}

// A buffer that is not the engine's.
class ForeignVertexBuffer : public IVertexBuffer {
public:
  int AddRef() override { return ++_count; }
  // Does not delete the object, which the test keeps on its stack.
  int Release() override { return --_count; }
  void* Lock(int, int, uint32_t) override { return nullptr; }
  void Unlock() override {}
  int GetCount() const override { return 4; }
  int GetStride() const override { return 24; }
  int GetFormat() const override { return 0x142; }
  int GetLastResult() const override { return 0; }

private:
  int _count = 1;
};

class DrawBuffersTest : public BatchTest {
protected:
  DrawBuffersTest() {
    // 16 vertices and 24 indices are enough for 4 quads, at 4 vertices and 6 indices each, so
    // Buffers(2, 1, 3), which means quads 1 to 3, reaches exactly the last vertex.
    vertices = graphics->CreateVertexBuffer(16, 32, 0, 0x112, platform::kPoolManaged);
    indices = graphics->CreateIndexBuffer(24, 0, platform::kPoolManaged);
    Device().ClearCalls();
  }

  BufferBatch Buffers(int kind, int first_quad, int count) {
    BufferBatch b;
    b.vertices = vertices;
    b.indices = indices;
    b.kind = kind;
    b.first_quad = first_quad;
    b.count = count;
    b.texture0 = texture;
    return b;
  }

  vertex_buffer_ptr vertices;
  index_buffer_ptr indices;
};

TEST_F(DrawBuffersTest, DrawsCallerBuffersAtOnceByKind) {
  struct Case {
    int kind;
    const char* draw;
  };
  // Only the indexed kind uses first_quad: from quad 1 its vertex range begins at 1 · 4 = 4 and
  // spans 3 · 4 = 12, for 6 triangles. Kinds 0 and 1 start at vertex 0 regardless, and kind 5
  // draws nothing.
  const Case cases[] = {{0, "DrawPrimitive(2, 0, 3)"},
                        {1, "DrawPrimitive(4, 0, 3)"},
                        {2, "DrawIndexedPrimitive(4, 0, 4, 12, 0, 6)"},
                        {5, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    Device().ClearCalls();
    Frame(*graphics, [&] { graphics->DrawBuffers(Buffers(c.kind, 1, 3)); });
    const std::vector<std::string> printed = Printed();
    const bool drawn =
        std::any_of(printed.begin(), printed.end(), [](const std::string& line) { return line.rfind("Draw", 0) == 0; });
    if (*c.draw == '\0')
      EXPECT_FALSE(drawn);
    else
      EXPECT_NE(std::find(printed.begin(), printed.end(), c.draw), printed.end());
  }
}

TEST_F(DrawBuffersTest, BindsTheCallerBuffersThenTheNextAppendRebindsTheBatch) {
  Frame(*graphics, [&] {
    graphics->DrawQuad(MakeQuad(0, 0));
    graphics->DrawBuffers(Buffers(2, 0, 2));
    graphics->DrawQuad(MakeQuad(0, 0));
  });
  const std::vector<std::string> printed = Printed();
  // The caller's buffers replace the stream, vertex format, index buffer and texture that the
  // batch relies on, so the next quad has to set them all again before it can be drawn.
  const std::vector<std::string> expected = {
      "LockVertexBuffer(0, 0, 0x0)",
      "UnlockVertexBuffer()",
      "DrawIndexedPrimitive(4, 0, 0, 4, 0, 2)",  // the pending quad first
      "LockVertexBuffer(0, 0, 0x0)",
      "SetStreamSource(vb, 32)",
      "SetFvf(0x112)",
      "SetIndices(ib)",
      "SetTexture(0, tex)",
      "SetTexture(1, null)",
      "DrawIndexedPrimitive(4, 0, 0, 8, 0, 4)",
      "SetFvf(0x142)",
      "SetStreamSource(vb, 24)",
      "SetIndices(ib)",
      "SetTexture(0, null)",
      "UnlockVertexBuffer()",
      "DrawIndexedPrimitive(4, 0, 0, 4, 0, 2)",
  };
  // From the scene's lock to its last draw.
  const auto first = std::find(printed.begin(), printed.end(), "LockVertexBuffer(0, 0, 0x0)");
  ASSERT_NE(first, printed.end());
  // The range is cut to what was recorded, so a short record fails the comparison instead of being
  // read past its end.
  EXPECT_EQ(std::vector<std::string>(first, first + static_cast<long>(std::min(
                                                        expected.size(), static_cast<size_t>(printed.end() - first)))),
            expected);
}

TEST_F(DrawBuffersTest, ForeignOrNullBuffersDrawNothing) {
  ForeignVertexBuffer foreign;
  Frame(*graphics, [&] {
    BufferBatch b = Buffers(1, 0, 1);
    b.vertices = vertex_buffer_ptr(&foreign);
    graphics->DrawBuffers(b);
    b.vertices = nullptr;
    graphics->DrawBuffers(b);
  });
  EXPECT_TRUE(Draws().empty());
}

TEST_F(DrawBuffersTest, OutsideASceneNothingIsDrawn) {
  graphics->DrawBuffers(Buffers(1, 0, 1));
  // Looks at all calls and not just draws: outside a scene the buffers must not even be bound.
  EXPECT_TRUE(Device().Calls().empty());
}

TEST_F(DrawBuffersTest, AfterAResetTheBuffersAndTextureAreBoundAgain) {
  Frame(*graphics, [&] { graphics->DrawBuffers(Buffers(1, 0, 1)); });
  // The same batch was bound just before the loss. A reset, which BeginScene performs here, wipes
  // the device's bindings, so the engine must forget what it remembers of them or it would skip
  // binding and draw from nothing. The record is cleared after BeginScene to leave out the calls
  // of the restore.
  Device().SimulateLoss(platform::DeviceResult::DeviceNotReset);
  graphics->BeginScene(nullptr);
  Device().ClearCalls();
  graphics->DrawBuffers(Buffers(1, 0, 1));
  graphics->EndScene();
  const std::vector<std::string> printed = Printed();
  EXPECT_NE(std::find(printed.begin(), printed.end(), "SetStreamSource(vb, 32)"), printed.end());
  EXPECT_NE(std::find(printed.begin(), printed.end(), "SetTexture(0, tex)"), printed.end());
}

}  // namespace
}  // namespace zant::test
