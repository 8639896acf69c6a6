/*
 * Runs the placeholder text and pyro systems through a whole life: create the provider, take its
 * interface, call it, destroy the provider. The interface accessor must report itself dead once
 * Destroy has run. The recorded log then shows which of these steps left a line.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/RecordingLog.h"
#include "systems/locale/impl/CEmptyPyroSystem.h"
#include "systems/locale/impl/CTextSystem.h"

namespace zant::test {
namespace {

TEST(TextSystem, EveryPrintLogsOnceAndFails) {
  ScopedRecordingLog log;
  core::singleton_ptr<engine_impl::ITextProvider> provider = engine_impl::CreateTextSystem();
  core::singleton_ptr<IText> text = provider->GetText();
  ASSERT_TRUE(text.IsAlive());

  EXPECT_FALSE(text->Print(10.0f, 20.0f, "%d of %s", core::variant(3), core::variant("five")));
  EXPECT_FALSE(text->Print(10.0f, 20.0f, "%d", core::variant(3)));
  // A null format takes the same path as the others: false, and one more line.
  EXPECT_FALSE(text->Print(10.0f, 20.0f, nullptr));
  provider->Destroy();
  EXPECT_FALSE(text.IsAlive());

  // The system itself comes and goes without a line.
  const std::string line = "IText::Print() not implemented yet.";
  EXPECT_EQ((std::vector<std::string>{line, line, line}), log->Lines("Trace"));
  // Counts entries of every level, so creating and destroying the system logged nothing beside the
  // three prints.
  EXPECT_EQ(3u, log->Entries().size());
}

TEST(EmptyPyroSystem, KnowsNoEmitterAndTracesItsLife) {
  ScopedRecordingLog log;
  core::singleton_ptr<engine_impl::IPyroProvider> provider = engine_impl::CreatePyroSystem();
  core::singleton_ptr<IPyro> pyro = provider->GetPyro();
  ASSERT_TRUE(pyro.IsAlive());

  for (const char* name : {"fire", "", "smoke.xml"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(pyro->HasEmitter(name));
    // The text and std::string overloads are asked in turn and must agree, for the empty name too.
    EXPECT_FALSE(pyro->HasEmitter(std::string(name)));
    EXPECT_EQ(nullptr, pyro->CreateEmitter(name));
    EXPECT_EQ(nullptr, pyro->CreateEmitter(std::string(name)));
  }
  EXPECT_FALSE(pyro->HasEmitter(static_cast<const char*>(nullptr)));
  EXPECT_FALSE(pyro->GetSignature());
  provider->Destroy();
  EXPECT_FALSE(pyro.IsAlive());

  // Exactly two lines: none of the lookups above adds a trace.
  EXPECT_EQ((std::vector<std::string>{"Empty pyro particles system creating...",
                                      "Empty pyro particles system destroying..."}),
            log->Lines("Trace"));
}

}  // namespace
}  // namespace zant::test
