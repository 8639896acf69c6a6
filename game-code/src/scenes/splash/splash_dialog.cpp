#include "scenes/splash/splash_dialog.h"

#include "controls/screen_fader.h"

CSplashDialog::CSplashDialog(const zant::CXmlNode& node, zant::IGuiEventReceiver* outer_receiver)
    : CGuiDialog(node, outer_receiver, Closed) {}

CSplashDialog::~CSplashDialog() = default;

void CSplashDialog::ShowSplash(int /*index*/) {}
int CSplashDialog::GetSplashCount() const { return 0; }
void CSplashDialog::OnClick(zant::AWidget* /*control*/) {}
void CSplashDialog::DoOpen() {}
void CSplashDialog::DoClose() {}
bool CSplashDialog::PostUpdate(float /*dt*/) { return true; }
