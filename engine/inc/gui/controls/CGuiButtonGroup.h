// BUTTONGROUP: a line of buttons of one look that acts as a single choice. The buttons
// are made in code and join the group's own container as its siblings; the group is
// their receiver and turns a locking click into the selection of its item. Each item
// keeps a key for as long as it lives. The group draws nothing itself.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/vec2.h"
#include "gui/IGuiEventReceiver.h"
#include "gui/controls/CGuiControl.h"
#include "gui/controls/GuiControlCreator.h"

namespace zant {

class AGuiBaseButton;
struct GuiButtonDesc;
struct GuiGlyphDesc;

class CGuiButtonGroup : public CGuiControl, public IGuiEventReceiver, public GuiControlCreator<CGuiButtonGroup> {
public:
  // "No key", "no limit" and "full": all bits set.
  static constexpr unsigned kNone = static_cast<unsigned>(-1);

  struct Item {
    core::vec2 position;  // a NaN coordinate is automatic, one step after the previous button
    std::string caption;
    unsigned key = kNone;
    std::shared_ptr<AGuiBaseButton> widget;
  };

  CGuiButtonGroup(const CXmlNode& node, IGuiEventReceiver* receiver);
  ~CGuiButtonGroup() override;

  using AWidget::OnMouseEnter;
  using AWidget::OnMouseHold;
  using AWidget::OnMouseLeave;
  using IGuiEventReceiver::OnMouseEnter;
  using IGuiEventReceiver::OnMouseHold;
  using IGuiEventReceiver::OnMouseLeave;

  // The new key, or kNone when the group is full. Both kinds null: the group's kinds.
  unsigned InsertItem(unsigned index, float x, float y, const std::string& caption, const GuiButtonDesc* button_kind,
                      const GuiGlyphDesc* glyph_kind);
  unsigned AddItem(const std::string& caption);
  bool RemoveItemAt(unsigned index);
  bool RemoveItem(unsigned key);
  void Clear();
  bool Select(unsigned index);
  bool SelectItem(const std::string& caption);
  bool HasItem(const std::string& caption) const;
  unsigned GetSelectedKey() const;
  const std::string& GetSelectedCaption() const;
  unsigned GetItemCount() const { return static_cast<unsigned>(_items.size()); }
  unsigned GetMaxItems() const { return _max_items; }
  // kNone, or empty, out of range.
  unsigned GetItemKey(unsigned index) const;
  std::shared_ptr<AGuiBaseButton> GetItemButton(unsigned index) const;

  void OnLock(AWidget* control) override;

  bool OnMoving(float& x, float& y) override;
  bool ContainsPoint(float x, float y) override;
  void OnAttached() override;
  void OnDetached() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnModalChanged() override;
  bool DoUpdate(float dt) override;
  void DoRender() override;

private:
  void Load(const CXmlNode& node);
  void LayoutFrom(unsigned first);
  void NotifySelection();
  bool HasKey(unsigned key) const;

  const GuiButtonDesc* _button_kind = nullptr;
  const GuiGlyphDesc* _glyph_kind = nullptr;
  core::vec2 _step;
  unsigned _max_items = kNone;
  std::string _caption = "%s";
  // The locale alias the caption format came from; empty for the plain "%s".
  std::string _caption_alias;
  std::vector<Item> _items;
  int _selected = -1;
  unsigned _last_key = kNone;
  bool _select_always = false;
};

}  // namespace zant
