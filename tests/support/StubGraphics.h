// The graphics device's interface with harmless answers: a 1024×768 logical screen equal
// to the back buffer, nothing drawn, nothing made, render-state set 1 for every handle.
// Test doubles derive from it and override only what their test looks at.
#pragma once

#include "kernel/IGraphics.h"

namespace zant::test {

// Answers every graphics call with a fixed value and keeps no trace of what was set or drawn, so
// calls may come in any order and scenes need not be paired. Setters do nothing, and their getters
// go on giving the same answers. A double that needs a value to survive a round trip has to
// override both the setter and the getter.
class StubGraphics : public IGraphics {
public:
  int GetVideoMemory() override { return 0; }
  int GetWidth() const override { return 1024; }
  int GetHeight() const override { return 768; }
  int GetBpp() const override { return 32; }
  // Both conversions are the identity, so a point such as (10, 20) has the same coordinates in
  // either space.
  core::vec2 ClientToScreen(float x, float y) const override { return {x, y}; }
  core::vec2 ScreenToClient(float x, float y) const override { return {x, y}; }
  int GetGamma() const override { return 0; }
  void SetGamma(int) override {}
  void BeginScene(ITarget*) override {}
  void Clear(uint32_t, int) override {}
  void EndScene() override {}
  void SetViewport(int, int, int, int) override {}
  void SetTransform(int, const core::matrix&) override {}
  void SetViewTransform(float, float, float, float, float, float, float) override {}
  void SetGlobalAlpha(float) override {}
  // Fully opaque whatever SetGlobalAlpha was given.
  float GetGlobalAlpha() const override { return 1.0f; }
  void SetCoverageAlpha(bool) override {}
  void SetLight(const LightDesc&, int) override {}
  void DisableLight(int) override {}
  void DrawBuffers(const BufferBatch&) override {}
  void DrawQuads(const QuadBatch&) override {}
  void DrawQuad(const SpriteQuad&) override {}
  // Room is written even though no vertices are handed out, so a caller that reads it finds zero;
  // the pointer must not be null.
  BatchVertex* ReserveQuads(const texture_ptr&, int, int* room) override {
    *room = 0;
    return nullptr;
  }
  void CommitQuads(int) override {}
  void DrawTriangle(const BatchTriangle&) override {}
  void DrawLine(const BatchLine&) override {}
  // Creating, loading and copying all give an empty pointer, so code under test meets the
  // no-resource case.
  texture_ptr CreateTexture(int, int) override { return {}; }
  texture_ptr LoadTexture(const void*, int, int, const char*) override { return {}; }
  texture_ptr CopyTexture(const texture_ptr&, const char*) override { return {}; }
  texture_ptr GetGrayTexture(const texture_ptr&, const char*) override { return {}; }
  bool SetTextureName(const texture_ptr&, const char*) override { return false; }
  target_ptr CreateTarget(int, int, bool, bool) override { return {}; }
  index_buffer_ptr CreateIndexBuffer(int, uint32_t, uint32_t) override { return {}; }
  vertex_buffer_ptr CreateVertexBuffer(int, int, uint32_t, uint32_t, uint32_t) override { return {}; }
  void SetZEnable(bool, int) override {}
  void SetClipping(bool, int) override {}
  void SetFillMode(int, int) override {}
  void SetCullMode(int, int) override {}
  void SetAlphaTest(bool, int) override {}
  void SetAlphaFunc(int, int, int) override {}
  void SetAlphaBlend(bool, int) override {}
  void SetBlendFunc(int, int, int, int) override {}
  void SetColorOp(int, int, int, int, int) override {}
  void SetAlphaOp(int, int, int, int, int) override {}
  // Different states share this one handle, so a test cannot tell them apart by it.
  int RegisterRenderState(const RenderState&) override { return 1; }
  void ApplyRenderState(const RenderState&) override {}
  void SetRenderState(int) override {}
  // Neither getter depends on the handle or on what was applied; both refer to the same default
  // state, which lives as long as the stub.
  const RenderState& GetRenderState(int) const override { return _state; }
  const RenderState& GetCurrentRenderState() const override { return _state; }

private:
  RenderState _state;
};

}  // namespace zant::test
