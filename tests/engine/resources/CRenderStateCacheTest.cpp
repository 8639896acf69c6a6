/*
 * Checks which device handle the render-state cache answers for an alias, with clipping off and
 * on. Handle 1 is the default set and the answer for an alias that is not found; with clipping on,
 * a known alias gets 2. Script indices are a separate numbering that also starts at 1, while 0
 * means that no script was loaded. Tests load scripts, look aliases up and then probe the device
 * to see how many sets were registered.
 */
#include "CacheFixture.h"
#include "kernel/kernel.h"
#include "resources/caches/impl/CRenderStateCache.h"

namespace zant::test {
namespace {

using resources_impl::CRenderStateCache;

GraphicsDesc WithClipping(bool clipping) {
  GraphicsDesc desc;
  desc.clipping = clipping;
  return desc;
}

class RenderStateCacheTest : public CacheFixture {
protected:
  explicit RenderStateCacheTest(bool clipping = false) : CacheFixture(WithClipping(clipping)) {}

  core::singleton_ptr<IXmlCache> Xml() { return {&xml, &_xml_alive}; }
  // The handle a set no alias stands for gets: tells how many sets the device holds.
  int NextFreeHandle() {
    RenderState probe;
    probe.z_enable = true;
    probe.alpha_ref = 77;
    // The probe uses up a handle itself, so call this after the lookups it is meant to count. With
    // the default set at 1 and one alias set at 2 it answers 3.
    return kernel::graphics->RegisterRenderState(probe);
  }

private:
  bool _xml_alive = true;
};

// TEST_F default-constructs its fixture, so the clipping argument has to come from a derived
// class.
class ClippingRenderStateCacheTest : public RenderStateCacheTest {
protected:
  ClippingRenderStateCacheTest() : RenderStateCacheTest(true) {}
};

TEST_F(RenderStateCacheTest, WithClippingOffEveryAliasIsTheDefaultSetAndNothingIsLogged) {
  AddScript("states.xml", R"(<RenderState alias="add"/><RenderState alias="mul"/><RenderState/>)");
  CRenderStateCache cache(Xml(), "states.xml");
  // Removes the trace written at construction, so the empty log checked below speaks for the
  // lookups alone.
  log->Clear();
  for (const char* alias : {"add", "mul", "unknown", "", "ADD"}) EXPECT_EQ(1, cache.GetRenderState(alias)) << alias;
  EXPECT_EQ(1, cache.GetRenderState(static_cast<const char*>(nullptr)));
  EXPECT_EQ(1, cache.GetRenderState(std::string("add")));
  EXPECT_TRUE(log->Entries().empty());
  EXPECT_EQ(2, NextFreeHandle());
}

TEST_F(ClippingRenderStateCacheTest, FirstAliasRegistersASetThatEveryFurtherAliasShares) {
  AddScript("states.xml", R"(<RenderState alias="add"/><RenderState alias="mul"/>)");
  CRenderStateCache cache(Xml(), "states.xml");
  EXPECT_EQ(2, cache.GetRenderState("add"));
  // Both aliases stand for equal sets, so "mul" finds the handle "add" registered; hence the next
  // free one is 3, not 4.
  EXPECT_EQ(2, cache.GetRenderState("mul"));
  EXPECT_EQ(2, cache.GetRenderState("add"));
  EXPECT_EQ(1, cache.GetRenderState("unknown"));
  EXPECT_EQ(1, cache.GetRenderState(""));
  EXPECT_EQ(3, NextFreeHandle());
}

TEST_F(ClippingRenderStateCacheTest, UnloadForgetsTheAliasAndReloadingFindsTheSameHandle) {
  AddScript("states.xml", R"(<RenderState alias="add"/><RenderState alias="add"/>)");
  CRenderStateCache cache(Xml(), nullptr);
  const unsigned index = cache.LoadScript("states.xml");
  ASSERT_EQ(1u, index);
  EXPECT_EQ(2, cache.GetRenderState("add"));

  EXPECT_TRUE(cache.UnloadScript(index));
  EXPECT_FALSE(cache.UnloadScript(index));
  EXPECT_EQ(1, cache.GetRenderState("add"));

  // Script names match regardless of case, and the index freed by the unload is given out again.
  EXPECT_EQ(1u, cache.LoadScript("STATES.XML"));
  EXPECT_EQ(2, cache.GetRenderState("add"));
  EXPECT_EQ(3, NextFreeHandle());  // the reload registered no second set

  EXPECT_TRUE(cache.UnloadScript("states.xml"));
  EXPECT_EQ(1, cache.GetRenderState("add"));
  EXPECT_FALSE(cache.UnloadScript("states.xml"));
  EXPECT_FALSE(cache.UnloadScript(static_cast<const char*>(nullptr)));
  EXPECT_FALSE(cache.UnloadScript(0u));
}

TEST_F(ClippingRenderStateCacheTest, ALaterScriptTakesTheAliasOverAndUnloadingTheFirstKeepsIt) {
  AddScript("a.xml", R"(<RenderState alias="add"/>)");
  CRenderStateCache cache(Xml(), "a.xml");
  // The same file loaded again counts as a new script with index 2 and now owns the alias, so
  // removing index 1 leaves the lookup at 2.
  EXPECT_EQ(2u, cache.LoadScript("a.xml"));
  EXPECT_TRUE(cache.UnloadScript(1u));
  EXPECT_EQ(2, cache.GetRenderState("add"));
  cache.Clear();
  EXPECT_EQ(1, cache.GetRenderState("add"));
  EXPECT_EQ(1u, cache.LoadScript("a.xml"));  // the list starts over
}

TEST_F(RenderStateCacheTest, IncludesAreNotReadAndAMissingScriptKeepsItsIndex) {
  AddScript("states.xml", R"(<Include file="more.xml"/><RenderState alias="own"/>)");
  AddScript("more.xml", R"(<RenderState alias="included"/>)");
  CRenderStateCache cache(Xml(), "states.xml");
  // Forgets the constructor's read of states.xml; loading that script again below is answered by
  // the XML cache, leaving gone.xml as the sole read.
  ClearReads();
  EXPECT_EQ(2u, cache.LoadScript("gone.xml"));
  EXPECT_EQ(3u, cache.LoadScript("states.xml"));
  EXPECT_EQ((std::vector<std::string>{"gone.xml"}),
            Reads());  // more.xml never asked for
  EXPECT_TRUE(cache.UnloadScript("gone.xml"));
  EXPECT_EQ(0u, cache.LoadScript(""));
  EXPECT_EQ(0u, cache.LoadScript(nullptr));
}

TEST_F(RenderStateCacheTest, PrecacheAndPurgeDoNothingAndCreationIsTraced) {
  AddScript("states.xml", R"(<RenderState alias="add"/>)");
  log->Clear();
  {
    // The block ends the cache's life before the traces are compared, so the destructor's line is
    // among them.
    CRenderStateCache cache(Xml(), "states.xml");
    EXPECT_TRUE(cache.Precache(nullptr));
    EXPECT_TRUE(cache.Precache("nothing.xml"));
    EXPECT_TRUE(cache.PurgeUnused("states.xml"));
    EXPECT_EQ(2, NextFreeHandle());  // nothing was registered ahead of a lookup
  }
  EXPECT_EQ((std::vector<std::string>{"Render state cache creating...", "Render state cache destroying..."}), Traces());
}

}  // namespace
}  // namespace zant::test
