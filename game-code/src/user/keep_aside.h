// Damaged or unexpected save files are never deleted or written over: they are renamed
// beside themselves, so a player (or support) can still recover them by hand.
#pragma once

#include <string>

namespace zant {
struct SystemTime;
}

// PATH.WORD-YYYYMMDD-HHMMSS, with "-N" after it for attempt N >= 2.
std::string KeepAsideName(const std::string& path, const char* word, const zant::SystemTime& time, unsigned attempt);

// Renames path to KeepAsideName(path, word, local time, n) for the first n whose name is
// free (the rename never replaces a file) and logs an error naming the copy. Answers the
// new path; empty, with an error giving the reason, when the file could not be moved.
std::string KeepAside(const std::string& path, const char* word = "corrupt");
