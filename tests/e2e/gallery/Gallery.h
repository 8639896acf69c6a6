// The gallery as a library: every control, effect and picture of the engine on six pages
// over our content, for the gallery program and for programs that run it in process (the
// frame benchmark, the content fuzz).
//
// Use, on an engine that the caller has started (InitEngine, headless or not):
//   {
//     zant::gallery::Gallery gallery(config);   // loads the particles, values and layout
//     gallery.ShowPage("buttons");
//     gallery.RunFrames(60);                    // or drive gallery.Scene() by hand
//   }                                           // torn down here, before ShutdownEngine
// One gallery at a time. The gallery registers its own control types (PICTURE, OBJECT3D)
// and creates the game values of ValueNames(); the values outlive it (the values system
// cannot drop them) but stop following it once it is gone.
//
// A program adds pages of its own (AddPage, before it reads its options or builds a
// gallery): they follow the six in PageNames(), the tour and the keys F7 on.
#pragma once

#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

namespace zant {
class AScene;
class IRunnable;
}  // namespace zant

namespace zant::gallery {

class GalleryPage;
class GalleryScene;

struct GalleryConfig {
  std::string page = "buttons";  // one of PageNames()
  std::string language;          // one of Languages(); empty keeps the current one
  bool echo_events = false;      // one line per receiver event, in gui_demo's format
  bool dump_bounds = false;      // "bounds id=ID L T R B" lines before "ready" and on change
  bool tour = false;             // every page in every language, in turn
  unsigned frames = 0;           // the scene's update answers false after N frames (0: never)
  bool hold = false;             // after the N frames the page stands still instead
  std::ostream* out = nullptr;   // where the lines go; null: std::cout
};

class Gallery {
public:
  static constexpr const char* kLayout = "Settings/Scenes/Gallery/gallery.xml";

  explicit Gallery(const GalleryConfig& config);
  ~Gallery();
  Gallery(const Gallery&) = delete;
  Gallery& operator=(const Gallery&) = delete;

  // False for a name that is not a page.
  bool ShowPage(const std::string& name);
  // N frames through the engine's loop (engine::loop->RunFrame): input, update, render and
  // present, paced at the loop's rate (SetFps(0) runs them unpaced). Stops early when the
  // scene asks to end or the window is not active. Not with engine::loop->Run.
  void RunFrames(unsigned n);

  // The scene, to hand to engine::loop->Run or to drive step by step.
  AScene& Scene();
  IRunnable& Runnable();
  // The frame of the config's `frames` (the last one), for a screenshot of it.
  bool IsLastFrame() const;

  // False, and nothing added, for a page without a name or with a name already taken.
  static bool AddPage(std::shared_ptr<GalleryPage> page);
  static const std::vector<std::shared_ptr<GalleryPage>>& AddedPages();
  // The six engine pages, then the added ones.
  static const std::vector<std::string>& PageNames();
  static const std::vector<std::string>& Languages();
  static const std::vector<std::string>& ValueNames();

private:
  std::shared_ptr<GalleryScene> _scene;
  bool _driving = false;  // RunFrames began a loop run, which the destructor ends
};

}  // namespace zant::gallery
