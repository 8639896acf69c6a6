// The play state and frame clock of an animation that drives one owner (a sprite's frame
// or video animation). The owner binds it once, owns it and steps it with Update.
#pragma once

namespace zant {

template <typename Owner>
class AAnimation {
public:
  AAnimation() = default;
  // A copy is unbound and stopped; the owner that clones it binds it again.
  AAnimation(const AAnimation& other) : _continuous(other._continuous), _speed(other._speed) {}
  AAnimation& operator=(const AAnimation&) = delete;

  virtual bool CanPlay() = 0;
  virtual void OnBound() = 0;
  // Back to the start frame without playing.
  virtual void Reset() = 0;
  virtual void OnStopped() = 0;
  // False ends the animation.
  virtual bool NextFrame() = 0;
  virtual void Advance(float /*dt*/) {}
  virtual ~AAnimation() = default;
  virtual AAnimation* Clone() = 0;
  virtual void SetSpeed(float speed) { _speed = speed; }
  virtual void SetMode(int /*flags*/) {}
  virtual void SetLoops(int /*loops*/) {}
  virtual void SetFrame(int /*frame*/) {}
  virtual void SetStartFrame(int /*frame*/) {}
  virtual int GetMode() const { return 0; }
  virtual int GetLoops() const { return 1; }
  virtual int GetFrame() const = 0;
  virtual int GetFrameCount() const { return -1; }
  virtual int GetCycleFrameCount() const { return -1; }
  virtual float GetDuration() const { return 0.0f; }

  // Restarts from the start frame when the animation can play.
  void Play() {
    if (!CanPlay()) return;
    _playing = true;
    _paused = false;
    _finished = false;
    _time = 0.0f;
    Reset();
  }

  void Update(float dt) {
    if (!_playing || _paused) return;
    const float step = _speed * dt;
    _time += step;
    if (_continuous) Advance(_time > _frame_time ? step - (_time - _frame_time) : step);
    while (_time >= _frame_time) {
      _time -= _frame_time;
      if (NextFrame()) {
        if (_continuous) Advance(_time < _frame_time ? _time : _frame_time);
        continue;
      }
      if (_playing) {
        _playing = _paused = _finished = false;
        OnStopped();
      }
      break;
    }
  }

  // Bound once: an animation that has an owner keeps it.
  void Bind(Owner* owner) {
    if (_owner != nullptr || owner == nullptr) return;
    _owner = owner;
    OnBound();
  }

  Owner* GetOwner() const { return _owner; }
  float GetSpeed() const { return _speed; }
  bool IsPlaying() const { return _playing; }
  bool IsPaused() const { return _paused; }
  bool IsFinished() const { return _finished; }
  void SetPaused(bool paused) { _paused = paused; }
  // Ends the animation at the end of the current cycle.
  void SetFinished(bool finished) { _finished = finished; }
  // Playing, paused and finished cleared; no notification.
  void ClearPlayState() { _playing = _paused = _finished = false; }
  float GetTime() const { return _time; }
  void SetTime(float time) { _time = time; }
  float GetFrameTime() const { return _frame_time; }

protected:
  Owner* _owner = nullptr;
  bool _continuous = false;
  float _speed = 1.0f;
  bool _playing = false;
  bool _paused = false;
  bool _finished = false;
  float _time = 0.0f;        // seconds spent in the current frame
  float _frame_time = 0.0f;  // duration of the current frame, seconds
};

}  // namespace zant
