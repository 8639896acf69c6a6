/*
 * Answers each Print overload with a trace line and false, ignoring position, text and arguments,
 * so the result tells callers that nothing was printed. GetText hands out the same object as
 * IText.
 */
#include "systems/locale/impl/CTextSystem.h"

#include "kernel/SafeLog.h"

namespace zant::engine_impl {

namespace {

bool NotImplemented() {
  log::Trace("IText::Print() not implemented yet.");
  return false;
}

}  // namespace

bool CTextSystem::Print(float, float, const char*, core::variant, core::variant) { return NotImplemented(); }
bool CTextSystem::Print(float, float, const char*, core::variant) { return NotImplemented(); }
bool CTextSystem::Print(float, float, const char*) { return NotImplemented(); }

core::singleton_ptr<IText> CTextSystem::GetText() { return {this, AliveFlag()}; }

core::singleton_ptr<ITextProvider> CreateTextSystem() { return core::singleton<CTextSystem>::Create<ITextProvider>(); }

}  // namespace zant::engine_impl
