/*
 * Shows the player's progress through the epochs, driven by the epoch index and the mode last
 * given to Refresh. Refresh drops the old effects, then either lights the two fires or prepares an
 * appearance emitter; DoOpen picks the pictures to show, and DoUpdate and PostRender carry
 * whichever emitters exist. DoOpen reads `_mode` for the highlight and OnClick reads it for the
 * answer, so Refresh has to come before the opening. `_appearing` has to be set after Refresh,
 * which clears it in modes 1 and 2.
 */
#include "scenes/common/epoch_selector_dialog.h"

#include "kernel/AudioMarkers.h"
#include "objects/AEmitter.h"
#include "scenes/game/depots/depot_providers.h"
#include "systems/IMedia.h"
#include "systems/IParticles.h"
#include "systems/engine.h"
#include "user/user.h"
#include "xml/CXmlNode.h"

namespace {

// Before it shows, the appearance runs two short steps, so it is already under way.
constexpr float kEpochAppearLeadStep = 0.05f;
// Two steps of 0.05 s put the appearance 0.1 s ahead when the dialog opens.
constexpr int kEpochAppearLeadSteps = 2;
constexpr float kEpochAppearSoundFade = 0.5f;

std::shared_ptr<zant::AEmitter> CreateEpochEmitter(const std::string& name, const zant::AWidget& anchor,
                                                   const zant::core::vec2& offset) {
  // Without a particle system the result is null, so the emitters are tested before each use.
  if (!zant::engine::particles.IsAlive()) return nullptr;
  return zant::engine::particles->CreateEmitter(name, anchor.GetX() + offset.x, anchor.GetY() + offset.y, true);
}

// `now`: at once, without the control's own transition.
void ShowEpochControl(const std::shared_ptr<zant::AWidget>& control, bool open, bool now) {
  if (!control) return;
  if (open)
    now ? control->OpenNow() : control->Open();
  else
    now ? control->CloseNow() : control->Close();
}

// ID_EPOCH_<n>_G for any n.
bool IsEpochHighlight(const std::string& id) {
  static const std::string prefix = "ID_EPOCH_";
  // Nine characters of prefix, at least one digit and the two of "_G" make 12 the shortest match,
  // as in ID_EPOCH_6_G. The length test also keeps the position of the suffix in range.
  if (id.size() < prefix.size() + 3 || id.compare(0, prefix.size(), prefix) != 0) return false;
  if (id.compare(id.size() - 2, 2, "_G") != 0) return false;
  for (size_t i = prefix.size(); i + 2 < id.size(); ++i)
    if (id[i] < '0' || id[i] > '9') return false;
  return true;
}

}  // namespace

CEpochSelectorDialog::CEpochSelectorDialog(const zant::CXmlNode& node) : CGuiDialogEx(node, nullptr, Closed) {
  _sound_theme.Load(node.GetChild("SoundTheme"));
  // Step by step: a path query would also search the dialog's neighbours.
  const zant::CXmlNode settings = node.GetChild("Settings");
  const zant::CXmlNode new_epoch = settings.GetChild("NewEpoch");
  _appear_emitter_name = new_epoch.GetAttribute("appear_emitter", "");
  _emitter_offset = new_epoch.GetAttributeVec2("emitter_offset", zant::core::vec2());
  _appear_sound = new_epoch.GetAttribute("appear_sound", "");
  const zant::CXmlNode cur_epoch = settings.GetChild("CurEpoch");
  _fire_emitter_name = cur_epoch.GetAttribute("fire_emitter", "");
  _left_fire_offset = cur_epoch.GetAttributeVec2("left_fire_offset", zant::core::vec2());
  _right_fire_offset = cur_epoch.GetAttributeVec2("right_fire_offset", zant::core::vec2());
  // Starts in mode 0, so that buttons and effects agree with `_mode` before an owner's first
  // Refresh.
  Refresh(0);
}

CEpochSelectorDialog::~CEpochSelectorDialog() = default;

// With -1 FindPicture finds nothing and DoOpen counts all seven epochs as ahead.
int CEpochSelectorDialog::CurrentEpoch() {
  const CUser* user = GetUser();
  return user ? user->GetEpochIndex() : -1;
}

std::shared_ptr<zant::AWidget> CEpochSelectorDialog::FindPicture(int epoch, char kind, bool logged) const {
  if (epoch < 0 || epoch >= kEpochCount) return nullptr;
  const std::string id = "ID_EPOCH_" + std::to_string(epoch) + "_" + kind;
  return logged ? FindWidgetLogged(id) : FindWidget(id);
}

std::shared_ptr<zant::AWidget> CEpochSelectorDialog::FindHighlight(int epoch) const {
  return FindPicture(epoch, 'G', FindPicture(epoch, 'A', false) != nullptr);
}

// The two pairs exclude each other: opening one closes the other, at once, so both are never seen
// together.
void CEpochSelectorDialog::ShowButtons(bool back_and_play) {
  ShowEpochControl(FindWidgetLogged("ID_BACK"), back_and_play, true);
  ShowEpochControl(FindWidgetLogged("ID_PLAY"), back_and_play, true);
  ShowEpochControl(FindWidgetLogged("ID_MENU"), !back_and_play, true);
  ShowEpochControl(FindWidgetLogged("ID_CONTINUE"), !back_and_play, true);
}

void CEpochSelectorDialog::LightFires(const zant::AWidget& anchor) {
  _left_fire = CreateEpochEmitter(_fire_emitter_name, anchor, _left_fire_offset);
  _right_fire = CreateEpochEmitter(_fire_emitter_name, anchor, _right_fire_offset);
}

// The effects are dropped before the mode is looked at, so fires lit for mode 0 do not linger
// under a new appearance. The emitters are placed from the current epoch's picture as it stands
// now; a changed epoch needs another Refresh.
void CEpochSelectorDialog::Refresh(int mode) {
  _appear_emitter.reset();
  _left_fire.reset();
  _right_fire.reset();
  const int epoch = CurrentEpoch();
  const std::shared_ptr<zant::AWidget> anchor = FindPicture(epoch, 'A', false);
  if (mode == 0 || mode == 1 || mode == 2) {
    ShowButtons(mode != 2);
    if (mode == 0) {
      if (anchor) LightFires(*anchor);
    } else {
      if (anchor) _appear_emitter = CreateEpochEmitter(_appear_emitter_name, *anchor, _emitter_offset);
      _appear_sound_played = false;
      // Stays closed until DoUpdate sees the emitter finish; DoOpen keeps it closed too, as
      // `_mode` is not 0 then.
      ShowEpochControl(FindHighlight(epoch), false, true);
      _appearing = false;
    }
  }
  _mode = mode;
}

// For epoch 2 this opens P for 0 and 1, A for 2, D for 3 to 6 and T for 0 to 2, and closes the
// rest. The index is read afresh, so the pictures follow progress made since the last opening.
void CEpochSelectorDialog::DoOpen() {
  const int epoch = CurrentEpoch();
  for (int n = 0; n < kEpochCount; ++n) {
    ShowEpochControl(FindPicture(n, 'P', false), n < epoch, false);
    ShowEpochControl(FindPicture(n, 'A', false), n == epoch, false);
    ShowEpochControl(FindPicture(n, 'D', false), n > epoch, false);
    const bool current = n == epoch;
    ShowEpochControl(current ? FindHighlight(n) : FindPicture(n, 'G', false), current && _mode == 0, true);
    ShowEpochControl(FindPicture(n, 'T', false), n <= epoch, false);
  }
  // Forgets the sound of an earlier opening, which OnClick would otherwise fade.
  _appear_channel = zant::channel_ptr();
  // These steps do not wait for `_appearing`; after them the emitter stands still until the owner
  // sets it.
  if (_appear_emitter)
    for (int i = 0; i < kEpochAppearLeadSteps; ++i) _appear_emitter->Update(kEpochAppearLeadStep);
  _sound_theme.Play();
}

void CEpochSelectorDialog::DoClose() { _sound_theme.Stop(); }

// The sound starts with the first update after `_appearing` is set, and once only, thanks to
// `_appear_sound_played`. When the emitter stops emitting, the fires and the highlight take over.
bool CEpochSelectorDialog::DoUpdate(float dt) {
  if (_appear_emitter && _appearing) {
    if (!_appear_sound_played) {
      if (zant::engine::media.IsAlive())
        _appear_channel = zant::engine::media->PlaySound(_appear_sound, zant::kAudioOwnVolume, false,
                                                         zant::kAudioOwnPan, zant::kAudioOwnSpeed, nullptr, false);
      _appear_sound_played = true;
    }
    _appear_emitter->Update(dt);
    if (!_appear_emitter->IsEmitting()) {
      const int epoch = CurrentEpoch();
      if (const std::shared_ptr<zant::AWidget> anchor = FindPicture(epoch, 'A', true)) LightFires(*anchor);
      ShowEpochControl(FindHighlight(epoch), true, true);
      // Dropping the emitter ends this branch, so the fires are not lit anew on the next update.
      _appear_emitter.reset();
    }
  }
  if (_left_fire) _left_fire->Update(dt);
  if (_right_fire) _right_fire->Update(dt);
  return true;
}

void CEpochSelectorDialog::PostRender() {
  if (_appear_emitter) _appear_emitter->Render();
  if (_left_fire) _left_fire->Render();
  if (_right_fire) _right_fire->Render();
}

// A result also fades the appearance sound over 0.5 s; the channel is empty until that sound has
// been started. The highlight gives the same answer as the forward button of its mode, play or
// continue.
void CEpochSelectorDialog::OnClick(zant::AWidget* control) {
  if (!control) return;
  const std::string& id = control->GetId();
  if (id == "ID_BACK")
    SetResult(RESULT_BACK);
  else if (id == "ID_PLAY")
    SetResult(RESULT_PLAY);
  else if (id == "ID_MENU")
    SetResult(RESULT_MENU);
  else if (id == "ID_CONTINUE")
    SetResult(RESULT_CONTINUE);
  else if (IsEpochHighlight(id))
    SetResult(_mode == 2 ? RESULT_CONTINUE : RESULT_PLAY);
  // The owner closes the dialog on a result; the appearance sound must not be cut short.
  if (GetResult() != 0 && _appear_channel)
    _appear_channel->Slide(kEpochAppearSoundFade, 0, zant::kAudioKeepPan, zant::kAudioKeepSpeed);
}
