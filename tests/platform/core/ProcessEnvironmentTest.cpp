// Variables set for the game's own libraries stay out of the programs it starts, and never
// replace one the player set.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/core/ProcessEnvironment.h"

namespace fp {
namespace {

std::vector<std::string> childEnvironment() {
  std::vector<std::string> out;
  const std::vector<char*> env = ProcessEnvironment::forChildren();
  EXPECT_FALSE(env.empty());
  if (!env.empty()) {
    EXPECT_EQ(env.back(), nullptr) << "not null-terminated";
  }
  for (char* e : env)
    if (e) out.emplace_back(e);
  return out;
}

bool has(const std::vector<std::string>& env, const std::string& entry) {
  for (const std::string& e : env)
    if (e == entry) return true;
  return false;
}

TEST(ProcessEnvironment, SetsOnlyWhatThePlayerLeftUnsetAndKeepsItFromChildren) {
  unsetenv("FP_ENV_TEST_OURS");
  setenv("FP_ENV_TEST_PLAYERS", "theirs", 1);
  EXPECT_TRUE(ProcessEnvironment::setForOwnLibraries("FP_ENV_TEST_OURS", "/dev/null"));
  EXPECT_FALSE(ProcessEnvironment::setForOwnLibraries("FP_ENV_TEST_PLAYERS", "/dev/null"));
  EXPECT_FALSE(ProcessEnvironment::setForOwnLibraries("FP_ENV=TEST", "x")) << "a name with '=' is no name";

  ASSERT_NE(std::getenv("FP_ENV_TEST_OURS"), nullptr);
  EXPECT_STREQ(std::getenv("FP_ENV_TEST_OURS"), "/dev/null");
  EXPECT_STREQ(std::getenv("FP_ENV_TEST_PLAYERS"), "theirs");

  const std::vector<std::string> child = childEnvironment();
  EXPECT_FALSE(has(child, "FP_ENV_TEST_OURS=/dev/null")) << "the game's own setting reached a child";
  EXPECT_TRUE(has(child, "FP_ENV_TEST_PLAYERS=theirs")) << "the player's setting was kept from a child";
  // A variable whose name only begins like ours is the player's.
  setenv("FP_ENV_TEST_OURS_TOO", "theirs", 1);
  EXPECT_TRUE(has(childEnvironment(), "FP_ENV_TEST_OURS_TOO=theirs"));
  unsetenv("FP_ENV_TEST_OURS_TOO");
  unsetenv("FP_ENV_TEST_PLAYERS");
}

}  // namespace
}  // namespace fp
