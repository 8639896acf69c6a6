/*
 * Checks how CreateResourceCaches builds the resource caches behind one provider and takes them
 * down again. The fixture supplies a small, consistent set of scripts; the tests then use the
 * trace lines, the file reads and the liveness of copied pointers to see which caches were made,
 * in what order, and when they went. FailingAt wraps the default creators so that a chosen cache
 * throws, which shows that the caches already made are destroyed in reverse and that the error
 * leaves as a crush_exception. The log accumulates, so tests that compare trace lines clear it
 * first.
 */
#include <algorithm>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "CacheFixture.h"
#include "core/crush_exception.h"
#include "core/failure.h"
#include "resources/GuiPanelDesc.h"
#include "resources/ICursorCache.h"
#include "resources/IGuiCache.h"
#include "resources/ILocaleCache.h"
#include "resources/ISpriteCache.h"
#include "resources/ITextureCache.h"
#include "resources/caches/impl/CResourceCachesProvider.h"
#include "resources/resources.h"

namespace zant::test {
namespace {

using resources_impl::CreateResourceCaches;
using resources_impl::IResourceCachesProvider;
using resources_impl::ResourceCacheCreators;
using Strings = std::vector<std::string>;

// Nine lines for ten caches: the XML cache, made first, has no line here, so entry i (from 0)
// belongs to cache i + 2 in the numbering of FailingAt.
const Strings kCreating = {
    "Render state cache creating...", "Texture cache creating...",           "Sample cache creating...",
    "Music cache creating...",        "Sprite kind cache creating...",       "Font cache creating...",
    "Locales cache creating...",      "Gui control types cache creating...", "Cursor cache creating...",
};
// Must stay the exact reverse of kCreating: the failure test takes the first n lines there and the
// last n lines here as the same n caches.
const Strings kDestroying = {
    "Cursor cache destroying...", "Gui control types cache destroying...", "Locales cache destroying...",
    "Font cache destroying...",   "Sprite kind cache destroying...",       "Music cache destroying...",
    "Sample cache destroying...", "Texture cache destroying...",           "Render state cache destroying...",
};

class ResourceCachesProviderTest : public CacheFixture {
protected:
  ~ResourceCachesProviderTest() override {
    // Clears up after tests that leave the provider standing. The liveness check skips the one
    // that has already called Destroy itself, and the emptiness check comes first for a pointer
    // that was not set.
    if (!provider.IsEmpty() && provider.IsAlive()) provider->Destroy();
  }

  // Names a script for the eight kinds and registers the files. The scripts depend on one another:
  // the font and the panel use texture "white", and the cursor uses sprite "dot", so renaming an
  // alias here means changing its users too.
  ResourcesDesc Scripts() {
    ResourcesDesc desc;
    desc.render_states.script = "states.xml";
    desc.textures.script = "graphics.xml";
    // Textures and sprites share one file; each cache picks its own elements out of it.
    desc.sprites.script = "graphics.xml";
    desc.sounds.script = "samples.xml";
    desc.musics.script = "musics.xml";
    desc.fonts.script = "fonts.xml";
    desc.locales.script = "locales.xml";
    desc.gui.script = "controls.xml";
    desc.cursors.script = "cursors.xml";
    AddPng("white.png", 16, 16);
    AddScript("states.xml", R"(<RenderState alias="rs"/>)");
    AddScript("graphics.xml",
              R"(<Texture alias="white" file="white.png"><Sprite alias="dot" rect="0 0 4 4"/></Texture>)");
    AddScript("samples.xml", R"(<Sample alias="click" file="click.wav"/>)");
    AddScript("musics.xml", R"(<Music alias="theme" file="theme.ogg"/>)");
    AddScript("fonts.xml", R"(<Font alias="main" texture="white"><Line y_top="0" y_bottom="8" x_right="8">
      <Letter ascii="65" pos_x="0"/></Line></Font>)");
    AddScript("locales.xml", R"(<Locale alias="en"/>)", R"(default_locale="en")");
    AddScript("controls.xml", R"(<Panels><Panel kind="frame" texture="white"/></Panels>)");
    AddScript("cursors.xml", R"(<Cursor alias="arrow" sprite="dot"/>)");
    return desc;
  }

  core::singleton_ptr<IResourceCachesProvider> provider;
};

TEST_F(ResourceCachesProviderTest, EveryScriptEmptyMakesTenCachesAndReadsNothing) {
  // Drops what the fixture's own setup may have logged, so that the last check sees just the
  // creation lines.
  log->Clear();
  provider = CreateResourceCaches(ResourcesDesc());
  ASSERT_FALSE(provider.IsEmpty());
  EXPECT_TRUE(provider.IsAlive());
  EXPECT_TRUE(Reads().empty());
  EXPECT_FALSE(provider->GetXmlCache().IsEmpty());
  EXPECT_FALSE(provider->GetRenderStateCache().IsEmpty());
  EXPECT_FALSE(provider->GetTextureCache().IsEmpty());
  EXPECT_FALSE(provider->GetSoundCache().IsEmpty());
  EXPECT_FALSE(provider->GetMusicCache().IsEmpty());
  EXPECT_FALSE(provider->GetSpriteCache().IsEmpty());
  EXPECT_FALSE(provider->GetFontCache().IsEmpty());
  EXPECT_FALSE(provider->GetLocaleCache().IsEmpty());
  EXPECT_FALSE(provider->GetGuiCache().IsEmpty());
  EXPECT_FALSE(provider->GetCursorCache().IsEmpty());
  EXPECT_EQ(kCreating, Traces());
}

TEST_F(ResourceCachesProviderTest, EveryCacheReadsItsScriptWhileTheProviderIsBeingMade) {
  provider = CreateResourceCaches(Scripts());
  ASSERT_FALSE(provider.IsEmpty());
  // Caches handed a dead flag would skip their scripts without a word.
  for (const char* script : {"states.xml", "graphics.xml", "samples.xml", "musics.xml", "fonts.xml", "locales.xml",
                             "controls.xml", "cursors.xml"})
    EXPECT_NE(Reads().end(), std::find(Reads().begin(), Reads().end(), script)) << script;
  EXPECT_TRUE(provider->GetSpriteCache()->HasSprite("dot"));
  EXPECT_TRUE(provider->GetTextureCache()->GetTexture("white", 0));
  EXPECT_TRUE(provider->GetLocaleCache()->GetDefaultLocale());
  EXPECT_NE(nullptr, provider->GetGuiCache()->GetPanelKind("frame"));
  EXPECT_EQ("dot", provider->GetCursorCache()->GetCursor("arrow").sprite);
  // The streamed front() is evaluated only when the check fails, so it is not called on an empty
  // list.
  EXPECT_TRUE(Warnings().empty()) << Warnings().front();
}

TEST_F(ResourceCachesProviderTest, TeardownReversesTheCreationAndKillsEveryCopy) {
  provider = CreateResourceCaches(Scripts());
  // These copies are taken before Destroy to show that holding a pointer does not keep a cache
  // alive: both must report dead afterwards.
  const core::singleton_ptr<IGuiCache> gui = provider->GetGuiCache();
  const core::singleton_ptr<IXmlCache> xml_copy = provider->GetXmlCache();
  EXPECT_TRUE(gui.IsAlive());
  // Removes the creation lines, leaving only those written by Destroy for the comparison.
  log->Clear();
  provider->Destroy();
  EXPECT_EQ(kDestroying, Traces());
  EXPECT_FALSE(gui.IsAlive());
  EXPECT_FALSE(xml_copy.IsAlive());
  EXPECT_FALSE(provider.IsAlive());
}

// The numeric values serve only as labels in the failure trace, 0 to 2 in this order.
enum class Failure { crush, bad_alloc, runtime_error };

// Cache k (1 XML .. 10 cursor) fails before it is made.
ResourceCacheCreators FailingAt(int k, Failure failure) {
  // Starting from the real creators means that the caches before k are truly made and have to be
  // torn down.
  ResourceCacheCreators creators = resources_impl::DefaultResourceCacheCreators();
  const auto fail = [failure] {
    switch (failure) {
      case Failure::crush:
        ZANT_CRASH("injected");
        break;
      case Failure::bad_alloc:
        throw std::bad_alloc();
      case Failure::runtime_error:
        throw std::runtime_error("injected");
    }
  };
  // The original creator is copied into make before the slot is overwritten; otherwise the new
  // function would call itself. The inner lambda captures by value because it outlives this
  // function inside the returned creators.
  const auto wrap = [&](auto& creator, int index) {
    auto make = creator;
    creator = [make, fail, index, k](const ResourcesDesc& desc, const resources_impl::ResourceCacheLinks& links) {
      if (index == k) fail();
      return make(desc, links);
    };
  };
  // The indices follow the order of creation, which the trace arithmetic in the failure test
  // relies on.
  wrap(creators.xml, 1);
  wrap(creators.render_states, 2);
  wrap(creators.textures, 3);
  wrap(creators.sounds, 4);
  wrap(creators.musics, 5);
  wrap(creators.sprites, 6);
  wrap(creators.fonts, 7);
  wrap(creators.locales, 8);
  wrap(creators.gui, 9);
  wrap(creators.cursors, 10);
  return creators;
}

TEST_F(ResourceCachesProviderTest, AFailingCacheLeavesNoCacheAliveAndEndsFatally) {
  for (int k = 1; k <= 10; ++k) {
    for (Failure failure : {Failure::crush, Failure::bad_alloc, Failure::runtime_error}) {
      SCOPED_TRACE("cache " + std::to_string(k) + " failure " + std::to_string(static_cast<int>(failure)));
      log->Clear();
      std::string message;
      try {
        CreateResourceCaches(Scripts(), FailingAt(k, failure));
        ADD_FAILURE() << "no exception";
      } catch (const core::crush_exception& e) {
        message = e.what();
      }
      // The provider must not survive a constructor that failed, or a later creation would meet a
      // half-built one.
      EXPECT_FALSE(core::singleton<resources_impl::CResourceCachesProvider>::IsAlive());
      // The caches made, destroyed in reverse, with nothing left over.
      const size_t made = static_cast<size_t>(std::max(0, k - 2));
      Strings traces = Traces();
      const Strings created(kCreating.begin(), kCreating.begin() + made);
      Strings destroyed(kDestroying.end() - made, kDestroying.end());
      // The min keeps the iterators within the list when fewer lines were logged than expected, so
      // the test reports a mismatch instead of running past the end.
      EXPECT_EQ(created, Strings(traces.begin(), traces.begin() + std::min(made, traces.size())));
      EXPECT_EQ(destroyed, Strings(traces.begin() + std::min(made, traces.size()), traces.end()));
      // A crush passes through with its own text, while the two standard exceptions are replaced
      // by a message of the provider.
      switch (failure) {
        case Failure::crush:
          EXPECT_EQ("injected", message);
          break;
        case Failure::bad_alloc:
          EXPECT_EQ("Resource caches creation fails - no memory", message);
          break;
        case Failure::runtime_error:
          EXPECT_EQ("Resource caches creation fails - unknown exception.", message);
          break;
      }
    }
  }
}

TEST_F(ResourceCachesProviderTest, TheTeardownComesBeforeTheProvidersOwnReport) {
  // The report goes through the failure handler; the log records when it came.
  static RecordingLog* recording = nullptr;
  // The handler lambda captures nothing, so it reaches the log through this static pointer.
  recording = &log.log();
  core::SetFailureHandler([](int, bool, const char*, int, const char* text) { recording->Error("%s", text); });
  for (Failure failure : {Failure::crush, Failure::bad_alloc}) {
    log->Clear();
    // Cache 4 is the sample cache, so two traced caches, render states and textures, exist when it
    // fails.
    EXPECT_THROW(CreateResourceCaches(Scripts(), FailingAt(4, failure)), core::crush_exception);
    Strings order;
    for (const LogEntry& entry : log->Entries())
      if (entry.kind == "Error" || entry.text.find("destroying") != std::string::npos) order.push_back(entry.text);
    // A crush is reported where it is raised, before unwinding begins. A bad_alloc is turned into
    // a report only after the caches are gone, so there the error line comes last.
    if (failure == Failure::crush)
      EXPECT_EQ(Strings({"injected", "Texture cache destroying...", "Render state cache destroying..."}), order);
    else
      EXPECT_EQ(Strings({"Texture cache destroying...", "Render state cache destroying...",
                         "Resource caches creation fails - no memory"}),
                order);
  }
  // The handler writes through a pointer to this test's log, so it must not stay installed for the
  // tests that follow.
  core::SetFailureHandler(nullptr);
}

}  // namespace
}  // namespace zant::test
