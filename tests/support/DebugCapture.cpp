/*
 * Sends debug output into one file-wide list shared by all instances, so starting a capture
 * discards lines an earlier one gathered.
 */
#include "support/DebugCapture.h"

namespace zant::test {

namespace {
std::vector<std::string> g_lines;
void Capture(const char* line) { g_lines.push_back(line); }
}  // namespace

DebugCapture::DebugCapture() : _previous(core::SetDebugOutput(&Capture)) { g_lines.clear(); }
DebugCapture::~DebugCapture() { core::SetDebugOutput(_previous); }
const std::vector<std::string>& DebugCapture::Lines() const { return g_lines; }

}  // namespace zant::test
