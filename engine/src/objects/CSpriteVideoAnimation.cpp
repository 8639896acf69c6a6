/*
 * Plays a video file on a sprite by decoding pictures into a texture of its own. Open prepares the
 * reader and the texture, NextFrame fetches a picture, and ShowPicture converts it and, on the
 * first picture after opening, points the sprite at the texture. The sprite's former look is saved
 * then and restored by the destructor. Failures go through Refuse, which closes the file and stops
 * playing.
 */
#include "objects/CSpriteVideoAnimation.h"

#include <algorithm>

#include "kernel/SafeLog.h"
#include "kernel/kernel.h"
#include "objects/AnimationFlags.h"
#include "objects/COggTheoraReader.h"
#include "objects/CSprite.h"
#include "objects/CYuvConverter.h"

namespace zant {
namespace {

// The power of two at or above size, at least 2; 0 beyond what an int texture side holds.
int TextureSide(int size) {
  // 640 gives 1024 and 480 gives 512. The test before the shift keeps side from overflowing an
  // int.
  int side = 2;
  while (side < size) {
    if (side > (1 << 29)) return 0;
    side <<= 1;
  }
  return side;
}

}  // namespace

CSpriteVideoAnimation::CSpriteVideoAnimation(const std::string& file, int flags)
    : _file(file), _mode(flags), _reader(std::make_unique<COggTheoraReader>()) {}

CSpriteVideoAnimation::~CSpriteVideoAnimation() {
  Close();
  // _saved is set with the first picture shown, so a video that never got that far leaves the
  // sprite untouched.
  if (_owner != nullptr && _saved) {
    _owner->SetTexture(_saved_texture);
    _owner->SetSourceRect(_saved_source_rect);
    _owner->SetFlip(_saved_flips);
  }
}

bool CSpriteVideoAnimation::IsOpen() const { return _reader->IsOpen(); }

void CSpriteVideoAnimation::OnBound() {
  if ((_mode & animation::AUTOSTART) != 0 && CanPlay())
    Play();
  else
    Reset();
}

void CSpriteVideoAnimation::SetMode(int flags) {
  _mode = flags;
  // A playing video goes on; NextFrame reads LOOP from the new mode when the file ends.
  if (_playing) return;
  if ((_mode & animation::AUTOSTART) != 0)
    Play();
  else
    Reset();
}

void CSpriteVideoAnimation::Reset() {
  Close();
  _decoded_frames = 0;
  if (!CanPlay() || !Open()) return;
  // A video that is not playing still shows its first picture. The count is put back to zero after
  // it, as nothing has been played yet.
  const COggTheoraReader::Step step = _reader->NextPicture();
  if (step != COggTheoraReader::Step::Picture) {
    Refuse(step == COggTheoraReader::Step::End ? "it holds no picture" : "its first picture cannot be decoded");
    return;
  }
  if (ShowPicture()) _decoded_frames = 0;
}

void CSpriteVideoAnimation::OnStopped() { Close(); }

bool CSpriteVideoAnimation::NextFrame() {
  if (!IsOpen()) return false;
  COggTheoraReader::Step step = _reader->NextPicture();
  bool reopened = false;
  if (step == COggTheoraReader::Step::End && (_mode & animation::LOOP) != 0) {
    // Looping opens the file again to start from its first picture.
    if (!Open()) return false;
    reopened = true;
    step = _reader->NextPicture();
  }
  if (step == COggTheoraReader::Step::Failed) {
    Refuse("a picture cannot be decoded");
    return false;
  }
  // A file that ends again at once after reopening has nothing to loop over.
  if (step == COggTheoraReader::Step::End) {
    if (reopened) Refuse("it holds no picture");
    return false;
  }
  if (!ShowPicture()) return false;
  if (reopened) _decoded_frames = 0;
  return true;
}

bool CSpriteVideoAnimation::Open() {
  std::string why;
  if (!_reader->Open(_file, &why)) {
    Refuse(why);
    return false;
  }
  // The texture is made before the first picture makes the decoder's frames, so a header
  // claiming a picture beyond the device's textures costs nothing.
  const int width = _reader->GetPictureWidth(), height = _reader->GetPictureHeight();
  const int texture_width = TextureSide(width), texture_height = TextureSide(height);
  // A texture of the right size is kept, so looping makes no new one.
  if (!_video_texture || _video_texture->GetWidth() != texture_width || _video_texture->GetHeight() != texture_height) {
    texture_ptr texture;
    if (texture_width > 0 && texture_height > 0 && kernel::graphics.IsAlive())
      texture = kernel::graphics->CreateTexture(texture_width, texture_height);
    if (!texture) {
      Refuse("its " + std::to_string(width) + "x" + std::to_string(height) + " picture gets no texture");
      return false;
    }
    _video_texture = texture;
  }
  _frame_time = std::max(_reader->GetFrameTime(), kMinFrameTime);
  _fresh = true;
  return true;
}

void CSpriteVideoAnimation::Close() { _reader->Close(); }

bool CSpriteVideoAnimation::ShowPicture() {
  const YuvPicture& picture = _reader->GetPicture();
  if (_owner != nullptr && _fresh) {
    // Saved once only: after a reopening the sprite already carries the video texture, which must
    // not be taken for its former look.
    if (!_saved) {
      _saved = true;
      _saved_texture = _owner->GetTexture();
      _saved_source_rect = _owner->GetSourceRect();
      _saved_flips = _owner->GetFlip();
      _owner->SetFlip((_flip_h ? CSprite::FLIP_H : 0) | (_flip_v ? CSprite::FLIP_V : 0));
    }
    _owner->SetTexture(_video_texture);
    // The source rect covers the picture alone, as the texture is usually larger: 640 by 480
    // within 1024 by 512.
    _owner->SetSourceRect(
        core::rect(0.0f, 0.0f, static_cast<float>(picture.width), static_cast<float>(picture.height)));
  }
  _fresh = false;
  auto* pixels = static_cast<uint32_t*>(_video_texture->Lock(false, 0, 0, picture.width, picture.height));
  if (pixels == nullptr) {
    Refuse("its texture cannot be written");
    return false;
  }
  CYuvConverter::Convert(picture, pixels, _video_texture->GetWidth());
  _video_texture->Unlock();
  ++_decoded_frames;
  return true;
}

void CSpriteVideoAnimation::Refuse(const std::string& why) {
  Close();
  ClearPlayState();
  // One warning per animation, however often it is reset or played again.
  if (_warned) return;
  _warned = true;
  log::Warning("Video '%s' shows no picture: %s.", _file.c_str(), why.c_str());
}

}  // namespace zant
