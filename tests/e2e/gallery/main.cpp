// The gallery: the whole engine on screen over our content, on six pages (buttons,
// values, text, media, dialog, 3d) of a 1024x768 window, and the game's widgets and
// effects on a seventh (game).
//   gallery [--page NAME] [--lang CODE] [--frames N] [--hold] [--screenshot FILE]
//           [--echo-events] [--dump-bounds] [--tour] [--headless]
// Keys: F1-F6 pages, F7 the game's page, L language, C cursor, D the dialog (dialog page), Esc closes the
// dialog or ends the gallery, + and - the coins, Up and Down the text page's choice.
// It finds resources.pak and Video/ beside itself, from whatever folder it is started.
// It prints "ready page=NAME" once a page has opened and two more frames were presented.
// --headless runs on the headless back ends and ends by printing the log's error, warning
// and debug lines as "log: LINE". Exit 0 when closed, after --frames N or on SIGTERM; 1 on
// a fatal error or a screenshot that could not be saved; 2 with the usage text on bad
// options.
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "EngineDesc.h"
#include "EngineRun.h"
#include "FrameDemo.h"
#include "Gallery.h"
#include "GameEffectsPage.h"
#include "LastFrameShot.h"
#include "ListingLog.h"
#include "ProgramDesc.h"
#include "controls/game_controls.h"
#include "gui/AScene.h"
#include "kernel/IWindow.h"
#include "kernel/KernelFactory.h"
#include "kernel/kernel.h"
#include "platform/window/IPlatformWindow.h"
#include "systems/ILoop.h"
#include "systems/engine.h"

namespace {

using namespace zant;

struct GalleryOptions {
  demo::FrameDemoOptions frames;
  gallery::GalleryConfig config;
  bool headless = false;
};

bool Known(const std::vector<std::string>& names, const std::string& name) {
  for (const std::string& known : names)
    if (known == name) return true;
  return false;
}

bool ParseGallery(int argc, char** argv, GalleryOptions& options) {
  for (int i = 1; i < argc; ++i) {
    const demo::OptionRead read = demo::ReadFrameDemoOption(argc, argv, i, options.frames);
    if (read == demo::OptionRead::taken) continue;
    if (read == demo::OptionRead::bad) return false;
    const std::string word = argv[i];
    if (word == "--echo-events") {
      options.config.echo_events = true;
    } else if (word == "--dump-bounds") {
      options.config.dump_bounds = true;
    } else if (word == "--tour") {
      options.config.tour = true;
    } else if (word == "--headless") {
      options.headless = true;
    } else if (word == "--page" && i + 1 < argc && Known(gallery::Gallery::PageNames(), argv[i + 1])) {
      options.config.page = argv[++i];
    } else if (word == "--lang" && i + 1 < argc && Known(gallery::Gallery::Languages(), argv[i + 1])) {
      options.config.language = argv[++i];
    } else {
      return false;
    }
  }
  options.config.frames = options.frames.frames;
  options.config.hold = options.frames.hold;
  return true;
}

EngineDesc GalleryDesc(bool headless) {
  EngineDesc desc;
  // Video/ lies beside the program too.
  tools::FillWindowProgramDesc(desc, "zant gallery", "Quillomar/Gallery", headless);
  return desc;
}

std::string Joined(const std::vector<std::string>& names) {
  std::string joined;
  for (const std::string& name : names) joined += (joined.empty() ? "" : "|") + name;
  return joined;
}

}  // namespace

int main(int argc, char** argv) {
  gallery::Gallery::AddPage(std::make_shared<gallery::GameEffectsPage>());
  GalleryOptions options;
  if (!ParseGallery(argc, argv, options)) {
    std::cerr << "usage: gallery [--page " << Joined(gallery::Gallery::PageNames()) << "] [--lang "
              << Joined(gallery::Gallery::Languages()) << "] [--frames N] [--hold]\n"
              << "               [--screenshot FILE] [--echo-events] [--dump-bounds] [--tour] [--headless]\n";
    return 2;
  }
  setenv("ZANT_NO_MESSAGE_BOX", "1", 0);
  if (options.headless) {
    kernel_impl::KernelFactory factory = kernel_impl::DefaultKernelFactory();
    factory.create_empty_log = &tools::CreateListingLog;
    kernel_impl::SetKernelFactory(factory);
  }
  return tools::RunOnEngine(GalleryDesc(options.headless), "gallery", [&options] {
    // The game's control types, as the game's program entry registers them.
    RegisterGameControls(*engine::controls.Get());
    int status = 0;
    {
      gallery::Gallery gallery(options.config);
      demo::LastFrameShot runner(
          gallery.Runnable(), [&gallery] { return gallery.IsLastFrame(); }, options.frames.screenshot);
      const int result = engine::loop->Run(&runner);
      status = result == 3 || runner.Failed() ? 1 : 0;
    }
    if (options.headless && tools::ListingLog::Instance())
      for (const std::string& line : tools::ListingLog::Instance()->Lines()) std::cout << "log: " << line << "\n";
    std::cout.flush();
    return status;
  });
}
