// Silences the failure reporter (assertions, crashes, fatal reports) for the object's
// lifetime, for harnesses that feed damaged input and judge the outcome themselves.
#pragma once

#include "core/failure.h"

namespace zant::test {

class ScopedSilentFailures {
public:
  ScopedSilentFailures() : _previous(core::GetFailureHandler()) { core::SetFailureHandler(&Ignore); }
  ~ScopedSilentFailures() { core::SetFailureHandler(_previous); }
  ScopedSilentFailures(const ScopedSilentFailures&) = delete;
  ScopedSilentFailures& operator=(const ScopedSilentFailures&) = delete;

private:
  static void Ignore(int, bool, const char*, int, const char*) {}

  core::failure_handler _previous;
};

}  // namespace zant::test
