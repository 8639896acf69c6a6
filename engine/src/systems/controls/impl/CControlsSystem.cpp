#include "systems/controls/impl/CControlsSystem.h"

#include <algorithm>
#include <initializer_list>

#include "gui/controls/CGuiButton.h"
#include "gui/controls/CGuiEmitter.h"
#include "gui/controls/CGuiGlyph.h"
#include "gui/controls/CGuiImage.h"
#include "gui/controls/CGuiLabel.h"
#include "gui/controls/CGuiPanel.h"
#include "gui/controls/CGuiVideo.h"
#include "gui/controls/CGuiWinder.h"
#include "kernel/SafeLog.h"
#include "xml/CXmlNode.h"

namespace zant::engine_impl {

namespace {

struct BuiltinControl {
  const char* type;
  control_factory factory;
};

// The engine's own control types, registered in this order: PANEL, IMAGE, VIDEO,
// EMITTER, LABEL, WINDER, GLYPH, BUTTON, TRACKBAR, PROGRESSBAR, EDIT, CHECKBOX,
// PAGECONTROL, INDICATOR, BUTTONGROUP. Each control adds its line here as it is built.
const std::initializer_list<BuiltinControl> kBuiltinControls = {
    {"PANEL", &GuiControlCreator<CGuiPanel>::Create}, {"IMAGE", &GuiControlCreator<CGuiImage>::Create},
    {"VIDEO", &GuiControlCreator<CGuiVideo>::Create}, {"EMITTER", &GuiControlCreator<CGuiEmitter>::Create},
    {"LABEL", &GuiControlCreator<CGuiLabel>::Create}, {"WINDER", &GuiControlCreator<CGuiWinder>::Create},
    {"GLYPH", &GuiControlCreator<CGuiGlyph>::Create}, {"BUTTON", &GuiControlCreator<CGuiButton>::Create},
};

unsigned char FirstByte(const std::string& name) {
  // An empty name reads its terminating zero.
  return static_cast<unsigned char>(name[0]);
}

}  // namespace

CControlsSystem::CControlsSystem() {
  log::Trace("Controls system creating...");
  _index.fill({kNoEntry, kNoEntry});
  for (const BuiltinControl& control : kBuiltinControls) Register(control.type, control.factory);
}

CControlsSystem::~CControlsSystem() { log::Trace("Control system destroying..."); }

void CControlsSystem::RegisterControlType(const std::string& type, control_factory factory) { Register(type, factory); }

AWidget* CControlsSystem::CreateControl(const CXmlNode& node, IGuiEventReceiver* receiver) {
  if (!node.IsValid()) return nullptr;
  const std::string type = node.GetAttribute("type", "");
  if (type.empty()) return nullptr;
  const Range range = _index[FirstByte(type)];
  if (range.begin != kNoEntry) {
    for (unsigned entry = range.begin; entry < range.end; ++entry)
      if (_entries[entry].type == type) return _entries[entry].factory(node, receiver);
  }
  log::Warning("Error: unknown control type: %s", type.c_str());
  return nullptr;
}

core::singleton_ptr<IControls> CControlsSystem::GetControls() { return {this, AliveFlag()}; }

void CControlsSystem::Register(const std::string& type, control_factory factory) {
  // Before any equal name, so lookups reach the newest registration first.
  const auto before = std::lower_bound(_entries.begin(), _entries.end(), type,
                                       [](const Entry& entry, const std::string& name) { return entry.type < name; });
  _entries.insert(before, Entry{type, factory});
  RebuildIndex();
}

void CControlsSystem::RebuildIndex() {
  _index.fill({kNoEntry, kNoEntry});
  if (_entries.empty()) return;
  // std::string orders bytes as unsigned, so each first byte's names lie together.
  unsigned char previous = FirstByte(_entries[0].type);
  _index[previous].begin = 0;
  for (unsigned entry = 1; entry < _entries.size(); ++entry) {
    const unsigned char first = FirstByte(_entries[entry].type);
    if (first == previous) continue;
    _index[previous].end = entry;
    _index[first].begin = entry;
    previous = first;
  }
  _index[previous].end = static_cast<unsigned>(_entries.size());
}

core::singleton_ptr<IControlsProvider> CreateControlsSystem() {
  return core::singleton<CControlsSystem>::Create<IControlsProvider>();
}

}  // namespace zant::engine_impl
