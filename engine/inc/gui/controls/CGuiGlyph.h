// GLYPH: a button drawn with one sprite per state from a glyph kind. A state without a
// sprite of its own shows the normal one; the disabled look, when the kind has none, is
// a grey copy of the normal sprite made on the first disable.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "gui/controls/AGuiBaseButton.h"
#include "gui/controls/GuiControlCreator.h"

namespace zant {

class CSprite;
struct GuiGlyphDesc;

class CGuiGlyph : public AGuiBaseButton, public GuiControlCreator<CGuiGlyph> {
public:
  // `kind` from the GUI kinds cache; an empty name, or an unknown one without a kind
  // "0", reads the node itself as the kind (a glyph kind without a Sprite element or
  // a normal sprite is fatal).
  CGuiGlyph(const CXmlNode& node, IGuiEventReceiver* receiver);
  CGuiGlyph(const GuiGlyphDesc* kind, float x, float y, IGuiEventReceiver* receiver, float width, float height,
            int mouse_transparency);
  ~CGuiGlyph() override;

  bool ApplyKind(const GuiGlyphDesc* kind, const CXmlNode* node);
  // The colour the state's sprite shows (disabled: its own or the normal one);
  // 0xFFFFFFFF without that sprite.
  uint32_t GetStateColor(int state);
  // Colours the current sprite uniformly.
  void SetColor(uint32_t argb);

  const std::shared_ptr<CSprite>& GetCurrent() const { return _current; }
  const std::shared_ptr<CSprite>& GetNormal() const { return _normal; }
  const std::shared_ptr<CSprite>& GetHover() const { return _hover; }
  const std::shared_ptr<CSprite>& GetPressed() const { return _pressed; }
  const std::shared_ptr<CSprite>& GetDisabled() const { return _disabled; }
  const std::shared_ptr<CSprite>& GetFocus() const { return _focus; }

  bool OnMoving(float& x, float& y) override;
  bool ContainsPoint(float x, float y) override;
  bool DoUpdate(float dt) override;
  void DoRender() override;
  std::string Describe(CXmlNode* node) override;

protected:
  void ApplyState(int state) override;

private:
  std::shared_ptr<CSprite> MakeStateSprite(const std::string& alias);

  std::shared_ptr<CSprite> _current;
  std::shared_ptr<CSprite> _normal;
  std::shared_ptr<CSprite> _hover;
  std::shared_ptr<CSprite> _pressed;
  std::shared_ptr<CSprite> _disabled;
  std::shared_ptr<CSprite> _focus;
};

}  // namespace zant
