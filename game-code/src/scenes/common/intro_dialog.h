// The scripted dialog that plays the intro and the outro: a timeline shows, hides and
// animates the dialog's pictures, controls and fader while music and samples play. The
// owner opens it (Open) and watches its open state: it plays while opening or opened and
// closes itself at the end of its script or on Escape. A click on any of its controls
// skips to the next skip point of the script in one update, the old screen fading out
// over the new one. Opening again replays from the start. Main thread only.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "gui/CGuiDialogEx.h"
#include "kernel/ITarget.h"

class CScreenFader;
class CTimeline;
class CTimelineEvent;

namespace zant {
class AEffect;
class CGuiControl;
class CPicture;
class CSprite;
class CXmlNode;
}  // namespace zant

class CIntroDialog : public zant::CGuiDialogEx {
public:
  static constexpr float kFaderSpeed = 10.0f;
  // The step of the fast-forward to a skip point.
  static constexpr float kSkipStep = 0.1f;
  // Pictures draw through render targets only above this much video memory (MB).
  static constexpr int kTargetVideoMemory = 64;
  // Position, transparency and zoom: pictures and controls never turn.
  static constexpr int kTransformChannels = 0x0D;

  // Closed; the pictures, the first fader and the timeline from the element.
  CIntroDialog(const zant::CXmlNode& node, zant::IGuiEventReceiver* outer_receiver);
  ~CIntroDialog() override;

  void Render() override;
  // Asks for a skip, unless a skip's transition is on the screen.
  void OnClick(zant::AWidget* control) override;

  // One pass over the timeline: advances it and runs the action of every due event,
  // with nested passes for the events derived on the way. False when a skip point
  // stopped a running skip.
  bool ProcessTimeline(float step, bool skipping, bool starts_only);
  // Fades the script's sounds out and closes the dialog.
  void FinishPlayback();

  const std::shared_ptr<CTimeline>& GetTimeline() const { return _timeline; }
  const std::shared_ptr<CScreenFader>& GetFader() const { return _fader; }
  const std::map<std::string, std::shared_ptr<zant::AEffect>>& GetControlTransforms() const {
    return _control_transforms;
  }
  const zant::target_ptr& GetRenderTarget() const { return _render_target; }
  const std::shared_ptr<zant::CSprite>& GetSnapshot() const { return _snapshot; }
  bool IsSnapshotShown() const { return _snapshot_shown; }
  bool IsSkipRequested() const { return _skip_requested; }

protected:
  void DoOpen() override;
  bool DoUpdate(float dt) override;

private:
  struct Targets {
    std::vector<std::string> pictures;
    std::vector<std::string> controls;
    std::vector<std::string> faders;
  };
  using EventPtr = std::shared_ptr<CTimelineEvent>;

  void AddPicture(const zant::CXmlNode& node, bool targets_allowed);
  void Skip(float dt);
  bool SnapshotPlays() const;
  void RenderChildrenTransformed();
  void RenderChildTransformed(zant::AWidget& child);

  // The action of the event's type; only the skip point's answer counts.
  bool Execute(const EventPtr& event, float step, bool skipping);
  void ExecuteShow(const EventPtr& event);
  void ExecuteHide(const EventPtr& event);
  void ExecuteWidgetAnimation(const EventPtr& event, int picture_type, int control_type);
  void ExecuteTypeLabel(const EventPtr& event);
  void ExecuteDisappearImage(const EventPtr& event);
  // The music or the sample of the event.
  void ExecutePlay(const EventPtr& event, bool skipping);
  bool ExecuteSkipPoint(const EventPtr& event);
  void ExecutePictureTransform(const EventPtr& event, float step);
  void ExecuteControlTransform(const EventPtr& event, float step);
  // Move, scale or fade of pictures (one derived transformation each) or of controls
  // (one shared transformation), by the event's type.
  void ExecutePictureAnimation(const EventPtr& event);
  void ExecuteControlAnimation(const EventPtr& event);
  void ExecuteFaderFade(const EventPtr& event);

  Targets SplitTargets(const std::vector<std::string>& ids) const;
  std::shared_ptr<zant::CPicture> FindPicture(const std::string& id) const;
  std::shared_ptr<zant::CGuiControl> FindControl(const std::string& id) const;
  std::shared_ptr<CScreenFader> FindFader(const std::string& id) const;
  // How long ago a due event should have started.
  float Lateness(const CTimelineEvent& event) const;

  std::shared_ptr<CTimeline> _timeline;
  std::map<std::string, std::shared_ptr<zant::AEffect>> _control_transforms;
  zant::target_ptr _render_target;
  std::shared_ptr<zant::CSprite> _snapshot;
  bool _snapshot_shown = false;
  bool _skip_requested = false;
  std::shared_ptr<CScreenFader> _fader;
};
