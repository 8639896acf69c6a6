/*
 * Keeps one replaceable function pointer that MakeDisplay calls to create displays.
 */
#include "kernel/window/impl/DisplayFactory.h"

#include "platform/Backends.h"

namespace zant::kernel_impl {

namespace {

std::unique_ptr<platform::IPlatformDisplay> MakeRealDisplay() {
  return platform::CreateDisplay(platform::Backend::Real);
}

// Stays non-null, since SetDisplayFactory turns null into the real factory; MakeDisplay therefore
// calls it unchecked.
display_factory g_display_factory = &MakeRealDisplay;

}  // namespace

void SetDisplayFactory(display_factory factory) { g_display_factory = factory != nullptr ? factory : &MakeRealDisplay; }

display_factory GetDisplayFactory() { return g_display_factory; }

std::unique_ptr<platform::IPlatformDisplay> MakeDisplay() { return g_display_factory(); }

}  // namespace zant::kernel_impl
