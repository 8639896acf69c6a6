/*
 * Walks the recorded device calls and fails the running test when a transform or a drawn vertex
 * holds a NaN or an infinity. Transforms are read directly, both draw kinds are decoded into
 * vertices first, and other calls are passed over. The failures are non-fatal, so the walk reaches
 * the last call.
 */
#include "support/FiniteDeviceCalls.h"

#include <gtest/gtest.h>

#include <cmath>
#include <variant>

#include "platform/graphics/headless/CRecordingGraphicsDevice.h"

namespace zant::test {

namespace {

void ExpectFiniteDrawn(const platform::DrawnData& drawn, size_t call_index) {
  for (const platform::DrawnVertex& vertex : platform::DecodeVertices(drawn)) {
    for (float value : {vertex.x, vertex.y, vertex.z, vertex.u, vertex.v}) {
      if (!std::isfinite(value)) {
        ADD_FAILURE() << "device call " << call_index << " drew a non-finite vertex";
        // Stops at the first bad vertex, so one draw gives at most one failure.
        return;
      }
    }
  }
}

}  // namespace

void ExpectFiniteDeviceCalls(const platform::CRecordingGraphicsDevice& device) {
  const auto& calls = device.Calls();
  for (size_t i = 0; i < calls.size(); ++i) {
    const platform::DeviceCall& call = calls[i].call;
    if (const auto* transform = std::get_if<platform::SetTransformCall>(&call)) {
      for (const auto& row : transform->matrix.m) {
        for (float value : row) {
          // Reports each bad element: three in one matrix give three failures with the same call
          // index.
          if (!std::isfinite(value)) ADD_FAILURE() << "device call " << i << " set a non-finite transform";
        }
      }
    } else if (const auto* draw = std::get_if<platform::DrawPrimitiveCall>(&call)) {
      ExpectFiniteDrawn(draw->drawn, i);
    } else if (const auto* indexed = std::get_if<platform::DrawIndexedPrimitiveCall>(&call)) {
      ExpectFiniteDrawn(indexed->drawn, i);
    }
  }
}

}  // namespace zant::test
