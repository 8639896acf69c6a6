/*
 * Collects formatted error, warning and debug messages in one list, in order of arrival. The macro
 * defines both overloads of each of these levels, and they hand their arguments to Record, which
 * does the formatting. CreateListingLog gives the singleton out through its manager interface.
 */
#include "ListingLog.h"

#include <cstdio>

namespace zant::tools {

// Only the sum is kept: the tool reads the lines themselves.
unsigned ListingLog::GetCount(int index) const { return index >= 7 ? static_cast<unsigned>(_lines.size()) : 0; }

// vsnprintf cuts the text at 2047 characters. Error("bad %d", 3) is stored as "Error: bad 3".
void ListingLog::Record(const char* level, const char* format, va_list args) {
  char text[2048];
  std::vsnprintf(text, sizeof text, format, args);
  _lines.push_back(std::string(level) + ": " + text);
}

// #name turns the method's name into the level text. The line and file given to the longer
// overload are dropped.
#define ZANT_LISTING_ENTRY(name)                                     \
  void ListingLog::name(int, const char*, const char* format, ...) { \
    va_list args;                                                    \
    va_start(args, format);                                          \
    Record(#name, format, args);                                     \
    va_end(args);                                                    \
  }                                                                  \
  void ListingLog::name(const char* format, ...) {                   \
    va_list args;                                                    \
    va_start(args, format);                                          \
    Record(#name, format, args);                                     \
    va_end(args);                                                    \
  }

ZANT_LISTING_ENTRY(Error)
ZANT_LISTING_ENTRY(Warning)
ZANT_LISTING_ENTRY(Debug)

#undef ZANT_LISTING_ENTRY

core::singleton_ptr<kernel_impl::ILogManager> CreateListingLog() {
  return core::singleton<ListingLog>::Create<kernel_impl::ILogManager>();
}

}  // namespace zant::tools
