// Labels over a fake locale that holds a synthetic font: every glyph it defines is a
// 10 × 10 texel cell (aspect 1), so at height 10 each character is 10 pixels wide.
// Drawing goes to the recording back end through the real graphics device.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "objects/CLabel.h"
#include "support/RecordingLog.h"
#include "support/ScopedHeadlessGraphics.h"
#include "systems/ILocale.h"

namespace zant::test {

class FakeLocale : public ILocale {
public:
  struct Entry {
    std::string text;
    core::vec2 offset;
  };

  void SetLocale(const locale_ptr&) override {}
  const FontData& GetFont(int index) const override {
    return index >= 0 && index < static_cast<int>(fonts.size()) ? fonts[index] : empty_font;
  }
  const LabelStyle& GetStyle(const std::string&) const override { return default_style; }
  const std::string& GetString(const std::string& alias) const override {
    ++string_lookups;
    const auto found = strings.find(alias);
    return found == strings.end() ? default_text : found->second.text;
  }
  core::vec2 GetStringOffset(const std::string& alias) const override {
    const auto found = strings.find(alias);
    return found == strings.end() ? core::vec2() : found->second.offset;
  }
  const LabelStyle& GetDefaultStyle() const override { return default_style; }
  void Reserved6(int) override {}

  std::vector<FontData> fonts;
  FontData empty_font;
  LabelStyle default_style;
  std::string default_text = "?";
  std::map<std::string, Entry> strings;
  mutable int string_lookups = 0;
};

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
