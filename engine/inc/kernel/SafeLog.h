// Log calls that are safe at any time: while kernel::log lives they write to it, before
// and after they write the same text to the debug output (core::WriteDebugLine), except
// Trace, whose lines belong to the log's lifetime only and are dropped outside it.
#pragma once

#include "kernel/ILog.h"

namespace zant::log {

void Error(const char* format, ...) ZANT_PRINTF(1, 2);
void Error(int line, const char* file, const char* format, ...) ZANT_PRINTF(3, 4);
void Warning(const char* format, ...) ZANT_PRINTF(1, 2);
void Warning(int line, const char* file, const char* format, ...) ZANT_PRINTF(3, 4);
void Debug(const char* format, ...) ZANT_PRINTF(1, 2);
void Debug(int line, const char* file, const char* format, ...) ZANT_PRINTF(3, 4);
void Message(const char* format, ...) ZANT_PRINTF(1, 2);
void Custom(int colour, bool bold, const char* format, ...) ZANT_PRINTF(3, 4);
void Trace(const char* format, ...) ZANT_PRINTF(1, 2);

// Core's warning reporter (core::SetWarningReporter): a Warning line of the text as it is.
void CoreWarning(const char* text);

}  // namespace zant::log
