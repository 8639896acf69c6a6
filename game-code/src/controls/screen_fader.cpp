/*
 * Keeps one screen-sized sprite and uses its vertex colour as the record of how dark the cover is.
 * A fade request paints the starting alpha, gives both ends to the motion and opens the widget;
 * each update then steps the motion, paints the result and closes the widget at 0.
 */
#include "controls/screen_fader.h"

#include "controls/fader_cover.h"
#include "objects/CSprite.h"
#include "xml/CXmlNode.h"

CScreenFader::CScreenFader(int order, int alpha, float speed)
    : zant::AWidget(0, 0, zant::AWidget::Closed), _motion(speed) {
  SetOrder(order);
  CoverScreen();
  _sprite = fader_cover::MakeBand(0.0f, 0.0f, GetWidth(), GetHeight(), alpha);
}

CScreenFader::CScreenFader(const zant::CXmlNode& node, float speed)
    : zant::AWidget(node, 0, 0, zant::AWidget::Closed), _motion(speed) {
  CoverScreen();
  _sprite = fader_cover::MakeBand(0.0f, 0.0f, GetWidth(), GetHeight(), fader_cover::ReadFade(node));
}

CScreenFader::~CScreenFader() { _sprite.reset(); }

// Both constructors call this before MakeBand, because the sprite takes its size from the widget's
// width and height.
void CScreenFader::CoverScreen() {
  const zant::core::vec2 screen = fader_cover::ScreenSize();
  AssignPosition(0.0f, 0.0f);
  SetSize(screen.x, screen.y);
  SetModal(true);
}

void CScreenFader::OpenIfClosed() {
  if (!IsOpened()) Open();
}

void CScreenFader::FadeTo(int alpha) {
  const int current = GetAlpha();
  alpha = fader_cover::ClampAlpha(alpha);
  if (alpha < current)
    FadeDown(current, alpha);
  else if (alpha > current)
    FadeUp(current, alpha);
}

void CScreenFader::FadeDown(int from, int to) { StartFade(from, to); }

void CScreenFader::FadeUp(int from, int to) { StartFade(from, to); }

void CScreenFader::StartFade(int from, int to) {
  from = fader_cover::ClampAlpha(from);
  to = fader_cover::ClampAlpha(to);
  if (_sprite) fader_cover::Paint(*_sprite, from);
  _motion.Start(from, to);
  OpenIfClosed();
}

// SetAlpha runs first, so equal ends still leave the cover at that alpha with no motion started.
// From 0 to 200 it closes an open fader, and StartFade opens it again.
void CScreenFader::FadeFromTo(int from, int to) {
  SetAlpha(from);
  if (fader_cover::ClampAlpha(from) != fader_cover::ClampAlpha(to)) StartFade(from, to);
}

void CScreenFader::SetAlpha(int alpha) {
  if (!_sprite) return;
  alpha = fader_cover::ClampAlpha(alpha);
  fader_cover::Paint(*_sprite, alpha);
  if (alpha == 0) {
    if (IsOpened()) Close();
  } else {
    OpenIfClosed();
  }
}

// The top byte of the first vertex's colour: 0x80FFFFFF gives 128.
int CScreenFader::GetAlpha() const {
  if (!_sprite) return 255;
  return static_cast<int>(_sprite->GetQuad().vertices[0].colour >> 24);
}

int CScreenFader::GetTargetAlpha() const { return _motion.Target(GetAlpha()); }

bool CScreenFader::DoUpdate(float dt) {
  int alpha = GetAlpha();
  if (!_motion.Step(alpha, dt)) return true;
  if (_sprite) fader_cover::Paint(*_sprite, alpha);
  if (alpha == 0) Close();
  return true;
}

void CScreenFader::DoRender() {
  if (_sprite) _sprite->Render();
}
