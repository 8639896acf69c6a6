#include "IntroFixture.h"

#include <cstdio>

#include "kernel/kernel.h"
#include "scenes/common/timeline.h"
#include "scenes/common/timeline_event.h"
#include "support/TestImages.h"
#include "support/XmlText.h"

namespace zant::test {

namespace {

std::string Numbers(const char* format, std::initializer_list<float> values) {
  std::string text;
  char one[32];
  for (float value : values) {
    std::snprintf(one, sizeof one, format, static_cast<double>(value));
    text += (text.empty() ? "" : ",") + std::string(one);
  }
  return text;
}

}  // namespace

void NotingGraphics::SetViewTransform(float cx, float cy, float ox, float oy, float angle, float sx, float sy) {
  calls.push_back("View(" + Numbers("%g", {ox, oy, angle, sx, sy}) + ")");
  _real.SetViewTransform(cx, cy, ox, oy, angle, sx, sy);
}

void NotingGraphics::SetGlobalAlpha(float alpha) {
  calls.push_back("Alpha(" + Numbers("%g", {alpha}) + ")");
  _real.SetGlobalAlpha(alpha);
}

target_ptr NotingGraphics::CreateTarget(int width, int height, bool depth, bool alpha) {
  if (refuse_targets) return {};
  ++targets_made;
  return _real.CreateTarget(width, height, depth, alpha);
}

std::string IntroTest::Picture(const std::string& id, const std::string& attributes) {
  return "<Picture id=\"" + id + "\" " + attributes + R"(><Layer><Item type="sprite" alias="box"/></Layer></Picture>)";
}

std::string IntroTest::Image(const std::string& id) {
  return R"(<Control type="IMAGE" id=")" + id + R"(" sprite="box" left="0" top="0" width="64" height="64"/>)";
}

void IntroTest::SetUp() {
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
  log.emplace();
  graphics = std::make_unique<NotingGraphics>(*kernel::graphics.Get());
  _old_graphics = kernel::graphics.Slot();
  kernel::graphics.Set(core::singleton_ptr<IGraphics>(graphics.get(), &_alive));
  _old_keyboard = kernel::keyboard.Slot();
  kernel::keyboard.Set(core::singleton_ptr<IKeyboard>(&keys, &_alive));
}

void IntroTest::TearDown() {
  dialog.reset();
  kernel::keyboard.Set(_old_keyboard);
  kernel::graphics.Set(_old_graphics);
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
