/*
 * Maps a back end choice to concrete platform objects, handed to the caller as owned interface
 * pointers. Nothing is kept between calls, so each part is chosen separately and the caller must
 * pass the same back end throughout to get a matching set.
 */
#include "platform/Backends.h"

#include "platform/audio/CDrivenAudioOutput.h"
#include "platform/audio/CMixer.h"
#include "platform/audio/sdl/CSdlAudioOutput.h"
#include "platform/input/headless/CFakeInput.h"
#include "platform/input/sdl/CSdlInput.h"
#include "platform/os/headless/CHeadlessOs.h"
#include "platform/os/posix/CPosixOs.h"
#include "platform/window/headless/CHeadlessDisplay.h"
#include "platform/window/headless/CHeadlessWindow.h"
#include "platform/window/headless/CRecordingCursor.h"
#include "platform/window/sdl/CSdlCursor.h"
#include "platform/window/sdl/CSdlDisplay.h"
#include "platform/window/sdl/CSdlWindow.h"

namespace zant::platform {

std::unique_ptr<IPlatformOs> CreateOs(Backend backend) {
  // Only Headless is tested for, here and in the functions below, so a further enumerator would
  // fall through to the real implementation.
  if (backend == Backend::Headless) return std::make_unique<CHeadlessOs>();
  return std::make_unique<CPosixOs>();
}

std::unique_ptr<IPlatformDisplay> CreateDisplay(Backend backend) {
  if (backend == Backend::Headless) return std::make_unique<CHeadlessDisplay>();
  return std::make_unique<CSdlDisplay>();
}

std::unique_ptr<IPlatformInput> CreateInput(Backend backend) {
  if (backend == Backend::Headless) return std::make_unique<CFakeInput>();
  return std::make_unique<CSdlInput>();
}

std::unique_ptr<IPlatformWindow> CreatePlatformWindow(Backend backend, const WindowDesc& desc, std::string* why) {
  // The description is checked before the back end is looked at, so both refuse the same ones with
  // the same reason.
  const std::string bad_desc = CheckWindowDesc(desc);
  if (!bad_desc.empty()) {
    if (why != nullptr) *why = bad_desc;
    return nullptr;
  }
  if (backend == Backend::Headless) return std::make_unique<CHeadlessWindow>(desc);
  return CSdlWindow::Create(desc, why);
}

std::unique_ptr<IPlatformCursor> CreateCursor(Backend backend) {
  if (backend == Backend::Headless) return std::make_unique<CRecordingCursor>();
  return std::make_unique<CSdlCursor>();
}

std::unique_ptr<IPlatformAudio> CreateAudio(Backend backend, bool driven) {
  // Tested first because driven overrides the back end: even Real then opens no SDL output.
  if (driven) return std::make_unique<CMixer>(std::make_unique<CDrivenAudioOutput>());
  if (backend == Backend::Headless) return std::make_unique<CMixer>(nullptr);
  return std::make_unique<CMixer>(std::make_unique<CSdlAudioOutput>());
}

}  // namespace zant::platform
