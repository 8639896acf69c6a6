// A page added to the gallery from outside its library, so that a program can show widgets
// the engine does not know (the game's) without the library depending on them. The page is
// a dialog of its own, read from its own layout file; the gallery builds it, shows it in
// place of the engine pages, passes its controls' events and bounds like theirs, and calls
// the hooks below on the frames it shows.
#pragma once

#include <functional>
#include <string>

namespace zant {
class CGuiDialog;
class IKeyboard;
}  // namespace zant

namespace zant::gallery {

// Prints one event line when the gallery echoes events.
using EchoLineFn = std::function<void(const std::string& line)>;

class GalleryPage {
public:
  virtual ~GalleryPage() = default;

  // The name for --page, the tour and the ready line.
  virtual std::string Name() const = 0;
  // The layout file, and the element under its Dialogs that is the page's dialog.
  virtual std::string LayoutFile() const = 0;
  virtual std::string DialogName() const = 0;

  // After each build of the dialog: the layout is built again when the language changes.
  virtual void Prepare(CGuiDialog& dialog, const EchoLineFn& echo) = 0;
  // Every frame while the page shows; the gallery's own keys are read before.
  virtual void ReadKeys(IKeyboard& keyboard) = 0;
  virtual void Update(float dt) = 0;
  // Before the dialog is dropped, and when the gallery ends: whatever Prepare started
  // outside the dialog goes.
  virtual void TearDown() = 0;
};

}  // namespace zant::gallery
