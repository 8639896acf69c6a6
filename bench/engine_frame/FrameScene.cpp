/*
 * Fills a scene with sprites, labels and emitters from the loaded content, then updates and draws
 * them group by group. The Add calls append to the groups and read the engine's sprite cache,
 * locale, magic and particle systems, so those must be running first. Update and Render pass each
 * group's loop through one counting helper, and both add to the same tallies, so a group's figure
 * covers its update and its drawing together.
 */
#include "FrameScene.h"

#include "AllocationCounter.h"
#include "objects/AEmitter.h"
#include "objects/CLabel.h"
#include "objects/CSprite.h"
#include "resources/ISpriteCache.h"
#include "resources/resources.h"
#include "systems/ILocale.h"
#include "systems/IMagic.h"
#include "systems/IParticles.h"
#include "systems/engine.h"
#include "systems/magic/impl/CMagicSystem.h"

namespace zant::bench {

namespace {

// Sprites of the GUI atlas (one texture), and the two sample animations.
const char* const kAtlasSprites[] = {
    "btn_round_normal",  "btn_round_hover",  "btn_square_normal", "btn_square_pressed", "arrow_left_normal",
    "arrow_right_hover", "arrow_up_pressed", "arrow_down_normal", "thumb_normal",       "check_box",
    "check_mark",        "progress_fill",    "progress_cell",     "progress_crest",     "icon_star",
    "icon_coin",         "icon_heart",       "icon_hourglass",    "icon_check",         "icon_cross"};
const char* const kAnimatedSprites[] = {"sample_anim", "sample_frames"};

// The lists here are indexed with literal divisors: 20 and 2 for sprites, 4 and 6 for labels, 5
// for emitters. A list that changes length needs its divisor changed too, since a shorter one
// would be read past its end.
const char* const kLabelStyles[] = {"body", "title", "caption", "button"};
const char* const kSteadyTexts[] = {"button_ok",     "button_lock",      "button_radio",
                                    "gallery_title", "button_lock_hint", "gallery_lines"};
const char kChangingText[] = "gallery_count";

const char* const kEmitterNames[] = {"sparks", "smoke", "fountain", "trail", "crest_sparkle"};
constexpr uint64_t kEmitterSeed = 2026;

// Runs body, adding the allocations it made to *tally while counting.
template <typename Body>
void CountInto(bool counting, long* tally, Body body) {
  if (!counting) {
    body();
    return;
  }
  // The body is a template argument, not a std::function, so wrapping the loop adds no allocation
  // of its own to the difference.
  const long before = AllocationCount();
  body();
  *tally += AllocationCount() - before;
}

}  // namespace

// Constructor and destructor are defined here because the unique_ptr members need the complete
// sprite and label types, which the header only forward-declares.
FrameScene::FrameScene() = default;

FrameScene::~FrameScene() = default;

bool FrameScene::AddSprites(int count, int animated, std::string* why) {
  // Both name lists are checked before the first sprite is made, so a missing name leaves the
  // scene unchanged.
  for (const char* alias : kAtlasSprites)
    if (!resources::sprites->HasSprite(alias)) {
      *why = std::string("no sprite '") + alias + "'";
      return false;
    }
  for (const char* alias : kAnimatedSprites)
    if (!resources::sprites->HasSprite(alias)) {
      *why = std::string("no sprite '") + alias + "'";
      return false;
    }
  // Every count/animated-th sprite animates, spread through the drawing order.
  const int every = animated > 0 ? count / animated : count + 1;
  int atlas = 0;
  int animations = 0;
  for (int i = 0; i < count; ++i) {
    // With 1000 and 200, every is 5 and sprites 4, 9, up to 999 animate. The cap matters when the
    // division is uneven: 10 and 4 give every 2, which matches five indices, and the last stays
    // still.
    const bool animate = animations < animated && i % every == every - 1;
    // Separate counters keep each list in step: sprite 4 takes the first animation and sprite 5
    // the fifth atlas name.
    const char* alias = animate ? kAnimatedSprites[animations++ % 2] : kAtlasSprites[atlas++ % 20];
    // A grid of 40 columns by 25 rows; sprite 999 lands at 987, 732, and sprite 1000 would start
    // again at the first place.
    const float x = 12.0f + static_cast<float>(i % 40) * 25.0f;
    const float y = 12.0f + static_cast<float>(i / 40 % 25) * 30.0f;
    _sprites.push_back(std::make_unique<CSprite>(resources::sprites->GetSprite(alias), x, y, 0.0f, 0.0f, 0.0f));
  }
  return true;
}

bool FrameScene::AddLabels(int steady, int changing, std::string* why) {
  if (!engine::locale.IsAlive()) {
    *why = "no locale";
    return false;
  }
  const auto place = [](int i, float* x, float* y) {
    *x = 10.0f + static_cast<float>(i % 4) * 250.0f;
    *y = 10.0f + static_cast<float>(i / 4 % 50) * 15.0f;
  };
  for (int i = 0; i < steady + changing; ++i) {
    float x = 0.0f;
    float y = 0.0f;
    place(i, &x, &y);
    const LabelStyle& style = engine::locale->GetStyle(kLabelStyles[i % 4]);
    // Changing labels take the places after the steady ones: with 180 steady, the first is at row
    // 45, y 685.
    const bool changes = i >= steady;
    auto label = std::make_unique<CLabel>(changes ? kChangingText : kSteadyTexts[i % 6], style, x, y, 0.0f, 0.0f, 0.0f);
    (changes ? _changing : _steady).push_back(std::move(label));
  }
  return true;
}

bool FrameScene::AddEmitters(int count, std::string* why) {
  for (const char* name : kEmitterNames)
    if (!engine::magic->HasEmitter(name)) {
      *why = std::string("no emitter '") + name + "'";
      return false;
    }
  // Each emitter's random stream follows from the library's seed and the order of creation.
  if (engine_impl::CMagicSystem* magic = engine_impl::CMagicSystem::Instance()) magic->Library().SetSeed(kEmitterSeed);
  for (int i = 0; i < count; ++i) {
    // Column and name both follow i % 5, so each column holds one kind of emitter.
    const float x = 100.0f + static_cast<float>(i % 5) * 200.0f;
    const float y = 150.0f + static_cast<float>(i / 5 % 4) * 170.0f;
    std::shared_ptr<AEmitter> emitter = engine::particles->CreateEmitter(kEmitterNames[i % 5], x, y, true);
    if (!emitter) {
      *why = std::string("the emitter '") + kEmitterNames[i % 5] + "' was not made";
      return false;
    }
    emitter->SetLoop(true);
    _emitters.push_back(std::move(emitter));
  }
  return true;
}

void FrameScene::StartCounting() {
  _counting = true;
  // Clears the tallies, so a later call begins a fresh count; the frame number runs on.
  _counted = Allocations();
}

bool FrameScene::Update(float dt) {
  ++_frame;
  CountInto(_counting, &_counted.sprites, [&] {
    for (auto& sprite : _sprites) sprite->Update(dt);
  });
  CountInto(_counting, &_counted.steady_labels, [&] {
    for (auto& label : _steady) label->Update(dt);
  });
  CountInto(_counting, &_counted.changing_labels, [&] {
    int i = 0;
    for (auto& label : _changing) {
      // The frame number has already risen, so every label gets a value one higher than last
      // frame: 1, 2, 3 at first, then 2, 3, 4.
      label->SetIntParam(_frame + i++);
      label->Update(dt);
    }
  });
  CountInto(_counting, &_counted.emitters, [&] {
    for (auto& emitter : _emitters) emitter->Update(dt);
  });
  return true;
}

void FrameScene::Render() {
  CountInto(_counting, &_counted.sprites, [&] {
    for (auto& sprite : _sprites) sprite->Render();
  });
  CountInto(_counting, &_counted.steady_labels, [&] {
    for (auto& label : _steady) label->Render();
  });
  CountInto(_counting, &_counted.changing_labels, [&] {
    for (auto& label : _changing) label->Render();
  });
  CountInto(_counting, &_counted.emitters, [&] {
    for (auto& emitter : _emitters) emitter->Render();
  });
}

}  // namespace zant::bench
