// The page control: pages live beside it in its dialog, one is current and follows the
// control's open state; switching, wrapping, ids, flags passed on, and the missing page.
#include "ButtonFixture.h"
#include "core/crush_exception.h"
#include "gui/controls/CGuiPageControl.h"

namespace zant::test {
namespace {

// Builds one page control with three pages and follows it through switching, closing and opening
// again. The control keeps the index of the current page, while the pages are its siblings in the
// dialog and only the current one opens with it. MakePages gives each test a new control, and
// Opened joins the pages' open states into a text such as "010", so one comparison covers them
// all. The id "one" stands twice in the layout, which the lookup by id depends on.
const char* const kThreePages =
    R"(<Control type="PAGECONTROL" id="P" pages_offset="10 20">)"
    R"(<Page id="one" left="0" top="0" width="100" height="100"><Control type="IMAGE" id="i1" sprite="blue"/></Page>)"
    R"(<Page id="two" left="0" top="0" width="100" height="100"><Control type="IMAGE" id="i2" sprite="green"/></Page>)"
    R"(<Page id="one" left="0" top="0" width="100" height="100"><Control type="IMAGE" id="i3" sprite="red"/></Page>)"
    R"(</Control>)";

class PageControlTest : public ButtonTest {
protected:
  std::shared_ptr<CGuiPageControl> MakePages() { return Make<CGuiPageControl>(kThreePages); }
  // Which pages are opened, as "100" for the first only.
  static std::string Opened(const CGuiPageControl& pages) {
    std::string opened;
    for (int i = 0; i < pages.GetPageCount(); ++i) opened += pages.GetPage(i)->IsOpened() ? '1' : '0';
    return opened;
  }
};

TEST_F(PageControlTest, PagesAreSiblingsAndTheFirstIsOpened) {
  auto pages = MakePages();
  ASSERT_TRUE(pages);
  // The control itself and its three pages, all direct children of the dialog.
  EXPECT_EQ(4u, dialog->GetChildCount());
  EXPECT_EQ(3, pages->GetPageCount());
  EXPECT_EQ(0, pages->GetCurrentPageIndex());
  EXPECT_EQ("100", Opened(*pages));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(dialog.get(), static_cast<AWidget*>(pages->GetPage(i).get())->GetParent());
  // The page's own left of 0 plus the 10 from pages_offset.
  EXPECT_FLOAT_EQ(10.0f, pages->GetPage(0)->GetX());
  EXPECT_FLOAT_EQ(20.0f, pages->GetPage(0)->GetY());
  // The point is inside the first page, which starts at 10, 20, but the control takes no hits for
  // its pages.
  EXPECT_FALSE(pages->ContainsPoint(15, 25));
}

TEST_F(PageControlTest, SetPageIgnoresTheCurrentAndInvalidIndices) {
  auto pages = MakePages();
  // 0 is the current page, 3 is one past the last.
  for (int index : {0, -1, 3, 100}) {
    pages->SetPage(index);
    EXPECT_EQ(0, pages->GetCurrentPageIndex()) << index;
    EXPECT_EQ("100", Opened(*pages)) << index;
  }
  pages->SetPage("nobody");
  EXPECT_EQ(0, pages->GetCurrentPageIndex());
}

// While the control is closed, SetPage(2) changes the index but must open nothing, or a page would
// show without its control. Opening the control then opens page 2 and not page 1, which was open
// before.
TEST_F(PageControlTest, AnOpenedControlSwitchesPagesAClosedOneOnlyTheRecord) {
  auto pages = MakePages();
  pages->SetPage(1);
  EXPECT_EQ("010", Opened(*pages));
  pages->CloseNow();
  EXPECT_EQ("000", Opened(*pages));
  pages->SetPage(2);
  EXPECT_EQ(2, pages->GetCurrentPageIndex());
  EXPECT_EQ("000", Opened(*pages));
  pages->OpenNow();
  EXPECT_EQ("001", Opened(*pages));
  EXPECT_EQ(pages->GetPage(2), pages->GetCurrentPage());
}

TEST_F(PageControlTest, NextAndPrevWithAndWithoutWrap) {
  struct Step {
    bool next;
    bool wrap;
    int start;
    int expected;
  };
  const Step steps[] = {
      {true, false, 2, 2},  {true, true, 2, 0},  {true, false, 0, 1},
      {false, false, 0, 0}, {false, true, 0, 2}, {false, false, 2, 1},
  };
  auto pages = MakePages();
  for (const Step& step : steps) {
    // If the start is already the current page, this call changes nothing, so the steps do not
    // depend on their order.
    pages->SetPage(step.start);
    step.next ? pages->NextPage(step.wrap) : pages->PrevPage(step.wrap);
    EXPECT_EQ(step.expected, pages->GetCurrentPageIndex()) << step.next << step.wrap << step.start;
  }
}

// The id "one" belongs to pages 0 and 2, and the lookup gives 2.
TEST_F(PageControlTest, DuplicateIdsFindTheLaterPage) {
  auto pages = MakePages();
  EXPECT_EQ(2, pages->GetPageIndex("one"));
  EXPECT_EQ(pages->GetPage(2), pages->GetPage("one"));
  EXPECT_EQ(nullptr, pages->GetPage("three"));
  pages->SetPage("two");
  EXPECT_EQ(1, pages->GetCurrentPageIndex());
}

// Only page 0 is opened here, so the checks on 1 and 2 show that closed pages receive the calls as
// well.
TEST_F(PageControlTest, EnableDisableAndModalReachEveryPage) {
  auto pages = MakePages();
  pages->Disable();
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(pages->GetPage(i)->IsEnabled()) << i;
  pages->Enable();
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(pages->GetPage(i)->IsEnabled()) << i;
  pages->SetModal(true);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(pages->GetPage(i)->IsModal()) << i;
}

TEST_F(PageControlTest, NoPageIsFatal) {
  try {
    MakeDialog(R"(<Control type="PAGECONTROL" id="P"/>)");
    FAIL() << "no crash";
  } catch (const core::crush_exception& e) {
    // Looks for the text of the failed condition, so a crash for another reason does not pass.
    EXPECT_NE(std::string(e.what()).find("!_pages.empty()"), std::string::npos) << e.what();
  }
}

TEST_F(PageControlTest, DestroyingTheDialogReleasesEverything) {
  std::weak_ptr<CGuiDialog> page;
  {
    auto pages = MakePages();
    page = pages->GetPage(1);
    dialog.reset();
  }
  // A weak pointer does not keep the page alive. If the control and its pages owned each other,
  // the page would survive both the dialog and the local pointer.
  EXPECT_TRUE(page.expired());
}

}  // namespace
}  // namespace zant::test
