// The window's size arithmetic, free of any window: the client size of a size mode, the
// work area, fitting the windowed client into it, and centring the outer window.
#pragma once

#include "core/rect.h"
#include "platform/window/DesktopFacts.h"

namespace zant::kernel_impl {

// The client size of a screen mode: 1 and 2 give 800×600, 3 and 4 1024×768, any other
// mode 800×600.
core::int_size ModeSize(int mode);

// The desktop's usable area; false when the facts hold none (an empty rectangle).
bool ReadWorkArea(const platform::DesktopFacts& desktop, core::int_rect* area);

// The usable area, or the whole screen when it cannot be read.
core::int_rect WorkAreaOrScreen(const platform::DesktopFacts& desktop);

// The outer size of a window whose client is `client`: frames on both sides, the caption
// on top.
core::int_size OuterSize(core::int_size client, const platform::DesktopFacts& desktop);

// A client that fits the work area with its frame and caption; a larger one shrinks by
// one single-precision factor (the products taken wider), truncated, so its aspect
// ratio stays.
core::int_size FitWindowedSize(core::int_size client, const core::int_rect& work,
                               const platform::DesktopFacts& desktop);

// The outer rectangle of a window with this client, centred in `area` (integer halves).
core::int_rect CenterWindowRect(core::int_size client, const core::int_rect& area,
                                const platform::DesktopFacts& desktop);

}  // namespace zant::kernel_impl
