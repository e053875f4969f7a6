// Paths found from the root's descriptor: where links inside and out of the root lead (with
// openat2 and with the walk of components), and the services of the file server while a folder of
// the root is swapped for a link to an outside folder again and again: nothing outside changes.
#include "Files.h"
#include "beneath.h"
#include "fileio.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

using namespace ombfiles;
namespace fs = std::filesystem;

namespace {

// Fixture for the tests of path lookup: a scratch folder holds `root` and its sibling `outside`,
// with links between them. The parameter picks the way paths are resolved, true for openat2 and
// false for the walk of components, so both must give the same results.
class Beneath : public testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        // The switch belongs to no object, so it is set before the first path is opened, and
        // TearDown puts it back to true for whatever runs next in the process.
        setKernelResolution(GetParam());
        // mkdtemp overwrites the six X in place, so it needs a writable buffer; afterwards
        // `pattern` holds the real folder name.
        std::string pattern = (fs::temp_directory_path() / "ombfiles-beneath-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        // The tests compare `realPathOf` with strings built from `base`. If the temporary folder
        // were itself reached through a link, those would differ without this step.
        base = fs::canonical(pattern).string();
        root = base + "/root";
        outside = base + "/outside";
        fs::create_directories(root + "/a/b");
        fs::create_directories(outside + "/sub");
        put(root + "/a/file.txt", "inside");
        for (const char *name : {"f", "victim", "secret.txt", "sub/g"})
            put(outside + "/" + name, std::string("outside ") + name);
        fs::create_symlink(outside, root + "/out");
        fs::create_symlink("a/file.txt", root + "/in");
        fs::create_symlink(root + "/a", root + "/absolute_in");
        // Relative links are resolved from the folder that holds them: this one means
        // base/outside/new.txt, which does not exist. It must count as leading out, not as a new
        // name.
        fs::create_symlink("../outside/new.txt", root + "/dangling");
        fs::create_symlink("/", root + "/slash");
        fs::create_symlink("loop2", root + "/loop1");
        fs::create_symlink("loop1", root + "/loop2");
        rootBase = openBase(root);
        ASSERT_TRUE(rootBase);
    }
    void TearDown() override
    {
        setKernelResolution(true);
        // remove_all deletes links without following them, which matters here since `slash` points
        // to "/" and `out` to the outside folder.
        fs::remove_all(base);
    }
    // The stream is a temporary, closed at the end of the statement, so the content is in the file
    // when the call returns. Parent folders must exist already.
    static void put(const std::string &path, const std::string &content) { std::ofstream(path) << content; }
    static std::string content(const std::string &path)
    {
        std::ifstream in(path);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Every entry under `folder` with its kind and content (links as their targets).
    static std::map<std::string, std::string> snapshot(const std::string &folder)
    {
        std::map<std::string, std::string> all;
        for (auto &entry : fs::recursive_directory_iterator(folder)) {
            const std::string name = entry.path().lexically_relative(folder).string();
            // The link test has to come first, because is_directory follows links. The iterator
            // does not descend into linked folders, so link loops do not trap it.
            if (entry.is_symlink())
                all[name] = "link " + fs::read_symlink(entry.path()).string();
            else if (entry.is_directory())
                all[name] = "dir";
            else
                all[name] = content(entry.path().string());
        }
        return all;
    }

    std::string base, root, outside;
    std::shared_ptr<const Base> rootBase;
};

TEST_P(Beneath, LinksLeadOnlyWithinTheRoot)
{
    // With default options the last link is followed and no folder is made. With both options off
    // the link itself is the place, and with both on missing folders are made.
    struct Case {
        const char *path;
        LocateOptions options;
        Reach reach;
        const char *real; // of the place, relative to the root ("" for none)
    } cases[] = {
        {"a/file.txt", {}, Reach::Found, "a/file.txt"},
        {"a/b/../file.txt", {}, Reach::Found, "a/file.txt"},
        {"in", {}, Reach::Found, "a/file.txt"},                  // a relative link, followed
        {"in", {false, false}, Reach::Found, "in"},              // the link itself
        {"absolute_in/file.txt", {}, Reach::Found, "a/file.txt"}, // an absolute link into the root
        {"new.txt", {}, Reach::Found, "new.txt"},                 // a new name
        {"a/b/c/new.txt", {}, Reach::Missing, ""},
        {"a/file.txt/below", {}, Reach::Missing, ""},
        {"out/secret.txt", {}, Reach::Outside, ""},
        {"out", {}, Reach::Outside, ""},
        {"out", {false, false}, Reach::Found, "out"},
        {"dangling", {}, Reach::Outside, ""},
        {"slash/etc", {}, Reach::Outside, ""},
        {"a/../..", {}, Reach::Outside, ""},
        {"loop1", {}, Reach::Failed, ""},
        {"a/..", {}, Reach::Found, "."},
        {".", {}, Reach::Found, "."},
    };
    for (const Case &c : cases) {
        Located found = locate(*rootBase, c.path, c.options);
        EXPECT_EQ(found.reach, c.reach) << c.path;
        // A place is compared when both sides say Found; a wrong `reach` has already been reported
        // above.
        if (found.reach == Reach::Found && c.reach == Reach::Found) {
            // "." stands for the root itself, whose real path has no "/." at its end.
            std::string expected = std::string(c.real) == "." ? root : root + "/" + c.real;
            EXPECT_EQ(realPathOf(found.place), expected) << c.path;
        }
    }
    // missing folders are made on the way, never through a link that leads out
    Located made = locate(*rootBase, "x/y/z.txt", {true, true});
    ASSERT_EQ(made.reach, Reach::Found);
    EXPECT_TRUE(fs::is_directory(root + "/x/y"));
    EXPECT_EQ(locate(*rootBase, "out/made/z.txt", {true, true}).reach, Reach::Outside);
    // Checked on the disk as well: the Outside result alone would not show a folder made before
    // the refusal.
    EXPECT_FALSE(fs::exists(outside + "/made"));
}

// Runs the services in one thread while another keeps turning `d` from a folder into a link to
// `outside` and back. Single results depend on timing, so the test judges the state of the disk at
// the end.
TEST_P(Beneath, SwappedFoldersNeverLeadServicesOutside)
{
    const std::string folder = root + "/d", kept = root + "/d.kept";
    fs::create_directories(folder + "/sub");
    put(root + "/source.txt", "source");
    put(outside + "/host.txt", "host");
    // Taken after host.txt is written, or that file would count as a change.
    const auto before = snapshot(outside);
    // `outside` is an allowed folder so that Files_uploadFile may read host.txt there. The other
    // services must still stay in the root.
    Files *files = Files_new(root, "single", {outside}, "");
    ASSERT_NE(files, nullptr);

    // the swapper: d is a folder of the root, then a link to the outside folder, and back
    std::atomic<bool> done{false};
    std::atomic<long> swaps{0};
    std::thread swapper([&] {
        while (!done) {
            std::error_code error;
            // A step can fail, for example when a service has made a new `d` just after the
            // rename. With an error_code the loop goes on; an exception leaving the thread would
            // end the program.
            fs::rename(folder, kept, error);
            fs::create_symlink(outside, folder, error);
            std::this_thread::yield();
            fs::remove(folder, error);
            fs::rename(kept, folder, error);
            ++swaps;
        }
    });
    const std::string data = "written";
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
    long rounds = 0;
    // Runs for at least 1.5 seconds and at least 50 rounds, so a slow machine still tries enough
    // calls.
    while (std::chrono::steady_clock::now() < end || rounds < 50) {
        Files_write(files, "d/f", 0, false, data.data(), data.size(), nullptr, nullptr);
        // `victim`, `secret.txt` and `sub` exist under the same names in `outside`, so a call led
        // through the link would alter or delete one of them.
        Files_write(files, "d/victim", 2, true, data.data(), data.size(), nullptr, nullptr);
        Files_replace(files, "d/secret.txt", data.data(), data.size(), nullptr, nullptr);
        Files_create(files, "d/new.txt", true, nullptr, nullptr);
        Files_create(files, "d/newdir/deeper", false, nullptr, nullptr);
        Files_delete(files, "d/victim", nullptr, nullptr);
        Files_delete(files, "d/sub", nullptr, nullptr);
        Files_delete(files, "d/new.txt", nullptr, nullptr);
        Files_delete(files, "d/newdir", nullptr, nullptr);
        Files_copy(files, "source.txt", "d/copy.txt", true, nullptr, nullptr);
        Files_copy(files, "source.txt", "d", true, nullptr, nullptr);
        Files_move(files, "d/copy.txt", "d/moved.txt", true, nullptr, nullptr);
        Files_uploadFile(files, (outside + "/host.txt").c_str(), "d/uploaded.txt");
        Files_delete(files, "d/uploaded.txt", nullptr, nullptr);
        Files_delete(files, "d/f", nullptr, nullptr);
        Files_delete(files, "d/secret.txt", nullptr, nullptr);
        ++rounds;
    }
    // Must precede the join, which would otherwise wait for a loop that does not end.
    done = true;
    swapper.join();
    Files_destroy(&files);

    // With hardly any swaps the race would not have been tried, and the comparison below would
    // prove little.
    EXPECT_GT(swaps.load(), 10);
    EXPECT_EQ(snapshot(outside), before) << rounds << " rounds, " << swaps << " swaps";
    // the calls did their work inside: what the last round left is there
    EXPECT_TRUE(fs::exists(root + "/d") || fs::exists(root + "/d.kept"));
    // rfind with position 0 tests the beginning of the name, so npos means it does not start with
    // the prefix.
    for (const auto &entry : fs::recursive_directory_iterator(root))
        EXPECT_EQ(entry.path().filename().string().rfind(".ombfiles-", 0), std::string::npos)
            << "temporary file left: " << entry.path();
}

TEST_P(Beneath, ServicesWorkThroughLinksInTheRoot)
{
    Files *files = Files_new(root, "single", {}, "");
    ASSERT_NE(files, nullptr);
    const std::string data = "hello";
    Files_write(files, "absolute_in/written.txt", 0, false, data.data(), data.size(), nullptr, nullptr);
    Files_copy(files, "in", "a/b/copy.txt", false, nullptr, nullptr);
    // Comes after the two calls above so that their files are part of the copied tree. The folder
    // goes below the destination by name: `a` ends up as copied/a.
    Files_copy(files, "a", "copied", false, nullptr, nullptr);
    Files_write(files, "out/escape.txt", 0, false, data.data(), data.size(), nullptr, nullptr);
    Files_delete(files, "in", nullptr, nullptr);
    Files_destroy(&files);
    EXPECT_EQ(content(root + "/a/written.txt"), "hello");
    EXPECT_EQ(content(root + "/a/b/copy.txt"), "inside");
    EXPECT_EQ(content(root + "/copied/a/b/copy.txt"), "inside");
    EXPECT_EQ(content(root + "/copied/a/written.txt"), "hello");
    EXPECT_FALSE(fs::exists(outside + "/escape.txt"));
    EXPECT_FALSE(fs::is_symlink(root + "/in"));
    EXPECT_EQ(content(root + "/a/file.txt"), "inside"); // the link went, not what it led to
}

// Each TEST_P above runs once per value; the lambda gives the runs readable names instead of
// numbers.
INSTANTIATE_TEST_SUITE_P(Resolution, Beneath, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool> &info) {
                             return info.param ? std::string("Openat2") : std::string("ComponentWalk");
                         });

} // namespace
