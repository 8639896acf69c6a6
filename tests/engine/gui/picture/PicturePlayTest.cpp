// Random picture documents played for a few hundred headless frames with random fades,
// render-to-target switches, moves, zooms and reloads, pictures destroyed in random order
// while the test holds some of their items: nothing the device is given may hold a
// non-finite number, and no more targets may live than layers. ZANT_TRANSITION_SEEDS=N
// plays more documents.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "../TransitionDocuments.h"
#include "PictureFixture.h"
#include "gui/CPicture.h"
#include "kernel/IGraphics.h"
#include "kernel/kernel.h"
#include "objects/CGfxObjectContainer.h"
#include "objects/CSprite.h"
#include "support/FiniteDeviceCalls.h"
#include "support/XmlText.h"

namespace zant::test {
namespace {

class PicturePlayTest : public PictureFixture {};

size_t LayersAlive(const std::vector<std::shared_ptr<CPicture>>& pictures) {
  size_t layers = 0;
  for (const auto& picture : pictures) layers += picture->GetLayers().size();
  return layers;
}

TEST_F(PicturePlayTest, RandomDocumentsPlayWithFiniteDrawingAndNoStrayTargets) {
  // Drawn last each frame, so the batch lets go of any target texture it drew.
  CSprite plain(sprites.GetSprite("box"), 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
  const int baseline = headless.device().LiveDefaultPoolObjects();
  const float values[] = {0.0f, 0.25f, 0.5f, 0.999f, 1.0f, 1.5f, -0.5f};
  const unsigned seeds = TransitionSeedCount(6);
  for (unsigned seed = 1; seed <= seeds; ++seed) {
    SCOPED_TRACE(seed);
    std::mt19937 random(seed * 104729u);
    const std::string document = RandomPictureDocument(seed);
    const CXmlNode root = XmlRoot(document);
    const CXmlNode other = XmlRoot(RandomPictureDocument(seed + 1000u));
    std::vector<std::shared_ptr<CPicture>> pictures;
    for (int i = 0; i < 3; ++i) pictures.push_back(std::make_shared<CPicture>(root, nullptr));
    std::vector<std::shared_ptr<AGfxObject>> held;
    headless.device().ClearCalls();
    bool bounded = true;
    for (int frame = 0; frame < 300 && !pictures.empty(); ++frame) {
      CPicture& picture = *pictures[random() % pictures.size()];
      const float value = values[random() % 7];
      switch (random() % 12) {
        case 0:
          picture.ApplyToLayers([](AGfxObject& o, float t) { o.SetTransparency(t); }, value);
          break;
        case 1:
          picture.SetRenderToTarget(random() % 2 == 0);
          break;
        case 2:
          picture.SetPosition(static_cast<float>(random() % 200) - 50.0f, value * 100.0f);
          break;
        case 3:
          picture.Load(random() % 2 == 0 ? root : other);
          break;
        case 4:
          picture.ApplyToLayersXY([](AGfxObject& o, float x, float y) { o.SetScale(x, y); }, value, -value);
          break;
        case 5:
          picture.SetLayersOrigin(value * 300.0f, 20.0f);
          break;
        case 6:
          if (!picture.GetLayers().empty()) {
            const auto& layer = picture.GetLayers()[random() % picture.GetLayers().size()];
            if (layer->GetChildCount() > 0) held.push_back(layer->GetChild(random() % layer->GetChildCount()));
          }
          break;
        case 7:
          if (random() % 4 == 0) pictures.erase(pictures.begin() + static_cast<long>(random() % pictures.size()));
          break;
        default:
          break;
      }
      const float dt = random() % 25 == 0 ? 0.5f : 1.0f / 60.0f;
      for (const auto& p : pictures) p->Update(dt);
      for (const auto& item : held) item->SetPosition(value, value, true);
      IGraphics& graphics = *kernel::graphics.Get();
      graphics.BeginScene(nullptr);
      for (const auto& p : pictures) p->Render();
      for (const auto& item : held) item->Render();
      plain.Render();
      graphics.EndScene();
      const int targets = headless.device().LiveDefaultPoolObjects() - baseline;
      if (targets > static_cast<int>(LayersAlive(pictures))) bounded = false;
    }
    EXPECT_TRUE(bounded) << "more targets than layers lived";
    // Items outliving their pictures still update and draw on their own.
    pictures.clear();
    for (const auto& item : held) item->Update(1.0f / 60.0f);
    const bool failed_before = ::testing::Test::HasFailure();
    ExpectFiniteDeviceCalls(headless.device());
    EXPECT_EQ(baseline, headless.device().LiveDefaultPoolObjects()) << "a target outlived its pictures";
    if (!failed_before && ::testing::Test::HasFailure()) ADD_FAILURE() << "the document: " << document;
  }
}

}  // namespace
}  // namespace zant::test
