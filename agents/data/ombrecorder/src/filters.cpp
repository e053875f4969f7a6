// The filter language: one rule a line, searched anywhere in the line.
#include "filters.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

namespace ombrecorder {

// Turns filter text into rules held per section and answers from them whether a channel or an
// agent's output is to be recorded. parseFile and parseString feed parseLine, which adds each rule
// to the section named last. The "allowed" queries look at one section, the "recorded" ones accept
// what some section allows. One allowing rule turns its section into a white list, where a channel
// without a rule is refused instead of allowed. m_order and m_sections hold the same names, which
// namedChannels and describe rely on when they call at().
void RecordFilters::clear()
{
    m_order = {kMainSection};
    m_sections.clear();
    m_sections[kMainSection];
    m_current = kMainSection;
    m_raw.reset();
    m_loadedFromFile = false;
}

// Adds to the rules already held, unlike parseString, so main calls clear() first. The raw text is
// joined again from the lines read: a newline at the end of the file is not kept.
bool RecordFilters::parseFile(const std::string &path)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return false;
    std::ifstream in(path);
    if (!in)
        return false;
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    std::string raw;
    for (size_t i = 0; i < lines.size(); ++i)
        raw += (i ? "\n" : "") + lines[i];
    m_loadedFromFile = true;
    m_raw = raw;
    for (const auto &line : lines)
        parseLine(line);
    return true;
}

void RecordFilters::parseString(const std::string &text)
{
    // Must come first: it drops the old raw text, the mark of a loaded file and the current
    // section, so that the new text starts in "main".
    clear();
    m_raw = text;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            parseLine(line);
}

// The first pattern that matches decides, so the order of the tests counts: in "+#my-chat string"
// the agent pattern would find "-chat", and in "+cam.image" it would find "+cam". A line that
// matches none changes nothing.
void RecordFilters::parseLine(const std::string &line)
{
    static const std::regex channel(R"(([+-])[#]([^.#\s]+)\s(string|data))");
    static const std::regex output(R"(([+-])([^.#\s]+)[.]([^.#\s]+))");
    static const std::regex agent(R"(([+-])([^.#\s]+))");
    static const std::regex sectionLine(R"(\[(.+)\])");
    std::smatch m;
    Section &s = m_sections[m_current];
    if (std::regex_search(line, m, channel)) {
        const bool allow = m[1] == "+";
        // The first rule fixes the form, and an allowing rule wins in either order: "-#chat
        // string" then "+#chat data" leaves chat allowed, with the form "string".
        auto [it, added] = s.channels.try_emplace(m[2], ChannelRule{m[3], allow});
        if (!added && allow)
            it->second.allowed = true;
        s.whiteList = s.whiteList || allow;
    } else if (std::regex_search(line, m, output)) {
        const bool allow = m[1] == "+";
        // An output rule alone gives its agent mode 3, which settles nothing for the agent's other
        // outputs; an agent already listed keeps its mode.
        auto [it, added] = s.agents.try_emplace(m[2], AgentRule{3, {}});
        auto [out, outAdded] = it->second.outputs.try_emplace(m[3], allow);
        if (!outAdded && allow)
            out->second = true;
        s.whiteList = s.whiteList || allow;
    } else if (std::regex_search(line, m, agent)) {
        const bool allow = m[1] == "+";
        auto [it, added] = s.agents.try_emplace(m[2], AgentRule{allow ? 1 : 2, {}});
        if (!added && allow)
            it->second.mode = 1;
        s.whiteList = s.whiteList || allow;
    } else if (std::regex_search(line, m, sectionLine)) {
        // A section named again is the same section: its events are written once.
        m_current = m[1];
        if (m_sections.find(m_current) == m_sections.end()) {
            m_sections[m_current];
            m_order.push_back(m_current);
        }
    }
}

const RecordFilters::Section *RecordFilters::section(const std::string &name) const
{
    auto it = m_sections.find(name);
    return it == m_sections.end() ? nullptr : &it->second;
}

bool RecordFilters::isWhiteList(const std::string &name) const
{
    const Section *s = section(name);
    return s && s->whiteList;
}

bool RecordFilters::anyAgentRule() const
{
    for (const auto &[name, s] : m_sections)
        if (!s.agents.empty())
            return true;
    return false;
}

bool RecordFilters::isChannelAllowed(const std::string &name, const std::string &channel) const
{
    const Section *s = section(name);
    if (!s)
        return true;
    auto it = s->channels.find(channel);
    return it != s->channels.end() ? it->second.allowed : !s->whiteList;
}

bool RecordFilters::isAgentAllowed(const std::string &name, const std::string &agentName) const
{
    const Section *s = section(name);
    const bool white = s && s->whiteList;
    if (!anyAgentRule())
        return !white;
    // One agent rule in some section changes the answer for the others: with "[video]" then
    // "+cam", "main" has no agent rule and refuses every agent.
    if (!s || s->agents.empty())
        return false;
    auto it = s->agents.find(agentName);
    if (it == s->agents.end() || it->second.mode == 3)
        return !white;
    return it->second.mode == 1;
}

// Goes from the narrowest rule to the widest: the output's own, the agent's mode, the section's
// default. With "+cam" and "-cam.debug", cam.debug is refused by its own rule, cam.image is
// allowed by mode 1, and the outputs of an agent without a rule are refused by the white list.
bool RecordFilters::isOutputAllowed(const std::string &name, const std::string &agentName, const std::string &outputName) const
{
    // Rules on channels alone leave every output allowed, even where they made the section a white
    // list.
    if (!anyAgentRule())
        return true;
    const Section *s = section(name);
    if (!s || s->agents.empty())
        return false;
    auto it = s->agents.find(agentName);
    if (it == s->agents.end())
        return !s->whiteList;
    if (auto out = it->second.outputs.find(outputName); out != it->second.outputs.end())
        return out->second;
    return it->second.mode == 3 ? !s->whiteList : it->second.mode == 1;
}

std::optional<std::string> RecordFilters::channelType(const std::string &name, const std::string &channel) const
{
    const Section *s = section(name);
    if (!s)
        return std::nullopt;
    auto it = s->channels.find(channel);
    return it == s->channels.end() ? std::nullopt : std::optional<std::string>(it->second.form);
}

std::vector<std::string> RecordFilters::namedChannels() const
{
    std::vector<std::string> names;
    // Sections are taken in order of appearance and the map sorts the channels within each; a
    // channel named in two sections keeps its first place.
    for (const std::string &name : m_order)
        for (const auto &[channel, rule] : m_sections.at(name).channels)
            if (std::find(names.begin(), names.end(), channel) == names.end())
                names.push_back(channel);
    return names;
}

bool RecordFilters::isOutputRecorded(const std::string &agent, const std::string &output) const
{
    return std::any_of(m_order.begin(), m_order.end(), [&](const std::string &s) { return isOutputAllowed(s, agent, output); });
}

bool RecordFilters::isChannelRecorded(const std::string &channel) const
{
    return std::any_of(m_order.begin(), m_order.end(), [&](const std::string &s) { return isChannelAllowed(s, channel); });
}

std::vector<std::string> RecordFilters::describe() const
{
    std::vector<std::string> lines{"Filters"};
    for (const std::string &name : m_order) {
        const Section &s = m_sections.at(name);
        lines.push_back("## Keyspace [" + name + "]");
        const bool white = s.whiteList;
        lines.push_back(white ? "In WHITELIST mode" : "In BLACKLIST mode");
        lines.push_back(white ? "Are allowed:" : "Are NOT allowed:");
        if (!s.channels.empty()) {
            lines.push_back("Channels:");
            // Lists just the rules that fit the heading: in a white list a refused channel is left
            // out, since it is refused like those without a rule.
            for (const auto &[channel, rule] : s.channels)
                if (rule.allowed == white)
                    lines.push_back("   " + channel);
        }
        if (s.agents.empty())
            continue;
        lines.push_back("Agents & Outputs:");
        for (const auto &[agent, rule] : s.agents) {
            const bool anyAllowed = std::any_of(rule.outputs.begin(), rule.outputs.end(), [](const auto &o) { return o.second; });
            if (white) {
                if (rule.mode == 1) {
                    lines.push_back("   " + agent);
                    for (const auto &[output, allowed] : rule.outputs)
                        if (!allowed)
                            lines.push_back("     Except " + agent + "." + output);
                } else if (anyAllowed) {
                    lines.push_back("  " + agent);
                    for (const auto &[output, allowed] : rule.outputs)
                        if (allowed)
                            lines.push_back("     Only " + output);
                }
            } else if (rule.mode == 2) {
                lines.push_back("   " + agent);
                if (anyAllowed) {
                    lines.push_back("   Except:");
                    for (const auto &[output, allowed] : rule.outputs)
                        if (allowed)
                            lines.push_back("      " + agent + "." + output);
                }
            } else {
                for (const auto &[output, allowed] : rule.outputs)
                    if (!allowed)
                        lines.push_back("   " + agent + "." + output);
            }
        }
    }
    return lines;
}

} // namespace ombrecorder
