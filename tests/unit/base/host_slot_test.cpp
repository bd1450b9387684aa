// The host slot and the tests' scoped installer: the installed host is the
// current one, and each scope puts back exactly what it found.
#include "base/host_slot.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "support/scoped_host.h"

namespace quibbo {
namespace {

struct Greeter {
  virtual ~Greeter() = default;
  virtual std::string Name() const = 0;
};

struct Named : Greeter {
  // The default name lets ScopedHost create a Named without arguments, as the inner scope below
  // does.
  explicit Named(std::string n = "default") : name(std::move(n)) {}
  std::string Name() const override { return name; }
  std::string name;
};

using Slot = base::HostSlot<Greeter>;

TEST(HostSlot, InstallReturnsTheReplacedHostAndCurrentIsTheNewOne) {
  auto first = std::make_shared<Named>("first");
  auto second = std::make_shared<Named>("second");
  // Holds only if the slot starts out empty. The slot is shared by the tests of this program, so
  // the two that install a host empty it again before they end.
  EXPECT_EQ(Slot::Install(first), nullptr);
  EXPECT_EQ(&Slot::Current(), first.get());
  EXPECT_EQ(Slot::Install(second), first);
  EXPECT_EQ(Slot::Current().Name(), "second");
  EXPECT_EQ(Slot::Install(nullptr), second);
  EXPECT_FALSE(Slot::Installed());
}

TEST(HostSlot, NestedScopesRestoreWhatTheyFound) {
  auto program = std::make_shared<Named>("program");
  Slot::Install(program);
  {
    testing::ScopedHost<Greeter, Named> outer(std::make_shared<Named>("outer"));
    EXPECT_EQ(Slot::Current().Name(), "outer");
    {
      // No host is passed, so the scope makes its own Named. When it ends, outer must be current
      // again, not program: each scope restores what it found, not the first host.
      testing::ScopedHost<Greeter, Named> inner;
      EXPECT_EQ(&Slot::Current(), inner.Get().get());
      EXPECT_EQ(inner->Name(), "default");
    }
    EXPECT_EQ(&Slot::Current(), outer.Get().get());
  }
  EXPECT_EQ(&Slot::Current(), program.get());
  Slot::Install(nullptr);
}

TEST(HostSlotDeathTest, CurrentWithNothingInstalledStopsWithTheHostsName) {
  ASSERT_FALSE(Slot::Installed());
  // The death check runs the call in a child process, so the stop does not end the whole test run.
  // The ".*" leaves room for whatever the type's name carries before Greeter, such as its
  // namespaces.
  EXPECT_DEATH(Slot::Current(), "no host installed for .*Greeter");
}

}  // namespace
}  // namespace quibbo
