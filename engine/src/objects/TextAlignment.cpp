/*
 * Turns an alignment word, all capitals or all small letters, into its constant. Empty text gives
 * the caller's default, while an unrecognised word, such as "Right" in mixed case, gives LEFT.
 */
#include "objects/TextAlignment.h"

namespace zant {

int ParseAlignment(const std::string& text, int def) {
  if (text.empty()) return def;
  if (text == "LEFT" || text == "left") return alignment::LEFT;
  if (text == "TOP" || text == "top") return alignment::TOP;
  if (text == "CENTER" || text == "center") return alignment::CENTER;
  if (text == "RIGHT" || text == "right") return alignment::RIGHT;
  if (text == "BOTTOM" || text == "bottom") return alignment::BOTTOM;
  return alignment::LEFT;
}

}  // namespace zant
