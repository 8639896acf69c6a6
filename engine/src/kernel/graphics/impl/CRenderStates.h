// The render-state sets of the graphics device: the store of numbered records, the record
// the device is assumed to hold and its handle, and the ten setters. Only differences from
// the current record ever reach the device; the batch is flushed before any of them.
#pragma once

#include <functional>
#include <vector>

#include "kernel/RenderState.h"
#include "platform/graphics/IGraphicsDevice.h"

namespace zant::kernel_impl {

class CRenderStates {
public:
  // Two default records: 0 is never matched or applied by handle, 1 is the default set.
  CRenderStates();

  // The device states are sent to (null: none), and what to call before the first state
  // change of an operation (the batch flush).
  void Attach(platform::IGraphicsDevice* device, std::function<void()> before_change);

  void SetZEnable(bool enable, int id);
  void SetClipping(bool enable, int id);
  void SetFillMode(int mode, int id);
  void SetCullMode(int mode, int id);
  void SetAlphaTest(bool enable, int id);
  void SetAlphaFunc(int func, int ref, int id);
  void SetAlphaBlend(bool enable, int id);
  void SetBlendFunc(int op, int src, int dest, int id);
  void SetColorOp(int stage, int op, int first_arg, int second_arg, int id);
  void SetAlphaOp(int stage, int op, int first_arg, int second_arg, int id);

  int RegisterRenderState(const RenderState& state);
  void ApplyRenderState(const RenderState& state);
  void SetRenderState(int handle);
  const RenderState& GetRenderState(int handle) const;
  const RenderState& GetCurrentRenderState() const { return _current; }
  int GetCurrentHandle() const { return _handle; }

  // Separate alpha blending for drawing into a target shown as one picture (IGraphics).
  void SetCoverageAlpha(bool on);
  bool GetCoverageAlpha() const { return _coverage; }
  // The device has just been made or reset: it holds Direct3D's defaults, so the alpha
  // blend states are back at theirs and coverage alpha is off.
  void OnDeviceDefaults();

  // Changes the stored set without touching the device (set 1's clipping at start-up).
  RenderState& StoredSet(int handle) { return _store[static_cast<size_t>(handle)]; }

private:
  bool HasDevice() const;
  bool InRange(int handle) const { return handle > 0 && handle < static_cast<int>(_store.size()); }
  // The setters' pattern: `write` puts the value into a record and answers whether it
  // changed it; `send` sends what differs between the current record and the new one.
  template <class Write, class Send>
  void Change(int id, Write write, Send send);
  void Apply(const RenderState& state);

  void SendState(uint32_t state, uint32_t value);
  void SendStage(int stage, uint32_t type, uint32_t value);
  void SendSampler(int sampler, uint32_t type, uint32_t value);
  // While coverage alpha is on: the alpha blend states that go with `record`.
  void SendAlphaBlend(const RenderState& record);
  // The given alpha factors and operation, sending only those the device does not hold.
  void SendAlphaStates(uint32_t src, uint32_t dest, uint32_t op);

  platform::IGraphicsDevice* _device = nullptr;
  std::function<void()> _before_change;
  std::vector<RenderState> _store;
  RenderState _current;
  int _handle = 1;
  bool _coverage = false;
  // What the device holds for 207, 208 and 209 (source, destination, operation).
  uint32_t _alpha_sent[3] = {2, 1, 1};
};

}  // namespace zant::kernel_impl
