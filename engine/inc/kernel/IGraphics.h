// The graphics device (kernel::graphics): a fixed logical screen (800×600 or 1024×768)
// mapped onto the back buffer, the frame bracket, 2D batched drawing, device objects and
// render-state sets. Coordinates are logical screen pixels unless said otherwise.
#pragma once

#include <cstdint>

#include "core/matrix.h"
#include "core/vec2.h"
#include "kernel/BatchTypes.h"
#include "kernel/IIndexBuffer.h"
#include "kernel/ITarget.h"
#include "kernel/ITexture.h"
#include "kernel/IVertexBuffer.h"
#include "kernel/LightDesc.h"
#include "kernel/RenderState.h"

namespace zant {

class IGraphics {
public:
  virtual int GetVideoMemory() = 0;  // MB
  virtual int GetWidth() const = 0;
  virtual int GetHeight() const = 0;
  virtual int GetBpp() const = 0;
  // Back-buffer pixel → logical, and back.
  virtual core::vec2 ClientToScreen(float x, float y) const = 0;
  virtual core::vec2 ScreenToClient(float x, float y) const = 0;
  virtual int GetGamma() const = 0;
  virtual void SetGamma(int level) = 0;

  // Null target: the back buffer.
  virtual void BeginScene(ITarget* target = nullptr) = 0;
  // flags: 1 target colour, 2 depth.
  virtual void Clear(uint32_t colour, int flags) = 0;
  virtual void EndScene() = 0;
  virtual void SetViewport(int x, int y, int width, int height) = 0;
  // kind: 1 view, 2 world, 3 projection.
  virtual void SetTransform(int kind, const core::matrix& matrix) = 0;
  virtual void SetViewTransform(float center_x, float center_y, float offset_x, float offset_y, float angle,
                                float scale_x, float scale_y) = 0;
  virtual void SetGlobalAlpha(float alpha) = 0;
  virtual float GetGlobalAlpha() const = 0;
  // While on, alpha blends apart from colour so that what is drawn into a cleared alpha
  // target holds premultiplied colour and its coverage: alpha-blended draws add coverage
  // (one, inverse source alpha), additive ones leave it alone (zero, one), other blends
  // use their colour factors. For drawing a group into a target that is then shown as one
  // picture; off everywhere else. A device reset turns it off.
  virtual void SetCoverageAlpha(bool on) = 0;
  virtual void SetLight(const LightDesc& light, int index) = 0;
  virtual void DisableLight(int index) = 0;

  virtual void DrawBuffers(const BufferBatch& batch) = 0;
  virtual void DrawQuads(const QuadBatch& batch) = 0;
  virtual void DrawQuad(const SpriteQuad& quad) = 0;
  // Quads written in place: room in the batch for quads of one texture and render-state
  // set, four vertices each, drawn by CommitQuads with the same flushes, states and bytes
  // as one DrawQuad per quad. *room is how many fit before the next flush (at least one);
  // null (room 0) when nothing can be drawn now. Nothing else may draw before the commit.
  virtual BatchVertex* ReserveQuads(const texture_ptr& texture, int render_state, int* room) = 0;
  // Draws the first count quads of the last reservation (at most its room).
  virtual void CommitQuads(int count) = 0;
  virtual void DrawTriangle(const BatchTriangle& triangle) = 0;
  virtual void DrawLine(const BatchLine& line) = 0;

  // One A8R8G8B8 level, managed; its pixels start transparent black.
  virtual texture_ptr CreateTexture(int width, int height) = 0;
  // size 0: data_or_file is a file name read through kernel::fs. flags bit 0: full mip
  // chain; flags −1 logs the load statistics, resets them and answers null.
  virtual texture_ptr LoadTexture(const void* data_or_file, int size, int flags, const char* name) = 0;
  virtual texture_ptr CopyTexture(const texture_ptr& source, const char* name) = 0;
  virtual texture_ptr GetGrayTexture(const texture_ptr& source, const char* name) = 0;
  virtual bool SetTextureName(const texture_ptr& texture, const char* name) = 0;
  virtual target_ptr CreateTarget(int width, int height, bool depth, bool alpha) = 0;
  virtual index_buffer_ptr CreateIndexBuffer(int count, uint32_t usage, uint32_t pool) = 0;
  virtual vertex_buffer_ptr CreateVertexBuffer(int count, int stride, uint32_t usage, uint32_t fvf, uint32_t pool) = 0;

  // Render states; id is a render-state handle, 0 = the states in force.
  virtual void SetZEnable(bool enable, int id) = 0;
  virtual void SetClipping(bool enable, int id) = 0;
  virtual void SetFillMode(int mode, int id) = 0;
  virtual void SetCullMode(int mode, int id) = 0;
  virtual void SetAlphaTest(bool enable, int id) = 0;
  virtual void SetAlphaFunc(int func, int ref, int id) = 0;
  virtual void SetAlphaBlend(bool enable, int id) = 0;
  virtual void SetBlendFunc(int op, int src, int dest, int id) = 0;
  virtual void SetColorOp(int stage, int op, int first_arg, int second_arg, int id) = 0;
  virtual void SetAlphaOp(int stage, int op, int first_arg, int second_arg, int id) = 0;
  virtual int RegisterRenderState(const RenderState& state) = 0;
  virtual void ApplyRenderState(const RenderState& state) = 0;
  virtual void SetRenderState(int handle) = 0;
  virtual const RenderState& GetRenderState(int handle) const = 0;
  virtual const RenderState& GetCurrentRenderState() const = 0;

  virtual ~IGraphics() = default;
};

}  // namespace zant
