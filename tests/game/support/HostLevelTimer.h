// The level timer a stand-in scene runs: the time left counts down unless it is frozen or
// the play is timeless, super-mode time runs beside it without stopping it, and a slow
// start divides the countdown for its first seconds. The play time always grows; it is
// the play clock of the level.
#pragma once

class HostLevelTimer {
public:
  // time_left not above 0 means the full time_max. A freeze or super time still running
  // is cut, and reported as ended by the next Update.
  void Start(float time_max, float time_left);
  // A resumed level's timer: started, then its play time carried on from where it stood.
  void Resume(float time_max, float time_left, float play_time);
  // timeless: the time left does not fall.
  void Update(float dt, bool timeless);
  // Nothing is added while frozen, unless super time runs; never above time_max. Update
  // clamps at 0.
  void AddTime(float seconds);
  void Freeze(float seconds);
  void SetSuperTime(float seconds);
  void ClearSuperTime() { _super_time = 0.0f; }
  // For `seconds` the countdown starts `slowdown` times slower and returns to normal
  // speed linearly.
  void SetTimeRate(float seconds, float slowdown);

  float GetPlayTime() const { return _play_time; }
  float GetTimeLeft() const { return _time_left; }
  float GetTimeMax() const { return _time_max; }
  float GetFreezeTime() const { return _freeze_time; }
  float GetSuperTime() const { return _super_time; }
  bool IsStarted() const { return _is_started; }
  // True for the one update after the freeze or super time ran out (or Start cut it).
  bool FreezeEnded() const { return _freeze_ended; }
  bool SuperEnded() const { return _super_ended; }

private:
  float _time_max = 0.0f;
  float _time_left = 0.0f;
  float _play_time = 0.0f;
  float _freeze_time = 0.0f;
  float _super_time = 0.0f;
  float _rate_time = 0.0f;
  float _rate_slope = 1.0f;
  bool _is_started = false;
  bool _freeze_ended = false;
  bool _super_ended = false;
};
