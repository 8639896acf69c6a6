// The scenes of the engine frame benchmark, as one runnable: groups of objects made from
// the real content (sprites of the GUI atlas and the sample animations, labels of the
// locale's strings and styles, duplicates of the sample emitters), updated and drawn each
// frame. It counts the heap allocations each group makes after the warm-up.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "systems/IRunnable.h"

namespace zant {
class AEmitter;
class CLabel;
class CSprite;
}  // namespace zant

namespace zant::bench {

class FrameScene final : public IRunnable {
public:
  FrameScene();
  ~FrameScene() override;
  FrameScene(const FrameScene&) = delete;
  FrameScene& operator=(const FrameScene&) = delete;

  // Each answers false with the reason when the content lacks what it needs.
  bool AddSprites(int count, int animated, std::string* why);
  bool AddLabels(int steady, int changing, std::string* why);
  // Loops every emitter, so the scene stays as busy after the warm-up as during it.
  bool AddEmitters(int count, std::string* why);

  // Allocations from now on are counted, per group.
  void StartCounting();
  struct Allocations {
    long sprites = 0;
    long steady_labels = 0;
    long changing_labels = 0;
    long emitters = 0;
  };
  const Allocations& Counted() const { return _counted; }

  void ProcessInput(float) override {}
  bool Update(float dt) override;
  void Render() override;
  void Start() override {}
  void Stop() override {}
  bool OnActivate() override { return true; }
  bool OnDeactivate() override { return true; }
  bool OnClose() override { return true; }
  bool OnDeviceRestored() override { return true; }

private:
  std::vector<std::unique_ptr<CSprite>> _sprites;
  std::vector<std::unique_ptr<CLabel>> _steady;
  std::vector<std::unique_ptr<CLabel>> _changing;
  std::vector<std::shared_ptr<AEmitter>> _emitters;
  int _frame = 0;
  bool _counting = false;
  Allocations _counted;
};

}  // namespace zant::bench
