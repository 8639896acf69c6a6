/*
 * Sets up and takes down the globals that dialog tests run against. The world publishes its
 * graphics double and a controls registry, and its journal reaches PROBE controls through a
 * file-level pointer, because the registered factory is a plain function. That pointer serves one
 * world at a time.
 */
#include "DialogTestSupport.h"

#include "SwatchControl.h"
#include "kernel/kernel.h"
#include "systems/IControls.h"
#include "systems/controls/IControlsProvider.h"
#include "systems/controls/impl/CControlsSystem.h"
#include "systems/engine.h"
#include "xml/CXmlNode.h"

namespace zant::test {

namespace {
std::vector<std::string>* g_probe_journal = nullptr;

AWidget* MakeProbeControl(const CXmlNode& node, IGuiEventReceiver*) { return new ProbeControl(node, g_probe_journal); }
}  // namespace

ProbeControl::ProbeControl(const CXmlNode& node, std::vector<std::string>* journal)
    : AWidget(node, 0, 1, Opened), _journal(journal) {}

void ProbeControl::DoRender() {
  if (_journal) _journal->push_back("children");
}

DialogWorld::DialogWorld(bool publish_graphics) : _graphics_published(publish_graphics) {
  if (publish_graphics) kernel::graphics.Set({static_cast<IGraphics*>(&graphics), &_alive});
  graphics.journal = &journal;
  g_probe_journal = &journal;
  _controls = engine_impl::CreateControlsSystem();
  engine::controls.Set(_controls->GetControls());
  engine::controls->RegisterControlType("PROBE", &MakeProbeControl);
  demo::CSwatchControl::Register();
}

DialogWorld::~DialogWorld() {
  // The registry is withdrawn before its provider is destroyed, so the global does not point at a
  // destroyed one.
  engine::controls.Reset();
  _controls->Destroy();
  g_probe_journal = nullptr;
  if (_graphics_published) kernel::graphics.Reset();
}

}  // namespace zant::test
