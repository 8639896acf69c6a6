/*
 * Follows one singleton from absent to created to destroyed and checks that the handles to it
 * agree at each stage. Greeter is created behind its manager interface, which hands out a
 * singleton_ptr made of the object and the alive flag of the class. Handles copy the pointer but
 * share the flag, so destroying the object makes them read as dead without being told.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/accessor.h"
#include "core/singleton.h"

namespace {

using namespace zant::core;

std::vector<std::string> g_trace;

class IGreeter {
public:
  virtual std::string Greet() = 0;
  virtual ~IGreeter() = default;
};

class IGreeterManager : public ISingleton {
public:
  virtual singleton_ptr<IGreeter> GetGreeter() = 0;
};

class Greeter : public IGreeter, public singleton_provider<Greeter, IGreeterManager>, public singleton<Greeter> {
public:
  explicit Greeter(std::string name) : _name(std::move(name)) {}
  ~Greeter() override {
    // Still alive while its destructor runs, so it may log its last words.
    g_trace.push_back(std::string("destroying, alive=") + (singleton<Greeter>::IsAlive() ? "yes" : "no"));
  }
  std::string Greet() override { return "hello from " + _name; }
  // Passes the flag itself and not its current value, so the handle can still answer after the
  // object is gone.
  singleton_ptr<IGreeter> GetGreeter() override { return {this, AliveFlag()}; }

private:
  std::string _name;
};

TEST(SingletonPtrTest, EmptyValueReadsDeadFlag) {
  singleton_ptr<IGreeter> empty;
  EXPECT_TRUE(empty.IsEmpty());
  EXPECT_FALSE(empty.IsAlive());
  // A missing flag has to read as dead instead of being dereferenced.
  singleton_ptr<IGreeter> null_flag(nullptr, nullptr);
  EXPECT_FALSE(null_flag.IsAlive());
}

TEST(SingletonTest, LifecycleFromAbsentToPresentToAbsent) {
  g_trace.clear();
  accessor<IGreeter> greeter;
  EXPECT_FALSE(greeter.IsAlive());
  EXPECT_EQ(greeter.Get(), nullptr);
  EXPECT_FALSE(singleton<Greeter>::IsAlive());

  singleton_ptr<IGreeterManager> manager = singleton<Greeter>::Create<IGreeterManager>("zant");
  ASSERT_FALSE(manager.IsEmpty());
  EXPECT_TRUE(manager.IsAlive());
  EXPECT_EQ(manager->GetAliveFlag(), singleton<Greeter>::AliveFlag());
  // Greeter has several bases, so the manager pointer is cast back to Greeter before the addresses
  // are compared.
  EXPECT_EQ(singleton<Greeter>::Instance(), static_cast<Greeter*>(manager.ptr));

  greeter.Set(manager->GetGreeter());
  EXPECT_TRUE(greeter.IsAlive());
  EXPECT_EQ(greeter->Greet(), "hello from zant");

  // Copied before Destroy to have a handle that the accessor's later Reset does not touch.
  singleton_ptr<IGreeter> kept = greeter.Slot();
  manager->Destroy();
  EXPECT_EQ(g_trace, std::vector<std::string>{"destroying, alive=yes"});
  EXPECT_FALSE(singleton<Greeter>::IsAlive());
  EXPECT_EQ(singleton<Greeter>::Instance(), nullptr);
  // A copy taken while alive sees the death through the shared flag.
  EXPECT_FALSE(kept.IsAlive());

  greeter.Reset();
  EXPECT_FALSE(greeter.IsAlive());
  EXPECT_EQ(greeter.Get(), nullptr);
}

}  // namespace
