/*
 * Tests the locale system alone, with a recording log in place of the engine. The fixture creates
 * the system and holds it through two pointers: the provider, which can destroy it, and the locale
 * interface, which sets the current language and answers lookups. The cases cover lookups with and
 * without a language, the warnings they log, and how long the system keeps a language alive.
 */
#include "systems/locale/impl/CLocaleSystem.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/RecordingLog.h"

namespace zant::test {
namespace {

// A language that reports its own destruction.
class WatchedLocale : public CLocale {
public:
  // The flag must outlive the language. The cases keep it on the test body's stack, so they make
  // the system let go of the language before the body ends.
  explicit WatchedLocale(bool* destroyed) : _destroyed(destroyed) {}
  ~WatchedLocale() override { *_destroyed = true; }

private:
  bool* _destroyed;
};

class CLocaleSystemTest : public ::testing::Test {
protected:
  // The member order matters: the log is installed first, so it records the creation line, and the
  // provider exists before its locale interface is taken from it.
  CLocaleSystemTest() : provider(engine_impl::CreateLocaleSystem()), locale(provider->GetLocale()) {}
  ~CLocaleSystemTest() override {
    // Some cases destroy the system themselves; the check keeps it from being destroyed twice.
    if (provider.IsAlive()) provider->Destroy();
  }

  ScopedRecordingLog log;
  core::singleton_ptr<engine_impl::ILocaleProvider> provider;
  core::singleton_ptr<ILocale> locale;
};

TEST_F(CLocaleSystemTest, TracesItsLifeAndItsPointersDieWithIt) {
  ASSERT_TRUE(locale.IsAlive());
  provider->Destroy();
  // Destroyed through the provider, yet the other pointer sees it, as both follow the life of the
  // same system.
  EXPECT_FALSE(locale.IsAlive());
  EXPECT_EQ((std::vector<std::string>{"Locale system creating...", "Locale system destroying..."}),
            log->Lines("Trace"));
}

TEST_F(CLocaleSystemTest, NullLeavesAnEmptyLanguageWhoseLookupsLogAndAnswerDefaults) {
  locale_ptr french(new CLocale());
  french->strings["hello"] = {"Bonjour", {}};
  locale->SetLocale(french);
  ASSERT_EQ("Bonjour", locale->GetString("hello"));

  locale->SetLocale(nullptr);
  // Drops what was logged so far, so the warnings below come from these lookups alone.
  log->Clear();
  const LabelStyle defaults;
  EXPECT_EQ(defaults.height, locale->GetStyle("title").height);
  EXPECT_EQ(defaults.render_state, locale->GetDefaultStyle().render_state);
  EXPECT_EQ("", locale->GetString("hello"));
  EXPECT_EQ(core::vec2(0.0f, 0.0f), locale->GetStringOffset("hello"));
  EXPECT_EQ(nullptr, locale->GetFont(0).texture);
  // "hello" is reported twice, once for the text and once for the offset. Asking for the default
  // style logs nothing.
  EXPECT_EQ((std::vector<std::string>{"Style with alias 'title' not found.", "String with alias 'hello' not found.",
                                      "String with alias 'hello' not found.", "Error: font id 0 not found!"}),
            log->Lines("Warning"));
  // The language it had is not touched by losing its place.
  EXPECT_EQ("Bonjour", french->GetString("hello"));
}

TEST_F(CLocaleSystemTest, LookupsGoToTheCurrentLanguage) {
  locale_ptr german(new CLocale());
  german->default_style.height = 18.0f;
  // The heights differ, 32 for the named style and 18 for the default, so an answer from the wrong
  // place would show.
  german->styles["title"].height = 32.0f;
  german->strings["hello"] = {"Hallo", {4.0f, 5.0f}};
  german->fonts.resize(2);
  german->fonts[1].spacing = 2.0f;
  locale->SetLocale(german);
  locale->Reserved6(7);

  EXPECT_EQ(32.0f, locale->GetStyle("title").height);
  EXPECT_EQ(18.0f, locale->GetDefaultStyle().height);
  EXPECT_EQ("Hallo", locale->GetString("hello"));
  EXPECT_EQ(core::vec2(4.0f, 5.0f), locale->GetStringOffset("hello"));
  // Compares addresses: the font id is an index into the language's list, and the answer refers to
  // that very element, not to a copy.
  EXPECT_EQ(&german->fonts[1], &locale->GetFont(1));
  EXPECT_TRUE(log->Lines("Warning").empty());
}

TEST_F(CLocaleSystemTest, TheSameLanguageSetTwiceStaysAlive) {
  bool destroyed = false;
  {
    // The local pointer goes at the end of this block, which leaves the system as the only owner.
    locale_ptr watched(new WatchedLocale(&destroyed));
    watched->strings["hello"] = {"Hello", {}};
    locale->SetLocale(watched);
    locale->SetLocale(watched);
  }
  ASSERT_FALSE(destroyed);
  // Handing the system its own pointer: the only reference is the one being replaced.
  auto* system = static_cast<engine_impl::CLocaleSystem*>(locale.ptr);
  locale->SetLocale(system->GetCurrentLocale());
  EXPECT_FALSE(destroyed);
  EXPECT_EQ("Hello", locale->GetString("hello"));

  locale->SetLocale(nullptr);
  // Shows that the system held the last reference, and that the flag works, which gives the
  // earlier checks for false their meaning.
  EXPECT_TRUE(destroyed);
}

TEST_F(CLocaleSystemTest, DestructionReleasesTheCurrentLanguage) {
  bool destroyed = false;
  // The language is passed as a temporary, so after this statement only the system keeps it alive.
  locale->SetLocale(locale_ptr(new WatchedLocale(&destroyed)));
  provider->Destroy();
  EXPECT_TRUE(destroyed);
}

}  // namespace
}  // namespace zant::test
