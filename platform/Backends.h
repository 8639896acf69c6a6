// The one place that chooses between the real platform and the headless one. Both are
// built into every program: games use Real, tests and tools Headless. A graphics device
// comes from its window (IPlatformWindow::CreateGraphicsDevice) and so always matches it.
#pragma once

#include <memory>
#include <string>

#include "platform/Backend.h"
#include "platform/audio/IPlatformAudio.h"
#include "platform/input/IPlatformInput.h"
#include "platform/os/IPlatformOs.h"
#include "platform/window/IPlatformCursor.h"
#include "platform/window/IPlatformDisplay.h"
#include "platform/window/IPlatformWindow.h"

namespace zant::platform {

std::unique_ptr<IPlatformOs> CreateOs(Backend backend);

// The display windows are made on: SDL's (call Start first), or a CHeadlessDisplay.
std::unique_ptr<IPlatformDisplay> CreateDisplay(Backend backend);

// The system mouse and keyboard: SDL's (its devices need the window's video), or a
// CFakeInput with nothing held.
std::unique_ptr<IPlatformInput> CreateInput(Backend backend);

// A window without a display object, for programs that need no desktop facts. Null on
// failure (a size that is not positive, no video, no window), with the reason
// in *why when given.
std::unique_ptr<IPlatformWindow> CreatePlatformWindow(Backend backend, const WindowDesc& desc,
                                                      std::string* why = nullptr);

// The OS cursor: SDL's (it acts once SDL's video runs), or a CRecordingCursor.
std::unique_ptr<IPlatformCursor> CreateCursor(Backend backend);

// Our mixer. Real plays through the default SDL output; Headless has no output at all,
// so kAudioDefaultDevice fails with kAudioErrorNoDevice as on a machine without sound,
// and the caller drives Mix itself. With driven, on either back end, the mixer's output
// is a CDrivenAudioOutput: kAudioDefaultDevice opens as a device would, and nothing
// mixes but the caller's Mix.
std::unique_ptr<IPlatformAudio> CreateAudio(Backend backend, bool driven = false);

}  // namespace zant::platform
