/*
 * Draws a button from an optional panel, glyph and two captions, all created by ApplyKind from a
 * named or inline kind. The base class decides the state, and ApplyState turns it into colours,
 * either at once or as a fade that DoUpdate carries on. The first caption and the glyph share one
 * fade counter, each with its own start colour. Moving the button moves all its parts by the same
 * distance.
 */
#include "gui/controls/CGuiButton.h"

#include <algorithm>

#include "core/color.h"
#include "core/picture.h"
#include "gui/controls/CGuiGlyph.h"
#include "gui/controls/CGuiPanel.h"
#include "gui/controls/GuiControlHelpers.h"
#include "objects/CLabel.h"
#include "objects/CSprite.h"
#include "resources/GuiButtonDesc.h"
#include "resources/IGuiCache.h"
#include "resources/resources.h"
#include "utils/gui_parsers/GuiParsers.h"
#include "xml/CXmlNode.h"

namespace zant {

namespace {

constexpr uint32_t kButtonDisabledCaption = 0xFF808080u;

float LerpButtonChannel(float from, float to, float share) {
  return std::clamp(from + (to - from) * share, 0.0f, 1.0f);
}

// 0 stands for "the normal colour" in hover and pressed, and for grey in disabled.
void FillCaptionColors(uint32_t colors[4], uint32_t normal, uint32_t hover, uint32_t pressed, uint32_t disabled) {
  // The array is indexed by button state. With a normal colour of 0xFFFFFFFF and 0 for the rest,
  // hover and pressed become 0xFFFFFFFF and disabled 0xFF808080.
  colors[AGuiBaseButton::NORMAL] = normal;
  colors[AGuiBaseButton::HOVER] = hover != 0 ? hover : normal;
  colors[AGuiBaseButton::PRESSED] = pressed != 0 ? pressed : normal;
  colors[AGuiBaseButton::DISABLED] = disabled != 0 ? disabled : kButtonDisabledCaption;
}

uint32_t CurrentSpriteColor(const CGuiGlyph& glyph) {
  const std::shared_ptr<CSprite>& current = glyph.GetCurrent();
  // The first vertex speaks for the whole sprite; without a sprite the answer is opaque white.
  return current ? current->GetQuad().vertices[0].colour : 0xFFFFFFFFu;
}

}  // namespace

uint32_t LerpColor(uint32_t from, uint32_t to, int left, int steps) {
  const core::fcolor a(from);
  const core::fcolor b(to);
  // The count runs down, so with 10 steps and 7 left the share is 0.3 of the way to the target.
  // Zero steps gives the target colour and avoids a division by zero.
  const float share = steps != 0 ? static_cast<float>(steps - left) / static_cast<float>(steps) : 1.0f;
  return core::ToArgb(core::fcolor(LerpButtonChannel(a.r, b.r, share), LerpButtonChannel(a.g, b.g, share),
                                   LerpButtonChannel(a.b, b.b, share), LerpButtonChannel(a.a, b.a, share)));
}

CGuiButton::CGuiButton(const CXmlNode& node, IGuiEventReceiver* receiver) : AGuiBaseButton(node, receiver) {
  const std::string kind_name = node.GetAttribute("kind");
  // A kind found by name is preferred, and the node may then override its mode and caption.
  // Otherwise the node itself is parsed as the kind, and ApplyKind gets no node, so nothing is
  // overridden twice.
  const GuiButtonDesc* kind = resources::gui.IsAlive() ? resources::gui->GetButtonKind(kind_name.c_str()) : nullptr;
  if (kind != nullptr) {
    ApplyKind(kind, &node);
    return;
  }
  GuiButtonDesc inline_kind;
  ParseButtonKind(node, inline_kind);
  ApplyKind(&inline_kind, nullptr);
}

CGuiButton::CGuiButton(const GuiButtonDesc* kind, float x, float y, IGuiEventReceiver* receiver,
                       const std::string& caption)
    : AGuiBaseButton(x, y, receiver) {
  ApplyKind(kind, nullptr);
  // The caption exists only after ApplyKind. An empty text leaves what the kind's label says.
  if (_caption && !caption.empty()) _caption->SetText(caption);
}

CGuiButton::~CGuiButton() = default;

bool CGuiButton::ApplyKind(const GuiButtonDesc* kind, const CXmlNode* node) {
  KindBase base;
  if (kind != nullptr) {
    base.width = kind->size.x;
    base.height = kind->size.y;
    base.mode = kind->mode;
    base.hover_sound = &kind->hover_sound;
    base.pressed_sound = &kind->pressed_sound;
  }
  // On failure _kind_applied is not set, so ContainsPoint rejects every point.
  if (!AGuiBaseButton::ApplyKind(kind != nullptr ? &base : nullptr, node)) return false;
  _kind_applied = true;
  const float x = GetX();
  const float y = GetY();
  // Read after the base call, which may just have taken the size from the kind.
  const float width = GetWidth();
  const float height = GetHeight();

  if (kind->has_panel)
    _panel =
        std::make_shared<CGuiPanel>(&kind->panel, x + kind->panel_offset.x, y + kind->panel_offset.y, width, height);
  if (kind->has_glyph) {
    _glyph = std::make_shared<CGuiGlyph>(&kind->glyph, x + kind->glyph_offset.x, y + kind->glyph_offset.y, _receiver,
                                         width, height, _mouse_transparency);
    // The colours are remembered because fading later paints over the glyph's own. The loop relies
    // on the states being consecutive, from NORMAL to DISABLED.
    for (int state = NORMAL; state <= DISABLED; ++state) _glyph_colors[state] = _glyph->GetStateColor(state);
  }

  // The first caption: the layout's Caption child over the kind's.
  const CXmlNode caption_node = node != nullptr ? node->GetChild("Caption") : CXmlNode();
  const GuiCaptionDesc& kind_caption = kind->caption;
  if (caption_node.IsValid() || kind_caption.present) {
    // A copy, so that the layout's values can be laid over it without altering a kind that other
    // buttons may use.
    GuiLabelDesc label = kind_caption.label;
    core::vec2 offset = kind_caption.offset;
    uint32_t hover = kind_caption.present ? kind_caption.hover_color : 0;
    uint32_t pressed = kind_caption.present ? kind_caption.pressed_color : 0;
    uint32_t disabled = kind_caption.present ? kind_caption.disabled_color : kButtonDisabledCaption;
    if (caption_node.IsValid()) {
      ParseLabelDesc(label, caption_node);
      offset = caption_node.GetAttributeVec2("offset", kind_caption.offset);
      const CXmlNode color = caption_node.GetChild("Color");
      if (color.IsValid()) {
        // A Color node replaces all three colours: with only "hover" given, pressed falls back to
        // the normal colour and disabled to grey, whatever the kind says. Without that node the
        // kind's colours stay.
        hover = color.GetAttributeHex("hover", 0);
        pressed = color.GetAttributeHex("pressed", 0);
        disabled = color.GetAttributeHex("disabled", kButtonDisabledCaption);
      }
    }
    _caption = CreateGuiLabel(label, x + offset.x, y + offset.y);
    // The normal colour is taken from the finished label's style, not from the description.
    FillCaptionColors(_caption_colors, _caption->GetStyle().color, hover, pressed, disabled);
  }

  // The second caption comes from the kind only.
  const GuiCaptionDesc& kind_caption2 = kind->caption2;
  if (kind_caption2.present) {
    _caption2 = CreateGuiLabel(kind_caption2.label, x + kind_caption2.offset.x, y + kind_caption2.offset.y);
    FillCaptionColors(_caption2_colors, _caption2->GetStyle().color, kind_caption2.hover_color,
                      kind_caption2.pressed_color, kind_caption2.disabled_color);
  }

  // Has to be set before SetState, as ApplyState reads it to choose between a fade and an
  // immediate change.
  _color_ani_steps = kind->color_ani_steps;
  SetState(IsEnabled() ? NORMAL : DISABLED);
  return true;
}

void CGuiButton::SetCaptionAlias(const std::string& alias) {
  core::picture::Changed();
  if (_caption) _caption->SetAlias(alias);
}

void CGuiButton::SetCaptionParam(const core::variant& param) {
  core::picture::Changed();
  if (_caption) _caption->SetParam(param);
}

void CGuiButton::ApplyState(int state) {
  const int index = ColorIndex(state);
  const bool fade = _color_ani_steps > 0;
  if (_caption) {
    // The start is taken on every change, so a fade the glyph alone starts keeps the
    // caption where it is.
    _caption_start_color = _caption->GetStyle().color;
    if (!fade)
      _caption->SetColor(_caption_colors[index]);
    else if (_caption_start_color != _caption_colors[index])
      _color_ani_left = _color_ani_steps;
  }
  // The second caption never fades; it takes the colour of the new state at once.
  if (_caption2) _caption2->SetColor(_caption2_colors[index]);
  if (_glyph) {
    // Read before SetState, which may bring in another sprite with another colour.
    _glyph_start_color = CurrentSpriteColor(*_glyph);
    _glyph->SetState(state);
    if (!fade) {
      _glyph->SetColor(_glyph_colors[index]);
    } else if (_glyph_start_color != _glyph_colors[index]) {
      // Puts the old colour on whatever sprite is now current, so the fade starts from what was on
      // screen.
      _glyph->SetColor(_glyph_start_color);
      _color_ani_left = _color_ani_steps;
    }
  }
}

bool CGuiButton::DoUpdate(float dt) {
  if (_color_ani_left != 0) {
    --_color_ani_left;
    const int index = ColorIndex(GetState());
    // The fade is counted in updates, not in time. With 4 steps the count falls to 3, 2 and 1,
    // giving shares of 0.25 and 0.5 and then the exact target colour, which ends the fade.
    if (_color_ani_left > 1) {
      if (_caption)
        _caption->SetColor(LerpColor(_caption_start_color, _caption_colors[index], _color_ani_left, _color_ani_steps));
      if (_glyph)
        _glyph->SetColor(LerpColor(_glyph_start_color, _glyph_colors[index], _color_ani_left, _color_ani_steps));
    } else {
      if (_caption) _caption->SetColor(_caption_colors[index]);
      if (_glyph) _glyph->SetColor(_glyph_colors[index]);
      _color_ani_left = 0;
    }
  }
  if (_panel) _panel->Update(dt);
  if (_glyph) _glyph->Update(dt);
  if (_caption) _caption->Update(dt);
  if (_caption2) _caption2->Update(dt);
  return true;
}

// The order puts the glyph over the panel and the captions over both.
void CGuiButton::DoRender() {
  if (_panel) _panel->Render();
  if (_glyph) _glyph->Render();
  if (_caption && _caption->IsVisible()) _caption->Render();
  if (_caption2 && _caption2->IsVisible()) _caption2->Render();
}

bool CGuiButton::ContainsPoint(float x, float y) {
  if (!_kind_applied) return false;
  // With a glyph its own test decides the clickable area; without one it is the button's
  // rectangle.
  return _glyph ? _glyph->ContainsPoint(x, y) : IsInsideRect(x, y);
}

bool CGuiButton::OnMoving(float& x, float& y) {
  // The distance is measured from the old position, which GetX and GetY still return here.
  const float dx = x - GetX();
  const float dy = y - GetY();
  if (_panel) _panel->SetPosition(_panel->GetX() + dx, _panel->GetY() + dy);
  if (_glyph) _glyph->SetPosition(_glyph->GetX() + dx, _glyph->GetY() + dy);
  if (_caption) _caption->MoveBy(dx, dy);
  if (_caption2) _caption2->MoveBy(dx, dy);
  return true;
}

std::string CGuiButton::Describe(CXmlNode* node) { return DescribeControl("glyph", "kind", node); }

}  // namespace zant
