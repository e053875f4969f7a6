// ombfmu_bench: steps per second of the first-order test unit, called directly through the
// loader in a loop, and through the ombFMU agent driven from another agent process on the
// loopback device (each step: "step_to" written, then the wait for "current_time").
//
//   ombfmu_bench [--count N] [--port P]
//
// Both FMI versions are measured, each the same number of steps of 1 ms. Through the agent,
// the median and 99th percentile of one step (a network round trip) are given too, to set
// beside the library's own round trip (scripts/bench.sh latency).
#include "agent_process.h"
#include "fmil.h"

#include <czmq.h>
#include <ruvidevi.h>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <cstring>

using namespace agent_test;

namespace {

const std::string kUnits = OMBFMU_TEST_UNITS_DIR;
constexpr double kStep = 0.001;

std::mutex timeLock;
std::condition_variable timeMoved;
double reached = -1;

void onTime(omb_io_type_t, const char *, omb_io_value_type_t, void *value, size_t, void *)
{
    std::lock_guard<std::mutex> guard(timeLock);
    reached = *static_cast<double *>(value);
    timeMoved.notify_all();
}

void whisper(const std::string &target, std::initializer_list<std::string> frames)
{
    zmsg_t *msg = zmsg_new();
    for (const std::string &f : frames)
        zmsg_addstr(msg, f.c_str());
    if (omb_channel_whisper_zmsg(target.c_str(), &msg) != OMB_SUCCESS)
        zmsg_destroy(&msg);
}

// Steps per second of the unit called in a loop: input set, step, both outputs read.
double direct(const std::string &unit, int count)
{
    fmil::ModelDescription model;
    std::string error;
    std::unique_ptr<fmil::Dll> dll;
    if (!fmil::parse_xml(kUnits + "/" + unit, model, error) ||
        !(dll = fmil::Dll::create_dllfmu(kUnits + "/" + unit, model, error))) {
        fprintf(stderr, "%s: %s\n", unit.c_str(), error.c_str());
        return 0;
    }
    auto start = Clock::now();
    if (model.version == fmil::Version::Fmi2) {
        const fmil::Fmi2Functions &f = dll->fmi2();
        fmi2CallbackFunctions callbacks{};
        fmi2Component c = f.instantiate("bench", fmi2CoSimulation, model.token.c_str(), nullptr, &callbacks, 0, 0);
        f.setupExperiment(c, 0, 0, 0.0, 0, 0);
        f.enterInitializationMode(c);
        f.exitInitializationMode(c);
        fmi2ValueReference u = 1, y = 2, steps = 1;
        for (int i = 0; i < count; ++i) {
            fmi2Real in = i % 2, out;
            fmi2Integer n;
            f.setReal(c, &u, 1, &in);
            f.doStep(c, i * kStep, kStep, 1);
            f.getReal(c, &y, 1, &out);
            f.getInteger(c, &steps, 1, &n);
        }
        f.terminate(c);
        f.freeInstance(c);
    } else {
        const fmil::Fmi3Functions &f = dll->fmi3();
        fmi3Instance c = f.instantiateCoSimulation("bench", model.token.c_str(), nullptr, false, false, false, false,
                                                   nullptr, 0, nullptr, nullptr, nullptr);
        f.enterInitializationMode(c, false, 0, 0.0, false, 0);
        f.exitInitializationMode(c);
        fmi3ValueReference u = 1, y = 2, steps = 4;
        for (int i = 0; i < count; ++i) {
            fmi3Float64 in = i % 2, out, last;
            fmi3Int32 n;
            fmi3Boolean a, b, e;
            f.setFloat64(c, &u, 1, &in, 1);
            f.doStep(c, i * kStep, kStep, true, &a, &b, &e, &last);
            f.getFloat64(c, &y, 1, &out, 1);
            f.getInt32(c, &steps, 1, &n, 1);
        }
        f.terminate(c);
        f.freeInstance(c);
    }
    return count / std::chrono::duration<double>(Clock::now() - start).count();
}

struct AgentFigures {
    double rate = 0;         // steps per second
    double median = 0, p99 = 0; // of one step, in microseconds
};

// Steps per second through the agent: each step written on "step_to", then "current_time"
// awaited in this process.
AgentFigures throughAgent(const std::string &unit, int count, int port)
{
    AgentProcess wrapper;
    wrapper.start(OMBFMU_PATH, {"--device", "lo", "--port", std::to_string(port), "--path", kUnits + "/" + unit});
    // the wrapper knows our output and we subscribe to its time
    omb_mapping_add("t", unit.c_str(), "current_time");
    auto ready = Clock::now() + 20s;
    {
        std::unique_lock<std::mutex> guard(timeLock);
        reached = -1;
    }
    // the mapping holds once a first step comes back
    while (Clock::now() < ready) {
        whisper(unit, {"SET_INPUT", "stop_time", "1000000"});
        whisper(unit, {"MAP", "step_to", "bench", "step"});
        omb_output_set_double("step", 0.0); // the start time: a set-up, "current_time" 0
        std::unique_lock<std::mutex> guard(timeLock);
        if (timeMoved.wait_for(guard, 1s, [] { return reached == 0.0; }))
            break;
    }
    if (reached != 0.0) {
        fprintf(stderr, "%s: the wrapper did not answer\n%s", unit.c_str(), wrapper.dump().c_str());
        return {};
    }
    std::vector<double> steps(count);
    auto start = Clock::now();
    for (int i = 1; i <= count; ++i) {
        const double t = i * kStep;
        auto sent = Clock::now();
        omb_output_set_double("step", t);
        std::unique_lock<std::mutex> guard(timeLock);
        if (!timeMoved.wait_for(guard, 5s, [t] { return reached >= t - 1e-12; })) {
            fprintf(stderr, "%s: step %d lost\n", unit.c_str(), i);
            return {};
        }
        steps[i - 1] = std::chrono::duration<double, std::micro>(Clock::now() - sent).count();
    }
    AgentFigures figures;
    figures.rate = count / std::chrono::duration<double>(Clock::now() - start).count();
    std::sort(steps.begin(), steps.end());
    figures.median = steps[steps.size() / 2];
    figures.p99 = steps[std::min(steps.size() - 1, steps.size() * 99 / 100)];
    omb_clear_mappings_for_input("t");
    wrapper.stop();
    return figures;
}

} // namespace

int main(int argc, char **argv)
{
    int count = 20000, port = 0;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!strcmp(argv[i], "--count"))
            count = atoi(argv[i + 1]);
        else if (!strcmp(argv[i], "--port"))
            port = atoi(argv[i + 1]);
    }
    if (count < 1 || count > 10000000 || port < 0 || port > 65535) {
        fprintf(stderr, "usage: ombfmu_bench [--count N (1 to 10000000)] [--port P]\n");
        return 2;
    }
    if (port == 0)
        port = freePort(SOCK_DGRAM);
    omb_agent_set_name("bench");
    omb_log_set_console(false);
    omb_input_create("t", OMB_DOUBLE_T, nullptr, 0);
    omb_observe_input("t", onTime, nullptr);
    omb_output_create("step", OMB_DOUBLE_T, nullptr, 0);
    if (omb_start_with_device("lo", (unsigned)port) != OMB_SUCCESS) {
        fprintf(stderr, "could not start on lo\n");
        return 1;
    }
    printf("== steps/s of the first-order unit (%d steps of %g s, 127.0.0.1)\n", count, kStep);
    printf("%-16s %14s %14s %10s %16s %13s\n", "", "through agent", "direct calls", "ratio", "step median us",
           "step p99 us");
    for (const std::string unit : {"fmi2FirstOrder", "fmi3FirstOrder"}) {
        AgentFigures viaAgent = throughAgent(unit, count, port);
        double calls = direct(unit, count * 50);
        printf("%-16s %14.0f %14.0f %10.5f %16.0f %13.0f\n", unit.c_str(), viaAgent.rate, calls,
               calls > 0 ? viaAgent.rate / calls : 0.0, viaAgent.median, viaAgent.p99);
    }
    omb_stop();
    return 0;
}
