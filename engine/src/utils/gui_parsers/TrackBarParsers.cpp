/*
 * Fills a track bar record from its XML node: size and direction, then the optional background,
 * the two arrows and the thumb. The direction must be read before the arrows, since it picks the
 * element names they are looked up by. When the background or thumb is absent, its flag is cleared
 * and its other fields keep what the record held.
 */
#include "kernel/SafeLog.h"
#include "resources/GuiTrackBarDesc.h"
#include "utils/gui_parsers/GuiParsers.h"
#include "utils/gui_parsers/GuiReaders.h"
#include "xml/CXmlNode.h"

namespace zant {

namespace {

constexpr int kTrackBarPressedDelayMs = 400;

// Seconds to whole milliseconds, multiplied in float as the delay always was; a value no
// int can hold takes the default.
int ReadPressedDelayMs(const CXmlNode& thumb) {
  // A delay of 0.25 becomes 250; a missing attribute gives about 400, the same as the constant.
  const float ms = thumb.GetAttributeFloat("pressed_delay", 0.4f) * 1000.0f;
  // 2^31 is exact in float; every float below it truncates into int range.
  if (!(ms >= -2147483648.0f && ms < 2147483648.0f)) {
    // The range test is negated so that NaN, which fails both comparisons, is caught here as well
    // and never reaches the cast.
    log::Warning("Error: track bar pressed_delay %s out of range, %d ms taken.",
                 thumb.GetAttribute("pressed_delay").c_str(), kTrackBarPressedDelayMs);
    return kTrackBarPressedDelayMs;
  }
  return static_cast<int>(ms);
}

}  // namespace

void ParseTrackBarKind(const CXmlNode& node, GuiTrackBarDesc& desc) {
  desc.size = gui_parsers_impl::ReadKindSize(node);
  desc.vertical = node.GetAttributeBool("vertical", false);

  const CXmlNode back = node.GetChild("Back");
  desc.has_back = back.IsValid();
  if (desc.has_back) {
    desc.back_sprite = back.GetAttribute("sprite");
    desc.filled_sprite = back.GetAttribute("filled_sprite");
    desc.back_size = gui_parsers_impl::ReadKindSize(back);
    desc.margin = gui_parsers_impl::ReadVec2OrZero(back, "margin");
    desc.back_offset = gui_parsers_impl::ReadKindOffset(back);
    desc.tiled = back.GetAttributeBool("tiled", false);
    desc.empty_color = back.GetAttributeHex("empty_color", 0xFFFFFFFF);
    desc.filled_color = back.GetAttributeHex("filled_color", 0xFFFFFFFF);
  }

  const char* first = desc.vertical ? "TopGlyph" : "LeftGlyph";
  const char* second = desc.vertical ? "BottomGlyph" : "RightGlyph";
  // Arrows count only as a pair: if the first glyph fails, the second is not parsed at all and
  // increase_arrow stays as it was.
  desc.has_arrows = ParseGlyphPart(node.GetChild(first), desc.decrease_arrow) &&
                    ParseGlyphPart(node.GetChild(second), desc.increase_arrow);

  const CXmlNode thumb = node.GetChild("ThumbGlyph");
  desc.has_thumb = thumb.IsValid();
  if (desc.has_thumb) {
    ParseGlyphKind(thumb, desc.thumb);
    desc.thumb_margin = gui_parsers_impl::ReadVec2OrZero(thumb, "margin");
    desc.thumb_offset = gui_parsers_impl::ReadKindOffset(thumb);
    desc.pressed_delay = ReadPressedDelayMs(thumb);
  }
}

}  // namespace zant
