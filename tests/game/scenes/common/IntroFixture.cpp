/*
 * Builds the intro dialog from XML text and steps it frame by frame on a started engine. SetUp
 * writes the sprite sheet, starts the engine and then lays the log and the doubles over it;
 * TearDown undoes this in reverse. A case calls Make before Run or EventsOf, since both use the
 * dialog it creates.
 */
#include "IntroFixture.h"

#include "kernel/kernel.h"
#include "scenes/common/timeline.h"
#include "scenes/common/timeline_event.h"
#include "support/TestImages.h"
#include "support/XmlText.h"

namespace zant::test {

// The attributes go in as raw XML. The alias box must match the sprite that SetUp declares.
std::string IntroTest::Picture(const std::string& id, const std::string& attributes) {
  return "<Picture id=\"" + id + "\" " + attributes + R"(><Layer><Item type="sprite" alias="box"/></Layer></Picture>)";
}

std::string IntroTest::Image(const std::string& id) {
  return R"(<Control type="IMAGE" id=")" + id + R"(" sprite="box" left="0" top="0" width="64" height="64"/>)";
}

void IntroTest::SetUp() {
  // The 4 by 4 image matches the sprite's rect 0 0 4 4; change both together.
  const std::vector<uint8_t> png = EncodePng(BgraImage::Pattern(4, 4));
  files["Textures/box.png"] = std::string(png.begin(), png.end());
  files["Settings/graphics.xml"] =
      R"(<ResourceScript><Texture alias="box" file="Textures/box.png"><Sprite alias="box" rect="0 0 4 4"/>)"
      R"(</Texture></ResourceScript>)";
  desc.resources.textures.script = "Settings/graphics.xml";
  desc.resources.sprites.script = "Settings/graphics.xml";
  StartEngine();
  audio = &RecordAudio();
  // The engine's own log comes back after the case.
  _old_log = kernel::log.Slot();
  // Comes after the old log is saved, or TearDown would put the recording log back.
  log.emplace();
  doubles.emplace();
  // Points into doubles, as keys does, so neither may be used once TearDown resets it.
  graphics = &doubles->graphics();
  keys = &doubles->keys();
}

void IntroTest::TearDown() {
  // The dialog goes first, while the devices and the log it played on are still published.
  dialog.reset();
  doubles.reset();
  log.reset();
  kernel::log.Set(_old_log);
  GameEngineTest::TearDown();
}

void IntroTest::Make(const std::string& body, bool open) {
  dialog = std::make_shared<CIntroDialog>(
      XmlRoot(R"(<IntroDialog id="intro" left="0" top="0" width="1024" height="768">)" + body + "</IntroDialog>"),
      nullptr);
  if (open) dialog->Open();
}

std::vector<SceneFrame> IntroTest::Run(int frames, const std::function<void(int)>& before_frame) {
  SceneFrameOptions options;
  options.before_frame = before_frame;
  return RunSceneFrames(*dialog, frames, kStep, options);
}

std::vector<std::shared_ptr<CTimelineEvent>> IntroTest::EventsOf(int type) const {
  std::vector<std::shared_ptr<CTimelineEvent>> found;
  for (const auto& event : dialog->GetTimeline()->GetEvents())
    if (event->GetType() == type) found.push_back(event);
  return found;
}

}  // namespace zant::test
