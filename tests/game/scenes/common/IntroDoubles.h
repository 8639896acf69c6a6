// Doubles of the intro's suites and harness: a graphics device that forwards to the
// engine's but answers a chosen video memory, may refuse render targets and notes the view
// transforms and global alphas set through it, and a keyboard whose keys a case presses.
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/singleton_ptr.h"
#include "kernel/IGraphics.h"
#include "kernel/IKeyboard.h"

namespace zant::test {

// Forwards to the engine's device, except where a case steers it.
class NotingGraphics : public IGraphics {
public:
  // Keeps a reference, not a copy, so the wrapped device must outlive the double.
  explicit NotingGraphics(IGraphics& real) : _real(real) {}

  // GetVideoMemory answers this instead of the real figure. It is read on each call, so a case can
  // change it midway.
  int video_memory = 32;
  // Also read on each call: a case can let some targets through and refuse later ones.
  bool refuse_targets = false;
  // "View(offset x,offset y,angle,scale x,scale y)" and "Alpha(a)".
  std::vector<std::string> calls;
  // Counts the requests passed on, raised before the real device answers, so a request that the
  // device itself fails still counts.
  int targets_made = 0;

  int GetVideoMemory() override { return video_memory; }
  int GetWidth() const override { return _real.GetWidth(); }
  int GetHeight() const override { return _real.GetHeight(); }
  int GetBpp() const override { return _real.GetBpp(); }
  core::vec2 ClientToScreen(float x, float y) const override { return _real.ClientToScreen(x, y); }
  core::vec2 ScreenToClient(float x, float y) const override { return _real.ScreenToClient(x, y); }
  int GetGamma() const override { return _real.GetGamma(); }
  void SetGamma(int level) override { _real.SetGamma(level); }
  void BeginScene(ITarget* target) override { _real.BeginScene(target); }
  void Clear(uint32_t colour, int flags) override { _real.Clear(colour, flags); }
  void EndScene() override { _real.EndScene(); }
  void SetViewport(int x, int y, int width, int height) override { _real.SetViewport(x, y, width, height); }
  void SetTransform(int kind, const core::matrix& matrix) override { _real.SetTransform(kind, matrix); }
  // The centre cx, cy is passed on but left out of the note. An offset of 10, 20 with angle 0 and
  // scale 1 is noted as View(10,20,0,1,1).
  void SetViewTransform(float cx, float cy, float ox, float oy, float angle, float sx, float sy) override;
  // Shares one list with the view transforms, so a case can check the order in which the two kinds
  // were set.
  void SetGlobalAlpha(float alpha) override;
  // The double keeps no alpha of its own: SetGlobalAlpha has passed the value on, so the real
  // device can answer.
  float GetGlobalAlpha() const override { return _real.GetGlobalAlpha(); }
  void SetCoverageAlpha(bool on) override { _real.SetCoverageAlpha(on); }
  void SetLight(const LightDesc& light, int index) override { _real.SetLight(light, index); }
  void DisableLight(int index) override { _real.DisableLight(index); }
  void DrawBuffers(const BufferBatch& batch) override { _real.DrawBuffers(batch); }
  void DrawQuads(const QuadBatch& batch) override { _real.DrawQuads(batch); }
  void DrawQuad(const SpriteQuad& quad) override { _real.DrawQuad(quad); }
  // The vertices returned are the real device's. CommitQuads has to reach that same device, so the
  // pair must be forwarded together.
  BatchVertex* ReserveQuads(const texture_ptr& texture, int render_state, int* room) override {
    return _real.ReserveQuads(texture, render_state, room);
  }
  void CommitQuads(int count) override { _real.CommitQuads(count); }
  void DrawTriangle(const BatchTriangle& triangle) override { _real.DrawTriangle(triangle); }
  void DrawLine(const BatchLine& line) override { _real.DrawLine(line); }
  texture_ptr CreateTexture(int width, int height) override { return _real.CreateTexture(width, height); }
  texture_ptr LoadTexture(const void* data, int size, int flags, const char* name) override {
    return _real.LoadTexture(data, size, flags, name);
  }
  texture_ptr CopyTexture(const texture_ptr& source, const char* name) override {
    return _real.CopyTexture(source, name);
  }
  texture_ptr GetGrayTexture(const texture_ptr& source, const char* name) override {
    return _real.GetGrayTexture(source, name);
  }
  bool SetTextureName(const texture_ptr& texture, const char* name) override {
    return _real.SetTextureName(texture, name);
  }
  target_ptr CreateTarget(int width, int height, bool depth, bool alpha) override;
  index_buffer_ptr CreateIndexBuffer(int count, uint32_t usage, uint32_t pool) override {
    return _real.CreateIndexBuffer(count, usage, pool);
  }
  vertex_buffer_ptr CreateVertexBuffer(int count, int stride, uint32_t usage, uint32_t fvf, uint32_t pool) override {
    return _real.CreateVertexBuffer(count, stride, usage, fvf, pool);
  }
  void SetZEnable(bool enable, int id) override { _real.SetZEnable(enable, id); }
  void SetClipping(bool enable, int id) override { _real.SetClipping(enable, id); }
  void SetFillMode(int mode, int id) override { _real.SetFillMode(mode, id); }
  void SetCullMode(int mode, int id) override { _real.SetCullMode(mode, id); }
  void SetAlphaTest(bool enable, int id) override { _real.SetAlphaTest(enable, id); }
  void SetAlphaFunc(int func, int ref, int id) override { _real.SetAlphaFunc(func, ref, id); }
  void SetAlphaBlend(bool enable, int id) override { _real.SetAlphaBlend(enable, id); }
  void SetBlendFunc(int op, int src, int dest, int id) override { _real.SetBlendFunc(op, src, dest, id); }
  void SetColorOp(int stage, int op, int a, int b, int id) override { _real.SetColorOp(stage, op, a, b, id); }
  void SetAlphaOp(int stage, int op, int a, int b, int id) override { _real.SetAlphaOp(stage, op, a, b, id); }
  // Handles are the real device's, so one registered before the double was published still works
  // through it, and one registered through it still works afterwards.
  int RegisterRenderState(const RenderState& state) override { return _real.RegisterRenderState(state); }
  void ApplyRenderState(const RenderState& state) override { _real.ApplyRenderState(state); }
  void SetRenderState(int handle) override { _real.SetRenderState(handle); }
  // The reference is the one the real device hands out, not one to a copy in the double.
  const RenderState& GetRenderState(int handle) const override { return _real.GetRenderState(handle); }
  const RenderState& GetCurrentRenderState() const override { return _real.GetCurrentRenderState(); }

private:
  IGraphics& _real;
};

// Keys a case holds down for one frame.
class PressedKeys : public IKeyboard {
public:
  // No frame clears this: a key stays until the case takes it out. Inserting a key twice changes
  // nothing.
  std::set<int> pressed;

  // Pressed and down read the same set, so a key left in it counts as pressed on each frame, not
  // just the first. For a single press, run one frame and then clear the set.
  bool IsKeyPressed(int key) const override { return pressed.count(key) > 0; }
  bool IsAnyKeyPressed() const override { return !pressed.empty(); }
  // Taking a key out of the set does not report a release.
  bool IsKeyReleased(int) const override { return false; }
  bool IsAnyKeyReleased() const override { return false; }
  bool IsKeyDown(int key) const override { return pressed.count(key) > 0; }
  bool IsAnyKeyDown() const override { return !pressed.empty(); }
  bool HasChars() const override { return false; }
  // Typed text is not modelled: HasChars answers false, and a caller that pops anyway gets 0.
  uint32_t PopChar() override { return 0; }
};

// Publishes both over kernel::graphics and kernel::keyboard for its lifetime.
class ScopedIntroDoubles {
public:
  // Needs an engine that has already published its graphics device, because that device is
  // dereferenced and wrapped.
  ScopedIntroDoubles();
  // Restores what the constructor found, so other replacements of the same slots made in between
  // must be undone first.
  ~ScopedIntroDoubles();
  // The kernel holds the addresses of _keys and _alive, and the destructor restores the slots. A
  // copy would not be the published one, yet would restore them a second time.
  ScopedIntroDoubles(const ScopedIntroDoubles&) = delete;
  ScopedIntroDoubles& operator=(const ScopedIntroDoubles&) = delete;

  // Valid only during this object's lifetime, like the reference from keys().
  NotingGraphics& graphics() { return *_graphics; }
  PressedKeys& keys() { return _keys; }

private:
  // Made from the device the slot holds before the swap. After it, the slot answers the double
  // itself.
  std::unique_ptr<NotingGraphics> _graphics;
  PressedKeys _keys;
  // Saved in the constructor's initialiser list, before its body replaces either slot.
  core::singleton_ptr<IGraphics> _old_graphics;
  core::singleton_ptr<IKeyboard> _old_keyboard;
  // Both published pointers hold its address. It is already true when the constructor body
  // publishes them.
  bool _alive = true;
};

}  // namespace zant::test
