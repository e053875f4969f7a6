// Record filters: which outputs of which agents, and which channels, the recorder records, and
// into which section ("main" writes into "event", any other section into "event_<section>").
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace ombrecorder {

inline constexpr const char *kMainSection = "main";

class RecordFilters
{
public:
    RecordFilters() { clear(); }

    // Back to no rule at all: the one section "main", not loaded from a file.
    void clear();
    // Parses every line of a readable regular file into the current filters; false (and nothing
    // changes) when the path names no such file.
    bool parseFile(const std::string &path);
    // Replaces the filters with those of the text.
    void parseString(const std::string &text);
    void parseLine(const std::string &line);

    bool loadedFromFile() const { return m_loadedFromFile; }
    const std::optional<std::string> &rawFilters() const { return m_raw; }
    // Section names in order of appearance, "main" first, each once.
    const std::vector<std::string> &sections() const { return m_order; }
    bool isWhiteList(const std::string &section) const;

    bool isChannelAllowed(const std::string &section, const std::string &channel) const;
    bool isAgentAllowed(const std::string &section, const std::string &agent) const;
    bool isOutputAllowed(const std::string &section, const std::string &agent, const std::string &output) const;
    // "string" or "data" as the first rule for the channel in the section gave it.
    std::optional<std::string> channelType(const std::string &section, const std::string &channel) const;
    // Every channel that has a rule in some section, allowed or not, each once.
    std::vector<std::string> namedChannels() const;
    // Whether some section allows the output, or the channel.
    bool isOutputRecorded(const std::string &agent, const std::string &output) const;
    bool isChannelRecorded(const std::string &channel) const;
    // The lines that describe the filters, section by section, as they are logged.
    std::vector<std::string> describe() const;

private:
    struct ChannelRule { std::string form; bool allowed; };
    struct AgentRule { int mode; std::map<std::string, bool> outputs; };   // 1 allowed, 2 refused, 3 outputs only
    struct Section
    {
        std::map<std::string, ChannelRule> channels;
        std::map<std::string, AgentRule> agents;
        bool whiteList = false;
    };
    const Section *section(const std::string &name) const;
    bool anyAgentRule() const;

    std::vector<std::string> m_order;
    std::map<std::string, Section> m_sections;
    std::string m_current;
    std::optional<std::string> m_raw;
    bool m_loadedFromFile = false;
};

} // namespace ombrecorder
