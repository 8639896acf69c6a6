// The game controls on the gallery's game page: trophies in their three states and one
// won by T or a click (the page sets use_cheats), a beam shown by B, a time winder wound
// by W, a vertical bar with bubbles moved by P and O, a circle bar cycled by G and
// fireworks over the sky area, started doubled by K and cancelled by X. With echoed
// events it prints "trophy_enabled id=ID", "winder_text id=winder text=TEXT" and
// "fireworks_closed id=fireworks".
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "GalleryPage.h"

class CFireworksWidget;
class CGuiBeam;
class CGuiCircleProgressBarWidget;
class CGuiTimeWinder;
class CGuiTrophy;

namespace zant {
class CGuiProgressBar;
class CXmlNode;
class IKeyboard;
}  // namespace zant

namespace zant::gallery {

class GameControlsPart {
public:
  GameControlsPart();
  ~GameControlsPart();

  void Prepare(CGuiDialog& dialog, const CXmlNode& layout, const EchoLineFn& echo);
  void ReadKeys(IKeyboard& keyboard);
  void Update();
  void TearDown();

private:
  struct TrophyWatch {
    std::shared_ptr<CGuiTrophy> trophy;
    bool enabled = false;
  };

  EchoLineFn _echo;
  std::vector<TrophyWatch> _trophies;
  std::shared_ptr<CGuiTrophy> _click;
  std::shared_ptr<CGuiBeam> _beam;
  std::shared_ptr<CGuiTimeWinder> _winder;
  std::string _winder_text;
  std::shared_ptr<CGuiProgressBar> _bar;
  std::shared_ptr<CGuiCircleProgressBarWidget> _circle;
  size_t _circle_step = 0;
  std::shared_ptr<CFireworksWidget> _fireworks;
  bool _fireworks_open = false;
};

}  // namespace zant::gallery
