/*
 * Brackets a caller's body between InitEngine and ShutdownEngine and turns what its try blocks
 * catch into an exit status of 1.
 */
#include "EngineRun.h"

#include <exception>
#include <iostream>

#include "Engine.h"
#include "EngineDesc.h"
#include "core/crush_exception.h"
#include "kernel/SafeLog.h"

namespace zant::tools {

namespace {

void ReportEngineRunFailure(const char* program, const char* what) {
  log::Error("%s: %s", program, what);
  std::cerr << program << ": " << what << "\n";
}

}  // namespace

int RunOnEngine(const EngineDesc& desc, const char* program, const std::function<int()>& body) {
  int status = 1;
  // InitEngine sits inside the try so that a start-up that throws halfway still reaches the
  // shutdown below; body is then skipped.
  try {
    InitEngine(desc);
    status = body();
  } catch (const core::crush_exception& e) {
    ReportEngineRunFailure(program, e.what());
    status = 1;
  } catch (const std::exception& e) {
    ReportEngineRunFailure(program, e.what());
    status = 1;
  } catch (...) {
    ReportEngineRunFailure(program, "unknown exception");
    status = 1;
  }
  // A failed shutdown overrides the body's answer, even a 0.
  try {
    ShutdownEngine();
  } catch (...) {
    // A second shutdown takes down what the first one left.
    ShutdownEngine();
    status = 1;
  }
  return status;
}

}  // namespace zant::tools
