#include "kernel/window/impl/DisplayFactory.h"

namespace zant::kernel_impl {

namespace {

display_factory g_factory = nullptr;

}  // namespace

void SetDisplayFactory(display_factory factory) { g_factory = factory; }

display_factory GetDisplayFactory() { return g_factory; }

std::unique_ptr<platform::IPlatformDisplay> MakeDisplay() {
  if (g_factory == nullptr) return nullptr;
  return g_factory();
}

}  // namespace zant::kernel_impl
