// A mosquitto broker of the test's own on 127.0.0.1, and its command-line clients.
#pragma once

#include "agent_process.h"

#include <pwd.h>

#include <memory>

namespace agent_test {

inline const char *kMosquitto = "/usr/sbin/mosquitto";
inline const char *kMosquittoPub = "/usr/bin/mosquitto_pub";
inline const char *kMosquittoSub = "/usr/bin/mosquitto_sub";

// True when a TCP connection to 127.0.0.1:port succeeds.
inline bool portAccepts(int port)
{
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = loopback(port);
    bool ok = connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) == 0;
    close(fd);
    return ok;
}

class Mosquitto {
public:
    // `listenerLines` are added below the listener line (TLS settings, a password file and the
    // like); anonymous clients are allowed unless they say otherwise.
    explicit Mosquitto(int port, std::string listenerLines = "") : port_(port), lines_(std::move(listenerLines)) {}
    ~Mosquitto() { stop(); }

    int port() const { return port_; }
    std::string uri() const { return "tcp://127.0.0.1:" + std::to_string(port_); }

    // Starts (again) on the same port; true once the port accepts connections.
    bool start()
    {
        std::string config = "listener " + std::to_string(port_) + " 127.0.0.1\n" + lines_ +
                             (lines_.find("allow_anonymous") == std::string::npos ? "allow_anonymous true\n" : "") +
                             "persistence false\nlog_dest stderr\n";
        // run as root, mosquitto would switch to its own user, who cannot read our files
        if (passwd *me = getpwuid(geteuid()))
            config += std::string("user ") + me->pw_name + "\n";
        std::string path = dir_.write("mosquitto.conf", config);
        process_ = std::make_unique<AgentProcess>();
        process_->start(kMosquitto, {"-c", path});
        for (int i = 0; i < 500; ++i) {
            if (portAccepts(port_))
                return true;
            if (!process_->alive())
                break;
            std::this_thread::sleep_for(10ms);
        }
        fprintf(stderr, "mosquitto did not start on port %d:\n%s", port_, process_->dump().c_str());
        return false;
    }
    // Ends at once, as a crash would.
    void kill()
    {
        if (process_) {
            process_->sendSignal(SIGKILL);
            process_->waitExit();
        }
    }
    // What the broker printed.
    std::string dump() { return process_ ? process_->dump() : ""; }
    void stop()
    {
        if (process_)
            process_->stop();
    }

private:
    int port_;
    std::string lines_;
    TempDir dir_;
    std::unique_ptr<AgentProcess> process_;
};

// mosquitto_pub of one message; its exit status.
inline int publish(int port, const std::string &topic, const std::string &message,
                   const std::vector<std::string> &extra = {})
{
    std::vector<std::string> args{"-h", "127.0.0.1", "-p", std::to_string(port), "-t", topic, "-m", message, "-q", "1"};
    args.insert(args.end(), extra.begin(), extra.end());
    return runProgram(kMosquittoPub, args, {}, 10s).status;
}

// A mosquitto_sub of `topic` (QoS 2 by default) whose lines are "MSG <topic> <qos> <retained>
// <payload in hex>"; true once its subscription is acknowledged. Its standard output is
// line-buffered through stdbuf: the lines come as they are printed.
inline bool subscribe(AgentProcess &subscriber, int port, const std::string &topic, int qos = 2)
{
    subscriber.start("/usr/bin/stdbuf", {"-oL", kMosquittoSub, "-h", "127.0.0.1", "-p", std::to_string(port), "-t",
                                         topic, "-q", std::to_string(qos), "-d", "-F", "MSG %t %q %r %x"});
    return subscriber.findLine("received SUBACK") != "";
}

} // namespace agent_test
