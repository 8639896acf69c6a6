/*
 * Stands in for a real log by accepting every entry and discarding it, so callers need no special
 * case; only the level is remembered.
 */
#include "kernel/log/impl/CEmptyLog.h"

namespace zant::kernel_impl {

void CEmptyLog::SetLevel(int level) { _level = level; }
int CEmptyLog::GetLevel() const { return _level; }
// Zero for any index, since nothing is counted.
unsigned CEmptyLog::GetCount(int) const { return 0; }
void CEmptyLog::Error(int, const char*, const char*, ...) {}
void CEmptyLog::Error(const char*, ...) {}
void CEmptyLog::Warning(int, const char*, const char*, ...) {}
void CEmptyLog::Warning(const char*, ...) {}
void CEmptyLog::Debug(int, const char*, const char*, ...) {}
void CEmptyLog::Debug(const char*, ...) {}
void CEmptyLog::Message(const char*, ...) {}
void CEmptyLog::Header(const char*, ...) {}
void CEmptyLog::Custom(int, bool, const char*, ...) {}
void CEmptyLog::Separator() {}
void CEmptyLog::Trace(const char*, ...) {}

// The handle pairs this object with its alive flag, and the manager is itself the log.
core::singleton_ptr<ILog> CEmptyLog::GetLog() { return {this, AliveFlag()}; }

core::singleton_ptr<ILogManager> CreateEmptyLog() { return core::singleton<CEmptyLog>::Create<ILogManager>(); }

}  // namespace zant::kernel_impl
