// Saves cut short by a crash, on the real file layer in a temporary folder: a child process
// saves and is killed (SIGKILL) at every step of the save path it reaches, and at seeded
// random moments. After each kill the player's file is one of the two states the child
// saved, the list reads cleanly, and a fresh store starts without a warning and deletes the
// stale temporary files. The same for a deletion with renumbering: every surviving profile
// is on a whole file of its own. The number of random kills per sweep is the environment's
// ZANT_PROFILES_KILL_SEEDS (small by default, for CI; a longer sweep locally).
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <list>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "kernel/file_system/impl/CPakFileSystem.h"
#include "kernel/kernel.h"
#include "os/os.h"
#include "os/services/impl/CWin32Services.h"
#include "platform/os/posix/CPosixOs.h"
#include "support/RecordingLog.h"
#include "support/TempFolder.h"
#include "user/user_data_scrambler.h"
#include "user/user_profiles.h"

namespace {

using zant::platform::FileStep;
using zant::test::TempFolder;

const UserDataScrambleKey kKillTestKey{0x9E3779B9u, {0x5A, 0xC3, 0x3C, 0xA5}};

int KillTestSeedCount() {
  const char* text = std::getenv("ZANT_PROFILES_KILL_SEEDS");
  const int count = text ? std::atoi(text) : 0;
  return count > 0 ? count : 6;
}

// Two known player states as the store sees them: bodies the serializer hands over, in turn.
class KillTestPlayer final : public CUserProfiles::ISerializable {
public:
  explicit KillTestPlayer(std::vector<std::vector<uint8_t>> states) : _states(std::move(states)) {}
  bool Load(const uint8_t*, std::size_t) override { return true; }
  bool Save(std::vector<uint8_t>& out) override {
    const std::vector<uint8_t>& state = _states[_next];
    out.insert(out.end(), state.begin(), state.end());
    return true;
  }
  void Use(std::size_t state) { _next = state; }

private:
  std::vector<std::vector<uint8_t>> _states;
  std::size_t _next = 0;
};

std::vector<uint8_t> KillTestBody(const std::string& tag) {
  std::vector<uint8_t> body(600 + tag.size() * 50);
  for (std::size_t i = 0; i < body.size(); ++i) body[i] = static_cast<uint8_t>(tag[i % tag.size()] + i);
  return body;
}

// The real OS services and file system of a process, published; the step hook on its files.
class KillTestKernel {
public:
  KillTestKernel() {
    auto os = std::make_unique<zant::platform::CPosixOs>();
    _os = os.get();
    _services = zant::os_impl::CreateOsServices(std::move(os), /*message_boxes=*/false);
    zant::os::io.Set(_services->GetIo());
    zant::os::sys.Set(_services->GetSys());
    _fs = zant::kernel_impl::CreatePakFileSystem(nullptr, 2);
    zant::kernel::fs.Set(_fs->GetFileSystem());
  }
  ~KillTestKernel() {
    zant::kernel::fs.Reset();
    _fs->Destroy();
    zant::os::sys.Reset();
    zant::os::io.Reset();
    _services->Destroy();
  }
  KillTestKernel(const KillTestKernel&) = delete;
  KillTestKernel& operator=(const KillTestKernel&) = delete;

  void SetStepHook(zant::platform::FileStepHook hook) { _os->SetFileStepHook(std::move(hook)); }

private:
  zant::platform::CPosixOs* _os = nullptr;
  zant::core::singleton_ptr<zant::os_impl::IOsServicesProvider> _services;
  zant::core::singleton_ptr<zant::kernel_impl::IFileSystemManager> _fs;
};

std::unique_ptr<CUserProfiles> KillTestStore(const std::string& folder) {
  const UserDataCrypt crypt = MakeUserDataScrambler(kKillTestKey);
  return std::make_unique<CUserProfiles>(0, folder, "profiles.dat", true, crypt, crypt);
}

// What the child does: `work` after the store over the folder is made. It kills itself at
// the kill_at-th file step (0: never), and writes one byte to ready before working.
using KillTestWork = std::function<void(CUserProfiles& store, KillTestPlayer& player)>;

[[noreturn]] void KillTestChild(const std::string& folder, const std::vector<std::vector<uint8_t>>& states,
                                const KillTestWork& work, int kill_at, int ready) {
  KillTestKernel kernel;
  int steps = 0;
  kernel.SetStepHook([&steps, kill_at](FileStep, const std::string&) {
    if (++steps == kill_at) raise(SIGKILL);
  });
  std::unique_ptr<CUserProfiles> store = KillTestStore(folder);
  auto player = std::make_unique<KillTestPlayer>(states);
  KillTestPlayer* raw = player.get();
  store->SetProfileSerializer(std::move(player));
  store->LoadUserData();
  const char byte = 1;
  if (write(ready, &byte, 1) != 1) _exit(3);
  work(*store, *raw);
  _exit(0);
}

// Runs one child; the parent kills it after delay_us when that is >= 0. A generous watchdog
// ends a child that hangs. The child's status: killed or exited.
struct KillTestOutcome {
  bool killed = false;
  bool hung = false;
  int exit_code = 0;
};

KillTestOutcome KillTestRun(const std::string& folder, const std::vector<std::vector<uint8_t>>& states,
                            const KillTestWork& work, int kill_at, long delay_us) {
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) return {false, true, -1};
  const pid_t child = fork();
  if (child < 0) return {false, true, -1};
  if (child == 0) {
    close(pipe_fds[0]);
    KillTestChild(folder, states, work, kill_at, pipe_fds[1]);
  }
  close(pipe_fds[1]);
  char byte = 0;
  const bool ready = read(pipe_fds[0], &byte, 1) == 1;
  close(pipe_fds[0]);
  if (ready && delay_us >= 0) {
    std::this_thread::sleep_for(std::chrono::microseconds(delay_us));
    kill(child, SIGKILL);
  }
  KillTestOutcome outcome;
  int status = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (waitpid(child, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      outcome.hung = true;
      return outcome;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  outcome.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  outcome.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return outcome;
}

std::vector<uint8_t> KillTestImage(const std::vector<uint8_t>& body) {
  std::vector<uint8_t> image(CUserProfiles::kSignature, CUserProfiles::kSignature + 4);
  image.insert(image.end(), body.begin(), body.end());
  ScrambleUserData(image.data(), image.size(), kKillTestKey);
  return image;
}

class ProfilesKillTest : public ::testing::Test {
protected:
  std::string Folder() const { return temp.Path() + "/"; }

  std::string Listing() const { return temp.Listing(); }

  // The folder after a kill, as the next start meets it: the list reads, a fresh store
  // starts without a warning or an error, and no temporary file is left.
  void ExpectCleanStart(const std::string& what) {
    KillTestKernel kernel;
    zant::test::ScopedRecordingLog log;
    {
      std::unique_ptr<CUserProfiles> store = KillTestStore(Folder());
      store->SetProfileSerializer(std::make_unique<KillTestPlayer>(std::vector<std::vector<uint8_t>>{{}}));
      store->LoadUserData();
      std::vector<uint8_t> list_body;
      EXPECT_EQ(store->ReadContainer(Folder() + "profiles.dat", list_body), CUserProfiles::ContainerStatus::Ok) << what;
      fresh_profiles = store->GetProfiles();
      fresh_current = store->GetCurUserName();
    }
    EXPECT_TRUE(log->Lines("Warning").empty()) << what << ": " << log->Lines("Warning").front();
    EXPECT_TRUE(log->Lines("Error").empty()) << what << ": " << log->Lines("Error").front();
    EXPECT_EQ(Listing().find(".tmp-"), std::string::npos) << what << ": " << Listing();
  }

  TempFolder temp;
  std::list<CUserProfiles::Profile> fresh_profiles;
  std::string fresh_current;
};

TEST_F(ProfilesKillTest, ASaveKilledAtAnyStepOrMomentLeavesOneWholeStateAndACleanStart) {
  const std::vector<std::vector<uint8_t>> states = {KillTestBody("state A"), KillTestBody("state B, longer")};
  const std::vector<uint8_t> image_a = KillTestImage(states[0]);
  const std::vector<uint8_t> image_b = KillTestImage(states[1]);
  const KillTestWork prepare = [](CUserProfiles& store, KillTestPlayer& player) {
    store.CreateUser("Ann", true);
    store.SelectCurUser("Ann");
    player.Use(0);
    store.SaveUserData();
  };
  // Saves B, A, B, ... until killed (or for a while when nothing kills it).
  const KillTestWork alternate = [](CUserProfiles& store, KillTestPlayer& player) {
    for (int i = 0; i < 2000; ++i) {
      player.Use((i + 1) % 2);
      store.SaveUserData();
    }
  };
  ASSERT_FALSE(KillTestRun(Folder(), states, prepare, 0, -1).killed);
  ASSERT_EQ(zant::test::ReadBytes(temp / "1.dat"), image_a);

  auto check = [&](const std::string& what) {
    const std::vector<uint8_t> now = zant::test::ReadBytes(temp / "1.dat");
    EXPECT_TRUE(now == image_a || now == image_b) << what << ": 1.dat is neither state";
    ExpectCleanStart(what);
    ASSERT_EQ(fresh_profiles.size(), 1u) << what;
    EXPECT_EQ(fresh_profiles.front().data_file, "1.dat") << what;
    EXPECT_EQ(fresh_current, "Ann") << what;
  };
  // Every step of two saves (the player's file and the list, each replaced in five steps):
  // B over A, then A over B.
  const int kSaveSteps = 2 * 5;
  for (int step = 1; step <= 2 * kSaveSteps; ++step) {
    const KillTestOutcome outcome = KillTestRun(Folder(), states, alternate, step, -1);
    ASSERT_FALSE(outcome.hung) << "step " << step;
    EXPECT_TRUE(outcome.killed) << "the child never reached step " << step;
    check("killed at step " + std::to_string(step));
  }
  std::mt19937 random(5001);
  for (int seed = 0; seed < KillTestSeedCount(); ++seed) {
    const long delay = std::uniform_int_distribution<long>(0, 50000)(random);
    const KillTestOutcome outcome = KillTestRun(Folder(), states, alternate, 0, delay);
    ASSERT_FALSE(outcome.hung) << "seed " << seed;
    check("killed after " + std::to_string(delay) + " us");
  }
}

TEST_F(ProfilesKillTest, ADeletionKilledAtAnyStepOrMomentLeavesEverySurvivorOnAWholeFileOfItsOwn) {
  const std::vector<std::vector<uint8_t>> states = {KillTestBody("first"), KillTestBody("second"),
                                                    KillTestBody("third")};
  const char* const names[] = {"first", "second", "third"};
  // The three players, each with its own file.
  const KillTestWork prepare = [&names](CUserProfiles& store, KillTestPlayer& player) {
    for (std::size_t i = 0; i < 3; ++i) {
      store.CreateUser(names[i], true);
      store.SelectCurUser(names[i]);
      player.Use(i);
      store.SaveUserData();
    }
  };
  const KillTestWork remove_first = [](CUserProfiles& store, KillTestPlayer&) { store.DeleteUser("first", true); };

  auto reset = [&] {
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(temp.Path())) std::filesystem::remove(entry, ignored);
    ASSERT_FALSE(KillTestRun(Folder(), states, prepare, 0, -1).killed);
  };
  auto check = [&](const std::string& what) {
    ExpectCleanStart(what);
    EXPECT_TRUE(fresh_profiles.size() == 2 || fresh_profiles.size() == 3) << what;
    std::vector<std::string> files;
    for (const CUserProfiles::Profile& profile : fresh_profiles) {
      std::size_t state = 0;
      while (state < 3 && profile.name != names[state]) ++state;
      ASSERT_LT(state, 3u) << what << ": an unknown profile " << profile.name;
      EXPECT_EQ(zant::test::ReadBytes(temp / profile.data_file), KillTestImage(states[state]))
          << what << ": " << profile.name << " is not whole on " << profile.data_file;
      for (const std::string& other : files) EXPECT_NE(other, profile.data_file) << what << ": a shared file";
      files.push_back(profile.data_file);
    }
  };

  // How many file steps a whole deletion takes.
  reset();
  int total_steps = 0;
  {
    KillTestKernel kernel;
    kernel.SetStepHook([&total_steps](FileStep, const std::string&) { ++total_steps; });
    std::unique_ptr<CUserProfiles> store = KillTestStore(Folder());
    ASSERT_TRUE(store->DeleteUser("first", true));
  }
  check("a whole deletion");
  EXPECT_EQ(fresh_profiles.size(), 2u);
  ASSERT_GT(total_steps, 0);

  for (int step = 1; step <= total_steps; ++step) {
    reset();
    const KillTestOutcome outcome = KillTestRun(Folder(), states, remove_first, step, -1);
    ASSERT_FALSE(outcome.hung) << "step " << step;
    EXPECT_TRUE(outcome.killed) << "the child never reached step " << step;
    check("deletion killed at step " + std::to_string(step) + " of " + std::to_string(total_steps));
  }
  std::mt19937 random(5002);
  for (int seed = 0; seed < KillTestSeedCount(); ++seed) {
    reset();
    const long delay = std::uniform_int_distribution<long>(0, 20000)(random);
    const KillTestOutcome outcome = KillTestRun(Folder(), states, remove_first, 0, delay);
    ASSERT_FALSE(outcome.hung) << "seed " << seed;
    check("deletion killed after " + std::to_string(delay) + " us");
  }
}

}  // namespace
