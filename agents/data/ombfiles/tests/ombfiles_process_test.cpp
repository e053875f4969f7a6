// ombFiles as a program on the loopback device, driven by probe agents: its command line, every
// service with its reply, the path rule and the escapes a peer may try, the change feed, the
// file sub-agents with their save file, and a file of 200 MB.
#include "agent_process.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace agent_test;
namespace fs = std::filesystem;

namespace {

const std::string kFiles = OMBFILES_PATH;
const std::string kProbe = OMBPROBE_PATH;
// Replies and log lines are compared with this text in full, so a new wording in the server has to
// be made here too.
const std::string kUnauthorized = "error : trying to access to an unauthorized directory";

// Compared whole with the standard output of the program, blank lines included; each change of the
// options or their help text needs the same change here.
const std::string kUsage =
    "Usage examples:\n"
    "    ./Files --verbose --device en0 --port 5670 --rootDir /exemple/of/path\n"
    "\n"
    "Ruvidevi parameters:\n"
    "--verbose : enable verbose mode in the application (default is disabled)\n"
    "--device device_name : name of the network device to be used (useful if several devices are available)\n"
    "--port port_number : port used for autodiscovery between agents (default: 5670)\n"
    "--name agent_name : published name of this agent (default: Files)\n"
    "--interactiveloop : enables interactive loop to pass commands in CLI (default: false)\n"
    "Security:\n"
    "--ombCert filePath : path to a private certificate used to connect to a secure platform\n"
    "--publicCerts directoryPath : path to a directory providing public certificates usable by ruvidevi\n"
    "Agent:\n"
    "--rootDir directoryPath : path to the root directory of the agent\n"
    "--allowFolder directoryPath : a folder besides the root where downloadFile may write, from which\n"
    "    uploadFile may read and where rootDir may move (may be repeated; by default all stay in the root)\n"
    "\n";

// The reply services of the file server, as the probe declares them.
const std::vector<std::string> kReplies = {
    "serve listing list:string",
    "serve created status:int details:string",
    "serve deleted status:int details:string",
    "serve copied status:int details:string",
    "serve moved status:int details:string",
    "serve written status:int details:string",
    "serve read status:int details:string file_content:data",
    "serve properties status:int details:string mode:string last_modification:string size:int files_count:int",
};

// A file that cannot be opened also reads as "", so tests that care about the difference ask
// fs::exists as well.
std::string readFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Makes the parent folders first, so tests can write to a path such as d/b.txt at once. Existing
// content is replaced.
void writeFile(const std::string &path, const std::string &content)
{
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << content;
}

std::string hex(const std::string &bytes)
{
    static const char *digits = "0123456789abcdef";
    std::string text;
    // The bytes are taken as unsigned: a negative char would give an index outside the digits. For
    // example 'Z' is 0x5a, giving digits[5] and digits[10], "5a".
    for (unsigned char c : bytes) {
        text += digits[c >> 4];
        text += digits[c & 15];
    }
    return text;
}

// A peak figure of a process from /proc ("VmHWM" for its largest resident size), in kB.
long procStatusKb(pid_t pid, const std::string &key)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    // The colon keeps one key from matching a longer one. stol skips the blanks after it and stops
    // before "kB".
    while (std::getline(status, line))
        if (line.rfind(key + ":", 0) == 0)
            return std::stol(line.substr(key.size() + 1));
    // Also the answer when the process is gone, since the file then cannot be opened; the caller
    // checks for a figure above 0.
    return -1;
}

// Fixture that runs the file server as a real process and talks to it through a probe agent.
// Commands go to the probe's input, and replies, definitions and inputs come back as lines of its
// output. The members are destroyed in reverse order, so both process objects go before the
// scratch folder.
struct FilesRun : testing::Test {
    TempDir base;
    std::string home, root, outside, port;
    AgentProcess probe, files;
    // Numbers the calls, so that each reply can be matched with its own call.
    int tokens = 0;

    void SetUp() override
    {
        home = base.file("home");
        root = base.file("root");
        outside = base.file("outside");
        for (const std::string &dir : {home, root, outside})
            fs::create_directories(dir);
        // Both agents get a free port of their own instead of the default 5670, where other agents
        // could join in.
        port = std::to_string(freePort(SOCK_DGRAM));
    }

    // HOME points into the scratch folder, so the logs and the save file of the server land there
    // and not in the user's home.
    EnvChanges env() const { return {{"HOME", home}}; }
    std::string saveFile() const { return home + "/Documents/Ruvidevi/Files/.tmp_files"; }

    void startProbe(const std::vector<std::string> &commands)
    {
        probe.start(kProbe, {"--device", "lo", "--port", port});
        // Commands are written after the probe has reported READY.
        ASSERT_NE(probe.findLine("^READY"), "") << probe.dump();
        for (const std::string &c : commands)
            probe.writeLine(c);
    }

    // Starts the file server named "files" and waits until the probe knows it.
    void startFiles(const std::vector<std::string> &more = {})
    {
        std::vector<std::string> args = {"--device", "lo", "--port", port, "--name", "files", "--rootDir", root,
                                         "--verbose"};
        args.insert(args.end(), more.begin(), more.end());
        // Noted before the start: a test may start the server twice under one name, and the
        // DEFINITION line of the first run must not end this wait.
        size_t from = probe.lineCount();
        files.start(kFiles, args, env());
        ASSERT_NE(probe.findLine("^DEFINITION files ", 15s, &from), "") << probe.dump() << files.dump();
    }

    void stopFiles()
    {
        // Exit status 0 after SIGTERM is the check for an orderly end. Waiting for it also means
        // that the save file can be read and the server started again under the same name.
        files.sendSignal(SIGTERM);
        EXPECT_EQ(files.waitExit(), 0) << files.dump();
    }

    // Calls `service` of `agent` with the probe's typed arguments and returns the reply's
    // arguments ("name=value ..."), or "(no reply)".
    std::string call(const std::string &service, const std::string &args, const std::string &reply,
                     const std::string &agent = "files", std::chrono::milliseconds timeout = 10s)
    {
        // A fresh token per call keeps a late reply to an earlier call from being taken for this
        // one.
        std::string token = "t" + std::to_string(++tokens);
        probe.writeLine("callargs " + agent + " " + service + " " + token + " " + args);
        std::string prefix = "CALLED " + reply + " ";
        std::string line = probe.findLine("^" + prefix + "\\S+ " + token + "( |$)", timeout);
        if (line.empty())
            return "(no reply)";
        // The line reads "CALLED", the reply's name, one word, the token and then the arguments.
        // In "CALLED listing w t3 list=a.txt" the prefix has 15 characters, the inner find stops
        // after "w", the outer one after "t3", and "list=a.txt" remains.
        size_t at = line.find(' ', line.find(' ', prefix.size()) + 1);
        // A reply without arguments ends at its token and gives "", which differs from "(no
        // reply)".
        return at == std::string::npos ? "" : line.substr(at + 1);
    }

    // Whether the log file of the server holds a line matching `pattern`, within `timeout`.
    bool logged(const std::string &pattern, std::chrono::milliseconds timeout = 10s)
    {
        const std::regex wanted(pattern);
        auto end = Clock::now() + timeout;
        // The files are read from their beginning on each pass, so a line written before the call
        // counts as well. The do loop looks at least once, even with no time given.
        do {
            std::error_code ignored;
            // The log folder may not exist yet; with the error_code the loop then has no entries
            // instead of throwing.
            for (const auto &file : fs::directory_iterator(home + "/Documents/Ruvidevi/logs", ignored)) {
                std::ifstream in(file.path());
                for (std::string line; std::getline(in, line);)
                    if (std::regex_search(line, wanted))
                        return true;
            }
            std::this_thread::sleep_for(100ms);
        } while (Clock::now() < end);
        return false;
    }

    // Waits until every service called before has run (the services run one after the other).
    void sync() { ASSERT_NE(call("list", "", "listing"), "(no reply)"); }
};

TEST_F(FilesRun, CommandLine)
{
    // The program ends by itself in each case. Standard output is compared in full and the error
    // output with a regex; a wrong root or allowed folder ends with status 1 and no usage text,
    // while missing options print it.
    struct Case {
        const char *what;
        std::vector<std::string> args;
        int status;
        std::string out;
        const char *err; // regex over standard error
    } cases[] = {
        {"help", {"--help"}, 0, kUsage, "^$"},
        // passed over: options not in the table, stray words, a last option without its value
        {"unknown option", {"--bogus", "-x", "stray", "--help"}, 0, kUsage, "^$"},
        // logged with the console off: the exit status tells
        {"missing value", {"--device", "lo", "--rootDir"}, 1, kUsage, "^$"},
        {"no root", {"--device", "lo"}, 1, kUsage, "^$"},
        {"root missing", {"--device", "lo", "--rootDir", "/nonexistent/root"}, 1, "", "^$"},
        {"root is a file", {"--device", "lo", "--rootDir", "/etc/passwd"}, 1, "", "^$"},
        {"allowed folder missing", {"--device", "lo", "--rootDir", "/tmp", "--allowFolder", "/nonexistent"}, 1, "", "^$"},
    };
    for (const Case &c : cases) {
        RunResult r = runProgram(kFiles, c.args, env());
        EXPECT_EQ(r.status, c.status) << c.what << "\n" << r.out << r.err;
        EXPECT_EQ(r.out, c.out) << c.what;
        EXPECT_TRUE(std::regex_search(r.err, std::regex(c.err))) << c.what << ": " << r.err;
    }
}

// The terminal loop (--interactiveloop) takes lines of up to 4,095 characters as one.
TEST_F(FilesRun, TheTerminalTakesLongLines)
{
    // Started directly, because `startFiles` waits for the probe and this test has none.
    files.start(kFiles, {"--device", "lo", "--port", port, "--rootDir", root, "--interactiveloop"}, env());
    // The helper returns a description of what went wrong, "" for nothing. 3,000 characters stay
    // below the limit of 4,095.
    EXPECT_EQ(longTerminalLineFault(files, 3000), "");
}

TEST_F(FilesRun, ServicesAndTheirReplies)
{
    startProbe(kReplies);
    startFiles();
    std::string definition = probe.findLine("^DEFINITION files ");
    // Parts of the published definition that other agents rely on: the class data and the names of
    // some of the attributes, outputs, services and arguments.
    for (const char *part : {"\"class\": \"Files\"", "\"package\": \"ruvidevi::data\"",
                             "A51C194A174211EEBE560242AC120002", "\"rootDir\"", "\"changed\"", "\"uploadFile\"",
                             "\"file_content\"", "\"files_count\""})
        EXPECT_NE(definition.find(part), std::string::npos) << part << " in " << definition;

    // The content of a.txt after the three writes below: "abc", then "XY" inserted in front, then
    // "Z" at offset 7 of a file of 5 bytes, which leaves zeros at 5 and 6. The length 8 is given
    // because of those zeros.
    const std::string gapped = std::string("XYabc\0\0Z", 8);
    // The steps build on each other, so their order matters: each works on the tree left by the
    // ones before. Copying `x` to `e` puts it at e/x, which is why the next copy meets
    // e/x/y/z.txt. File content in a successful read reply has one zero byte more than was read:
    // the three bytes 616263 come back as 61626300.
    struct Step {
        const char *service;
        std::string args;
        const char *reply;
        std::string expected;
    } steps[] = {
        {"list", "", "listing", "list="},
        {"create", "string:x/y/z.txt bool:true", "created", "status=0 details=x/y/z.txt created successfully"},
        {"create", "string:x/y/z.txt bool:true", "created", "status=-1 details=x/y/z.txt already exists"},
        {"create", "string:dir/sub bool:false", "created", "status=0 details=dir/sub created successfully"},
        {"create", "string:x bool:false", "created", "status=-1 details=x already exists"},
        {"write", "string:a.txt int:0 bool:false data:616263", "written",
         "status=0 details=written successfully in a.txt"},
        {"write", "string:a.txt int:0 bool:true data:5859", "written", "status=0 details=written successfully in a.txt"},
        {"write", "string:a.txt int:7 bool:false data:5a", "written", "status=0 details=written successfully in a.txt"},
        {"write", "string:dir int:0 bool:false data:5a", "written", "status=-1 details=dir is not writable"},
        {"read", "string:a.txt int:0 int:-1", "read",
         "status=0 details=a.txt read successfully file_content=" + hex(gapped) + "00"},
        {"read", "string:a.txt int:2 int:3", "read", "status=0 details=a.txt read successfully file_content=61626300"},
        {"read", "string:a.txt int:-4 int:2", "read", "status=0 details=a.txt read successfully file_content=585900"},
        {"read", "string:a.txt int:50 int:-1", "read", "status=0 details=a.txt read successfully file_content=00"},
        {"read", "string:nothing.txt int:0 int:-1", "read", "status=-1 details=nothing.txt does not exist file_content="},
        {"read", "string:dir int:0 int:-1", "read", "status=-1 details=error while reading dir file_content="},
        {"properties", "string:nope", "properties",
         "status=-1 details=nope does not exist mode= last_modification= size=0 files_count=0"},
        {"copy", "string:a.txt string:b.txt bool:false", "copied", "status=0 details=a.txt copied successfully"},
        {"copy", "string:a.txt string:b.txt bool:false", "copied",
         "status=-1 details=b.txt already exists and overwrite is set to false"},
        {"copy", "string:a.txt string:b.txt bool:true", "copied", "status=0 details=a.txt copied successfully"},
        {"copy", "string:x string:e bool:false", "copied", "status=0 details=x copied successfully"},
        {"copy", "string:x string:e bool:false", "copied", "status=-1 details=e/x/y/z.txt already exists"},
        {"copy", "string:x string:e bool:true", "copied", "status=0 details=x copied successfully"},
        {"copy", "string:x string:a.txt bool:false", "copied",
         "status=-1 details=error : attempting to copy a directory in a file"},
        {"copy", "string:missing string:q bool:false", "copied", "status=-1 details=source missing does not exist"},
        {"copy", "string:x string:x/inner bool:false", "copied",
         "status=-1 details=error : a directory cannot be copied or moved into itself"},
        {"copy", "string:/ string:e bool:false", "copied",
         "status=-1 details=error : the root directory itself cannot be deleted, copied or moved"},
        {"move", "string:b.txt string:dir bool:false", "moved", "status=0 details=b.txt moved successfully into dir"},
        {"move", "string:b.txt string:dir bool:false", "moved", "status=-1 details=source b.txt does not exist"},
        {"move", "string:e/x string:dir/sub bool:false", "moved",
         "status=0 details=e/x moved successfully into dir/sub"},
        {"delete", "string:e", "deleted", "status=0 details=e deleted successfully"},
        {"delete", "string:e", "deleted", "status=-1 details=e does not exist"},
        {"delete", "string:.", "deleted",
         "status=-1 details=error : the root directory itself cannot be deleted, copied or moved"},
        {"list", "", "listing", "list=a.txt dir/ dir/b.txt dir/sub/ dir/sub/x/ dir/sub/x/y/ dir/sub/x/y/z.txt x/ x/y/ x/y/z.txt "},
    };
    // EXPECT lets the remaining steps run after a failure; later ones may then fail as a
    // consequence, so the first is the one to look at.
    for (const Step &s : steps)
        EXPECT_EQ(call(s.service, s.args, s.reply), s.expected) << s.service << " " << s.args;

    // The replies are not taken on trust: the copy that was moved into `dir` must hold the same
    // bytes, the inserted text and the gap included.
    EXPECT_EQ(readFile(root + "/a.txt"), gapped);
    EXPECT_EQ(readFile(root + "/dir/b.txt"), gapped);
    EXPECT_FALSE(fs::exists(root + "/e"));
    EXPECT_FALSE(fs::exists(root + "/b.txt"));

    // properties: the mode text, the modification time as ctime gives it, the size and the
    // number of files of a directory's tree
    // (the line end of the ctime text shows as a space, then comes the separating space)
    const std::string ctimeText = "\\w{3} \\w{3} [ 0-9]\\d \\d\\d:\\d\\d:\\d\\d \\d{4}  ";
    // 0640 must be shown as -rw-r-----, and the size is the 8 bytes of `gapped`.
    chmod((root + "/a.txt").c_str(), 0640);
    std::string reply = call("properties", "string:a.txt", "properties");
    EXPECT_TRUE(std::regex_match(reply,
                                 std::regex("status=0 details=successfully read properties of a.txt mode=-rw-r----- "
                                            "last_modification=" + ctimeText + "size=8 files_count=0")))
        << reply;
    // 0751 gives three different groups, rwx, r-x and --x, so a mix-up between them would show.
    chmod((root + "/dir").c_str(), 0751);
    reply = call("properties", "string:dir", "properties");
    // The size of a directory depends on the file system, so any number will do. The two files are
    // dir/b.txt and dir/sub/x/y/z.txt; folders are not counted.
    EXPECT_TRUE(std::regex_match(reply,
                                 std::regex("status=0 details=successfully read properties of dir mode=drwxr-x--x "
                                            "last_modification=" + ctimeText + "size=\\d+ files_count=2")))
        << reply;

    // a hidden entry is not listed, nor what lies below it
    writeFile(root + "/.hidden/inside.txt", "x");
    // A hidden file inside a listed folder, besides the hidden folder above: both must be missing
    // from the list.
    writeFile(root + "/dir/.dotfile", "x");
    EXPECT_EQ(call("list", "", "listing"),
              "list=a.txt dir/ dir/b.txt dir/sub/ dir/sub/x/ dir/sub/x/y/ dir/sub/x/y/z.txt x/ x/y/ x/y/z.txt ");
    // a directory goes with its hidden entries
    EXPECT_EQ(call("delete", "string:dir", "deleted"), "status=0 details=dir deleted successfully");
    EXPECT_FALSE(fs::exists(root + "/dir"));

    // a call without a mandatory value gets no reply
    EXPECT_EQ(call("create", "null: bool:true", "created", "files", 1500ms), "(no reply)");
    EXPECT_NE(files.findLine("createCallback;Error in service parameters"), "") << files.dump();
    // Data of no bytes counts as a missing value, so not even an empty file is made.
    EXPECT_EQ(call("write", "string:w.txt int:0 bool:false data:", "written", "files", 1500ms), "(no reply)");
    EXPECT_FALSE(fs::exists(root + "/w.txt"));
    stopFiles();
}

TEST_F(FilesRun, EscapesAreRefused)
{
    writeFile(outside + "/secret.txt", "secret");
    writeFile(root + "/a.txt", "mine");
    fs::create_directories(root + "/tree");
    writeFile(root + "/tree/plain.txt", "plain");
    fs::create_symlink(outside, root + "/out");
    fs::create_symlink(outside + "/secret.txt", root + "/secret");
    // The target does not exist, so writing through this link would create a file outside.
    fs::create_symlink(outside + "/new.txt", root + "/dangling");
    fs::create_symlink("/", root + "/slash");
    // A link inside a folder that is copied as a whole: the check of the path `tree` alone would
    // not find it.
    fs::create_symlink(outside + "/secret.txt", root + "/tree/evil");
    fs::create_symlink("a.txt", root + "/inner");
    startProbe(kReplies);
    startFiles();

    // The refusal has the same text whether the path climbs with ".." or goes through a link, and
    // whether or not the target exists. In a/../../outside/secret.txt the folder `a` does not even
    // exist in the root, and the answer is still the same.
    struct Step {
        const char *service;
        std::string args;
        const char *reply;
        std::string expected;
    } steps[] = {
        {"read", "string:../outside/secret.txt int:0 int:-1", "read", "status=-1 details=" + kUnauthorized + " file_content="},
        {"read", "string:a/../../outside/secret.txt int:0 int:-1", "read", "status=-1 details=" + kUnauthorized + " file_content="},
        {"read", "string:out/secret.txt int:0 int:-1", "read", "status=-1 details=" + kUnauthorized + " file_content="},
        {"read", "string:secret int:0 int:-1", "read", "status=-1 details=" + kUnauthorized + " file_content="},
        {"read", "string:slash/etc/passwd int:0 int:-1", "read", "status=-1 details=" + kUnauthorized + " file_content="},
        {"read", "string:... int:0 int:-1", "read", "status=-1 details=" + kUnauthorized + " file_content="},
        // an absolute path is taken below the root
        {"read", "string:/etc/passwd int:0 int:-1", "read", "status=-1 details=/etc/passwd does not exist file_content="},
        // a link that stays in the root is followed
        {"read", "string:inner int:0 int:-1", "read", "status=0 details=inner read successfully file_content=" + hex("mine") + "00"},
        {"write", "string:dangling int:0 bool:false data:41", "written", "status=-1 details=" + kUnauthorized},
        {"write", "string:out/new.txt int:0 bool:false data:41", "written", "status=-1 details=" + kUnauthorized},
        {"write", "string:../outside/new.txt int:0 bool:false data:41", "written", "status=-1 details=" + kUnauthorized},
        {"create", "string:out/made.txt bool:true", "created", "status=-1 details=" + kUnauthorized},
        {"create", "string:a/../../made bool:false", "created", "status=-1 details=" + kUnauthorized},
        {"delete", "string:out/secret.txt", "deleted", "status=-1 details=" + kUnauthorized},
        {"delete", "string:../outside", "deleted", "status=-1 details=" + kUnauthorized},
        {"copy", "string:secret string:copied.txt bool:false", "copied", "status=-1 details=" + kUnauthorized},
        {"copy", "string:a.txt string:out bool:false", "copied", "status=-1 details=" + kUnauthorized},
        {"copy", "string:tree string:tree2 bool:false", "copied", "status=-1 details=" + kUnauthorized},
        {"move", "string:out/secret.txt string:mine.txt bool:false", "moved", "status=-1 details=" + kUnauthorized},
        {"move", "string:a.txt string:../outside bool:true", "moved", "status=-1 details=" + kUnauthorized},
        {"properties", "string:out", "properties",
         "status=-1 details=" + kUnauthorized + " mode= last_modification= size=0 files_count=0"},
        // links are listed, never followed
        {"list", "", "listing", "list=a.txt dangling inner out secret slash tree/ tree/evil tree/plain.txt tree2/ tree2/tree/ "},
        // a link itself may go; what it leads to stays
        {"delete", "string:secret", "deleted", "status=0 details=secret deleted successfully"},
    };
    for (const Step &s : steps)
        EXPECT_EQ(call(s.service, s.args, s.reply), s.expected) << s.service << " " << s.args;
    // Replies alone would not show a change made before a refusal, so the outside folder and the
    // root are looked at too.
    EXPECT_EQ(readFile(outside + "/secret.txt"), "secret");
    EXPECT_FALSE(fs::exists(outside + "/new.txt"));
    EXPECT_FALSE(fs::exists(outside + "/made.txt"));
    EXPECT_FALSE(fs::exists(root + "/copied.txt"));
    // The refused copy of `tree` had already made tree2/tree, as the list above shows, but the
    // link in it was not copied.
    EXPECT_FALSE(fs::exists(root + "/tree2/evil"));
    EXPECT_EQ(readFile(root + "/a.txt"), "mine");

    // host copies: both ends stay in the root
    TempDir elsewhere;
    // These two services send no reply, so a refusal is recognised by the error in the server's
    // output and a copy by its file.
    struct Copy {
        std::string command;
        std::string log; // the ERROR logged, "" when the copy is made
    } copies[] = {
        {"files downloadFile - string:a.txt string:" + elsewhere.file("a.txt"),
         "destination " + elsewhere.file("a.txt") + " is outside the root directory and the allowed folders"},
        {"files downloadFile - string:a.txt string:../outside/a.txt",
         "destination ../outside/a.txt is outside the root directory and the allowed folders"},
        {"files downloadFile - string:a.txt string:out/a.txt",
         "destination out/a.txt is outside the root directory and the allowed folders"},
        {"files downloadFile - string:../outside/secret.txt string:got.txt", kUnauthorized},
        {"files downloadFile - string:a.txt string:a.txt", "destination a.txt already exists"},
        {"files uploadFile - string:/etc/passwd string:passwd.txt",
         "/etc/passwd is outside the root directory and the allowed folders"},
        {"files uploadFile - string:slash/etc/passwd string:passwd.txt",
         "slash/etc/passwd is outside the root directory and the allowed folders"},
        {"files uploadFile - string:" + outside + "/secret.txt string:s.txt",
         outside + "/secret.txt is outside the root directory and the allowed folders"},
        {"files uploadFile - string:a.txt string:a.txt", "a.txt already exists"},
        {"files uploadFile - string:a.txt string:../escaped.txt", kUnauthorized},
        {"files downloadFile - string:a.txt string:kept/a-copy.txt", ""},
        {"files uploadFile - string:" + root + "/a.txt string:up/a.txt", ""},
    };
    for (const Copy &c : copies) {
        // Lines before this point belong to earlier copies and must not count for this one.
        size_t from = files.lineCount();
        probe.writeLine("callargs " + c.command);
        // The services run one after the other, so once the list has been answered the copy has
        // ended, one way or the other.
        sync();
        // The reply to the synchronising call can come back before the agent's own log line has
        // been read from its output: an awaited refusal is waited for.
        std::string errors;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        do {
            // Each pass reads all lines from `from` again, so the text starts empty or errors
            // would be collected twice.
            errors.clear();
            for (const std::string &line : files.linesFrom(from))
                if (line.find(";ERROR;Files_") != std::string::npos)
                    errors += line.substr(line.find(";ERROR;") + 7) + "\n";
            // The semicolon in front and the line end behind make this a match of the whole
            // message, not of a part. A copy that should succeed has nothing to wait for.
            if (c.log.empty() || errors.find(";" + c.log + "\n") != std::string::npos)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        } while (std::chrono::steady_clock::now() < end);
        if (c.log.empty())
            EXPECT_EQ(errors, "") << c.command;
        else
            EXPECT_NE(errors.find(";" + c.log + "\n"), std::string::npos) << c.command << ": " << errors;
    }
    EXPECT_TRUE(fs::is_empty(elsewhere.path()));
    EXPECT_EQ(readFile(outside + "/secret.txt"), "secret");
    // The complete list of names: a single file more or less in the outside folder fails the test.
    EXPECT_EQ(std::vector<std::string>({"secret.txt"}),
              [&] {
                  std::vector<std::string> names;
                  for (auto &e : fs::directory_iterator(outside))
                      names.push_back(e.path().filename().string());
                  return names;
              }());
    EXPECT_FALSE(fs::exists(root + "/passwd.txt"));
    EXPECT_FALSE(fs::exists(root + "/s.txt"));
    EXPECT_FALSE(fs::exists(base.file("escaped.txt")));
    // A relative destination of downloadFile is taken from the root, and its folder `kept` is made
    // on the way.
    EXPECT_EQ(readFile(root + "/kept/a-copy.txt"), "mine");
    // An absolute source is accepted when it lies in the root, and the copy goes to a new folder
    // as well.
    EXPECT_EQ(readFile(root + "/up/a.txt"), "mine");
    stopFiles();

    // with an allowed folder, the host copies may use it, and only it
    startFiles({"--allowFolder", outside});
    size_t from = files.lineCount();
    probe.writeLine("callargs files downloadFile - string:a.txt string:" + outside + "/a.txt");
    // A relative source may climb out of the root with ".." here, because the place it leads to is
    // in the allowed folder.
    probe.writeLine("callargs files uploadFile - string:../outside/secret.txt string:in/secret.txt");
    probe.writeLine("callargs files uploadFile - string:/etc/passwd string:passwd.txt");
    // One call at the end is enough for all three copies, since they run in order before it.
    sync();
    EXPECT_EQ(readFile(outside + "/a.txt"), "mine");
    EXPECT_EQ(readFile(root + "/in/secret.txt"), "secret");
    EXPECT_FALSE(fs::exists(root + "/passwd.txt"));
    std::string all;
    for (const std::string &line : files.linesFrom(from))
        all += line + "\n";
    EXPECT_NE(all.find("/etc/passwd is outside the root directory and the allowed folders"), std::string::npos) << all;
    stopFiles();
}

TEST_F(FilesRun, ChangeFeedAndRootChange)
{
    std::string second = base.file("second");
    fs::create_directories(second);
    startProbe({"input changed string", "map changed files changed"});
    startFiles({"--allowFolder", second});
    std::this_thread::sleep_for(1500ms); // the mapping takes hold within a second
    writeFile(root + "/warm-up.txt", "");
    size_t from = 0;
    // Proves that the mapping works before the delay is measured; otherwise the time for
    // connecting would be part of it.
    ASSERT_NE(probe.findLine("^INPUT changed warm-up.txt edited: 0 bytes - ", 5s, &from), "") << probe.dump();

    // The text of ctime ends with a line end, which shows as the space before the end of the line.
    const std::string ctimeText = "\\w{3} \\w{3} [ 0-9]\\d \\d\\d:\\d\\d:\\d\\d \\d{4} $";
    // Taken before the file is written, so the measured time covers the write, the poll and the
    // way to the probe.
    auto start = Clock::now();
    writeFile(root + "/a.txt", "abc");
    EXPECT_NE(probe.findLine("^INPUT changed a\\.txt edited: 3 bytes - " + ctimeText, 5s, &from), "") << probe.dump();
    // a poll every 250 ms: the change arrives within that delay and the network's, with room for
    // a loaded machine
    EXPECT_LT(Clock::now() - start, 2000ms);

    writeFile(root + "/d/b.txt", "12345");
    EXPECT_NE(probe.findLine("^INPUT changed d/b\\.txt edited: 5 bytes - " + ctimeText, 5s, &from), "");
    // a change of the same size within the same second is still seen
    writeFile(root + "/d/b.txt", "54321");
    EXPECT_NE(probe.findLine("^INPUT changed d/b\\.txt edited: 5 bytes - ", 5s, &from), "");
    fs::remove(root + "/a.txt");
    EXPECT_NE(probe.findLine("^INPUT changed a\\.txt deleted$", 5s, &from), "");
    // hidden entries are not watched
    writeFile(root + "/.hidden", "x");
    writeFile(root + "/.dir/x.txt", "x");
    // Written after the hidden entries as a marker: once it is reported, the watch has looked at
    // the tree since they appeared, and the count of 0 below means something.
    writeFile(root + "/after.txt", "x");
    EXPECT_NE(probe.findLine("^INPUT changed after\\.txt edited", 5s, &from), "");
    EXPECT_EQ(probe.count("hidden|\\.dir"), 0u) << probe.dump();

    // a peer moves the root, but only where the server was let reach
    probe.writeLine("set_attribute files rootDir " + outside);
    // `outside` is not an allowed folder in this run. The message names both the refused folder
    // and the root that stays.
    EXPECT_NE(files.findLine("Files_setRootDirP;" + outside +
                             " is outside the root directory and the allowed folders - root dir remains " + root),
              "")
        << files.dump();
    probe.writeLine("set_attribute files rootDir /");
    EXPECT_NE(files.findLine("Files_setRootDirP;/ is outside the root directory"), "");
    // to an allowed folder: the new root is listed and watched, the old one no more
    writeFile(second + "/there.txt", "x");
    probe.writeLine("set_attribute files rootDir " + second);
    // Looked up in the log file, since this message is below the level shown on the console.
    EXPECT_TRUE(logged("Files_setRootDirP;" + second + " is now the root directory")) << files.dump();
    // The reply is declared here, as this probe started with the input for changes and its mapping
    // alone.
    probe.writeLine("serve listing list:string");
    EXPECT_EQ(call("list", "", "listing"), "list=there.txt ");
    // Longer than two polls of 250 ms, so the watch can take in the new root before files in it
    // change.
    std::this_thread::sleep_for(600ms);
    // The file in the old root is written first: when new.txt has been reported, a watch still on
    // the old root would have had its chance to report old.txt.
    writeFile(root + "/old.txt", "x");
    writeFile(second + "/new.txt", "x");
    EXPECT_NE(probe.findLine("^INPUT changed new\\.txt edited", 5s, &from), "");
    EXPECT_EQ(probe.count("old\\.txt"), 0u);
    // a root that is no directory is refused
    probe.writeLine("set_attribute files rootDir " + second + "/there.txt");
    // Both refusals, of a file and of a missing folder, must leave `second` as the root, which the
    // list below confirms.
    EXPECT_NE(files.findLine("Files_setRootDirP;" + second + "/there.txt is not a directory"), "");
    probe.writeLine("set_attribute files rootDir /nonexistent");
    EXPECT_NE(files.findLine("could not open /nonexistent - root dir remains " + second), "");
    EXPECT_EQ(call("list", "", "listing"), "list=new.txt there.txt ");
    // and back to a folder of the first root
    probe.writeLine("set_attribute files rootDir " + root + "/d");
    // The folder is reachable although the current root is `second`: moving the root does not give
    // up the first one as an allowed place.
    EXPECT_TRUE(logged("Files_setRootDirP;" + root + "/d is now the root directory"));
    EXPECT_EQ(call("list", "", "listing"), "list=b.txt ");
    stopFiles();
    // --verbose turns the console on at its own level: warnings and errors, the rest in the file
    EXPECT_EQ(files.count("^files;(TRACE|DEBUG|INFO);"), 0u) << files.dump();
    EXPECT_NE(files.count("^files;(WARNING|ERROR);"), 0u) << files.dump();
}

TEST_F(FilesRun, SubAgents)
{
    // Inputs and mappings are declared before sub1 exists and take hold once it appears. They
    // cover the outputs of read mode and `written` of write mode, so they can stay when the mode
    // changes.
    startProbe({"serve getPath name:string onlyFile:string", "serve deleted", "input all string",
                "input line string", "input nm string", "input bytes data", "input w impulsion",
                "map all sub1 allAtOnce", "map line sub1 perLine", "map nm sub1 name", "map bytes sub1 allAtOnceData",
                "map w sub1 written"});
    startFiles();
    size_t from = 0;
    // The first argument names the new sub-agent, the second its file below the root.
    probe.writeLine("callargs files newFile - string:sub1 string:notes/n.txt");
    std::string definition = probe.findLine("^DEFINITION sub1 ", 10s, &from);
    ASSERT_NE(definition, "") << probe.dump() << files.dump();
    for (const char *part : {"\"class\": \"File\"", "3B9737621A4311EEBE560242AC120002", "\"allAtOnce\"",
                             "\"perLine\"", "\"allAtOnceData\"", "\"read\"", "\"writeMode\"", "\"notifyEdited\""})
        EXPECT_NE(definition.find(part), std::string::npos) << part << " in " << definition;
    // newFile makes a missing file together with its folder, and leaves it empty.
    EXPECT_TRUE(fs::is_regular_file(root + "/notes/n.txt"));
    EXPECT_EQ(readFile(root + "/notes/n.txt"), "");

    // read mode: an empty file gives its name and empty texts, and no line
    std::this_thread::sleep_for(1500ms);
    probe.writeLine("set_input sub1 read x");
    EXPECT_NE(probe.findLine("^INPUT nm notes/n.txt$", 10s), "") << probe.dump();
    EXPECT_NE(probe.findLine("^INPUT bytes $"), "");
    EXPECT_NE(probe.findLine("^INPUT all $"), "");
    // Lines are sent after a pause of 500 ms, so a wrong line for the empty file would have
    // arrived by now.
    std::this_thread::sleep_for(700ms);
    EXPECT_EQ(probe.count("^INPUT line"), 0u);

    // the whole file, then line by line
    writeFile(root + "/notes/n.txt", "l1\nl2\r\nl3");
    probe.writeLine("set_input sub1 read x");
    EXPECT_NE(probe.findLine("^INPUT bytes " + hex("l1\nl2\r\nl3") + "$"), "");
    EXPECT_NE(probe.findLine("^INPUT all l1 l2  l3$"), "");
    // One position for the three searches, apart from the other outputs, whose lines may come in
    // between.
    size_t lines = 0;
    EXPECT_NE(probe.findLine("^INPUT line l1$", 5s, &lines), "");
    EXPECT_NE(probe.findLine("^INPUT line l2$", 5s, &lines), "");
    EXPECT_NE(probe.findLine("^INPUT line l3$", 5s, &lines), "");

    EXPECT_EQ(call("path", "", "getPath", "sub1"), "name=notes/n.txt onlyFile=");

    // 2,500 lines: every one of them, paced by a pause before each thousand
    std::string many;
    // 2,500 lines make groups of 1,000, 1,000 and 500, which gives the three pauses checked below.
    for (int i = 1; i <= 2500; ++i)
        many += "line " + std::to_string(i) + "\n";
    writeFile(root + "/notes/n.txt", many);
    // l1 to l3 match the pattern as well, so they are taken off the count afterwards.
    size_t linesBefore = probe.count("^INPUT line ");
    auto start = Clock::now();
    probe.writeLine("set_input sub1 read x");
    EXPECT_NE(probe.findLine("^INPUT line line 2500$", 20s), "");
    EXPECT_GE(Clock::now() - start, 1500ms); // three pauses of 500 ms
    EXPECT_EQ(probe.count("^INPUT line ") - linesBefore, 2500u);

    // write mode
    from = probe.lineCount();
    probe.writeLine("callargs sub1 writeMode -");
    // The sub-agent publishes its definition again with the inputs of write mode; `from` keeps out
    // the definition of read mode.
    definition = probe.findLine("^DEFINITION sub1 .*\"appendData\"", 10s, &from);
    ASSERT_NE(definition, "");
    // The outputs of read mode must be gone, not just joined by the new inputs.
    EXPECT_EQ(definition.find("\"allAtOnce\""), std::string::npos) << definition;
    // Gives the mapping of `written` time to connect to the changed sub-agent; impulsions sent
    // before that would be missing from the count.
    std::this_thread::sleep_for(1500ms);
    size_t written = probe.count("^INPUT w ");
    probe.writeLine("set_input sub1 overwrite hello");
    probe.writeLine("set_input sub1 append ab");
    probe.writeLine("set_input sub1 append cd");
    probe.writeLine("set_input sub1 appendData 2121");
    auto settled = Clock::now() + 10s;
    // Inputs have no reply, so the file is read until it holds the result or ten seconds are over.
    // The order is checked too: "hello", "ab", "cd" and the bytes 21 21, which are "!!".
    while (readFile(root + "/notes/n.txt") != "helloabcd!!" && Clock::now() < settled)
        std::this_thread::sleep_for(50ms);
    EXPECT_EQ(readFile(root + "/notes/n.txt"), "helloabcd!!");
    // Sent after the first result was seen, because it replaces the whole content with the byte
    // 7a, "z".
    probe.writeLine("set_input sub1 overwriteData 7a");
    settled = Clock::now() + 10s;
    while (readFile(root + "/notes/n.txt") != "z" && Clock::now() < settled)
        std::this_thread::sleep_for(50ms);
    EXPECT_EQ(readFile(root + "/notes/n.txt"), "z");
    // "written" after each write, and again for each change the watch sees
    settled = Clock::now() + 10s;
    // The five writes are one overwrite, two appends, one appendData and one overwriteData. More
    // may come from the watch, so this is a lower limit.
    while (probe.count("^INPUT w ") < written + 5 && Clock::now() < settled)
        std::this_thread::sleep_for(50ms);
    EXPECT_GE(probe.count("^INPUT w "), written + 5);

    // the file goes: the IOs go; it comes back: the IOs of write mode come back
    from = probe.lineCount();
    fs::remove(root + "/notes/n.txt");
    definition = probe.findLine("^DEFINITION sub1 ", 10s, &from);
    EXPECT_EQ(definition.find("\"append\""), std::string::npos) << definition;
    // Write mode is remembered while the file is away: `append` returns without another call of
    // writeMode.
    writeFile(root + "/notes/n.txt", "back");
    EXPECT_NE(probe.findLine("^DEFINITION sub1 .*\"append\"", 10s, &from), "");

    // a file that cannot be made gets no sub-agent; the server goes on
    probe.writeLine("callargs files newFile - string:bad string:notes/n.txt/below");
    EXPECT_NE(files.findLine("could not create .*notes/n\\.txt/below"), "") << files.dump();
    probe.writeLine("callargs files newFile - string:bad2 string:../outside.txt");
    EXPECT_NE(files.findLine("startFileCallback;" + kUnauthorized), "");

    // delete: the sub-agent goes, its file stays, the caller hears "deleted"
    from = probe.lineCount();
    // The reply `deleted` has no arguments, so "" means that it arrived.
    EXPECT_EQ(call("delete", "", "deleted", "sub1"), "");
    EXPECT_NE(probe.findLine("^AGENT_EXITED sub1$", 10s, &from), "");
    EXPECT_EQ(readFile(root + "/notes/n.txt"), "back");

    // a peer's removeFile makes the server forget the sub-agent it names: the sub-agent runs on
    // (it is not saved below), and ends with the server
    probe.writeLine("callargs files newFile - string:sub3 string:three.txt");
    ASSERT_NE(probe.findLine("^DEFINITION sub3 ", 10s, &from), "");
    probe.writeLine("callargs files removeFile - string:sub3");
    // An answer proves that the sub-agent still runs, although the server no longer keeps it.
    EXPECT_EQ(call("path", "", "getPath", "sub3"), "name=three.txt onlyFile=");
    EXPECT_EQ(probe.count("^AGENT_EXITED sub3$"), 0u) << probe.dump();

    // saved at the end with their modes, restored at the next start
    probe.writeLine("callargs files newFile - string:sub2 string:keep/w.txt");
    ASSERT_NE(probe.findLine("^DEFINITION sub2 ", 10s, &from), "");
    probe.writeLine("callargs files newFile - string:sub4 string:r.txt");
    ASSERT_NE(probe.findLine("^DEFINITION sub4 ", 10s, &from), "");
    // sub2 changes to write mode and sub4 stays in read mode, so that both appear in the save
    // file.
    probe.writeLine("callargs sub2 writeMode -");
    ASSERT_NE(probe.findLine("^DEFINITION sub2 .*\"append\"", 10s, &from), "");
    stopFiles();
    // One line per sub-agent with name, path and mode. sub1 was deleted and sub3 forgotten, so
    // neither is saved, though sub3 ran until the end.
    EXPECT_EQ(readFile(saveFile()), "sub2;keep/w.txt;write\nsub4;r.txt;read\n");
    EXPECT_NE(probe.findLine("^AGENT_EXITED sub3$", 10s, &from), "");

    fs::remove(root + "/r.txt"); // only files that still exist come back
    // The earlier lines about sub4 stay in the probe's output, so the test compares counts.
    const size_t sub4Seen = probe.count("^DEFINITION sub4 ");
    from = probe.lineCount();
    startFiles();
    EXPECT_NE(probe.findLine("^DEFINITION sub2 .*\"append\"", 10s, &from), "") << probe.dump();
    // The file is gone once its entries have been restored, so the one read after the next stop
    // was written by this run.
    EXPECT_FALSE(fs::exists(saveFile()));
    std::this_thread::sleep_for(500ms);
    EXPECT_EQ(probe.count("^DEFINITION sub4 "), sub4Seen);
    stopFiles();
    // sub2 is saved again without a call in this run, and sub4 has dropped out with its file.
    EXPECT_EQ(readFile(saveFile()), "sub2;keep/w.txt;write\n");

    // single-file mode: nothing restored, nothing saved; every sub-agent gives the text
    writeFile(saveFile(), "subX;a.txt;read\n");
    writeFile(root + "/a.txt", "a");
    startFiles({"--onlyFile", "THE-FILE"});
    from = probe.lineCount();
    probe.writeLine("callargs files newFile - string:sub5 string:a.txt");
    ASSERT_NE(probe.findLine("^DEFINITION sub5 ", 10s, &from), "");
    EXPECT_EQ(call("path", "", "getPath", "sub5"), "name=a.txt onlyFile=THE-FILE");
    EXPECT_EQ(probe.count("^DEFINITION subX "), 0u);
    stopFiles();
    // The unchanged content shows both halves: the start did not take the file away, and the end
    // did not write sub5 into it.
    EXPECT_EQ(readFile(saveFile()), "subX;a.txt;read\n");
}

// Sub-agents made, notified and destroyed from the network while the watch notifies them from
// the main thread: nothing is used once destroyed, and the server stops cleanly.
TEST_F(FilesRun, SubAgentsComeAndGoWhileTheWatchRuns)
{
    startProbe({"serve deleted", "serve listing list:string"});
    startFiles();
    struct Writer {
        std::atomic<bool> done{false};
        std::thread thread;
        // A failed ASSERT leaves the test early. Destroying a std::thread that is still joinable
        // would end the whole program, so the destructor stops the loop and joins.
        ~Writer()
        {
            done = true;
            if (thread.joinable())
                thread.join();
        }
    } writer;
    writer.thread = std::thread([&] {
        for (int i = 0; !writer.done; ++i) {
            // The names f0 to f7 are the files of the eight sub-agents. With 5 ms between writes
            // each one changes about every 40 ms, so nearly every poll has something to notify.
            writeFile(root + "/f" + std::to_string(i % 8) + ".txt", std::to_string(i));
            std::this_thread::sleep_for(5ms);
        }
    });
    // The names s0 to s7 are used again in each round, so a sub-agent must be gone completely
    // before its successor can start.
    for (int round = 0; round < 4; ++round) {
        // Keeps out the DEFINITION and AGENT_EXITED lines of earlier rounds, which carry the same
        // names.
        const size_t roundStart = probe.lineCount();
        for (int i = 0; i < 8; ++i)
            probe.writeLine("callargs files newFile - string:s" + std::to_string(i) + " string:f" +
                            std::to_string(i) + ".txt");
        for (int i = 0; i < 8; ++i) {
            // Each search begins at the start of the round, because the eight sub-agents may
            // appear in any order.
            size_t from = roundStart;
            ASSERT_NE(probe.findLine("^DEFINITION s" + std::to_string(i) + " ", 10s, &from), "") << probe.dump();
        }
        // Long enough for a poll of 250 ms to meet the new sub-agents before they are ended.
        std::this_thread::sleep_for(300ms);
        for (int i = 0; i < 8; ++i) {
            // every other one forgotten by the server first, then ended by its own delete
            if (i % 2 == 0)
                probe.writeLine("callargs files removeFile - string:s" + std::to_string(i));
            probe.writeLine("callargs s" + std::to_string(i) + " delete -");
            // Sent right behind `delete`, so it can arrive while the sub-agent is ending.
            probe.writeLine("callargs s" + std::to_string(i) + " writeMode -");
        }
        for (int i = 0; i < 8; ++i) {
            size_t from = roundStart;
            ASSERT_NE(probe.findLine("^AGENT_EXITED s" + std::to_string(i) + "$", 10s, &from), "") << probe.dump();
        }
    }
    writer.done = true;
    // After this join the thread is no longer joinable, and the destructor of `writer` skips its
    // own.
    writer.thread.join();
    EXPECT_NE(call("list", "", "listing"), "(no reply)");
    stopFiles();
    EXPECT_FALSE(fs::exists(saveFile())); // none left to save
}

// A file of 200 MB read in ranges, rewritten with an insertion, copied, downloaded and uploaded,
// while the server's memory never comes near the file's size.
TEST_F(FilesRun, LargeFileInBoundedMemory)
{
    constexpr size_t kSize = 200u << 20;
    {
        // Lives in a block of its own, so the file is closed and complete before the server
        // starts.
        std::ofstream big(root + "/big.bin", std::ios::binary);
        std::string block(1 << 20, '\0');
        for (size_t m = 0; m < kSize >> 20; ++m) {
            // One letter at the start of each 4,096 bytes, the rest zeros. The letter depends on
            // the megabyte and on the place in it, so moved or mixed blocks are noticed.
            for (size_t i = 0; i < block.size(); i += 4096)
                block[i] = (char)('a' + (m + i / 4096) % 26);
            big.write(block.data(), (std::streamsize)block.size());
        }
    }
    // The same pattern computed from an offset alone, with no copy of the file in memory. Offset
    // kSize / 2 + 4096 * 3 is megabyte 100, piece 3: 103 % 26 is 25, the letter 'z'.
    auto byteAt = [](size_t offset) {
        return offset % 4096 ? '\0' : (char)('a' + ((offset >> 20) + (offset % (1 << 20)) / 4096) % 26);
    };
    startProbe({"serve read status:int details:string file_content:data", "serve written status:int details:string",
                "serve copied status:int details:string", "serve listing list:string"});
    startFiles({"--allowFolder", outside});

    // The start, a place in the middle and the last 4,096 bytes. Each offset is a multiple of
    // 4,096, so eight bytes hold one letter and seven zeros.
    for (size_t offset : {size_t(0), kSize / 2 + 4096 * 3, kSize - 4096}) {
        std::string expected;
        for (size_t i = 0; i < 8; ++i)
            expected += byteAt(offset + i);
        EXPECT_EQ(call("read", "string:big.bin int:" + std::to_string(offset) + " int:8", "read"),
                  "status=0 details=big.bin read successfully file_content=" + hex(expected) + "00");
    }
    // The bytes are "HEAD". Inserted at offset 0 they move all the content by four, so the whole
    // file has to be rewritten; hence the timeout of 60 seconds.
    EXPECT_EQ(call("write", "string:big.bin int:0 bool:true data:48454144", "written", "files", 60s),
              "status=0 details=written successfully in big.bin");
    EXPECT_EQ(call("copy", "string:big.bin string:copy.bin bool:false", "copied", "files", 60s),
              "status=0 details=big.bin copied successfully");
    probe.writeLine("callargs files downloadFile - string:copy.bin string:" + outside + "/down.bin");
    // Reads what the download above has written, which works because the services run one after
    // the other.
    probe.writeLine("callargs files uploadFile - string:" + outside + "/down.bin string:up.bin");
    // Waits for both host copies, which have no reply of their own, before the memory is measured
    // and the files are checked.
    ASSERT_NE(call("list", "", "listing", "files", 60s), "(no reply)");

    // VmHWM is the largest resident size the process has had so far. It is read before the stop,
    // since the entry in /proc goes with the process.
    long peakKb = procStatusKb(files.pid(), "VmHWM");
    EXPECT_GT(peakKb, 0);
    // 64 MiB is less than a third of the file, so holding the content in memory in one of the
    // steps would exceed it.
    EXPECT_LT(peakKb, 64 * 1024) << "the server held " << peakKb << " kB at its peak";
    stopFiles();

    for (const std::string &path : {root + "/big.bin", root + "/copy.bin", outside + "/down.bin", root + "/up.bin"}) {
        std::ifstream in(path, std::ios::binary);
        std::string head(4, '\0');
        // Also moves the stream past the inserted bytes, so that below position `at` counts as in
        // the file before the insertion.
        in.read(head.data(), 4);
        EXPECT_EQ(head, "HEAD") << path;
        EXPECT_EQ(fs::file_size(path), kSize + 4) << path;
        bool same = true;
        std::string block(1 << 20, '\0');
        // Reads one megabyte at a time, and `same` ends the loop at the first difference.
        for (size_t at = 0; same && at < kSize; at += block.size()) {
            in.read(block.data(), (std::streamsize)block.size());
            // Goes up to the bytes really read and compares the letter positions; the exact size
            // has been checked above.
            for (size_t i = 0; i < (size_t)in.gcount(); i += 4096)
                same = same && block[i] == byteAt(at + i);
        }
        EXPECT_TRUE(same) << path;
        // Each file is removed once it is checked, which frees its 200 MB before the next one is
        // read.
        fs::remove(path);
    }
}

} // namespace
