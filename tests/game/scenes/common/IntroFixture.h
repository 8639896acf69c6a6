// The intro dialog on the headless engine: a sheet with one sprite ("box") for pictures and
// images, the recording audio, a recording log and the intro's graphics and keyboard doubles.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "IntroDoubles.h"
#include "scenes/common/intro_dialog.h"
#include "support/GameFixture.h"
#include "support/RecordingLog.h"
#include "support/SceneFrames.h"

namespace zant::test {

class IntroTest : public GameEngineTest {
protected:
  // A power of two, so that clocks come out exact.
  static constexpr float kStep = 1.0f / 64.0f;
  // A picture of the sheet's sprite, and an image control of it.
  static std::string Picture(const std::string& id, const std::string& attributes = "");
  static std::string Image(const std::string& id);
  static std::string Timeline(const std::string& events) { return "<Timeline>" + events + "</Timeline>"; }

  void SetUp() override;
  void TearDown() override;

  // The dialog over `body` (pictures, controls, a fader, a timeline), opened when asked.
  void Make(const std::string& body, bool open = true);
  // Frames through the engine's frame runner; `before_frame` acts on a frame's input.
  std::vector<SceneFrame> Run(int frames, const std::function<void(int)>& before_frame = {});
  // The events of one type in the timeline now.
  std::vector<std::shared_ptr<CTimelineEvent>> EventsOf(int type) const;
  std::vector<std::string> LogLines(const std::string& kind) { return log->log().Lines(kind); }

  RecordingAudio* audio = nullptr;
  std::optional<ScopedRecordingLog> log;
  std::optional<ScopedIntroDoubles> doubles;
  NotingGraphics* graphics = nullptr;
  PressedKeys* keys = nullptr;
  std::shared_ptr<CIntroDialog> dialog;

private:
  core::singleton_ptr<ILog> _old_log;
};

}  // namespace zant::test
