// Peer discovery and peer messaging over the ZRE protocol: the caller's side of a node.
#include "zre_node.h"
#include "zre_beacon.h"
#include "zre_engine.h"

#include <cstdio>
#include <cstring>

namespace ombzre {

// ---------------------------------------------------------------- log sink

void LogSink::write(LogLevel level, const std::string& text)
{
    // Debug lines stop here before the mutex is taken, so they cost little when verbose mode is
    // off.
    if (level == LogLevel::Debug && !verbose.load())
        return;
    std::lock_guard<std::mutex> lock(mutex);
    if (fn) {
        // Runs with the mutex held, which keeps calls from different threads apart; a function
        // that calls setLogger or logs through this sink again would wait for itself.
        fn(level, text);
        return;
    }
    if (level >= LogLevel::Warning || verbose.load()) {
        // Indexed by the numeric value of LogLevel, so the letters must keep the order of the
        // enum: Warning is 2 and prints W.
        static const char* names[] = {"D", "I", "W", "E"};
        fprintf(stderr, "%s: ombzre: %s\n", names[static_cast<int>(level)], text.c_str());
    }
}

// ---------------------------------------------------------------- events

const char* eventTypeName(EventType type)
{
    switch (type) {
    case EventType::Enter: return "ENTER";
    case EventType::Exit: return "EXIT";
    case EventType::Join: return "JOIN";
    case EventType::Leave: return "LEAVE";
    case EventType::Shout: return "SHOUT";
    case EventType::Whisper: return "WHISPER";
    case EventType::Leader: return "LEADER";
    case EventType::Evasive: return "EVASIVE";
    case EventType::Silent: return "SILENT";
    case EventType::Stop: return "STOP";
    }
    return "UNKNOWN";
}

// Reverse of eventTypeName by trying one type after the other. A new EventType has to be added to
// this list as well as to the switch, or fromMessage discards its events as unknown.
static std::optional<EventType> eventTypeFromName(const std::string& name)
{
    static const EventType all[] = {EventType::Enter, EventType::Exit, EventType::Join,
        EventType::Leave, EventType::Shout, EventType::Whisper, EventType::Leader,
        EventType::Evasive, EventType::Silent, EventType::Stop};
    for (EventType type : all)
        if (name == eventTypeName(type))
            return type;
    return std::nullopt;
}

Event::~Event() { zmsg_destroy(&message); }

// The member initialisers run first, so message is null when the assignment destroys the old
// content.
Event::Event(Event&& other) noexcept { *this = std::move(other); }

Event& Event::operator=(Event&& other) noexcept
{
    if (this != &other) {
        zmsg_destroy(&message);
        type = other.type;
        peerUuid = std::move(other.peerUuid);
        peerName = std::move(other.peerName);
        peerAddress = std::move(other.peerAddress);
        headers = std::move(other.headers);
        group = std::move(other.group);
        message = other.message;
        other.message = nullptr;
    }
    return *this;
}

zmsg_t* Event::takeMessage()
{
    zmsg_t* taken = message;
    message = nullptr;
    return taken;
}

// Copies by size, so zero bytes in the frame survive. A missing frame and an empty one both give
// an empty string; callers can't tell them apart.
static std::string popFrameText(zmsg_t* msg)
{
    zframe_t* frame = zmsg_pop(msg);
    if (!frame)
        return {};
    std::string text(reinterpret_cast<const char*>(zframe_data(frame)), zframe_size(frame));
    zframe_destroy(&frame);
    return text;
}

std::optional<Event> Event::receive(zsock_t* socket)
{
    return fromMessage(zmsg_recv(socket));
}

std::optional<Event> Event::tryReceive(zsock_t* socket)
{
    return fromMessage(zmsg_recv_nowait(socket));
}

// Consumes the frames in order: type, peer uuid, peer name, then fields that depend on the type.
// An ENTER, for example, goes on with packed headers and the address. What is left after the group
// of a SHOUT, or after the name of a WHISPER, is the content, so those frames are handed over
// without a copy.
std::optional<Event> Event::fromMessage(zmsg_t* msg)
{
    if (!msg)
        return std::nullopt;
    auto type = eventTypeFromName(popFrameText(msg));
    if (!type) {
        zmsg_destroy(&msg);
        return std::nullopt;
    }
    Event event;
    event.type = *type;
    event.peerUuid = popFrameText(msg);
    event.peerName = popFrameText(msg);
    switch (event.type) {
    case EventType::Enter: {
        zframe_t* packed = zmsg_pop(msg);
        if (packed) {
            decodeHeaders(zframe_data(packed), zframe_size(packed), event.headers);
            zframe_destroy(&packed);
        }
        event.peerAddress = popFrameText(msg);
        break;
    }
    case EventType::Join:
    case EventType::Leave:
    case EventType::Leader:
        event.group = popFrameText(msg);
        break;
    case EventType::Shout:
        event.group = popFrameText(msg);
        event.message = msg;
        // The event owns the message now; null turns the zmsg_destroy at the end into a no-op.
        msg = nullptr;
        break;
    case EventType::Whisper:
        event.message = msg;
        msg = nullptr;
        break;
    default:
        break;
    }
    zmsg_destroy(&msg);
    return event;
}

// ---------------------------------------------------------------- node

Node::Node(const std::string& name)
    : uuid_(randomUuid()), uuidText_(uuidToText(uuid_)), log_(std::make_shared<LogSink>())
{
    std::string eventsEndpoint = "inproc://ombzre-events-" + uuidText_;
    events_ = zsock_new(ZMQ_PAIR);
    // Set before the bind, because libzmq applies a queue limit only to binds and connects made
    // afterwards.
    zsock_set_rcvhwm(events_, kEventQueueLimit);
    if (zsock_bind(events_, "%s", eventsEndpoint.c_str()) != 0) {
        // another node of this process holds the same uuid: practically impossible, but a
        // fresh uuid keeps the node usable
        uuid_ = randomUuid();
        uuidText_ = uuidToText(uuid_);
        eventsEndpoint = "inproc://ombzre-events-" + uuidText_;
        zsock_bind(events_, "%s", eventsEndpoint.c_str());
    }
    EngineArgs args;
    args.uuid = uuid_;
    // Cut rather than refused, unlike in setName: a 300-byte name keeps its first 255 bytes.
    args.name = name.empty() ? uuidText_.substr(0, 6) : name.substr(0, 255);
    args.log = log_;
    args.eventsEndpoint = eventsEndpoint;
    ledger_ = std::make_shared<InboundLedger>();
    args.ledger = ledger_;
    // args lives on this stack frame: zactor_new returns once the engine has signalled that it is
    // up, so runEngine must copy what it needs before that signal.
    actor_ = zactor_new(runEngine, &args);
}

// Tells the ledger, under the peer's uuid, how many content bytes the caller has just read. It
// must run before takeMessage, while the event still holds its frames; other event types carry no
// content to count.
std::optional<Event> Node::received(std::optional<Event> event)
{
    if (event && event->message && (event->type == EventType::Whisper || event->type == EventType::Shout))
        ledger_->give(event->peerUuid, zmsg_content_size(event->message));
    return event;
}

Node::~Node()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Waits for the engine thread to end before events_ goes away, so the engine does not
        // outlive the socket its events go to.
        zactor_destroy(&actor_);
    }
    zsock_destroy(&events_);
}

// Takes msg over. Without a reply, true means only that the engine's pipe accepted the command;
// with one, it means the engine answered OK.
bool Node::command(zmsg_t* msg, bool wantReply)
{
    if (!wantReply) {
        std::lock_guard<std::mutex> lock(mutex_);
        return zmsg_send(&msg, actor_) == 0;
    }
    zmsg_t* reply = request(msg);
    if (!reply)
        return false;
    std::string status = popFrameText(reply);
    zmsg_destroy(&reply);
    return status == "OK";
}

zmsg_t* Node::request(zmsg_t* msg)
{
    // Held from the send to the reply: the pipe carries no request ids, so a second thread in
    // between could read this caller's answer.
    std::lock_guard<std::mutex> lock(mutex_);
    if (zmsg_send(&msg, actor_) != 0) {
        zmsg_destroy(&msg);
        return nullptr;
    }
    // a signal may interrupt the wait; the answer still comes and must not be left behind
    for (;;) {
        zmsg_t* reply = zmsg_recv(actor_);
        if (reply || zmq_errno() != EINTR)
            return reply;
    }
}

// Builds the command name followed by one frame per argument. zmsg_addmem gets explicit sizes, so
// raw keys and empty strings arrive as they are.
static zmsg_t* makeCommand(const char* name, std::initializer_list<std::string> args = {})
{
    zmsg_t* msg = zmsg_new();
    zmsg_addstr(msg, name);
    for (const auto& arg : args)
        zmsg_addmem(msg, arg.data(), arg.size());
    return msg;
}

std::string Node::name() const
{
    auto* self = const_cast<Node*>(this);
    zmsg_t* reply = self->request(makeCommand("NAME"));
    if (!reply)
        return {};
    std::string text = popFrameText(reply);
    zmsg_destroy(&reply);
    return text;
}

bool Node::setName(const std::string& name)
{
    if (name.empty() || name.size() > 255)
        return false;
    // Sent whether or not the node runs; the result comes from running_ alone, so true says that
    // the node was not running, not that the engine took the name.
    command(makeCommand("SET NAME", {name}), false);
    return !running_.load();
}

bool Node::setHeader(const std::string& key, const std::string& value)
{
    if (key.empty() || key.size() > 255)
        return false;
    command(makeCommand("SET HEADER", {key, value}), false);
    return !running_.load();
}

void Node::setVerbose(bool verbose) { log_->verbose = verbose; }

void Node::setLogger(LogFn logger)
{
    std::lock_guard<std::mutex> lock(log_->mutex);
    log_->fn = std::move(logger);
}

void Node::setPort(int udpPort) { command(makeCommand("SET PORT", {std::to_string(udpPort)}), false); }

bool Node::setInterface(const std::string& nameOrAddress)
{
    if (!nameOrAddress.empty() && !findInterface(nameOrAddress))
        return false;
    return command(makeCommand("SET INTERFACE", {nameOrAddress}), false);
}

bool Node::setEndpoint(const std::string& endpoint)
{
    command(makeCommand("SET ENDPOINT", {endpoint}), false);
    return !running_.load();
}

void Node::setAdvertisedEndpoint(const std::string& endpoint)
{
    command(makeCommand("SET ADVERTISED", {endpoint}), false);
}

void Node::setCertificate(zcert_t* certificate)
{
    if (!certificate)
        return;
    std::string pub(reinterpret_cast<const char*>(zcert_public_key(certificate)), 32);
    std::string sec(reinterpret_cast<const char*>(zcert_secret_key(certificate)), 32);
    command(makeCommand("SET CERT", {pub, sec}), true);
}

bool Node::setMaxMessageSize(int64_t bytes)
{
    command(makeCommand("SET MAXMSGSIZE", {std::to_string(bytes)}), false);
    return !running_.load();
}

void Node::setZapDomain(const std::string& domain) { command(makeCommand("SET ZAP", {domain}), false); }
void Node::setTrustedCertificates(const std::string& folder)
{
    command(makeCommand("SET TRUST", {folder}), false);
}

// Settings go one way: the engine takes them in order, before any later command.
void Node::setInterval(int ms) { command(makeCommand("SET INTERVAL", {std::to_string(ms)}), false); }
void Node::setEvasiveTimeout(int ms) { command(makeCommand("SET EVASIVE", {std::to_string(ms)}), false); }
void Node::setSilentTimeout(int ms) { command(makeCommand("SET SILENT", {std::to_string(ms)}), false); }
void Node::setExpiredTimeout(int ms) { command(makeCommand("SET EXPIRED", {std::to_string(ms)}), false); }

bool Node::gossipBind(const std::string& endpoint)
{
    return command(makeCommand("GOSSIP BIND", {endpoint}), true);
}

bool Node::gossipConnect(const std::string& endpoint)
{
    return command(makeCommand("GOSSIP CONNECT", {endpoint}), true);
}

bool Node::gossipConnectCurve(const std::string& publicKeyZ85, const std::string& endpoint)
{
    // Refuses text that is no Z85 key before anything reaches the engine; the extra key frame is
    // what sets this command apart from a plain GOSSIP CONNECT.
    if (!keyFromZ85(publicKeyZ85))
        return false;
    return command(makeCommand("GOSSIP CONNECT", {endpoint, publicKeyZ85}), true);
}

// running_ is set only on an OK, so after a failed first start setName and the like still return
// true.
bool Node::start()
{
    bool ok = command(makeCommand("START"), true);
    if (ok)
        running_ = true;
    return ok;
}

void Node::stop()
{
    command(makeCommand("STOP"), true);
    running_ = false;
}
// Asks the engine instead of reading running_, so it waits its turn behind the commands already
// sent.
bool Node::started() const
{
    return const_cast<Node*>(this)->command(makeCommand("STARTED"), true);
}

bool Node::join(const std::string& group)
{
    if (group.size() > 255)
        return false;
    return command(makeCommand("JOIN", {group}), false);
}

bool Node::leave(const std::string& group)
{
    if (group.size() > 255)
        return false;
    return command(makeCommand("LEAVE", {group}), false);
}

bool Node::contest(const std::string& group)
{
    if (group.size() > 255)
        return false;
    return command(makeCommand("CONTEST", {group}), false);
}

bool Node::shout(const std::string& group, zmsg_t** message)
{
    // A call refused here has not touched *message, which stays with the caller.
    if (!message || !*message || group.size() > 255)
        return false;
    zmsg_t* msg = *message;
    *message = nullptr;
    // Pushed back to front: the engine sees SHOUT, then the group, then the content frames.
    zmsg_pushmem(msg, group.data(), group.size());
    zmsg_pushstr(msg, "SHOUT");
    return command(msg, false);
}

bool Node::whisper(const std::string& peerUuid, zmsg_t** message)
{
    if (!message || !*message)
        return false;
    zmsg_t* msg = *message;
    *message = nullptr;
    zmsg_pushmem(msg, peerUuid.data(), peerUuid.size());
    zmsg_pushstr(msg, "WHISPER");
    return command(msg, false);
}

bool Node::whisperAll(const std::string& peerUuid, zmsg_t** messages, size_t count)
{
    if (!messages)
        return false;
    // one frame for the engine: per message its frame count, then per frame its size and bytes
    std::string packed;
    // Four bytes, most significant first: 258 becomes 00 00 01 02.
    auto put4 = [&packed](size_t v) {
        for (int shift = 24; shift >= 0; shift -= 8)
            packed.push_back(static_cast<char>((v >> shift) & 0xFF));
    };
    size_t taken = 0;
    for (size_t i = 0; i < count; ++i) {
        zmsg_t* one = messages[i];
        messages[i] = nullptr;
        // Null entries are skipped and not counted; a call with nothing but nulls succeeds without
        // sending a command.
        if (!one)
            continue;
        // A message of the two frames ab and c packs as 2, 2, ab, 1, c, with each number in four
        // bytes. The counts let the reader split the run without separators.
        put4(zmsg_size(one));
        for (zframe_t* frame = zmsg_first(one); frame; frame = zmsg_next(one)) {
            put4(zframe_size(frame));
            packed.append(reinterpret_cast<const char*>(zframe_data(frame)), zframe_size(frame));
        }
        zmsg_destroy(&one);
        ++taken;
    }
    if (taken == 0)
        return true;
    return command(makeCommand("WHISPERS", {peerUuid, packed}), false);
}

bool Node::shoutString(const std::string& group, const std::string& text)
{
    zmsg_t* msg = zmsg_new();
    zmsg_addmem(msg, text.data(), text.size());
    return shout(group, &msg);
}

bool Node::whisperString(const std::string& peerUuid, const std::string& text)
{
    zmsg_t* msg = zmsg_new();
    zmsg_addmem(msg, text.data(), text.size());
    return whisper(peerUuid, &msg);
}

// Drops the first frame, the status, and returns the rest, one entry per frame. No reply and an
// empty list look the same to the caller.
std::vector<std::string> Node::listQuery(const char* what, const std::string& argument)
{
    std::vector<std::string> out;
    zmsg_t* reply = request(makeCommand(what, {argument}));
    if (!reply)
        return out;
    popFrameText(reply);
    while (zmsg_size(reply) > 0)
        out.push_back(popFrameText(reply));
    zmsg_destroy(&reply);
    return out;
}

// nullopt stands for no reply or a status other than OK. An OK with an empty value comes back as
// an empty string, so peerHeader can tell an empty header from a failed query.
std::optional<std::string> Node::textQuery(const char* what, const std::string& peer, const std::string& key)
{
    zmsg_t* reply = request(makeCommand(what, {peer, key}));
    if (!reply)
        return std::nullopt;
    std::optional<std::string> out;
    if (popFrameText(reply) == "OK")
        out = popFrameText(reply);
    zmsg_destroy(&reply);
    return out;
}

std::string Node::endpoint() { return textQuery("ENDPOINT", "", "").value_or(std::string()); }
std::vector<std::string> Node::peers() { return listQuery("PEERS", ""); }
std::vector<std::string> Node::peersByGroup(const std::string& group) { return listQuery("PEERS BY GROUP", group); }
std::vector<std::string> Node::ownGroups() { return listQuery("OWN GROUPS", ""); }
std::vector<std::string> Node::peerGroups() { return listQuery("PEER GROUPS", ""); }
std::optional<std::string> Node::peerAddress(const std::string& peer) { return textQuery("PEER ADDRESS", peer, ""); }
std::optional<std::string> Node::peerName(const std::string& peer) { return textQuery("PEER NAME", peer, ""); }
std::optional<std::string> Node::peerHeader(const std::string& peer, const std::string& key)
{
    return textQuery("PEER HEADER", peer, key);
}

} // namespace ombzre
