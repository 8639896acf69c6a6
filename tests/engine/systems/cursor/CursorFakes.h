// The cursor system's world for tests: a window whose activity and set-cursor callbacks
// the test holds, an input frame counter in front of the real input, a particles system
// answering recording emitters, a sprite and a cursor cache on plain maps, and a graphics
// device that records each sprite it draws. Every call lands in one list, in order.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "kernel/IInputInternal.h"
#include "resources/ICursorCache.h"
#include "resources/ISpriteCache.h"
#include "support/FakeParticles.h"
#include "support/StubEngineWindow.h"
#include "support/StubGraphics.h"

namespace zant::test {

class CursorWindow final : public StubEngineWindow {
public:
  explicit CursorWindow(CallList& calls) : _calls(calls) {}
  bool IsActive() const override { return active; }
  void SetCallback(int kind, WindowCallback callback) override;
  void OffCallback(int kind, WindowCallback callback) override;
  // Runs the callbacks of a kind as the window does; answers the last one's answer.
  bool Fire(int kind);
  int CallbackCount(int kind) const;

  bool active = true;

private:
  CallList& _calls;
  std::vector<std::pair<int, WindowCallback>> _callbacks;
};

// Counts the frames the cursor system starts, then starts them on the real input.
class CountingInput final : public IInputInternal {
public:
  CountingInput(CallList& calls, IInputInternal& real) : _calls(calls), _real(real) {}
  void Reacquire() override { _real.Reacquire(); }
  void BeginFrame() override;
  void EndFrame() override { _real.EndFrame(); }

private:
  CallList& _calls;
  IInputInternal& _real;
};

class FakeSpriteCache final : public ISpriteCache {
public:
  unsigned LoadScript(const char*) override { return 0; }
  bool UnloadScript(unsigned) override { return false; }
  bool UnloadScript(const char*) override { return false; }
  void Clear() override {}
  bool Precache(const char*) override { return true; }
  bool PurgeUnused(const char*) override { return true; }
  bool PurgeUnusedTextures() override { return true; }
  const SpriteDesc& GetSprite(const char* alias) override;
  using ISpriteCache::GetSprite;
  using ISpriteCache::HasSprite;
  bool HasSprite(const char* alias) override { return alias && sprites.count(alias) != 0; }

  std::map<std::string, SpriteDesc> sprites;
};

class FakeCursorCache final : public ICursorCache {
public:
  unsigned LoadScript(const char*) override { return 0; }
  bool UnloadScript(const char*) override { return false; }
  void Clear() override {}
  bool Precache(const char*) override { return true; }
  int PurgeUnused() override { return 0; }
  const CursorDesc& GetCursor(const char* alias) override;
  using ICursorCache::GetCursor;

  std::map<std::string, CursorDesc> cursors;
};

// Records "sprite.Draw(x,y)" with the quad's first corner for every sprite drawn.
class SpriteRecordingGraphics final : public StubGraphics {
public:
  explicit SpriteRecordingGraphics(CallList& calls) : _calls(calls) {}
  void DrawQuad(const SpriteQuad& quad) override;

private:
  CallList& _calls;
};

}  // namespace zant::test
