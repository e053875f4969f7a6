// The path rule of the file server and the resolution of paths on the host, on a scratch tree
// with links that lead inside and out of the root.
#include "paths.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

using namespace ombfiles;
namespace fs = std::filesystem;

namespace {

class ScratchTree : public testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "ombfiles-paths-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        base = fs::canonical(pattern).string();
        root = base + "/root";
        outside = base + "/outside";
        fs::create_directories(root + "/a/b");
        fs::create_directories(outside);
        std::ofstream(root + "/a/file.txt") << "inside";
        std::ofstream(outside + "/secret.txt") << "secret";
        fs::create_symlink(outside, root + "/out");               // a folder out of the root
        fs::create_symlink(outside + "/secret.txt", root + "/secret"); // a file out of the root
        fs::create_symlink("a/file.txt", root + "/in");           // a file in the root
        fs::create_symlink("../outside/new.txt", root + "/dangling"); // leads out, to nothing yet
        fs::create_symlink("/", root + "/slash");
        fs::create_symlink("loop2", root + "/loop1");
        fs::create_symlink("loop1", root + "/loop2");
    }
    void TearDown() override { fs::remove_all(base); }

    std::string base, root, outside;
};

TEST(PathRule, TextualWalk)
{
    struct Case {
        const char *argument;
        bool accepted;
    } cases[] = {
        {"a/../b", true}, {"./a", true},     {"/a", true},       {"a", true},       {"", true},
        {"a/b/../..", true}, {".hidden/x", true}, {"a/...", true}, {"a..b", true},
        {"../a", false},  {"a/../../b", false}, {"...", false}, {"a..b/..", false}, {"..", false},
        {"/..", false},   {"a/b/../../..", false}, {"./..", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(staysBelowRoot(c.argument), c.accepted) << c.argument;
}

TEST(PathRule, LastComponent)
{
    struct Case {
        const char *argument, *last;
    } cases[] = {{"d", "d"}, {"a/b", "b"}, {"d/", "d"}, {"/d//", "d"}, {"a/./b/.", "b"},
                 {"a/../b", "b"}, {"a/..", ""}, {"/", ""}, {"", ""}, {".", ""}};
    for (const Case &c : cases)
        EXPECT_EQ(lastComponent(c.argument), c.last) << c.argument;
}

TEST(PathRule, IsWithin)
{
    EXPECT_TRUE(isWithin("/r", "/r"));
    EXPECT_TRUE(isWithin("/r/a", "/r"));
    EXPECT_FALSE(isWithin("/rx", "/r"));
    EXPECT_FALSE(isWithin("/", "/r"));
    EXPECT_TRUE(isWithin("/anything", "/"));
}

TEST_F(ScratchTree, ResolvesLinksAsTheSystemDoes)
{
    EXPECT_EQ(resolveReal(root + "/in"), root + "/a/file.txt");
    EXPECT_EQ(resolveReal(root + "/in", false), root + "/in");
    EXPECT_EQ(resolveReal(root + "/out/secret.txt"), outside + "/secret.txt");
    // ".." after a link leaves from where the link leads, as the system does
    EXPECT_EQ(resolveReal(root + "/out/../root/a"), root + "/a");
    EXPECT_EQ(resolveReal(root + "/slash/etc"), "/etc");
    // what does not exist yet is kept as text, ".." applied to it
    EXPECT_EQ(resolveReal(root + "/new/dir/../file"), root + "/new/file");
    EXPECT_EQ(resolveReal(root + "/dangling"), outside + "/new.txt");
    EXPECT_EQ(resolveReal(root + "//a///b/."), root + "/a/b");
    EXPECT_EQ(resolveReal(root + "/loop1"), std::nullopt);
    EXPECT_EQ(resolveReal(root + "/loop1", false), root + "/loop1");
}

TEST_F(ScratchTree, RootPathsStayInTheRoot)
{
    struct Case {
        const char *argument;
        const char *refusal;  // "" when accepted
        const char *resolved; // below the root, when accepted
    } cases[] = {
        {"a/file.txt", "", "/a/file.txt"},
        {"a/../a/b", "", "/a/b"},
        {"/a", "", "/a"},
        {"./a//b", "", "/a/b"},
        {"", "", ""},
        {"in", "", "/a/file.txt"},
        {"not/yet/there.txt", "", "/not/yet/there.txt"},
        {"../outside/secret.txt", kUnauthorized, ""},
        {"a/../../outside", kUnauthorized, ""},
        {"...", kUnauthorized, ""},
        {"a..b/..", kUnauthorized, ""},
        // links that lead out, however they are reached
        {"out", kUnauthorized, ""},
        {"out/secret.txt", kUnauthorized, ""},
        {"secret", kUnauthorized, ""},
        {"dangling", kUnauthorized, ""},
        {"slash/etc/passwd", kUnauthorized, ""},
        {"out/../root/a", "", "/a"}, // the system reads outside/../root/a: back in the root
        {"loop1", kUnauthorized, ""},
    };
    for (const Case &c : cases) {
        RootPath path = rootPath(root, root, c.argument);
        EXPECT_EQ(path.refusal, c.refusal) << c.argument;
        if (path.ok()) {
            EXPECT_EQ(path.real, root + c.resolved) << c.argument;
        }
    }
    // a link itself may be named when it is not followed (to delete it)
    EXPECT_TRUE(rootPath(root, root, "out", false).ok());
    EXPECT_FALSE(rootPath(root, root, "out/secret.txt", false).ok());

    // the longest full path
    std::string longName(kMaxPathLength - root.size(), 'x');
    EXPECT_EQ(rootPath(root, root, longName).refusal, kPathTooLong);
    EXPECT_TRUE(rootPath(root, root, longName.substr(1)).refusal != kPathTooLong);
}

TEST_F(ScratchTree, HostPathsStayInTheRootOrTheAllowedFolders)
{
    const std::vector<std::string> none, allowed = {outside};
    struct Case {
        std::string path;
        bool withoutFolders, withOutside;
    } cases[] = {
        {"copy.txt", true, true},              // relative: in the root
        {root + "/a/new.txt", true, true},
        {"/etc/passwd", false, false},
        {"/tmp/elsewhere.txt", false, false},
        {outside + "/new.txt", false, true},
        {"../outside/new.txt", false, true},
        {"out/new.txt", false, true},          // through a link of the root
        {"slash/etc/passwd", false, false},
        {base + "/outsider/x", false, false},  // a name that only begins like an allowed folder
        {"", false, false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(confinedHostPath(c.path, root, none).has_value(), c.withoutFolders) << c.path;
        EXPECT_EQ(confinedHostPath(c.path, root, allowed).has_value(), c.withOutside) << c.path;
    }
}

} // namespace
