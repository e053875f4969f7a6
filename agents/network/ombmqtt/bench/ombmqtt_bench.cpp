// ombmqtt_bench: MQTT messages per second from mosquitto_pub through ombMQTT to an input mapped
// on the bridge's output in another agent process, beside mosquitto alone (mosquitto_sub on the
// same topic), in the same run, on 127.0.0.1 only.
//
//   ombmqtt_bench [--count N] [--qos 0|1|2]...
//
// Each QoS given (0 and 1 by default) is one round: N messages published by one mosquitto_pub
// reading them from its standard input; both sinks are counted until each has them all or
// has received nothing for 3 seconds. Messages per second count what each sink received, from
// the start of the publisher to the last message.
#include "mosquitto_process.h"

#include <cstdio>
#include <cstring>

using namespace agent_test;

namespace {

// One sink: its process, the start of its lines that count, what it received so far.
struct Sink {
    AgentProcess *process;
    std::string prefix;
    size_t next = 0; // index of the next line to look at
    size_t received = 0;
    Clock::time_point last{};
};

// Counts the sinks' lines until each has `count` or nothing came for 3 s.
void follow(std::vector<Sink> &sinks, size_t count)
{
    auto quietSince = Clock::now();
    for (;;) {
        bool progress = false, done = true;
        for (Sink &sink : sinks) {
            std::vector<std::string> lines = sink.process->linesFrom(sink.next);
            sink.next += lines.size();
            size_t before = sink.received;
            for (const std::string &line : lines)
                sink.received += line.rfind(sink.prefix, 0) == 0 ? 1 : 0;
            if (sink.received > before) {
                sink.last = Clock::now();
                progress = true;
            }
            done = done && sink.received >= count;
        }
        if (done)
            return;
        if (progress)
            quietSince = Clock::now();
        else if (Clock::now() - quietSince > 3s)
            return;
        std::this_thread::sleep_for(2ms);
    }
}

} // namespace

int main(int argc, char **argv)
{
    size_t count = 20000;
    std::vector<int> qosList;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!strcmp(argv[i], "--count"))
            count = (size_t)atol(argv[i + 1]);
        else if (!strcmp(argv[i], "--qos"))
            qosList.push_back(atoi(argv[i + 1]));
        else {
            fprintf(stderr, "usage: %s [--count N] [--qos 0|1|2]...\n", argv[0]);
            return 2;
        }
    }
    if (qosList.empty())
        qosList = {0, 1};

    TempDir home;
    // no limit on the messages queued for a client: the broker would drop them otherwise
    Mosquitto broker(freePort(), "max_queued_messages 0\n");
    if (!broker.start())
        return 1;
    const std::string port = std::to_string(freePort(SOCK_DGRAM));
    AgentProcess bridge, sink, reference;
    bridge.start(OMBMQTT_PATH, {"--device", "lo", "--port", port, "--name", "bench_bridge", "--broker", broker.uri(),
                                "--topics", "/bench"},
                 {{"HOME", home.path()}});
    sink.start(OMBPROBE_PATH, {"--device", "lo", "--port", port, "--name", "bench_sink"});
    sink.writeLine("input in string");
    sink.writeLine("map in bench_bridge /bench");
    if (sink.findLine("^STATE bench_bridge connected$", 20s) == "") {
        fprintf(stderr, "the bridge did not connect:\n%s%s", bridge.dump().c_str(), sink.dump().c_str());
        return 1;
    }
    if (!subscribe(reference, broker.port(), "/bench", 2)) {
        fprintf(stderr, "mosquitto_sub did not subscribe:\n%s", reference.dump().c_str());
        return 1;
    }
    // the mapping subscribes within a second: a first message shows it done
    for (int i = 0; i < 50 && sink.findLine("^INPUT in warm", 200ms) == ""; ++i)
        publish(broker.port(), "/bench", "warm");

    printf("== MQTT messages/s from mosquitto_pub to one subscriber (127.0.0.1, %zu messages of 6 bytes)\n", count);
    printf("%-14s %16s %16s %8s\n", "", "through bridge", "mosquitto alone", "ratio");
    for (int qos : qosList) {
        std::vector<Sink> sinks = {{&sink, "INPUT in m", sink.lineCount()},
                                   {&reference, "MSG /bench " + std::to_string(qos) + " 0 6d", reference.lineCount()}};
        AgentProcess publisher;
        publisher.start(kMosquittoPub, {"-h", "127.0.0.1", "-p", std::to_string(broker.port()), "-t", "/bench", "-q",
                                        std::to_string(qos), "-l"});
        std::string lines;
        for (size_t i = 0; i < count; ++i) {
            char line[16];
            snprintf(line, sizeof(line), "m%05zu\n", i % 100000);
            lines += line;
        }
        auto start = Clock::now();
        publisher.writeLine(lines.substr(0, lines.size() - 1));
        publisher.closeInput();
        follow(sinks, count);
        publisher.waitExit(10s);
        double rate[2];
        for (int i = 0; i < 2; ++i) {
            double seconds = std::chrono::duration<double>(sinks[(size_t)i].last - start).count();
            rate[i] = sinks[(size_t)i].received && seconds > 0 ? sinks[(size_t)i].received / seconds : 0;
        }
        printf("qos %d          %16.0f %16.0f %8.2f   received %zu / %zu of %zu\n", qos, rate[0], rate[1],
               rate[1] > 0 ? rate[0] / rate[1] : 0.0, sinks[0].received, sinks[1].received, count);
        fflush(stdout);
    }
    std::string said = broker.dump();
    if (said.find("dropped") != std::string::npos)
        printf("mosquitto:\n%s", said.c_str());
    return 0;
}
