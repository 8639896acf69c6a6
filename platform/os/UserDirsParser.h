// Reads one folder out of the text of the user's user-dirs.dirs (the XDG user folders,
// written as shell assignments such as XDG_DOCUMENTS_DIR="$HOME/Documents") without a
// shell: a pure function over the file's bytes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zant::platform {

// The value of the last valid assignment to `key` (e.g. "XDG_DOCUMENTS_DIR"), with a
// leading $HOME replaced by `home`; nothing when there is none. Valid values are
// absolute or start with $HOME (the file's own rule); double quotes allow '\' escapes,
// single quotes take the text literally; '#' starts a comment line.
std::optional<std::string> ParseUserDir(std::string_view text, std::string_view key, std::string_view home);

}  // namespace zant::platform
