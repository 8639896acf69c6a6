// The opening sequence: a list of items (a picture and/or a video, with an optional
// sound), each shown between a fade-in from black and a fade-out to black, for its time
// or until a click past its skip time. The list is a file of its own that the layout
// names; the owner shows item 0, 1, ... in turn, each once the dialog has closed again.
#pragma once

#include <memory>
#include <string>

#include "gui/CGuiDialog.h"
#include "kernel/IChannel.h"
#include "kernel/ISound.h"
#include "xml/CXmlFile.h"
#include "xml/CXmlNodeList.h"

class CScreenFader;

class CSplashDialog : public zant::CGuiDialog {
public:
  static constexpr float kDefaultDuration = 1.0f;
  static constexpr float kDefaultFadeTime = 1.0f;
  static constexpr float kDefaultSkipTime = 0.0f;

  CSplashDialog(const zant::CXmlNode& node, zant::IGuiEventReceiver* outer_receiver);
  ~CSplashDialog() override;

  // Past the end it only closes the dialog at once. An item with neither a picture nor a
  // video shown leaves the dialog closed.
  void ShowSplash(int index);
  int GetSplashCount() const;

  float GetDuration() const { return _duration; }
  float GetFadeTime() const { return _fade_time; }
  float GetSkipTime() const { return _skip_time; }
  // Seconds the current item has stood fully shown.
  float GetElapsed() const { return _elapsed; }
  const std::shared_ptr<CScreenFader>& GetFader() const { return _fader; }
  const zant::channel_ptr& GetSoundChannel() const { return _channel; }

  // A click on the picture or the video skips the item once it is past its skip time.
  void OnClick(zant::AWidget* control) override;

protected:
  bool BeginOpening() override { return true; }
  void DoOpen() override;
  bool BeginClosing() override { return true; }
  void DoClose() override;
  bool PostUpdate(float dt) override;

private:
  // Each answers whether its control now shows the item.
  bool ShowPicture(const std::string& file);
  bool ShowVideo(const std::string& file);

  float _default_duration = kDefaultDuration;
  float _default_fade_time = kDefaultFadeTime;
  float _default_skip_time = kDefaultSkipTime;
  std::shared_ptr<CScreenFader> _fader;
  // The file is kept so that its nodes stay valid.
  zant::xml_file_ptr _script;
  zant::CXmlNodeList _splashes;
  float _duration = kDefaultDuration;
  float _fade_time = kDefaultFadeTime;
  float _skip_time = kDefaultSkipTime;
  float _elapsed = 0.0f;
  std::string _sound_file;
  zant::sound_ptr _sound;
  zant::channel_ptr _channel;
};
