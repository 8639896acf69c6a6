/*
 * Exercises the instance lock on real lock files in a temporary folder, against other objects in
 * the same process and against forked processes. The fixture points the environment into that
 * folder, so the paths the lock derives from it stay out of the user's own folders. For the
 * two-process case a helper forks a child that holds the lock, and a pipe tells the parent when it
 * does. The other tests cover names, permissions, the fallback folder, links and what a launched
 * program inherits.
 */
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "platform/os/CInstanceLock.h"
#include "support/ScopedEnv.h"
#include "support/TempFolder.h"

namespace {

using zant::platform::CInstanceLock;
using zant::platform::InstanceLockResult;
using zant::test::ScopedEnv;
using zant::test::TempFolder;

// temp has to stay the first member: the variables below take their values from its path, and they
// are restored before the folder goes away.
class CInstanceLockTest : public ::testing::Test {
protected:
  TempFolder temp;
  ScopedEnv home{"HOME", temp.Path().c_str()};
  ScopedEnv runtime{"XDG_RUNTIME_DIR", (temp.Path() + "/runtime").c_str()};
  // Cleared so that a cache folder set on the tester's machine cannot steer the fallback path.
  ScopedEnv cache{"XDG_CACHE_HOME", nullptr};

  void SetUp() override { temp.MakeFolder("runtime"); }
};

// Starts a process that takes the lock and then waits to be killed; answers its pid once
// it holds the lock, or -1.
pid_t HoldInAnotherProcess(const std::string& name) {
  int ready[2];
  if (pipe(ready) != 0) return -1;
  const pid_t child = fork();
  if (child == 0) {
    close(ready[0]);
    CInstanceLock lock;
    // One byte reports the outcome, so the parent learns of a refusal as well as of a success.
    const char answer = lock.Acquire(name) == InstanceLockResult::Acquired ? 'y' : 'n';
    if (write(ready[1], &answer, 1) != 1) _exit(1);
    // The child must not return into the test runner, which would run on in two processes. It
    // stays here, holding the lock, until it is killed.
    for (;;) pause();
  }
  // The parent's copy of the write end must be closed before reading. Otherwise a child that died
  // without answering would leave read waiting forever, as end of file comes only when no writer
  // is left.
  close(ready[1]);
  char answer = 0;
  const bool held = child > 0 && read(ready[0], &answer, 1) == 1 && answer == 'y';
  close(ready[0]);
  // A child that was refused the lock is still waiting in pause, so it is killed and reaped before
  // -1 is returned.
  if (!held && child > 0) {
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    return -1;
  }
  return child;
}

TEST_F(CInstanceLockTest, ASecondProcessIsRefusedUntilTheFirstIsKilled) {
  const pid_t first = HoldInAnotherProcess("quillomar");
  ASSERT_GT(first, 0);
  CInstanceLock second;
  EXPECT_EQ(second.Acquire("quillomar"), InstanceLockResult::HeldByAnother);
  EXPECT_FALSE(second.IsHeld());

  ASSERT_EQ(kill(first, SIGKILL), 0);
  // Waiting makes sure the process is gone and its descriptors are closed. SIGKILL runs no
  // destructors, so the lock has to be freed by the system.
  ASSERT_EQ(waitpid(first, nullptr, 0), first);
  EXPECT_EQ(second.Acquire("quillomar"), InstanceLockResult::Acquired);
  EXPECT_TRUE(second.IsHeld());
  EXPECT_TRUE(temp.Has("runtime/quillomar.lock")) << "the file is never removed";
}

// Two objects exclude each other even within one process. At its last call second still holds
// other-name, so Acquire must also accept a new name while holding one.
TEST_F(CInstanceLockTest, ReleaseLetsTheNextHolderIn) {
  CInstanceLock first;
  CInstanceLock second;
  ASSERT_EQ(first.Acquire("game"), InstanceLockResult::Acquired);
  EXPECT_EQ(second.Acquire("game"), InstanceLockResult::HeldByAnother);
  EXPECT_EQ(second.Acquire("other-name"), InstanceLockResult::Acquired) << "names lock separately";
  first.Release();
  EXPECT_EQ(second.Acquire("game"), InstanceLockResult::Acquired);
  EXPECT_TRUE(temp.Has("runtime/game.lock"));
}

TEST_F(CInstanceLockTest, TheLockFileIsPrivate) {
  CInstanceLock lock;
  ASSERT_EQ(lock.Acquire("quillomar"), InstanceLockResult::Acquired);
  struct stat info {};
  ASSERT_EQ(stat((temp / "runtime/quillomar.lock").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

class CInstanceLockNameTest : public CInstanceLockTest, public ::testing::WithParamInterface<const char*> {};

// The name is checked before the disk is touched: a refused name gives an empty path and leaves
// the folder empty.
TEST_P(CInstanceLockNameTest, NamesOutsideTheSafeSetAreRefused) {
  CInstanceLock lock;
  EXPECT_EQ(lock.Acquire(GetParam()), InstanceLockResult::Failed);
  EXPECT_EQ(lock.LockFilePath(GetParam()), "");
  EXPECT_EQ(temp.Listing("runtime"), "") << "nothing is created";
}

INSTANTIATE_TEST_SUITE_P(Cases, CInstanceLockNameTest,
                         ::testing::Values("", ".", "..", "../escape", "a/b", "sp ace", "new\nline", "star*",
                                           "caf\xC3\xA9"));

// The folder is chosen in this order: an absolute XDG_RUNTIME_DIR, then XDG_CACHE_HOME, then
// .cache under HOME. The constructor's argument names the subfolder in the cache, and it is
// checked too, so "../up" gives an empty path.
TEST_F(CInstanceLockTest, WithoutARuntimeFolderTheLockIsInTheUsersCache) {
  ScopedEnv no_runtime("XDG_RUNTIME_DIR", nullptr);
  CInstanceLock lock("Quillomar_Test-1.0");
  EXPECT_EQ(lock.LockFilePath("game"), temp / ".cache/Quillomar_Test-1.0/game.lock");
  ASSERT_EQ(lock.Acquire("game"), InstanceLockResult::Acquired);
  struct stat info {};
  ASSERT_EQ(stat((temp / ".cache/Quillomar_Test-1.0").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);

  ScopedEnv relative_runtime("XDG_RUNTIME_DIR", "runtime");
  EXPECT_EQ(lock.LockFilePath("game"), temp / ".cache/Quillomar_Test-1.0/game.lock") << "relative is ignored";
  ScopedEnv cache_home("XDG_CACHE_HOME", (temp / "cache").c_str());
  EXPECT_EQ(lock.LockFilePath("game"), temp / "cache/Quillomar_Test-1.0/game.lock");
  EXPECT_EQ(CInstanceLock("../up").LockFilePath("game"), "");
}

// The link points at a file with known content. Acquire must fail and not open or alter the
// target.
TEST_F(CInstanceLockTest, ALinkInPlaceOfTheLockFileIsNotFollowed) {
  temp.WriteFile("elsewhere", "keep");
  ASSERT_EQ(symlink((temp / "elsewhere").c_str(), (temp / "runtime/game.lock").c_str()), 0);
  CInstanceLock lock;
  EXPECT_EQ(lock.Acquire("game"), InstanceLockResult::Failed);
  EXPECT_EQ(temp.Read("elsewhere"), "keep");
}

TEST_F(CInstanceLockTest, ALaunchedProgramDoesNotInheritTheLock) {
  CInstanceLock lock;
  ASSERT_EQ(lock.Acquire("game"), InstanceLockResult::Acquired);
  // A started program lists its own descriptors: the lock file must not be among them,
  // or a browser opened from the game would keep the lock after the game ends.
  const pid_t child = fork();
  if (child == 0) {
    // $$ is the shell's own pid, so the listing shows what survived exec. Exit code 7 means the
    // lock file was found there; 127 means sh could not be started, which fails the test too.
    execlp("sh", "sh", "-c", "ls -l /proc/$$/fd | grep -q game.lock && exit 7; exit 0", static_cast<char*>(nullptr));
    _exit(127);
  }
  ASSERT_GT(child, 0);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the lock's descriptor survived exec";
}

}  // namespace
