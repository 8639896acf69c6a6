/*
 * Defines the global accessors through which other code reaches the OS services and kernel parts.
 * CreateKernel sets each one as its part is made and DestroyKernel empties it again, so outside
 * that span they lead to no object.
 */
#include "kernel/kernel.h"
#include "os/os.h"

namespace zant::os {
core::accessor<IOsIo> io;
core::accessor<IOsRun> run;
core::accessor<IOsSys> sys;
core::accessor<IOsMouse> mouse;
core::accessor<IOsKeyboard> keyboard;
}  // namespace zant::os

namespace zant::kernel {
core::accessor<IStore> store;
core::accessor<ILog> log;
core::accessor<IFileSystem> fs;
core::accessor<IWindow> window;
core::accessor<IWindowInternal> window_internal;
core::accessor<IGraphics> graphics;
core::accessor<IGraphicsInternal> graphics_internal;
core::accessor<IGraphics3d> graphics3d;
core::accessor<IAudio> audio;
core::accessor<IInput> input;
core::accessor<IInputInternal> input_internal;
core::accessor<IMouse> mouse;
core::accessor<IKeyboard> keyboard;
}  // namespace zant::kernel
