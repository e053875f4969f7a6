// CURVE security: settings and their refusals, a start with "*", peers accepted only with a
// known certificate, brokers reached over CURVE; broker mode without beacons.
#include "peers/security_peer_process.h"

#include <map>
#include <sys/stat.h>

namespace {

using namespace security_peer;

// Certificates made with czmq: "<name>" (public) and "<name>_secret" in `folder`.
std::string make_certificate(const std::string &folder, const std::string &name)
{
    zcert_t *cert = zcert_new();
    std::string path = folder + "/" + name;
    EXPECT_EQ(zcert_save(cert, path.c_str()), 0);
    zcert_destroy(&cert);
    return path;
}

class SecuritySettings : public FreshContext {};

TEST_F(SecuritySettings, EnableDisableAndRefusals)
{
    TemporaryFolder folder;
    std::string certs = folder / "certs";
    ASSERT_EQ(mkdir(certs.c_str(), 0700), 0);
    std::string mine = make_certificate(folder.path, "mine");
    {
        // No private certificate: one is generated and any client is accepted.
        ASSERT_EQ(omb_enable_security(nullptr, "/ignored"), OMB_SUCCESS);
        EXPECT_TRUE(core_context->security_enabled);
        ASSERT_NE(core_context->security_cert, nullptr);
        EXPECT_STREQ(core_context->security_public_certificates_directory, "*");
        EXPECT_NE(core_context->security_auth, nullptr);
        EXPECT_EQ(omb_zmq_authenticator(), core_context->security_auth);
        omb_disable_security();
        EXPECT_FALSE(core_context->security_enabled);
        EXPECT_EQ(core_context->security_cert, nullptr);
        EXPECT_EQ(core_context->security_auth, nullptr);
        EXPECT_EQ(core_context->security_public_certificates_directory, nullptr);
    }
    struct Case {
        std::string certificate, directory;
        bool null_directory;
        const char *message;
    } cases[] = {
        {folder / "missing", certs, false, "could not load private certificate at '"},
        // A public certificate alone carries no secret key.
        {mine + "_public_only", certs, false, "could not load private certificate at '"},
        {mine, "", true, "public certificates directory cannot be NULL"},
        {mine, folder / "nowhere", false, "public certificates directory '"},
    };
    // The public part alone, under a name without a secret file next to it.
    std::filesystem::copy_file(mine, mine + "_public_only");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        omb_clear_context();
        ConsoleCapture console;
        EXPECT_EQ(omb_enable_security(c.certificate.c_str(),
                                      c.null_directory ? nullptr : c.directory.c_str()),
                  OMB_FAILURE);
        EXPECT_TRUE(core_context->security_enabled) << "stays set after a failure";
        EXPECT_NE(console.all().find(c.message), std::string::npos);
    }
    // After the failure on the directory, a start refuses to run without it.
    {
        ConsoleCapture console;
        EXPECT_EQ(omb_start_with_device("lo", next_port()), OMB_FAILURE);
        EXPECT_NE(console.all().find(
                      "security is enabled but public certificates directory is missing : rejecting"),
                  std::string::npos);
    }
    // "~" leads to HOME; the private certificate may be given by its secret file too.
    omb_clear_context();
    TemporaryHome home;
    std::filesystem::copy(certs, home.path() + "/certs");
    std::filesystem::copy_file(mine + "_secret", home.path() + "/mine_secret");
    ASSERT_EQ(omb_enable_security("~/mine_secret", "~/certs"), OMB_SUCCESS);
    EXPECT_EQ(std::string(core_context->security_public_certificates_directory),
              home.path() + "/certs");
    zcert_t *loaded = zcert_load(mine.c_str());
    EXPECT_STREQ(zcert_public_txt(core_context->security_cert), zcert_public_txt(loaded));
    zcert_destroy(&loaded);
}

TEST_F(SecuritySettings, Brokers)
{
    TemporaryFolder folder;
    std::string broker_cert = make_certificate(folder.path, "broker");
    ConsoleCapture console;
    EXPECT_EQ(omb_broker_add("tcp://127.0.0.1:5001"), OMB_SUCCESS);
    EXPECT_EQ(omb_broker_add("tcp://127.0.0.1:5001"), OMB_FAILURE);
    EXPECT_EQ(omb_broker_add_secure("tcp://127.0.0.1:5002", (folder / "none").c_str()), OMB_FAILURE);
    EXPECT_EQ(omb_broker_add_secure("tcp://127.0.0.1:5002", broker_cert.c_str()), OMB_SUCCESS);
    EXPECT_EQ(omb_broker_add_secure("tcp://127.0.0.1:5002", broker_cert.c_str()), OMB_FAILURE);
    EXPECT_EQ(zhash_size(core_context->brokers), 2u);
    EXPECT_STREQ((const char *)zhash_lookup(core_context->brokers, "tcp://127.0.0.1:5001"), "");
    EXPECT_EQ(std::string((const char *)zhash_lookup(core_context->brokers, "tcp://127.0.0.1:5002")),
              broker_cert);
    ASSERT_EQ(omb_enable_security(nullptr, nullptr), OMB_SUCCESS);
    EXPECT_EQ(omb_broker_add("tcp://127.0.0.1:5003"), OMB_FAILURE);
    omb_clear_brokers();
    EXPECT_EQ(zhash_size(core_context->brokers), 0u);
    omb_broker_enable_with_endpoint("tcp://127.0.0.1:5004");
    EXPECT_STREQ(core_context->our_broker_endpoint, "tcp://127.0.0.1:5004");
    omb_broker_set_advertized_endpoint("tcp://127.0.0.1:5005");
    EXPECT_STREQ(core_context->advertised_endpoint, "tcp://127.0.0.1:5005");
    omb_broker_set_advertized_endpoint(nullptr);
    EXPECT_EQ(core_context->advertised_endpoint, nullptr);
    std::string log = console.all();
    for (const char *message :
         {"could not add 'tcp://127.0.0.1:5001' (certainly because it is already added)",
          "does not exist for tcp://127.0.0.1:5002",
          "could not add 'tcp://127.0.0.1:5002' (certainly because it is already added)",
          "security is enabled : you must use omb_broker_add_secure instead",
          "endpoint advertisement is disabled"})
        EXPECT_NE(log.find(message), std::string::npos) << message;
}

// A start with "*" is quiet about it; the secret key never reaches the log, while the public
// key goes to peers in the headers.
TEST_F(SecuritySettings, AnyKeyStartsQuietlyAndTheSecretKeyStaysSecret)
{
    ConsoleCapture console;
    ASSERT_EQ(omb_enable_security(nullptr, nullptr), OMB_SUCCESS);
    std::string secret = zcert_secret_txt(core_context->security_cert);
    ASSERT_EQ(omb_start_with_device("lo", next_port()), OMB_SUCCESS);
    ASSERT_NE(core_context->publisher, nullptr);
    EXPECT_EQ(zsock_curve_server(core_context->publisher), 1);
    omb_stop();
    std::string log = console.all();
    EXPECT_EQ(log.find("WARNING"), std::string::npos) << log;
    EXPECT_EQ(log.find(secret), std::string::npos);
}

class SecurePeers : public ::testing::Test {
protected:
    void SetUp() override
    {
        certs = folder / "certs";
        ASSERT_EQ(mkdir(certs.c_str(), 0700), 0);
        everyone = folder / "everyone";
        ASSERT_EQ(mkdir(everyone.c_str(), 0700), 0);
        for (const char *name : {"alpha", "beta"}) {
            private_of[name] = make_certificate(folder.path, name);
            std::filesystem::copy_file(private_of[name], certs + "/" + name);
            std::filesystem::copy_file(private_of[name], everyone + "/" + name);
        }
        private_of["intruder"] = make_certificate(folder.path, "intruder");
        std::filesystem::copy_file(private_of["intruder"], everyone + "/intruder");
    }
    std::vector<std::string> secure(const std::string &name, const std::string &directory)
    {
        return {name, "--cert", private_of[name], "--dir", directory};
    }
    TemporaryFolder folder;
    std::string certs, everyone;
    std::map<std::string, std::string> private_of;
};

// Two agents with certificates in the shared directory see each other and exchange values. An
// intruder with an unknown certificate (trusting theirs itself) and two strangers with fresh
// certificates accepting any key ("*") are seen by neither, learn no peer and no agent of theirs,
// and get no value; the two strangers meet each other as before.
TEST_F(SecurePeers, OnlyKnownCertificatesAreAccepted)
{
    std::string port = std::to_string(next_port());
    auto args = [&](std::vector<std::string> a) {
        a.insert(a.end(), {"--beacon", port});
        return a;
    };
    Process alpha(args(secure("alpha", certs)), folder.path);
    Process beta(args(secure("beta", certs)), folder.path);
    Process intruder(args(secure("intruder", everyone)), folder.path);
    Process stranger(args({"stranger", "--fresh", "-"}), folder.path);
    Process wanderer(args({"wanderer", "--fresh", "-"}), folder.path);
    ASSERT_TRUE(alpha.ready()) << alpha.dump();
    ASSERT_TRUE(beta.ready()) << beta.dump();
    ASSERT_TRUE(intruder.ready()) << intruder.dump();
    ASSERT_TRUE(stranger.ready()) << stranger.dump();
    ASSERT_TRUE(wanderer.ready()) << wanderer.dump();
    EXPECT_FALSE(alpha.wait_for(event(OMB_AGENT_ENTERED, beta.uuid, "beta")).empty()) << alpha.dump();
    EXPECT_FALSE(beta.wait_for(event(OMB_AGENT_ENTERED, alpha.uuid, "alpha")).empty()) << beta.dump();
    EXPECT_FALSE(alpha.wait_for(event(OMB_AGENT_KNOWS_US, beta.uuid, "beta")).empty());
    EXPECT_FALSE(wanderer.wait_for(event(OMB_AGENT_ENTERED, stranger.uuid, "stranger")).empty())
        << wanderer.dump();
    EXPECT_FALSE(stranger.wait_for(event(OMB_AGENT_ENTERED, wanderer.uuid, "wanderer")).empty())
        << stranger.dump();
    // Values flow between the two, over CURVE; the intruder maps the same output.
    beta.send("map in alpha out");
    intruder.send("map in alpha out");
    alpha.send("map in intruder out");
    EXPECT_TRUE(value_flows(alpha, beta, 7)) << beta.dump();
    // Time for the others' beacons to be ignored and their handshakes refused.
    std::this_thread::sleep_for(1500ms);
    // Each process also holds the default agent of the omb_ functions, seen locally; each meets
    // one peer, its partner, except the intruder, which meets none.
    std::regex peer_entered("EVENT 1 ");
    for (Process *p : {&alpha, &beta, &intruder, &stranger, &wanderer}) {
        std::string lines = p->dump();
        EXPECT_EQ(std::distance(std::sregex_iterator(lines.begin(), lines.end(), peer_entered),
                                std::sregex_iterator()),
                  p == &intruder ? 0 : 1)
            << lines;
    }
    for (Process *p : {&alpha, &beta})
        for (Process *other : {&intruder, &stranger, &wanderer})
            EXPECT_FALSE(p->saw(event(OMB_AGENT_ENTERED, other->uuid))) << p->dump();
    // The intruder learns no agent, gets no value and none of its values is taken.
    intruder.send("write 9");
    std::this_thread::sleep_for(300ms);
    EXPECT_FALSE(intruder.saw("^INPUT ")) << intruder.dump();
    EXPECT_FALSE(alpha.saw("^INPUT ")) << alpha.dump();
    for (Process *p : {&intruder, &stranger, &wanderer}) {
        EXPECT_FALSE(p->saw(event(OMB_AGENT_ENTERED, "\\S+", "(alpha|beta)"))) << p->dump();
        EXPECT_FALSE(p->saw(event(OMB_AGENT_KNOWS_US, "\\S+", "(alpha|beta)"))) << p->dump();
    }
}

// Broker mode on loopback without beacons: alpha serves as broker over CURVE, beta reaches it
// with alpha's public certificate; plain brokers for a pair without security. Values flow.
TEST_F(SecurePeers, AgentsMeetThroughABrokerWithoutBeacons)
{
    for (bool secured : {true, false}) {
        SCOPED_TRACE(secured ? "CURVE" : "plain");
        std::string broker = "tcp://127.0.0.1:" + std::to_string(next_port());
        std::string a_end = "tcp://127.0.0.1:" + std::to_string(next_port());
        std::string b_end = "tcp://127.0.0.1:" + std::to_string(next_port());
        std::vector<std::string> a = {"alpha"}, b = {"beta"};
        if (secured) {
            a = secure("alpha", certs);
            b = secure("beta", certs);
        }
        a.insert(a.end(), {"--serve", broker, "--endpoint", a_end});
        b.insert(b.end(), {"--broker", broker});
        if (secured)
            b.push_back(private_of["alpha"]);
        b.insert(b.end(), {"--endpoint", b_end});
        Process alpha(a, folder.path);
        Process beta(b, folder.path);
        ASSERT_TRUE(alpha.ready()) << alpha.dump();
        ASSERT_TRUE(beta.ready()) << beta.dump();
        EXPECT_FALSE(alpha.wait_for(event(OMB_AGENT_ENTERED, beta.uuid, "beta")).empty())
            << alpha.dump();
        EXPECT_FALSE(beta.wait_for(event(OMB_AGENT_ENTERED, alpha.uuid, "alpha")).empty())
            << beta.dump();
        beta.send("map in alpha out");
        EXPECT_TRUE(value_flows(alpha, beta, 5)) << beta.dump();
    }
}

} // namespace
