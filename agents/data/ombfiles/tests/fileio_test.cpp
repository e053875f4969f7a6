// File input and output of the file server: writes at an offset with and without insertion,
// appends, whole replacements and copies, and what a failure leaves behind.
#include "fileio.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>

using namespace ombfiles;
namespace fs = std::filesystem;

namespace {

// Fixture that gives each test an empty scratch folder. Files are made with `put`, read back with
// `content`, and `names` tells whether a call left something extra behind.
class FileIo : public testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "ombfiles-io-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override
    {
        // Tests take rights away from files and folders, and remove_all could then fail for an
        // ordinary user. The iterator yields a folder before it enters it, so the rights are back
        // in time.
        for (auto &entry : fs::recursive_directory_iterator(dir))
            fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add);
        // The iteration does not yield the starting folder itself, so it gets its rights
        // separately.
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(dir);
    }
    std::string path(const std::string &name) const { return dir + "/" + name; }
    // Writes through a temporary stream that closes at once, and returns the full path for use in
    // the calls under test. It makes no folders.
    std::string put(const std::string &name, const std::string &content) const
    {
        std::ofstream(path(name), std::ios::binary) << content;
        return path(name);
    }
    static std::string content(const std::string &file)
    {
        std::ifstream in(file, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Files left beside the targets (temporary files would begin with ".ombfiles-").
    std::vector<std::string> names() const
    {
        std::vector<std::string> all;
        for (auto &entry : fs::recursive_directory_iterator(dir))
            all.push_back(entry.path().lexically_relative(dir).string());
        // Directory iteration has no defined order; sorting lets the tests compare with a fixed
        // list.
        std::sort(all.begin(), all.end());
        return all;
    }
    std::string dir;
};

TEST_F(FileIo, WriteAtOffsets)
{
    // Example of a gap: "ab" written with "Z" at offset 4 gets zeros at 2 and 3, five bytes in
    // all. Such results are built with an explicit length, since a plain literal would end at the
    // first zero.
    struct Case {
        const char *what;
        const char *before; // nullptr: no file
        int64_t offset;
        bool insert;
        std::string data;
        std::string after;
    } cases[] = {
        {"over the start", "abcdef", 0, false, "XY", "XYcdef"},
        {"over the middle", "abcdef", 2, false, "XY", "abXYef"},
        {"past the end: never shorter", "abc", 2, false, "XYZ", "abXYZ"},
        {"right at the end", "abc", 3, false, "XY", "abcXY"},
        {"beyond the end: a gap of zeros", "ab", 4, false, "Z", std::string("ab\0\0Z", 5)},
        {"insert in front", "abc", 0, true, "XY", "XYabc"},
        {"insert in the middle", "abc", 1, true, "XY", "aXYbc"},
        {"insert at the end", "abc", 3, true, "XY", "abcXY"},
        {"insert beyond the end", "ab", 3, true, "Z", std::string("ab\0Z", 4)},
        {"negative offset counts as 0", "abc", -5, false, "X", "Xbc"},
        {"new file", nullptr, 0, false, "new", "new"},
        {"new file at an offset", nullptr, 2, true, "n", std::string("\0\0n", 3)},
    };
    for (const Case &c : cases) {
        std::string file = path("sub/w.bin");
        // Each case starts without the folder; otherwise the "new file" cases would meet the
        // result of the case before.
        fs::remove_all(path("sub"));
        // With no earlier content the folder is not made either, so those cases also check that
        // `writeAt` makes missing parents.
        if (c.before) {
            fs::create_directories(path("sub"));
            put("sub/w.bin", c.before);
        }
        EXPECT_EQ(writeAt(file, c.offset, c.insert, c.data.data(), c.data.size()), WriteStatus::Written) << c.what;
        EXPECT_EQ(content(file), c.after) << c.what;
        // The exact list shows that no temporary file stays beside the target.
        EXPECT_EQ(names(), (std::vector<std::string>{"sub", "sub/w.bin"})) << c.what;
    }
}

TEST_F(FileIo, RewritesKeepTheModeAndLeaveNoTemporaryFile)
{
    std::string file = put("mode.txt", "abcdef");
    // 0640 differs from the 0644 a new file gets under the common umask 022, so a rewrite that
    // lost the mode would show.
    chmod(file.c_str(), 0640);
    ASSERT_EQ(writeAt(file, 1, true, "Z", 1), WriteStatus::Written);
    ASSERT_EQ(replaceContent(file, "new", 3), WriteStatus::Written);
    struct stat status;
    ASSERT_EQ(stat(file.c_str(), &status), 0);
    // The mask drops the file type bits and keeps the permissions.
    EXPECT_EQ(status.st_mode & 0777, 0640u);
    EXPECT_EQ(content(file), "new");
    EXPECT_EQ(names(), std::vector<std::string>{"mode.txt"});
}

// Runs `checks` in a child process without the rights of root (as "nobody" when the tests run
// as root, the scratch folder then given to it); the number of checks that failed.
int unprivileged(const std::string &dir, const std::function<int()> &checks)
{
    const uid_t nobody = 65534;
    // Root passes over permission bits, so the modes set by the checks would refuse nothing. The
    // tree changes owner here, while the process still has the right to do it, and the child can
    // then chmod its own files.
    if (geteuid() == 0)
        for (auto &entry : fs::recursive_directory_iterator(dir))
            if (lchown(entry.path().c_str(), nobody, nobody) != 0 || lchown(dir.c_str(), nobody, nobody) != 0)
                return 100;
    // The checks run in a child because dropped rights cannot be taken back. Test failures noted
    // there would not reach the parent, so the child reports a count as its exit status.
    pid_t child = fork();
    if (child == 0) {
        // The group goes first: once the user has changed, the process may no longer set its
        // group.
        if (geteuid() == 0 && (setgid(nobody) != 0 || setuid(nobody) != 0))
            _exit(101);
        // _exit leaves without running the parent's exit handlers or flushing its copied buffers.
        // The count must stay below 100 to be told from the codes 100 to 102.
        _exit(checks());
    }
    int status = 0;
    // A child ended by a signal has no exit status and counts as 102.
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return 102;
    return WEXITSTATUS(status);
}

TEST_F(FileIo, FailedWritesLeaveTheFileAsItWas)
{
    fs::create_directories(path("ro"));
    std::string file = put("ro/keep.txt", "good content");
    std::string unreadable = put("unreadable.txt", "hidden");
    int failures = unprivileged(dir, [&] {
        int failed = 0;
        chmod(path("ro").c_str(), 0500); // no temporary file can be made beside it
        // keep.txt itself is still writable here; the refusal comes from the folder, since an
        // insertion and a replacement need a new file beside the old one.
        failed += writeAt(file, 0, true, "X", 1) != WriteStatus::NotWritable;
        failed += replaceContent(file, "X", 1) != WriteStatus::NotWritable;
        failed += content(file) != "good content";
        // Now the file refuses too, which reaches the writes that change it in place: an append
        // and a write without insertion.
        chmod(file.c_str(), 0400);
        failed += appendTo(file, "X", 1) != WriteStatus::NotWritable;
        failed += writeAt(file, 100, false, "X", 1) != WriteStatus::NotWritable;
        failed += content(file) != "good content";
        chmod(unreadable.c_str(), 0200);
        std::vector<char> bytes;
        failed += readRange(unreadable, 0, -1, bytes) != ReadStatus::NotReadable;
        failed += copyToNew(unreadable, path("copy.txt")) != CopyStatus::SourceNotReadable;
        // Both ends are unusable in this call, and the source is the one reported. Once it is
        // readable again below, the destination is.
        failed += copyToNew(path("unreadable.txt"), path("ro/copy.txt")) != CopyStatus::SourceNotReadable;
        chmod(unreadable.c_str(), 0600);
        failed += copyToNew(unreadable, path("ro/copy.txt")) != CopyStatus::DestinationNotWritable;
        return failed;
    });
    EXPECT_EQ(failures, 0);
    EXPECT_FALSE(fs::exists(path("copy.txt")));
    EXPECT_FALSE(fs::exists(path("ro/copy.txt")));
}

// A write that runs out of room half way: the old content stays, whole. The file size limit
// of the process stands in for a full disk.
TEST_F(FileIo, WriteThatRunsOutOfRoomChangesNothing)
{
    std::string file = put("big.txt", std::string(4096, 'a'));
    std::string more(64 * 1024, 'b');
    pid_t child = fork();
    if (child == 0) {
        // Passing the file size limit raises SIGXFSZ, which ends a process by default. Ignored, it
        // lets the write fail with an error that the functions can report.
        signal(SIGXFSZ, SIG_IGN);
        // 32 KiB lies between the 4 KiB file and the 64 KiB to add. The write at 4096 can
        // therefore place 28 KiB before it fails, and that part has to be taken off again.
        struct rlimit limit = {32 * 1024, 32 * 1024};
        setrlimit(RLIMIT_FSIZE, &limit);
        int failures = 0;
        failures += writeAt(file, 10, true, more.data(), more.size()) == WriteStatus::Failed;
        failures += writeAt(file, 4096, false, more.data(), more.size()) == WriteStatus::Failed;
        failures += appendTo(file, more.data(), more.size()) == WriteStatus::Failed;
        failures += replaceContent(file, more.data(), more.size()) == WriteStatus::Failed;
        failures += copyToNew(file, file + ".copy") == CopyStatus::Copied; // 4 KiB fits
        _exit(failures);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    // Each comparison in the child adds 1 when it holds, so 5 means that all of them did, the
    // reverse of the count used by `unprivileged`.
    EXPECT_EQ(WEXITSTATUS(status), 5);
    EXPECT_EQ(content(file), std::string(4096, 'a'));
    EXPECT_EQ(names(), (std::vector<std::string>{"big.txt", "big.txt.copy"}));
}

TEST_F(FileIo, Append)
{
    std::string file = path("log.txt");
    EXPECT_EQ(appendTo(file, "ab", 2), WriteStatus::Written);
    EXPECT_EQ(appendTo(file, "cd", 2), WriteStatus::Written);
    EXPECT_EQ(content(file), "abcd");
    // Unlike `writeAt`, `appendTo` makes no missing folder; it does make a missing file, as the
    // first call shows.
    EXPECT_EQ(appendTo(path("missing/log.txt"), "x", 1), WriteStatus::NotWritable);
}

TEST_F(FileIo, CopyToNewNeverReplaces)
{
    std::string source = put("source.txt", "payload");
    put("taken.txt", "mine");
    fs::create_directories(path("folder"));
    EXPECT_EQ(copyToNew(source, path("deep/er/copy.txt")), CopyStatus::Copied);
    EXPECT_EQ(content(path("deep/er/copy.txt")), "payload");
    EXPECT_EQ(copyToNew(source, path("taken.txt")), CopyStatus::DestinationExists);
    EXPECT_EQ(content(path("taken.txt")), "mine");
    EXPECT_EQ(copyToNew(path("nothing.txt"), path("x.txt")), CopyStatus::SourceNotReadable);
    EXPECT_EQ(copyToNew(path("folder"), path("y.txt")), CopyStatus::SourceNotReadable);
    // taken.txt is a file, so nothing can be made below it.
    EXPECT_EQ(copyToNew(source, path("taken.txt/under")), CopyStatus::DestinationNotWritable);
    // A source that cannot be read must not leave an empty destination.
    EXPECT_FALSE(fs::exists(path("x.txt")));
    EXPECT_FALSE(fs::exists(path("y.txt")));
}

TEST_F(FileIo, ReadRanges)
{
    std::string file = put("r.txt", "0123456789");
    // A size of -1 reads to the end, and ranges are cut to the file: offset 8 with size 100 gives
    // "89". Offset -3 counts as 0 without shortening the size, so size 2 gives "01".
    struct Case {
        int64_t offset, size;
        std::string bytes;
    } cases[] = {
        {0, -1, "0123456789"}, {4, -1, "456789"}, {2, 3, "234"}, {8, 100, "89"},
        {10, 5, ""},           {50, -1, ""},      {-3, 2, "01"}, {0, 0, ""},
    };
    for (const Case &c : cases) {
        // The vector starts with a byte in it, so the empty results also prove that old content is
        // cleared.
        std::vector<char> bytes{'x'};
        EXPECT_EQ(readRange(file, c.offset, c.size, bytes), ReadStatus::Read) << c.offset << " " << c.size;
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), c.bytes) << c.offset << " " << c.size;
    }
    std::vector<char> bytes;
    EXPECT_EQ(readRange(path("none"), 0, -1, bytes), ReadStatus::Missing);
    EXPECT_EQ(readRange(dir, 0, -1, bytes), ReadStatus::Failed);
}

TEST_F(FileIo, MakeFileIfMissing)
{
    put("there.txt", "keep");
    // True means that the file is there afterwards, whether it was made now or existed; existing
    // content stays.
    EXPECT_TRUE(makeFileIfMissing(path("there.txt")));
    EXPECT_EQ(content(path("there.txt")), "keep");
    EXPECT_TRUE(makeFileIfMissing(path("x/y/z.txt")));
    EXPECT_TRUE(fs::is_regular_file(path("x/y/z.txt")));
    EXPECT_FALSE(makeFileIfMissing(path("there.txt/below")));
}

} // namespace
