// The proxy's command line: version, usage, the checks made before anything starts, the
// consistency warnings, and the socket test mode.
#include "proxy_support.h"

#include <regex>

using namespace proxy_test;

namespace {

TEST(ProxyCommandLine, VersionUsageAndFileChecks)
{
    TempDir home;
    std::string file = home.write("present", "x");
    std::string missing = home.file("missing");
    struct Case {
        const char *what;
        std::vector<std::string> args;
        int status;
        std::string out; // regular expression over standard output and error
    } cases[] = {
        {"version", {"--version"}, 0, "^1\\.6\\.6\n$"},
        {"help", {"--help"}, 0, "^ombProxy - v1\\.6\\.6\nUsage examples:\n"},
        // the socket test's heading and its two lines, the security options next
        {"help of the socket test",
         {"--help"},
         0,
         "\nombProxy simple socket testing options\\. WARNING: [^\n]*\n[^\n]*\n\nSecurity:\n"},
        // the usage text ends with the security options
        {"end of the help", {"--help"}, 0, "--tokenFile filePath : [^\n]*\n$"},
        {"network certificate", {"--ombCert", missing}, 255, "could not find Ruvidevi certificate file '.*missing': exiting"},
        {"local certificate", {"--localCert", missing}, 255, "local certificate file '.*missing' does not exist: exiting"},
        {"remote certificate", {"--remoteCert", missing}, 255, "remote certificate file '.*missing' does not exist: exiting"},
        {"public certificate of the other proxy",
         {"--remoteCert", file, "--localPublicCert", missing},
         255,
         "remote certificate for public proxy '.*missing' does not exist: exiting"},
        {"server certificate", {"--httpCert", missing}, 255, "http server certificate file '.*missing' does not exist: exiting"},
        {"server key",
         {"--httpCert", file, "--httpPrivateKey", missing},
         255,
         "http server private key file '.*missing' does not exist: exiting"},
        // paths are used as given: "~" is not the home folder here
        {"home in a path", {"--localCert", "~/present"}, 255, "local certificate file '~/present' does not exist"},
        {"unreadable token file", {"--tokenFile", missing}, 255, "token file '.*missing' cannot be read"},
        // passed over: options not in the table, single-letter ones, stray words
        {"unknown option", {"--unknownOption", "-x", "stray", "--version"}, 0, "^1\\.6\\.6\n$"},
    };
    for (const Case &c : cases) {
        std::vector<std::string> args{"--device", "lo", "--logDisabled"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        RunResult run = runProgram(kProxy, args, {{"HOME", home.path()}});
        EXPECT_EQ(run.status, c.status) << c.what << "\n" << run.out << run.err;
        EXPECT_TRUE(std::regex_search(run.out + run.err, std::regex(c.out))) << c.what << "\n" << run.out << run.err;
    }
}

// A proxy that cannot do its job ends with a status that says so: a port out of 1-65535 in any
// endpoint is refused as it is read, and a side that cannot start stops the proxy.
TEST(ProxyCommandLine, WhatCannotStartEndsWithAFailure)
{
    TempDir home;
    const std::string port = std::to_string(freePort(SOCK_DGRAM));
    // a port taken by a listening socket of ours
    zsock_t *taken = zsock_new(ZMQ_ROUTER);
    int busy = zsock_bind(taken, "tcp://127.0.0.1:*");
    ASSERT_GT(busy, 0);
    const std::string busyUrl = "http://127.0.0.1:" + std::to_string(busy);
    const std::string expected = "': a number from 1 to 65535 is expected after the last ':'";
    const std::string serverExpected = ": scheme://host:port with a port from 1 to 65535 is expected";
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string out; // regular expression over standard output and error
    } cases[] = {
        {{"--local", "tcp://127.0.0.1:70000"}, 1, "--local: invalid port in 'tcp://127\\.0\\.0\\.1:70000" + expected},
        {{"--remote", "tcp://127.0.0.1:0"}, 1, "--remote: invalid port in 'tcp://127\\.0\\.0\\.1:0" + expected},
        {{"--ws", "ws://127.0.0.1:70000"}, 1, "--ws: invalid url 'ws://127\\.0\\.0\\.1:70000'" + serverExpected},
        {{"--http", "http://127.0.0.1"}, 1, "--http: invalid url 'http://127\\.0\\.0\\.1'" + serverExpected},
        {{"--ws", "ws//127.0.0.1:5000"}, 1, "--ws: invalid url 'ws//127\\.0\\.0\\.1:5000'" + serverExpected},
        {{"--tcpBind", "tcp://*:65536"}, 1, "--tcpBind: invalid port in 'tcp://\\*:65536" + expected},
        {{"--ws", "ws://127.0.0.1:" + std::to_string(busy)}, 1,
         "Could not create websocket server on ws://127\\.0\\.0\\.1:" + std::to_string(busy) + " : our agent will STOP"},
        {{"--http", busyUrl}, 1, "Could not create http server on " + busyUrl + " : our agent will STOP"},
        {{"--device", "no-such-device"}, 1, "could not start on device 'no-such-device'"},
    };
    for (const Case &c : cases) {
        std::vector<std::string> args{"--device", "lo", "--port", port, "--logDisabled"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        RunResult run = runProgram(kProxy, args, {{"HOME", home.path()}}, 20s);
        EXPECT_EQ(run.status, c.status) << c.args[1] << "\n" << run.out << run.err;
        EXPECT_TRUE(std::regex_search(run.out + run.err, std::regex(c.out))) << c.args[1] << "\n" << run.out << run.err;
    }
    zsock_destroy(&taken);
}

// --log naming a folder (the default log folder that the help shows, say) is refused at once
// with one line, instead of an error for every line the proxy would log.
TEST(ProxyCommandLine, ALogFolderIsRefused)
{
    TempDir home;
    std::filesystem::create_directories(home.file("logs"));
    for (const std::string &folder : {home.file("logs"), std::string("~/logs"), home.file("new/")}) {
        RunResult run = runProgram(kProxy, {"--device", "lo", "--port", std::to_string(freePort(SOCK_DGRAM)), "--log", folder},
                                   {{"HOME", home.path()}});
        EXPECT_EQ(run.status, 1) << folder << "\n" << run.out << run.err;
        EXPECT_EQ(run.err, "ombProxy: --log '" + folder + "' is a folder: give the path of a log file\n") << folder;
    }
    EXPECT_FALSE(std::filesystem::exists(home.file("new"))) << "nothing made";
}

// Without --device, in a network of the test's own with two devices besides the loopback: the
// proxy's words, the list of devices and the usage text, status 255.
TEST(ProxyCommandLine, SeveralDevicesAndNoneChosen)
{
    if (!canMakeNetworks())
        GTEST_SKIP() << "needs root for network namespaces";
    TempDir home;
    RunResult run = runProgram(kUnshare,
                               inOwnNetwork("ip link add va type veth peer name vb && ip link set va up && ip link set vb up"
                                            " && ip addr add 10.77.0.1/24 dev va && ip addr add 10.78.0.1/24 dev vb",
                                            kProxy, {"--logDisabled"}),
                               {{"HOME", home.path()}});
    EXPECT_EQ(run.status, 255) << run.out << run.err;
    EXPECT_TRUE(std::regex_search(run.out, std::regex("^Please restart with one of these network devices:\n"
                                                      "\t(va\n\tvb|vb\n\tva)\n\nombProxy - v1\\.6\\.6\nUsage examples:")))
        << run.out;
    EXPECT_NE(run.err.find("No network device passed with the command line and several devices are available."),
              std::string::npos) << run.err;
}

TEST(ProxyCommandLine, OptionsWithoutTheirSideAreWarnedAbout)
{
    TempDir home;
    AgentProcess proxy;
    proxy.start(kProxy, {"--device", "lo", "--port", std::to_string(freePort(SOCK_DGRAM)), "--readOnly", "--prefix",
                         "X_", "--agents", "a,b", "--local", "", "--logDisabled", "--verbose"},
                {{"HOME", home.path()}});
    // an empty --local starts no side, yet counts as given for --readOnly and takes --agents
    EXPECT_NE(proxy.findLine("WARNING;main;--prefix option is valid only when a remote endpoint is specified$"), "")
        << proxy.dump();
    EXPECT_NE(proxy.findLine("INFO;s_start;Starting with ip address"), "") << proxy.dump();
    EXPECT_EQ(proxy.count("--(readOnly|agents) option is valid only"), 0u) << proxy.dump();
    EXPECT_NE(proxy.findLine("local proxy is configured to expose 2 agents", 0ms), "");
    EXPECT_EQ(proxy.count("local proxy started"), 0u);
    // a stop signal ends the network's loop, and the proxy ends on the "LOOP_STOPPED" that follows
    proxy.sendSignal(SIGINT);
    EXPECT_EQ(proxy.waitExit(), 0) << proxy.dump();
    EXPECT_NE(proxy.findLine("INFO;ruvideviSentMessage;LOOP_STOPPED received in main app$", 0ms), "") << proxy.dump();
    EXPECT_EQ(proxy.count("SIGINT"), 0u) << proxy.dump();
}

TEST(ProxyCommandLine, SocketTestMode)
{
    TempDir home;
    std::string e = endpoint(freePort());
    AgentProcess server, client, both;
    server.start(kProxy, {"--tcpBind", e, "--verbose", "--logDisabled"}, {{"HOME", home.path()}});
    ASSERT_NE(server.findLine("server is bound to " + e + " and waiting for messages"), "") << server.dump();
    client.start(kProxy, {"--tcpConnect", e, "--verbose", "--logDisabled"}, {{"HOME", home.path()}});
    EXPECT_NE(client.findLine("client is connected to " + e), "") << client.dump();
    EXPECT_NE(server.findLine("server received 'deal-0' \\([0-9A-F]+\\)$"), "") << server.dump();
    EXPECT_NE(client.findLine("client received '0'$"), "") << client.dump();
    EXPECT_NE(server.findLine("server received 'deal-1' "), "") << server.dump();
    EXPECT_NE(client.findLine("client received '1'$"), "") << client.dump();
    for (AgentProcess *p : {&client, &server}) {
        p->stop();
        EXPECT_EQ(p->waitExit(), 0) << p->dump();
    }
    // with both options, the server alone runs
    std::string other = endpoint(freePort());
    both.start(kProxy, {"--tcpBind", other, "--tcpConnect", e, "--verbose", "--logDisabled"}, {{"HOME", home.path()}});
    EXPECT_NE(both.findLine("server is bound to " + other), "") << both.dump();
    both.stop();
    EXPECT_EQ(both.waitExit(), 0);
    EXPECT_EQ(both.count("client is connected"), 0u);
}

} // namespace
