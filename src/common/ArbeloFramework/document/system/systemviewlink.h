#pragma once

#include <QBasicTimer>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QMultiHash>
#include <QObject>
#include <QPointF>
#include <QSet>
#include <QString>
#include <QTimer>

#include "document/system/systemviewlinkends.h"
#include "enums/ZkAbstractQmlEnumClass.h"

class SystemViewBaseGroupInstance;
class SystemViewBaseInstance;
class SystemViewBaseIO;
class SystemView;
class SystemViewIO;
class SystemViewLink;

// The kind of a link: mapping (agent output to agent input), split (to or from a splitter tool)
// or any other link.
class SystemViewLinkType : public ZkAbstractQmlEnumClass
{
    Q_OBJECT

public:
    enum Value {
        UNKNOWN = 0,
        MAPPING = 1,
        SPLIT = 2,
        LINK = 3,
    };
    Q_ENUM(Value)

    ZK_QML_ENUM_CLASS_BODY(SystemViewLinkType)

public Q_SLOTS:
    static QList<SystemViewLinkType::Value> allValues() { return zkQmlEnumAllValues<SystemViewLinkType>(); }
};

// What links and their segments share: the two ends (instance and IO, never owned; each end knows
// the link among its link ends and clears it here when destroyed), the drawing points handed over by the user interface, selection, the layer, the link
// counts at both ends and the JSON of the generic shape.
class SystemViewBaseLink : public QObject
{
    Q_OBJECT
    Q_PROPERTY(SystemViewBaseInstance* source READ source NOTIFY sourceChanged)
    Q_PROPERTY(SystemViewBaseIO* sourceIO READ sourceIO NOTIFY sourceIOChanged)
    Q_PROPERTY(SystemViewBaseInstance* destination READ destination NOTIFY destinationChanged)
    Q_PROPERTY(SystemViewBaseIO* destinationIO READ destinationIO NOTIFY destinationIOChanged)
    Q_PROPERTY(bool isSelected READ isSelected NOTIFY isSelectedChanged)
    Q_PROPERTY(bool isHighlighted READ isHighlighted NOTIFY isHighlightedChanged)
    Q_PROPERTY(QPointF sourcePoint READ sourcePoint NOTIFY sourcePointChanged)
    Q_PROPERTY(QPointF destinationPoint READ destinationPoint NOTIFY destinationPointChanged)
    Q_PROPERTY(bool sourcePointIsClipped READ sourcePointIsClipped NOTIFY sourcePointIsClippedChanged)
    Q_PROPERTY(bool destinationPointIsClipped READ destinationPointIsClipped NOTIFY destinationPointIsClippedChanged)

public:
    static const QString JSON_KEY_SOURCE;
    static const QString JSON_KEY_SOURCE_IO;
    static const QString JSON_KEY_DESTINATION;
    static const QString JSON_KEY_DESTINATION_IO;
    static const QString JSON_KEY_IO_TYPE;
    static const QString JSON_KEY_IO_NAME;

    SystemViewBaseLink(bool isSubLink, SystemViewBaseInstance* source, SystemViewBaseIO* sourceIO,
                       SystemViewBaseInstance* destination, SystemViewBaseIO* destinationIO, QObject* parent);
    ~SystemViewBaseLink() override;

    // Whether a/ioA is the source end of a link joining the two: an output feeds an input; between
    // two inputs the enclosing group's input is the source, between two outputs the inner one's.
    static bool firstInstanceIsSource(SystemViewBaseInstance* a, SystemViewBaseIO* ioA, SystemViewBaseInstance* b,
                                      SystemViewBaseIO* ioB);
    // A new link or segment with its ends in order; null when a and b are the same instance.
    template <typename T>
    static T* createLink(SystemViewBaseInstance* a, SystemViewBaseIO* ioA, SystemViewBaseInstance* b,
                         SystemViewBaseIO* ioB);

    SystemViewBaseInstance* source() const { return _source; }
    SystemViewBaseIO* sourceIO() const { return _sourceIO; }
    // The two IOs the link was made with (addresses only: either may be gone since).
    const void* firstSourceIO() const { return _firstSourceIO; }
    const void* firstDestinationIO() const { return _firstDestinationIO; }
    SystemViewBaseInstance* destination() const { return _destination; }
    SystemViewBaseIO* destinationIO() const { return _destinationIO; }
    bool isSubLink() const { return _isSubLink; }
    bool isSelected() const { return _isSelected; }
    void setisSelected(bool value);
    bool onFront() const { return _onFront; }
    void setonFront(bool value) { _onFront = value; }

    bool isSame(SystemViewBaseInstance* a, SystemViewBaseIO* ioA, SystemViewBaseInstance* b,
                SystemViewBaseIO* ioB) const;
    bool useInstance(SystemViewBaseInstance* instance) const;
    bool useInstanceOrDescendants(SystemViewBaseInstance* instance) const;
    bool useIO(SystemViewBaseIO* io) const;
    bool useImplicitIOs() const;
    bool useTriggerIOs() const;
    SystemViewBaseGroupInstance* parentAsGroup() const;
    void incrementLinksCountAtBothEnds();

    virtual bool isHighlighted() const = 0;
    virtual void setisHighlighted(bool value) = 0;
    virtual bool isInLinkchain() const = 0;
    virtual QList<SystemViewLink*> linkchains() const = 0;
    virtual void clear();
    bool isCleared() const { return _cleared; }
    // The link is destroyed with both its ends (the whole view goes): it leaves their link
    // counts and resolved types as they are instead of updating objects about to go.
    void goWithEnds() { _goesWithEnds = true; }
    bool goesWithEnds() const { return _goesWithEnds; }
    virtual QJsonObject exportToJsonObject() const;

    // Drawing points (computed by the user interface).
    QPointF sourcePoint() const { return _sourcePoint; }
    QPointF rawSourcePoint() const { return _rawSourcePoint; }
    bool sourcePointIsExplicit() const { return _sourcePointIsExplicit; }
    bool sourcePointIsClipped() const { return _sourcePointIsClipped; }
    QPointF destinationPoint() const { return _destinationPoint; }
    QPointF rawDestinationPoint() const { return _rawDestinationPoint; }
    bool destinationPointIsExplicit() const { return _destinationPointIsExplicit; }
    bool destinationPointIsClipped() const { return _destinationPointIsClipped; }
    void setsourcePointsData(bool isExplicit, const QPointF& point, const QPointF& rawPoint);
    void setdestinationPointData(bool isExplicit, const QPointF& point, const QPointF& rawPoint);
    void resetsourcePointData();
    void resetdestinationPointData();
    QPointF rawSourceDelta() const { return _rawSourceDelta; }
    void setrawSourceDelta(const QPointF& delta) { _rawSourceDelta = delta; }
    bool rawSourceDeltaIsExplicit() const { return _rawSourceDelta.x() != 0.0 || _rawSourceDelta.y() != 0.0; }
    QPointF rawDestinationDelta() const { return _rawDestinationDelta; }
    void setrawDestinationDelta(const QPointF& delta) { _rawDestinationDelta = delta; }
    bool rawDestinationDeltaIsExplicit() const
    {
        return _rawDestinationDelta.x() != 0.0 || _rawDestinationDelta.y() != 0.0;
    }

Q_SIGNALS:
    void sourceChanged();
    void sourceIOChanged();
    void destinationChanged();
    void destinationIOChanged();
    void isSelectedChanged();
    void isHighlightedChanged();
    void sourcePointChanged();
    void destinationPointChanged();
    void sourcePointIsClippedChanged();
    void destinationPointIsClippedChanged();
    void rawSourcePointChanged();
    void rawDestinationPointChanged();

protected:
    // Lowers the link counts raised by incrementLinksCountAtBothEnds, once.
    void _clear();

private:
    friend class SystemViewLinkEnds;
    // Whether the IO counts this link (a segment counts only on implicit IOs).
    bool _countsOn(SystemViewBaseIO* io) const;
    // The end in that role is destroyed (told by its list of link ends, which it has left).
    void _onEndDestroyed(SystemViewLinkEnd::Role role);
    // The shared body of the two point setters.
    struct PointData
    {
        QPointF& point;
        QPointF& raw;
        bool& isExplicit;
        bool& isClipped;
        void (SystemViewBaseLink::*pointChanged)();
        void (SystemViewBaseLink::*rawChanged)();
        void (SystemViewBaseLink::*clippedChanged)();
    };
    void _setPointData(const PointData& data, bool isExplicit, const QPointF& point, const QPointF& rawPoint);
    void _resetPointData(const PointData& data, QPointF& delta);
    PointData _sourceData();
    PointData _destinationData();

    SystemViewBaseInstance* _source = nullptr;
    SystemViewBaseIO* _sourceIO = nullptr;
    SystemViewBaseInstance* _destination = nullptr;
    SystemViewBaseIO* _destinationIO = nullptr;
    const void* _firstSourceIO = nullptr;
    const void* _firstDestinationIO = nullptr;
    bool _isSelected = false;
    bool _sourcePointIsClipped = false;
    bool _destinationPointIsClipped = false;
    const bool _isSubLink;
    bool _cleared = false;
    bool _goesWithEnds = false;
    QPointF _sourcePoint;
    bool _sourcePointIsExplicit = false;
    QPointF _rawSourcePoint;
    QPointF _rawSourceDelta;
    QPointF _destinationPoint;
    bool _destinationPointIsExplicit = false;
    QPointF _rawDestinationPoint;
    QPointF _rawDestinationDelta;
    bool _onFront = false;
    // This link in the link ends of its four ends, by role.
    SystemViewLinkEnd _ends[SystemViewLinkEnd::RoleCount];
};

// One segment of a link inside one group, ending on implicit IOs of group borders. Links that share
// a route share the segment (its linkchains); it is lit while any of them is.
class SystemViewSubLink : public SystemViewBaseLink
{
    Q_OBJECT

public:
    SystemViewSubLink(SystemViewBaseInstance* source, SystemViewBaseIO* sourceIO, SystemViewBaseInstance* destination,
                      SystemViewBaseIO* destinationIO, QObject* parent = nullptr);
    ~SystemViewSubLink() override;

    bool isHighlighted() const override { return _highlightCount > 0; }
    void setisHighlighted(bool value) override;
    bool isInLinkchain() const override { return !_linkchains.isEmpty(); }
    QList<SystemViewLink*> linkchains() const override { return _linkchains; }
    void clear() override;

    void _addLinkchain(SystemViewLink* link);
    void _removeLinkchain(SystemViewLink* link);
    void _clearLinkchains();

private:
    friend class SystemViewLink;
    // Counts one link more (or less) lighting the segment, without telling: whether it went on or off.
    bool _countHighlight(bool value);

    QList<SystemViewLink*> _linkchains;
    qint64 _highlightCount = 0;
};

// A link the user sees and the document stores: an output feeding an input, a group's IO feeding an
// inner IO, or a trigger feeding a trigger. It follows the agent flags of its ends (its type), the
// value types of its ends (wildcards, implicit IOs) and lights up for 500 ms when a value passes.
class SystemViewLink : public SystemViewBaseLink
{
    Q_OBJECT

public:
    static const QString JSON_KEY_MAPPING_SPLIT_FROM;
    static const QString JSON_KEY_MAPPING_SPLIT_FROMINPUT;
    static const QString JSON_KEY_MAPPING_SPLIT_TO;
    static const QString JSON_KEY_MAPPING_SPLIT_TOOUTPUT;
    static constexpr int HIGHLIGHT_DURATION_MS = 500;

    SystemViewLink(SystemViewLinkType::Value type, SystemViewBaseInstance* source, SystemViewBaseIO* sourceIO,
                   SystemViewBaseInstance* destination, SystemViewBaseIO* destinationIO, QObject* parent = nullptr);
    SystemViewLink(SystemViewBaseInstance* source, SystemViewBaseIO* sourceIO, SystemViewBaseInstance* destination,
                   SystemViewBaseIO* destinationIO, QObject* parent = nullptr);
    ~SystemViewLink() override;

    static SystemViewLink* createLink(SystemViewBaseInstance* a, SystemViewBaseIO* ioA, SystemViewBaseInstance* b,
                                      SystemViewBaseIO* ioB, QObject* parent = nullptr);
    static SystemViewLink* createMapping(SystemViewBaseInstance* a, SystemViewBaseIO* ioA, SystemViewBaseInstance* b,
                                         SystemViewBaseIO* ioB, QObject* parent = nullptr);
    static SystemViewLink* createSplit(SystemViewBaseInstance* a, SystemViewBaseIO* ioA, SystemViewBaseInstance* b,
                                       SystemViewBaseIO* ioB, QObject* parent = nullptr);
    static SystemViewLink* _createLink(SystemViewLinkType::Value type, SystemViewBaseInstance* a,
                                       SystemViewBaseIO* ioA, SystemViewBaseInstance* b, SystemViewBaseIO* ioB,
                                       QObject* parent = nullptr);

    // "0x" and the link's address as 16 hexadecimal digits.
    QString key() const;
    SystemViewLinkType::Value type() const { return _type; }

    bool isHighlighted() const override { return _isHighlighted; }
    void setisHighlighted(bool value) override;
    void forceHighlight() { _highlight(); }
    void _highlight();
    bool isInLinkchain() const override { return false; }
    QList<SystemViewLink*> linkchains() const override { return {}; }

    void addSubLink(SystemViewSubLink* subLink);
    void removeSubLink(SystemViewSubLink* subLink);
    bool hasSubLinks() const { return !_subLinks.isEmpty(); }
    QList<SystemViewSubLink*> subLinks() const { return _subLinks; }
    QSet<SystemViewIO*> implicitIOs() const;

    void clear() override;
    // Whether the link still follows its ends (not once cleared or leaving).
    bool followsEnds() const { return _followsEnds; }
    QJsonObject exportToJsonObject() const override;
    QJsonObject exportToJsonObjectAs(SystemViewLinkType::Value type) const;

    // How the view passes the values written on the source IO along the link (set when the view
    // connects the link to the running agents and tools).
    enum class Forwarding : quint8 { None, ToolToTool, ToolToInstance, InstanceToInstance };

public Q_SLOTS:
    void updateType();

Q_SIGNALS:
    void typeChanged();

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    friend class SystemView;
    friend class SystemViewLinkEnds;
    friend class SystemViewSubLink;
    // Told by the ends (SystemViewLinkEnds).
    void _onSourceIOValueTypeChanged();
    void _onDestinationIOValueTypeChanged();
    void _resolveSourceWildcardIO();
    void _resolveDestinationWildcardIO();
    void _onHighlightTimerTimeout();
    // One of its IOs is being destroyed.
    void _onIOGone();
    void _onSourceIOWritten();
    // Passes the value written on the source IO on, as the view connected the link.
    void _forwardWrittenValue();
    void _clearData();
    // What follows a change of one end's value type: the border IOs standing first for that end,
    // and the other end when it is a wildcard this link resolves.
    void _followValueTypeOf(SystemViewBaseIO* changed, SystemViewBaseIO* other, bool otherIsWildcard);
    // Ends the wildcard and trigger effects of one end.
    void _clearEnd(SystemViewBaseIO* io, bool& isWildcard, bool& triggerLinksDescendant);

    SystemViewLinkType::Value _type;
    // The view listing the link (told when the link goes, unless the view goes first), and how it
    // forwards the values written on the source IO.
    SystemView* _view = nullptr;
    Forwarding _forwarding = Forwarding::None;
    bool _sourceIsWildcard = false;
    bool _destinationIsWildcard = false;
    bool _sourceTriggerLinksDescendant = false;
    bool _destinationTriggerLinksDescendant = false;
    bool _isHighlighted = false;
    bool _followsEnds = true;
    // Single shot; a timer of the link itself, not a timer object per link.
    QBasicTimer _highlightTimer;
    QList<SystemViewSubLink*> _subLinks;
};

template <typename T>
T* SystemViewBaseLink::createLink(SystemViewBaseInstance* a, SystemViewBaseIO* ioA, SystemViewBaseInstance* b,
                                  SystemViewBaseIO* ioB)
{
    if (a == b)
        return nullptr;
    if (firstInstanceIsSource(a, ioA, b, ioB))
        return new T(a, ioA, b, ioB);
    return new T(b, ioB, a, ioA);
}

// The links of one holder (a view, a group) by their two IOs, either way round: finding the link
// between two ends is one hash probe however many links the holder has. A link is filed under the
// IOs it was made with (an end destroyed meanwhile is no longer matched) until removed. Each pair
// of IOs has one link in a plain table (no allocation per link); a second one, rare (a new IO at
// the address of a destroyed one whose link is still filed), waits in a table of its own.
class SystemViewLinkIndex
{
public:
    void add(SystemViewBaseLink* link);
    void remove(const SystemViewBaseLink* link);
    void clear();
    // Room for `count` links in all.
    void reserve(qsizetype count)
    {
        if (_byEnds.capacity() < count)
            _byEnds.reserve(count);
    }
    bool contains(const SystemViewBaseLink* link) const;
    qsizetype size() const { return _size; }

    // The link joining (a, ioA) and (b, ioB) in either direction, or null. isHeld(link) tells
    // whether the holder still has a filed link, checked before the link is touched (a link the
    // holder lost another way is skipped).
    template <typename IsHeld>
    SystemViewBaseLink* find(SystemViewBaseInstance* a, SystemViewBaseIO* ioA, SystemViewBaseInstance* b,
                             SystemViewBaseIO* ioB, IsHeld isHeld) const
    {
        const Key key = keyOf(ioA, ioB);
        const auto matches = [&](SystemViewBaseLink* link) { return isHeld(link) && link->isSame(a, ioA, b, ioB); };
        if (const auto first = _byEnds.constFind(key); first != _byEnds.cend() && matches(first.value()))
            return first.value();
        if (_more.isEmpty())
            return nullptr;
        for (auto it = _more.constFind(key); it != _more.cend() && it.key() == key; ++it) {
            if (matches(it.value()))
                return it.value();
        }
        return nullptr;
    }

private:
    using Key = std::pair<quintptr, quintptr>;
    static Key keyOf(const void* one, const void* other);
    static Key keyOf(const SystemViewBaseLink* link);

    QHash<Key, SystemViewBaseLink*> _byEnds;
    QMultiHash<Key, SystemViewBaseLink*> _more;
    qsizetype _size = 0;
};
