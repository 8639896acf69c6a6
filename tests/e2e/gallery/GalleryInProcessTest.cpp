// The gallery run in process, as the frame benchmark and the content fuzz run it: built on
// an engine the caller started headless over the data folder, shown each page, stepped,
// and torn down before the shutdown, with a log the content check would accept; and its
// receiver letting radios go as game code does.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "Engine.h"
#include "EngineDesc.h"
#include "Gallery.h"
#include "ListingLog.h"
#include "ProgramDesc.h"
#include "gui/AScene.h"
#include "gui/CGuiDialog.h"
#include "gui/controls/AGuiBaseButton.h"
#include "gui/controls/CGuiPageControl.h"
#include "kernel/KernelFactory.h"
#include "systems/IValues.h"
#include "systems/engine.h"
#include "tests/support/BuildTreePath.h"

namespace zant::gallery {
namespace {

// A control of the buttons page, found as the e2e test finds it: by its id.
std::shared_ptr<AGuiBaseButton> ButtonsPageControl(AScene& scene, const std::string& id) {
  const auto root = scene.FindWidget<CGuiDialog>("gallery");
  const auto pages = root ? root->FindWidget<CGuiPageControl>("pages") : nullptr;
  const auto page = pages ? pages->GetPage(std::string("buttons")) : nullptr;
  return page ? page->FindWidget<AGuiBaseButton>(id) : nullptr;
}

// The lines of the machine, not the content (the content check ignores them too).
bool MachineLogLine(const std::string& line) {
  return line == "Warning: Fail init BASS (error code 3), using no sound." ||
         line.rfind("Warning: Sleep slack measured ", 0) == 0 || line.rfind("Debug: Sleep slack: ", 0) == 0;
}

TEST(GalleryInProcess, ShowsEveryPageOnAStartedEngineAndLeavesItClean) {
  namespace fs = std::filesystem;
  const fs::path before = fs::current_path();
  ASSERT_EQ(chdir(zant::test::InBuildTree(ZANT_DATA_DIR).c_str()), 0);
  char home[] = "/tmp/gallery_in_process-XXXXXX";
  ASSERT_NE(mkdtemp(home), nullptr);
  setenv("XDG_DATA_HOME", home, 1);
  setenv("ZANT_NO_MESSAGE_BOX", "1", 1);
  kernel_impl::KernelFactory factory = kernel_impl::DefaultKernelFactory();
  factory.create_empty_log = &tools::CreateListingLog;
  kernel_impl::SetKernelFactory(factory);

  EngineDesc desc;
  tools::FillProgramDesc(desc);
  desc.title = "gallery_in_process";
  desc.backend = Backend::Headless;
  desc.log.enabled = false;
  desc.store.mode = 1;
  desc.store.store_folder_in_work = "gallery_in_process";
  desc.pak.use_pak = false;
  desc.pak.folder_mode = 2;  // the data folder made current
  InitEngine(desc);
  {
    std::ostringstream out;
    GalleryConfig config;
    config.out = &out;
    Gallery gallery(config);
    for (const std::string& name : Gallery::ValueNames()) EXPECT_NE(engine::values->FindValue(name), nullptr) << name;
    EXPECT_FALSE(gallery.ShowPage("no_such_page"));
    for (const std::string& page : Gallery::PageNames()) {
      ASSERT_TRUE(gallery.ShowPage(page));
      gallery.RunFrames(5);
      EXPECT_NE(out.str().find("ready page=" + page + "\n"), std::string::npos) << out.str();
    }
    EXPECT_TRUE(gallery.Scene().IsRunning());

    // A chosen radio stays down until code lets it go: choosing the second radio of the
    // row lets the first go; a lock button beside them keeps its state.
    ASSERT_TRUE(gallery.ShowPage("buttons"));
    const auto first = ButtonsPageControl(gallery.Scene(), "glyph_0_radio");
    const auto second = ButtonsPageControl(gallery.Scene(), "glyph_lock_radio");
    const auto lock = ButtonsPageControl(gallery.Scene(), "glyph_lock_lock");
    ASSERT_TRUE(first && second && lock);
    lock->SetPushed(true, true);
    first->SetPushed(true, true);
    EXPECT_TRUE(first->IsPressed());
    second->SetPushed(true, true);
    gallery.RunFrames(2);
    EXPECT_TRUE(second->IsPressed());
    EXPECT_FALSE(first->IsPressed());
    EXPECT_FALSE(first->IsLocked());
    EXPECT_TRUE(lock->IsPressed());
  }
  std::vector<std::string> unexpected;
  ASSERT_NE(tools::ListingLog::Instance(), nullptr);
  for (const std::string& line : tools::ListingLog::Instance()->Lines())
    if (!MachineLogLine(line)) unexpected.push_back(line);
  ShutdownEngine();
  kernel_impl::SetKernelFactory(kernel_impl::DefaultKernelFactory());
  fs::remove_all(home);
  fs::current_path(before);
  EXPECT_TRUE(unexpected.empty()) << ::testing::PrintToString(unexpected);
}

}  // namespace
}  // namespace zant::gallery
