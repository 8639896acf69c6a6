/*
 * Checks the depot_provider template with small helper types, then the game's create, get and
 * destroy functions for the common and level depots. The helper types isolate one behaviour
 * apiece: a count of live objects, an allocation that yields null, and a constructor that throws.
 * The game accessors take no holder argument, so what one test creates stays visible to the next,
 * and a fixture destroys it afterwards. The last test starts a headless kernel, shuts it down, and
 * only then destroys a level depot.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "EngineDesc.h"
#include "core/crush_exception.h"
#include "kernel/Kernel.h"
#include "kernel/KernelFactory.h"
#include "kernel/KernelState.h"
#include "kernel/kernel.h"
#include "platform/Backends.h"
#include "scenes/game/depots/depot_providers.h"
#include "scenes/game/depots/game_data_common.h"
#include "scenes/game/depots/game_data_level.h"
#include "support/DebugCapture.h"
#include "support/GameDepotFixture.h"
#include "support/ScopedEnv.h"
#include "support/TempFolder.h"
#include "utils/depot_provider.h"

namespace {

using namespace zant;

// Tracks how many objects are alive, so a test can tell a destroyed object from a pointer that was
// merely cleared. The defaulted arguments let the same type serve Create() with none and with six.
struct Counted {
  static int alive;
  explicit Counted(int a = 0, int b = 0, int c = 0, int d = 0, int e = 0, int f = 0) : sum(a + b + c + d + e + f) {
    ++alive;
  }
  ~Counted() { --alive; }
  int sum;
};
int Counted::alive = 0;

struct Unallocatable {
  // A class-scope operator new hides the global forms, so only a nothrow new expression compiles
  // for this type. Returning null from it makes the expression yield null without running a
  // constructor.
  static void* operator new(size_t, const std::nothrow_t&) noexcept { return nullptr; }
  static void operator delete(void* p) { ::operator delete(p); }
};

struct Throwing {
  Throwing() { throw std::runtime_error("refused"); }
};

// The probe is installed as a plain function address and cannot capture anything, so the names it
// receives go to namespace scope. The list survives between tests and must be cleared before use.
std::vector<std::string> g_destroyed;
void RecordDestroyed(const char* type_name) { g_destroyed.push_back(type_name); }

TEST(DepotProviderTest, CreateTakesUpToSixArgumentsAndDestroyIsIdempotent) {
  depot_provider<Counted> holder;
  EXPECT_EQ(holder.Get(), nullptr);
  holder.Create(1, 2, 3, 4, 5, 6);
  ASSERT_NE(holder.Get(), nullptr);
  // 1 + 2 + 3 + 4 + 5 + 6 = 21, so a dropped argument would show up as a smaller sum.
  EXPECT_EQ(holder.Get()->sum, 21);
  EXPECT_EQ(Counted::alive, 1);
  holder.Destroy();
  EXPECT_EQ(holder.Get(), nullptr);
  EXPECT_EQ(Counted::alive, 0);
  // Destroying an empty holder must do nothing. A second run of the destructor would take the
  // count to -1.
  holder.Destroy();
  EXPECT_EQ(holder.Get(), nullptr);
  EXPECT_EQ(Counted::alive, 0);
}

TEST(DepotProviderTest, TheHoldersDestructorDestroys) {
  {
    depot_provider<Counted> holder;
    holder.Create();
    EXPECT_EQ(Counted::alive, 1);
  }
  EXPECT_EQ(Counted::alive, 0);
}

TEST(DepotProviderTest, AFailedAllocationIsFatalWithFailAllocation) {
  test::DebugCapture quiet;
  depot_provider<Unallocatable> holder;
  try {
    holder.Create();
    FAIL() << "no crush_exception";
  } catch (const core::crush_exception& crash) {
    EXPECT_NE(std::string(crash.what()).find("fail allocation"), std::string::npos) << crash.what();
    // The crash must name the template's header as its source, not the code that called Create.
    EXPECT_NE(crash.GetFile().find("depot_provider.h"), std::string::npos) << crash.GetFile();
  }
  EXPECT_EQ(holder.Get(), nullptr);
}

TEST(DepotProviderTest, AThrowingConstructorPropagatesAndLeavesTheHolderEmpty) {
  depot_provider<Throwing> holder;
  EXPECT_THROW(holder.Create(), std::runtime_error);
  EXPECT_EQ(holder.Get(), nullptr);
}

class GameDepotHoldersTest : public test::GameDepotTest {
protected:
  ~GameDepotHoldersTest() override {
    // The probe is removed first, so that the clean-up below does not append to g_destroyed.
    SetDepotDestroyProbe(nullptr);
    DestroyCommonDepot();
    DestroyLevelDepot();
  }
};

TEST_F(GameDepotHoldersTest, AccessorsAreNullBeforeCreateAndAfterDestroy) {
  EXPECT_EQ(GetCommonDepot(), nullptr);
  EXPECT_EQ(GetAdventureDepot(), nullptr);
  EXPECT_EQ(GetBlitzDepot(), nullptr);
  EXPECT_EQ(GetTourneyDepot(), nullptr);
  EXPECT_EQ(GetExtrasDepot(), nullptr);
  EXPECT_EQ(GetLevelDepot(), nullptr);
  CreateCommonDepot(test::XmlRoot("<Common cell_w='40'/>"));
  ASSERT_NE(GetCommonDepot(), nullptr);
  EXPECT_EQ(GetCommonDepot()->cell_w, 40.0f);
  DestroyCommonDepot();
  EXPECT_EQ(GetCommonDepot(), nullptr);
}

TEST_F(GameDepotHoldersTest, TheDestroyProbeNamesEachHoldingHolderOnce) {
  g_destroyed.clear();
  SetDepotDestroyProbe(&RecordDestroyed);
  CreateCommonDepot(test::XmlRoot("<Common/>"));
  CreateLevelDepot(test::XmlRoot("<Level><Field width='3' height='3'/></Level>"));
  // The level depot goes first, and the expected list follows the order of these calls, not the
  // order of creation.
  DestroyLevelDepot();
  DestroyCommonDepot();
  DestroyCommonDepot();  // empty: not reported again
  EXPECT_EQ(g_destroyed, (std::vector<std::string>{"CLevelDepot", "CGameCommonDepot"}));
}

// The level depot of the last level dies with its holder after main returns, when the
// engine is gone: its destruction must need nothing of the kernel.
TEST(DepotProviderAfterKernelTest, ALevelDepotOutlivesTheKernel) {
  // Locals die in reverse order, so the folder, declared first, outlives the HOME setting that
  // points into it.
  test::TempFolder home;
  test::ScopedEnv home_env{"HOME", home.Path().c_str()};
  test::ScopedEnv data_env{"XDG_DATA_HOME", nullptr};
  test::ScopedEnv box_env{"ZANT_NO_MESSAGE_BOX", "1"};
  test::DebugCapture debug;
  kernel_impl::kernel_stage = 0;
  kernel_impl::SetKernelFactory(kernel_impl::DefaultKernelFactory());
  EngineDesc desc;
  desc.backend = Backend::Headless;
  desc.title = "Depots";
  desc.store.mode = 1;
  desc.store.store_folder_in_work = "Depots";
  desc.pak.use_pak = false;
  desc.pak.folder_mode = 2;
  CreateKernel(desc);
  // The log's liveness is the evidence that the kernel is up here and gone after DestroyKernel.
  // Without both checks the test could pass without ever having had a kernel.
  ASSERT_TRUE(kernel::IsLogAlive());
  CreateLevelDepot(
      test::XmlRoot("<Level><Settings play_time='60'/><Puzzles><Puzzle tile='10'/></Puzzles>"
                    "<Field width='4' height='3'/></Level>"));
  DestroyKernel();
  ASSERT_FALSE(kernel::IsLogAlive());
  ASSERT_NE(GetLevelDepot(), nullptr);
  DestroyLevelDepot();
  EXPECT_EQ(GetLevelDepot(), nullptr);
}

}  // namespace
