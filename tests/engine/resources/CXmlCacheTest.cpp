/*
 * Checks how CXmlCache turns a file name into a parsed document, and when it hands out the same
 * document again. Pointer comparison shows whether a document was kept, and the recorded reads and
 * warnings show what each call did.
 */
#include "resources/caches/impl/CXmlCache.h"

#include "CacheFixture.h"

namespace zant::test {
namespace {

using CXmlCacheTest = CacheFixture;

TEST_F(CXmlCacheTest, CachingOnGivesOneDocumentForNamesDifferingInCaseAndSlash) {
  AddScript("settings/gfx.xml", "<Texture alias=\"a\"/>");
  resources_impl::CXmlCache cache(true);
  const xml_file_ptr first = cache.GetFile("Settings\\GFX.xml");
  ASSERT_TRUE(first);
  EXPECT_EQ(first, cache.GetFile("settings/gfx.xml"));
  EXPECT_EQ(1u, Reads().size());
  // The file is asked for by its normalised name, not as the caller spelt it.
  EXPECT_EQ("settings/gfx.xml", Reads().front());
}

TEST_F(CXmlCacheTest, CachingOffGivesDistinctDocuments) {
  AddScript("a.xml", "");
  resources_impl::CXmlCache cache(false);
  const xml_file_ptr first = cache.GetFile("a.xml");
  const xml_file_ptr second = cache.GetFile("a.xml");
  ASSERT_TRUE(first && second);
  // Both documents are still held, so they cannot share an address by chance.
  EXPECT_NE(first, second);
}

TEST_F(CXmlCacheTest, MissingOrEmptyFileGivesNullAndOneWarningPerCall) {
  AddFile("empty.xml", "");
  resources_impl::CXmlCache cache(true);
  EXPECT_FALSE(cache.GetFile("Gone.xml"));
  EXPECT_FALSE(cache.GetFile("gone.xml"));
  EXPECT_FALSE(cache.GetFile("empty.xml"));
  EXPECT_EQ(
      (std::vector<std::string>{"xml cache: file 'gone.xml' has no data.", "xml cache: file 'gone.xml' has no data.",
                                "xml cache: file 'empty.xml' has no data."}),
      Warnings());
  // Nothing was stored for a failed file: it is read again once it exists.
  AddScript("gone.xml", "");
  EXPECT_TRUE(cache.GetFile("gone.xml"));
}

TEST_F(CXmlCacheTest, ClearLeavesAHeldDocumentUsableAndTheNextCallReadsAgain) {
  AddScript("a.xml", "<Texture alias=\"t\"/>");
  resources_impl::CXmlCache cache(true);
  const xml_file_ptr held = cache.GetFile("a.xml");
  cache.Clear();
  EXPECT_EQ("t", held->GetNode("//ResourceScript/Texture").GetAttribute("alias"));
  const xml_file_ptr again = cache.GetFile("a.xml");
  EXPECT_NE(held, again);
  EXPECT_EQ(2u, Reads().size());
}

TEST_F(CXmlCacheTest, MalformedFileGivesOneWarningAndAnEmptyDocumentThatIsKept) {
  // Neither element is closed, so parsing fails.
  AddFile("bad.xml", "<ResourceScript><Texture alias=\"t\">");
  resources_impl::CXmlCache cache(true);
  const xml_file_ptr document = cache.GetFile("bad.xml");
  ASSERT_TRUE(document);
  EXPECT_EQ(0u, document->GetNodes("//ResourceScript/Texture").GetCount());
  const std::vector<std::string> warnings = Warnings();
  ASSERT_EQ(1u, warnings.size());
  // Searching backwards from position 0 can match only at the start, so this checks the prefix and
  // leaves the parser's own wording open.
  EXPECT_EQ(0u, warnings[0].rfind("xml file 'bad.xml' - parse error '", 0)) << warnings[0];
  EXPECT_EQ(document, cache.GetFile("bad.xml"));
  EXPECT_EQ(1u, Warnings().size());
}

}  // namespace
}  // namespace zant::test
