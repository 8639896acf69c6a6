/*
 * Drives a gallery of interface widgets as one scene, from the keyboard or by a self-running tour,
 * and reports what happens as text lines. DoLoad builds the dialogs from layout files and ends in
 * ShowPage, the one place that switches pages and restarts the wait for the ready line. Each frame
 * ProcessInput reads the keys, then Update runs the watchers that compare widget states with those
 * of the frame before. Page, language, coins and counter live in the scene and not in widgets, so
 * they outlast the reload that SetLanguage makes. TearDown has to run before the scene is
 * destroyed, because the value refreshes hold a pointer to it.
 */
#include "GalleryScene.h"

#include <algorithm>
#include <cmath>
#include <iostream>

#include "ButtonEdgeLines.h"
#include "GalleryPage.h"
#include "core/variant.h"
#include "gui/CGuiDialog.h"
#include "gui/CGuiDialogEx.h"
#include "gui/controls/AGuiBaseButton.h"
#include "gui/controls/CGuiButton.h"
#include "gui/controls/CGuiButtonGroup.h"
#include "gui/controls/CGuiCheckBox.h"
#include "gui/controls/CGuiGlyph.h"
#include "gui/controls/CGuiImage.h"
#include "gui/controls/CGuiLabel.h"
#include "gui/controls/CGuiPageControl.h"
#include "gui/controls/CGuiProgressBar.h"
#include "gui/controls/CGuiTextEdit.h"
#include "gui/controls/CGuiTrackBar.h"
#include "gui/controls/CGuiWinder.h"
#include "kernel/IKeyboard.h"
#include "kernel/IMouse.h"
#include "kernel/Keys.h"
#include "kernel/SafeLog.h"
#include "kernel/kernel.h"
#include "objects/CLabel.h"
#include "objects/CLabelTypingEffect.h"
#include "objects/CSprite.h"
#include "resources/GuiGlyphDesc.h"
#include "resources/ILocaleCache.h"
#include "resources/IXmlCache.h"
#include "resources/resources.h"
#include "systems/CGameValue.h"
#include "systems/CLocale.h"
#include "systems/ICursor.h"
#include "systems/ILocale.h"
#include "systems/IMedia.h"
#include "systems/IValues.h"
#include "systems/engine.h"
#include "xml/CXmlFile.h"
#include "xml/CXmlNode.h"

namespace zant::gallery {

namespace {

constexpr const char* kGalleryMusic = "gallery_theme";
constexpr const char* kCoinsValue = "gallery_coins";
constexpr const char* kLevelValue = "gallery_level";
constexpr const char* kStarsValue = "gallery_stars";
// Caps SetCoins and is also passed as the limit of both coin values, so the two stay in step.
constexpr int kCoinsMax = 10;
constexpr int kStars = 7;
constexpr int kStarsMax = 10;
// Frames a tour stays on a page after its ready line.
constexpr unsigned kTourDwell = 4;
// NextCursor walks this list in order. The index starts at 0, so the first call sets "hand" and
// "default" comes round after "trail".
const char* const kGalleryCursors[] = {"default", "hand", "busy", "ibeam", "trail"};
// The progress bars of the values page, by id; each shows a fixed share of 0..100.
const char* const kProgressKinds[] = {"0", "single", "multiple", "images", "emitter_crest"};
// Joined with each kind into a control id: kind "single" and share 25 look for
// "progress_single_25".
const int kProgressShares[] = {25, 50, 75, 100};

// A name that is not listed gives the size of the list, so callers must compare the result with
// that size before they index with it.
size_t PageIndex(const std::string& name) {
  const std::vector<std::string>& pages = Gallery::PageNames();
  return static_cast<size_t>(std::find(pages.begin(), pages.end(), name) - pages.begin());
}

}  // namespace

// The configuration is copied, but its output stream is only referred to and must outlive the
// scene.
GalleryScene::GalleryScene(const GalleryConfig& config)
    : AScene("gallery"),
      _config(config),
      _out(config.out != nullptr ? *config.out : std::cout),
      _page(config.page),
      _language(config.language.empty() ? Gallery::Languages().front() : config.language),
      _bounds(_out) {
  // An unknown page name falls back to the first page without a message, so the first ShowPage
  // gets a listed name.
  if (PageIndex(_page) >= Gallery::PageNames().size()) _page = Gallery::PageNames().front();
  if (_config.tour) {
    // From the starting language on, every language once, each with every page.
    const std::vector<std::string>& languages = Gallery::Languages();
    // The modulo below makes the list wrap: of three languages with the second one starting, the
    // order is second, third, first. An unlisted language gives an index equal to the size, which
    // wraps to the first entry.
    const size_t first = std::find(languages.begin(), languages.end(), _language) - languages.begin();
    for (size_t i = 0; i < languages.size(); ++i)
      for (const std::string& page : Gallery::PageNames())
        _tour.push_back({languages[(first + i) % languages.size()], page});
    // The tour overrides the configured page. DoLoad shows this first step itself, so StepTour
    // begins by waiting on it.
    _page = _tour.front().page;
  }
}

GalleryScene::~GalleryScene() = default;

// Searches the root, then the pages, the popup and the added pages, and returns the first control
// that has both the id and the type T. Without a root it gives up at once, even for controls of
// the popup or of an added page. The result is null when nothing matches, so callers test it.
template <class T>
std::shared_ptr<T> GalleryScene::FindControl(const std::string& id, bool logged) const {
  if (!_root) return nullptr;
  if (auto found = _root->FindWidget<T>(id)) return found;
  // Pages are the page control's siblings in the root dialog, each a dialog of its own.
  if (auto pages = _root->FindWidget<CGuiPageControl>("pages"))
    for (int i = 0; i < pages->GetPageCount(); ++i)
      if (auto found = pages->GetPage(i)->FindWidget<T>(id)) return found;
  if (_popup)
    if (auto found = _popup->FindWidget<T>(id)) return found;
  for (const AddedPage& added : _added)
    if (added.dialog)
      if (auto found = added.dialog->FindWidget<T>(id)) return found;
  if (logged) log::Warning("Gallery: no control '%s' in the layout.", id.c_str());
  return nullptr;
}

// Runs on every load. A value left from an earlier load is found by name and gets only a new
// refresh; creation happens the first time.
void GalleryScene::CreateValues() {
  if (!engine::values.IsAlive()) return;
  // The refreshes read the scene; TearDown swaps them for ones that read nothing. Limits
  // and index are set inside the refresh: flags raised outside it would be cleared by
  // the next frame's first query.
  const auto coins = [this](CGameValue* value) {
    value->SetValue(_coins);
    // Index 0 stands for no coins and 1 for some. Going from 0 to 1 coin raises the flag below,
    // going from 1 to 2 does not.
    const int index = _coins > 0 ? 1 : 0;
    if (value->_index != index) {
      value->_index = index;
      value->_changes |= CGameValue::index_changed;
    }
  };
  // The coins again, for an indicator kind of one state.
  const auto level = [this](CGameValue* value) { value->SetValue(_coins); };
  // Captures nothing, as the number of stars is a constant.
  const auto stars = [](CGameValue* value) { value->SetValue(kStars); };
  if (CGameValue* value = engine::values->FindValue(kCoinsValue)) {
    value->_update = coins;
  } else {
    engine::values->CreateValue(kCoinsValue, coins, core::variant(0), core::variant(0), core::variant(kCoinsMax));
  }
  if (CGameValue* value = engine::values->FindValue(kLevelValue)) {
    value->_update = level;
  } else {
    engine::values->CreateValue(kLevelValue, level, core::variant(0), core::variant(0), core::variant(kCoinsMax));
  }
  if (CGameValue* value = engine::values->FindValue(kStarsValue)) {
    value->_update = stars;
  } else {
    engine::values->CreateValue(kStarsValue, stars, core::variant(kStars), core::variant(0), core::variant(kStarsMax));
  }
}

void GalleryScene::TearDown() {
  // The values stay in the registry after the scene has gone, and a refresh still holding the
  // scene would then read freed memory. Each system is checked by itself, since some may already
  // be down.
  if (engine::values.IsAlive())
    for (const std::string& name : Gallery::ValueNames())
      if (CGameValue* value = engine::values->FindValue(name)) value->_update = [](CGameValue*) {};
  if (engine::media.IsAlive()) engine::media->StopMusic(kGalleryMusic, 0);
  if (engine::cursor.IsAlive()) engine::cursor->RestoreDefaultCursor();
}

// Builds everything the scene shows. A missing layout or dialog is logged and still counts as a
// successful load, so the later code has to cope with a null _root or _popup.
bool GalleryScene::DoLoad() {
  CreateValues();
  // Until this is cleared, Echo and EchoLine print nothing and tab selections do not switch pages,
  // so the setup leaves no event lines.
  _loading = true;
  const xml_file_ptr file = resources::xml.IsAlive() ? resources::xml->GetFile(Gallery::kLayout) : xml_file_ptr();
  if (!file) {
    // The overlay and the cursor still show; every page is then empty.
    log::Warning("Gallery: cannot read the layout %s; the pages stay empty.", Gallery::kLayout);
  } else {
    const CXmlNode dialogs = file->GetNode("/*").GetNode("Dialogs");
    const CXmlNode root = dialogs.GetNode("Gallery");
    if (root.IsValid()) {
      _root = std::make_shared<CGuiDialog>(root, this, Opened);
      AddChild(_root);
    } else {
      log::Warning("Gallery: the layout %s has no Dialogs/Gallery; the pages stay empty.", Gallery::kLayout);
    }
    const CXmlNode popup = dialogs.GetNode("Popup");
    if (popup.IsValid()) {
      _popup = std::make_shared<CGuiDialogEx>(popup, this, Closed);
      _popup->SetOrder(10);
      AddChild(_popup);
    } else {
      log::Warning("Gallery: the layout %s has no Dialogs/Popup; key D opens nothing.", Gallery::kLayout);
    }
  }
  // The starting state is recorded here so that WatchPopup reports only changes made after the
  // load.
  _popup_state = _popup ? _popup->GetOpenState() : Closed;
  // Has to come before ShowPage, which looks added pages up in _added and would otherwise take
  // them for engine pages.
  BuildAddedPages();
  PreparePages();
  ShowPage(_page);
  _loading = false;
  // A reload for another language finds the music already playing and lets it run on instead of
  // starting it again.
  if (engine::media.IsAlive() && !engine::media->IsMusicPlaying(kGalleryMusic))
    engine::media->PlayMusic(kGalleryMusic, 500, -200);
  return true;
}

void GalleryScene::BuildAddedPages() {
  for (const std::shared_ptr<GalleryPage>& page : Gallery::AddedPages()) {
    // The entry is kept even when its layout is missing: FindAdded then still finds the page,
    // ShowPage closes the page control for it, and its key and update hooks are called. Only
    // Prepare is skipped.
    AddedPage& added = _added.emplace_back(AddedPage{page, nullptr});
    const std::string layout = page->LayoutFile();
    const xml_file_ptr file = resources::xml.IsAlive() ? resources::xml->GetFile(layout) : xml_file_ptr();
    const CXmlNode node = file ? file->GetNode("/*").GetNode("Dialogs").GetNode(page->DialogName()) : CXmlNode();
    if (!node.IsValid()) {
      log::Warning("Gallery: the layout %s has no Dialogs/%s; the page %s stays empty.", layout.c_str(),
                   page->DialogName().c_str(), page->Name().c_str());
      continue;
    }
    added.dialog = std::make_shared<CGuiDialog>(node, this, Closed);
    AddChild(added.dialog);
    // The page may keep this function, which holds the scene, so it must not call it once TearDown
    // has been called on the page. Lines sent during Prepare are dropped, as the load is still
    // going on.
    page->Prepare(*added.dialog, [this](const std::string& line) { EchoLine(line); });
  }
}

// Points into the _added vector, so the result is good only until the pages are built or cleared
// again. Look it up anew after a call that may reload.
GalleryScene::AddedPage* GalleryScene::FindAdded(const std::string& name) {
  for (AddedPage& added : _added)
    if (added.page->Name() == name) return &added;
  return nullptr;
}

void GalleryScene::DoUnload() {
  for (AddedPage& added : _added) {
    // Comes before the detach, so that the page can still reach its dialog. It is also called on a
    // page that had no layout, so TearDown must cope with Prepare never having run.
    added.page->TearDown();
    if (added.dialog) added.dialog->DetachFromParent();
  }
  _added.clear();
  if (_popup) _popup->DetachFromParent();
  if (_root) _root->DetachFromParent();
  _popup.reset();
  _root.reset();
  // Dropped with the label it was added to; otherwise RestartTyping would ask the label of the
  // next load to remove an effect it never had.
  _typing.reset();
}

// Repeated on every load, because new widgets know only what the layout says. Coins and counter
// come from the scene's fields and so carry on where they were.
void GalleryScene::PreparePages() {
  if (!_root) return;
  for (const char* kind : kProgressKinds)
    for (const int share : kProgressShares)
      if (auto bar =
              FindControl<CGuiProgressBar>(std::string("progress_") + kind + "_" + std::to_string(share), true)) {
        // The bar for share 75 gets the value 75 in a range of 0 to 100 and so stands three
        // quarters full.
        bar->SetRange(0.0f, 100.0f);
        bar->SetValue(static_cast<float>(share), false);
      }
  if (auto bar = FindControl<CGuiProgressBar>("progress_inline", true)) {
    bar->SetRange(0.0f, 100.0f);
    bar->SetValue(60.0f, false);
  }
  if (auto track = FindControl<CGuiTrackBar>("track_vertical")) track->SetValue(30);
  if (auto track = FindControl<CGuiTrackBar>("track_no_arrows")) track->SetValue(4);
  if (auto track = FindControl<CGuiTrackBar>("track_inline")) track->SetValue(50);
  if (auto winder = FindControl<CGuiWinder>("winder_coins", true)) winder->WindTo(core::variant(_coins), false, true);
  if (auto image = FindControl<CGuiImage>("image_flipped", true))
    if (image->GetSprite()) image->GetSprite()->SetFlip(1);
  if (auto label = FindControl<CGuiLabel>("text_page", true)) label->GetLabel().SetParam(core::variant(3));
  if (auto label = FindControl<CGuiLabel>("text_counter", true)) label->GetLabel().SetParam(core::variant(_count));
  if (auto label = FindControl<CGuiLabel>("text_greeting", true))
    label->GetLabel().SetParam(core::variant(std::string("zant")));
  RestartTyping();
}

void GalleryScene::RestartTyping() {
  if (!_root) return;
  auto label = FindControl<CGuiLabel>("text_typing");
  if (!label) return;
  // Removes the effect of the last run first, so that repeated visits to the page do not pile
  // effects up on the label.
  if (_typing) label->GetLabel().RemoveEffect(_typing);
  _typing = std::make_shared<CLabelTypingEffect>(2.5f, false, false);
  label->GetLabel().PlayEffect(label->GetLabel().AddEffect(_typing));
}

// Returns false for an unknown name and then changes nothing. Also called for the current page, as
// after a reload, where it opens the newly built widgets.
bool GalleryScene::ShowPage(const std::string& name) {
  const size_t index = PageIndex(name);
  if (index >= Gallery::PageNames().size()) return false;
  // Closed at once, without waiting for a closing phase, and only when the page really changes.
  if (_popup && _popup->IsVisible() && name != _page) _popup->CloseNow();
  _page = name;
  _ready_pending = true;
  // Zero means that the page has not been seen open yet. It cannot be mistaken for a real update
  // number, since Update raises the count to at least 1 before WatchReady reads it.
  _opened_at = 0;
  // An added page shows alone: the page control closes and with it its current page.
  AddedPage* shown = FindAdded(name);
  // For an engine page shown is null, so every added dialog closes here.
  for (AddedPage& added : _added)
    if (added.dialog && &added != shown) added.dialog->CloseNow();
  if (shown != nullptr && shown->dialog) shown->dialog->Open();
  // An added page needs no root: it has been opened above, and the call still counts as a success.
  if (!_root) return true;
  auto pages = FindControl<CGuiPageControl>("pages", true);
  if (shown != nullptr) {
    if (pages) pages->CloseNow();
    return true;
  }
  if (pages) {
    pages->SetPage(name);
    // The page control is hidden if an added page was showing before, and has to be opened again.
    if (!pages->IsVisible()) pages->Open();
  }
  // Selecting a tab can come back through OnSelectionChanged. _page already has the new name by
  // then, so that handler does not call ShowPage again.
  if (auto tabs = FindControl<CGuiButtonGroup>("tabs", true)) tabs->Select(static_cast<unsigned>(index));
  if (name == "text") RestartTyping();
  return true;
}

bool GalleryScene::SelectLanguage(const std::string& code) {
  const std::vector<std::string>& languages = Gallery::Languages();
  if (std::find(languages.begin(), languages.end(), code) == languages.end()) return false;
  if (!resources::locales.IsAlive() || !engine::locale.IsAlive()) return false;
  const locale_ptr locale = resources::locales->GetLocale(code);
  if (!locale) return false;
  // Set only once the locale has been found, so a failed call leaves language and locale as they
  // were.
  _language = code;
  engine::locale->SetLocale(locale);
  return true;
}

bool GalleryScene::SetLanguage(const std::string& code) {
  if (!SelectLanguage(code)) return false;
  // Labels keep the texts they fetched: only a new layout shows the new language.
  return Load();
}

void GalleryScene::OpenPopup() {
  // Does nothing while the dialog is visible in any way, so a repeated key does not open it twice.
  if (_popup && !_popup->IsVisible()) _popup->Open();
}

void GalleryScene::ClosePopup() {
  if (_popup && _popup->IsVisible()) _popup->Close();
}

void GalleryScene::SetCoins(int coins) {
  // At 10 coins one more is clamped back to 10, the next line sees no change, and nothing is
  // printed.
  coins = std::clamp(coins, 0, kCoinsMax);
  if (coins == _coins) return;
  _coins = coins;
  EchoLine(std::string("value_changed id=") + kCoinsValue + " value=" + std::to_string(_coins));
  // Both game values draw on _coins through their refreshes, so one change is reported for each of
  // them.
  EchoLine(std::string("value_changed id=") + kLevelValue + " value=" + std::to_string(_coins));
  if (_root)
    if (auto winder = FindControl<CGuiWinder>("winder_coins")) winder->WindTo(core::variant(_coins), true, false);
}

// Follows the focus down from the scene, container by container, until it meets a text edit or a
// widget with no focused child.
bool GalleryScene::EditHasFocus() const {
  const AWidget* widget = GetFocusedChild();
  while (widget != nullptr) {
    if (dynamic_cast<const CGuiTextEdit*>(widget) != nullptr) return true;
    const auto* container = dynamic_cast<const AWidgetContainer*>(widget);
    widget = container != nullptr ? container->GetFocusedChild() : nullptr;
  }
  return false;
}

void GalleryScene::NextCursor() {
  if (!engine::cursor.IsAlive()) return;
  _cursor = (_cursor + 1) % (sizeof(kGalleryCursors) / sizeof(kGalleryCursors[0]));
  engine::cursor->SetCursor(kGalleryCursors[_cursor]);
}

// The keys are read here, from the keyboard's edges: a key listener would come after the
// keyboard's character listener, which swallows them.
void GalleryScene::ReadKeys() {
  if (!kernel::keyboard.IsAlive()) return;
  IKeyboard& keyboard = *kernel::keyboard.Get();
  if (keyboard.IsKeyPressed(keys::kEscape)) {
    // A popup that is open or opening takes Escape for itself. One that is already closing does
    // not, so the key then goes on to the test for a focused edit.
    if (_popup && _popup->IsVisible() && !_popup->IsClosing()) {
      ClosePopup();
    } else if (!EditHasFocus()) {
      Finish(0);
    }
  }
  // F7 on: the added pages.
  const int pages[] = {keys::kF1, keys::kF2, keys::kF3, keys::kF4, keys::kF5,
                       keys::kF6, keys::kF7, keys::kF8, keys::kF9, keys::kF10};
  // Stops at the shorter of the two lists: pages after the tenth have no key, and keys without a
  // page do nothing.
  for (size_t i = 0; i < Gallery::PageNames().size() && i < sizeof(pages) / sizeof(pages[0]); ++i)
    if (keyboard.IsKeyPressed(pages[i])) ShowPage(Gallery::PageNames()[i]);
  if (_page == "text" && _root)
    if (auto choices = FindControl<CGuiButtonGroup>("choices"); choices && choices->GetItemCount() > 0) {
      const unsigned count = choices->GetItemCount();
      // Ends equal to count when no item is selected, and either arrow then picks item 0. With 3
      // items, Down from item 2 gives 3 % 3 = 0 and Up from item 0 gives 2 % 3 = 2; adding count
      // before subtracting keeps the unsigned number from going below zero.
      unsigned at = 0;
      while (at < count && choices->GetItemKey(at) != choices->GetSelectedKey()) ++at;
      if (keyboard.IsKeyPressed(keys::kDown)) choices->Select(at >= count ? 0 : (at + 1) % count);
      if (keyboard.IsKeyPressed(keys::kUp)) choices->Select(at >= count ? 0 : (at + count - 1) % count);
    }
  // The letters and signs type into a focused edit instead.
  if (EditHasFocus()) return;
  if (keyboard.IsKeyPressed(keys::kL)) {
    const std::vector<std::string>& languages = Gallery::Languages();
    const size_t at = std::find(languages.begin(), languages.end(), _language) - languages.begin();
    // Reloads the layout, so no control found earlier in this method may be used after it.
    SetLanguage(languages[(at + 1) % languages.size()]);
  }
  if (keyboard.IsKeyPressed(keys::kC)) NextCursor();
  if (keyboard.IsKeyPressed(keys::kD) && _page == "dialog") OpenPopup();
  if (keyboard.IsKeyPressed(keys::kEquals) || keyboard.IsKeyPressed(keys::kKeypadPlus)) SetCoins(_coins + 1);
  if (keyboard.IsKeyPressed(keys::kMinus) || keyboard.IsKeyPressed(keys::kKeypadMinus)) SetCoins(_coins - 1);
  // Uses _page as the keys above may have left it, so a page opened in this frame reads its keys
  // at once. The return above means that it gets none while an edit has the focus.
  if (AddedPage* added = FindAdded(_page)) added->page->ReadKeys(keyboard);
}

void GalleryScene::ProcessInput(float dt) {
  // Once the run is held, neither keys nor mouse reach the scene, and the last picture stays as it
  // is.
  if (_holding) return;
  ReadKeys();
  // Printed ahead of the base class's input step, so a button edge stands before the event lines
  // that this step leads to.
  if (_config.echo_events && !_loading && kernel::mouse.IsAlive()) demo::PrintButtonEdges(*kernel::mouse.Get(), _out);
  AScene::ProcessInput(dt);
}

// The order matters: the base class moves the widgets first, the watchers then see their new
// states, and the tour acts last on what the watchers found.
bool GalleryScene::Update(float dt) {
  if (_holding) return true;
  const bool running = AScene::Update(dt);
  if (AddedPage* added = FindAdded(_page)) added->page->Update(dt);
  ++_updates;
  _count_time += dt;
  if (_count_time >= 1.0f) {
    // Keeps the remainder, so the counter does not drift: 1.02 seconds leave 0.02 for the next
    // round. A long step of 2.5 seconds counts once here and again in the next update.
    _count_time -= 1.0f;
    ++_count;
    if (_root)
      if (auto label = FindControl<CGuiLabel>("text_counter")) label->GetLabel().SetParam(core::variant(_count));
  }
  WatchPopup();
  // The frame before this update has been presented.
  if (_config.dump_bounds && _updates >= 2) PrintBounds();
  // Before StepTour, so that the update which prints the ready line is also the first of the
  // tour's wait.
  WatchReady();
  if (!_tour.empty()) StepTour();
  // Frame N is still drawn and presented; the update after it ends the run.
  if (_config.frames != 0 && _updates > _config.frames) {
    if (!_config.hold) return false;
    if (!_holding) {
      _holding = true;
      _out << "holding" << std::endl;
    }
  }
  return running;
}

// Works in two stages, first noting the update in which the page is open, then waiting. A page
// first seen open in update 12 gets its ready line in update 15.
void GalleryScene::WatchReady() {
  if (!_ready_pending) return;
  std::shared_ptr<CGuiDialog> page;
  if (AddedPage* added = FindAdded(_page)) {
    page = added->dialog;
  } else if (const auto pages = _root ? FindControl<CGuiPageControl>("pages") : nullptr) {
    page = pages->GetCurrentPage();
  }
  if (_opened_at == 0) {
    // A page without a dialog counts as open, so a missing layout cannot keep the ready line or
    // the tour waiting for ever.
    if (page && !page->IsOpened()) return;
    _opened_at = _updates;
    return;
  }
  // Presented since: the frame it opened in, and two more.
  if (_updates < _opened_at + 3) return;
  _ready_pending = false;
  _out << "ready page=" << _page << std::endl;
}

void GalleryScene::WatchPopup() {
  if (!_popup) return;
  const int state = _popup->GetOpenState();
  // States between open and closed are recorded too but print nothing, so each opening or closing
  // gives one line when it is complete.
  if (state == _popup_state) return;
  if (state == Opened) {
    EchoLine("dialog_opened id=" + _popup->GetId());
    if (engine::media.IsAlive()) engine::media->PlaySound("chime");
  }
  if (state == Closed) EchoLine("dialog_closed id=" + _popup->GetId());
  _popup_state = state;
}

void GalleryScene::StepTour() {
  if (_tour_at >= _tour.size() || _ready_pending) return;
  // Moves on by at most one stage per update, each waiting for the dialog to finish the last one.
  // Stage 3 fails this test and lets the normal wait begin.
  if (_page == "dialog" && _popup && _tour_popup < 3 && _language == _tour.front().language) {
    // In the first language the dialog page's tour also opens the dialog and closes it.
    if (_tour_popup == 0) {
      OpenPopup();
      _tour_popup = 1;
    } else if (_tour_popup == 1 && _popup->IsOpened()) {
      ClosePopup();
      _tour_popup = 2;
    } else if (_tour_popup == 2 && !_popup->IsVisible()) {
      _tour_popup = 3;
    }
    return;
  }
  // With a dwell of 4, three updates return here and the fourth moves on: a page ready in update
  // 15 is left in update 18.
  if (++_tour_wait < kTourDwell) return;
  _tour_wait = 0;
  _tour_popup = 0;
  // After the last step the index stays at the end and the check at the top makes later calls
  // idle. The tour does not end the run; the last page goes on showing.
  if (++_tour_at >= _tour.size()) return;
  // Every cursor shows on the way, the one with an emitter too.
  NextCursor();
  const TourStep& step = _tour[_tour_at];
  if (step.language != _language) {
    // Set before the reload, because DoLoad shows whatever _page names. The new language and the
    // new page thus need only one build.
    _page = step.page;
    SetLanguage(step.language);
  } else {
    ShowPage(step.page);
  }
}

void GalleryScene::PrintBounds() {
  // Only what shows: closed pages and dialogs are left out.
  if (_root) _bounds.PrintTree(*_root, true);
  for (const AddedPage& added : _added)
    if (added.dialog && added.dialog->IsVisible()) _bounds.PrintTree(*added.dialog, true);
  if (_popup && _popup->IsVisible()) {
    _bounds.PrintTree(*_popup, true);
    // The hint shown over it: its controls have ids of their own.
    if (const std::shared_ptr<CGuiDialogEx>& hint = _popup->GetHinter().GetHint()) _bounds.PrintTree(*hint, true);
  }
}

// A negative button number, the default, leaves the button part out. Each line is flushed, so a
// program reading the output gets it without delay.
void GalleryScene::Echo(const char* event, AWidget* control, int button) {
  if (!_config.echo_events || _loading) return;
  _out << event << " id=" << control->GetId();
  if (button >= 0) _out << " button=" << button;
  _out << std::endl;
}

void GalleryScene::EchoLine(const std::string& line) {
  if (_config.echo_events && !_loading) _out << line << std::endl;
}

void GalleryScene::OnDialogClick(CGuiDialog* dialog) {
  if (_config.echo_events) _out << "dialog_click id=" << dialog->GetId() << std::endl;
}

// With the scene as their outer receiver, dialogs hear of rests and leaves only through
// it: passed on, so the dialog's hinter shows and hides its hints.
void GalleryScene::OnMouseHold(AWidget* control) {
  Echo("mouse_hold", control);
  // Reaches only a dialog that is the control's direct parent; a control inside a nested container
  // is echoed and goes no further.
  if (auto* dialog = dynamic_cast<CGuiDialog*>(control->GetParent())) dialog->OnMouseHold(control);
}

void GalleryScene::OnMouseLeave(AWidget* control) {
  Echo("mouse_leave", control);
  if (auto* dialog = dynamic_cast<CGuiDialog*>(control->GetParent())) dialog->OnMouseLeave(control);
}

void GalleryScene::OnClick(AWidget* control) { Echo("click", control); }

void GalleryScene::OnLock(AWidget* control) {
  Echo("lock", control);
  if (auto* button = dynamic_cast<AGuiBaseButton*>(control); button && button->GetMode() == ButtonMode::RADIO)
    ReleaseOtherRadios(*button);
}

// A chosen radio stays down until code lets it go: the gallery lets go of the other
// radios of the same container and class (the glyph row, the button column).
void GalleryScene::ReleaseOtherRadios(AGuiBaseButton& chosen) {
  auto* parent = dynamic_cast<AWidgetContainer*>(chosen.GetParent());
  if (parent == nullptr) return;
  // Splits radios into glyphs and all others, so a row of glyphs and a column of buttons in one
  // container each keep a choice of their own.
  const bool glyph = dynamic_cast<CGuiGlyph*>(&chosen) != nullptr;
  std::vector<std::shared_ptr<AGuiBaseButton>> others;
  parent->ForEachChild([&](const std::shared_ptr<AWidget>& child) {
    auto button = std::dynamic_pointer_cast<AGuiBaseButton>(child);
    if (!button || button.get() == &chosen || button->GetMode() != ButtonMode::RADIO || !button->IsLocked()) return;
    if ((dynamic_cast<CGuiGlyph*>(button.get()) != nullptr) == glyph) others.push_back(button);
  });
  // Released only after the walk over the children is over, as a release can call back into the
  // scene. The shared pointers keep the buttons alive meanwhile.
  for (const auto& other : others) other->SetPushed(false, true);
}

void GalleryScene::OnTextRejected(CGuiTextEdit* edit) { EchoLine("text_rejected id=" + edit->GetId()); }

void GalleryScene::OnTextChanged(CGuiTextEdit* edit) {
  EchoLine("text_changed id=" + edit->GetId() + " text=" + edit->GetText());
  // Text from any edit goes into the greeting, whichever control it was typed in.
  if (_root)
    if (auto label = FindControl<CGuiLabel>("text_greeting"))
      label->GetLabel().SetParam(core::variant(edit->GetText()));
}

void GalleryScene::OnTextDone(CGuiTextEdit* edit) {
  EchoLine("text_done id=" + edit->GetId() + " text=" + edit->GetText());
}

void GalleryScene::OnValueChanged(CGuiTrackBar* track) {
  EchoLine("value_changed id=" + track->GetId() + " value=" + std::to_string(track->GetValue()));
}

void GalleryScene::OnCheckChanged(CGuiCheckBox* check) {
  EchoLine("check_changed id=" + check->GetId() + " checked=" + (check->IsChecked() ? "1" : "0"));
}

void GalleryScene::OnSelectionChanged(CGuiButtonGroup* group, unsigned key, const std::string& caption) {
  // Printed as a signed number, so the largest unsigned key shows as -1.
  EchoLine("selection_changed id=" + group->GetId() + " key=" + std::to_string(static_cast<int>(key)) +
           " caption=" + caption);
  // While the layout loads, the tab bar selects its first item by itself.
  if (_loading || group->GetId() != "tabs" || key == CGuiButtonGroup::kNone) return;
  // Matches tabs to pages by position, so the tab bar has to list the engine pages in the order of
  // PageNames.
  for (unsigned i = 0; i < group->GetItemCount() && i < Gallery::PageNames().size(); ++i)
    if (group->GetItemKey(i) == key && Gallery::PageNames()[i] != _page) ShowPage(Gallery::PageNames()[i]);
}

}  // namespace zant::gallery
