// The textured quad of the engine: a rectangle of a texture around a hot spot, with
// uniform or per-vertex colour and alpha, flips, a render mode, an optional frame or
// video animation and a hit test down to the alpha of the texel under the point. Only
// the parts of the quad that changed are rebuilt when it is drawn.
#pragma once

#include <cstdint>
#include <memory>

#include "core/rect.h"
#include "core/vec2.h"
#include "kernel/BatchTypes.h"
#include "objects/AAnimation.h"
#include "objects/AGfxObject.h"
#include "objects/BoundPolygon.h"
#include "objects/IAnimationBinder.h"
#include "resources/SpriteDesc.h"

namespace zant {

class CSprite : public AGfxObject, public IAnimationBinder<CSprite> {
public:
  enum flag : int { FLIP_H = 1, FLIP_V = 2, UNIFORM_COLOR = 4 };
  enum dirty : int { DIRTY_ZOOM = 1, DIRTY_ANGLE = 2, DIRTY_POSITION = 4, DIRTY_UV = 8, DIRTY_COLOUR = 0x10 };

  // A width or height of 0 or less takes the source rect's.
  CSprite(const SpriteDesc& desc, float x, float y, float width, float height, float angle);
  CSprite(const texture_ptr& texture, const core::rect& source, float x, float y, float width, float height,
          float angle);
  CSprite(const texture_ptr& texture, float left, float top, float right, float bottom, float x, float y, float width,
          float height, float angle)
      : CSprite(texture, core::rect(left, top, right, bottom), x, y, width, height, angle) {}
  // The animation is bound before the size is taken: one that sets the source rect when
  // bound gives the sprite its size.
  CSprite(const texture_ptr& texture, AAnimation<CSprite>* animation, float x, float y, float width, float height,
          float angle);
  CSprite(const CSprite& other);
  CSprite& operator=(const CSprite&) = delete;
  // The animation goes first: a video animation hands the sprite its own texture back.
  ~CSprite() override;

  void SetColor(uint32_t argb);
  void SetAlpha(uint8_t alpha);
  void SetVertexAlpha(int index, uint8_t alpha);
  // rgb holds red, green and blue only; each vertex keeps its alpha.
  void SetRgb(uint32_t rgb);
  void SetRenderMode(int mode);
  void SetFlip(int flags);
  void SetTexture(const texture_ptr& texture);
  void SetSourceRect(const core::rect& source);
  void SetHotSpot(const core::vec2& hot_spot);
  void SetHotSpot(float x, float y) { SetHotSpot(core::vec2(x, y)); }
  void FitToRect(const core::rect& r, float angle);
  void SetSprite(const SpriteDesc& desc);
  // Takes ownership; an animation owned elsewhere is cloned; the one held already is kept.
  void SetAnimation(AAnimation<CSprite>* animation);

  bool HitTest(float x, float y, int alpha_threshold);

  texture_ptr GetTexture() const { return _quad.texture; }
  const core::rect& GetSourceRect() const { return _source_rect; }
  const core::vec2& GetHotSpot() const { return _hot_spot; }
  bool HasAnimation() const { return _animation != nullptr; }
  int GetFlip() const { return _flags & (FLIP_H | FLIP_V); }
  int GetFlags() const { return _flags; }
  int GetRenderMode() const { return _quad.render_state; }
  uint32_t GetAlpha() const { return _alpha; }
  const core::vec2& GetTextureSize() const { return _texture_size; }
  const BoundPolygon* GetBoundPolygon() const { return _bound_polygon.get(); }
  // The quad as drawn next (rebuilt when dirty).
  const SpriteQuad& GetQuad();
  const core::rect& GetBounds();

  void PlayAnimation();
  bool IsAnimationPlaying() const;
  void PauseAnimation();
  void ResumeAnimation();
  void SetAnimationMode(int flags);
  int GetAnimationMode() const;
  int GetAnimationFrame() const;

  AAnimation<CSprite>*& AnimationSlot() override { return _animation; }

  void Rewind() override;
  void Play() override;
  void Stop() override;
  bool IsPlaying() const override;
  std::shared_ptr<AGfxObject> Clone() const override;

protected:
  void OnPositionChanged() override;
  void OnMoved() override;
  void OnTransparencyChanged() override;
  void OnScaleChanged() override;
  void OnAngleChanged() override;
  void OnUpdate(float dt) override;
  void OnRender() override;

private:
  void TakeDesc(const SpriteDesc& desc);
  void TakeSize(float width, float height);
  void UpdateLocalRect();
  void RebuildQuad();
  void UpdateBounds();
  void SetTextureSize();
  // The outline's hot spot is in source units, the sprite's in sprite units.
  core::vec2 PolygonHotSpot() const;
  core::vec2 PolygonScale() const;
  void PlacePolygon();
  bool TexelHit(float x, float y, int alpha_threshold);

  // What every move and draw reads comes first, together: a field of thousands of
  // sprites is bound by the memory it touches.
  int _dirty = 0x1F;
  int _bounds_stale = 1;
  std::unique_ptr<BoundPolygon> _bound_polygon;
  SpriteQuad _quad;
  core::vec2 _corners[4];
  core::rect _scaled_rect;
  int _flags = UNIFORM_COLOR;
  uint32_t _alpha = 255;
  core::vec2 _texture_size{1.0f, 1.0f};
  core::rect _source_rect;
  core::vec2 _hot_spot;
  core::rect _local_rect;
  AAnimation<CSprite>* _animation = nullptr;
  core::rect _bounds;
};

}  // namespace zant
