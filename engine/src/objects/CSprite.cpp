/*
 * Draws a textured rectangle that can be moved, scaled, turned, tinted, faded and flipped, and
 * tells whether a point hits it. The setters and object hooks mainly record what changed in _dirty
 * and _bounds_stale; RebuildQuad works the changes into the four vertices when the quad is drawn,
 * fetched or measured. _source_rect is in texels, _local_rect is the unscaled rectangle around the
 * hot spot, and _scaled_rect and _corners hold the steps between it and the vertices. The sprite
 * owns its animation, which feeds it source rects and textures through the setters, and an
 * optional outline for hit tests.
 */
#include "objects/CSprite.h"

#include <algorithm>
#include <cmath>

#include "core/math.h"
#include "core/picture.h"
#include "kernel/kernel.h"
#include "objects/CSpriteFrameAnimation.h"

namespace zant {

namespace {

constexpr int kAllDirty = 0x1F;

// Alpha must fit in 8 bits, since higher bits are shifted out. 0xFF102030 with alpha 0x80 becomes
// 0x80102030.
uint32_t WithAlpha(uint32_t colour, uint32_t alpha) { return (colour & 0x00FFFFFFu) | (alpha << 24); }

float Width(const core::rect& r) { return r.right - r.left; }
float Height(const core::rect& r) { return r.bottom - r.top; }

// Turns a point about the origin, with c and s the cosine and sine of the angle. At 90 degrees (1,
// 0) goes to (0, 1). Callers must subtract the pivot first.
core::vec2 Turn(float x, float y, float c, float s) { return {x * c - y * s, x * s + y * c}; }

}  // namespace

CSprite::CSprite(const SpriteDesc& desc, float x, float y, float width, float height, float angle)
    : AGfxObject(x, y, 0.0f, 0.0f, 0.0f, angle, nullptr) {
  TakeDesc(desc);
  // The animation is bound before TakeSize, because a start frame shown on binding replaces
  // _source_rect, and that rectangle's size is the default size of the sprite.
  if (!desc.frames.empty()) SetAnimation(new CSpriteFrameAnimation(desc));
  TakeSize(width, height);
  // The hot spot is given in source texels and follows the stretch.
  if (width > 0.0f && _hot_spot.x != 0.0f && Width(_source_rect) != 0.0f)
    _hot_spot.x *= GetBaseWidth() / Width(_source_rect);
  // A source 64 texels high stretched to 128 moves a hot spot at 16 to 32. Without a given height
  // the base height is the source's own and no factor is due.
  if (height > 0.0f && _hot_spot.y != 0.0f && Height(_source_rect) != 0.0f)
    _hot_spot.y *= GetBaseHeight() / Height(_source_rect);
  UpdateLocalRect();
  // Built last, because the outline is placed with the final hot spot, base size and source rect.
  if (!desc.bound.empty())
    _bound_polygon =
        std::make_unique<BoundPolygon>(desc.bound, PolygonHotSpot(), PolygonScale(), GetAngle(), GetPosition());
}

CSprite::CSprite(const texture_ptr& texture, const core::rect& source, float x, float y, float width, float height,
                 float angle)
    : AGfxObject(x, y, 0.0f, 0.0f, 0.0f, angle, nullptr), _source_rect(source) {
  // Depth and render state are set by hand here, since no description brings a ready quad.
  for (BatchVertex& vertex : _quad.vertices) vertex.z = 0.5f;
  _quad.render_state = 1;
  _quad.texture = texture;
  SetTextureSize();
  TakeSize(width, height);
  UpdateLocalRect();
}

CSprite::CSprite(const texture_ptr& texture, AAnimation<CSprite>* animation, float x, float y, float width,
                 float height, float angle)
    : AGfxObject(x, y, 0.0f, 0.0f, 0.0f, angle, nullptr) {
  for (BatchVertex& vertex : _quad.vertices) vertex.z = 0.5f;
  _quad.render_state = 1;
  _quad.texture = texture;
  SetTextureSize();
  // The texture is already in place when the animation is bound: a video animation saves the
  // sprite's texture before it puts in its own.
  SetAnimation(animation);
  TakeSize(width, height);
  UpdateLocalRect();
}

CSprite::CSprite(const CSprite& other)
    : AGfxObject(other),
      IAnimationBinder<CSprite>(other),
      _dirty(other._dirty),
      _bounds_stale(other._bounds_stale),
      _quad(other._quad),
      _scaled_rect(other._scaled_rect),
      _flags(other._flags),
      _alpha(other._alpha),
      _texture_size(other._texture_size),
      _source_rect(other._source_rect),
      _hot_spot(other._hot_spot),
      _local_rect(other._local_rect),
      _bounds(other._bounds) {
  std::copy(other._corners, other._corners + 4, _corners);
  // The outline carries the placement of one sprite, so the copy gets its own. The texture in
  // _quad is shared.
  if (other._bound_polygon) _bound_polygon = std::make_unique<BoundPolygon>(*other._bound_polygon);
  // The other sprite's animation has an owner, so SetAnimation clones it and each sprite deletes
  // its own.
  SetAnimation(other._animation);
}

CSprite::~CSprite() {
  // The animation is deleted in the destructor body, while the sprite's members still exist: a
  // video animation writes the saved texture, source rect and flips back as it goes. The pointer
  // is cleared first, so nothing reached from there finds a half-destroyed animation.
  AAnimation<CSprite>* animation = _animation;
  _animation = nullptr;
  delete animation;
}

// Takes over the look but not the size. The hot spot is still in source texels afterwards, so the
// callers stretch it to the base size and then refresh _local_rect.
void CSprite::TakeDesc(const SpriteDesc& desc) {
  _quad = desc.quad;
  _flags = desc.flags;
  // At least 1 on each side, because RebuildQuad divides by it.
  _texture_size = {std::max(desc.texture_size.x, 1.0f), std::max(desc.texture_size.y, 1.0f)};
  _source_rect = desc.source_rect;
  _hot_spot = desc.hot_spot;
  const BatchVertex* v = _quad.vertices;
  // _alpha holds the sprite's own alpha before transparency. With UNIFORM_COLOR it is one value in
  // the low byte; otherwise byte i belongs to vertex i, so alphas 0x10, 0x20, 0x30, 0x40 pack to
  // 0x40302010.
  if ((_flags & UNIFORM_COLOR) != 0)
    _alpha = v[0].colour >> 24;
  else
    _alpha = (v[3].colour >> 24) << 24 | (v[2].colour >> 24) << 16 | (v[1].colour >> 24) << 8 | (v[0].colour >> 24);
  _dirty = kAllDirty;
  _bounds_stale = 1;
}

// A size of zero or less means the source's own, for each axis alone: 100 by 0 with a 64 by 32
// source gives 100 by 32.
void CSprite::TakeSize(float width, float height) {
  if (width <= 0.0f) width = Width(_source_rect);
  if (height <= 0.0f) height = Height(_source_rect);
  SetBaseSize(width, height, true);
}

void CSprite::SetTextureSize() {
  // Without a texture the size stays 1 by 1, so the divisions in RebuildQuad leave the source
  // rect's values as they are.
  _texture_size = {1.0f, 1.0f};
  if (!_quad.texture) return;
  _texture_size.x = static_cast<float>(std::max(_quad.texture->GetWidth(), 1));
  _texture_size.y = static_cast<float>(std::max(_quad.texture->GetHeight(), 1));
}

// Must run after each change of the hot spot or base size. A 100 by 50 sprite with its hot spot at
// (20, 10) gets the rectangle -20, -10, 80, 40, so the hot spot lies at the origin that scaling
// and turning work around.
void CSprite::UpdateLocalRect() {
  _local_rect = {-_hot_spot.x, -_hot_spot.y, GetBaseWidth() - _hot_spot.x, GetBaseHeight() - _hot_spot.y};
}

// Undoes the stretch of the hot spot, because the outline works in source texels. A hot spot at 32
// on a base width of 128 over a 64 texel source goes back to 16.
core::vec2 CSprite::PolygonHotSpot() const {
  core::vec2 hot = _hot_spot;
  if (GetBaseWidth() > 0.0f) hot.x *= Width(_source_rect) / GetBaseWidth();
  if (GetBaseHeight() > 0.0f) hot.y *= Height(_source_rect) / GetBaseHeight();
  return hot;
}

// Source texels to drawn size. An empty source side yields 1 instead of a division by zero.
core::vec2 CSprite::PolygonScale() const {
  const float w = Width(_source_rect), h = Height(_source_rect);
  return {w != 0.0f ? GetWidth() / w : 1.0f, h != 0.0f ? GetHeight() / h : 1.0f};
}

void CSprite::PlacePolygon() {
  if (!_bound_polygon) return;
  // Set again as well, since it depends on the source rect and base size, which may have changed
  // since the last placing.
  _bound_polygon->SetHotSpot(PolygonHotSpot());
  _bound_polygon->Place(PolygonScale(), GetAngle(), GetPosition());
}

// --- Looks.

void CSprite::SetColor(uint32_t argb) {
  core::picture::Changed();
  // The vertices take the colour at once, but the dirty mark is still needed: RebuildQuad has to
  // lower the drawn alpha by the transparency.
  for (BatchVertex& vertex : _quad.vertices) vertex.colour = argb;
  _flags |= UNIFORM_COLOR;
  _alpha = argb >> 24;
  _dirty |= DIRTY_COLOUR;
}

void CSprite::SetAlpha(uint8_t alpha) {
  core::picture::Changed();
  // The multiplication copies the byte to all four vertices: 0x80 becomes 0x80808080.
  _alpha = (_flags & UNIFORM_COLOR) != 0 ? alpha : alpha * 0x01010101u;
  _dirty |= DIRTY_COLOUR;
}

void CSprite::SetVertexAlpha(int index, uint8_t alpha) {
  core::picture::Changed();
  if (index < 0 || index > 3) return;
  // Leaving the uniform state spreads the single alpha over four bytes first, so the three other
  // vertices keep what they had. SetColor is the way back to one colour.
  if ((_flags & UNIFORM_COLOR) != 0) {
    // The sprite's own alpha, not the drawn one, which the transparency has scaled.
    _alpha = (_alpha & 0xFFu) * 0x01010101u;
    _flags &= ~UNIFORM_COLOR;
  }
  const int shift = 8 * index;
  // Index 2 with alpha 0x40 turns 0x80808080 into 0x80408080.
  _alpha = (_alpha & ~(0xFFu << shift)) | (static_cast<uint32_t>(alpha) << shift);
  _dirty |= DIRTY_COLOUR;
}

// Writes the vertices directly and leaves their alpha byte as drawn, transparency included, so no
// dirty mark is needed. Alpha bits in the argument are dropped.
void CSprite::SetRgb(uint32_t rgb) {
  core::picture::Changed();
  rgb &= 0x00FFFFFFu;
  const uint32_t first = _quad.vertices[0].colour & 0xFF000000u;
  for (BatchVertex& vertex : _quad.vertices)
    vertex.colour = ((_flags & UNIFORM_COLOR) != 0 ? first : (vertex.colour & 0xFF000000u)) | rgb;
}

void CSprite::SetRenderMode(int mode) {
  core::picture::Changed();
  if (_quad.render_state != mode) _quad.render_state = mode;
}

void CSprite::SetFlip(int flags) {
  core::picture::Changed();
  // Masked so that a caller's other bits cannot reach UNIFORM_COLOR, which shares _flags.
  flags &= FLIP_H | FLIP_V;
  if (flags == (_flags & (FLIP_H | FLIP_V))) return;
  _flags = (_flags & ~(FLIP_H | FLIP_V)) | flags;
  _dirty |= DIRTY_UV;
}

void CSprite::SetTexture(const texture_ptr& texture) {
  core::picture::Changed();
  if (texture == _quad.texture) return;
  _quad.texture = texture;
  // The source rect stays in texels, so the coordinates must be divided anew: a right edge at 64
  // is 0.5 on a texture 128 wide and 0.25 on one 256 wide.
  SetTextureSize();
  _dirty |= DIRTY_UV;
}

// The sprite's size is left alone, so animation frames of different sizes are stretched to the
// same rectangle and the bounds stay valid.
void CSprite::SetSourceRect(const core::rect& source) {
  core::picture::Changed();
  _source_rect = source;
  _dirty |= DIRTY_UV;
}

void CSprite::SetHotSpot(const core::vec2& hot_spot) {
  core::picture::Changed();
  if (hot_spot == _hot_spot) return;
  _hot_spot = hot_spot;
  UpdateLocalRect();
  if (_bound_polygon) _bound_polygon->SetHotSpot(PolygonHotSpot());
  // The position stays where it is and the rectangle shifts around it, so the whole chain from
  // _scaled_rect to the vertices is redone.
  _dirty |= DIRTY_ZOOM | DIRTY_ANGLE | DIRTY_POSITION;
  _bounds_stale = 1;
}

void CSprite::FitToRect(const core::rect& r, float angle) {
  core::picture::Changed();
  // An inverted rectangle is ignored; one of zero width or height is accepted.
  if (r.right < r.left || r.bottom < r.top) return;
  const float w = Width(r), h = Height(r);
  // The hot spot keeps its relative place, so it is rescaled while the old base size can still be
  // read. At 20 on a width of 100, fitting to a width of 50 moves it to 10.
  if (_hot_spot.x != 0.0f && GetBaseWidth() > 0.0f) _hot_spot.x *= w / GetBaseWidth();
  if (_hot_spot.y != 0.0f && GetBaseHeight() > 0.0f) _hot_spot.y *= h / GetBaseHeight();
  SetBaseSize(w, h, true);
  SetAngle(angle);
  SetPosition(r.left, r.top);
  UpdateLocalRect();
  _dirty |= DIRTY_ZOOM | DIRTY_ANGLE | DIRTY_POSITION;
  _bounds_stale = 1;
}

void CSprite::SetSprite(const SpriteDesc& desc) {
  core::picture::Changed();
  _bound_polygon.reset();
  // The old animation goes before the new description is taken. A video animation restores the
  // saved texture, source rect and flips when deleted, which would otherwise overwrite the new
  // ones.
  AAnimation<CSprite>* animation = _animation;
  _animation = nullptr;
  delete animation;
  TakeDesc(desc);
  const float source_w = Width(_source_rect), source_h = Height(_source_rect);
  // The base size survives the change of sprite, so the new hot spot is stretched from the new
  // source to that size.
  if (_hot_spot.x != 0.0f && source_w > 0.0f) _hot_spot.x *= GetBaseWidth() / source_w;
  if (_hot_spot.y != 0.0f && source_h > 0.0f) _hot_spot.y *= GetBaseHeight() / source_h;
  UpdateLocalRect();
  if (!desc.frames.empty()) SetAnimation(new CSpriteFrameAnimation(desc));
  if (!desc.bound.empty())
    _bound_polygon =
        std::make_unique<BoundPolygon>(desc.bound, PolygonHotSpot(), PolygonScale(), GetAngle(), GetPosition());
  _dirty = kAllDirty;
  _bounds_stale = 1;
}

// Takes ownership of the animation, and null just removes the present one. Passing the bound
// animation again must return early, or it would be deleted and then used.
void CSprite::SetAnimation(AAnimation<CSprite>* animation) {
  core::picture::Changed();
  if (animation == _animation) return;
  // The old animation is deleted before the new one is bound, so that anything it restores in the
  // sprite is in place when the new one saves or replaces it.
  AAnimation<CSprite>* old = _animation;
  _animation = nullptr;
  delete old;
  if (animation == nullptr) return;
  // An animation belongs to one sprite: another's is copied.
  if (animation->GetOwner() != nullptr) animation = animation->Clone();
  _animation = animation;
  if (_animation != nullptr) _animation->Bind(this);
}

// --- Drawing.

void CSprite::RebuildQuad() {
  // The steps below run in order because each feeds the next: zoom gives _scaled_rect, the angle
  // turns that into _corners, and the position moves those into the vertices.
  if (_dirty == 0) return;
  BatchVertex* v = _quad.vertices;
  const float angle = GetAngle();
  if ((_dirty & DIRTY_COLOUR) != 0) {
    // Scaling starts from _alpha and not from the vertex's drawn alpha, so repeated rebuilds do
    // not fade the sprite further.
    const float t = GetTransparency();
    const float keep = 1.0f - std::clamp(t, 0.0f, 1.0f);
    auto scaled = [&](uint32_t alpha) -> uint32_t {
      return t > 0.0f ? static_cast<uint32_t>(core::Round(static_cast<float>(alpha) * keep + 0.5f)) : alpha;
    };
    if ((_flags & UNIFORM_COLOR) != 0) {
      // A uniform sprite takes its colour from vertex 0 and writes it to all four.
      const uint32_t colour = WithAlpha(v[0].colour, scaled(_alpha & 0xFFu));
      for (int i = 0; i < 4; ++i) v[i].colour = colour;
    } else {
      for (int i = 0; i < 4; ++i) v[i].colour = WithAlpha(v[i].colour, scaled((_alpha >> (8 * i)) & 0xFFu));
    }
  }
  if ((_dirty & DIRTY_ZOOM) != 0) {
    const core::vec2 zoom = GetScale();
    // A scale of zero on both axes leaves the rectangle unscaled.
    if (zoom.x == 0.0f && zoom.y == 0.0f) {
      _scaled_rect = _local_rect;
    } else {
      const float fx = GetScaleFactorX(), fy = GetScaleFactorY();
      _scaled_rect = {_local_rect.left * fx, _local_rect.top * fy, _local_rect.right * fx, _local_rect.bottom * fy};
    }
  }
  // The turned corners are kept relative to the position, so a plain move reuses them without new
  // sines. An unturned sprite skips them; when it turns later, OnAngleChanged marks them for
  // rebuilding.
  if ((_dirty & (DIRTY_ZOOM | DIRTY_ANGLE)) != 0 && angle != 0.0f) {
    const float c = std::cos(angle * core::kDegreesToRadians), s = std::sin(angle * core::kDegreesToRadians);
    const core::rect& r = _scaled_rect;
    // Vertex order is top left, top right, bottom right, bottom left. The texture coordinates, the
    // packed alphas and UpdateBounds rely on it.
    _corners[0] = Turn(r.left, r.top, c, s);
    _corners[1] = Turn(r.right, r.top, c, s);
    _corners[2] = Turn(r.right, r.bottom, c, s);
    _corners[3] = Turn(r.left, r.bottom, c, s);
  }
  if ((_dirty & (DIRTY_ZOOM | DIRTY_ANGLE | DIRTY_POSITION)) != 0) {
    const core::vec2 at = GetPosition();
    if (angle != 0.0f) {
      for (int i = 0; i < 4; ++i) {
        v[i].x = _corners[i].x + at.x;
        v[i].y = _corners[i].y + at.y;
      }
    } else {
      const core::rect& r = _scaled_rect;
      v[0].x = v[3].x = r.left + at.x;
      v[1].x = v[2].x = r.right + at.x;
      v[0].y = v[1].y = r.top + at.y;
      v[2].y = v[3].y = r.bottom + at.y;
    }
  }
  if ((_dirty & DIRTY_UV) != 0) {
    // Texels become fractions of the texture: a source from 32 to 96 on a width of 128 runs from
    // 0.25 to 0.75.
    const float u0 = _source_rect.left / _texture_size.x, u1 = _source_rect.right / _texture_size.x;
    const float v0 = _source_rect.top / _texture_size.y, v1 = _source_rect.bottom / _texture_size.y;
    float us[4] = {u0, u1, u1, u0};
    float vs[4] = {v0, v0, v1, v1};
    // A flip swaps texture coordinates between vertices and moves no vertex, so bounds and outline
    // are unaffected. FLIP_H turns us into u1, u0, u0, u1; both flips together show the picture
    // turned by 180 degrees.
    if ((_flags & FLIP_H) != 0) {
      std::swap(us[0], us[1]);
      std::swap(vs[0], vs[1]);
      std::swap(us[3], us[2]);
      std::swap(vs[3], vs[2]);
    }
    if ((_flags & FLIP_V) != 0) {
      std::swap(us[0], us[3]);
      std::swap(vs[0], vs[3]);
      std::swap(us[1], us[2]);
      std::swap(vs[1], vs[2]);
    }
    for (int i = 0; i < 4; ++i) {
      v[i].u = us[i];
      v[i].v = vs[i];
    }
  }
  _dirty = 0;
}

// The reference is to the sprite's own quad, which is current until the next change; call again
// after a setter.
const SpriteQuad& CSprite::GetQuad() {
  RebuildQuad();
  return _quad;
}

void CSprite::OnRender() {
  RebuildQuad();
  if (kernel::graphics.IsAlive()) kernel::graphics->DrawQuad(_quad);
}

void CSprite::UpdateBounds() {
  RebuildQuad();
  const BatchVertex* v = _quad.vertices;
  // Unturned, vertices 0 and 2 are opposite corners and give the box directly. Turned, the box
  // grows from vertex 0 to take in the other three.
  if (GetAngle() == 0.0f) {
    _bounds = {v[0].x, v[0].y, v[2].x, v[2].y};
  } else {
    _bounds = {v[0].x, v[0].y, v[0].x, v[0].y};
    for (int i = 1; i < 4; ++i) {
      _bounds.left = std::min(_bounds.left, v[i].x);
      _bounds.top = std::min(_bounds.top, v[i].y);
      _bounds.right = std::max(_bounds.right, v[i].x);
      _bounds.bottom = std::max(_bounds.bottom, v[i].y);
    }
  }
  _bounds_stale = 0;
}

const core::rect& CSprite::GetBounds() {
  if (_bounds_stale != 0) UpdateBounds();
  return _bounds;
}

// --- Hit test.

bool CSprite::HitTest(float x, float y, int alpha_threshold) {
  // No texel has an alpha above 255, so such a threshold cannot be met. A threshold of zero or
  // less asks for the box and outline alone. The cheap tests come first, as TexelHit may lock the
  // texture.
  if (alpha_threshold > 255) return false;
  const core::rect& box = GetBounds();
  if (x < box.left || x > box.right || y < box.top || y > box.bottom) return false;
  if (_bound_polygon && !_bound_polygon->Contains(x, y)) return false;
  if (alpha_threshold <= 0) return true;
  return TexelHit(x, y, alpha_threshold);
}

// Runs the drawing steps backwards to find the texel under the point: position, angle, scale, hot
// spot, flip, source rect. With the sprite at x 100, factor 2, base width 50, no hot spot and a
// source from 0 to 25, x 150 gives 50, then 25, then texel 12.5.
bool CSprite::TexelHit(float x, float y, int alpha_threshold) {
  const core::vec2 at = GetPosition();
  float px = x - at.x, py = y - at.y;
  const float angle = GetAngle();
  // Turned back for any angle: the quad turns by negative angles too.
  if (angle != 0.0f) {
    const float radians = -angle * core::kDegreesToRadians;
    const core::vec2 back = Turn(px, py, std::cos(radians), std::sin(radians));
    px = back.x;
    py = back.y;
  }
  const float fx = GetScaleFactorX(), fy = GetScaleFactorY();
  px = px / fx + _hot_spot.x;
  py = py / fy + _hot_spot.y;
  const float w = GetWidth() / fx, h = GetHeight() / fy;
  // Mirrored within the unscaled size, after the hot spot is added, because a flip changes the
  // picture and not the rectangle: 10 of 50 becomes 40.
  if ((_flags & FLIP_H) != 0) px = w - px;
  if ((_flags & FLIP_V) != 0) py = h - py;
  const core::rect& s = _source_rect;
  const float u = s.left + Width(s) * px / w;
  const float v = s.top + Height(s) * py / h;
  // Written so that NaN (a sprite of no size) misses.
  if (!(u >= s.left && u < s.right) || !(v >= s.top && v < s.bottom)) return false;
  // Without pixels to look at, the whole rectangle counts as a hit.
  if (!_quad.texture) return true;
  ITexture& texture = *_quad.texture;
  // Data can make the source rect larger than the texture: a texel outside it is a hit,
  // as is a failed lock, rather than a read past the pixels.
  const float tw = static_cast<float>(texture.GetWidth()), th = static_cast<float>(texture.GetHeight());
  if (u < 0.0f || v < 0.0f || u >= tw || v >= th) return true;
  const auto* pixels = static_cast<const uint32_t*>(texture.Lock(true));
  if (pixels == nullptr) return true;
  // Rows are taken to lie one texture width apart. Both coordinates are non-negative by now, so
  // the casts round down.
  const uint32_t texel =
      pixels[static_cast<size_t>(static_cast<int>(v)) * static_cast<size_t>(texture.GetWidth()) + static_cast<int>(u)];
  texture.Unlock();
  // Alpha is the top byte, and the threshold itself counts: 0x80FFFFFF hits at 128 and misses at
  // 129.
  return static_cast<int>(texel >> 24) >= alpha_threshold;
}

// --- Object hooks.

void CSprite::OnPositionChanged() {
  _dirty |= DIRTY_POSITION;
  _bounds_stale = 1;
  // Most sprites have no outline; the call is kept off the path of a plain move.
  if (_bound_polygon) PlacePolygon();
}

void CSprite::OnMoved() {
  _dirty |= DIRTY_POSITION;
  _bounds_stale = 1;
}

// The sprite's own alpha stays in _alpha; only the drawn one is worked out again.
void CSprite::OnTransparencyChanged() { _dirty |= DIRTY_COLOUR; }

void CSprite::OnScaleChanged() {
  _dirty |= DIRTY_ZOOM;
  _bounds_stale = 1;
}

void CSprite::OnAngleChanged() {
  _dirty |= DIRTY_ANGLE;
  _bounds_stale = 1;
}

void CSprite::OnUpdate(float dt) {
  if (_animation != nullptr) _animation->Update(dt);
}

std::shared_ptr<AGfxObject> CSprite::Clone() const { return std::make_shared<CSprite>(*this); }

// --- Animation.

void CSprite::Rewind() {
  if (_animation == nullptr) return;
  core::picture::Changed();
  // The play state is not cleared here, unlike in Stop.
  _animation->SetTime(0.0f);
  _animation->Reset();
}

void CSprite::Play() { PlayAnimation(); }

void CSprite::Stop() {
  // Asks the animation itself and not IsAnimationPlaying, so a paused animation can be stopped
  // too.
  if (_animation == nullptr || !_animation->IsPlaying()) return;
  core::picture::Changed();
  // The play state goes before Reset, which then shows the start frame of a stopped animation.
  _animation->ClearPlayState();
  _animation->Reset();
}

bool CSprite::IsPlaying() const { return IsAnimationPlaying(); }

void CSprite::PlayAnimation() {
  if (_animation == nullptr) return;
  // Asked again while it plays, it plays on: a playing sprite tells the picture on its
  // updates.
  const bool was_playing = IsAnimationPlaying();
  _animation->Play();
  if (!was_playing) core::picture::Changed();
}

// A paused animation counts as not playing, so PlayAnimation reports a change of the picture when
// called on one.
bool CSprite::IsAnimationPlaying() const {
  return _animation != nullptr && _animation->IsPlaying() && !_animation->IsPaused();
}

void CSprite::PauseAnimation() {
  if (_animation != nullptr && _animation->IsPlaying()) _animation->SetPaused(true);
}

void CSprite::ResumeAnimation() {
  if (_animation == nullptr || !_animation->IsPlaying()) return;
  if (_animation->IsPaused()) core::picture::Changed();
  _animation->SetPaused(false);
}

void CSprite::SetAnimationMode(int flags) {
  if (_animation == nullptr) return;
  if (_animation->GetMode() != flags) core::picture::Changed();
  _animation->SetMode(flags);
}

int CSprite::GetAnimationMode() const { return _animation != nullptr ? _animation->GetMode() : 0; }

// Zero also stands for no animation, so callers cannot tell that from the first frame.
int CSprite::GetAnimationFrame() const { return _animation != nullptr ? _animation->GetFrame() : 0; }

}  // namespace zant
