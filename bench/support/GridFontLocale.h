// A locale for benchmarks that draw labels: one font of 10 x 10 cells for ASCII, every
// style the default and every text alias the one given text (free text when empty).
#pragma once

#include <string>
#include <utility>

#include "objects/FontData.h"
#include "systems/ILocale.h"

namespace zant::bench {

class GridFontLocale final : public ILocale {
public:
  explicit GridFontLocale(std::string text = {}) : _text(std::move(text)) {
    for (unsigned code = 32; code < 127; ++code) {
      FontGlyph glyph;
      const float x = static_cast<float>(code % 16 * 10), y = static_cast<float>(code / 16 * 10);
      glyph.rect = core::rect(x, y, x + 10.0f, y + 10.0f);
      _font.SetGlyph(code, glyph);
    }
  }
  void SetLocale(const locale_ptr&) override {}
  const FontData& GetFont(int) const override { return _font; }
  const LabelStyle& GetStyle(const std::string&) const override { return _style; }
  const std::string& GetString(const std::string&) const override { return _text; }
  core::vec2 GetStringOffset(const std::string&) const override { return {}; }
  const LabelStyle& GetDefaultStyle() const override { return _style; }
  void Reserved6(int) override {}

private:
  FontData _font;
  LabelStyle _style;
  std::string _text;
};

}  // namespace zant::bench
