// One-shot visuals played at a point and forgotten once they end: an animated sprite
// when the sprite cache knows the alias, else a particle emitter. The game field keeps
// one for the chips, tiles and bonuses; the time panel keeps another. A request may wait
// a delay first; it keeps the list busy while it waits. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace zant {
class AEmitter;
class CSprite;
}  // namespace zant

class CExplosionList {
public:
  CExplosionList();
  // Waiting requests go first, then the sprites, then the emitters.
  ~CExplosionList();
  CExplosionList(const CExplosionList&) = delete;
  CExplosionList& operator=(const CExplosionList&) = delete;

  // A non-zero scale is an emitter's signed zoom (1 twice the size, -1 half); sprites
  // keep their own size. An empty or unknown alias adds nothing. A positive delay, in
  // seconds, waits that long of the time steps Update is given.
  void Add(float x, float y, const std::string& alias, float scale = 0.0f, float delay = 0.0f);
  // Drops what has ended, then lets out the requests whose delay has run: they show
  // from this step and first advance on the next.
  void Update(float dt);
  void Render();
  // Something plays or waits.
  bool HasAny() const;
  // Everything vanishes at once, waiting requests too.
  void Clear();

  // Oldest first.
  const std::vector<std::shared_ptr<zant::CSprite>>& GetSprites() const { return _sprites; }
  const std::vector<std::shared_ptr<zant::AEmitter>>& GetEmitters() const { return _emitters; }
  size_t GetWaitingCount() const { return _waiting.size(); }

private:
  struct Waiting {
    float x;
    float y;
    std::string alias;
    float scale;
    float delay_left;
  };

  void AddNow(float x, float y, const std::string& alias, float scale);

  std::vector<std::shared_ptr<zant::CSprite>> _sprites;
  std::vector<std::shared_ptr<zant::AEmitter>> _emitters;
  std::vector<Waiting> _waiting;
};
