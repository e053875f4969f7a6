// Two agent networks on the loopback device (two discovery ports) joined by two proxies: the
// local side of one, the remote side of the other; what crosses, what is refused, and that
// nothing goes round.
#include "proxy_support.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <thread>

using namespace proxy_test;

namespace {

// alpha on network 1 with proxy "px" exposing it; proxy "py" on network 2 mirroring it as
// P_alpha; beta on network 2.
struct TwoNetworks : testing::Test {
    TempDir home;
    std::string cert = home.file("proxy.cert");
    std::string port1 = std::to_string(freePort(SOCK_DGRAM)), port2 = std::to_string(freePort(SOCK_DGRAM));
    std::string local = endpoint(freePort());
    AgentProcess px, py;
    Probe alpha, beta;

    EnvChanges env() const { return {{"HOME", home.path()}, {"RUVIDEVI_PROXY_CERT", cert}}; }
    void SetUp() override
    {
        makeCertificate(cert);
        alpha.join("alpha", port1);
        px.start(kProxy, {"--device", "lo", "--port", port1, "--name", "px", "--local", local, "--verbose"}, env());
        ASSERT_NE(px.findLine("local proxy started at"), "") << px.dump();
        py.start(kProxy,
                 {"--device", "lo", "--port", port2, "--name", "py", "--remote", local, "--prefix", "P_", "--verbose"},
                 env());
        beta.join("beta", port2);
        ASSERT_NE(alpha.next("^AGENT_ENTERED px$"), "") << alpha.dump();
        ASSERT_NE(beta.next("^AGENT_ENTERED P_alpha$", 20s), "") << beta.dump() << py.dump() << px.dump();
    }
    void TearDown() override
    {
        for (Probe *p : {&alpha, &beta}) {
            p->writeLine("exit");
            p->waitExit(5s);
        }
        for (AgentProcess *p : {&px, &py}) {
            p->stop();
            EXPECT_EQ(p->waitExit(), 0) << p->dump();
        }
    }
    // Waits until beta sees a definition of P_alpha holding `text`.
    bool betaSeesDefinitionWith(const std::string &text)
    {
        return beta.findLine("^DEFINITION P_alpha .*" + text, 15s) != "";
    }
};

TEST_F(TwoNetworks, OutputsInputsCallsAndDefinitionsCross)
{
    // a definition change crosses: every output type of alpha reaches P_alpha
    struct Type {
        const char *name;
        const char *written; // by alpha
        const char *received; // by beta
    } types[] = {{"int", "42", "42"},         {"double", "2.5", "2.500000"}, {"string", "hello there", "hello there"},
                 {"bool", "true", "true"},    {"data", "ab", "6162"},  {"impulsion", "", "-"}};
    // a mapping of alpha's own, which its virtual agent mirrors: the virtual agent is made anew
    // with each definition change below, and must never send an emptied mapping back
    Probe gamma;
    gamma.join("gamma", port1);
    gamma.command("output g int");
    alpha.command("input self int");
    alpha.command("map self gamma g");
    std::this_thread::sleep_for(1500ms);
    for (const Type &t : types)
        alpha.command(std::string("output o_") + t.name + " " + t.name);
    alpha.command("input in string");
    alpha.command("serve svc text:string count:int");
    ASSERT_TRUE(betaSeesDefinitionWith("o_impulsion")) << beta.dump() << py.dump();
    ASSERT_TRUE(betaSeesDefinitionWith("\"svc\"")) << beta.dump();

    for (const Type &t : types) {
        beta.command(std::string("input i_") + t.name + " " + t.name);
        beta.command(std::string("map i_") + t.name + " P_alpha o_" + t.name);
    }
    std::this_thread::sleep_for(2s); // mappings reach the peers within a second
    for (const Type &t : types) {
        alpha.command(std::string("write o_") + t.name + " " + t.written);
        EXPECT_NE(beta.findLine(std::string("^INPUT i_") + t.name + " " + std::regex_replace(t.received, std::regex("\\."), "\\.") + "$"),
                  "")
            << t.name << "\n"
            << beta.dump() << py.dump() << px.dump();
    }

    gamma.command("write g 7");
    EXPECT_NE(alpha.findLine("^INPUT self 7$"), "") << alpha.dump() << px.dump() << py.dump();
    gamma.writeLine("exit");
    EXPECT_EQ(px.count("propagate mapping update to alpha"), 0u) << px.dump();

    // an input written on the virtual agent reaches the real one
    beta.command("set_input P_alpha in written on the other side");
    EXPECT_NE(alpha.findLine("^INPUT in written on the other side$"), "") << alpha.dump() << px.dump();

    // a call crosses, and its reply comes back to the caller with the caller's token
    beta.command("serve reply answer:string");
    std::this_thread::sleep_for(1500ms);
    beta.command("callargs P_alpha svc tok1 string:hi int:7");
    std::string called = alpha.findLine("^CALLED svc px ");
    ASSERT_NE(called, "") << alpha.dump() << px.dump() << py.dump();
    std::smatch m;
    ASSERT_TRUE(std::regex_search(called, m, std::regex("^CALLED svc px (\\S+) text=hi count=7$"))) << called;
    alpha.command("callargs px reply " + m[1].str() + " string:back");
    EXPECT_NE(beta.findLine("^CALLED reply P_alpha tok1 answer=back$"), "") << beta.dump() << py.dump() << px.dump();
}

// The proxies' log files take every line: the library's own lines about every value written and
// published, beside the proxy's one INFO line for each value relayed.
TEST_F(TwoNetworks, LogFilesHoldEveryLineOfTheValuesRelayed)
{
    alpha.command("output out int");
    ASSERT_TRUE(betaSeesDefinitionWith("\"out\"")) << beta.dump();
    beta.command("input in int");
    beta.command("map in P_alpha out");
    std::this_thread::sleep_for(2s);
    auto lines = [&](const char *name, const std::string &pattern) {
        std::ifstream file(home.file(std::string("Documents/Ruvidevi/logs/") + name + ".log"));
        const std::regex part(pattern);
        size_t count = 0;
        for (std::string line; std::getline(file, line);)
            count += std::regex_search(line, part);
        return count;
    };
    const char *details = ";(TRACE|DEBUG);";
    const size_t before[] = {lines("px", "relay output"), lines("py", details)};
    const int values = 300;
    for (int i = 1; i <= values; ++i)
        alpha.command("write out " + std::to_string(i));
    ASSERT_NE(beta.findLine("^INPUT in " + std::to_string(values) + "$", 20s), "") << beta.dump() << py.dump();
    std::this_thread::sleep_for(500ms);
    EXPECT_GE(lines("px", "relay output") - before[0], (size_t)values) << px.dump();
    // the virtual agent's output written and published, at least a detail line a value
    EXPECT_GE(lines("py", details) - before[1], (size_t)values) << py.dump();
}

// A peer that speaks the proxy-to-proxy protocol itself, with the default certificate.
struct RawPeer {
    zsock_t *dealer = nullptr;
    RawPeer(const std::string &certPath, const std::string &endpoint)
    {
        zcert_t *cert = zcert_load(certPath.c_str());
        dealer = zsock_new(ZMQ_DEALER);
        zcert_apply(cert, dealer);
        zsock_set_curve_serverkey(dealer, zcert_public_txt(cert));
        zsock_connect(dealer, "%s", endpoint.c_str());
        zcert_destroy(&cert);
    }
    ~RawPeer() { zsock_destroy(&dealer); }
    void send(const std::vector<std::string> &frames)
    {
        zmsg_t *msg = zmsg_new();
        for (const std::string &f : frames)
            zmsg_addmem(msg, f.data(), f.size());
        zmsg_send(&msg, dealer);
    }
    // The titles of the messages received within `ms`.
    std::vector<std::string> titles(int ms)
    {
        std::vector<std::string> seen;
        zpoller_t *poller = zpoller_new(dealer, nullptr);
        int64_t end = zclock_mono() + ms;
        while (zclock_mono() < end) {
            if (!zpoller_wait(poller, (int)(end - zclock_mono())))
                continue;
            zmsg_t *msg = zmsg_recv(dealer);
            char *title = msg ? zmsg_popstr(msg) : nullptr;
            seen.push_back(title ? title : "");
            free(title);
            zmsg_destroy(&msg);
        }
        zpoller_destroy(&poller);
        return seen;
    }
};

TEST_F(TwoNetworks, WhatRemoteProxiesSendIsCheckedBeforeUse)
{
    alpha.command("output out string");
    alpha.command("input in string");
    ASSERT_TRUE(betaSeesDefinitionWith("\"out\""));
    std::string alphaUuid = alpha.findLine("^READY ").substr(6);
    std::string pxUuid;
    {
        RawPeer peer(cert, local);
        peer.send({"HELLO", local});
        std::vector<std::string> titles = peer.titles(1500);
        EXPECT_NE(std::find(titles.begin(), titles.end(), "NEW_AGENT"), titles.end()) << px.dump();

        std::string int7(4, '\0');
        int7[0] = 7;
        struct Case {
            std::vector<std::string> frames;
            const char *logged;
        } cases[] = {
            {{"INPUT"}, "uuid in INPUT message is missing"},
            {{"INPUT", alphaUuid}, "io name in INPUT message is missing"},
            {{"INPUT", alphaUuid, "in"}, "value type in INPUT message has wrong size"},
            {{"INPUT", alphaUuid, "in", "10", "x"}, "value type in INPUT message has wrong size"},
            {{"INPUT", alphaUuid, "in", "3"}, "value in INPUT message is missing"},
            {{"INPUT", alphaUuid, "in", "7", int7}, "value type 7 is out of range for IO injection : rejecting"},
            {{"INPUT", alphaUuid, "in", "1", "abc"}, "value in INPUT message does not fit its type 1"},
            {{"INPUT", alphaUuid, "in", "2", "abc"}, "value in INPUT message does not fit its type 2"},
            // only exposed agents are reached: not the proxy itself, nor an unknown uuid
            {{"INPUT", "no-such-agent", "in", "3", std::string("x\0", 2)},
             "agent no-such-agent in INPUT message is not exposed : rejecting"},
            {{"CALL_LOCAL_SERVICE"}, "caller uuid in CALL_LOCAL_SERVICE message is missing"},
            {{"CALL_LOCAL_SERVICE", "c"}, "callee uuid in CALL_LOCAL_SERVICE message is missing"},
            {{"CALL_LOCAL_SERVICE", "c", alphaUuid}, "service name in CALL_LOCAL_SERVICE message is missing"},
            {{"CALL_LOCAL_SERVICE", "c", "nobody", "svc", ""}, "could not find any remote agent with uuid nobody"},
            {{"VIRTUAL_AGENT_MAPPING", alphaUuid, "alpha"}, "mapping in VIRTUAL_AGENT_MAPPING message is missing"},
        };
        for (const Case &c : cases) {
            size_t from = px.lineCount();
            peer.send(c.frames);
            EXPECT_NE(px.findLine(std::regex_replace(c.logged, std::regex("[.()]"), "\\$&"), 5s, &from), "")
                << c.logged << "\n"
                << px.dump();
        }
        // a well-formed write still goes through
        peer.send({"INPUT", alphaUuid, "in", "3", std::string("from a raw peer\0", 16)});
        EXPECT_NE(alpha.findLine("^INPUT in from a raw peer$"), "") << alpha.dump() << px.dump();
    }
    // the proxies relay on
    beta.command("input in string");
    beta.command("map in P_alpha out");
    std::this_thread::sleep_for(2s);
    alpha.command("write out still relayed");
    EXPECT_NE(beta.findLine("^INPUT in still relayed$"), "") << beta.dump() << py.dump();
}

TEST_F(TwoNetworks, ProxyWithAnotherKeyIsRefused)
{
    TempDir otherHome;
    std::string otherCert = otherHome.file("other.cert");
    makeCertificate(otherCert);
    std::string port3 = std::to_string(freePort(SOCK_DGRAM));
    AgentProcess intruder;
    intruder.start(kProxy, {"--device", "lo", "--port", port3, "--name", "pz", "--remote", local, "--verbose"},
                   {{"HOME", otherHome.path()}, {"RUVIDEVI_PROXY_CERT", otherCert}});
    EXPECT_NE(px.findLine("HANDSHAKE_FAILED", 10s), "") << px.dump();
    std::this_thread::sleep_for(2s);
    EXPECT_EQ(intruder.count("create virtual agent"), 0u) << intruder.dump();
    intruder.stop();
    EXPECT_EQ(intruder.waitExit(), 0);
}

// A read-only local side answers the greeting and relays, and takes nothing else.
TEST(ProxyReadOnly, TakesNothingButTheGreeting)
{
    TempDir home;
    std::string cert = home.file("proxy.cert");
    makeCertificate(cert);
    std::string port = std::to_string(freePort(SOCK_DGRAM));
    std::string local = endpoint(freePort());
    Probe alpha;
    alpha.join("alpha", port);
    alpha.command("input in string");
    AgentProcess px;
    px.start(kProxy, {"--device", "lo", "--port", port, "--name", "px", "--local", local, "--readOnly", "--verbose"},
             {{"HOME", home.path()}, {"RUVIDEVI_PROXY_CERT", cert}});
    ASSERT_NE(px.findLine("relay new definition to remote proxies for alpha", 20s), "") << px.dump();
    std::string alphaUuid = alpha.findLine("^READY ").substr(6);
    {
        RawPeer peer(cert, local);
        peer.send({"HELLO", local});
        std::vector<std::string> titles = peer.titles(1500);
        EXPECT_NE(std::find(titles.begin(), titles.end(), "NEW_AGENT"), titles.end()) << px.dump();
        peer.send({"INPUT", alphaUuid, "in", "3", std::string("refused\0", 8)});
        peer.send({"CALL_LOCAL_SERVICE", "c", alphaUuid, "svc", ""});
        std::this_thread::sleep_for(1500ms);
    }
    EXPECT_EQ(alpha.count("^INPUT in refused"), 0u) << alpha.dump();
    EXPECT_EQ(px.count("write to input|call service alpha"), 0u) << px.dump();
    alpha.writeLine("exit");
    px.stop();
    EXPECT_EQ(px.waitExit(), 0) << px.dump();
}

// Proxies with certificates of their own: the local side takes the public certificates of a
// folder; a remote side whose certificate is not there is refused.
TEST(ProxyCertificates, OnlyKnownRemoteProxiesAreAccepted)
{
    TempDir home;
    std::string port1 = std::to_string(freePort(SOCK_DGRAM)), port2 = std::to_string(freePort(SOCK_DGRAM));
    std::string local = endpoint(freePort());
    std::filesystem::create_directory(home.file("public"));
    makeCertificate(home.file("server.cert"));
    makeCertificate(home.file("known.cert"));
    makeCertificate(home.file("unknown.cert"));
    std::filesystem::copy_file(home.file("known.cert"), home.file("public/known.cert"));
    EnvChanges env{{"HOME", home.path()}};

    Probe alpha;
    alpha.join("alpha", port1);
    AgentProcess px, known, unknown;
    px.start(kProxy, {"--device", "lo", "--port", port1, "--name", "px", "--local", local, "--localCert",
                      home.file("server.cert_secret"), "--publicCerts", home.file("public"), "--verbose"},
             env);
    ASSERT_NE(px.findLine("local proxy started at"), "") << px.dump();
    known.start(kProxy, {"--device", "lo", "--port", port2, "--name", "pk", "--remote", local, "--remoteCert",
                         home.file("known.cert_secret"), "--localPublicCert", home.file("server.cert"), "--verbose"},
                env);
    EXPECT_NE(known.findLine("create virtual agent alpha", 20s), "") << known.dump() << px.dump();
    unknown.start(kProxy, {"--device", "lo", "--port", port2, "--name", "pu", "--remote", local, "--remoteCert",
                           home.file("unknown.cert_secret"), "--localPublicCert", home.file("server.cert"), "--verbose"},
                  env);
    std::this_thread::sleep_for(3s);
    EXPECT_EQ(unknown.count("create virtual agent"), 0u) << unknown.dump();
    alpha.writeLine("exit");
    for (AgentProcess *p : {&px, &known, &unknown}) {
        p->stop();
        EXPECT_EQ(p->waitExit(), 0) << p->dump();
    }
}

// A local side that ends each handshake at once: its greeting asks for no security, which a remote
// side (always encrypted) refuses, as it is refused when its key is not known. Its socket then has
// no connection left for good; a side that learns of the connection only after that (a loaded
// machine, several proxies started at once) greets the other proxy too late, and must still stop
// on SIGTERM. The side is made late here: the proxy's standard output is a named pipe that the
// test fills while the connection is made and refused, so that the monitor, which logs each
// event (--verbose) before it passes it on, holds the connection back until the end.
TEST(ProxyCertificates, ARefusedRemoteSideStillStops)
{
    TempDir home;
    std::string cert = home.file("proxy.cert");
    makeCertificate(cert);
    std::string fifo = home.file("output");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK), filler = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    ASSERT_GE(filler, 0);
    std::string out; // the proxy's standard output, without the test's filling (zero bytes)
    auto output = [&]() -> const std::string & {
        char buffer[4096];
        for (ssize_t n; (n = read(reader, buffer, sizeof(buffer))) > 0;)
            std::copy_if(buffer, buffer + n, std::back_inserter(out), [](char c) { return c != 0; });
        return out;
    };
    auto awaitOutput = [&](const std::string &text) {
        for (auto end = Clock::now() + 10s; Clock::now() < end; std::this_thread::sleep_for(10ms))
            if (output().find(text) != std::string::npos)
                return true;
        return false;
    };
    int port = freePort(); // no one listens there yet: the side tries again and again
    AgentProcess px;
    px.start("/bin/sh",
             {"-c", "exec \"$0\" \"$@\" >" + fifo, kProxy, "--device", "lo", "--port",
              std::to_string(freePort(SOCK_DGRAM)), "--name", "pr", "--remote", endpoint(port), "--verbose"},
             {{"HOME", home.path()}, {"RUVIDEVI_PROXY_CERT", cert}});
    ASSERT_TRUE(awaitOutput("starting remote proxy to")) << out << px.dump();
    // the pipe full, the proxy's next line there waits: the monitor's about the connection too
    while (write(filler, "", 1) == 1) {
    }

    int listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = loopback(port);
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr *>(&address), sizeof(address)), 0);
    ASSERT_EQ(listen(listener, 1), 0);
    pollfd waiting{listener, POLLIN, 0};
    ASSERT_EQ(poll(&waiting, 1, 5000), 1);
    int peer = accept(listener, nullptr, nullptr);
    // signature, version 3.0, mechanism "NULL", filler: 64 bytes
    char greeting[64] = {'\xFF', 0, 0, 0, 0, 0, 0, 0, 0, 0x7F, 3, 0, 'N', 'U', 'L', 'L'};
    ASSERT_EQ(write(peer, greeting, sizeof(greeting)), (ssize_t)sizeof(greeting));
    // the proxy closes the connection once it has refused it; the side's socket, its thread idle
    // meanwhile, takes the refusal in within microseconds (a fifth of a second is ample)
    ssize_t got = 1;
    for (pollfd reading{peer, POLLIN, 0}; got > 0 && poll(&reading, 1, 5000) == 1;)
        got = read(peer, greeting, sizeof(greeting));
    ASSERT_LE(got, 0) << "the connection was not refused";
    std::this_thread::sleep_for(200ms);

    // emptied, the pipe lets the monitor pass the connection on: the side greets the other proxy
    ASSERT_TRUE(awaitOutput("connected to proxy")) << out << px.dump();
    EXPECT_NE(px.findLine("HELLO .* dropped \\(and what follows until this proxy is restarted\\)", 3s), "")
        << out << px.dump();
    px.stop();
    EXPECT_EQ(px.waitExit(), 0) << output() << px.dump();
    for (int fd : {peer, listener, reader, filler})
        close(fd);
}

// Two proxies exposing each other's network: inputs of mirrored agents are no longer relayed
// once the symmetry is seen, and a value written once arrives once.
TEST(ProxyLoops, SymmetricalProxiesCarryEachValueOnce)
{
    TempDir home;
    std::string cert = home.file("proxy.cert");
    makeCertificate(cert);
    EnvChanges env{{"HOME", home.path()}, {"RUVIDEVI_PROXY_CERT", cert}};
    std::string port1 = std::to_string(freePort(SOCK_DGRAM)), port2 = std::to_string(freePort(SOCK_DGRAM));
    std::string e1 = endpoint(freePort()), e2 = endpoint(freePort());
    Probe alpha, beta;
    alpha.join("alpha", port1);
    beta.join("beta", port2);
    AgentProcess px, py;
    px.start(kProxy, {"--device", "lo", "--port", port1, "--name", "px", "--local", e1, "--remote", e2, "--verbose"},
             env);
    py.start(kProxy, {"--device", "lo", "--port", port2, "--name", "py", "--local", e2, "--remote", e1, "--verbose"},
             env);
    alpha.command("output out int");
    alpha.command("input back int");
    ASSERT_NE(beta.findLine("^AGENT_ENTERED alpha$", 20s), "") << beta.dump() << py.dump();
    ASSERT_NE(alpha.findLine("^AGENT_ENTERED beta$", 20s), "") << alpha.dump() << px.dump();
    EXPECT_NE(px.findLine("symmetrical connection detected"), "") << px.dump();
    EXPECT_NE(py.findLine("symmetrical connection detected"), "") << py.dump();
    beta.command("input in int");
    beta.command("map in alpha out");
    std::this_thread::sleep_for(2s);
    alpha.command("write out 5");
    EXPECT_NE(beta.findLine("^INPUT in 5$"), "") << beta.dump();
    std::this_thread::sleep_for(2s);
    EXPECT_EQ(beta.count("^INPUT in 5$"), 1u) << beta.dump();
    EXPECT_EQ(px.count("relay output alpha.out to remote proxies"), 1u) << px.dump();
    // each side mirrors the other's agent only, never a mirror of its own
    EXPECT_EQ(px.count("create virtual agent"), 1u) << px.dump();
    EXPECT_EQ(py.count("create virtual agent"), 1u) << py.dump();
    for (Probe *p : {&alpha, &beta})
        p->writeLine("exit");
    for (AgentProcess *p : {&px, &py}) {
        p->stop();
        EXPECT_EQ(p->waitExit(), 0) << p->dump();
    }
}

// A remote side wrongly joined to the network of the local side it reaches: it does not mirror
// agents of its own network (whose values would otherwise go round without end).
TEST(ProxyLoops, AProxyOnItsOwnNetworkDoesNotMirrorItsOwnAgents)
{
    TempDir home;
    std::string cert = home.file("proxy.cert");
    makeCertificate(cert);
    EnvChanges env{{"HOME", home.path()}, {"RUVIDEVI_PROXY_CERT", cert}};
    std::string port = std::to_string(freePort(SOCK_DGRAM));
    std::string e = endpoint(freePort());
    Probe alpha;
    alpha.join("alpha", port);
    AgentProcess px, py;
    px.start(kProxy, {"--device", "lo", "--port", port, "--name", "px", "--local", e, "--verbose"}, env);
    py.start(kProxy, {"--device", "lo", "--port", port, "--name", "py", "--remote", e, "--verbose"}, env);
    alpha.command("output out int");
    ASSERT_NE(py.findLine("alpha.* is also on this network", 20s), "") << py.dump();
    std::this_thread::sleep_for(2s);
    size_t relayed = px.count("relay output alpha.out to remote proxies");
    alpha.command("write out 9");
    std::this_thread::sleep_for(3s);
    EXPECT_EQ(px.count("relay output alpha.out to remote proxies"), relayed + 1) << px.dump();
    EXPECT_EQ(py.count("publish output"), 0u) << py.dump();
    alpha.writeLine("exit");
    for (AgentProcess *p : {&px, &py}) {
        p->stop();
        EXPECT_EQ(p->waitExit(), 0) << p->dump();
    }
}

// The local side of another proxy, played by the test: a ROUTER with the default certificate.
struct RawLocalSide {
    zsock_t *router = nullptr;
    zframe_t *remote = nullptr; // the identity of the remote side that said HELLO
    RawLocalSide(const std::string &certPath, const std::string &endpoint)
    {
        zcert_t *cert = zcert_load(certPath.c_str());
        router = zsock_new(ZMQ_ROUTER);
        zcert_apply(cert, router);
        zsock_set_curve_server(router, 1);
        zsock_set_sndhwm(router, 0);
        zsock_bind(router, "%s", endpoint.c_str());
        zcert_destroy(&cert);
    }
    ~RawLocalSide()
    {
        zframe_destroy(&remote);
        zsock_destroy(&router);
    }
    // Takes the messages received within `ms` (those waiting with 0); the count of those other
    // than "HELLO", what the remote side relays.
    size_t receive(int ms)
    {
        size_t relayed = 0;
        zpoller_t *poller = zpoller_new(router, nullptr);
        int64_t end = zclock_mono() + ms;
        do {
            if (!zpoller_wait(poller, (int)std::max<int64_t>(0, end - zclock_mono())))
                break;
            zmsg_t *msg = zmsg_recv(router);
            zframe_t *identity = msg ? zmsg_pop(msg) : nullptr;
            char *title = msg ? zmsg_popstr(msg) : nullptr;
            if (title && streq(title, "HELLO")) {
                if (!remote)
                    remote = zframe_dup(identity);
            } else if (title)
                ++relayed;
            free(title);
            zframe_destroy(&identity);
            zmsg_destroy(&msg);
        } while (zclock_mono() < end);
        zpoller_destroy(&poller);
        return relayed;
    }
    void send(const std::vector<std::string> &frames)
    {
        zmsg_t *msg = zmsg_new();
        zframe_t *to = zframe_dup(remote);
        zmsg_append(msg, &to);
        for (const std::string &f : frames)
            zmsg_addmem(msg, f.data(), f.size());
        zmsg_send(&msg, router);
    }
};

// The remote side of proxy "py" connected to a local side that the test plays.
struct ProxyRemoteSide : testing::Test {
    TempDir home;
    std::string cert = home.file("proxy.cert");
    std::string port = std::to_string(freePort(SOCK_DGRAM));
    std::string local = endpoint(freePort());
    std::unique_ptr<RawLocalSide> raw;
    AgentProcess py;
    // Starts py with `extra` options, once its remote side has said HELLO.
    void startRemote(const std::vector<std::string> &extra)
    {
        makeCertificate(cert);
        raw = std::make_unique<RawLocalSide>(cert, local);
        std::vector<std::string> args{"--device", "lo", "--port", port, "--name", "py", "--remote", local};
        args.insert(args.end(), extra.begin(), extra.end());
        py.start(kProxy, args, {{"HOME", home.path()}, {"RUVIDEVI_PROXY_CERT", cert}});
        for (auto end = Clock::now() + 15s; !raw->remote && Clock::now() < end;)
            raw->receive(100);
        ASSERT_NE(raw->remote, nullptr) << py.dump();
    }
};

// With a prefix, a virtual agent is named after the name its "NEW_AGENT" gives, the name that the
// outputs relayed for it name too, whatever the name in its definition.
TEST_F(ProxyRemoteSide, APrefixGoesBeforeTheNameReceived)
{
    startRemote({"--prefix", "P_"});
    RawLocalSide &other = *raw;
    Probe beta;
    beta.join("beta", port);
    beta.command("input in int");
    other.send({"NEW_AGENT", "0123456789ABCDEF0123456789ABCDEF", "x",
                R"({"definition": {"name": "other", "outputs": [{"name": "o", "type": "INTEGER"}]}})"});
    ASSERT_NE(beta.next("^AGENT_ENTERED P_x$", 20s), "") << beta.dump() << py.dump();
    beta.command("map in P_x o");
    std::this_thread::sleep_for(2s); // mappings reach the peers within a second
    std::string seven(4, '\0');
    seven[0] = 7;
    other.send({"OUTPUT", "x", "o", "1", seven});
    EXPECT_NE(beta.findLine("^INPUT in 7$"), "") << beta.dump() << py.dump();
    beta.writeLine("exit");
    py.stop();
    EXPECT_EQ(py.waitExit(), 0) << py.dump();
}

// A virtual agent made anew (its real agent's definition sent again) while other agents write
// its input and attribute and call its service: what the library's thread is still relaying for
// the agent being replaced stays valid, and the proxy goes on relaying. In a build with
// AddressSanitizer (run with ASAN_OPTIONS=detect_leaks=0: the library keeps the records of
// destroyed agents to the end) the read of freed memory that this race made ends the proxy within
// the minute; a build without it runs the race for a few seconds.
struct ProxyStress : ProxyRemoteSide {};
TEST_F(ProxyStress, VirtualAgentsReplacedWhileWritten)
{
#ifdef __SANITIZE_ADDRESS__
    const auto racing = 60s;
#else
    const auto racing = 8s;
#endif
    // with its lines on the console, which makes each relay longer and the race more frequent
    startRemote({"--verbose"});
    RawLocalSide &other = *raw;
    const std::string uuid = "0123456789ABCDEF0123456789ABCDEF";
    const std::string definition =
        R"({"definition": {"name": "x", "inputs": [{"name": "in", "type": "STRING"}],)"
        R"( "attributes": [{"name": "at", "type": "INTEGER"}],)"
        R"( "services": [{"name": "svc", "arguments": [{"name": "text", "type": "STRING"}]}]}})";
    other.send({"NEW_AGENT", uuid, "x", definition});
    // the input of x takes the outputs of six writers (a mapping that each new agent of x keeps)
    std::vector<std::unique_ptr<Probe>> writers;
    std::string mapping;
    for (int i = 0; i < 6; ++i) {
        writers.push_back(std::make_unique<Probe>());
        const std::string name = "writer" + std::to_string(i);
        writers.back()->join(name, port);
        writers.back()->command("output out string");
        ASSERT_NE(writers.back()->next("^AGENT_ENTERED x$", 20s), "") << writers.back()->dump() << py.dump();
        mapping += std::string(mapping.empty() ? "" : ", ") + R"({"fromInput": "in", "toAgent": ")" + name
                   + R"(", "toOutput": "out"})";
    }
    other.send({"AGENT_MAPPING", uuid, "x", R"({"mappings": [)" + mapping + "]}"});
    std::this_thread::sleep_for(2s); // mappings reach the peers within a second
    // the writers write as fast as they can while the agent is replaced again and again; the last
    // one also writes its attribute and calls its service
    std::atomic<bool> writing{true};
    std::vector<std::thread> threads;
    for (size_t i = 0; i < writers.size(); ++i)
        threads.emplace_back([&, i] {
            for (int n = 0; writing; ++n) {
                Probe &w = *writers[i];
                if (i + 1 < writers.size() || n % 3 == 0)
                    w.command("write out v" + std::to_string(n));
                else
                    w.command(n % 3 == 1 ? "set_attribute x at " + std::to_string(n)
                                         : "callargs x svc - string:c" + std::to_string(n));
            }
        });
    size_t relayed = 0;
    for (auto end = Clock::now() + racing; Clock::now() < end && py.alive();) {
        other.send({"AGENT_UPDATE", uuid, "x", definition});
        relayed += other.receive(5);
    }
    writing = false;
    for (std::thread &t : threads)
        t.join();
    relayed += other.receive(500);
    EXPECT_TRUE(py.alive()) << py.err();
    EXPECT_GT(relayed, 0u) << py.err();
    EXPECT_EQ(py.err().find("AddressSanitizer"), std::string::npos) << py.err();
    for (auto &w : writers)
        w->writeLine("exit");
    py.stop();
    EXPECT_EQ(py.waitExit(), 0) << py.err();
}

} // namespace
