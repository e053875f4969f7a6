// Internal: the engine thread of a node and what the node shares with it.
#pragma once

#include "zre_node.h"

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace ombzre {

struct LogSink {
    std::mutex mutex;
    LogFn fn;
    std::atomic<bool> verbose{false};
    void write(LogLevel level, const std::string& text);
};

// Events waiting for the caller beyond this count are dropped (with a log line) rather than
// stalling the engine.
constexpr int kEventQueueLimit = 100000;

struct EngineArgs {
    Uuid uuid{};
    std::string name;
    std::shared_ptr<LogSink> log;
    std::string eventsEndpoint;
};

// zactor function of the engine; args is an EngineArgs*.
void runEngine(zsock_t* pipe, void* args);

// Headers of an ENTER event, packed in one frame: number-4 count, then (string, longstr) pairs.
std::string encodeHeaders(const std::map<std::string, std::string>& headers);
bool decodeHeaders(const uint8_t* data, size_t size, std::map<std::string, std::string>& headers);

} // namespace ombzre
