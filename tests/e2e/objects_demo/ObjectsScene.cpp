/*
 * Builds a fixed scene of sprites and labels, steps it frame by frame, and lists the colours a
 * screenshot of it must show. Build makes the textures, installs a private locale and places the
 * objects; Update and Render then run over the same lists, and Probes and Areas describe the
 * result. Build has to return true before these are called, since they use pointers it sets.
 * Probes and Areas repeat many of Build's positions by hand, so both sides must change together.
 */
#include "ObjectsScene.h"

#include "objects/AEffect.h"
#include "objects/AnimationFlags.h"
#include "objects/CSpriteFrameAnimation.h"
#include "objects/CSpriteVideoAnimation.h"
#include "objects/EffectState.h"
#include "resources/IFontCache.h"
#include "resources/resources.h"
#include "systems/engine.h"

namespace zant::demo {

namespace {

constexpr float kSize = 96.0f;
constexpr char kFontAlias[] = "sans16";

// rgb holds columns × rows entries, row by row. With 32-pixel cells in two columns, pixel (40, 50)
// takes entry 1 × 2 + 1 = 3. A failed creation or lock returns null, which makes Build fail.
texture_ptr SolidCells(IGraphics& graphics, int cell, int columns, int rows, const uint32_t* rgb) {
  texture_ptr texture = graphics.CreateTexture(cell * columns, cell * rows);
  if (!texture) return texture;
  auto* pixels = static_cast<uint32_t*>(texture->Lock(false));
  if (!pixels) return texture_ptr();
  const int width = texture->GetWidth();
  for (int y = 0; y < cell * rows; ++y)
    for (int x = 0; x < cell * columns; ++x) pixels[y * width + x] = 0xFF000000u | rgb[(y / cell) * columns + x / cell];
  texture->Unlock();
  return texture;
}

// Transparency from 0 to 0.8 and back, once a second, for ever; it starts a quarter of the
// way up, so whole seconds of frames show it at 0.4.
class LoopingFade final : public AEffect {
public:
  // Ending at 1 second gives the same phase as starting at 0, as the curve repeats each second.
  void Seek(int mode, float time) override {
    if (mode == seek_start) _time = 0.0f;
    if (mode == seek_forward) _time += time;
    if (mode == seek_end) _time = 1.0f;
  }
  std::shared_ptr<AEffect> Clone() const override { return std::make_shared<LoopingFade>(*this); }

protected:
  void Apply(float dt, int channel_mask, EffectState* state) override {
    // Time runs on even when the mask leaves transparency out, so the fade keeps its place in the
    // cycle.
    _time += dt;
    if (!(channel_mask & EffectState::changed_transparency)) return;
    const float shifted = _time + 0.25f;
    // The fraction of the shifted time: at 0 s the phase is 0.25 and the result 0.8 × 0.5 = 0.4,
    // at 0.25 s the phase is 0.5 and the result 0.8, at 0.75 s both are 0.
    const float phase = shifted - static_cast<float>(static_cast<int>(shifted));
    state->transparency_base = 0.8f * (phase < 0.5f ? phase * 2.0f : (1.0f - phase) * 2.0f);
    state->change_flags |= EffectState::changed_transparency;
  }

private:
  float _time = 0.0f;
};

}  // namespace

// One language: the content's body font and the paragraph's text.
class ObjectsScene::Locale final : public ILocale {
public:
  void SetLocale(const locale_ptr&) override {}
  const FontData& GetFont(int) const override { return font; }
  const LabelStyle& GetStyle(const std::string&) const override { return _style; }
  // Hands out references, so both answers are members that live as long as the locale; an unknown
  // alias yields _none.
  const std::string& GetString(const std::string& alias) const override {
    return alias == "paragraph" ? _paragraph : _none;
  }
  core::vec2 GetStringOffset(const std::string&) const override { return {}; }
  const LabelStyle& GetDefaultStyle() const override { return _style; }
  void Reserved6(int) override {}

  FontData font;

private:
  LabelStyle _style;
  std::string _paragraph =
      "A boxed paragraph wraps its words at the box's edge, and a long one moves to the next line whole.";
  std::string _none;
};

// Defined here because the unique_ptr to Locale needs the complete class, which the header only
// declares.
ObjectsScene::ObjectsScene() = default;

ObjectsScene::~ObjectsScene() {
  // Labels go while the locale is still installed. The global pointer is cleared only if it still
  // points at this scene's locale, so one set later by others stays. It must not outlast _locale
  // or _locale_alive, whose address it was given.
  _labels.clear();
  if (engine::locale.Get() == _locale.get()) engine::locale.Reset();
}

bool ObjectsScene::Build(IGraphics& graphics, const std::string& video, std::string& why) {
  const texture_ptr quadrants = SolidCells(graphics, 32, 2, 2, kQuadrants);
  const texture_ptr strip = SolidCells(graphics, 32, 4, 1, kStripColours);
  const uint32_t white = 0xFFFFFF;
  const texture_ptr blank = SolidCells(graphics, 2, 1, 1, &white);
  if (!quadrants || !strip || !blank) {
    why = "a texture could not be made";
    return false;
  }

  // The content's body font, as the font cache reads it: no program renders a font at run time.
  _locale = std::make_unique<Locale>();
  // Without a live cache the font stays empty, and the test below reports it like a failed load.
  if (resources::fonts.IsAlive()) _locale->font = resources::fonts->GetFont(kFontAlias);
  if (!_locale->font.texture) {
    why = std::string("the font '") + kFontAlias + "' could not be loaded";
    return false;
  }
  // Installed before the first label is made, because the paragraph label is given only an alias
  // and its words live in this locale. The failures above return earlier and leave the global
  // untouched.
  engine::locale.Set(core::singleton_ptr<ILocale>(_locale.get(), &_locale_alive));

  // Sprites: top row, centred on their positions.
  const core::rect whole(0, 0, 64, 64);
  // Each sprite lives on the heap, so references and raw pointers to it stay valid while the
  // vector grows. The hot spot makes x and y the centre: 88 covers 40 to 136.
  const auto sprite = [&](float x, float y) -> CSprite& {
    _sprites.push_back(std::make_unique<CSprite>(quadrants, whole, x, y, kSize, kSize, 0.0f));
    _sprites.back()->SetHotSpot(kSize / 2, kSize / 2);
    return *_sprites.back();
  };
  sprite(88, 88);
  sprite(208, 88).SetFlip(CSprite::FLIP_H);
  sprite(328, 88).SetFlip(CSprite::FLIP_V);
  sprite(448, 88).SetAngle(90.0f);
  sprite(568, 88).SetTransparency(0.5f);
  CSprite& fading_corners = sprite(688, 88);
  fading_corners.SetVertexAlpha(1, 0);
  fading_corners.SetVertexAlpha(3, 64);

  SpriteDesc strip_desc;
  strip_desc.quad.texture = strip;
  strip_desc.texture_size = core::vec2(static_cast<float>(strip->GetWidth()), static_cast<float>(strip->GetHeight()));
  strip_desc.source_rect = core::rect(0, 0, 32, 32);
  // Frame i shows the cell coloured kStripColours[i], so Probes can index that table by frame
  // number. A quarter of a second is 15 steps of kStep.
  for (int i = 0; i < 4; ++i) {
    SpriteFrame frame;
    frame.source_rect = core::rect(32.0f * i, 0, 32.0f * (i + 1), 32);
    frame.duration = 0.25f;
    strip_desc.frames.push_back(frame);
  }
  strip_desc.ani_mode = animation::PINGPONG | animation::LOOP | animation::AUTOSTART;
  _sprites.push_back(
      std::make_unique<CSprite>(strip, new CSpriteFrameAnimation(strip_desc), 808, 88, kSize, kSize, 0.0f));
  _strip = _sprites.back().get();
  _strip->SetHotSpot(kSize / 2, kSize / 2);

  if (!video.empty()) {
    // The clip's picture takes the sprite's place from its first frame on.
    _sprites.push_back(
        std::make_unique<CSprite>(blank, new CSpriteVideoAnimation(video, animation::LOOP | animation::AUTOSTART),
                                  928.0f, 88.0f, kSize, kSize, 0.0f));
    _video = _sprites.back().get();
    _video->SetHotSpot(kSize / 2, kSize / 2);
  }

  CSprite& faded = sprite(88, 660);
  faded.AddEffect(std::make_shared<LoopingFade>());
  faded.PlayEffect(0);
  _faded = &faded;

  // Labels.
  LabelStyle style;
  style.height = 28.0f;
  style.color = 0xFFFFFFFF;
  const float anchor_x = 760.0f;
  const char* words[3] = {"Left", "Centre", "Right"};
  const int aligns[3] = {alignment::LEFT, alignment::CENTER, alignment::RIGHT};
  // All three share the anchor and have zero width, so alignment alone decides on which side of x
  // = 760 the text falls; Render's grey line marks that x.
  for (int i = 0; i < 3; ++i) {
    style.h_align = aligns[i];
    _labels.push_back(std::make_unique<CLabel>("", style, anchor_x, 200.0f + 40.0f * i, 0.0f, 0.0f, 0.0f));
    _labels.back()->SetText(words[i]);
  }

  // The loop left RIGHT in the shared style.
  style.h_align = alignment::LEFT;
  style.height = 26.0f;
  style.color = 0xFF00FF00;
  // The white texture takes its colour from SetColor. The panel reaches 10 pixels beyond the
  // paragraph on each side and stays out of _sprites so that Render can put it beneath them.
  _panel = std::make_unique<CSprite>(blank, core::rect(0, 0, 2, 2), 40.0f, 200.0f, 420.0f, 200.0f, 0.0f);
  _panel->SetColor(0xFF203060);
  _labels.push_back(std::make_unique<CLabel>("paragraph", style, 50.0f, 210.0f, 400.0f, 180.0f, 0.0f));

  style = LabelStyle();
  style.height = 40.0f;
  style.color = 0xFFFFFF00;
  style.shadow = true;
  style.shadow_color = 0xFFFF00FF;
  style.shadow_offset = core::vec2(4.0f, 4.0f);
  _labels.push_back(std::make_unique<CLabel>("", style, 560.0f, 360.0f, 0.0f, 0.0f, 0.0f));
  _labels.back()->SetText("Shadowed");
  _shadowed = _labels.back().get();

  style = LabelStyle();
  style.height = 32.0f;
  style.color = 0xFF00FFFF;
  _labels.push_back(std::make_unique<CLabel>("", style, 560.0f, 460.0f, 0.0f, 0.0f, 0.0f));
  _labels.back()->SetText("Frame %d");
  _counter = _labels.back().get();
  _counter->SetIntParam(0);
  return true;
}

void ObjectsScene::Update(float dt) {
  ++_frames;
  for (const auto& sprite : _sprites) sprite->Update(dt);
  // Set before the labels update, so they are updated with this frame's number already in place.
  _counter->SetIntParam(_frames);
  for (const auto& label : _labels) label->Update(dt);
}

void ObjectsScene::Render(IGraphics& graphics) {
  BatchLine line;
  line.x0 = line.x1 = 760.0f;
  line.y0 = 190.0f;
  line.y1 = 330.0f;
  line.colour = 0xFF808080;
  _panel->Render();
  for (const auto& sprite : _sprites) sprite->Render();
  for (const auto& label : _labels) label->Render();
  graphics.DrawLine(line);
}

int ObjectsScene::StripFrame() const { return _strip->GetAnimationFrame(); }

// The blended colours fit a background of 0x101010: half of FF plus half of 10 rounds to 88, and
// 0.6 of FF plus 0.4 of 10 gives 9F. The faded sprite is probed only at multiples of 60 frames
// because its colour differs in between.
std::vector<ObjectsProbe> ObjectsScene::Probes() {
  std::vector<ObjectsProbe> probes;
  // Quadrant centres of a 96-pixel sprite centred at (x, y): 24 pixels in from it.
  const auto quadrants = [&](int x, int y, const int order[4], const char* what) {
    const int dx[4] = {-24, 24, -24, 24}, dy[4] = {-24, -24, 24, 24};
    // order[q] is the original quarter now seen at place q: flipped horizontally, place 0 shows
    // quarter 1, green.
    for (int q = 0; q < 4; ++q)
      probes.push_back(
          {x + dx[q], y + dy[q], kQuadrants[order[q]], 8, std::string(what) + " quadrant " + std::to_string(q)});
  };
  const int normal[4] = {0, 1, 2, 3}, flip_h[4] = {1, 0, 3, 2}, flip_v[4] = {2, 3, 0, 1};
  // Turned 90 degrees clockwise (y down): the top-left quarter goes to the top right.
  const int turned[4] = {2, 0, 3, 1};
  quadrants(88, 88, normal, "normal");
  quadrants(208, 88, flip_h, "flipped h");
  quadrants(328, 88, flip_v, "flipped v");
  quadrants(448, 88, turned, "turned 90");
  // Half transparent over the dark background: half of each colour, rounded.
  probes.push_back({568 - 24, 88 - 24, 0x880808, 12, "half transparent red over the background"});
  probes.push_back({808, 88, kStripColours[StripFrame()], 8, "strip frame " + std::to_string(StripFrame())});
  // The fading sprite at transparency 0.4 after whole seconds: 0.6 of red over the background.
  if (_frames % 60 == 0) probes.push_back({88 - 24, 660 - 24, 0x9F0606, 12, "faded sprite's red at 0.4"});
  if (_video) {
    // The clip is red above blue; the video shows the right way up.
    probes.push_back({928, 88 - 30, 0xFF0000, 40, "video top"});
    probes.push_back({928, 88 + 30, 0x0000FF, 40, "video bottom"});
  }
  return probes;
}

// Where each glyph's pixels fall is not predicted, so these ask only for some pixel of the colour
// inside a rectangle. The last rectangle is the panel's: 40 + 420 = 460 and 200 + 200 = 400.
std::vector<ObjectsArea> ObjectsScene::Areas() {
  return {{_shadowed->GetBounds(), 0xFFFF00, "shadowed label's text"},
          {_shadowed->GetBounds(), 0xFF00FF, "shadowed label's shadow"},
          {_counter->GetBounds(), 0x00FFFF, "counter label's text"},
          {core::rect(40, 200, 460, 400), 0x00FF00, "paragraph text in its box"}};
}

}  // namespace zant::demo
