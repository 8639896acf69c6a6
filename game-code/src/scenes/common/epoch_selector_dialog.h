// The seven epochs of the adventure as pictures: passed, current and ahead, two fires
// beside the current one and its highlight that goes on. Answers 4 back, 5 play, 6 menu,
// 7 continue; the highlight answers 5 in modes 0 and 1 and 7 in mode 2.
//
// Each owner calls Refresh with its mode and opens the dialog. Modes 1 and 2 prepare a
// new-epoch appearance over the current epoch that waits until the owner sets
// `_appearing`; the fires and the highlight show when its emitter stops emitting.
// Mode 0 shows them at once. The effects advance only in this dialog's update and draw
// over its pictures.
#pragma once

#include <memory>
#include <string>

#include "core/vec2.h"
#include "gui/CGuiDialogEx.h"
#include "kernel/IChannel.h"
#include "sound/CSoundTheme.h"

namespace zant {
class AEmitter;
}

class CEpochSelectorDialog : public zant::CGuiDialogEx {
public:
  // The epoch pictures are ID_EPOCH_0_* to ID_EPOCH_6_*.
  static constexpr int kEpochCount = 7;
  // The answers the owner polls.
  enum Result : int { RESULT_BACK = 4, RESULT_PLAY = 5, RESULT_MENU = 6, RESULT_CONTINUE = 7 };

  explicit CEpochSelectorDialog(const zant::CXmlNode& node);
  ~CEpochSelectorDialog() override;

  // 0: back and play, fires and highlight at once; 1: back and play with an appearance;
  // 2: menu and continue with an appearance. Other modes only drop the effects.
  void Refresh(int mode);

  int GetMode() const { return _mode; }
  const std::shared_ptr<zant::AEmitter>& GetAppearEmitter() const { return _appear_emitter; }
  const std::shared_ptr<zant::AEmitter>& GetLeftFire() const { return _left_fire; }
  const std::shared_ptr<zant::AEmitter>& GetRightFire() const { return _right_fire; }
  const zant::channel_ptr& GetAppearChannel() const { return _appear_channel; }
  const CSoundTheme& GetSoundTheme() const { return _sound_theme; }

  void OnClick(zant::AWidget* control) override;

  // Set by the owner once the dialog stands open, to let a prepared appearance run.
  bool _appearing = false;

protected:
  void DoOpen() override;
  void DoClose() override;
  bool DoUpdate(float dt) override;
  void PostRender() override;

private:
  // The player's epoch, -1 without a player.
  static int CurrentEpoch();
  // The picture ID_EPOCH_<epoch>_<kind>, silently; none for an epoch outside 0..6.
  std::shared_ptr<zant::AWidget> FindPicture(int epoch, char kind, bool logged) const;
  // The current epoch's highlight: logged when its picture exists, for the layout owes it then.
  std::shared_ptr<zant::AWidget> FindHighlight(int epoch) const;
  void ShowButtons(bool back_and_play);
  void LightFires(const zant::AWidget& anchor);

  int _mode = 0;
  CSoundTheme _sound_theme;
  std::string _appear_emitter_name;
  zant::core::vec2 _emitter_offset;
  std::string _appear_sound;
  std::string _fire_emitter_name;
  zant::core::vec2 _left_fire_offset;
  zant::core::vec2 _right_fire_offset;
  std::shared_ptr<zant::AEmitter> _appear_emitter;
  bool _appear_sound_played = false;
  std::shared_ptr<zant::AEmitter> _left_fire;
  std::shared_ptr<zant::AEmitter> _right_fire;
  zant::channel_ptr _appear_channel;
};
