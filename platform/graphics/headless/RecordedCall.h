// A device call as the recording device keeps it: which call, its arguments, its result.
#pragma once

#include <cstdint>
#include <ostream>
#include <variant>

#include "platform/graphics/DeviceTypes.h"

namespace zant::platform {

struct BeginSceneCall {};
struct EndSceneCall {};
struct ClearCall {
  uint32_t flags = 0;
  Argb colour = 0;
  float z = 0.0f;
  uint32_t stencil = 0;
};
struct PresentCall {};

using DeviceCall = std::variant<BeginSceneCall, EndSceneCall, ClearCall, PresentCall>;

struct RecordedCall {
  DeviceCall call;
  DeviceResult result = DeviceResult::Ok;
};

bool operator==(const BeginSceneCall&, const BeginSceneCall&);
bool operator==(const EndSceneCall&, const EndSceneCall&);
bool operator==(const ClearCall& a, const ClearCall& b);
bool operator==(const PresentCall&, const PresentCall&);
bool operator==(const RecordedCall& a, const RecordedCall& b);

// "Clear(flags=0x1, colour=0xFF336699, z=1, stencil=0) -> Ok", for test failures and traces.
std::ostream& operator<<(std::ostream& out, const RecordedCall& recorded);

}  // namespace zant::platform
