#include "scenes/splash/init_dialog.h"

#include "IGameInit.h"
#include "controls/screen_fader.h"
#include "gui/controls/CGuiProgressBar.h"

CInitDialog::CInitDialog(const zant::CXmlNode& node, IGameInit* init, zant::IGuiEventReceiver* outer_receiver)
    : CGuiDialog(node, outer_receiver, Closed), _init(init) {}

CInitDialog::~CInitDialog() = default;

void CInitDialog::DoOpen() {}
void CInitDialog::DoClose() {}
bool CInitDialog::PostUpdate(float /*dt*/) { return true; }
