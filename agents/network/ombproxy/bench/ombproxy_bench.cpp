// ombproxy_bench: values per second from one agent's output to a mapped input across two proxies
// (a local side on the writer's network, a remote side on another network), beside a direct
// mapping on the writer's network, in the same run, on the loopback device only.
//
//   ombproxy_bench [--count N]
//
// The probe "source" is the writer (an integer output, on discovery port P1). The probe
// "direct" on P1 maps it; the probe "far" on P2 maps the virtual agent "source" that the proxy
// "py" makes there from what "px" exposes. Both sinks receive the same N values, written as fast
// as the library takes them; values per second count what each sink received, from the first
// write to the last value received. A sink that receives nothing more for 3 seconds is done.
#include "agent_process.h"

#include <czmq.h>

#include <cstdio>
#include <cstring>

using namespace agent_test;

namespace {

const std::string kProxy = OMBPROXY_PATH;
const std::string kProbe = OMBPROBE_PATH;

struct Sink {
    AgentProcess process;
    size_t received(size_t from) { return process.count("^INPUT in ") - from; }
};

} // namespace

int main(int argc, char **argv)
{
    size_t count = 20000;
    for (int i = 1; i + 1 < argc; ++i)
        if (strcmp(argv[i], "--count") == 0)
            count = (size_t)atol(argv[i + 1]);
    TempDir home;
    std::string cert = home.file("proxy.cert");
    zcert_t *made = zcert_new();
    zcert_save(made, cert.c_str());
    zcert_destroy(&made);
    EnvChanges env{{"HOME", home.path()}, {"RUVIDEVI_PROXY_CERT", cert}};
    std::string port1 = std::to_string(freePort(SOCK_DGRAM)), port2 = std::to_string(freePort(SOCK_DGRAM));
    std::string endpoint = "tcp://127.0.0.1:" + std::to_string(freePort());

    AgentProcess source;
    source.start(kProbe, {"--device", "lo", "--port", port1, "--name", "source"});
    source.writeLine("output out int");
    AgentProcess px, py;
    px.start(kProxy, {"--device", "lo", "--port", port1, "--name", "px", "--local", endpoint, "--logDisabled"}, env);
    py.start(kProxy, {"--device", "lo", "--port", port2, "--name", "py", "--remote", endpoint, "--logDisabled"}, env);
    Sink direct, far;
    direct.process.start(kProbe, {"--device", "lo", "--port", port1, "--name", "direct"});
    far.process.start(kProbe, {"--device", "lo", "--port", port2, "--name", "far"});
    for (Sink *s : {&direct, &far}) {
        s->process.writeLine("input in int");
        s->process.writeLine("map in source out");
    }
    // warm-up: until both sinks receive
    auto end = Clock::now() + 60s;
    while (Clock::now() < end && (direct.received(0) == 0 || far.received(0) == 0)) {
        source.writeLine("write out -1");
        std::this_thread::sleep_for(200ms);
    }
    if (direct.received(0) == 0 || far.received(0) == 0) {
        fprintf(stderr, "the sinks never received a value\n%s%s", far.process.dump().c_str(), py.dump().c_str());
        return 1;
    }
    std::this_thread::sleep_for(1s);
    size_t directFrom = direct.received(0), farFrom = far.received(0);

    auto start = Clock::now();
    std::string commands;
    for (size_t i = 0; i < count; ++i)
        commands += "write out " + std::to_string(i) + (i + 1 < count ? "\n" : "");
    source.writeLine(commands);
    // both sinks followed together: the time of each one's last value
    Clock::time_point directLast = start, farLast = start;
    size_t directSeen = 0, farSeen = 0;
    auto quietSince = Clock::now();
    while (Clock::now() - quietSince < 3s && (directSeen < count || farSeen < count)) {
        size_t d = direct.received(directFrom), f = far.received(farFrom);
        if (d != directSeen) {
            directSeen = d;
            directLast = quietSince = Clock::now();
        }
        if (f != farSeen) {
            farSeen = f;
            farLast = quietSince = Clock::now();
        }
        std::this_thread::sleep_for(5ms);
    }
    auto rate = [&](size_t received, Clock::time_point last) {
        double seconds = std::chrono::duration<double>(last - start).count();
        return received && seconds > 0 ? (double)received / seconds : 0.0;
    };
    size_t directGot = direct.received(directFrom), farGot = far.received(farFrom);
    printf("== values/s from one output to a mapped input (loopback, %zu integer values)\n", count);
    printf("                     across two proxies   direct mapping    ratio\n");
    double across = rate(farGot, farLast), straight = rate(directGot, directLast);
    printf("int                  %17.0f %16.0f %8.2f   received %zu / %zu (proxies), %zu / %zu (direct)\n", across,
           straight, straight > 0 ? across / straight : 0.0, farGot, count, directGot, count);
    for (Sink *s : {&direct, &far})
        s->process.writeLine("exit");
    source.writeLine("exit");
    px.stop();
    py.stop();
    return 0;
}
