/*
 * Shows one item of a splash script at a time, fading in from black and back out again. The
 * constructor reads the default times and the item list. ShowSplash copies one item's values into
 * the fields, fills the controls and opens the dialog; DoOpen, PostUpdate and DoClose then work
 * from those fields. The dialog does not move on by itself: it closes after the item's time or a
 * click, and the caller asks for the next index.
 */
#include "scenes/splash/splash_dialog.h"

#include "controls/screen_fader.h"
#include "core/rect.h"
#include "gui/controls/CGuiImage.h"
#include "gui/controls/CGuiVideo.h"
#include "kernel/AudioMarkers.h"
#include "kernel/IAudio.h"
#include "kernel/IFileSystem.h"
#include "kernel/IGraphics.h"
#include "kernel/kernel.h"
#include "objects/CSpriteVideoAnimation.h"
#include "scenes/splash/splash_times.h"
#include "xml/CXmlNode.h"

namespace {

// An empty name, which is also what ReadSplashFile answers for a refused one, counts as no file,
// so the control it was meant for stays closed.
bool FileExists(const std::string& file) {
  return !file.empty() && zant::kernel::fs.IsAlive() && zant::kernel::fs->IsFileExist(file.c_str());
}

}  // namespace

CSplashDialog::CSplashDialog(const zant::CXmlNode& node, zant::IGuiEventReceiver* outer_receiver)
    : CGuiDialog(node, outer_receiver, Closed) {
  // These defaults stand in for whatever an item leaves out: with a duration of 3 here, an item
  // without one is shown for 3 seconds.
  _default_duration = ReadSplashTime(node, "duration", kDefaultDuration, false);
  _default_fade_time = ReadSplashTime(node, "fade_time", kDefaultFadeTime, true);
  _default_skip_time = ReadSplashTime(node, "skippable_after_time", kDefaultSkipTime, false);
  const std::string script = ReadSplashFile(node, "script");
  // Without a script the list stays empty, GetSplashCount answers 0 and ShowSplash opens nothing.
  if (!script.empty()) {
    _script = zant::xml_file_ptr(new zant::CXmlFile(script, false));
    _splashes = _script->GetNode("Splashes").GetNodes("Splash");
  }
  // Attached last, on top of the picture and the video.
  _fader = std::make_shared<CScreenFader>(100, 255, 0.0f);
  AddChild(_fader);
}

CSplashDialog::~CSplashDialog() = default;

int CSplashDialog::GetSplashCount() const { return static_cast<int>(_splashes.GetCount()); }

void CSplashDialog::ShowSplash(int index) {
  // Closed at once, without a fade, so that the fields below are not overwritten under an item
  // still on screen.
  CloseNow();
  if (index < 0 || index >= GetSplashCount()) return;
  const zant::CXmlNode item = _splashes.GetNode(static_cast<unsigned>(index));
  _duration = ReadSplashTime(item, "duration", _default_duration, false);
  _fade_time = ReadSplashTime(item, "fade_time", _default_fade_time, true);
  _skip_time = ReadSplashTime(item, "skippable_after_time", _default_skip_time, false);
  _sound_file = ReadSplashFile(item.GetNode("Sound"), "file");
  // Dropped here because DoOpen returns early for an item without a sound; a channel left from the
  // item before would then be faded again by DoClose.
  _channel.reset();
  _sound.reset();
  // Both calls are made before the test: each also closes its control when the item has no use for
  // it. Joined by a short-circuit, a found picture would leave the previous item's video in place.
  const bool picture = ShowPicture(ReadSplashFile(item.GetNode("Image"), "file"));
  const bool video = ShowVideo(ReadSplashFile(item.GetNode("Video"), "file"));
  if (picture || video) Open();
}

// A control without a sprite cannot show anything: it counts as absent.
bool CSplashDialog::ShowPicture(const std::string& file) {
  const std::shared_ptr<zant::CGuiImage> image = FindWidget<zant::CGuiImage>("ID_IMAGE");
  if (!image) return false;
  image->CloseNow();
  if (!image->GetSprite() || !FileExists(file) || !zant::kernel::graphics.IsAlive()) return false;
  const zant::texture_ptr texture = zant::kernel::graphics->LoadTexture(file.c_str(), 0, 0, file.c_str());
  if (!texture) return false;
  // The whole device texture, padding included: the control is authored at that size.
  image->SetTexture(texture, zant::core::rect(0.0f, 0.0f, static_cast<float>(texture->GetWidth()),
                                              static_cast<float>(texture->GetHeight())));
  image->OpenNow();
  return true;
}

bool CSplashDialog::ShowVideo(const std::string& file) {
  const std::shared_ptr<zant::CGuiVideo> video = FindWidget<zant::CGuiVideo>("ID_VIDEO");
  if (!video) return false;
  video->CloseNow();
  if (!video->GetSprite() || !FileExists(file)) return false;
  // The animation opens its file when a sprite takes it; one that did not open is taken
  // back (and deleted) so the control holds no broken clip.
  auto* animation = new zant::CSpriteVideoAnimation(file, 0);
  video->SetAnimation(animation);
  if (!animation->IsOpen()) {
    video->SetAnimation(nullptr);
    return false;
  }
  video->Play();
  video->OpenNow();
  return true;
}

void CSplashDialog::OnClick(zant::AWidget* /*control*/) {
  // The test is strict: with a skip time of 0 a click during the fade-in, while _elapsed is still
  // 0, does nothing.
  if (_elapsed > _skip_time) Close();
}

void CSplashDialog::DoOpen() {
  FadeSplashIn(*_fader, _fade_time, IsOpening());
  _elapsed = 0.0f;
  if (_sound_file.empty()) return;
  if (zant::kernel::audio.IsAlive()) _sound = zant::kernel::audio->LoadSound(_sound_file.c_str());
  if (!_sound) {
    _channel.reset();
    return;
  }
  _channel = _sound->PlayChannel(zant::kAudioOwnVolume, false, zant::kAudioOwnPan, zant::kAudioOwnSpeed, false);
  if (IsOpening() && _channel) {
    // Silenced first, so the slide rises from 0 to 100 together with the picture. A dialog opened
    // without a transition keeps the sound's own volume.
    _channel->SetVolume(0);
    SlideSplashSound(_channel, _fade_time, 100);
  }
}

// The sound fades out and goes with the next item or the dialog.
void CSplashDialog::DoClose() { FadeSplashOut(*_fader, _channel, _fade_time, IsClosing()); }

bool CSplashDialog::PostUpdate(float dt) {
  if (StepSplashTransition(*this, *_fader)) return true;
  // Reached only while the dialog rests opened, so the duration leaves out both fades: a fade time
  // of 1 and a duration of 3 make about 5 seconds in all.
  _elapsed += dt;
  if (_elapsed >= _duration) {
    Close();
    return false;
  }
  return true;
}
