// The kernel:: accessors, one per published interface of the kernel parts. Each is
// filled when its part is created and emptied after the part is destroyed.
#pragma once

#include "core/accessor.h"
#include "kernel/IAudio.h"
#include "kernel/IFileSystem.h"
#include "kernel/IGraphics.h"
#include "kernel/IGraphics3d.h"
#include "kernel/IGraphicsInternal.h"
#include "kernel/IInput.h"
#include "kernel/IInputInternal.h"
#include "kernel/IKeyboard.h"
#include "kernel/ILog.h"
#include "kernel/IMouse.h"
#include "kernel/IStore.h"
#include "kernel/IWindow.h"
#include "kernel/IWindowInternal.h"

namespace zant::kernel {

extern core::accessor<IStore> store;
extern core::accessor<ILog> log;
extern core::accessor<IFileSystem> fs;
extern core::accessor<IWindow> window;
extern core::accessor<IWindowInternal> window_internal;
extern core::accessor<IGraphics> graphics;
extern core::accessor<IGraphicsInternal> graphics_internal;
extern core::accessor<IGraphics3d> graphics3d;
extern core::accessor<IAudio> audio;
extern core::accessor<IInput> input;
extern core::accessor<IInputInternal> input_internal;
extern core::accessor<IMouse> mouse;
extern core::accessor<IKeyboard> keyboard;

// True while the log singleton exists. To write a line, call the functions of
// kernel/SafeLog.h, which ask for themselves; this is for code that does more (or
// less) depending on whether the log lives.
inline bool IsLogAlive() { return log.IsAlive(); }

}  // namespace zant::kernel
