/*
 * Checks how objects combine their transforms along the parent chain and what moving an object to
 * another parent may change. The trees are built straight from Object, without an engine or a
 * screen, which is what makes turning a child into a root fail in the last test.
 */
#include "platform/runtime/transform.h"

#include <gtest/gtest.h>

#include "platform/log/log.h"
#include "platform/runtime/object.h"
#include "platform/runtime/runtime_log.h"

namespace pel {
namespace {

// The tolerance absorbs float rounding, such as a cosine of 90 degrees that is not exactly zero.
void expectNear(const glm::vec3& a, const glm::vec3& b) {
  EXPECT_NEAR(a.x, b.x, 1e-5f);
  EXPECT_NEAR(a.y, b.y, 1e-5f);
  EXPECT_NEAR(a.z, b.z, 1e-5f);
}

TEST(Transform, WorldAndLocalPointsGoThroughTheParentChain) {
  Object root("root");
  root.transform().localPosition = {10, 0, 0};
  root.transform().localScale = {2, 2, 2};
  root.transform().setLocalEulerDegrees({0, 0, 90});
  Object* child = root.addChild(std::make_unique<Object>("child"));
  child->transform().localPosition = {1, 0, 0};
  // Scale, then rotation, then translation: (1,0,0) doubles to (2,0,0), turns to (0,2,0) and
  // shifts to (10,2,0).
  expectNear(child->transform().position(), {10, 2, 0});
  expectNear(child->transform().lossyScale(), {2, 2, 2});
  expectNear(child->transform().inverseTransformPoint({10, 2, 0}), {0, 0, 0});
  // The same steps backwards: less the child's position leaves (0,2,0), turned back (2,0,0),
  // halved (1,0,0).
  expectNear(child->transform().inverseTransformPoint({10, 4, 0}), {1, 0, 0});
  expectNear(child->transform().forward(), {0, 0, 1});
  expectNear(child->transform().right(), {0, 1, 0});
  child->transform().setPosition({0, 0, 0});
  expectNear(child->transform().position(), {0, 0, 0});
}

}  // namespace
}  // namespace pel

namespace pel {
namespace {

TEST(ObjectTree, ReparentingKeepsTheLocalTransformAndRefusesCyclesAndHomelessRoots) {
  Object root("root");
  Object* a = root.addChild(std::make_unique<Object>("a"));
  Object* b = root.addChild(std::make_unique<Object>("b"));
  a->transform().localPosition = {1, 2, 3};
  a->setParent(b);
  EXPECT_EQ(root.find("b/a"), a);
  EXPECT_EQ(a->transform().localPosition, glm::vec3(1, 2, 3));
  b->setParent(a);  // would make a cycle
  // A refused move leaves the tree as it was.
  EXPECT_EQ(b->parent(), &root);
  LogCapture log;
  a->setParent(nullptr);  // no screen to become a root of
  EXPECT_EQ(log.errorCount(runtime_log::kRootWithoutScreen), 1);
  EXPECT_EQ(a->parent(), b);
}

}  // namespace
}  // namespace pel
