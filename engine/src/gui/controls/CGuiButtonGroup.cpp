/*
 * Keeps a list of buttons of which at most one is selected, places them by given or automatic
 * coordinates, and reports selection changes. The group is the receiver of its buttons, so a
 * button that locks calls OnLock, which leads to Select; Select then releases the old button and
 * notifies the group's own receiver. The buttons are attached to the group's parent, not to the
 * group, so attaching, enabling and moving are passed on by hand. Items are known by index, which
 * shifts, and by key, which does not.
 */
#include "gui/controls/CGuiButtonGroup.h"

#include <cmath>
#include <limits>

#include "core/picture.h"
#include "gui/controls/CGuiButton.h"
#include "gui/controls/CGuiGlyph.h"
#include "kernel/SafeLog.h"
#include "resources/IGuiCache.h"
#include "resources/resources.h"
#include "systems/ILocale.h"
#include "systems/engine.h"
#include "xml/CXmlNode.h"
#include "xml/CXmlNodeList.h"

namespace zant {

namespace {

// Marks a coordinate that was not given. Zero and negative numbers are valid positions, so NaN is
// used, and it must be tested with std::isnan because it compares unequal even to itself.
constexpr float kAutomatic = std::numeric_limits<float>::quiet_NaN();

float ReadGroupCoordinate(const CXmlNode& node, const char* name) {
  std::string text;
  // An attribute "0" gives the fixed position 0, while a missing one gives the automatic position.
  return node.QueryAttribute(name, text) ? node.GetAttributeFloat(name, 0.0f) : kAutomatic;
}

std::string GroupLocaleText(const std::string& alias) {
  // Without a locale the alias itself serves as the text.
  return engine::locale.IsAlive() ? engine::locale->GetString(alias) : alias;
}

}  // namespace

CGuiButtonGroup::CGuiButtonGroup(const CXmlNode& node, IGuiEventReceiver* receiver)
    : CGuiControl(node, receiver, 2, 1) {
  Load(node);
}

CGuiButtonGroup::~CGuiButtonGroup() = default;

void CGuiButtonGroup::Load(const CXmlNode& node) {
  const bool gui = resources::gui.IsAlive();
  const std::string button_kind = node.GetAttribute("button_kind");
  // The glyph kind is looked up only when no button kind is named. A named button kind that is not
  // found does not fall back to it, and the group stays empty.
  if (!button_kind.empty()) {
    _button_kind = gui ? resources::gui->GetButtonKind(button_kind.c_str()) : nullptr;
  } else {
    _glyph_kind = gui ? resources::gui->GetGlyphKind(node.GetAttribute("glyph_kind").c_str()) : nullptr;
  }
  if (_button_kind == nullptr && _glyph_kind == nullptr) {
    log::Warning("ButtonGroup '%s': button kind is not set. Control ignored.", GetId().c_str());
    return;
  }
  _caption_alias = node.GetAttribute("caption");
  // The caption is a format that each button fills with its item's text; "%s" shows that text
  // alone.
  _caption = _caption_alias.empty() ? std::string("%s") : GroupLocaleText(_caption_alias);
  // The default of -1 becomes the largest unsigned value, which means no limit in practice.
  _max_items = static_cast<unsigned>(node.GetAttributeInt("max_items", -1));
  _step = node.GetAttributeVec2("step", core::vec2());
  _select_always = node.GetAttributeBool("select_always", false);

  const CXmlNodeList items = node.GetNodes("Item");
  const unsigned count = items.GetCount();
  // The excess is computed only inside this branch, so the unsigned subtraction cannot wrap: 12
  // items with a limit of 10 leave 2 ignored.
  if (count > _max_items) {
    log::Warning("ButtonGroup '%s': number of items (%i) is greater than max_items (%i). %i items ignored",
                 GetId().c_str(), static_cast<int>(count), static_cast<int>(_max_items),
                 static_cast<int>(count - _max_items));
  }
  const unsigned read = std::min(count, _max_items);
  for (unsigned i = 0; i < read; ++i) {
    const CXmlNode item = items.GetNode(i);
    const std::string alias = item.GetAttribute("caption");
    const std::string caption = alias.empty() ? alias : GroupLocaleText(alias);
    const std::string item_button = item.GetAttribute("button_kind");
    const std::string item_glyph = item.GetAttribute("glyph_kind");
    const GuiButtonDesc* button =
        !item_button.empty() && gui ? resources::gui->GetButtonKind(item_button.c_str()) : nullptr;
    const GuiGlyphDesc* glyph = !item_glyph.empty() && gui ? resources::gui->GetGlyphKind(item_glyph.c_str()) : nullptr;
    InsertItem(i, ReadGroupCoordinate(item, "left"), ReadGroupCoordinate(item, "top"), caption, button, glyph);
  }
}

bool CGuiButtonGroup::HasKey(unsigned key) const {
  for (const Item& item : _items)
    if (item.key == key) return true;
  return false;
}

unsigned CGuiButtonGroup::InsertItem(unsigned index, float x, float y, const std::string& caption,
                                     const GuiButtonDesc* button_kind, const GuiGlyphDesc* glyph_kind) {
  // A full group returns kNone, which is never handed out as a key.
  if (GetItemCount() >= _max_items) return kNone;
  // The group's kinds apply only when the item names neither. If both end up set, the button kind
  // wins below.
  if (button_kind == nullptr && glyph_kind == nullptr) {
    button_kind = _button_kind;
    glyph_kind = _glyph_kind;
  }
  if (index > GetItemCount()) index = GetItemCount();
  // Advances at least once and skips kNone and keys in use, so a key stays unique even after the
  // counter wraps round.
  do {
    ++_last_key;
  } while (_last_key == kNone || HasKey(_last_key));

  // A given coordinate wins, then the group's position for the first item, then the previous
  // button plus the step. With a step of (0, 30) after a button at y 100, the new one lands at y
  // 130.
  const float px = !std::isnan(x) ? x : index == 0 ? GetX() : _items[index - 1].widget->GetX() + _step.x;
  const float py = !std::isnan(y) ? y : index == 0 ? GetY() : _items[index - 1].widget->GetY() + _step.y;
  std::shared_ptr<AGuiBaseButton> button;
  if (button_kind != nullptr) {
    // A localised format may hold any UTF-8, which only the locale path takes.
    auto captioned =
        std::make_shared<CGuiButton>(button_kind, px, py, this, _caption_alias.empty() ? _caption : std::string());
    if (!_caption_alias.empty()) captioned->SetCaptionAlias(_caption_alias);
    captioned->SetCaptionParam(core::variant(caption));
    button = std::move(captioned);
  } else {
    button = std::make_shared<CGuiGlyph>(glyph_kind, px, py, this, 0.0f, 0.0f, _mouse_transparency);
  }
  // Before the group is attached there is no parent to give; OnAttached makes up for it.
  if (GetParent() != nullptr) button->SetParent(GetParent());

  // Stores the coordinates as passed, NaN included, so that LayoutFrom can tell fixed from
  // automatic ones later.
  _items.insert(_items.begin() + index, Item{{x, y}, caption, _last_key, button});
  // Automatic items after the new one depend on their predecessor and have to be placed again.
  LayoutFrom(index + 1);
  if (_items.size() == 1 && _select_always) Select(0);
  return _last_key;
}

unsigned CGuiButtonGroup::AddItem(const std::string& caption) {
  return InsertItem(GetItemCount(), kAutomatic, kAutomatic, caption, nullptr, nullptr);
}

void CGuiButtonGroup::LayoutFrom(unsigned first) {
  // Must run front to back, because each automatic item reads the position its predecessor has
  // just been given.
  for (unsigned i = first; i < GetItemCount(); ++i) {
    const Item& item = _items[i];
    const float x = !std::isnan(item.position.x) ? item.position.x
                    : i == 0                     ? GetX()
                                                 : _items[i - 1].widget->GetX() + _step.x;
    const float y = !std::isnan(item.position.y) ? item.position.y
                    : i == 0                     ? GetY()
                                                 : _items[i - 1].widget->GetY() + _step.y;
    item.widget->SetPosition(x, y);
  }
}

bool CGuiButtonGroup::Select(unsigned index) {
  if (index >= GetItemCount()) return false;
  if (static_cast<int>(index) == _selected) return true;
  const int old = _selected;
  // The range is checked because after a removal the old index may lie past the end of the list.
  // The release is silent, but the button still reports its events.
  if (old >= 0 && old < static_cast<int>(_items.size()))
    _items[static_cast<size_t>(old)].widget->SetPushed(false, true);
  // Set before the press: the button's lock comes back here and finds it selected.
  _selected = static_cast<int>(index);
  AGuiBaseButton& button = *_items[index].widget;
  // A button the user clicked is already pressed and is not pushed again; a selection made from
  // code still has to press it.
  if (!button.IsPressed()) button.SetPushed(true, true);
  NotifySelection();
  return true;
}

void CGuiButtonGroup::NotifySelection() {
  if (_receiver == nullptr) return;
  if (_selected < 0) {
    // No selection is reported as kNone with an empty caption.
    _receiver->OnSelectionChanged(this, kNone, std::string());
  } else {
    const Item& item = _items[static_cast<size_t>(_selected)];
    _receiver->OnSelectionChanged(this, item.key, item.caption);
  }
}

// Only LOCK and RADIO buttons report a lock, so clicking an item in CLICK mode does not select it.
void CGuiButtonGroup::OnLock(AWidget* control) {
  for (unsigned i = 0; i < GetItemCount(); ++i) {
    if (_items[i].widget.get() == control) {
      Select(i);
      return;
    }
  }
}

bool CGuiButtonGroup::RemoveItemAt(unsigned index) {
  if (index >= GetItemCount()) return false;
  _items[index].widget->DetachFromParent();
  _items.erase(_items.begin() + index);
  // The item that moved into this place followed the removed one, so an automatic position there
  // is now out of date.
  LayoutFrom(index);
  if (_selected >= 0) {
    if (_selected == static_cast<int>(index)) {
      // Reset before Select, which would otherwise take the same index for the current selection
      // and return early. Removing the last item leaves the index past the end, and the first item
      // is selected instead.
      _selected = -1;
      if (_select_always && !_items.empty()) Select(index < GetItemCount() ? index : 0);
    } else if (_selected > static_cast<int>(index)) {
      // The selected button only moved down. With 2 selected out of three and item 0 removed,
      // Select(1) finds old index 2 out of range and the button still pressed, so it corrects the
      // index and notifies the receiver.
      Select(static_cast<unsigned>(_selected - 1));
    }
  }
  return true;
}

bool CGuiButtonGroup::RemoveItem(unsigned key) {
  for (unsigned i = 0; i < GetItemCount(); ++i)
    if (_items[i].key == key) return RemoveItemAt(i);
  log::Warning("ButtonGroup '%s': remove item - key(%u) does not exist.", GetId().c_str(), key);
  return false;
}

void CGuiButtonGroup::Clear() {
  core::picture::Changed();
  const bool was_selected = _selected >= 0;
  // The selection is dropped and reported while the items still exist; they are detached and
  // destroyed afterwards.
  _selected = -1;
  if (was_selected) NotifySelection();
  for (const Item& item : _items) item.widget->DetachFromParent();
  _items.clear();
}

bool CGuiButtonGroup::SelectItem(const std::string& caption) {
  // With duplicate captions the first match is selected; use keys to tell such items apart.
  for (unsigned i = 0; i < GetItemCount(); ++i)
    if (_items[i].caption == caption) return Select(i);
  log::Warning("ButtonGroup '%s': select item - caption(%s) does not exist, selection ignored.", GetId().c_str(),
               caption.c_str());
  return false;
}

bool CGuiButtonGroup::HasItem(const std::string& caption) const {
  for (const Item& item : _items)
    if (item.caption == caption) return true;
  return false;
}

unsigned CGuiButtonGroup::GetSelectedKey() const {
  return _selected < 0 ? kNone : _items[static_cast<size_t>(_selected)].key;
}

const std::string& CGuiButtonGroup::GetSelectedCaption() const {
  // Static, so that the returned reference outlives the call. Otherwise the reference points into
  // the item and ends with it.
  static const std::string none;
  return _selected < 0 ? none : _items[static_cast<size_t>(_selected)].caption;
}

unsigned CGuiButtonGroup::GetItemKey(unsigned index) const {
  return index < GetItemCount() ? _items[index].key : kNone;
}

std::shared_ptr<AGuiBaseButton> CGuiButtonGroup::GetItemButton(unsigned index) const {
  return index < GetItemCount() ? _items[index].widget : nullptr;
}

bool CGuiButtonGroup::OnMoving(float& x, float& y) {
  const core::vec2 delta(x - GetX(), y - GetY());
  for (Item& item : _items) {
    item.widget->MoveBy(delta);
    // Fixed coordinates move along, or the next LayoutFrom would send those items back to their
    // old places.
    item.position = item.position + delta;  // NaN stays NaN
  }
  return true;
}

// Only the buttons count as part of the group; the gaps between them do not.
bool CGuiButtonGroup::ContainsPoint(float x, float y) {
  for (const Item& item : _items)
    if (item.widget->HitTest(x, y)) return true;
  return false;
}

void CGuiButtonGroup::OnAttached() {
  for (const Item& item : _items) item.widget->SetParent(GetParent());
}

// While the enclosing container removes all its children it no longer lists the
// buttons, and ignores their detaching.
void CGuiButtonGroup::OnDetached() {
  for (const Item& item : _items) item.widget->DetachFromParent();
}

void CGuiButtonGroup::OnEnable() {
  for (const Item& item : _items) item.widget->Enable();
}

void CGuiButtonGroup::OnDisable() {
  for (const Item& item : _items) item.widget->Disable();
}

void CGuiButtonGroup::OnModalChanged() {
  for (const Item& item : _items) item.widget->SetModal(IsModal());
}

// The buttons hang on the group's parent, so the group neither updates nor draws them.
bool CGuiButtonGroup::DoUpdate(float /*dt*/) { return true; }

void CGuiButtonGroup::DoRender() {}

}  // namespace zant
