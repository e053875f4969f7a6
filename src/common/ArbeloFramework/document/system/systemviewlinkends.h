#pragma once

#include <QtGlobal>

class SystemViewBaseLink;
class SystemViewLinkEnds;

// One end of a link as its IO or instance knows it: a node of that IO's or instance's list of
// link ends, held by the link itself (no allocation, constant time in and out).
struct SystemViewLinkEnd
{
    enum Role : quint8 { Source, SourceIO, Destination, DestinationIO, RoleCount };

    SystemViewBaseLink* link = nullptr;
    SystemViewLinkEnd* previous = nullptr;
    SystemViewLinkEnd* next = nullptr;
    SystemViewLinkEnds* list = nullptr;
    // When it arrived in the list (counted by the list).
    quint64 arrival = 0;
    Role role = Source;
};

// The links ending on an IO or an instance, in the order they came. The IO or the instance tells
// them what they follow (its destruction, a value written, a value type changed, its agent flag
// changed) by these calls, instead of each link following its ends through connections of its own:
// a document of many links then costs no connection per link to make, cut or destroy.
// A link leaving during a call is skipped; so is one arriving during it.
class SystemViewLinkEnds
{
public:
    SystemViewLinkEnds() = default;
    SystemViewLinkEnds(const SystemViewLinkEnds&) = delete;
    SystemViewLinkEnds& operator=(const SystemViewLinkEnds&) = delete;
    ~SystemViewLinkEnds();

    bool isEmpty() const { return !_first; }
    void attach(SystemViewLinkEnd* end);
    void detach(SystemViewLinkEnd* end);

    // The owner goes: every link forgets this end (called at the start of the owner's destructor).
    void ownerDestroyed();
    // The IO's resolved value type changed.
    void resolvedValueTypeChanged();
    // The wildcard IO asks its links for its resolved value type again.
    void resolveWildcard();
    // A value was written into the IO.
    void written();
    // The instance became or stopped being an agent.
    void isAgentChanged();

private:
    // A walk through the list under way (walks nest when a call comes back to the same end).
    struct Walk
    {
        SystemViewLinkEnd* next = nullptr;
        // The end being told; null once it left the list during the call.
        SystemViewLinkEnd* current = nullptr;
        Walk* outer = nullptr;
        bool listGone = false;
    };
    template <typename Call>
    void _forEach(Call call);

    SystemViewLinkEnd* _first = nullptr;
    SystemViewLinkEnd* _last = nullptr;
    Walk* _walks = nullptr;
    quint64 _arrivals = 0;
};
