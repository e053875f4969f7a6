// Log sink: levels, console, file and syslog lines.
#include "omb_test_support.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <regex>
#include <sstream>
#include <vector>

namespace {

// Exercises the log sink through its process-wide settings. DefaultsWriteNothing holds only if no
// sink was switched on before it, so a setting made in one test must not reach the next. The tests
// read the result back from captured console text, from files under a temporary home folder, or
// from a subscribed socket.
class Log : public FreshContext {};

TEST_F(Log, DefaultsWriteNothing)
{
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    // FATAL also passes a threshold of ERROR in the console table, so silence here means that the
    // sinks are off, not that the level was filtered out.
    omb_log(OMB_LOG_FATAL, "fn", "nothing to see");
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_FALSE(omb_log_console());
    EXPECT_FALSE(omb_log_file());
    EXPECT_FALSE(omb_log_stream());
    EXPECT_FALSE(omb_log_syslog());
    // The threshold has a value even while the console is off, so switching the console on without
    // setting a level shows WARN and above.
    EXPECT_EQ(omb_log_console_level(), OMB_LOG_WARN);
    EXPECT_EQ(omb_log_file_path(), nullptr);
    // Both numbers are pinned exactly, so a change to either in the library has to be made here as
    // well.
    EXPECT_EQ(omb_version(), 40604);
    EXPECT_EQ(omb_protocol(), 5);
}

TEST_F(Log, ConsoleLines)
{
    // A row expects its line on one stream at most: TRACE, DEBUG and INFO go to standard output,
    // WARN, ERROR and FATAL to standard error. The other stream must stay empty.
    struct Case {
        // The last row casts 6, a value that is not a level. It is numerically above the TRACE
        // threshold and still writes nothing, so the logger has to check the range as well as
        // compare with the threshold.
        omb_log_level_t level;
        // A line passes when its level is equal to the threshold or above it: WARN at WARN is
        // printed, INFO at WARN is dropped.
        omb_log_level_t threshold;
        // Colour wraps the level name alone and resets after it, so the fields around it stay
        // plain. These escapes come from the logger itself and go out raw, while an escape inside
        // the message is spelled out as text.
        bool color;
        const char *message;
        const char *expected_out;
        const char *expected_err;
    } cases[] = {
        {OMB_LOG_INFO, OMB_LOG_WARN, false, "hidden", "", ""},
        {OMB_LOG_WARN, OMB_LOG_WARN, false, "careful", "", "no_name;WARNING;fn;careful\n"},
        {OMB_LOG_TRACE, OMB_LOG_TRACE, false, "t", "no_name;TRACE;fn;t\n", ""},
        {OMB_LOG_DEBUG, OMB_LOG_DEBUG, false, "d", "no_name;DEBUG;fn;d\n", ""},
        {OMB_LOG_FATAL, OMB_LOG_ERROR, false, "f", "", "no_name;FATAL;fn;f\n"},
        {OMB_LOG_ERROR, OMB_LOG_TRACE, true, "red", "", "no_name;\x1b[31mERROR\x1b[0m;fn;red\n"},
        {OMB_LOG_INFO, OMB_LOG_TRACE, true, "green", "no_name;\x1b[32mINFO\x1b[0m;fn;green\n", ""},
        {OMB_LOG_WARN, OMB_LOG_TRACE, false, "two\nlines", "", "no_name;WARNING;fn;two\nlines\n"},
        // Other control characters never reach the terminal; tabs and other text do.
        {OMB_LOG_WARN, OMB_LOG_TRACE, false, "esc\x1b[2J cr\r del\x7f c1\xc2\x9b tab\t \xc3\xa9",
         "", "no_name;WARNING;fn;esc\\x1b[2J cr\\r del\\x7f c1\\xc2\\x9b tab\t \xc3\xa9\n"},
        {(omb_log_level_t)6, OMB_LOG_TRACE, false, "not a level", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        // A new capture for each row sets that row's threshold and keeps its output apart from the
        // row before. finish() returns the standard output text first and the standard error text
        // second.
        ConsoleCapture capture(c.threshold);
        omb_log_set_console_color(c.color);
        omb_log(c.level, "fn", "%s", c.message);
        auto [out, err] = capture.finish();
        EXPECT_EQ(out, c.expected_out);
        EXPECT_EQ(err, c.expected_err);
    }
}

// Lines written while handling what a peer sent: a line feed in the peer's text cannot forge a
// line anywhere, nor can an agent name loaded from a peer's definition carry escapes.
TEST_F(Log, PeerTextCannotForgeLines)
{
    TemporaryHome home;
    std::string path = home.path() + "/peer.log";
    // Setting the file logs a notice about the new path. Doing it before the capture starts keeps
    // that notice out of the console text compared below.
    omb_log_set_file(true, path.c_str());
    // After the line feed comes a complete, well-formed console line. Printed raw, it would look
    // exactly like an error that the agent had logged itself.
    const char *forged = "x\nno_name;ERROR;fn;forged\r\x1b[31m";
    const std::string escaped = "x\\nno_name;ERROR;fn;forged\\r\\x1b[31m";
    // The agent is created with a plain name and renamed inside the scope below, so the escape
    // sequence enters through the rename.
    ombagent_t *agent = ombagent_new("plain", false);
    {
        ConsoleCapture capture;
        {
            // While this object lives, line feeds in messages are written as a backslash and an n
            // on the console too. The inner braces end its life before the "own" line is logged,
            // and that line keeps its real line feed.
            AdminPeerTextScope peer_text;
            omb_log(OMB_LOG_ERROR, "fn", "%s", forged);
            ombagent_set_name(agent, "evil\x1b[2Jname");
            ombagent_log(OMB_LOG_ERROR, "fn", agent, "hello");
        }
        omb_log(OMB_LOG_ERROR, "fn", "own\ntwo lines");
        auto [out, err] = capture.finish();
        // Three calls give three records: the forged text on one line, the agent's escaped name in
        // the first field, and the program's own text spread over two lines.
        EXPECT_EQ(err, "no_name;ERROR;fn;" + escaped + "\n" + "evil\\x1b[2Jname;ERROR;fn;hello\n" +
                           "no_name;ERROR;fn;own\ntwo lines\n");
    }
    std::string text = read_file(path);
    // The search begins at the level because a file line has the date and time between the name
    // and the level, and those change from run to run.
    EXPECT_NE(text.find(";ERROR;fn;" + escaped + "\n"), std::string::npos) << text;
    // No raw escape or carriage return may be anywhere in the file, which covers the agent name as
    // well as the message.
    EXPECT_EQ(text.find('\x1b'), std::string::npos) << text;
    EXPECT_EQ(text.find('\r'), std::string::npos) << text;
    ombagent_destroy(&agent);
}

TEST_F(Log, AgentLinesCarryTheAgentNameAndDestroyedAgentsAreSilent)
{
    ombagent_t *agent = ombagent_new("pump", false);
    // Destroying takes the address of one variable. The second variable keeps the old handle
    // value, which is what a caller holding on to a handle would pass later.
    ombagent_t *copy = agent;
    ConsoleCapture capture;
    ombagent_log(OMB_LOG_ERROR, "start", agent, "value %d", 3);
    ombagent_destroy(&agent);
    ombagent_log(OMB_LOG_ERROR, "start", copy, "after destroy");
    // Exact equality does two jobs: the line carries "pump" instead of the default name, and the
    // call after the destruction adds nothing.
    EXPECT_EQ(capture.finish().second, "pump;ERROR;start;value 3\n");
}

TEST_F(Log, FileLinesInTheDefaultFolder)
{
    TemporaryHome home;
    // A null path asks for the default file. Its folder lies under the home folder, and its name
    // comes from the agent name, here the default "no_name".
    omb_log_set_file(true, nullptr);
    omb_log(OMB_LOG_ERROR, "fn", "a\nb");
    // The limit counts message text only. The 30 digits logged next are cut to "1234567890", while
    // the name, date, time, level and function before them stay whole.
    omb_log_set_file_max_line_length(10);
    omb_log(OMB_LOG_INFO, "cut", "%s", "123456789012345678901234567890");
    // The level is raised after the INFO line was written, so that line stays in the file and only
    // the later "below" line is held back.
    omb_log_set_file_level(OMB_LOG_WARN);
    omb_log(OMB_LOG_INFO, "below", "threshold");

    std::string folder = home.path() + "/Documents/Ruvidevi/logs";
    struct stat st;
    ASSERT_EQ(stat(folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0755u);
    // The caller owns the returned string and has to free it. The path is known here because lines
    // have already been written to the default file.
    char *path = omb_log_file_path();
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(std::string(path), folder + "/no_name.log");
    free(path);

    std::string text = read_file(folder + "/no_name.log");
    // regex_match has to cover the whole text, so an extra line such as "below" would fail it. The
    // line feed in the message must appear as a backslash and an n, even though no peer scope is
    // active.
    const std::regex lines(
        "no_name;\\d\\d/\\d\\d/\\d{4};\\d\\d:\\d\\d:\\d\\d\\.\\d{6};ERROR;fn;a\\\\nb\n"
        "no_name;\\d\\d/\\d\\d/\\d{4};\\d\\d:\\d\\d:\\d\\d\\.\\d{6};INFO;cut;1234567890\n");
    EXPECT_TRUE(std::regex_match(text, lines)) << text;
}

// The default file is named after the agent, whose name a peer's definition may give: its
// slashes cannot take the file out of the log folder.
TEST_F(Log, DefaultFileStaysInTheLogFolderWhateverTheAgentName)
{
    // Slashes become underscores and dots stay. With its slashes kept, "../../../beside_documents"
    // would climb out of logs, Ruvidevi and Documents and land directly in the home folder. The
    // name ".." plus ".log" gives "...log", an ordinary file name.
    const struct {
        const char *agent;
        const char *file;
    } cases[] = {
        {"plain", "plain.log"},
        {"../../x", ".._.._x.log"},
        {"../../../beside_documents", ".._.._.._beside_documents.log"},
        {"a/b/", "a_b_.log"},
        {"..", "...log"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.agent);
        // The rows share one test, so the name and file settings of the row before must be dropped
        // before the next agent name is set.
        omb_clear_context();
        TemporaryHome home;
        // The name has to be set before the line is logged, because the default path is built from
        // it.
        omb_agent_set_name(c.agent);
        omb_log_set_file(true, nullptr);
        omb_log(OMB_LOG_ERROR, "fn", "line");
        const std::string folder = home.path() + "/Documents/Ruvidevi/logs/";
        EXPECT_EQ(take_text(omb_log_file_path()), folder + c.file);
        std::vector<std::string> files;
        // Walking the whole home folder, not just the log folder, also finds a file that climbed
        // up a few levels. The list must hold exactly the expected file.
        for (const auto &entry : std::filesystem::recursive_directory_iterator(home.path()))
            if (entry.is_regular_file())
                files.push_back(entry.path().string());
        EXPECT_EQ(files, std::vector<std::string>{folder + c.file});
        // The file is switched off while this row's home folder still exists, since the folder
        // object goes away at the end of the loop body.
        omb_log_set_file(false, nullptr);
    }
}

// Any longest line is safe: the largest size_t keeps whole lines (no wrap to an empty buffer),
// 0 keeps none of the text; the console line is never cut.
TEST_F(Log, AnyLongestLineOfTheFile)
{
    TemporaryHome home;
    const std::string path = home.path() + "/limits.log";
    omb_log_set_file(true, path.c_str());
    const std::string longText(3000, 'x');
    const struct
    {
        // Adding 1 to SIZE_MAX, or 2 to SIZE_MAX - 1, wraps to 0. Room for a terminator or a line
        // feed therefore cannot simply be added to the limit.
        size_t longest;
        std::string kept;
    } cases[] = {{SIZE_MAX, longText}, {SIZE_MAX - 1, longText}, {0, ""}, {3, "xxx"}, {1000, longText.substr(0, 1000)}};
    for (const auto &c : cases) {
        // All rows write to the same file, one line each, and the loop below reads them back in
        // the same order.
        omb_log_set_file_max_line_length(c.longest);
        omb_log(OMB_LOG_INFO, "limit", "%s", longText.c_str());
    }
    std::istringstream lines(read_file(path));
    std::string line;
    for (const auto &c : cases) {
        ASSERT_TRUE(std::getline(lines, line)) << c.longest;
        // Lines without the ";limit;" tag are passed over, so notices of the logger in the same
        // file do not shift the rows.
        while (line.find(";limit;") == std::string::npos && std::getline(lines, line)) {
        }
        const size_t at = line.find(";limit;");
        ASSERT_NE(at, std::string::npos) << c.longest;
        // The tag is 7 characters long, so the text starts at at + 7. For a limit of 0 that is the
        // end of the line, where substr gives an empty string and does not throw.
        EXPECT_EQ(line.substr(at + 7), c.kept) << c.longest;
    }
}

TEST_F(Log, FileRecreatedAfterDeletion)
{
    TemporaryHome home;
    // The folders "logs" and "sub" do not exist yet, so the logger has to create them along with
    // the file.
    std::string path = home.path() + "/logs/sub/agent.log";
    omb_log_set_file(true, path.c_str());
    omb_log(OMB_LOG_ERROR, "fn", "first");
    // Success proves that the file existed. A handle kept open would go on writing to the removed
    // file, so the second line shows up under this path only if the logger creates the file again.
    ASSERT_EQ(std::remove(path.c_str()), 0);
    omb_log(OMB_LOG_ERROR, "fn", "second");
    std::string text = read_file(path);
    EXPECT_EQ(text.find("first"), std::string::npos);
    EXPECT_NE(text.find(";ERROR;fn;second\n"), std::string::npos);
}

TEST_F(Log, FilePathWithTildeAndRepeatedPath)
{
    TemporaryHome home;
    ConsoleCapture capture;
    omb_log_set_file(true, "~/my.log");
    // The same text is given twice on purpose: the tilde is expanded before the comparison, so the
    // second call recognises the path already in use.
    omb_log_set_file(true, "~/my.log");
    std::string text = capture.all();
    std::string expanded = home.path() + "/my.log";
    EXPECT_NE(text.find("switching to new log file: " + expanded), std::string::npos) << text;
    EXPECT_NE(text.find("'" + expanded + "' is already the log path"), std::string::npos) << text;
    char *path = omb_log_file_path();
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(expanded, path);
    free(path);

    // An empty path drops the file; the next line picks the default one again.
    omb_log_set_file(true, "");
    EXPECT_EQ(omb_log_file_path(), nullptr);
}

TEST_F(Log, UnwritablePathIsRefused)
{
    TemporaryHome home;
    std::string dir = home.path() + "/locked";
    ASSERT_EQ(mkdir(dir.c_str(), 0555), 0);
    // A user such as root can write into a 0555 folder. The path would then be accepted and the
    // test would prove nothing, so it is skipped.
    if (access(dir.c_str(), W_OK) == 0)
        GTEST_SKIP() << "running with rights that ignore folder permissions";
    ConsoleCapture capture;
    omb_log_set_file(true, (dir + "/x.log").c_str());
    EXPECT_NE(capture.all().find("is not writable and will not be used"), std::string::npos);
    // The refused path is not kept either, so the sink is left without a file.
    EXPECT_EQ(omb_log_file_path(), nullptr);
}

TEST_F(Log, MakeFilePath)
{
    TemporaryHome home;
    char buffer[64];
    // The size passed leaves out the terminator, hence sizeof - 1 in all the calls.
    admin_make_file_path("~/certs", buffer, sizeof(buffer) - 1);
    EXPECT_EQ(std::string(buffer), home.path() + "/certs");
    admin_make_file_path("/etc/x", buffer, sizeof(buffer) - 1);
    EXPECT_STREQ(buffer, "/etc/x");
    char small[8];
    // Seven characters fit beside the terminator in small[8], and "/a/very" is exactly seven. A
    // longer path is cut, not refused.
    admin_make_file_path("/a/very/long/path", small, sizeof(small) - 1);
    EXPECT_STREQ(small, "/a/very");
}

// Without HOME (unset or empty) no path under "~" is used: "~" is refused and left as it was, a
// log file under "~" is not writable, the default log file is not used and says so once, and
// nothing named "~" appears in the working directory. Run in a child process.
TEST_F(Log, NoHomeFolder)
{
    TemporaryHome scratch;
    const std::string work = scratch.path() + "/work";
    ASSERT_EQ(mkdir(work.c_str(), 0777), 0);
    // In this style the child is a new run of the test program and not a bare fork, so threads of
    // the parent cannot disturb it.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const char *value : {(const char *)nullptr, ""}) {
        SCOPED_TRACE(value ? "HOME empty" : "HOME unset");
        // Exit codes 3, 4 and 5 tell which step failed. The missing home is reported before
        // "first" and not again before "second". The tilde error comes twice, once from the direct
        // call and once from omb_log_set_file, which is then left with an empty path and refuses
        // it as ''. The closing $ rejects further output.
        EXPECT_EXIT(
            {
                if (chdir(work.c_str()) != 0)
                    _exit(3);
                if (value)
                    setenv("HOME", value, 1);
                else
                    unsetenv("HOME");
                omb_log_set_console(true);
                omb_log_set_console_level(OMB_LOG_WARN);
                omb_log_set_file(true, nullptr);
                omb_log(OMB_LOG_ERROR, "fn", "first");
                omb_log(OMB_LOG_ERROR, "fn", "second");
                char buffer[64] = "kept";
                admin_make_file_path("~/certs", buffer, sizeof(buffer) - 1);
                if (strcmp(buffer, "kept") != 0)
                    _exit(4);
                omb_log_set_file(true, "~/x.log");
                _exit(omb_log_file_path() == nullptr ? 0 : 5);
            },
            ::testing::ExitedWithCode(0),
            "error: no home folder \\(HOME is unset\\): no log file is written until a log file "
            "path is set\n"
            "no_name;ERROR;fn;first\n"
            "no_name;ERROR;fn;second\n"
            "no_name;ERROR;admin_make_file_path;could not find path for home directory\n"
            "no_name;ERROR;admin_make_file_path;could not find path for home directory\n"
            "no_name;ERROR;omb_log_set_file;'' is not writable and will not be used\n$");
        EXPECT_TRUE(std::filesystem::is_empty(work)) << "something was made in the working folder";
    }
}

} // namespace

namespace {

TEST_F(Log, StreamLinesAreOneLineEach)
{
    core_init_agent();
    zsock_t *pub = zsock_new_pub("inproc://log-stream-test");
    // The empty filter subscribes to all messages, so the lines arrive whatever they begin with.
    zsock_t *sub = zsock_new_sub("inproc://log-stream-test", "");
    ASSERT_NE(pub, nullptr);
    ASSERT_NE(sub, nullptr);
    // A lost line makes the receive return null after two seconds and fails the comparison, where
    // it would otherwise block the run for good.
    zsock_set_rcvtimeo(sub, 2000);
    zclock_sleep(50); // let the subscription reach the publisher
    // The test lends its own publisher to the context and stays its owner.
    core_context->logger = pub;
    omb_log_set_stream(true);
    // The limit set for the file also cuts stream lines: 30 digits arrive as 10.
    omb_log_set_file_max_line_length(10);
    omb_log(OMB_LOG_TRACE, "fn", "a\nb");
    omb_log(OMB_LOG_ERROR, "cut", "%s", "123456789012345678901234567890");
    char *first = zstr_recv(sub);
    char *second = zstr_recv(sub);
    EXPECT_STREQ(first, "no_name;TRACE;fn;a\\nb\n");
    EXPECT_STREQ(second, "no_name;ERROR;cut;1234567890\n");
    zstr_free(&first);
    zstr_free(&second);
    // The pointer is taken back before the socket is destroyed, so that neither a later log line
    // nor the cleanup of the context can reach a dead socket.
    core_context->logger = nullptr;
    zsock_destroy(&sub);
    zsock_destroy(&pub);
}

} // namespace
