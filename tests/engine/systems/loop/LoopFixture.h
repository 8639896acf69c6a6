// A loop over the recording world of LoopFakes, published through the kernel and engine
// accessors for one test. The system clock reads the loop's clock, so one clock drives
// pacing and every engine timer.
#pragma once

#include <memory>
#include <optional>

#include <gtest/gtest.h>

#include "LoopFakes.h"
#include "support/RecordingLog.h"
#include "systems/LoopDesc.h"
#include "systems/loop/impl/CLoopSystem.h"

namespace zant::test {

class LoopFixture : public ::testing::Test {
protected:
  LoopFixture();
  ~LoopFixture() override;

  // The loop, on a clock starting at start_ms that moves step_us on every read.
  engine_impl::CLoopSystem& MakeLoop(const LoopDesc& desc, uint32_t start_ms = 1000, uint32_t step_us = 250);
  engine_impl::CLoopSystem& MakeLoop(float fps) {
    LoopDesc desc;
    desc.fps = fps;
    return MakeLoop(desc);
  }
  void DestroyLoop();
  // The calls of one kind prefix, in order.
  CallList CallsStartingWith(const std::string& prefix) const;
  LoopClock& Clock() { return *_clock; }

  ScopedRecordingLog log;
  CallList calls;
  std::unique_ptr<LoopWindow> window;
  LoopGraphics graphics{calls};
  LoopInput input{calls};
  Loop3d device3d{calls};
  LoopMedia media{calls};
  LoopApp app{calls};
  engine_impl::CLoopSystem* loop = nullptr;
  // The next MakeLoop's clock: how late its deadline sleeps wake, and whether it can sleep
  // to a deadline at all.
  uint32_t clock_lateness_us = 0;
  bool clock_deadlines = true;

private:
  bool _alive = true;
  LoopClock* _clock = nullptr;
  core::singleton_ptr<engine_impl::ILoopProvider> _provider;
};

}  // namespace zant::test
