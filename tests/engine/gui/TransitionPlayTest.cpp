// Random documents of the transition, effect and dialog formats played for a few hundred
// headless frames with random opens, closes, reversals, holds and hints, on the real
// graphics device over the recording back end: nothing it is given or draws may hold a
// non-finite number. ZANT_TRANSITION_SEEDS=N plays more documents.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>

#include "DialogTestSupport.h"
#include "TransitionDocuments.h"
#include "gui/CGuiDialogEx.h"
#include "kernel/IGraphics.h"
#include "kernel/ITexture.h"
#include "kernel/kernel.h"
#include "objects/CGfxTransformer.h"
#include "objects/CSprite.h"
#include "objects/CTransformEffect.h"
#include "support/FiniteDeviceCalls.h"
#include "support/ScopedHeadlessGraphics.h"
#include "support/XmlText.h"
#include "xml/CXmlNodeList.h"

namespace zant::test {
namespace {

TEST(TransitionPlayTest, RandomDocumentsPlayWithFiniteDrawing) {
  // Declared first and so destroyed last, after the texture, the dialogs and the sprites that use
  // the device.
  ScopedHeadlessGraphics headless;
  DialogWorld world(false);
  texture_ptr texture = kernel::graphics->CreateTexture(8, 8);
  const unsigned seeds = TransitionSeedCount(6);
  const char* const hint_ids[] = {"A", "B", "", "nothing"};
  for (unsigned seed = 1; seed <= seeds; ++seed) {
    SCOPED_TRACE(seed);
    // A second generator with a seed of its own, so the choice of actions does not retrace the
    // draws that made the document.
    std::mt19937 random(seed * 7919u);
    const std::string document = RandomTransitionDocument(seed);
    const CXmlNode root = XmlRoot(document);
    auto dialog = std::make_shared<CGuiDialogEx>(root, nullptr, AWidget::Closed);
    CGfxTransformer transformer(root.GetNode("Transformation").IsValid() ? root.GetNode("Transformation") : root);
    CSprite sprite(texture, core::rect(0, 0, 8, 8), 100, 100, 8, 8, 0);
    const CXmlNodeList children = root.GetNodes("*");
    // At most the first three children become sprite effects, whatever element they are. An effect
    // is played only when AddEffect takes it, which a non-negative answer shows.
    for (unsigned i = 0; i < children.GetCount() && i < 3; ++i) {
      auto effect = std::make_shared<CTransformEffect>(children.GetNode(i), nullptr);
      if (sprite.AddEffect(effect) >= 0) effect->Play();
    }
    // Action 4 may have left the time at 0 at the end of the previous document.
    world.loop->frame_time = 1.0f / 60.0f;
    for (int frame = 0; frame < 300; ++frame) {
      // Eleven of the fourteen values act; the other three let the frame pass undisturbed.
      switch (random() % 14) {
        case 0:
          dialog->Open();
          break;
        case 1:
          dialog->Close();
          break;
        case 2:
          // The cast picks the Close that AWidget declares, where the case above uses the one
          // found in CGuiDialogEx.
          static_cast<AWidget&>(*dialog).Close();
          break;
        case 3:
          static_cast<AWidget&>(*dialog).Open();
          break;
        case 4:
          // Switches between a held frame of 0 seconds and a normal one of 1/60.
          world.loop->frame_time = world.loop->frame_time > 0.0f ? 0.0f : 1.0f / 60.0f;
          break;
        case 5:
          if (dialog->GetOpeningTransformation()) dialog->GetOpeningTransformation()->Reverse();
          break;
        case 6:
          transformer.Start(random() % 2 == 0);
          break;
        case 7:
          transformer.Reverse();
          break;
        case 8:
          dialog->GetHinter().ShowHint(hint_ids[random() % 4]);
          break;
        case 9:
          dialog->OnMouseLeave(dialog->GetChildCount() > 0 ? dialog->GetChild(0).get() : nullptr);
          break;
        case 10:
          // The index is 0 to 2 however many effects were added, so it may name one the sprite
          // does not have.
          sprite.PlayEffect(static_cast<int>(random() % 3));
          break;
        default:
          break;
      }
      const float dt = world.loop->frame_time;
      dialog->Update(dt);
      // About one frame in twenty jumps half a second here, and one in thirty jumps two seconds
      // for the sprite, so a single step can pass several keys.
      transformer.Advance(random() % 20 == 0 ? 0.5f : dt);
      sprite.Update(random() % 30 == 0 ? 2.0f : dt);
      IGraphics& graphics = *kernel::graphics.Get();
      graphics.BeginScene(nullptr);
      dialog->Render();
      // Only the sprite is drawn between Apply and Restore; the dialog is drawn before the
      // transformer takes effect.
      transformer.Apply();
      sprite.Render();
      transformer.Restore();
      graphics.EndScene();
    }
    // HasFailure covers the whole test and stays true once set. Comparing it before and after
    // prints the document that brought the first failure, not each one after it.
    const bool failed_before = ::testing::Test::HasFailure();
    ExpectFiniteDeviceCalls(headless.device());
    if (!failed_before && ::testing::Test::HasFailure()) ADD_FAILURE() << "the document: " << document;
    // Keeps the next check to the calls of its own document.
    headless.device().ClearCalls();
  }
}

}  // namespace
}  // namespace zant::test
