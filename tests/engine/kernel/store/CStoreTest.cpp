/*
 * Checks which save folder the store picks for its modes, how it fails when no folder can be used,
 * and that a folder once found stays put. The fixture stacks temporary folders, a fake platform,
 * the real OS services and a store, and publishes them through the os and kernel globals. A store
 * looks at the platform when it is first asked, not when it is made, so a test may change the
 * platform up to that query. A failure is seen twice: in g_reported through the failure handler,
 * and as the text of a crush_exception.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/crush_exception.h"
#include "core/failure.h"
#include "engine/os/FakePlatformOs.h"
#include "kernel/kernel.h"
#include "kernel/store/impl/CStore.h"
#include "os/os.h"
#include "os/services/impl/CWin32Services.h"
#include "support/DebugCapture.h"
#include "support/TempFolder.h"

namespace {

using namespace zant;
using test::FakePlatformOs;
using test::TempFolder;

struct Reported {
  bool is_assert;
  std::string text;
};
// Global because the failure handler is a plain function with no object to write to; Build empties
// it so that counts start from zero.
std::vector<Reported> g_reported;

// A null text is stored as an empty string, since a std::string must not be built from null.
void RecordFailure(int, bool is_assert, const char*, int, const char* text) {
  g_reported.push_back({is_assert, text ? text : ""});
}

// The store over the real OS services, whose platform answers from a temporary folder:
// exec and work exist, the apps folder is elsewhere unless a test moves it.
class StoreTest : public ::testing::Test {
protected:
  void SetUp() override { Build(); }
  void TearDown() override { Clear(); }

  // A fresh world: table cases rebuild it, since a store resolves only once.
  void Build() {
    // The folder comes first because the paths given to the platform below lie inside it.
    temp_owner = std::make_unique<TempFolder>();
    g_reported.clear();
    core::SetFailureHandler(&RecordFailure);
    auto owned = std::make_unique<FakePlatformOs>();
    // The raw pointer is taken before the move below hands ownership to the OS services; it is
    // valid until Clear destroys them.
    platform = owned.get();
    exec = temp().MakeFolder("exec");
    work = temp().MakeFolder("work");
    platform->exec_folder = exec;
    platform->work_folder = work;
    // This folder is named but not made; unless a test changes it, exec lies beside it and not
    // under it.
    platform->apps_folder = temp() / "apps";
    os_provider = os_impl::CreateOsServices(std::move(owned));
    os::io.Set(os_provider->GetIo());
    os::sys.Set(os_provider->GetSys());
  }

  // Undoes Build in reverse: the store goes while the OS services are still published, and the
  // temporary folder goes last. The provider is destroyed without a check, so a Build must have
  // come before.
  void Clear() {
    if (!store_manager.IsEmpty()) store_manager->Destroy();
    kernel::store.Reset();
    os_provider->Destroy();
    os::io.Reset();
    os::sys.Reset();
    core::SetFailureHandler(nullptr);
    temp_owner.reset();
  }

  IStore& MakeStore(int mode, const std::string& in_exec = "Save", const std::string& in_work = "Zolv/Undefined") {
    StoreDesc desc;
    desc.mode = mode;
    desc.store_folder_in_exec = in_exec;
    desc.store_folder_in_work = in_work;
    store_manager = kernel_impl::CreateStore(desc);
    kernel::store.Set(store_manager->GetStore());
    return *kernel::store.Get();
  }

  // The crash text of a query, or "" when it answers.
  std::string CrashOf(IStore& store) {
    // Other exception types pass through, so an unexpected one fails the test instead of looking
    // like a crash text.
    try {
      store.GetSaveFolder();
    } catch (const core::crush_exception& e) {
      return e.what();
    }
    return "";
  }

  std::unique_ptr<TempFolder> temp_owner;
  TempFolder& temp() { return *temp_owner; }
  test::DebugCapture debug;
  std::string exec, work;
  FakePlatformOs* platform = nullptr;
  core::singleton_ptr<os_impl::IOsServicesProvider> os_provider;
  core::singleton_ptr<kernel_impl::IStoreManager> store_manager;
};

TEST_F(StoreTest, EdgeCases) {
  struct Case {
    const char* name;
    int mode;
    const char* in_exec;
    const char* in_work;
    bool exec_under_apps;
    bool removable;
    std::string expected;  // relative to the temporary folder
  };
  const Case cases[] = {
      {"mode 3 on a fixed drive never saves beside the exec", 3, "Save", "Zolv/Undefined", false, false,
       "/work/Zolv/Undefined/"},
      {"mode 3 on a removable drive saves beside the exec", 3, "Save", "Zolv/Undefined", false, true, "/exec/Save/"},
      {"mode 2 under the apps folder saves under application data", 2, "Save", "Zolv/Undefined", true, false,
       "/work/Zolv/Undefined/"},
      {"mode 2 with a writable exec folder saves beside it", 2, "Save", "Zolv/Undefined", false, false, "/exec/Save/"},
      {"empty folder in exec answers the exec folder", 0, "", "Zolv/Undefined", false, false, "/exec/"},
      {"a relative folder ending in / gets no second one", 1, "Save", "Zolv/Undefined/", false, false,
       "/work/Zolv/Undefined/"},
      {"mode 0 with a nested folder", 0, "Data/Save", "", false, false, "/exec/Data/Save/"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    // SetUp has already built a world, so even the first row starts by clearing one.
    Clear();
    Build();
    // Makes exec its own apps folder, which is enough for mode 2 to turn to the work folder
    // although exec is writable.
    if (test.exec_under_apps) platform->apps_folder = exec;
    platform->removable = test.removable;
    IStore& store = MakeStore(test.mode, test.in_exec, test.in_work);
    EXPECT_STREQ(store.GetSaveFolder(), (temp().Path() + test.expected).c_str());
    // The query also creates the folder, nested parts included: "Data/Save" must exist under exec
    // afterwards.
    EXPECT_TRUE(os::io->FolderExists(store.GetSaveFolder()));
    EXPECT_TRUE(g_reported.empty());
  }
}

TEST_F(StoreTest, FailuresAreFatalWithTheirTexts) {
  struct Case {
    const char* name;
    int mode;
    bool exec_writable;
    bool work_writable;
    bool exec_missing;
    bool is_assert;
    const char* text;
  };
  const Case cases[] = {
      {"mode 2 without any writable folder", 2, false, false, false, false, "File system: no available save folder."},
      {"mode 3 without any writable folder", 3, true, false, false, false, "File system: no available save folder."},
      {"unknown mode", 4, true, true, false, false, "File system: unknown save folder location."},
      {"negative mode", -1, true, true, false, false, "File system: unknown save folder location."},
      {"exec folder that cannot be created in", 0, true, true, true, true,
       "os::io->CreateFolder(os::io->GetExecFolder(), _store_folder_in_exec.c_str(), save_folder_name)"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    Clear();
    Build();
    // The mode 3 row leaves exec writable and still fails: on a fixed drive that mode does not
    // fall back to exec.
    if (!test.exec_writable) platform->not_writable.insert(exec);
    if (!test.work_writable) platform->not_writable.insert(work);
    // "gone" is a path that was not made, so creating a folder in it fails. That is reported as an
    // assertion whose text is the failed expression, while the other rows report a plain fatal
    // error.
    if (test.exec_missing) platform->exec_folder = temp() / "gone";
    IStore& store = MakeStore(test.mode);
    EXPECT_EQ(CrashOf(store), test.text);
    ASSERT_EQ(g_reported.size(), 1u);
    EXPECT_EQ(g_reported[0].is_assert, test.is_assert);
    // A failed query leaves no half-made answer behind.
    EXPECT_STREQ(store.GetKnownSaveFolder(), "");
  }
}

TEST_F(StoreTest, WorkFolderThatCannotBeCreatedInIsAnAssertion) {
  platform->work_folder = temp() / "gone";
  IStore& store = MakeStore(1);
  EXPECT_EQ(CrashOf(store),
            "os::io->CreateFolder(os::io->GetWorkFolder(), _store_folder_in_work.c_str(), save_folder_name)");
  ASSERT_EQ(g_reported.size(), 1u);
  EXPECT_TRUE(g_reported[0].is_assert);
}

TEST_F(StoreTest, FirstSuccessfulQueryIsKeptForGood) {
  platform->not_writable.insert(work);
  IStore& store = MakeStore(2);
  // Blocked after the store was made and still noticed, which shows that the choice waits for the
  // query.
  platform->not_writable.insert(exec);
  EXPECT_EQ(CrashOf(store), "File system: no available save folder.");
  EXPECT_STREQ(store.GetKnownSaveFolder(), "");

  // With work free again and exec still blocked, the same store tries once more and lands in work:
  // a failure is not remembered, a success is.
  platform->not_writable.clear();
  platform->not_writable.insert(exec);
  const std::string expected = work + "/Zolv/Undefined/";
  EXPECT_STREQ(store.GetSaveFolder(), expected.c_str());
  EXPECT_STREQ(store.GetKnownSaveFolder(), expected.c_str());

  // Neither another mode, nor an unknown one, nor a changed system moves it.
  platform->not_writable.clear();
  // With exec writable again, a new search in mode 2 would choose exec. The kept path and the
  // empty call list show that no search takes place.
  platform->calls.clear();
  EXPECT_STREQ(store.GetSaveFolder(0), expected.c_str());
  EXPECT_STREQ(store.GetSaveFolder(9), expected.c_str());
  EXPECT_STREQ(store.GetSaveFolder(), expected.c_str());
  EXPECT_EQ(platform->calls, std::vector<std::string>{});
}

TEST_F(StoreTest, KnownSaveFolderNeverResolves) {
  IStore& store = MakeStore(1);
  platform->calls.clear();
  EXPECT_STREQ(store.GetKnownSaveFolder(), "");
  EXPECT_EQ(platform->calls, std::vector<std::string>{});
  // Asking for the known folder must not create it on disk either.
  EXPECT_FALSE(os::io->FolderExists((work + "/Zolv").c_str()));
}

}  // namespace
