/*
 * Sets up the fake locale and font behind the label tests and measures what a label produces. The
 * constructor installs the locale globally before a test creates its labels, and the destructor
 * clears the stored labels before it withdraws the locale. Vertex helpers read the label's quads
 * directly, while QuadsDrawn renders a real frame and counts the recorded draw calls.
 */
#include "LabelFixture.h"

#include <algorithm>
#include <cstring>

#include "kernel/kernel.h"
#include "systems/engine.h"

namespace zant::test {

// Integer division picks the cell: 'b' is 98, column 2 and row 6, so its cell starts at 20, 60.
core::rect CellOf(unsigned code) {
  const float x = static_cast<float>(code % 16 * 10);
  const float y = static_cast<float>(code / 16 * 10);
  return core::rect(x, y, x + 10.0f, y + 10.0f);
}

LabelTest::LabelTest() {
  locale.fonts.push_back(MakeFont());
  engine::locale.Set(core::singleton_ptr<ILocale>(&locale, &locale_alive));
}

LabelTest::~LabelTest() {
  labels.clear();
  engine::locale.Reset();
}

LabelStyle LabelTest::Style() {
  LabelStyle style;
  style.height = 10.0f;
  return style;
}

FontData LabelTest::MakeFont() {
  FontData font;
  font.texture = kernel::graphics->CreateTexture(256, 128);
  if (font.texture) {
    auto* pixels = static_cast<uint32_t*>(font.texture->Lock(false));
    if (pixels) {
      const int width = font.texture->GetWidth();
      // Must agree with the cell width in CellOf, since the hit tests depend on which half is
      // opaque.
      for (int y = 0; y < font.texture->GetHeight(); ++y)
        for (int x = 0; x < width; ++x) pixels[y * width + x] = x % 10 < 5 ? 0xFFFFFFFFu : 0x00FFFFFFu;
      font.texture->Unlock();
    }
  }
  for (unsigned code = 32; code < 127; ++code) {
    FontGlyph glyph;
    glyph.rect = CellOf(code);
    font.SetGlyph(code, glyph);
  }
  return font;
}

// The label is kept by pointer, so the returned reference stays valid when later calls make the
// vector grow.
CLabel& LabelTest::Free(const std::string& text, const LabelStyle& style) {
  labels.push_back(std::make_unique<CLabel>("", style, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f));
  labels.back()->SetText(text);
  return *labels.back();
}

core::vec2 LabelTest::TopLeft(CLabel& label, int quad) {
  // A quad out of range throws from at() instead of reading past the vertices.
  const BatchVertex& v = label.GetQuads().vertices.at(4u * static_cast<size_t>(quad));
  return core::vec2(v.x, v.y);
}

uint32_t LabelTest::Colour(CLabel& label, int quad) {
  return label.GetQuads().vertices.at(4u * static_cast<size_t>(quad)).colour;
}

int LabelTest::QuadsDrawn(CLabel& label) {
  // Drops calls recorded earlier, so that just this frame is counted.
  headless.device().ClearCalls();
  IGraphics& graphics = *kernel::graphics.Get();
  graphics.BeginScene(nullptr);
  label.Render();
  graphics.EndScene();
  int quads = 0;
  for (const platform::RecordedCall& recorded : headless.device().Calls())
    if (const auto* indexed = std::get_if<platform::DrawIndexedPrimitiveCall>(&recorded.call))
      quads += static_cast<int>(indexed->primitive_count / 2);
  return quads;
}

int LabelTest::Warnings(const std::string& text) {
  const std::vector<std::string> lines = log->Lines("Warning");
  return static_cast<int>(std::count(lines.begin(), lines.end(), text));
}

}  // namespace zant::test
