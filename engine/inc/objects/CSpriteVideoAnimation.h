// Shows an Ogg Theora file through a sprite: each picture is decoded into a texture of
// the animation's own, which the sprite shows (flipped vertically) while the video plays.
// The sprite's own texture, source rect and flips come back when the animation goes.
// A file without a usable picture leaves the sprite as it was, with one warning.
#pragma once

#include <memory>
#include <string>

#include "core/rect.h"
#include "kernel/ITexture.h"
#include "objects/AAnimation.h"

namespace zant {

class COggTheoraReader;
class CSprite;

class CSpriteVideoAnimation : public AAnimation<CSprite> {
public:
  // Frames shorter than this show this long: a header claiming a huge frame rate would
  // otherwise make one Update decode without end.
  static constexpr float kMinFrameTime = 0.001f;

  // file: opened through the OS services, not the pak; flags: animation flags.
  CSpriteVideoAnimation(const std::string& file, int flags);
  CSpriteVideoAnimation(const CSpriteVideoAnimation&) = delete;
  CSpriteVideoAnimation& operator=(const CSpriteVideoAnimation&) = delete;
  ~CSpriteVideoAnimation() override;

  bool CanPlay() override { return !_file.empty(); }
  void OnBound() override;
  // Opens the file again and shows its first picture.
  void Reset() override;
  void OnStopped() override;
  bool NextFrame() override;
  // A copied sprite keeps the picture it showed as its texture, not the video.
  AAnimation<CSprite>* Clone() override { return nullptr; }
  void SetMode(int flags) override;
  int GetMode() const override { return _mode; }
  // Pictures decoded since the first one.
  int GetFrame() const override { return _decoded_frames; }

  const std::string& GetFile() const { return _file; }
  bool IsOpen() const;
  const texture_ptr& GetVideoTexture() const { return _video_texture; }

private:
  bool Open();
  void Close();
  bool DecodePicture();
  bool ShowPicture();
  // Closes, stops and logs the file's one warning.
  void Refuse(const std::string& why);

  std::string _file;
  bool _flip_h = false;
  bool _flip_v = true;
  // The sprite's own, held from the first picture until the animation goes.
  bool _saved = false;
  texture_ptr _saved_texture;
  core::rect _saved_source_rect;
  int _saved_flips = 0;
  texture_ptr _video_texture;
  // The file was (re)opened: its first picture gives the sprite the texture and rect again.
  bool _fresh = false;
  int _mode = 0;
  std::unique_ptr<COggTheoraReader> _reader;
  int _decoded_frames = 0;
  bool _warned = false;
};

}  // namespace zant
