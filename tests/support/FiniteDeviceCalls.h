// Fails the running test when any transform the recording device was given, or any
// vertex it drew, holds a non-finite number.
#pragma once

namespace zant::platform {
class CRecordingGraphicsDevice;
}

namespace zant::test {

void ExpectFiniteDeviceCalls(const platform::CRecordingGraphicsDevice& device);

}  // namespace zant::test
