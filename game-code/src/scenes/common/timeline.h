// The clock and the event list of an intro or outro script. Each pass advances the clock,
// merges the events derived in the previous pass and moves every due event one state on;
// the dialog then runs the events' actions. Sorted by start time; events of one time keep
// their order, and derived events go after those already there.
#pragma once

#include <memory>
#include <vector>

class CScreenFader;
class CTimelineEvent;

namespace zant {
class CXmlNode;
}

class CTimeline {
public:
  // The "Event" children of a "Timeline" element; an invalid element gives no events.
  // `fader` may be empty.
  CTimeline(const zant::CXmlNode& node, std::shared_ptr<CScreenFader> fader);
  ~CTimeline();
  CTimeline(const CTimeline&) = delete;
  CTimeline& operator=(const CTimeline&) = delete;

  // `skipping`: a fast-forward step, which moves playing samples on. `starts_only`: only
  // waiting and starting events move (the nested passes over derived events).
  void Update(float step, bool skipping, bool starts_only);
  // Joins the list at the next Update.
  void AddPending(std::shared_ptr<CTimelineEvent> event);
  // Clock 0, derived events gone, every event waiting. Effects are not rewound: the
  // actions start copies or restart what they use.
  void Reset();
  // Judged by the last event only: an earlier music may still play.
  bool IsFinished() const;
  bool HasSkipPointAhead() const;
  // Music and samples slide to silence over their fade times.
  void FadeOutSounds();
  // Playing samples fall silent and come back at volume 100.
  void MuteSounds();
  void UnmuteSounds();

  float GetTime() const { return _time; }
  const std::vector<std::shared_ptr<CTimelineEvent>>& GetEvents() const { return _events; }
  bool HasPending() const { return !_pending.empty(); }

private:
  void Advance(CTimelineEvent& event, float step, bool skipping);

  float _time = 0.0f;
  std::vector<std::shared_ptr<CTimelineEvent>> _events;
  std::vector<std::shared_ptr<CTimelineEvent>> _pending;
  std::shared_ptr<CScreenFader> _fader;
};
