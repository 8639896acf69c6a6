// The layered picture read from XML over a fixture sprite cache, locale and particles
// system, on the recording device.
#include "gui/CPicture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "PictureFixture.h"
#include "objects/AEffect.h"
#include "objects/CGfxObjectContainer.h"
#include "objects/CLabel.h"
#include "objects/CScrollEffect.h"
#include "objects/CSprite.h"
#include "objects/CTransformEffect.h"
#include "objects/IEffectObserver.h"
#include "support/XmlText.h"

namespace zant::test {
namespace {

// Does nothing with events. The tests only compare its address with what GetObserver returns.
class NullObserver : public IEffectObserver {
public:
  void OnEffectEvent(int, const core::variant&, const core::variant&) override {}
};

class PictureTest : public PictureFixture {
protected:
  // Wraps the body in a Picture root without attributes, so the widget's own position stays out of
  // the way; a test that needs left and top builds its picture directly. An empty body gives a
  // picture without layers.
  std::shared_ptr<CPicture> Make(const std::string& body, IEffectObserver* observer = nullptr) {
    return std::make_shared<CPicture>(XmlRoot("<Picture>" + body + "</Picture>"), observer);
  }
  // The layer index is checked by at(), which throws and so fails the test when the layer is not
  // there.
  static std::shared_ptr<AGfxObject> Item(const CPicture& picture, size_t layer, size_t item) {
    return picture.GetLayers().at(layer)->GetChild(item);
  }
};

// A transformation that plays (AUTOSTART) or waits, and one that holds transparency t.
std::string Fade(float t, const char* mode = "LOOP AUTOSTART") {
  // Both points carry the same alpha, so the transparency is t at whatever moment it is read:
  // Fade(0.5f) writes 0.500000 at t 0 and at t 1. Pass a mode without AUTOSTART to get a
  // transformation that is attached but not playing.
  return std::string("<Transformation duration=\"1\" ani_mode=\"") + mode + "\"><Transparency><Point t=\"0\" alpha=\"" +
         std::to_string(t) + "\"/><Point t=\"1\" alpha=\"" + std::to_string(t) + "\"/></Transparency></Transformation>";
}

TEST_F(PictureTest, BuildsOneItemOfEachTypeAndSkipsAnUnknownEmitter) {
  auto picture = Make(
      "<Layer>"
      "<Item type=\"sprite\" alias=\"box\" offset=\"10 20\" width=\"32\" height=\"24\" angle=\"15\"/>"
      "<Item type=\"emitter\" alias=\"sparks\" offset=\"5 6\"/>"
      "<Item type=\"label\" alias=\"title\" string=\"greeting\" offset=\"7 8\"/>"
      "<Item type=\"emitter\" alias=\"nothing\" offset=\"1 1\"/>"
      "</Layer>");
  ASSERT_EQ(1u, picture->GetLayers().size());
  const auto& layer = picture->GetLayers()[0];
  EXPECT_TRUE(layer->IsTransformingChildren());
  EXPECT_FALSE(layer->IsRenderToTarget());
  EXPECT_EQ(core::vec2(0, 0), layer->GetPosition());
  // Four items are described, but the particles system does not know the emitter "nothing" and
  // returns null for it. The item leaves no gap among the children.
  ASSERT_EQ(3u, layer->GetChildCount());

  auto sprite = std::dynamic_pointer_cast<CSprite>(Item(*picture, 0, 0));
  ASSERT_TRUE(sprite);
  EXPECT_EQ(core::vec2(10, 20), sprite->GetPosition());
  EXPECT_EQ(core::vec2(32, 24), sprite->GetSize());
  EXPECT_FLOAT_EQ(15.0f, sprite->GetAngle());

  auto emitter = std::dynamic_pointer_cast<PictureEmitter>(Item(*picture, 0, 1));
  ASSERT_TRUE(emitter);
  EXPECT_EQ("sparks", emitter->GetAlias());
  EXPECT_EQ(core::vec2(5, 6), emitter->GetPosition());
  EXPECT_TRUE(emitter->started);
  // The item has no loop attribute, so SetLoop must not be called at all. An empty list tells this
  // apart from a call with false.
  EXPECT_TRUE(emitter->loop_calls.empty());

  auto label = std::dynamic_pointer_cast<CLabel>(Item(*picture, 0, 2));
  ASSERT_TRUE(label);
  // The label's alias is the string key, while the item's alias "title" picks the style, whose
  // height is the 20 checked next.
  EXPECT_EQ("greeting", label->GetAlias());
  EXPECT_FLOAT_EQ(20.0f, label->GetStyle().height);
  EXPECT_EQ(core::vec2(7, 8), label->GetPosition());

  // Each item must point back to its own layer, through which the layer's position, scale and
  // transparency reach it.
  for (const auto& item : layer->GetChildren()) EXPECT_EQ(layer.get(), item->GetPostEffecter());
}

TEST_F(PictureTest, AnAnimatedSpriteStartsItsAnimation) {
  auto picture = Make("<Layer><Item type=\"sprite\" alias=\"blink\"/><Item type=\"sprite\" alias=\"box\"/></Layer>");
  auto blink = std::dynamic_pointer_cast<CSprite>(Item(*picture, 0, 0));
  ASSERT_TRUE(blink && blink->HasAnimation());
  // The fixture gives "blink" two frames and a looping mode, while "box" has no frames. The
  // animation has to run right after loading, before any update.
  EXPECT_TRUE(blink->IsAnimationPlaying());
  // Width and height 0 keep the description's size.
  EXPECT_EQ(core::vec2(16, 8), Item(*picture, 0, 1)->GetSize());
}

// Each row is a small document with a check of the picture made from it. To add a case, add a row;
// the loop at the end builds a fresh picture for each one.
TEST_F(PictureTest, EdgeCasesOfTheDescription) {
  struct Row {
    const char* name;
    std::string body;
    // Fatal assertions inside a check return only from that lambda, so the remaining rows still
    // run.
    std::function<void(CPicture&)> check;
  };
  const Row rows[] = {
      {"a type in another case is skipped", "<Layer><Item type=\"Sprite\" alias=\"box\"/></Layer>",
       [](CPicture& p) { EXPECT_EQ(0u, p.GetLayers().at(0)->GetChildCount()); }},
      {"an item without alias and style is skipped, whatever its type",
       "<Layer><Item type=\"sprite\"/><Item type=\"label\" string=\"a\"/><Item type=\"emitter\"/></Layer>",
       [](CPicture& p) { EXPECT_EQ(0u, p.GetLayers().at(0)->GetChildCount()); }},
      {"a layer without items is still a layer", "<Layer/><Layer></Layer>",
       [](CPicture& p) { EXPECT_EQ(2u, p.GetLayers().size()); }},
      {"a label's style comes from alias, else style; its text only from string",
       "<Layer><Item type=\"label\" alias=\"title\" style=\"small\" string=\"one\"/>"
       "<Item type=\"label\" style=\"small\" string=\"two\"/><Item type=\"label\" style=\"small\"/></Layer>",
       [](CPicture& p) {
         ASSERT_EQ(3u, p.GetLayers().at(0)->GetChildCount());
         auto first = std::dynamic_pointer_cast<CLabel>(Item(p, 0, 0));
         auto second = std::dynamic_pointer_cast<CLabel>(Item(p, 0, 1));
         auto third = std::dynamic_pointer_cast<CLabel>(Item(p, 0, 2));
         EXPECT_FLOAT_EQ(20.0f, first->GetStyle().height);
         EXPECT_EQ("one", first->GetAlias());
         EXPECT_FLOAT_EQ(9.0f, second->GetStyle().height);
         EXPECT_EQ("two", second->GetAlias());
         // Without a string attribute the key stays empty. The style name "small" must not slip in
         // as the text.
         EXPECT_EQ("", third->GetAlias());
       }},
      {"an unknown style gives the default", "<Layer><Item type=\"label\" alias=\"nobody\"/></Layer>",
       [](CPicture& p) {
         EXPECT_FLOAT_EQ(12.0f, std::dynamic_pointer_cast<CLabel>(Item(p, 0, 0))->GetStyle().height);
       }},
      {"loop present as true, as false, and absent",
       "<Layer><Item type=\"emitter\" alias=\"sparks\" loop=\"true\"/>"
       "<Item type=\"emitter\" alias=\"sparks\" loop=\"false\"/><Item type=\"emitter\" alias=\"smoke\"/></Layer>",
       [this](CPicture&) {
         // Reads the emitters from the fixture and not from the picture, hence the captured this.
         // The count of 3 holds only because the loop clears the list before each row.
         ASSERT_EQ(3u, particles.made.size());
         EXPECT_EQ(std::vector<bool>{true}, particles.made[0]->loop_calls);
         EXPECT_EQ(std::vector<bool>{false}, particles.made[1]->loop_calls);
         EXPECT_TRUE(particles.made[2]->loop_calls.empty());
       }},
      {"one scale number serves both axes; two set each; a malformed one is not applied",
       "<Layer><Item type=\"sprite\" alias=\"box\" scale=\"0.5\"/><Item type=\"sprite\" alias=\"box\" scale=\"0.5 "
       "-1\"/>"
       "<Item type=\"sprite\" alias=\"box\" scale=\"big\"/></Layer>",
       [](CPicture& p) {
         EXPECT_EQ(core::vec2(0.5f, 0.5f), Item(p, 0, 0)->GetScale());
         EXPECT_EQ(core::vec2(0.5f, -1.0f), Item(p, 0, 1)->GetScale());
         // The box is 16 by 8. Scale 0.5 enlarges the width by half to 24, and scale -1 halves the
         // height to 4, so 0 is the unscaled value and negative numbers shrink.
         EXPECT_EQ(core::vec2(24, 4), Item(p, 0, 1)->GetSize());
         EXPECT_EQ(core::vec2(0, 0), Item(p, 0, 2)->GetScale());
       }},
      {"three transformations fill the item: neither scroll is attached, nothing starts",
       "<Layer><Scrolling speed=\"10 0\"/><Item type=\"sprite\" alias=\"box\">" + Fade(0.1f, "LOOP") +
           Fade(0.2f, "LOOP") + Fade(0.3f, "LOOP") + "<Scrolling speed=\"5 0\"/></Item></Layer>",
       [](CPicture& p) {
         auto item = Item(p, 0, 0);
         // Five effects are described for this sprite: three transformations, its own scroll and
         // the layer's scroll. The transformations take the three places, and being LOOP without
         // AUTOSTART they leave the playing count at 0.
         EXPECT_EQ(3u, item->GetEffectCount());
         EXPECT_EQ(0u, item->GetPlayingEffectCount());
         for (int i = 0; i < 3; ++i) EXPECT_TRUE(std::dynamic_pointer_cast<CTransformEffect>(item->GetEffect(i)));
       }},
      {"an item's transformation does not reach its layer",
       "<Layer><Item type=\"sprite\" alias=\"box\">" + Fade(0.5f) + "</Item></Layer>",
       [](CPicture& p) {
         EXPECT_EQ(0u, p.GetLayers().at(0)->GetEffectCount());
         EXPECT_EQ(1u, Item(p, 0, 0)->GetEffectCount());
       }},
      {"transformations play as their mode says",
       "<Layer>" + Fade(0.5f) + Fade(0.25f, "LOOP") + "<Item type=\"sprite\" alias=\"box\"/></Layer>",
       [](CPicture& p) {
         const auto& layer = p.GetLayers().at(0);
         EXPECT_EQ(2u, layer->GetEffectCount());
         EXPECT_TRUE(layer->IsEffectPlaying(0));
         EXPECT_FALSE(layer->IsEffectPlaying(1));
         // The value comes from the playing transformation. The waiting one, which would give
         // 0.25, has no say.
         EXPECT_NEAR(0.5f, layer->GetTransparency(), 1e-4f);
       }},
      {"an item's own scroll and its layer's both run",
       "<Layer><Scrolling speed=\"10 0\" rect=\"0 0 1000 1000\"/><Item type=\"sprite\" alias=\"box\">"
       "<Scrolling speed=\"0 5\" rect=\"0 0 1000 1000\"/></Item></Layer>",
       [](CPicture& p) {
         auto item = Item(p, 0, 0);
         EXPECT_EQ(2u, item->GetPlayingEffectCount());
         // One second moves the item 10 along x by the layer's scroll and 5 along y by its own.
         // Neither overwrites the other's axis.
         p.Update(1.0f);
         EXPECT_NEAR(10.0f, item->GetX(), 1e-4f);
         EXPECT_NEAR(5.0f, item->GetY(), 1e-4f);
       }},
      {"a picture without layers answers zeros", "",
       [](CPicture& p) {
         EXPECT_TRUE(p.GetLayers().empty());
         EXPECT_EQ(0.0f, p.GetLayersTransparency());
         // Zero is also the neutral scale, so a caller cannot tell a picture without layers from
         // one whose first layer is unscaled.
         EXPECT_EQ(core::vec2(0, 0), p.GetLayersScale());
         EXPECT_EQ(core::vec2(0, 0), p.GetLayersOrigin());
       }},
      {"only direct Layer children count",
       "<Group><Layer><Item type=\"sprite\" alias=\"box\"/></Layer></Group><Layer/>",
       [](CPicture& p) {
         ASSERT_EQ(1u, p.GetLayers().size());
         // The layer inside Group holds a sprite and the direct one is empty, so a child count of
         // 0 shows which of the two was read.
         EXPECT_EQ(0u, p.GetLayers()[0]->GetChildCount());
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The rows share one fixture. Emitters from earlier rows would otherwise shift the indices
    // that the loop row checks.
    particles.made.clear();
    auto picture = Make(row.body);
    row.check(*picture);
  }
}

TEST_F(PictureTest, ALayersScrollGivesEveryItemItsOwnCopyFromItsStartPosition) {
  auto picture = Make(
      "<Layer><Scrolling speed=\"10 0\" start_pos=\"100 7\" rect=\"0 0 1000 100\"/>"
      "<Item type=\"sprite\" alias=\"box\" offset=\"1 2\"/><Item type=\"sprite\" alias=\"box\" offset=\"30 40\"/>"
      "</Layer>");
  const auto& layer = picture->GetLayers().at(0);
  // The layer hands its scroll down and keeps none itself. Were it to run the scroll too, the
  // items would move twice.
  EXPECT_EQ(0u, layer->GetEffectCount());
  auto first = Item(*picture, 0, 0);
  auto second = Item(*picture, 0, 1);
  ASSERT_EQ(1u, first->GetPlayingEffectCount());
  ASSERT_EQ(1u, second->GetPlayingEffectCount());
  EXPECT_NE(first->GetEffect(0), second->GetEffect(0));
  // The start position is added to each item's offset: 1 + 100 and 2 + 7 for the first, 30 + 100
  // and 40 + 7 for the second. This holds before any update.
  EXPECT_EQ(core::vec2(101, 9), first->GetPosition());
  EXPECT_EQ(core::vec2(130, 47), second->GetPosition());
  picture->Update(0.5f);
  // Half a second at speed 10 adds 5 to each x: 101 becomes 106 and 130 becomes 135.
  EXPECT_NEAR(106.0f, first->GetX(), 1e-4f);
  EXPECT_NEAR(135.0f, second->GetX(), 1e-4f);

  // An item added later by other code gets none.
  auto late = std::make_shared<CSprite>(sprites.GetSprite("box"), 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
  // Code that adds an item by hand sets this link itself, as the test does here before AddChild.
  late->SetPostEffecter(layer.get());
  layer->AddChild(late);
  picture->Update(0.5f);
  EXPECT_EQ(0u, late->GetEffectCount());
  EXPECT_EQ(core::vec2(0, 0), late->GetPosition());
}

TEST_F(PictureTest, TheObserverReachesTheItemsNotTheLayersAndNotASecondLoad) {
  // Declared before the picture so that it outlives it, since the items keep a plain pointer to
  // it.
  NullObserver observer;
  auto picture =
      Make("<Layer><Item type=\"sprite\" alias=\"box\"/><Item type=\"emitter\" alias=\"sparks\"/></Layer>", &observer);
  EXPECT_EQ(&observer, Item(*picture, 0, 0)->GetObserver());
  EXPECT_EQ(&observer, Item(*picture, 0, 1)->GetObserver());
  EXPECT_EQ(nullptr, picture->GetLayers()[0]->GetObserver());

  // A weak pointer watches the item without keeping it alive, so its expiry shows that Load let go
  // of the old layers and their items.
  std::weak_ptr<AGfxObject> old_item = Item(*picture, 0, 0);
  picture->Load(XmlRoot("<Picture><Layer><Item type=\"sprite\" alias=\"box\"/></Layer><Layer/></Picture>"));
  EXPECT_TRUE(old_item.expired());
  ASSERT_EQ(2u, picture->GetLayers().size());
  // Load does not carry the constructor's observer over to the new items. A caller that reloads
  // must call SetObserver again, which reaches the items present at that moment.
  EXPECT_EQ(nullptr, Item(*picture, 0, 0)->GetObserver());
  picture->SetObserver(&observer);
  EXPECT_EQ(&observer, Item(*picture, 0, 0)->GetObserver());
}

TEST_F(PictureTest, LayerOperationsActOnEveryLayerAndTheGettersReadTheFirst) {
  auto picture = Make(
      "<Layer><Item type=\"sprite\" alias=\"box\" offset=\"10 0\"/></Layer>"
      "<Layer><Item type=\"sprite\" alias=\"box\" offset=\"20 0\"/><Item type=\"sprite\" alias=\"box\"/></Layer>");
  // The callback runs once for each layer with the value given here. The getters further down
  // answer from the first layer alone.
  picture->ApplyToLayers([](AGfxObject& o, float t) { o.SetTransparency(t); }, 0.5f);
  picture->ApplyToLayersXY([](AGfxObject& o, float x, float y) { o.SetScale(x, y); }, 1.0f, 1.0f);
  picture->SetLayersOrigin(10, 0);
  picture->SetRenderToTarget(true);
  for (const auto& layer : picture->GetLayers()) {
    EXPECT_FLOAT_EQ(0.5f, layer->GetTransparency());
    EXPECT_EQ(core::vec2(1, 1), layer->GetScale());
    EXPECT_EQ(core::vec2(10, 0), layer->GetOrigin());
    EXPECT_TRUE(layer->IsRenderToTarget());
  }
  EXPECT_FLOAT_EQ(0.5f, picture->GetLayersTransparency());
  EXPECT_EQ(core::vec2(1, 1), picture->GetLayersScale());
  EXPECT_EQ(core::vec2(10, 0), picture->GetLayersOrigin());
  // Zoom 1 about the origin doubles distances from it.
  EXPECT_NEAR(0.0f, Item(*picture, 0, 0)->GetX(), 1e-4f);
  // An item ends up at (x - origin) * 2, measured from the layer's position of 0. With origin 10,
  // x = 10 gives 0, x = 20 gives 20 and x = 0 gives -20.
  EXPECT_NEAR(20.0f, Item(*picture, 1, 0)->GetX(), 1e-4f);
  EXPECT_NEAR(-20.0f, Item(*picture, 1, 1)->GetX(), 1e-4f);
  // The item's own transparency was never set. It reports the 0.5 of its layer.
  EXPECT_FLOAT_EQ(0.5f, Item(*picture, 0, 0)->GetTransparency());

  picture->Update(1.0f / 60.0f);
  // Both layers were asked to render to a target, yet the one with a single item draws directly.
  // Only the layer with two items goes through a target.
  EXPECT_EQ(CGfxObjectContainer::render_direct, picture->GetLayers()[0]->GetRenderMode());
  EXPECT_EQ(CGfxObjectContainer::render_target, picture->GetLayers()[1]->GetRenderMode());
}

TEST_F(PictureTest, TheWidgetsPositionReachesTheLayersOnlyWhenItMoves) {
  auto picture = Make("<Layer><Item type=\"sprite\" alias=\"box\" offset=\"3 4\"/></Layer><Layer/>");
  // Built without Make because the root needs left and top. The checks below show that a position
  // read from the XML leaves the layer at 0 and the item at its bare offset.
  auto positioned = std::make_shared<CPicture>(
      XmlRoot("<Picture left=\"40\" top=\"30\"><Layer><Item type=\"sprite\" alias=\"box\" offset=\"3 4\"/></Layer>"
              "</Picture>"),
      nullptr);
  EXPECT_EQ(core::vec2(0, 0), positioned->GetLayers()[0]->GetPosition());
  EXPECT_EQ(core::vec2(3, 4), Item(*positioned, 0, 0)->GetPosition());

  picture->SetPosition(100, 50);
  EXPECT_EQ(100.0f, picture->GetX());
  for (const auto& layer : picture->GetLayers()) EXPECT_EQ(core::vec2(100, 50), layer->GetPosition());
  EXPECT_EQ(core::vec2(103, 54), Item(*picture, 0, 0)->GetPosition());
  // The item already moved with SetPosition, 3 + 100 and 4 + 50. The update must not add the
  // layer's shift a second time.
  picture->Update(0.1f);
  EXPECT_EQ(core::vec2(103, 54), Item(*picture, 0, 0)->GetPosition());
}

TEST_F(PictureTest, UpdatesAndDrawsItsLayersInOrderWhileOpen) {
  auto picture = Make(
      "<Layer><Item type=\"sprite\" alias=\"box\"/></Layer><Layer><Item type=\"sprite\" alias=\"box\" "
      "offset=\"50 0\"/></Layer>");
  // Forgets what the device was told while the picture was built, so only the drawing below is
  // counted.
  headless.device().ClearCalls();
  IGraphics& g = headless.graphics();
  g.BeginScene(nullptr);
  picture->Render();
  g.EndScene();
  const auto draws = headless.device().CallsOf<platform::DrawIndexedPrimitiveCall>();
  // Both sprites use the same texture, so they arrive as one batched draw. It is read only after
  // EndScene, by which time the batch has been sent.
  ASSERT_EQ(1u, draws.size());
  const auto vertices = platform::DecodeVertices(draws[0].drawn);
  // Two quads of six vertices each, so vertices 0 and 6 begin the first and the second quad. The
  // second sprite stands 50 to the right, which makes a gap of more than 40 a clear sign of the
  // order.
  ASSERT_EQ(12u, vertices.size());
  // The first layer first.
  EXPECT_LT(vertices[0].x + 40.0f, vertices[6].x);
}

}  // namespace
}  // namespace zant::test
