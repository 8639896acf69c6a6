// The os:: accessors: the OS services, filled by the kernel start-up before its
// first stage and emptied last by its teardown.
#pragma once

#include "core/accessor.h"
#include "os/IOsIo.h"
#include "os/IOsKeyboard.h"
#include "os/IOsMouse.h"
#include "os/IOsRun.h"
#include "os/IOsSys.h"

namespace zant::os {

extern core::accessor<IOsIo> io;
extern core::accessor<IOsRun> run;
extern core::accessor<IOsSys> sys;
extern core::accessor<IOsMouse> mouse;
extern core::accessor<IOsKeyboard> keyboard;

}  // namespace zant::os
