/*
 * Checks that live objects of one class form a chain that follows their construction and
 * destruction. Each test builds a few Link objects, which join the chain by being constructed, and
 * reads their names back in chain order, mostly through Walk. The chain and the visited list
 * belong to the class rather than to a test, so a Link that outlived its test would show up in the
 * next one.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/object_chain.h"

namespace {

class Link : public zant::core::object_chain<Link> {
public:
  explicit Link(std::string name) : name(std::move(name)) {}
  void Visit() { visited.push_back(name); }

  std::string name;
  static inline std::vector<std::string> visited;
};

std::vector<std::string> Walk() {
  Link::visited.clear();
  Link::ForEach(&Link::Visit);
  return Link::visited;
}

TEST(ObjectChainTest, VisitsNewestFirst) {
  Link a("a"), b("b"), c("c");
  EXPECT_EQ(Walk(), (std::vector<std::string>{"c", "b", "a"}));
}

TEST(ObjectChainTest, RemovalFromEachPositionKeepsTheRestLinked) {
  struct Case {
    std::string removed;
    std::vector<std::string> left;
  };
  // Removes the head, a middle link and the tail of the chain c, b, a in turn. The vector dies at
  // the end of each round, which empties the chain for the next one.
  for (const Case& test : {Case{"c", {"b", "a"}}, Case{"b", {"c", "a"}}, Case{"a", {"c", "b"}}}) {
    std::vector<std::unique_ptr<Link>> links;
    for (const char* name : {"a", "b", "c"}) links.push_back(std::make_unique<Link>(name));
    for (auto& link : links)
      if (link->name == test.removed) link.reset();
    EXPECT_EQ(Walk(), test.left) << "removed " << test.removed;
  }
  EXPECT_EQ(Link::Head(), nullptr);
}

TEST(ObjectChainTest, RemovingTheHeadMakesItsSuccessorTheHead) {
  Link a("a");
  auto b = std::make_unique<Link>("b");
  EXPECT_EQ(Link::Head(), b.get());
  b.reset();
  EXPECT_EQ(Link::Head(), &a);
  EXPECT_EQ(a.Prev(), nullptr);
}

TEST(ObjectChainTest, ObjectMayDestroyItselfDuringTheWalk) {
  auto* doomed = new Link("doomed");
  Link keeper("keeper");
  std::vector<std::string> seen;
  Link::ForEach([&](Link& link) {
    seen.push_back(link.name);
    // The walk must not read from a link after its callback returns, since the link may be gone by
    // then.
    if (&link == doomed) delete doomed;
  });
  EXPECT_EQ(seen, (std::vector<std::string>{"keeper", "doomed"}));
  EXPECT_EQ(Walk(), (std::vector<std::string>{"keeper"}));
}

TEST(ObjectChainTest, CopyJoinsTheChainAsANewObject) {
  Link a("a");
  Link copy(a);
  copy.name = "copy";
  EXPECT_EQ(Walk(), (std::vector<std::string>{"copy", "a"}));
}

}  // namespace
