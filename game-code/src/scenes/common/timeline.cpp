/*
 * Steps each due event through waiting, starting, running, ending and done, at most one state per
 * Update, so that the states can be acted on between passes. AddPending leaves the event list
 * untouched, so an event may be added while a caller walks GetEvents; the next Update merges and
 * sorts it in. Reset returns to the authored events alone.
 */
#include "scenes/common/timeline.h"

#include <algorithm>

#include "controls/screen_fader.h"
#include "effects/CSoundEffect.h"
#include "scenes/common/timeline_event.h"
#include "xml/CXmlNode.h"

CTimeline::CTimeline(const zant::CXmlNode& node, std::shared_ptr<CScreenFader> fader) : _fader(std::move(fader)) {
  zant::CXmlNode event = node.GetChild("Event");
  // The index counts from 1 in document order, before sorting, and identifies the event in log
  // warnings.
  for (int index = 1; event.IsValid(); ++index) {
    _events.push_back(std::make_shared<CTimelineEvent>(event, true, index));
    event.MoveToNextSibling("Event");
  }
  std::stable_sort(_events.begin(), _events.end(), EventTimeLess);
}

CTimeline::~CTimeline() = default;

void CTimeline::Update(float step, bool skipping, bool starts_only) {
  _time += step;
  if (!_pending.empty()) {
    // A derived event goes after every event of its time that was already there.
    _events.insert(_events.end(), _pending.begin(), _pending.end());
    _pending.clear();
    std::stable_sort(_events.begin(), _events.end(), EventTimeLess);
  }
  const size_t count = _events.size();
  for (size_t i = 0; i < count; ++i) {
    CTimelineEvent& event = *_events[i];
    // An event at 1.0 with steps of 0.5 stays waiting in the first pass and becomes starting in
    // the second, when the clock equals its time.
    if (_time < event.GetTime() || event.GetState() == TS_DONE) continue;
    // Running and ending events stay put here, so a nested pass doesn't move them on a second
    // time.
    if (starts_only && event.GetState() != TS_WAITING && event.GetState() != TS_STARTING) continue;
    Advance(event, step, skipping);
  }
}

void CTimeline::Advance(CTimelineEvent& event, float step, bool skipping) {
  switch (event.GetState()) {
    case TS_WAITING:
      event.SetState(TS_STARTING);
      break;
    case TS_STARTING:
      // An event that doesn't last is never seen as running or ending; two passes take it from
      // waiting to done.
      event.SetState(event.IsLasting() ? TS_RUNNING : TS_DONE);
      break;
    case TS_RUNNING:
      // The end of this fade is read from the fader, which the event itself does not hold.
      if (event.GetType() == TE_FADER_FADE) {
        // Without a fader nothing can hold the fade.
        if (!_fader || !_fader->IsFading()) event.SetState(TS_ENDING);
        break;
      }
      if (skipping) event.SeekSound(step);
      if (!event.IsRunning(step)) event.SetState(TS_ENDING);
      break;
    case TS_ENDING:
      event.SetState(TS_DONE);
      break;
    case TS_DONE:
      break;
  }
}

void CTimeline::AddPending(std::shared_ptr<CTimelineEvent> event) { _pending.push_back(std::move(event)); }

void CTimeline::Reset() {
  _time = 0.0f;
  _pending.clear();
  // Removal keeps the order of the events that remain, so the list needs no new sort.
  _events.erase(std::remove_if(_events.begin(), _events.end(),
                               [](const std::shared_ptr<CTimelineEvent>& event) { return !event->IsAuthored(); }),
                _events.end());
  for (const auto& event : _events) event->SetState(TS_WAITING);
}

// An empty list counts as finished. Events still in _pending are not looked at.
bool CTimeline::IsFinished() const { return _events.empty() || _events.back()->GetState() == TS_DONE; }

bool CTimeline::HasSkipPointAhead() const {
  return std::any_of(_events.begin(), _events.end(), [this](const std::shared_ptr<CTimelineEvent>& event) {
    // The comparison is strict, so a skip point at exactly the current time is no longer ahead.
    return event->GetType() == TE_SET_SKIP_POINT && event->GetTime() > _time;
  });
}

void CTimeline::FadeOutSounds() {
  for (const auto& event : _events) {
    const TimelineEventType type = event->GetType();
    if ((type == TE_PLAY_MUSIC || type == TE_PLAY_SOUND) && event->GetSound()) event->GetSound()->FadeOut();
  }
}

void CTimeline::MuteSounds() {
  for (const auto& event : _events) event->MuteSound();
}

void CTimeline::UnmuteSounds() {
  for (const auto& event : _events) event->UnmuteSound();
}
