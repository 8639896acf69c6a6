// The world a layered picture is read in: the real graphics device on the recording back
// end, and a sprite cache, locale and particles system that know what a test gives them,
// published through resources::sprites, engine::locale and engine::particles.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "objects/AEmitter.h"
#include "resources/ISpriteCache.h"
#include "support/ScopedHeadlessGraphics.h"
#include "systems/ILocale.h"
#include "systems/IParticles.h"

namespace zant::test {

// Serves descriptions from a map that the fixture fills by hand. The script and purge calls do
// nothing, so loading or clearing never changes what a test has put in.
class PictureSprites final : public ISpriteCache {
public:
  unsigned LoadScript(const char*) override { return 0; }
  bool UnloadScript(unsigned) override { return false; }
  bool UnloadScript(const char*) override { return false; }
  void Clear() override {}
  bool Precache(const char*) override { return true; }
  bool PurgeUnused(const char*) override { return true; }
  bool PurgeUnusedTextures() override { return true; }
  using ISpriteCache::GetSprite;
  using ISpriteCache::HasSprite;
  const SpriteDesc& GetSprite(const char* alias) override;
  // Answers false for a missing or null alias, whereas GetSprite hides the miss by returning the
  // fallback.
  bool HasSprite(const char* alias) override { return alias != nullptr && sprites.count(alias) != 0; }

  std::map<std::string, SpriteDesc> sprites;
  SpriteDesc fallback;
};

class PictureLocale final : public ILocale {
public:
  void SetLocale(const locale_ptr&) override {}
  const FontData& GetFont(int) const override { return font; }
  const LabelStyle& GetStyle(const std::string& alias) const override;
  // Gives the same text for every key, so a test has to check a label's key through GetAlias and
  // not through its text.
  const std::string& GetString(const std::string&) const override { return text; }
  core::vec2 GetStringOffset(const std::string&) const override { return {}; }
  const LabelStyle& GetDefaultStyle() const override { return default_style; }
  void Reserved6(int) override {}

  std::map<std::string, LabelStyle> styles;
  LabelStyle default_style;
  FontData font;
  std::string text = "text";
};

// An emitter that keeps what it was told.
class PictureEmitter final : public AEmitter {
public:
  PictureEmitter(const std::string& alias, float x, float y) : AEmitter(alias, x, y) {}
  int GetType() const override { return 1; }
  void StopEmitting() override {}
  void Kill() override {}
  // Records only that it was started and drops the argument.
  void Start(bool) override { started = true; }
  bool IsEmitting() const override { return started; }
  // Keeps each call in order, so a test can tell "never called" from "called with false". IsLooped
  // answers from the last one.
  void SetLoop(bool on) override { loop_calls.push_back(on); }
  bool IsLooped() const override { return !loop_calls.empty() && loop_calls.back(); }
  bool IsPlaying() const override { return started; }
  // The copy takes over the recorded state but is not entered in PictureParticles::made.
  std::shared_ptr<AGfxObject> Clone() const override { return std::make_shared<PictureEmitter>(*this); }

  bool started = false;
  std::vector<bool> loop_calls;

protected:
  void OnUpdate(float) override {}
  void OnRender() override {}
};

class PictureParticles final : public IParticles {
public:
  using IParticles::CreateEmitter;
  std::shared_ptr<AEmitter> CreateEmitter(const char* name, float x, float y, bool start) override;

  // CreateEmitter returns null for a name not listed here.
  std::vector<std::string> known = {"sparks", "smoke"};
  std::vector<std::shared_ptr<PictureEmitter>> made;
};

class PictureFixture : public ::testing::Test {
protected:
  PictureFixture();
  ~PictureFixture() override;

  // Declared first, so the graphics device exists before the sprites receive their texture and is
  // destroyed after they have released it.
  ScopedHeadlessGraphics headless;
  PictureSprites sprites;
  PictureLocale locale;
  PictureParticles particles;

private:
  // The published pointers carry this flag's address, so it must stay valid until the destructor
  // has reset them.
  bool _alive = true;
};

}  // namespace zant::test
