/*
 * Checks that LinkedFile follows symbolic links, one after another, to the path they end at, even
 * when no file is there. A path that is no link, does not exist or leads into a loop comes back as
 * it was given. One table both makes the links and says what they must resolve to.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "cli/LinkedFile.h"
#include "tests/support/TempDir.h"

namespace rugo {
namespace {

using test::TempDir;

TEST(LinkedFile, IsTheFileAtTheEndOfTheLinks) {
  const TempDir dir;
  std::filesystem::create_directories(dir.Path() / "etc" / "rugoplet");
  std::filesystem::create_directories(dir.Path() / "lib" / "rugoplet");
  const std::string file = dir.Write("etc/rugoplet/rugo.ini", "[config]\n");
  if (!test::MakeFileLink(file, dir.File("absolute"))) GTEST_SKIP() << test::kNoFileLinks;
  struct Case {
    const char* link;    // made in dir
    std::string target;  // what it links to
    std::string named;   // what LinkedFile names, in dir
  };
  // A relative target counts from the link's own folder: from lib/rugoplet,
  // ../../etc/rugoplet/rugo.ini is etc/rugoplet/rugo.ini in dir.
  const Case cases[] = {
      {"lib/rugoplet/relative", "../../etc/rugoplet/rugo.ini", "etc/rugoplet/rugo.ini"},
      {"lib/rugoplet/to-a-link", "relative", "etc/rugoplet/rugo.ini"},
      {"lib/rugoplet/missing", "../../etc/rugoplet/none.ini", "etc/rugoplet/none.ini"},
      {"loop-1", "loop-2", "loop-1"},
      {"loop-2", "loop-1", "loop-2"},
  };
  for (const Case& c : cases) ASSERT_TRUE(test::MakeFileLink(c.target, dir.File(c.link))) << c.link;

  // lexically_relative works on the text of the paths alone, so the comparison itself follows no
  // link.
  const auto named = [&](const char* name) {
    return LinkedFile(test::PathOf(dir.File(name))).lexically_relative(dir.Path());
  };
  EXPECT_EQ(named("etc/rugoplet/rugo.ini"), "etc/rugoplet/rugo.ini") << "not a link";
  EXPECT_EQ(named("absolute"), "etc/rugoplet/rugo.ini");
  EXPECT_EQ(named("nowhere"), "nowhere") << "nothing there";
  for (const Case& c : cases) EXPECT_EQ(named(c.link), test::PathOf(c.named)) << c.link;
}

}  // namespace
}  // namespace rugo
