// What the splash scene and its two dialogs share: the values of the splash files, read
// with the checks they need, and the dialogs' fades through a fader with their sound.
//
// Times (seconds: a fade time, a duration or a skip time): a number that is not finite
// would hold a fade or an item for ever and reach the mixer as a slide time, and a
// negative fade time makes the mixer refuse the slide, so such a time is read as the
// default (not finite) or 0 (a negative fade), with a warning.
//
// File names: they come from content and must stay inside the game's data folder; one
// that climbs out or names an absolute path is refused with a warning and reads as none.
#pragma once

#include <string>

#include "kernel/IChannel.h"

class CScreenFader;

namespace zant {
class AWidget;
class CXmlNode;
}  // namespace zant

// The attribute's value, `fallback` when it is absent. `is_fade`: a negative value is
// read as 0; other negative times keep their meaning (shown for no time, skippable at once).
float ReadSplashTime(const zant::CXmlNode& node, const char* attribute, float fallback, bool is_fade);

// The attribute's text; empty when absent or refused.
std::string ReadSplashFile(const zant::CXmlNode& node, const char* attribute);

// A dialog's sound slides to `volume` with its picture's fade; a fade time of 0 still
// slides over a tenth of a second, so the sound does not click. Nothing without a channel.
void SlideSplashSound(const zant::channel_ptr& channel, float fade_time, int volume);

// A dialog's fade through its fader: in from black when it opens with a transition and a
// fade time, else the fader is cleared at once.
void FadeSplashIn(CScreenFader& fader, float fade_time, bool opening);
// Closing with a transition: out to black over the fade time (none for 0), the sound with
// it. Closed at once: only the sound slides out, briefly. The sound is silenced, not stopped.
void FadeSplashOut(CScreenFader& fader, const zant::channel_ptr& channel, float fade_time, bool closing);
// While the dialog is opening or closing: completes the transition once the fader has
// stopped, and answers true. False while the dialog rests opened.
bool StepSplashTransition(zant::AWidget& dialog, const CScreenFader& fader);
