// The gallery's game page: every game effect on a swatch of its own, restarted every two
// seconds, and the two screen faders. Keys: E restarts the effects, S seeks them to their
// end and stops the restarts; A toggles the aperture fader between 0 and 135 around the
// still swatch; Z fades the plain fader up to 255, holds it a second (longer while Z stays
// down) and fades it back.
// With echoed events it prints "fader_done id=ID alpha=N" when a fade ends.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "GalleryPage.h"
#include "GameControlsPart.h"
#include "xml/CXmlFile.h"
#include "xml/CXmlNode.h"

class CScreenFader;
class CScreenFaderEx;

namespace zant {
class AEffect;
class CGuiImage;
class CSprite;
class CXmlNode;
}  // namespace zant

namespace zant::gallery {

class GameEffectsPage final : public GalleryPage {
public:
  static constexpr const char* kLayout = "Settings/Scenes/Gallery/game.xml";

  GameEffectsPage();
  ~GameEffectsPage() override;

  std::string Name() const override { return "game"; }
  std::string LayoutFile() const override { return kLayout; }
  std::string DialogName() const override { return "Game"; }
  void Prepare(CGuiDialog& dialog, const EchoLineFn& echo) override;
  void ReadKeys(IKeyboard& keyboard) override;
  void Update(float dt) override;
  void TearDown() override;

private:
  struct Swatch {
    std::string id;
    std::shared_ptr<CGuiImage> image;
    std::shared_ptr<AEffect> effect;
  };

  // The alpha and whether it fades, to tell when a fade ends.
  struct FaderWatch {
    bool fading = false;
  };

  void BuildSwatches(CGuiDialog& dialog);
  void BuildFaders(CGuiDialog& dialog, const CXmlNode& faders);
  void StepFaders(float dt);
  void RestartEffects();
  void SeekEffectsToEnd();
  std::shared_ptr<AEffect> MakeEffect(const std::string& id, CSprite& sprite) const;

  EchoLineFn _echo;
  GameControlsPart _controls;
  // The colour effect's element, in the layout file held here.
  xml_file_ptr _layout_file;
  CXmlNode _color_node;
  std::vector<Swatch> _swatches;
  std::shared_ptr<CScreenFader> _fader;
  std::shared_ptr<CScreenFaderEx> _fader_ex;
  FaderWatch _fader_watch;
  FaderWatch _fader_ex_watch;
  // Z: the plain fader rises, holds at the top for a second (and as long as Z stays
  // down), then falls.
  float _hold_left = -1.0f;
  bool _z_held = false;
  float _since_restart = 0.0f;
  bool _restarting = true;
};

}  // namespace zant::gallery
