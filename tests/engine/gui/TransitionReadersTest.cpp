// The readers of the transition, effect and dialog formats on random documents with
// hostile values: each document is read as a transform effect, a transformer and a
// dialog with hints, whole and element by element. Run under the sanitizers too.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "DialogTestSupport.h"
#include "TransitionDocuments.h"
#include "gui/CGuiDialogEx.h"
#include "objects/CGfxTransformer.h"
#include "objects/CTransformEffect.h"
#include "support/XmlText.h"
#include "xml/CXmlNodeList.h"

namespace zant::test {
namespace {

TEST(TransitionReadersTest, RandomDocumentsReadWithoutHarm) {
  DialogWorld world;
  const unsigned seeds = TransitionSeedCount(300);
  for (unsigned seed = 1; seed <= seeds; ++seed) {
    SCOPED_TRACE(seed);
    const CXmlNode root = XmlRoot(RandomTransitionDocument(seed));
    ASSERT_TRUE(root.IsValid());
    CTransformEffect whole(root, nullptr);
    CGfxTransformer transformer(root);
    const CXmlNodeList children = root.GetNodes("*");
    for (unsigned i = 0; i < children.GetCount(); ++i) {
      CTransformEffect effect(children.GetNode(i), nullptr);
      CGfxTransformer part(children.GetNode(i));
      EXPECT_TRUE(std::isfinite(effect.GetDuration()));
    }
    CGuiDialogEx dialog(root, nullptr, AWidget::Closed);
    dialog.GetHinter().ShowHint("A");
    dialog.GetHinter().ShowHint("");
  }
}

}  // namespace
}  // namespace zant::test
