// A full-screen near-black cover whose alpha (0 clear .. 255 covered) is set at once or
// faded at a constant speed (alpha units a second). Every scene and many dialogs keep one
// to fade in on entry, out on leaving, and to dim the screen behind a dialog.
//
// It opens itself when its alpha becomes non-zero and closes itself at 0, so a closed
// fader costs nothing. While open it is modal in its parent and takes no input itself:
// nothing under it gets the mouse or the keyboard. It is made in code, not registered.
#pragma once

#include <memory>

#include "controls/fade_motion.h"
#include "core/noncopyable.h"
#include "gui/AWidget.h"

namespace zant {
class CSprite;
class CXmlNode;
}  // namespace zant

class CScreenFader : public zant::AWidget, public zant::core::noncopyable {
public:
  // Closed, whatever the alpha, until an operation below opens it. `speed` may be a whole
  // number or a fraction; its sign is ignored.
  CScreenFader(int order, int alpha, float speed);
  // The widget attributes of the node, then forced to cover the screen and be modal;
  // the alpha is "fade" (0..1) × 255.
  CScreenFader(const zant::CXmlNode& node, float speed);
  ~CScreenFader() override;

  // From the current alpha; nothing when it is already there, even while a fade towards
  // another value runs (that fade goes on).
  void FadeTo(int alpha);
  // The alpha jumps to `from` and moves towards `to`; both open the fader.
  void FadeDown(int from, int to);
  void FadeUp(int from, int to);
  void FadeFromTo(int from, int to);
  // At once; a running fade goes on from here. 0 closes the fader, anything else opens it.
  void SetAlpha(int alpha);
  int GetAlpha() const;
  // Where the running fade ends, else the current alpha.
  int GetTargetAlpha() const;
  bool IsFading() const { return _motion.GetMode() != CFadeMotion::Idle; }
  // 0 idle, 1 fading up, 2 fading down.
  int GetFadeMode() const { return _motion.GetMode(); }
  float GetSpeed() const { return _motion.GetSpeed(); }
  // The magnitude; a running fade keeps its direction.
  void SetSpeed(float speed) { _motion.SetSpeed(speed); }

protected:
  bool DoUpdate(float dt) override;
  void DoRender() override;

private:
  void CoverScreen();
  // Either direction, by the ends.
  void StartFade(int from, int to);
  void OpenIfClosed();

  // The alpha lives in the sprite (its vertices' alpha byte).
  std::shared_ptr<zant::CSprite> _sprite;
  CFadeMotion _motion;
};
