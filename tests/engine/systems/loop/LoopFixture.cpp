/*
 * Publishes the fakes through the kernel and engine accessors, builds a loop over them and takes
 * it all down again. The constructor sets what lasts the whole test; MakeLoop adds the clock,
 * window and loop. A test that wants another loop calls DestroyLoop first.
 */
#include "LoopFixture.h"

#include "core/clock.h"
#include "kernel/kernel.h"
#include "systems/IMediaInternal.h"
#include "systems/engine.h"

namespace zant::test {

namespace {
// The clock source captures nothing, so it finds the current clock here.
LoopClock* g_clock = nullptr;
}  // namespace

LoopFixture::LoopFixture() {
  kernel::graphics.Set(core::singleton_ptr<IGraphics>(&graphics, &_alive));
  kernel::graphics_internal.Set(core::singleton_ptr<IGraphicsInternal>(&graphics, &_alive));
  kernel::graphics3d.Set(core::singleton_ptr<IGraphics3d>(&device3d, &_alive));
  kernel::input_internal.Set(core::singleton_ptr<IInputInternal>(&input, &_alive));
  engine::media_internal.Set(core::singleton_ptr<IMediaInternal>(&media, &_alive));
}

LoopFixture::~LoopFixture() {
  DestroyLoop();
  kernel::window.Reset();
  kernel::window_internal.Reset();
  kernel::graphics.Reset();
  kernel::graphics_internal.Reset();
  kernel::graphics3d.Reset();
  kernel::input_internal.Reset();
  engine::media_internal.Reset();
}

// The clock settings are read here, so a test sets them before the call. The window is published
// before the loop is created.
engine_impl::CLoopSystem& LoopFixture::MakeLoop(const LoopDesc& desc, uint32_t start_ms, uint32_t step_us) {
  auto clock = std::make_unique<LoopClock>(start_ms, step_us);
  // Kept raw because ownership moves to the loop system below.
  _clock = clock.get();
  _clock->Clock().SetLatenessUs(clock_lateness_us);
  _clock->Clock().SetDeadlineSleeps(clock_deadlines);
  window = std::make_unique<LoopWindow>(calls, *_clock);
  window->on_device_restored = [this] { graphics.FireRestored(); };
  kernel::window.Set(core::singleton_ptr<IWindow>(window.get(), &_alive));
  kernel::window_internal.Set(core::singleton_ptr<IWindowInternal>(window.get(), &_alive));
  _provider = engine_impl::CreateLoopSystem(desc, std::move(clock));
  engine::loop.Set(_provider->GetLoop());
  g_clock = _clock;
  // Peek does not step the clock, so engine timers leave the pacing alone.
  core::system_clock::SetSource([] { return g_clock->Peek(); });
  loop = engine_impl::CLoopSystem::Instance();
  return *loop;
}

void LoopFixture::DestroyLoop() {
  // Lets the destructor run this after a test already has.
  if (!loop) return;
  engine::loop.Reset();
  _provider->Destroy();
  loop = nullptr;
  // The source goes before the pointer it dereferences.
  core::system_clock::SetSource(nullptr);
  g_clock = nullptr;
}

CallList LoopFixture::CallsStartingWith(const std::string& prefix) const {
  CallList found;
  for (const std::string& call : calls)
    if (call.compare(0, prefix.size(), prefix) == 0) found.push_back(call);
  return found;
}

}  // namespace zant::test
