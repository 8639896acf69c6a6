// Steps a sprite's source rect through a list of frames of its texture.
#pragma once

#include <vector>

#include "objects/AAnimation.h"
#include "resources/SpriteDesc.h"

namespace zant {

class CSprite;

class CSpriteFrameAnimation : public AAnimation<CSprite> {
public:
  // Durations below 1 ms become 1 ms: a playing frame of no duration would never let
  // Update return.
  explicit CSpriteFrameAnimation(const SpriteDesc& desc);
  CSpriteFrameAnimation(const CSpriteFrameAnimation& other);

  bool CanPlay() override;
  void OnBound() override;
  void Reset() override;
  void OnStopped() override {}
  bool NextFrame() override;
  AAnimation<CSprite>* Clone() override { return new CSpriteFrameAnimation(*this); }
  void SetMode(int flags) override;
  void SetLoops(int loops) override { _loops = loops; }
  void SetFrame(int frame) override;
  void SetStartFrame(int frame) override;
  int GetMode() const override { return _mode; }
  int GetLoops() const override { return _loops; }
  int GetFrame() const override { return _frame; }
  int GetFrameCount() const override { return _frame_count; }
  int GetCycleFrameCount() const override;
  float GetDuration() const override;

  int GetStartFrame() const { return _start_frame; }
  int GetCycles() const { return _cycles; }
  int GetDirection() const { return _direction; }
  const std::vector<SpriteFrame>& GetFrames() const { return _frames; }

private:
  // Shows frame _frame on the owner and takes its duration.
  void ApplyFrame();
  static int Wrap(int n, int count) { return ((n % count) + count) % count; }

  std::vector<SpriteFrame> _frames;  // the offset is carried along, not applied
  int _frame_count = 0;
  int _mode = 0;
  int _loops = 1;
  int _start_frame = 0;
  int _cycles = 0;
  int _direction = 1;
  int _frame = 0;
};

}  // namespace zant
