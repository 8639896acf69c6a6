// Labels over a fake locale that holds a synthetic font: every glyph it defines is a
// 10 × 10 texel cell (aspect 1), so at height 10 each character is 10 pixels wide.
// Drawing goes to the recording back end through the real graphics device.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "objects/CLabel.h"
#include "support/FakeLocale.h"
#include "support/RecordingLog.h"
#include "support/ScopedHeadlessGraphics.h"

namespace zant::test {

// The cell of a code in the synthetic font's 256 × 128 texture: 16 cells a row.
core::rect CellOf(unsigned code);

class LabelTest : public ::testing::Test {
protected:
  LabelTest();
  ~LabelTest() override;

  // Height 10, white, no shadow, left/top.
  static LabelStyle Style();
  // The synthetic font, its texture filled with alpha per cell: the left half of each
  // cell opaque, the right half clear.
  FontData MakeFont();

  // A label of free text at the origin without a box.
  CLabel& Free(const std::string& text, const LabelStyle& style = Style());
  // The label's quads as drawn: top-left corner of quad i.
  static core::vec2 TopLeft(CLabel& label, int quad);
  static uint32_t Colour(CLabel& label, int quad);
  // Quads the device drew in one frame of label.Render().
  int QuadsDrawn(CLabel& label);
  int Warnings(const std::string& text);

  ScopedRecordingLog log;
  ScopedHeadlessGraphics headless;
  FakeLocale locale;
  bool locale_alive = true;
  std::vector<std::unique_ptr<CLabel>> labels;
};

}  // namespace zant::test
