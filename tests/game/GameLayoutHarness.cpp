/*
 * Parses one text, runs each effect element on a sprite and each sample through its picks, and
 * stops at the first problem. The helpers answer with a string that is empty on success, and
 * RunGameLayoutText passes on the first one that is not. The runners share no state, as each
 * builds its own objects. Exceptions they let through become answers in RunGameLayoutText, while
 * CheckGameLayoutInput only sets up the surroundings for that same call.
 */
#include "GameLayoutHarness.h"

#include <cmath>
#include <exception>
#include <memory>

#include "core/crush_exception.h"
#include "core/rect.h"
#include "effects/CSpriteColorEffect.h"
#include "objects/CSprite.h"
#include "objects/EffectState.h"
#include "sound/CSoundSample.h"
#include "support/DebugCapture.h"
#include "support/MemoryFileSystem.h"
#include "support/RecordingLog.h"
#include "support/SilentFailures.h"
#include "xml/CXmlFile.h"
#include "xml/CXmlNode.h"
#include "xml/CXmlNodeList.h"

namespace zant::test {

namespace {

constexpr const char* kGameLayoutName = "game.xml";
constexpr int kPicksPerSet = 16;

bool Finite(const core::vec2& v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// Every channel the sprite shows, and those its effects wrote.
std::string NonFinite(CSprite& sprite) {
  std::string found;
  if (!Finite(sprite.GetPosition())) found += "position ";
  if (!std::isfinite(sprite.GetTransparency())) found += "transparency ";
  if (!Finite(sprite.GetScale())) found += "zoom ";
  if (!std::isfinite(sprite.GetAngle())) found += "angle ";
  // A sprite may have no effect state, and then the shown channels alone decide. Base and delta
  // are tested apart from them, so a bad value counts even before it is shown.
  if (const EffectState* state = sprite.GetEffectState()) {
    if (!Finite(state->position_base) || !Finite(state->position_delta)) found += "state position ";
    if (!std::isfinite(state->transparency_base) || !std::isfinite(state->transparency_delta))
      found += "state transparency ";
    if (!Finite(state->zoom_base) || !Finite(state->zoom_delta)) found += "state zoom ";
    if (!std::isfinite(state->angle_base) || !std::isfinite(state->angle_delta)) found += "state angle ";
  }
  return found;
}

std::string RunColourEffect(const CXmlNode& element) {
  const std::string name = element.GetName();
  auto sprite = std::make_shared<CSprite>(texture_ptr(), core::rect(0, 0, 48, 48), 0.0f, 0.0f, 48.0f, 48.0f, 0.0f);
  // The effect gets a raw pointer, so the sprite is declared first and outlives the local
  // references to the effect and its copy.
  auto effect = std::make_shared<CSpriteColorEffect>(element, sprite.get());
  sprite->AddEffect(effect);
  // Without this, an effect that its element leaves stopped would sit idle through the frames and
  // prove nothing.
  if (!effect->IsPlaying()) effect->Play();
  for (int frame = 0; frame < kGameLayoutFrames; ++frame) {
    // Halfway, the owner asks a looping effect to finish its round.
    if (frame == kGameLayoutFrames / 2) effect->Finish();
    sprite->Update(1.0f / 60.0f);
    // The quad is thrown away; asking for it makes the sprite compute with the values just
    // written.
    sprite->GetQuad();
    const std::string bad = NonFinite(*sprite);
    if (!bad.empty()) return "colour effect " + name + ": frame " + std::to_string(frame) + " wrote " + bad;
  }
  // A copy and the seek modes on what the element made.
  const std::shared_ptr<AEffect> copy = effect->Clone();
  for (int mode = 0; mode < 4; ++mode) copy->Seek(mode, 0.25f);
  return "";
}

std::string CheckRanges(const RandomRangeSet& set, const std::string& where) {
  if (set.GetCount() < 0 || set.GetCount() > RandomRangeSet::kMaxRanges)
    return where + ": " + std::to_string(set.GetCount()) + " ranges";
  // A reversed range has to be caught before the picks: from 60 to 40 no value passes both tests
  // below, so the pick would be blamed instead.
  for (int i = 0; i < set.GetCount(); ++i)
    if (set.GetRange(i).min > set.GetRange(i).max) return where + ": a range from its larger end";
  for (int pick = 0; pick < kPicksPerSet; ++pick) {
    const int value = set.Pick();
    // An empty set must pick 0. Otherwise one range holding the value is enough: with 40 to 60 and
    // 80 to 80, 80 passes and 70 is reported.
    bool inside = set.GetCount() == 0 && value == 0;
    for (int i = 0; i < set.GetCount(); ++i)
      inside = inside || (value >= set.GetRange(i).min && value <= set.GetRange(i).max);
    if (!inside) return where + ": picked " + std::to_string(value) + " outside every range";
  }
  return "";
}

std::string RunSample(const CXmlNode& element) {
  CSoundSample sample;
  sample.Load(element);
  const std::string where = "sample '" + sample.alias + "'";
  const std::pair<const RandomRangeSet*, const char*> sets[] = {{&sample.volume, "volume"},
                                                                {&sample.pan, "pan"},
                                                                {&sample.speed, "freq"},
                                                                {&sample.play_time, "play_time"},
                                                                {&sample.start_delay, "start_delay"},
                                                                {&sample.repeat_delay, "repeat_delay"}};
  for (const auto& [set, name] : sets) {
    const std::string problem = CheckRanges(*set, where + " " + name);
    if (!problem.empty()) return problem;
  }
  if (sample.HasPlayTime() != (sample.play_time.GetCount() > 0)) return where + ": HasPlayTime disagrees";
  return "";
}

}  // namespace

std::string RunGameLayoutText(const std::string& text) {
  try {
    CXmlFile file;
    // As the XML cache reads a layout: a text that does not parse is an empty document.
    file.LoadData(kGameLayoutName, read_data_ptr(new StringReadData(text)));
    // This takes the root element whatever its name. Effects are looked up directly under it,
    // samples at any depth.
    const CXmlNode root = file.GetNode("/*");
    const CXmlNodeList effects = root.GetNodes("Effects/*");
    for (unsigned i = 0; i < effects.GetCount(); ++i) {
      const std::string problem = RunColourEffect(effects.GetNode(i));
      if (!problem.empty()) return problem;
    }
    const CXmlNodeList samples = root.GetNodes("//Sample");
    for (unsigned i = 0; i < samples.GetCount(); ++i) {
      const std::string problem = RunSample(samples.GetNode(i));
      if (!problem.empty()) return problem;
    }
  } catch (const core::crush_exception& failure) {
    // Caught first, so that it keeps its own wording even if it would also match std::exception.
    // Other thrown types leave the function.
    return std::string("a fatal report: ") + failure.what();
  } catch (const std::exception& failure) {
    return std::string("an exception: ") + failure.what();
  }
  return "";
}

std::string CheckGameLayoutInput(const uint8_t* data, size_t size) {
  ScopedRecordingLog log;
  DebugCapture quiet;
  ScopedSilentFailures silent;
  // The length is given, so zero bytes inside the data stay in the text.
  return RunGameLayoutText(std::string(reinterpret_cast<const char*>(data), size));
}

}  // namespace zant::test
