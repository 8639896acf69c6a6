// Sprites drawn through the real graphics device on the recording back end: what a
// sprite hands to DrawQuad comes back as the four vertices the device drew.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "kernel/BatchTypes.h"
#include "objects/CSprite.h"
#include "platform/graphics/headless/RecordedCall.h"
#include "support/ScopedHeadlessGraphics.h"

namespace zant::test {

class SpriteFixture : public ::testing::Test {
protected:
  // A texture of the device whose texel (x, y) is colour(x, y), ARGB.
  texture_ptr MakeTexture(int width, int height, const std::function<uint32_t(int, int)>& colour) {
    texture_ptr texture = graphics.graphics().CreateTexture(width, height);
    EXPECT_TRUE(texture);
    if (!texture) return texture;
    auto* pixels = static_cast<uint32_t*>(texture->Lock(false));
    EXPECT_NE(nullptr, pixels);
    if (pixels == nullptr) return texture;
    for (int y = 0; y < texture->GetHeight(); ++y)
      for (int x = 0; x < texture->GetWidth(); ++x) pixels[y * texture->GetWidth() + x] = colour(x, y);
    texture->Unlock();
    return texture;
  }

  // The vertices of the quads drawn by one Render of each sprite, four per quad in
  // vertex order 0-3.
  std::vector<platform::DrawnVertex> Drawn(std::initializer_list<CSprite*> sprites) {
    graphics.device().ClearCalls();
    IGraphics& g = graphics.graphics();
    g.BeginScene(nullptr);
    for (CSprite* sprite : sprites) sprite->Render();
    g.EndScene();
    std::vector<platform::DrawnVertex> quads;
    for (const auto& call : graphics.device().CallsOf<platform::DrawIndexedPrimitiveCall>()) {
      // Two triangles 0-1-2 and 2-3-0 per quad.
      const auto drawn = platform::DecodeVertices(call.drawn);
      for (size_t q = 0; q + 6 <= drawn.size(); q += 6)
        for (size_t k : {0, 1, 2, 4}) quads.push_back(drawn[q + k]);
    }
    return quads;
  }

  ScopedHeadlessGraphics graphics;
};

}  // namespace zant::test
