// EDIT: a one-line text input. While it has the keyboard focus the player types; a
// blinking cursor follows the text, typed characters are filtered by class, length,
// width and font, and Enter or ESC ends the editing. The text is UTF-8 and travels to
// its label only as the parameter of "%s", so it shows as typed.
#pragma once

#include <string>

#include "gui/controls/CGuiControl.h"
#include "gui/controls/GuiControlCreator.h"
#include "objects/CLabel.h"

namespace zant {

class CGuiTextEdit : public CGuiControl, public GuiControlCreator<CGuiTextEdit> {
public:
  CGuiTextEdit(const CXmlNode& node, IGuiEventReceiver* receiver);
  ~CGuiTextEdit() override;

  // No event; ESC still restores the text of the last Enter or ResetText.
  void SetText(const std::string& text);
  // Also what ESC restores. No event.
  void ResetText(const std::string& text);
  const std::string& GetText() const { return _text; }
  const std::string& GetShownText() const { return _shown_text; }
  bool IsCursorVisible() const { return _cursor_visible; }
  CLabel& GetLabel() { return _label; }
  CLabel& GetCursor() { return _cursor; }

  bool OnMoving(float& x, float& y) override;
  bool ContainsPoint(float x, float y) override;
  void OnChar(int character) override;
  void OnLeftUp() override;
  bool DoUpdate(float dt) override;
  void DoRender() override;
  std::string Describe(CXmlNode* node) override;
  core::rect GetBounds() override;

private:
  void Load(const CXmlNode& node);
  // The class, font and encoding checks of a printable character.
  bool Accepts(int c) const;
  void PlaceCursor();
  void NotifyChanged();
  void NotifyDone();
  void NotifyRejected();

  CLabel _label;
  CLabel _cursor;
  std::string _text;
  std::string _saved_text;
  std::string _shown_text;
  int _max_length = 100;
  int _max_width = 800;
  bool _letters = true;
  bool _digits = true;
  bool _punctuation = true;
  bool _others = true;
  bool _password = false;
  bool _upper = false;
  bool _lower = false;
  float _blink_time = 0.0f;
  bool _cursor_visible = false;
  bool _dirty = false;
};

}  // namespace zant
