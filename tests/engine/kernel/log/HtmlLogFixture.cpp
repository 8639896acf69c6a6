/*
 * Creates an HTML log over the fixture's store and turns its file back into LogLine records.
 * MakeLog publishes the log through the global pointer, BodyLines checks the header and passes
 * each remaining line to ParseLine, and DestroyLog closes the log. Text that does not fit the
 * expected layout is reported as a test failure.
 */
#include "HtmlLogFixture.h"

#include <regex>
#include <sstream>

#include "kernel/kernel.h"
#include "kernel/log/impl/CHtmlLog.h"

namespace zant::test {

const char* const kLogHeader =
    "<Title>Log File</Title>\n"
    "<Html> <Body BgColor = Cornsilk>\n"
    "<B><Font Size = 3 Color = DarkBlue Face = Verdana>Zolv Game Log File - 16.12.2026</B><BR><BR>\n";

namespace {

// The doubled percent sign is really in the file, as the log writes this text without formatting
// it.
const std::string kSeparator = "<hr width=100%% noshade size='1px'>";

bool ParseLine(std::string raw, LogLine* line) {
  // The text group is lazy so that the optional closing bold tag and the source part can match
  // their own groups; a greedy one would swallow them into the text.
  static const std::regex pattern(
      "<Table cellspacing=0 cellpadding=0 border=0><tr><td><Font Size = 1 Color = GREEN>"
      "(\\d\\d:\\d\\d:\\d\\d\\.\\d\\d\\d)"
      "&nbsp;&nbsp;-&nbsp;&nbsp;</Font></td><td align=left width='1280'><Font Size = 1 Color = "
      "([^ ]*) Face = Verdana>(<B>)?(.*?)(</B>)?(<Font Color = GRAY>  \\[(.*)\\]</Font>)?"
      "</Font></td></tr></Table>");
  line->raw = raw;
  // The separator is stripped only from the local copy, and the raw field keeps it. A separator
  // with no entry behind it leaves an empty string, which fails the match.
  if (raw.rfind(kSeparator, 0) == 0) {
    line->separator = true;
    raw.erase(0, kSeparator.size());
  }
  std::smatch match;
  if (!std::regex_match(raw, match, pattern)) return false;
  line->time = match[1];
  line->colour = match[2];
  line->bold = match[3].matched;
  EXPECT_EQ(match[3].matched, match[5].matched) << raw;
  line->text = match[4];
  line->source = match[7];
  return true;
}

}  // namespace

HtmlLogFixture::HtmlLogFixture() { kernel::store.Set({&store, &_store_alive}); }

HtmlLogFixture::~HtmlLogFixture() {
  // The log goes first, while the store is still registered.
  DestroyLog();
  kernel::store.Reset();
}

ILog& HtmlLogFixture::MakeLog(const char* file_name) {
  log_manager = kernel_impl::CreateHtmlLog(file_name);
  kernel::log.Set(log_manager->GetLog());
  return *kernel::log.Get();
}

void HtmlLogFixture::DestroyLog() {
  // Makes a second call harmless, as tests may close the log before the destructor does.
  if (log_manager.IsEmpty()) return;
  log_manager->Destroy();
  log_manager = {};
  kernel::log.Reset();
}

std::vector<LogLine> HtmlLogFixture::BodyLines() const {
  std::vector<LogLine> lines;
  const std::string text = ReadLog();
  if (text.rfind(kLogHeader, 0) != 0) {
    ADD_FAILURE() << "no log header in: " << text.substr(0, 300);
    return lines;
  }
  std::istringstream body(text.substr(std::string(kLogHeader).size()));
  std::string raw;
  while (std::getline(body, raw)) {
    // Skipping the closing tags lets the same parser read an open log and a finished one.
    if (raw == "</Body>" || raw == "</Html>") continue;
    LogLine line;
    if (ParseLine(raw, &line))
      lines.push_back(line);
    else
      ADD_FAILURE() << "not a log line: " << raw;
  }
  return lines;
}

}  // namespace zant::test
