/*
 * Draws a button as one sprite per state, with an optional focus sprite on top. Both constructors
 * lead to ApplyKind, which lets the base button take the common data and then builds the sprites.
 * ApplyState picks the sprite for a state into _current, and hit testing, updating and drawing
 * work on that one. Hover and pressed may share the normal sprite.
 */
#include "gui/controls/CGuiGlyph.h"

#include "core/picture.h"
#include "objects/CSprite.h"
#include "resources/GuiGlyphDesc.h"
#include "resources/IGuiCache.h"
#include "resources/ISpriteCache.h"
#include "resources/ITextureCache.h"
#include "resources/resources.h"
#include "utils/gui_parsers/GuiParsers.h"
#include "xml/CXmlNode.h"

namespace zant {

CGuiGlyph::CGuiGlyph(const CXmlNode& node, IGuiEventReceiver* receiver) : AGuiBaseButton(node, receiver) {
  const std::string kind_name = node.GetAttribute("kind");
  const GuiGlyphDesc* kind = resources::gui.IsAlive() ? resources::gui->GetGlyphKind(kind_name.c_str()) : nullptr;
  if (kind != nullptr) {
    ApplyKind(kind, &node);
    return;
  }
  GuiGlyphDesc inline_kind;
  ParseGlyphKind(node, inline_kind);
  ApplyKind(&inline_kind, nullptr);
}

CGuiGlyph::CGuiGlyph(const GuiGlyphDesc* kind, float x, float y, IGuiEventReceiver* receiver, float width, float height,
                     int mouse_transparency)
    : AGuiBaseButton(x, y, receiver) {
  // MakeStateSprite reads the widget's size, so it has to be set before ApplyKind builds the
  // sprites.
  SetSize(width, height);
  _mouse_transparency = mouse_transparency;
  ApplyKind(kind, nullptr);
}

CGuiGlyph::~CGuiGlyph() = default;

std::shared_ptr<CSprite> CGuiGlyph::MakeStateSprite(const std::string& alias) {
  if (alias.empty() || !resources::sprites.IsAlive()) return {};
  return std::make_shared<CSprite>(resources::sprites->GetSprite(alias), GetX(), GetY(), GetWidth(), GetHeight(), 0.0f);
}

bool CGuiGlyph::ApplyKind(const GuiGlyphDesc* kind, const CXmlNode* node) {
  KindBase base;
  if (kind != nullptr) {
    base.width = kind->width;
    base.height = kind->height;
    base.mode = kind->mode;
    // These pointers lead into kind, which for an inline kind is a local of the constructor, so
    // they hold only for the duration of the base call.
    base.hover_sound = &kind->hover_sound;
    base.pressed_sound = &kind->pressed_sound;
  }
  // kind is dereferenced below without a test, so the base must return false for a null one.
  if (!AGuiBaseButton::ApplyKind(kind != nullptr ? &base : nullptr, node)) return false;
  _normal = MakeStateSprite(kind->normal_sprite);
  _disabled = MakeStateSprite(kind->disabled_sprite);
  // A state without its own sprite shares the normal object rather than a copy, so a colour set on
  // one shows in the other.
  _hover = kind->hover_sprite.empty() ? _normal : MakeStateSprite(kind->hover_sprite);
  _pressed = kind->pressed_sprite.empty() ? _normal : MakeStateSprite(kind->pressed_sprite);
  _focus = MakeStateSprite(kind->focus_sprite);
  SetState(IsEnabled() ? NORMAL : DISABLED);
  return true;
}

void CGuiGlyph::ApplyState(int state) {
  // The gray version is made once, when the disabled state is first applied, from a copy of the
  // normal sprite. If the texture cache is gone, the copy keeps the normal texture.
  if (state == DISABLED && !_disabled && _normal) {
    _disabled = std::make_shared<CSprite>(*_normal);
    if (resources::textures.IsAlive())
      _disabled->SetTexture(resources::textures->GetGrayTexture(_normal->GetTexture()));
  }
  switch (state) {
    case HOVER:
      _current = _hover;
      break;
    case PRESSED:
      _current = _pressed;
      break;
    case DISABLED:
      _current = _disabled;
      break;
    default:
      _current = _normal;
      break;
  }
  if (_current && _current->HasAnimation()) _current->PlayAnimation();
}

uint32_t CGuiGlyph::GetStateColor(int state) {
  CSprite* sprite = nullptr;
  switch (state) {
    case HOVER:
      sprite = _hover.get();
      break;
    case PRESSED:
      sprite = _pressed.get();
      break;
    case DISABLED:
      // The gray copy may not exist yet, since ApplyState makes it on demand; the normal sprite
      // answers for it.
      sprite = _disabled ? _disabled.get() : _normal.get();
      break;
    default:
      sprite = _normal.get();
      break;
  }
  // Opaque white stands for a state without a sprite.
  if (sprite == nullptr) return 0xFFFFFFFFu;
  return sprite->GetQuad().vertices[0].colour;
}

void CGuiGlyph::SetColor(uint32_t argb) {
  core::picture::Changed();
  if (_current) _current->SetColor(argb);
}

bool CGuiGlyph::OnMoving(float& x, float& y) {
  // Shared sprites are visited more than once, which is harmless because the position is absolute;
  // a relative move would be applied twice.
  for (const std::shared_ptr<CSprite>* sprite : {&_normal, &_hover, &_pressed, &_disabled, &_focus})
    if (*sprite) (*sprite)->SetPosition(x, y);
  return true;
}

bool CGuiGlyph::ContainsPoint(float x, float y) { return _current && _current->HitTest(x, y, _mouse_transparency); }

bool CGuiGlyph::DoUpdate(float dt) {
  if (_current) _current->Update(dt);
  if (_focus && IsFocused()) _focus->Update(dt);
  return true;
}

void CGuiGlyph::DoRender() {
  if (_current && _current->IsVisible()) _current->Render();
  if (_focus && IsFocused() && _focus->IsVisible()) _focus->Render();
}

std::string CGuiGlyph::Describe(CXmlNode* node) { return DescribeControl("glyph", "kind", node); }

}  // namespace zant
