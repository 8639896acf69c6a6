/*
 * Builds platform input through one replaceable function pointer, which starts at the real
 * backend.
 */
#include "kernel/input/impl/InputFactory.h"

#include "platform/Backends.h"

namespace zant::kernel_impl {

namespace {

std::unique_ptr<platform::IPlatformInput> MakeRealInput() { return platform::CreateInput(platform::Backend::Real); }

// Never null, since SetInputFactory turns null into MakeRealInput, so MakeInput calls it
// unchecked.
input_factory g_input_factory = &MakeRealInput;

}  // namespace

void SetInputFactory(input_factory factory) { g_input_factory = factory != nullptr ? factory : &MakeRealInput; }

input_factory GetInputFactory() { return g_input_factory; }

std::unique_ptr<platform::IPlatformInput> MakeInput() { return g_input_factory(); }

}  // namespace zant::kernel_impl
