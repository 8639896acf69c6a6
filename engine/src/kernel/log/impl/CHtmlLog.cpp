/*
 * Writes log entries as lines of an HTML file and reports program failures. The public calls pass
 * their arguments to Entry, which filters by level, counts and formats; WriteLine then adds time,
 * colour and source, and Append puts the line in the file. The constructor must have written the
 * page header first, otherwise _opened stays false and entries are ignored. ReportFailure logs
 * through the kernel's log and, for the gravest kinds, also shows a message box.
 */
#include "kernel/log/impl/CHtmlLog.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/failure.h"
#include "core/utf8.h"
#include "kernel/KernelState.h"
#include "kernel/kernel.h"
#include "os/os.h"

namespace zant::kernel_impl {

namespace {

constexpr size_t kLineSize = 999;      // characters of one assembled line
constexpr size_t kTextSize = 256;      // an entry's text: 255 characters and the end
constexpr size_t kSourceSize = 256;    // "file, line n": 255 characters and the end
constexpr size_t kBoxTextSize = 1023;  // characters of the message box's text
constexpr size_t kCaptionSize = 255;   // characters of its caption

// Indexed by an entry's colour number; WriteLine replaces a number outside the table with 0. The
// constants below are positions in this table, so reordering it changes the entries' colours.
const char* const kColours[] = {"GREEN", "BLACK", "RED", "GREEN", "BLUE", "#FF00FF", "DARKCYAN", "DARKGRAY", ""};
constexpr int kColourCount = sizeof kColours / sizeof kColours[0];

constexpr int kRed = 2;
constexpr int kBlack = 1;
constexpr int kMagenta = 5;
constexpr int kDarkCyan = 6;

const char* const kLineStart = "<Table cellspacing=0 cellpadding=0 border=0><tr><td><Font Size = 1 Color = GREEN>";
const char* const kAfterTime =
    "&nbsp;&nbsp;-&nbsp;&nbsp;</Font></td><td align=left width='1280'><Font Size = 1 Color = ";
const char* const kAfterColour = " Face = Verdana>";
const char* const kSourceStart = "<Font Color = GRAY>  [";
const char* const kSourceEnd = "]</Font>";
const char* const kLineEnd = "</Font></td></tr></Table>\n";

SystemTime LocalTime() {
  SystemTime now;
  if (os::sys.IsAlive()) os::sys->GetLocalTime(&now);
  return now;
}

// Null means the character needs no entity and is copied as it is.
const char* EntityOf(char c) {
  if (c == '&') return "&amp;";
  if (c == '<') return "&lt;";
  if (c == '>') return "&gt;";
  return nullptr;
}

// The text with &, < and > as entities, cut at a character boundary so that it fits in
// room characters: the log is opened in a browser, and logged texts carry file names,
// settings values and player names.
std::string EscapeWithin(const char* text, size_t room) {
  std::string escaped;
  const size_t length = std::strlen(text);
  size_t i = 0;
  while (i < length) {
    std::string unit;
    size_t consumed = 1;
    if (const char* entity = EntityOf(text[i])) {
      unit = entity;
    } else {
      // Bounded by what is left, because text cut to a fixed buffer may end inside a UTF-8
      // sequence and the lead byte would then promise more bytes than exist.
      consumed = std::min<size_t>(core::utf8_lead_length(static_cast<unsigned char>(text[i])), length - i);
      unit.assign(text + i, consumed);
    }
    // An entity or character goes in whole or not at all. With room for 4, "a<b" gives "a", since
    // adding "&lt;" would make 5.
    if (escaped.size() + unit.size() > room) break;
    escaped += unit;
    i += consumed;
  }
  return escaped;
}

// Returns 0 when the line is already full; a plain subtraction would wrap to a huge unsigned
// value.
size_t RoomLeft(size_t used) { return used < kLineSize ? kLineSize - used : 0; }

// Cuts text to at most size bytes without splitting a UTF-8 sequence.
void CutUtf8(std::string& text, size_t size) {
  if (text.size() <= size) return;
  // Steps back while the first byte to be dropped is a continuation byte. For an "a" followed by a
  // two-byte character, a size of 2 backs up to 1 and keeps only "a".
  size_t end = size;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  text.resize(end);
}

}  // namespace

CHtmlLog::CHtmlLog(const char* file_name) {
  const char* folder = kernel::store.IsAlive() ? kernel::store->GetSaveFolder() : "";
  _path = std::string(folder) + (file_name ? file_name : "log.html");

  const SystemTime now = LocalTime();
  char date[32];
  std::snprintf(date, sizeof date, "%02i.%02i.%i", now.day, now.month, now.year);
  const std::string header = std::string("<Title>Log File</Title>\n") + "<Html> <Body BgColor = Cornsilk>\n" +
                             "<B><Font Size = 3 Color = DarkBlue Face = Verdana>Zolv Game Log File - " + date +
                             "</B><BR><BR>\n";
  // The "wt" mode empties an earlier file. If this fails, _opened stays false and the object
  // remains silent.
  if (!Append(header.c_str(), "wt")) return;

  // Set before the first Trace, which Entry would otherwise drop.
  _opened = true;
  Trace("Log on.");
  // Cleared after "Log on." so that this line is not counted.
  for (int i = 1; i < kCounters; ++i) _counts[i] = 0;
}

CHtmlLog::~CHtmlLog() {
  if (!_opened) return;
  Trace("Log off.");
  Append("</Body>\n</Html>\n", "at");
}

void CHtmlLog::SetLevel(int level) { _level = level; }

int CHtmlLog::GetLevel() const { return _level; }

// A negative index gives 0, and an index past the last counter gives the sum of the counters from
// 1 up.
unsigned CHtmlLog::GetCount(int index) const {
  if (index < 0) return 0;
  if (index < kCounters) return _counts[index];
  unsigned sum = 0;
  for (int i = 1; i < kCounters; ++i) sum += _counts[i];
  return sum;
}

// Relies on the enclosing function naming its last fixed parameter "format".
#define ZANT_LOG_ENTRY(level, colour, bold, file, line) \
  va_list args;                                         \
  va_start(args, format);                               \
  Entry(level, colour, bold, file, line, format, args); \
  va_end(args)

void CHtmlLog::Error(int line, const char* file, const char* format, ...) { ZANT_LOG_ENTRY(1, kRed, true, file, line); }
void CHtmlLog::Error(const char* format, ...) { ZANT_LOG_ENTRY(1, kRed, true, nullptr, 0); }
void CHtmlLog::Warning(int line, const char* file, const char* format, ...) {
  ZANT_LOG_ENTRY(2, kRed, false, file, line);
}
void CHtmlLog::Warning(const char* format, ...) { ZANT_LOG_ENTRY(2, kRed, false, nullptr, 0); }
void CHtmlLog::Debug(int line, const char* file, const char* format, ...) {
  ZANT_LOG_ENTRY(3, kMagenta, false, file, line);
}
void CHtmlLog::Debug(const char* format, ...) { ZANT_LOG_ENTRY(3, kMagenta, false, nullptr, 0); }
void CHtmlLog::Message(const char* format, ...) { ZANT_LOG_ENTRY(4, kBlack, false, nullptr, 0); }
void CHtmlLog::Header(const char* format, ...) { ZANT_LOG_ENTRY(4, kBlack, true, nullptr, 0); }
void CHtmlLog::Custom(int colour, bool bold, const char* format, ...) { ZANT_LOG_ENTRY(4, colour, bold, nullptr, 0); }
void CHtmlLog::Trace(const char* format, ...) { ZANT_LOG_ENTRY(5, kDarkCyan, false, nullptr, 0); }

#undef ZANT_LOG_ENTRY

void CHtmlLog::Separator() {
  // Filtered and counted as level 4, like Message and Header.
  if (!_opened || _level < 4) return;
  ++_counts[4];
  Append("<hr width=100%% noshade size='1px'>", "at");
}

void CHtmlLog::Entry(int level, int colour, bool bold, const char* file, int line, const char* format, va_list args) {
  // Lower levels are graver: with _level at 2, errors and warnings pass while levels 3 to 5 are
  // dropped uncounted.
  if (!_opened || format == nullptr || _level < level) return;
  ++_counts[level];
  char text[kTextSize];
  // Cuts the text at 255 characters, before escaping can lengthen it.
  std::vsnprintf(text, sizeof text, format, args);
  WriteLine(colour, bold, text, file, line);
}

void CHtmlLog::WriteLine(int colour, bool bold, const char* text, const char* file, int line) {
  if (!_opened || text == nullptr) return;
  if (colour < 0 || colour >= kColourCount) colour = 0;

  const SystemTime now = LocalTime();
  char time[32];
  std::snprintf(time, sizeof time, "%02i:%02i:%02i.%03i", now.hour, now.minute, now.second, now.milliseconds);
  std::string assembled = std::string(kLineStart) + time + kAfterTime + kColours[colour] + kAfterColour;
  if (bold) assembled += "<B>";

  char source[kSourceSize] = "";
  if (file) std::snprintf(source, sizeof source, "%s, line %d", file, line);

  // The closing pieces always fit. The source (a name from the code) is placed first;
  // the escaped text, which may come from content or the player, gets what is left.
  const std::string close_bold = bold ? "</B>" : "";
  const size_t line_end = std::strlen(kLineEnd);
  std::string source_piece;
  if (file) {
    const size_t frame = std::strlen(kSourceStart) + std::strlen(kSourceEnd);
    source_piece = kSourceStart +
                   EscapeWithin(source, RoomLeft(assembled.size() + close_bold.size() + frame + line_end)) + kSourceEnd;
  }
  // The source piece is appended after the text, but its size is already taken off here, which
  // keeps the assembled line within kLineSize.
  assembled += EscapeWithin(text, RoomLeft(assembled.size() + close_bold.size() + source_piece.size() + line_end));
  assembled += close_bold;
  assembled += source_piece;
  assembled += kLineEnd;
  Append(assembled.c_str(), "at");
}

// Opens and closes the file for each piece, so no handle is held between entries.
bool CHtmlLog::Append(const char* text, const char* mode) {
  if (!os::io.IsAlive()) return false;
  std::FILE* file = os::io->OpenFile(_path.c_str(), mode);
  if (file == nullptr) return false;
  const bool written = os::io->WriteString(text, file);
  // CloseFile stands first so that it runs even after a failed write.
  return os::io->CloseFile(file) && written;
}

core::singleton_ptr<ILog> CHtmlLog::GetLog() { return {this, AliveFlag()}; }

// Logs the failure first, then shows the box, so the entry is written before the box appears.
// Kinds outside the known range are ignored.
void CHtmlLog::ReportFailure(int kind, bool is_assert, const char* file, int line, const char* text) {
  if (kind < core::failure_crash || kind > core::failure_warning) return;
  if (text == nullptr) text = "no description";

  if (kernel::IsLogAlive()) {
    if (is_assert) {
      if (kind == core::failure_warning)
        kernel::log->Debug(line, file, "Assert {%s} failed", text);
      else if (kind == core::failure_crash)
        kernel::log->Error(line, file, "Assert {%s} failed", text);
      else
        kernel::log->Warning(line, file, "Assert {%s} failed", text);
    } else if (kind == core::failure_warning) {
      kernel::log->Debug(line, file, "Warning: %s", text);
    } else if (kind == core::failure_crash) {
      kernel::log->Error(line, file, "Crash: %s", text);
    } else {
      // Takes the kinds that are neither crash nor warning, including failure_break.
      kernel::log->Warning(line, file, "Error: %s", text);
    }
  }
  // The remaining kinds end with their log entry and show no box.
  if (kind != core::failure_break && kind != core::failure_crash) return;

  // A full-screen window would hide the box.
  if (kernel::window.IsAlive() && !kernel::window->IsWindowed()) kernel::window->SetWindowed(true);

  // Only a folder already resolved is named: a failure raised while the store resolves
  // it must not ask the store again.
  const char* folder = kernel::store.IsAlive() ? kernel::store->GetKnownSaveFolder() : "";
  std::string box_text = text;
  if (folder != nullptr && *folder != '\0') box_text += std::string("\n\nLog file: ") + folder + "log.html";
  CutUtf8(box_text, kBoxTextSize);

  // The title belongs only to the crash branch, as + binds tighter than the conditional; a break
  // is captioned just "Error".
  std::string caption = kind == core::failure_break ? "Error" : "Crash " + GetApplicationTitle();
  CutUtf8(caption, kCaptionSize);

  if (os::sys.IsAlive()) os::sys->ShowMessage(2, box_text.c_str(), caption.c_str());
}

// A null file name makes the constructor use "log.html".
core::singleton_ptr<ILogManager> CreateHtmlLog(const char* file_name) {
  return core::singleton<CHtmlLog>::Create<ILogManager>(file_name);
}

}  // namespace zant::kernel_impl
