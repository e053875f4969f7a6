#pragma once

#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariant>

#include <cstddef>
#include <limits>

#include "document/system/boundviews.h"
#include "document/system/systemsimulationcontext.h"
#include "document/system/systemviewbaseinstance.h"
#include "document/system/systemviewlinkends.h"
#include "global/ioenums.h"
#include "ruvidevi.h"

class IO;

// A port of an instance of a system view: an input, output or attribute (SystemViewIO, a wildcard
// one: SystemViewWildcardIO) or a trigger port (SystemViewTriggerIO). It keeps the last value
// written into it (converted to its value type), the timestamp and simulation context of that
// value, and the number of links that leave and reach it.
//
// GUI thread only, with one exception: writeInUIThread may be emitted from any thread; the IO's own
// connection to write runs it on the IO's thread (at once when emitted there, queued from another).
class SystemViewBaseIO : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString name READ name NOTIFY nameChanged)
    Q_PROPERTY(IOValueType::Value valueType READ valueType NOTIFY valueTypeChanged)
    Q_PROPERTY(IOValueType::Value resolvedValueType READ resolvedValueType NOTIFY resolvedValueTypeChanged)
    Q_PROPERTY(QVariant currentValue READ currentValue WRITE setcurrentValue NOTIFY currentValueChanged)
    Q_PROPERTY(qint64 currentTimestamp READ currentTimestamp WRITE setcurrentTimestamp NOTIFY currentTimestampChanged)
    Q_PROPERTY(bool hasOmbTimestamp READ hasOmbTimestamp NOTIFY hasOmbTimestampChanged)
    Q_PROPERTY(bool hasLinks READ hasLinks NOTIFY hasLinksChanged)
    Q_PROPERTY(bool isInput READ isInput CONSTANT)
    Q_PROPERTY(bool isTrigger READ isTrigger CONSTANT)

public:
    static const QString JSON_KEY_NAME;
    static const QString JSON_KEY_TYPE;
    // Timestamp of a value that came without one.
    static constexpr qint64 NO_TIMESTAMP = std::numeric_limits<qint64>::min();

    explicit SystemViewBaseIO(QObject* parent = nullptr);
    ~SystemViewBaseIO() override;

    virtual QString name() const = 0;
    virtual void setname(const QString& name) = 0;
    virtual IOValueType::Value valueType() const = 0;
    virtual void setvalueType(IOValueType::Value valueType) = 0;
    virtual IOValueType::Value resolvedValueType() const { return valueType(); }
    virtual SystemViewIOSubType::Value subType() const = 0;
    virtual bool isTrigger() const = 0;
    virtual bool isInput() const = 0;
    virtual bool isImplicit() const = 0;
    virtual QJsonObject exportToJson() const;

    QVariant currentValue() const { return _currentValue; }
    void setcurrentValue(const QVariant& value);
    qint64 currentTimestamp() const { return _currentTimestamp; }
    void setcurrentTimestamp(qint64 timestamp);
    bool hasOmbTimestamp() const { return _currentTimestamp != NO_TIMESTAMP; }
    SystemSimulationContext currentSimulationContext() const { return _currentSimulationContext; }
    void setcurrentSimulationContext(const SystemSimulationContext& context) { _currentSimulationContext = context; }

    qint64 linksCount() const { return _linksCountAsSource + _linksCountAsDestination; }
    qint64 linksCountAsSource() const { return _linksCountAsSource; }
    qint64 linksCountAsDestination() const { return _linksCountAsDestination; }
    bool hasLinks() const { return linksCount() > 0; }
    bool hasLinksAsSource() const { return _linksCountAsSource > 0; }
    bool hasLinksAsDestination() const { return _linksCountAsDestination > 0; }
    void incrementLinksCountAsSource();
    void decrementLinksCountAsSource();
    void incrementLinksCountAsDestination();
    void decrementLinksCountAsDestination();

    void blockWrittenSignal(bool block) { _writtenSignalBlocked = block; }
    bool writtenSignalBlocked() const { return _writtenSignalBlocked; }
    void emitWrittenSignal();
    // Whether its `written` signal is being emitted now: code that the signal runs is on the stack
    // (a snippet's handler, say), and what it holds must not be deleted under it.
    bool isEmittingWritten() const { return _emittingWritten > 0; }

    // The links ending on this IO, which it tells of its value type and its values.
    SystemViewLinkEnds& linkEnds() { return _linkEnds; }

    static QString cleanName(const QString& name);
    // A raw value of the agent network (valid during the call only) as a QVariant; the size
    // matters for DATA only. Any thread.
    static QVariant ioValueToQVariant(omb_io_value_type_t type, const void* value, size_t size);

public Q_SLOTS:
    // Converts the value to the IO's value type and stores it; a value that the conversion refuses
    // changes nothing. Emits written on every accepted value (unless blocked).
    void write(const QVariant& value = QVariant(), qint64 timestamp = NO_TIMESTAMP);

Q_SIGNALS:
    // Any thread: the value is written on the IO's thread (dropped when the IO is gone by then).
    void writeInUIThread(const QVariant& value, qint64 timestamp = SystemViewBaseIO::NO_TIMESTAMP);
    void nameChanged();
    void valueTypeChanged();
    void resolvedValueTypeChanged();
    void currentValueChanged();
    void currentTimestampChanged();
    void hasOmbTimestampChanged();
    void hasLinksChanged();
    void written();

protected:
    // resolvedValueTypeChanged, told to the links too.
    void _emitResolvedValueTypeChanged();

    // Told just before written (once it is not blocked) and hasLinksChanged go out.
    virtual void _beforeWritten() {}
    virtual void _beforeHasLinksChanged() {}

private:
    // Stores the timestamp; emits currentTimestampChanged, and hasOmbTimestampChanged when the
    // timestamp crosses the no-timestamp marker.
    void _storeTimestamp(qint64 timestamp);
    void _emitHasLinksChanged();

    QVariant _currentValue;
    qint64 _currentTimestamp = 0;
    qint64 _linksCountAsSource = 0;
    qint64 _linksCountAsDestination = 0;
    SystemSimulationContext _currentSimulationContext;
    bool _writtenSignalBlocked = false;
    int _emittingWritten = 0;
    SystemViewLinkEnds _linkEnds;
};

// The trigger input ("TRIGGER_IN") or trigger output ("TRIGGER_OUT") of an instance.
class SystemViewTriggerIO : public SystemViewBaseIO
{
    Q_OBJECT

public:
    static const QString SYSTEMVIEWTRIGGERIO_INPUT_NAME;
    static const QString SYSTEMVIEWTRIGGERIO_OUTPUT_NAME;

    SystemViewTriggerIO(bool isInput, QObject* parent = nullptr);

    // What an owner is told of, through a plain call made just before the matching signal (an
    // instance follows its own triggers so, rather than through connections of its own).
    enum class Event { Written, HasLinksChanged, LinkedToDescendantChanged };
    using Watcher = void (*)(QObject* owner, SystemViewTriggerIO* trigger, Event event);
    // One per trigger; a null watcher removes it.
    void setWatcher(QObject* owner, Watcher watcher)
    {
        _watcherOwner = owner;
        _watcher = watcher;
    }

    QString name() const override;
    // Refused: the name of a trigger is fixed.
    void setname(const QString& name) override;
    IOValueType::Value valueType() const override { return IOValueType::TRIGGER; }
    // Refused: a trigger is always of the TRIGGER type.
    void setvalueType(IOValueType::Value valueType) override;
    SystemViewIOSubType::Value subType() const override;
    bool isTrigger() const override { return true; }
    bool isInput() const override { return _isInput; }
    bool isImplicit() const override { return false; }

    // Links between this trigger and an instance inside the trigger's own instance.
    bool isLinkedToDescendant() const { return _linksToDescendantCount > 0; }
    void incrementLinksToDescendantCount();
    void decrementLinksToDescendantCount();

Q_SIGNALS:
    void isLinkedToDescendantChanged();

protected:
    void _beforeWritten() override { _tell(Event::Written); }
    void _beforeHasLinksChanged() override { _tell(Event::HasLinksChanged); }

private:
    void _tell(Event event)
    {
        if (_watcher)
            _watcher(_watcherOwner, this, event);
    }

    const bool _isInput;
    qint64 _linksToDescendantCount = 0;
    QObject* _watcherOwner = nullptr;
    Watcher _watcher = nullptr;
};

// An input, output or attribute. Bound to an IO of a library class, it shows that IO's name, kind,
// value type and muted flag and follows their changes; stand-alone (IOs that exist only on running
// agents, tool IOs, implicit IOs on group borders) it holds them itself.
class SystemViewIO : public SystemViewBaseIO
{
    Q_OBJECT
    Q_PROPERTY(IOType::Value type READ type NOTIFY typeChanged)
    Q_PROPERTY(bool isImplicit READ isImplicit CONSTANT)
    Q_PROPERTY(bool isMuted READ isMuted NOTIFY isMutedChanged)
    Q_PROPERTY(bool isInRunningInstance READ isInRunningInstance NOTIFY isInRunningInstanceChanged)

public:
    SystemViewIO(IOType::Value type, const QString& name, IOValueType::Value valueType, bool isImplicit,
                 QObject* parent = nullptr);
    SystemViewIO(IO* io, QObject* parent = nullptr);
    ~SystemViewIO() override;

    QString name() const override;
    // Refused (with a warning) while a library IO is bound.
    void setname(const QString& name) override;
    IOType::Value type() const;
    IOValueType::Value valueType() const override;
    void setvalueType(IOValueType::Value valueType) override;
    // Stores the own value type; resolvedValueTypeChanged only when asked.
    void _setvalueType(IOValueType::Value valueType, bool emitResolvedValueTypeChanged);
    bool isMuted() const;
    SystemViewIOSubType::Value subType() const override;
    bool isTrigger() const override { return false; }
    bool isInput() const override { return type() == IOType::INPUT; }
    bool isImplicit() const override { return _isImplicit; }

    IO* io() const { return _io; }
    // Binds the IO to a library IO (null unbinds: the IO then answers with its own fields).
    void setio(IO* io);

    bool isInRunningInstance() const { return _isInRunningInstance; }
    void setisInRunningInstance(bool value);
    QStringList implicitTags() const { return _implicitTags; }
    void setimplicitTags(const QStringList& tags) { _implicitTags = tags; }
    // Implicit tags (systemviewio_implicittags.cpp): the identities of the IOs an implicit IO of a
    // group border stands for, the main one first.
    bool hasImplicitTag(SystemViewBaseIO* io) const;
    void addImplicitTag(SystemViewBaseIO* io);
    void removeImplicitTag(SystemViewBaseIO* io);
    bool isMainImplicitTag(SystemViewBaseIO* io) const;
    qsizetype numberOfImplicitTags() const { return _implicitTags.size(); }
    void clearImplicitTags() { _implicitTags.clear(); }
    QString _ioToTag(SystemViewBaseIO* io) const;

Q_SIGNALS:
    void typeChanged();
    void isMutedChanged();
    void isInRunningInstanceChanged();

private:
    friend class IO;
    friend class BoundViews<SystemViewIO>;
    // Called by the bound IO (IO::_bindView).
    void _onIODestroyed();
    void _onIOValueTypeChanged();
    void _emitBindingChanged();

    bool _isInRunningInstance = false;
    QString _name;
    IOType::Value _type;
    IOValueType::Value _valueType;
    bool _isImplicit;
    QStringList _implicitTags;
    // The bound IO, which knows this IO among its views and clears this pointer when it goes.
    IO* _io = nullptr;
    // This IO's neighbours among the views bound to _io (IO::_bindView).
    SystemViewIO* _previousBound = nullptr;
    SystemViewIO* _nextBound = nullptr;
};

// A stand-alone IO of value type WILDCARD or WILDCARD_SINGLE_MAPPING; its resolved value type is
// the value type of what it is linked to (set by the links).
class SystemViewWildcardIO : public SystemViewIO
{
    Q_OBJECT

public:
    SystemViewWildcardIO(IOType::Value type, const QString& name, IOValueType::Value valueType,
                         QObject* parent = nullptr);

    IOValueType::Value resolvedValueType() const override { return _resolvedValueType; }
    // Stores the value type; the resolved value type is left to the links.
    void setvalueType(IOValueType::Value valueType) override;
    void setresolvedValueType(IOValueType::Value valueType);
    // With links: asks them to resolve again (resolveWildcard); without: falls back to valueType.
    void resetResolvedValueType();

Q_SIGNALS:
    void resolveWildcard();

private:
    IOValueType::Value _resolvedValueType;
};
