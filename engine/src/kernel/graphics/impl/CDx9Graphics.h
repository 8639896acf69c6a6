// Runs on platform::IGraphicsDevice: OpenGL 2.1 or the recording back end; no Direct3D is involved.
// The engine's only renderer: takes the window's graphics device, decides which of the
// window's two modes the hardware serves, keeps the fixed logical screen mapped onto the
// back buffer (letterboxed when the aspect ratios differ), runs the scene bracket of every
// frame, survives device loss and mode changes by releasing and recreating its resources,
// and offers the whole drawing interface. A start-up failure is a crash report. Main
// thread only.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "core/matrix.h"
#include "core/singleton.h"
#include "core/singleton_ptr.h"
#include "kernel/IGraphics.h"
#include "kernel/IGraphics3d.h"
#include "kernel/IGraphicsInternal.h"
#include "kernel/KernelDesc.h"
#include "kernel/graphics/IGraphicsManager.h"
#include "kernel/graphics/impl/CBatch.h"
#include "kernel/graphics/impl/CDx9Resources.h"
#include "kernel/graphics/impl/CRenderStates.h"
#include "kernel/graphics/impl/GraphicsModes.h"
#include "platform/graphics/IGraphicsDevice.h"

namespace zant::kernel_impl {

// Makes the 3D bridge from the logical width and height, the colour depth and the device.
using Graphics3dFactory = std::function<std::unique_ptr<IGraphics3d>(int width, int height, int bpp, IGraphics&)>;
// Registered by the part that builds the bridge; without one the device makes no bridge.
// An empty function removes it. Applies to devices created afterwards.
void SetGraphics3dFactory(Graphics3dFactory factory);

class CDx9Graphics final : public IGraphics,
                           public IGraphicsInternal,
                           public core::singleton_provider<CDx9Graphics, IGraphicsManager>,
                           public core::singleton<CDx9Graphics> {
public:
  using Desc = GraphicsDesc;

  explicit CDx9Graphics(const Desc& desc);
  ~CDx9Graphics() override;

  // IGraphics
  int GetVideoMemory() override;
  int GetWidth() const override { return _width; }
  int GetHeight() const override { return _height; }
  int GetBpp() const override { return _bpp; }
  core::vec2 ClientToScreen(float x, float y) const override;
  core::vec2 ScreenToClient(float x, float y) const override;
  int GetGamma() const override { return _gamma; }
  void SetGamma(int level) override;
  void BeginScene(ITarget* target) override;
  void Clear(uint32_t colour, int flags) override;
  void EndScene() override;
  void SetViewport(int x, int y, int width, int height) override;
  void SetTransform(int kind, const core::matrix& matrix) override;
  void SetViewTransform(float center_x, float center_y, float offset_x, float offset_y, float angle, float scale_x,
                        float scale_y) override;
  void SetGlobalAlpha(float alpha) override { _batch.SetGlobalAlpha(alpha); }
  float GetGlobalAlpha() const override { return _batch.GetGlobalAlpha(); }
  void SetCoverageAlpha(bool on) override { _states.SetCoverageAlpha(on); }
  void SetLight(const LightDesc& light, int index) override;
  void DisableLight(int index) override;
  void DrawBuffers(const BufferBatch& batch) override { _batch.DrawBuffers(batch); }
  void DrawQuads(const QuadBatch& batch) override { _batch.DrawQuads(batch); }
  void DrawQuad(const SpriteQuad& quad) override { _batch.DrawQuad(quad); }
  BatchVertex* ReserveQuads(const texture_ptr& texture, int render_state, int* room) override {
    return _batch.ReserveQuads(texture, render_state, room);
  }
  void CommitQuads(int count) override { _batch.CommitQuads(count); }
  void DrawTriangle(const BatchTriangle& triangle) override { _batch.DrawTriangle(triangle); }
  void DrawLine(const BatchLine& line) override { _batch.DrawLine(line); }
  texture_ptr CreateTexture(int width, int height) override;
  texture_ptr LoadTexture(const void* data_or_file, int size, int flags, const char* name) override;
  texture_ptr CopyTexture(const texture_ptr& source, const char* name) override;
  texture_ptr GetGrayTexture(const texture_ptr& source, const char* name) override;
  bool SetTextureName(const texture_ptr& texture, const char* name) override;
  target_ptr CreateTarget(int width, int height, bool depth, bool alpha) override;
  index_buffer_ptr CreateIndexBuffer(int count, uint32_t usage, uint32_t pool) override;
  vertex_buffer_ptr CreateVertexBuffer(int count, int stride, uint32_t usage, uint32_t fvf, uint32_t pool) override;
  void SetZEnable(bool enable, int id) override { _states.SetZEnable(enable, id); }
  void SetClipping(bool enable, int id) override { _states.SetClipping(enable, id); }
  void SetFillMode(int mode, int id) override { _states.SetFillMode(mode, id); }
  void SetCullMode(int mode, int id) override { _states.SetCullMode(mode, id); }
  void SetAlphaTest(bool enable, int id) override { _states.SetAlphaTest(enable, id); }
  void SetAlphaFunc(int func, int ref, int id) override { _states.SetAlphaFunc(func, ref, id); }
  void SetAlphaBlend(bool enable, int id) override { _states.SetAlphaBlend(enable, id); }
  void SetBlendFunc(int op, int src, int dest, int id) override { _states.SetBlendFunc(op, src, dest, id); }
  void SetColorOp(int stage, int op, int first_arg, int second_arg, int id) override {
    _states.SetColorOp(stage, op, first_arg, second_arg, id);
  }
  void SetAlphaOp(int stage, int op, int first_arg, int second_arg, int id) override {
    _states.SetAlphaOp(stage, op, first_arg, second_arg, id);
  }
  int RegisterRenderState(const RenderState& state) override { return _states.RegisterRenderState(state); }
  void ApplyRenderState(const RenderState& state) override { _states.ApplyRenderState(state); }
  void SetRenderState(int handle) override { _states.SetRenderState(handle); }
  const RenderState& GetRenderState(int handle) const override { return _states.GetRenderState(handle); }
  const RenderState& GetCurrentRenderState() const override { return _states.GetCurrentRenderState(); }

  // IGraphicsInternal
  void SetWindowSize(int mode, int width, int height) override;
  void SetCallback(int kind, GraphicsCallback callback) override;
  void OffCallback(int kind, GraphicsCallback callback) override;
  bool KeepsShownFrame() override;

  // IGraphicsManager
  core::singleton_ptr<IGraphics> GetGraphics() override { return {this, AliveFlag()}; }
  core::singleton_ptr<IGraphicsInternal> GetGraphicsInternal() override { return {this, AliveFlag()}; }
  core::singleton_ptr<IGraphics3d> GetGraphics3d() override;

  // The record of the current mode, and the present parameters of either mode.
  const Letterbox& GetLetterbox() const { return _letterbox[_mode]; }
  const platform::PresentParameters& GetPresentParameters(bool windowed) const { return _present[windowed ? 0 : 1]; }
  int GetCurrentRenderStateHandle() const { return _states.GetCurrentHandle(); }
  bool GetCoverageAlpha() const { return _states.GetCoverageAlpha(); }

private:
  // Construction steps 2 to 12.
  void Create();
  void CreateDevice();
  void LogAdapter();
  platform::DisplayMode ReadDesktopMode();
  void FillPresentParameters(platform::PresentParameters& parameters, int swap, bool vsync, bool depth_ok) const;
  // The present parameters, letterbox and colour depth of the window's current mode.
  void SelectMode();
  uint32_t DepthFormat() const;
  bool CurrentTargetHasDepth() const;
  bool HasDevice() const { return _device != nullptr && _device->HasDevice(); }

  void RestoreResources();
  void SetDeviceDefaults();
  bool CheckDevice();
  void ResetDevice();
  void ChangeMode();
  // Releases every device object; the engine objects live on, empty.
  void ReleaseDeviceResources();
  // The 2D matrices, or the caller-given ones while those are active.
  void SetMatrices();
  void SetTwoDMatrices();

  bool OnWindowModeChanged();
  bool OnWindowClose();
  void HookWindow();
  void UnhookWindow();

  Desc _desc;
  std::unique_ptr<platform::IGraphicsDevice> _device;
  std::unique_ptr<CDx9Resources> _resources;
  platform::DeviceCaps _caps;
  bool _d24s8[2] = {false, false};  // windowed, full screen
  platform::PresentParameters _present[2];
  Letterbox _letterbox[2];
  int _mode = 0;  // 0 windowed, 1 full screen: which of the records above is current
  int _width = 800;
  int _height = 600;
  int _bpp = 32;
  platform::GammaRamp _initial_ramp;
  int _gamma = 0;
  platform::IDeviceSurface* _back_buffer = nullptr;  // the device's own, kept while a target is bound
  platform::IDeviceSurface* _depth_surface = nullptr;
  target_ptr _current_target;
  bool _in_scene = false;
  bool _mode_change_pending = false;
  bool _window_hooked = false;

  CRenderStates _states;
  CBatch _batch;

  core::matrix _world, _view, _projection;
  core::matrix _caller_world, _caller_view, _caller_projection;
  bool _caller_active = false;

  std::vector<GraphicsCallback> _restored_callbacks;
  std::unique_ptr<IGraphics3d> _graphics3d;
};

// Creates the graphics device singleton; the empty value when no object could be made.
core::singleton_ptr<IGraphicsManager> CreateGraphicsSystem(const GraphicsDesc& desc);

}  // namespace zant::kernel_impl
