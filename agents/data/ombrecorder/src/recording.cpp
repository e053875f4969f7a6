/*
 * Turns what happens on the agent network into numbered, timed event rows and hands them to the
 * database actor. Agent events keep definitions and mappings up to date and make one observed
 * input per declared output; a value written to such an input comes back through inputWritten,
 * while channel traffic arrives through channelEvent. These paths meet in write, which stamps a
 * row with the current record, bucket and m_timeUs, so advanceTime has to run first unless the
 * record is paused. Definitions and mappings outlive a record, because startRecord writes them
 * again as the snapshot that opens the next one. stopRecord and adoptRecord close or take over
 * that shared state, and the small JSON and text helpers at the top tolerate missing nodes so that
 * callers can chain them.
 */
#include "recording.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <ctime>

namespace ombrecorder {

namespace {

// A current timestamp equal to this value is treated as absent, and the row is then written with
// an empty timestamp instead of a number.
constexpr int64_t kNoTimestamp = INT64_MIN;

bool endsWith(const std::string &text, const char *suffix)
{
    const size_t n = std::strlen(suffix);
    // The length test comes first because text.size() - n would wrap around for a text shorter
    // than the suffix. For "AB-OMB" and "-OMB" the comparison starts at position 2.
    return text.size() >= n && text.compare(text.size() - n, n, suffix) == 0;
}

// Channels whose traffic is the library's own: never joined for recording, never written.
bool isExcludedChannel(const std::string &channel)
{
    // Searching backwards from position 0 can only match at the very start, which makes the last
    // test a prefix test. Channels ending in plain "-OMB" are not covered here; channelEvent
    // treats them apart, since service calls are announced on them.
    return channel == "RUVIDEVI_PRIVATE" || endsWith(channel, "-OMB-REPLAY") || endsWith(channel, "-OMB-CALLS")
           || channel.rfind("\\o/", 0) == 0;
}

// Gives null for a null node, for a node that is not a map and for a missing key, so lookups can
// be nested without a check between them. The node found still belongs to its document and must
// not outlive it.
const omb_json_node_t *child(const omb_json_node_t *node, const char *key)
{
    if (!node || node->type != OMB_JSON_MAP)
        return nullptr;
    for (size_t i = 0; i < node->u.object.len; ++i)
        if (std::strcmp(node->u.object.keys[i], key) == 0)
            return node->u.object.values[i];
    return nullptr;
}

// A missing node and a node of another type both read as empty text, which callers take as "not
// given".
std::string stringOf(const omb_json_node_t *node)
{
    return node && node->type == OMB_JSON_STRING && node->u.string ? node->u.string : "";
}

// The match is exact and case-sensitive. Any other text gives OMB_UNKNOWN_T, which makes
// definitionOutputs leave the output out.
omb_io_value_type_t typeFromText(const std::string &text)
{
    static const std::pair<const char *, omb_io_value_type_t> types[] = {
        {"INTEGER", OMB_INTEGER_T}, {"DOUBLE", OMB_DOUBLE_T}, {"STRING", OMB_STRING_T},
        {"BOOL", OMB_BOOL_T},       {"IMPULSION", OMB_IMPULSION_T}, {"DATA", OMB_DATA_T}};
    for (const auto &[name, type] : types)
        if (text == name)
            return type;
    return OMB_UNKNOWN_T;
}

// Adds to the array `key` of `kept` every element of the same array of `received` whose identity
// (given by `id`) is not there yet; the array is made when missing.
void mergeArray(omb_json_node_t *kept, const omb_json_node_t *received, const char *key,
                std::string (*id)(const omb_json_node_t *))
{
    const omb_json_node_t *from = child(received, key);
    if (!from || from->type != OMB_JSON_ARRAY || !kept || kept->type != OMB_JSON_MAP)
        return;
    omb_json_node_t *to = const_cast<omb_json_node_t *>(child(kept, key));
    if (!to) {
        // With nothing to compare against, the received array goes in whole, without a look at
        // repeated elements inside it.
        omb_json_node_insert(kept, key, from);
        return;
    }
    // A kept value of another type under this key is left as it is.
    if (to->type != OMB_JSON_ARRAY)
        return;
    for (size_t i = 0; i < from->u.array.len; ++i) {
        const std::string name = id(from->u.array.values[i]);
        bool held = false;
        // The length is read again for each received element, so one added a moment ago already
        // counts as held: merging a, b, b into a gives a, b. Elements without an identity share
        // the empty one, so at most one of them is added.
        for (size_t j = 0; j < to->u.array.len && !held; ++j)
            held = id(to->u.array.values[j]) == name;
        if (!held)
            omb_json_node_insert(to, nullptr, from->u.array.values[i]);
    }
}

std::string nameId(const omb_json_node_t *node) { return stringOf(child(node, "name")); }
// A mapping or split element is identified by its three ends together: input "x" fed by output "y"
// of agent "B" becomes "x.B.y". Two elements that differ only in other fields count as the same.
std::string elementId(const omb_json_node_t *node)
{
    return stringOf(child(node, "fromInput")) + "." + stringOf(child(node, "toAgent")) + "." + stringOf(child(node, "toOutput"));
}

void observeInput(omb_io_type_t, const char *name, omb_io_value_type_t type, void *value, size_t size, void *data)
{
    // The data pointer is the address of an entry in m_inputAgents, made by makeInputs. It carries
    // the agent's name along, so inputWritten knows where in the input name the output begins.
    auto *tag = static_cast<std::pair<Recorder *, std::string> *>(data);
    tag->first->inputWritten(name, type, value, size, tag->second);
}

void progressTimer(int, void *data)
{
    static_cast<Recorder *>(data)->progressTick();
}

// The current time of day in nanoseconds (UTC) and the day since the Unix epoch.
void dateTimeNow(int64_t &timeNs, int32_t &date)
{
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const int64_t us = std::chrono::duration_cast<std::chrono::microseconds>(now).count();
    // Both results come from one reading of the clock, so the day and the time cannot fall on
    // different sides of midnight. For 86401000005 microseconds, seconds is 86401, the date is day
    // 1 and the time is 1000005000 ns.
    const int64_t seconds = us / 1000000;
    date = static_cast<int32_t>(seconds / 86400);
    timeNs = (seconds % 86400) * 1000000000LL + (us % 1000000) * 1000;
}

Blob textBlob(const std::string &text) { return Blob(text.begin(), text.end()); }

} // namespace

// ---- JSON documents ---------------------------------------------------------------------------

JsonDocument &JsonDocument::operator=(JsonDocument &&other) noexcept
{
    // The tree held so far is destroyed before the other one is taken over, so assigning a
    // document to itself has to be skipped. Clearing other.m_root leaves a single owner; otherwise
    // both destructors would destroy the same tree.
    if (this != &other) {
        omb_json_node_destroy(&m_root);
        m_root = other.m_root;
        other.m_root = nullptr;
    }
    return *this;
}

// Null text gives an empty document, which tests false, just as a null parse result does. The
// document owns the parsed tree from here on.
JsonDocument JsonDocument::parse(const char *text)
{
    return JsonDocument(text ? omb_json_node_parse_from_str(text) : nullptr);
}

std::string JsonDocument::text() const
{
    if (!m_root)
        return "";
    // The dump is a separate allocation that this method has to free, after its text has been
    // copied into the string.
    char *dump = omb_json_node_dump(m_root);
    std::string text = dump ? dump : "";
    free(dump);
    return text;
}

// Merging never removes or replaces: an output that a newer definition drops stays, and one whose
// name is already kept retains its first form. If either side has no "definition" map, nothing
// changes.
void JsonDocument::mergeDefinition(const JsonDocument &received)
{
    omb_json_node_t *kept = const_cast<omb_json_node_t *>(child(m_root, "definition"));
    const omb_json_node_t *from = child(received.m_root, "definition");
    for (const char *key : {"inputs", "outputs", "attributes", "parameters", "services"})
        mergeArray(kept, from, key, nameId);
}

void JsonDocument::mergeMapping(const JsonDocument &received)
{
    // The arrays of a mapping document sit directly at its root, unlike those of a definition,
    // which lie one level down.
    for (const char *key : {"mappings", "splits"})
        mergeArray(m_root, received.m_root, key, elementId);
}

std::vector<DeclaredOutput> definitionOutputs(const JsonDocument &definition)
{
    std::vector<DeclaredOutput> outputs;
    const omb_json_node_t *list = child(child(definition.root(), "definition"), "outputs");
    if (!list || list->type != OMB_JSON_ARRAY)
        return outputs;
    for (size_t i = 0; i < list->u.array.len; ++i) {
        const omb_json_node_t *io = list->u.array.values[i];
        const std::string name = stringOf(child(io, "name"));
        const omb_io_value_type_t type = typeFromText(stringOf(child(io, "type")));
        // An output without a name or with an unknown type is dropped here, so makeInputs never
        // tries to create an input for it.
        if (!name.empty() && type != OMB_UNKNOWN_T)
            outputs.push_back({name, type});
    }
    return outputs;
}

std::string definitionFamily(const JsonDocument &definition)
{
    // Gives empty text when no family is declared; agentEvent then handles the agent as an
    // ordinary one.
    return stringOf(child(child(definition.root(), "definition"), "family"));
}

std::optional<ServiceAnnouncement> parseServiceAnnouncement(const std::string &text)
{
    // SERVICE <caller>(<caller uuid>) called <agent>.<service>(<uuid>)
    if (text.rfind("SERVICE ", 0) != 0)
        return std::nullopt;
    // "SERVICE " takes 8 characters and ") called " takes 9. In "SERVICE a(1) called b.s(2)" open
    // is 9, close 11, agentStart 20, dot 21 and serviceEnd 23, which gives caller "a", uuid "1",
    // agent "b" and service "s".
    const size_t open = text.find('(', 8);
    // A failed search is passed on as npos instead of being used as a start position, so the
    // single test below catches either of the two failing.
    const size_t close = open == std::string::npos ? open : text.find(") called ", open);
    if (close == std::string::npos)
        return std::nullopt;
    const size_t agentStart = close + 9;
    const size_t dot = text.find('.', agentStart);
    const size_t serviceEnd = dot == std::string::npos ? dot : text.find('(', dot);
    if (serviceEnd == std::string::npos)
        return std::nullopt;
    return ServiceAnnouncement{text.substr(8, open - 8), text.substr(open + 1, close - open - 1),
                               text.substr(agentStart, dot - agentStart), text.substr(dot + 1, serviceEnd - dot - 1)};
}

std::string encodedMessageHex(zmsg_t *msg)
{
    static const char *hex = "0123456789ABCDEF";
    std::string out;
    auto put = [&](uint8_t b) {
        out += hex[b >> 4];
        out += hex[b & 15];
    };
    // Iteration restarts at the first frame on each call, so one message can be encoded again for
    // another section. It does move the message's own cursor, so this must not be called from
    // inside a loop over the same message.
    for (zframe_t *f = zmsg_first(msg); f; f = zmsg_next(msg)) {
        const size_t size = zframe_size(f);
        // A two-byte frame "AB" becomes "024142". The value 255 is kept as the mark of the long
        // form, so a frame of 300 bytes starts with "FF0000012C".
        if (size < 255) {
            put(static_cast<uint8_t>(size));
        } else {
            put(255);
            for (int shift = 24; shift >= 0; shift -= 8)
                put(static_cast<uint8_t>(size >> shift));
        }
        const uint8_t *data = zframe_data(f);
        for (size_t i = 0; i < size; ++i)
            put(data[i]);
    }
    return out;
}

int rotationDelaySeconds(int hour, int minute, int nowSeconds)
{
    // (in 64 bits: the hour and minute of the command line are any numbers)
    const long long target = static_cast<long long>(hour) * 3600 + static_cast<long long>(minute) * 60;
    // For 10:30 the target is 37800: at 36000 the delay is 1800, and at 40000 it is -2200, which
    // the added day turns into 84200.
    long long delay = target - nowSeconds;
    if (target < nowSeconds)
        delay += 86400;
    // When the target is exactly now the delay is 0 and becomes a full day, so a rotation does not
    // trigger again at once. An hour of 1000000 gives more seconds than an int holds and is cut to
    // INT_MAX.
    return delay < 1 ? 86400 : static_cast<int>(std::min<long long>(delay, INT_MAX));
}

// ---- recorder -----------------------------------------------------------------------------------

Recorder::Recorder(RecordFilters &filters, RecordStore *store, DatabaseActor *actor, int32_t bucketSize)
    : m_filters(filters), m_store(store), m_actor(actor), m_bucketSize(std::max<int32_t>(bucketSize, 1)),
      m_storedSections(filters.sections().begin(), filters.sections().end())
{
}

Recorder::~Recorder()
{
    // The timer holds a pointer to this recorder, so it must not fire once the recorder is gone.
    // It is stopped only while the library runs, as stopping the network has already ended it.
    if (m_progressTimer > 0 && omb_is_started())
        omb_timer_stop(m_progressTimer);
}

bool Recorder::isIgnoredPeer(const std::string &uuid) const
{
    // Peers get into these sets when their definition shows the editor or recorder family, so
    // before that definition arrives a peer is not ignored yet.
    return m_editors.count(uuid) || m_recorders.count(uuid);
}

void Recorder::advanceTime()
{
    // Adds the time since the previous call, measured with the steady clock so that a change of
    // the system time cannot shift rows. Callers skip it during a pause, and resumeRecord restarts
    // m_lastClock, which together keep the pause out of the record's time.
    const auto now = std::chrono::steady_clock::now();
    m_timeUs += std::chrono::duration_cast<std::chrono::microseconds>(now - m_lastClock).count();
    m_lastClock = now;
}

// Uses m_timeUs as it stands, so the caller decides whether time moves. m_recording is not tested
// here, because startRecord writes its snapshot before setting it.
void Recorder::write(const std::string &section, Row row)
{
    // Leaving before the counter moves means that a row for a section without tables uses up no
    // number.
    if (!m_actor || !m_store || !m_storedSections.count(section))
        return;
    // The first row of a record keeps number 0, so the counter is the number of the last row and
    // not a count. With a bucket size of 100, rows 0 to 99 fall in bucket 0 and the 101st row,
    // number 100, opens bucket 1.
    if (m_firstRow)
        m_firstRow = false;
    else
        ++m_eventCounter;
    EventRow event;
    event.section = section;
    event.id = ombstorage::makeTimeUuid();
    event.bucket = m_eventCounter / m_bucketSize;
    event.timeUs = m_timeUs;
    event.agent = std::move(row.agent);
    event.source = std::move(row.source);
    event.type = row.type;
    event.record = m_current;
    event.value = std::move(row.value);
    event.timestamp = row.timestamp;
    m_actor->append(std::move(event));
}

// ---- definitions, mappings and inputs ------------------------------------------------------------

void Recorder::makeInputs(const std::string &agent, const JsonDocument &definition)
{
    for (const DeclaredOutput &output : definitionOutputs(definition)) {
        const std::string input = agent + "." + output.name;
        // An input that exists already has its observer, so a repeated definition, or a second
        // agent of the same name, does not lead to each value being written twice.
        if (input.size() > 2047 || omb_input_exists(input.c_str()))
            continue;
        if (omb_input_create(input.c_str(), output.type, nullptr, 0) != OMB_SUCCESS)
            continue;
        // The observer keeps the address of this entry. Adding at the end of a deque leaves the
        // addresses of earlier entries valid, which a growing vector would not.
        m_inputAgents.emplace_back(this, agent);
        omb_observe_input(input.c_str(), observeInput, &m_inputAgents.back());
        // An input that the filters reject is still created and observed, only not mapped.
        // remapInputs can therefore connect it under later filters without waiting for a new
        // definition.
        if (m_filters.isOutputRecorded(agent, output.name))
            omb_mapping_add(input.c_str(), agent.c_str(), output.name.c_str());
    }
}

void Recorder::saveDefinition(const std::string &name, JsonDocument definition)
{
    // Documents are kept by agent name and not by uuid, so agents sharing a name share one merged
    // document. It is updated even when nothing is recorded, ready for the next snapshot.
    auto it = m_definitions.find(name);
    if (it == m_definitions.end())
        it = m_definitions.emplace(name, std::move(definition)).first;
    else
        it->second.mergeDefinition(definition);
    if (m_recording && !m_paused) {
        advanceTime();
        // The row holds the whole merged document, not just what was received, so a reader needs
        // only the latest such row.
        write(kMainSection, {name, "DEFINITION", kDefinition, textBlob(it->second.text()), std::nullopt});
    }
}

// Follows the same pattern as saveDefinition: first sight keeps the document, later ones merge
// into it, and a row with the full merged text is written only while a record runs unpaused.
void Recorder::saveMapping(const std::string &name, JsonDocument mapping)
{
    auto it = m_mappings.find(name);
    if (it == m_mappings.end()) {
        omb_log(OMB_LOG_DEBUG, "rec_save_mapping", "Mapping received for *NEW* agent %s", name.c_str());
        it = m_mappings.emplace(name, std::move(mapping)).first;
    } else {
        omb_log(OMB_LOG_DEBUG, "rec_save_mapping", "Mapping updated for agent %s", name.c_str());
        it->second.mergeMapping(mapping);
    }
    if (m_recording && !m_paused) {
        advanceTime();
        write(kMainSection, {name, "MAPPING", kMapping, textBlob(it->second.text()), std::nullopt});
    }
}

void Recorder::agentEvent(omb_agent_event_t event, const char *uuidText, const char *nameText, const char *data)
{
    const std::string uuid = uuidText ? uuidText : "";
    const std::string name = nameText ? nameText : "";
    // The uuid is handed over as an allocation, so it is compared before being freed. Events about
    // this agent itself are dropped, or the recorder would record its own presence.
    char *own = omb_agent_uuid();
    const bool ours = own && uuid == own;
    free(own);
    if (ours || uuid.empty())
        return;
    switch (event) {
    case OMB_AGENT_ENTERED:
    case OMB_AGENT_UPDATED_DEFINITION: {
        // Presence is noted before the definition is parsed, so editors and recorders get an
        // ENTERED row too: their family is not known until further down.
        if (event == OMB_AGENT_ENTERED) {
            m_present[uuid] = name;
            if (m_recording) {
                // Written while paused too, at the time the pause stopped.
                if (!m_paused)
                    advanceTime();
                write(kMainSection, {name, "ENTERED", kAgentPresence, textBlob(uuid), std::nullopt});
            }
        }
        JsonDocument definition = JsonDocument::parse(data);
        if (!definition)
            return;
        const std::string family = definitionFamily(definition);
        if (family == kEditorFamily) {
            omb_log(OMB_LOG_DEBUG, "zyreIncoming", "Arbelo peer entered %s", uuid.c_str());
            // Returning here keeps editors, and likewise recorders below, from having inputs made
            // or a definition saved.
            m_editors.insert(uuid);
            return;
        }
        if (family == kRecorderFamily) {
            omb_log(OMB_LOG_DEBUG, "zyreIncoming", "Recorder peer entered %s", uuid.c_str());
            m_recorders.insert(uuid);
            return;
        }
        makeInputs(name, definition);
        saveDefinition(name, std::move(definition));
        break;
    }
    case OMB_AGENT_UPDATED_MAPPING: {
        // The library holds a mapping of the agent while the last one it sent is not empty.
        if (data)
            m_mapped.insert(uuid);
        else
            m_mapped.erase(uuid);
        // m_mapped is updated before this test, so it may hold ignored peers as well; startRecord
        // therefore checks both conditions.
        if (isIgnoredPeer(uuid) || !data)
            return;
        if (JsonDocument mapping = JsonDocument::parse(data))
            saveMapping(name, std::move(mapping));
        break;
    }
    case OMB_PEER_EXITED:
        // The editor or recorder that left is one no more.
        m_editors.erase(uuid);
        m_recorders.erase(uuid);
        break;
    case OMB_AGENT_EXITED:
        // Only presence is forgotten. The definition and mapping kept under the agent's name stay,
        // and are merged with what it sends if it comes back.
        m_present.erase(uuid);
        m_mapped.erase(uuid);
        if (m_recording) {
            if (!m_paused)
                advanceTime();
            write(kMainSection, {name, "EXITED", kAgentPresence, textBlob(uuid), std::nullopt});
        }
        break;
    default:
        break;
    }
}

void Recorder::inputWritten(const char *input, omb_io_value_type_t type, const void *value, size_t size, const std::string &agent)
{
    if (!m_recording || m_paused)
        return;
    advanceTime();
    const std::string name = input;
    // Skips the agent's name and the dot after it: for input "Cam.speed" and agent "Cam" the
    // output is what follows position 4, "speed".
    const std::string output = name.size() > agent.size() ? name.substr(agent.size() + 1) : std::string();
    // An empty optional means the kind of value carries no data, as for an impulsion, while a null
    // pointer of another type is stored as a blob of zero length.
    std::optional<Blob> bytes;
    const auto *data = static_cast<const uint8_t *>(value);
    switch (type) {
    case OMB_IMPULSION_T: break;
    // Text ends at its first zero byte or at size, whichever comes first, so the terminator is not
    // stored and an unterminated buffer is not read past its end.
    case OMB_STRING_T: bytes = data ? Blob(data, data + strnlen(static_cast<const char *>(value), size)) : Blob(); break;
    default: bytes = data ? Blob(data, data + size) : Blob(); break;
    }
    const int64_t ts = omb_rt_get_current_timestamp();
    const std::optional<int64_t> timestamp = ts == kNoTimestamp ? std::nullopt : std::optional<int64_t>(ts);
    // A value allowed in several sections gives one row in each, with its own number and id but
    // the same time. That is why the bytes are copied here and not moved.
    for (const std::string &section : m_filters.sections())
        if (m_filters.isOutputAllowed(section, agent, output))
            write(section, {agent, output, static_cast<int8_t>(type), bytes, timestamp});
}

void Recorder::remapInputs()
{
    // Starting from no mappings is what disconnects outputs that the new filters no longer allow.
    // The inputs and their observers stay.
    omb_clear_mappings();
    size_t count = 0;
    char **inputs = omb_input_list(&count);
    for (size_t i = 0; i < count; ++i) {
        const std::string name = inputs[i];
        const size_t dot = name.find('.');
        if (dot == std::string::npos)
            continue;
        const std::string agent = name.substr(0, dot), output = name.substr(dot + 1);
        if (m_filters.isOutputRecorded(agent, output))
            omb_mapping_add(name.c_str(), agent.c_str(), output.c_str());
    }
    omb_free_io_list(inputs, count);
}

void Recorder::joinFilterChannels()
{
    for (const std::string &channel : m_filters.namedChannels())
        omb_channel_join(channel.c_str());
}

// ---- channels -------------------------------------------------------------------------------------

void Recorder::writeAllowedChannel(const std::string &channel, const Row &row, bool message, zmsg_t *msg)
{
    for (const std::string &section : m_filters.sections()) {
        if (!m_filters.isChannelAllowed(section, channel))
            continue;
        // Each section gets its own copy, because the same message may be kept as joined text in
        // one section and as hexadecimal in another.
        Row r = row;
        // A section with no type for the channel compares unequal and keeps the text form.
        // Presence rows come with message false, so their null msg is never encoded.
        if (message && m_filters.channelType(section, channel) == std::optional<std::string>("data")) {
            r.type = kChannelData;
            r.value = textBlob(encodedMessageHex(msg));
        }
        write(section, std::move(r));
    }
}

void Recorder::channelEvent(const char *eventText, const char *peerIdText, const char *peerNameText, const char *channelText,
                            zmsg_t *msg)
{
    const std::string event = eventText ? eventText : "";
    const std::string channel = channelText ? channelText : "";
    const std::string peer = peerNameText ? peerNameText : "";
    const std::string peerId = peerIdText ? peerIdText : "";
    // Channels are joined whether or not a record runs, so that their messages already arrive when
    // one starts. Channels ending in "-OMB" are joined regardless of the filters, since service
    // calls are read from them.
    if (event == "JOIN") {
        if (endsWith(channel, "-OMB"))
            omb_channel_join(channel.c_str());
        else if (!isExcludedChannel(channel) && m_filters.isChannelRecorded(channel))
            omb_channel_join(channel.c_str());
    } else if (event == "EXIT") {
        omb_log(OMB_LOG_DEBUG, "zyreIncoming", "<-%s exited\n", peer.c_str());
    }

    // The agent's own channel, named after it, is left out of the record.
    char *own = omb_agent_name();
    const bool ownChannel = own && channel == own;
    free(own);
    if (!m_recording || m_paused || ownChannel || channel.empty())
        return;
    if (event == "SHOUT" && endsWith(channel, "-OMB")) {
        std::string text;
        for (zframe_t *f = msg ? zmsg_first(msg) : nullptr; f; f = zmsg_next(msg)) {
            if (!text.empty())
                text += '|';
            text.append(reinterpret_cast<const char *>(zframe_data(f)), zframe_size(f));
        }
        const auto call = parseServiceAnnouncement(text);
        // Calls made by editors and recorders are left out, as is any text that is not a service
        // announcement. This comes before advanceTime, since no row follows.
        if (!call || isIgnoredPeer(call->callerUuid))
            return;
        advanceTime();
        const int64_t ts = omb_rt_get_current_timestamp();
        // The row's agent is the peer that shouted the announcement, and the value names the agent
        // and service called, as in "b|s".
        write(kMainSection, {peer, "service", kServiceCall, textBlob(call->agent + "|" + call->service),
                             ts == kNoTimestamp ? std::nullopt : std::optional<int64_t>(ts)});
        return;
    }
    if (isExcludedChannel(channel) || endsWith(channel, "-OMB"))
        return;
    if (event == "SHOUT") {
        advanceTime();
        std::string text;
        bool first = true;
        // A flag marks the first frame here, so an empty leading frame keeps its place: frames ""
        // and "a" give "|a". Each frame is cut at its first zero byte; sections that want the full
        // bytes get the hexadecimal form made from msg.
        for (zframe_t *f = msg ? zmsg_first(msg) : nullptr; f; f = zmsg_next(msg)) {
            if (!first)
                text += '|';
            first = false;
            text.append(reinterpret_cast<const char *>(zframe_data(f)), strnlen(reinterpret_cast<const char *>(zframe_data(f)), zframe_size(f)));
        }
        writeAllowedChannel(channel, {peer, channel, kChannelString, textBlob(text), std::nullopt}, true, msg);
    } else if ((event == "JOIN" || event == "LEAVE") && !m_recorders.count(peerId)) {
        // Recorder peers coming and going on a channel give no rows, whereas editors do.
        advanceTime();
        writeAllowedChannel(channel, {peer, channel, kChannelPresence, textBlob(event), std::nullopt}, false, nullptr);
    }
}

// ---- records ---------------------------------------------------------------------------------------

Uuid Recorder::startRecord(const std::string &name, const std::string &tag)
{
    // A running record is closed completely first, because the resets below would otherwise
    // overwrite the counter and time its end is computed from.
    if (m_recording)
        stopRecord(std::nullopt, std::nullopt);
    m_eventCounter = 0;
    m_adopted = false;
    m_firstRow = true;
    m_timeUs = 0;
    m_lastClock = std::chrono::steady_clock::now();
    if (m_actor)
        m_actor->startRecord();
    int64_t timeNs = 0;
    int32_t date = 0;
    dateTimeNow(timeNs, date);
    m_current = ombstorage::makeTimeUuid();
    omb_log(OMB_LOG_INFO, "startRecord", "Start recording (creating new record with UUID %s)", m_current.text().c_str());
    // The record's own row is inserted before the first event row is queued for it.
    if (m_store)
        m_store->insertRecord(m_current, timeNs, date, m_bucketSize, name, tag);

    if (m_store) {
        // The snapshot of the network: the agents present, their definitions and mappings.
        std::vector<Row> entered, definitions, mappings;
        std::set<std::string> names;
        // Every agent the library holds both a definition and a mapping of: its entry, and once
        // per name the documents kept of it (a document not kept is told, and has no row).
        for (const auto &[uuid, agent] : m_present) {
            // Agents without a mapping so far are left out of the snapshot; their documents are
            // written as they arrive during the record.
            if (isIgnoredPeer(uuid) || !m_mapped.count(uuid))
                continue;
            entered.push_back({agent, "ENTERED", kAgentPresence, textBlob(uuid), std::nullopt});
            // Two present agents with the same name give two ENTERED rows but one definition and
            // one mapping, as these are kept by name.
            if (!names.insert(agent).second)
                continue;
            if (auto definition = m_definitions.find(agent); definition != m_definitions.end())
                definitions.push_back({agent, "DEFINITION", kDefinition, textBlob(definition->second.text()), std::nullopt});
            else
                omb_log(OMB_LOG_FATAL, "startRecord",
                        "Remote agent %s listed in ruvidevi model but no definition has been received from it.", agent.c_str());
            if (auto mapping = m_mappings.find(agent); mapping != m_mappings.end())
                mappings.push_back({agent, "MAPPING", kMapping, textBlob(mapping->second.text()), std::nullopt});
            else
                omb_log(OMB_LOG_FATAL, "startRecord",
                        "Remote agent %s listed in ruvidevi model but no mapping has been received from it.", agent.c_str());
        }
        // The two marks enclose the entries, then the definitions, then the mappings. These rows
        // carry time 0, since advanceTime is not called between the reset above and here.
        write(kMainSection, {"SNAPSHOT", "SNAPSHOT_BEGIN", kSnapshot, std::nullopt, std::nullopt});
        for (auto *rows : {&entered, &definitions, &mappings})
            for (Row &row : *rows)
                write(kMainSection, std::move(row));
        write(kMainSection, {"SNAPSHOT", "SNAPSHOT_END", kSnapshot, std::nullopt, std::nullopt});
    }
    m_recording = true;
    m_paused = false;
    if (m_told)
        m_told();
    omb_output_set_double("record_progress", 0);
    // The timer is made only if none is running, and the tick ignores calls outside a record.
    if (m_progressTimer <= 0)
        m_progressTimer = omb_timer_start(50, 0, progressTimer, this);
    return m_current;
}

void Recorder::progressTick()
{
    if (!m_recording)
        return;
    // Published at every tick, paused or not: a value repeated is how a listener sees the pause.
    if (!m_paused)
        advanceTime();
    // Microseconds become seconds: 1500000 is published as 1.5.
    omb_output_set_double("record_progress", static_cast<double>(m_timeUs) / 1000000.0);
}

void Recorder::stopRecord(const std::optional<std::string> &caller, const std::optional<std::string> &token)
{
    if (!m_recording) {
        omb_log(OMB_LOG_INFO, "stopRecord", "Record was already stopped");
        return;
    }
    // (a stopped network has ended its timers)
    if (m_progressTimer > 0 && omb_is_started())
        omb_timer_stop(m_progressTimer);
    // Back to 0 so that the next startRecord makes a new timer.
    m_progressTimer = 0;
    // A record stopped during a pause ends at the time it had when paused, so the pause adds
    // nothing to its duration.
    if (!m_paused) {
        advanceTime();
        if (omb_is_started())
            omb_output_set_double("record_progress", static_cast<double>(m_timeUs) / 1000000.0);
    }
    m_recording = false;
    m_paused = false;
    int64_t timeNs = 0;
    int32_t date = 0;
    dateTimeNow(timeNs, date);
    if (m_store) {
        // The record row's end is written in the database actor's turn, before the record's last
        // rows: the stop does not wait for it, and what becomes of it is not checked.
        RecordStore *store = m_store;
        // These values are copied because the update may run later in the actor's turn, when a
        // following startRecord may already have reset the members.
        const Uuid record = m_current;
        const int32_t counted = m_eventCounter / m_bucketSize;
        const bool adopted = m_adopted;
        const int64_t durationUs = m_timeUs;
        auto update = [=] {
            // An own record ends in the bucket of its last row: with number 250 and size 100 that
            // is bucket 2. For an adopted one the store is asked for the highest bucket, starting
            // from this recorder's own.
            const int32_t maxBucket = adopted ? store->highestBucketFrom(record, counted) : counted;
            store->endRecord(record, timeNs, date, durationUs, maxBucket);
        };
        if (m_actor)
            m_actor->runInTurn(update);
        else
            update();
    }
    if (m_actor)
        m_actor->endRecord(caller, token);
    if (m_told)
        m_told();
    omb_log(OMB_LOG_INFO, "stopRecord", "Stop recording (ending record with UUID %s)", m_current.text().c_str());
}

void Recorder::pauseRecord()
{
    if (!m_recording)
        omb_log(OMB_LOG_INFO, "rec_pause_record", "Pause command received while not recording. Ignoring");
    else if (m_paused)
        omb_log(OMB_LOG_INFO, "rec_pause_record", "Pause command received while recording was already paused. Ignoring");
    else
        m_paused = true;
}

void Recorder::resumeRecord()
{
    if (!m_recording) {
        omb_log(OMB_LOG_INFO, "rec_resume_record", "Resume command received while not recording. Ignoring");
    } else if (!m_paused) {
        omb_log(OMB_LOG_INFO, "rec_resume_record", "Resume command received while recording was not paused. Ignoring");
    } else {
        m_paused = false;
        // Without this restart the next advanceTime would add the whole length of the pause.
        m_lastClock = std::chrono::steady_clock::now();
    }
}

bool Recorder::deleteRecord(const std::string &uuid)
{
    if (uuid.empty() || !m_store)
        return false;
    const auto id = Uuid::parse(uuid);
    if (!id) {
        omb_log(OMB_LOG_ERROR, "s_execute_delete_record_service", "'%s' is not a valid record uuid: nothing is deleted", uuid.c_str());
        return false;
    }
    // m_recording stays true during a pause, so a paused record is refused as well.
    if (m_recording && *id == m_current) {
        omb_log(OMB_LOG_ERROR, "s_execute_delete_record_service",
                "This record is currently being recorded. It cannot be deleted at the moment.");
        return false;
    }
    return m_store->deleteRecord(*id);
}

void Recorder::adoptRecord(bool recording, const Uuid &record)
{
    // Being told again of the record already running passes both branches, so its counter and time
    // carry on undisturbed.
    if (recording && (!m_recording || record != m_current)) {
        if (m_actor)
            m_actor->startRecord();
        // Rows numbered after the leader's snapshot, timed from the record's start.
        m_eventCounter = 0;
        m_adopted = true;
        // The first row written here gets number 1 and not 0, unlike in a record started by this
        // recorder.
        m_firstRow = false;
        m_timeUs = 0;
        if (m_store)
            if (const auto startMs = m_store->recordStartMs(record)) {
                // The start comes from the store as a time of day, so the system clock is used for
                // the difference. A start 2500 ms ago gives 2500000 microseconds, and a start that
                // lies ahead of this machine's clock gives 0.
                const int64_t nowMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                                          std::chrono::system_clock::now().time_since_epoch()).count();
                m_timeUs = std::max<int64_t>(0, (nowMs - *startMs) * 1000);
            }
        m_lastClock = std::chrono::steady_clock::now();
        m_paused = false;
    } else if (!recording && m_recording) {
        // Ends only this recorder's share: no end is written to the record's row here, unlike in
        // stopRecord.
        if (m_actor)
            m_actor->endRecord();
        if (m_progressTimer > 0) {
            omb_timer_stop(m_progressTimer);
            m_progressTimer = 0;
        }
    }
    m_recording = recording;
    m_current = record;
}

void Recorder::storeBlob(const std::string &caller, const char *name, const void *content, size_t size, const char *recordUuid)
{
    const char *function = "store_blob_callback";
    if (!name || !*name) {
        omb_log(OMB_LOG_ERROR, function, "Name of blob to store could not be retrieved. Canceling.");
        return;
    }
    if (!content || size == 0) {
        omb_log(OMB_LOG_ERROR, function, "No data to store as a blob (given name %s). Canceling.", name);
        return;
    }
    if (!m_store)
        return;
    std::optional<Uuid> record, event;
    if (recordUuid && *recordUuid) {
        record = Uuid::parse(recordUuid);
        if (!record) {
            // The blob must not be attached to an arbitrary record.
            omb_log(OMB_LOG_ERROR, function, "'%s' is not a valid record uuid: the blob %s is not stored", recordUuid, name);
            return;
        }
    }
    omb_log(OMB_LOG_INFO, function, "Saving blob %s to Cassandra", name);
    int64_t timeNs = 0;
    int32_t date = 0;
    dateTimeNow(timeNs, date);
    std::string error;
    if (record) {
        omb_log(OMB_LOG_INFO, function, "  Blob is associated with the record %s", recordUuid);
        // The running record's time is brought up to date for the row below, but left alone during
        // a pause.
        if (m_recording && !m_paused)
            advanceTime();
        event = ombstorage::makeTimeUuid();
        EventRow row;
        row.section = kMainSection;
        row.id = *event;
        // The event goes into the bucket of the last numbered row without taking a number itself.
        // m_current is still set after a stop, so a blob for the record just ended gets its last
        // bucket and time; for another record both are 0.
        row.bucket = *record == m_current ? m_eventCounter / m_bucketSize : 0;
        row.timeUs = *record == m_current ? m_timeUs : 0;
        row.agent = caller;
        row.source = name;
        row.type = kBlobStored;
        row.record = *record;
        // Inserted through the store at once and not queued with the actor. A failure is only
        // logged, and the blob below is still stored with this event's id.
        if (!m_store->insertEventNow(row, error))
            omb_log(OMB_LOG_ERROR, function, "Could not add blob event entry to Cassandra : %s", error.c_str());
    }
    const auto *bytes = static_cast<const uint8_t *>(content);
    // A blob given without a record is stored with both record and event empty.
    if (!m_store->insertBlob(name, date, timeNs, caller, Blob(bytes, bytes + size), record, event, error))
        omb_log(OMB_LOG_ERROR, function, "Error trying to insert into the blob table: %s", error.c_str());
}

} // namespace ombrecorder
