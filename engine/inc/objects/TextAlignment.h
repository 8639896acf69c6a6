// Alignment words of text styles.
#pragma once

#include <string>

namespace zant {

namespace alignment {
enum : int { LEFT = 0, TOP = 1, CENTER = 2, RIGHT = 3, BOTTOM = 4 };
}

// "LEFT"/"left" 0, "TOP"/"top" 1, "CENTER"/"center" 2, "RIGHT"/"right" 3,
// "BOTTOM"/"bottom" 4; an empty text gives def, any other word 0.
int ParseAlignment(const std::string& text, int def);

}  // namespace zant
