#include "platform/os/UserDirsParser.h"

namespace zant::platform {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// One line's value for `key`, or nothing when the line assigns something else or is not
// understood. The line holds no '\n'.
std::optional<std::string> ParseLine(std::string_view line, std::string_view key, std::string_view home) {
  size_t at = 0;
  while (at < line.size() && IsBlank(line[at])) ++at;
  if (line.substr(at, key.size()) != key) return std::nullopt;
  at += key.size();
  while (at < line.size() && IsBlank(line[at])) ++at;
  if (at >= line.size() || line[at] != '=') return std::nullopt;
  ++at;
  while (at < line.size() && IsBlank(line[at])) ++at;

  char quote = 0;
  if (at < line.size() && (line[at] == '"' || line[at] == '\'')) quote = line[at++];

  std::string value;
  // $HOME is expanded only where a shell would expand it: outside single quotes.
  constexpr std::string_view kHome = "$HOME";
  if (quote != '\'' && line.substr(at, kHome.size()) == kHome) {
    const size_t after = at + kHome.size();
    const bool ends_name = after >= line.size() || line[after] == '/' || line[after] == quote || IsBlank(line[after]);
    if (!ends_name) return std::nullopt;  // $HOMEDIR and the like are other variables
    if (home.empty()) return std::nullopt;
    value = home;
    at = after;
  } else if (at >= line.size() || line[at] != '/') {
    return std::nullopt;  // relative values are not allowed
  }

  bool closed = quote == 0;
  for (; at < line.size(); ++at) {
    const char c = line[at];
    if (quote != 0 && c == quote) {
      closed = true;
      ++at;
      break;
    }
    if (quote == 0 && IsBlank(c)) break;
    if (c == '\\' && quote != '\'') {
      if (++at >= line.size()) return std::nullopt;
      value += line[at];
      continue;
    }
    value += c;
  }
  if (!closed) return std::nullopt;
  while (at < line.size() && IsBlank(line[at])) ++at;
  if (at < line.size() && line[at] != '#') return std::nullopt;  // more words: not a plain assignment
  if (value.empty()) return std::nullopt;
  return value;
}

}  // namespace

std::optional<std::string> ParseUserDir(std::string_view text, std::string_view key, std::string_view home) {
  std::optional<std::string> found;
  if (key.empty()) return found;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (std::optional<std::string> value = ParseLine(line, key, home)) found = std::move(value);
    start = end + 1;
  }
  return found;
}

}  // namespace zant::platform
