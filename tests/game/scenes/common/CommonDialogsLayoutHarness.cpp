#include "CommonDialogsLayoutHarness.h"

#include <memory>

#include "controls/game_controls.h"
#include "core/crush_exception.h"
#include "core/variant.h"
#include "gui/CGuiDialog.h"
#include "gui/CGuiDialogEx.h"
#include "kernel/IReadData.h"
#include "kernel/kernel.h"
#include "scenes/common/common_dialogs.h"
#include "scenes/game/depots/depot_providers.h"
#include "scenes/game/depots/hint_arrow_data.h"
#include "support/DebugCapture.h"
#include "support/LayoutRun.h"
#include "support/MemoryFileSystem.h"
#include "support/RecordingLog.h"
#include "support/SilentFailures.h"
#include "support/XmlText.h"
#include "systems/CGameValue.h"
#include "systems/IControls.h"
#include "systems/IMagic.h"
#include "systems/IValues.h"
#include "systems/engine.h"
#include "tools/common/ProgramDesc.h"
#include "user/user_event_data.h"
#include "xml/CXmlFile.h"

namespace zant::test {

namespace {

// The registry's elements in the common layouts.
const char* const kElementNames[] = {"GameTopPanel",
                                     "PauseDialog",
                                     "HelpDialog",
                                     "EpochSelectorDialog",
                                     "MoreGamesDialog",
                                     "MoreGamesDialogPageOne",
                                     "MoreGamesDialogPageTwo",
                                     "MoreGamesDialogPageThree",
                                     "CityHintDialog",
                                     "TrophyHintDialog",
                                     "InfoHintDialog",
                                     "GameModeHintDialog",
                                     "TutorialHintDialog",
                                     "TutorialVideoHintDialog"};

// What the pruning can do to a layout the engine builds: leave a page control without a
// page. Shipped content keeps a page of every switch side; a mutant that does not says
// nothing about the registry.
constexpr const char* kEmptiedPages = "!_pages.empty()";

// Puts the engine's log back after a recording one, which leaves none.
class KeptLog {
public:
  KeptLog() : _old(kernel::log.Slot()) {}
  ~KeptLog() { kernel::log.Set(_old); }
  KeptLog(const KeptLog&) = delete;
  KeptLog& operator=(const KeptLog&) = delete;

private:
  core::singleton_ptr<ILog> _old;
};

constexpr const char* kParticlesScript = "Settings/particles.xml";

bool NamesAnElement(const std::string& text) {
  for (const char* name : kElementNames)
    if (text.find(std::string("<") + name) != std::string::npos) return true;
  return false;
}

void SetTrophies(int on) {
  if (CGameValue* value = engine::values->FindValue("send_trophies"))
    value->SetValue(on);
  else
    engine::values->CreateValue("send_trophies", core::variant(on));
}

// One registry through the operations the scenes call, the loading's log lines and the
// dialogs it attached noted on the side `on`.
void Exercise(int on, CommonDialogsSeen& out) {
  const KeptLog kept;
  ScopedRecordingLog log;
  CCommonDialogs dialogs;
  dialogs.Load(-1);
  dialogs.LoadMoreGamesDialog();
  const auto scene = std::make_shared<CGuiDialog>(
      XmlRoot(R"(<Scene id="scene" left="0" top="0" width="1024" height="768"/>)"), nullptr, AWidget::Opened);
  dialogs.SetParent(scene.get());
  out.dialogs[on] = static_cast<int>(scene->GetChildCount());
  for (const LogEntry& entry : log->Entries())
    if (entry.kind == "Warning" || entry.kind == "Error") out.warnings[on].push_back(entry.text);
  const HintArrowData target = CentredPlaceTarget();
  UserEventHintData hint;
  hint.kind = UserEventHintData::KIND_HINT;
  hint.page = 0;
  for (int type = HINT_INFO; type <= HINT_VIDEO; ++type) {
    hint.hint = type;
    if (const auto dialog = dialogs.GetHintDialog(hint, target)) dialog->Open();
  }
  dialogs.CloseAll();
  dialogs.CloseAllImmediately();
  dialogs.UnloadMoreGamesDialog();
  dialogs.SetParent(nullptr);
}

// Whether the engine builds every element as a plain dialog. One it refuses (a kind
// without its sprites, a label of more than two parameters, a game value never created)
// breaks a rule the content check holds shipped layouts to: such a mutant says nothing.
bool BuildsPlain(const CXmlNode& root) {
  try {
    for (const char* name : kElementNames) CGuiDialog(root.GetChild(name), nullptr, AWidget::Closed);
  } catch (const core::crush_exception&) {
    return false;
  }
  return true;
}

}  // namespace

HintArrowData CentredPlaceTarget() {
  HintArrowData target(1);
  target.has_position = true;
  target.x = 512;
  target.y = 384;
  target.width = 180;
  target.height = 180;
  return target;
}

std::string RunCommonDialogsText(const std::string& text, CommonDialogsSeen* seen, const CommonDialogsRun& run) {
  CommonDialogsSeen ignored;
  CommonDialogsSeen& out = seen ? *seen : ignored;
  if (!NamesAnElement(text)) return std::string();
  const std::string problem = RunCatchingFailures([&] {
    // Shipped XML that does not parse is fatal by design: such a mutant says nothing.
    CXmlFile parsed;
    if (!parsed.LoadData(CCommonDialogs::kCommonDialogsFile, read_data_ptr(new StringReadData(text))))
      return std::string();
    const LayoutRunFolders folders;
    const bool content = !run.data_folder.empty();
    if (!content) {
      WriteDataFile(folders.data.Path() + "/" + CCommonDialogs::kCommonDialogsFile, text);
      WriteDataFile(folders.data.Path() + "/Settings/graphics.xml", "<ResourceScript/>");
    }
    const LayoutEngine engine(content ? run.data_folder : folders.data.Path(), [content](EngineDesc& desc) {
      if (content) tools::FillScriptNames(desc);
      desc.resources.textures.script = "Settings/graphics.xml";
    });
    RegisterGameControls(*engine::controls.Get());
    // As the start-up has by then: every emitter of our content loaded, and the player's
    // record, whose resources the counters show.
    if (content && engine::magic.IsAlive()) engine::magic->LoadFiles(engine::magic->OpenScript(kParticlesScript));
    CreateUser();
    if (!BuildsPlain(parsed.GetNode("Dialogs"))) {
      DestroyUser();
      return std::string();
    }
    for (int on = 0; on <= 1; ++on) {
      SetTrophies(on);
      Exercise(on, out);
    }
    DestroyUser();
    return std::string();
  });
  if (problem.rfind("a fatal report", 0) == 0 && problem.find(kEmptiedPages) != std::string::npos) return std::string();
  return problem;
}

std::string CheckCommonDialogsInput(const uint8_t* data, size_t size) {
  DebugCapture quiet;
  ScopedSilentFailures silent;
  return RunCommonDialogsText(std::string(reinterpret_cast<const char*>(data), size));
}

}  // namespace zant::test
