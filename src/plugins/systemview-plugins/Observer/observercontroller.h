/*
 * Declares the controller behind the Observer's QML views: properties with change signals for
 * display, invokable methods for user actions, and private slots that follow the input and the
 * observed IO. The current value and the history are separate objects, so clearing one leaves the
 * other. Values take their type from the input, while the decoder comes from the user, the saved
 * data or the detailed type of the linked IO. Pointers to document objects are held weakly, since
 * the controller does not own them.
 */
#pragma once

#include <QMutex>
#include <QPointer>

#include "base/ZkCustomItemListModel.h"
#include "base/ZkEnumListModel.h"
#include "document/system/systemviewbaseinstancecontroller.h"
#include "observedvalue.h"

class DetailedType;
class IO;
class SystemViewBaseInstance;

// The I/O observer: shows what reaches its one wildcard input, decoded, and keeps a bounded
// history of it.
class ObserverController : public SystemViewToolInstanceController
{
    Q_OBJECT
    Q_PROPERTY(SystemViewWildcardIO* input READ input WRITE setinput NOTIFY inputChanged)
    Q_PROPERTY(IOValueType::Value valueType READ valueType NOTIFY valueTypeChanged)
    Q_PROPERTY(bool hasValue READ hasValue NOTIFY hasValueChanged)
    Q_PROPERTY(CurrentObservedValue* currentValue READ currentValue NOTIFY currentValueChanged)
    Q_PROPERTY(AbstractZkCustomItemListModel* history READ historyModel CONSTANT)
    Q_PROPERTY(bool mostRecentFirst READ mostRecentFirst NOTIFY mostRecentFirstChanged)
    Q_PROPERTY(bool showTimestamps READ showTimestamps NOTIFY showTimestampsChanged)
    Q_PROPERTY(AbstractZkEnumListModel* availableDataDecoderTypes READ availableDataDecoderTypesModel CONSTANT)
    Q_PROPERTY(QStringList availableMessageTypes READ availableMessageTypes WRITE setavailableMessageTypes NOTIFY availableMessageTypesChanged)
    Q_PROPERTY(QString selectedProtobufMessageType READ selectedProtobufMessageType WRITE setselectedProtobufMessageType NOTIFY selectedProtobufMessageTypeChanged)
    Q_PROPERTY(QString selectedProtobufFile READ selectedProtobufFile WRITE setselectedProtobufFile NOTIFY selectedProtobufFileChanged)
    Q_PROPERTY(QString selectedProtobufFileContent READ selectedProtobufFileContent WRITE setselectedProtobufFileContent NOTIFY selectedProtobufFileContentChanged)
    Q_PROPERTY(bool protobufParsingError READ protobufParsingError NOTIFY protobufParsingErrorChanged)
    Q_PROPERTY(AbstractZkEnumListModel* availableStringDecoderTypes READ availableStringDecoderTypesModel CONSTANT)

public:
    // Both history limits hold at once, and whichever is reached first evicts the oldest entries.
    // With values averaging 100 characters, the character limit is met at about 10485 entries,
    // well before 15000.
    static constexpr qsizetype HISTORY_MAXIMUM_ENTRIES = 15000;
    static constexpr qint64 HISTORY_MAXIMUM_CHARACTERS = 1048576;
    // Above this length the current value gets a shortened display copy, while its full text is
    // kept.
    static constexpr qsizetype CURRENT_DISPLAY_LIMIT = 8192;
    // Bounds the text stored per history entry, ellipsis not included. As it is far below
    // HISTORY_MAXIMUM_CHARACTERS, one long string or data value cannot exceed the total by itself.
    static constexpr qsizetype HISTORY_VALUE_LIMIT = 4096;
    // Bounds the copy a history row displays; the entry's value may hold up to eight times as
    // much.
    static constexpr qsizetype HISTORY_DISPLAY_LIMIT = 512;
    // Used when the observed IO loses its detailed type while PROTOBUF is selected.
    static constexpr DataDecoderType::Value OBSERVER_DEFAULT_DATADECODERTYPE = DataDecoderType::BINARY;

    explicit ObserverController(SystemViewToolInstance* instance, QObject* parent = nullptr);
    ~ObserverController() override;

    // Must run before QML that imports the ObserverPlugin module is loaded; the plug-in's
    // constructor calls it.
    static void registerQmlTypes();

    SystemViewWildcardIO* input() const { return _input; }
    void setinput(SystemViewWildcardIO* io);
    IOValueType::Value valueType() const { return _valueType; }
    bool hasValue() const { return _hasValue; }
    // Null once the destructor has begun releasing it, which currentValueChanged announces.
    CurrentObservedValue* currentValue() const { return _currentValue; }
    AbstractZkCustomItemListModel* historyModel() { return &_history; }
    // The list is a copy but the entries still belong to the model. Clearing the history or
    // evicting old entries deletes them, so the pointers should not be kept.
    QList<ObservedValue*> history() const { return _history.toList(); }
    bool mostRecentFirst() const { return _mostRecentFirst; }
    bool showTimestamps() const { return _showTimestamps; }
    // Counts characters, not entries.
    qint64 currentHistoryLength() const { return _currentHistoryLength; }
    AbstractZkEnumListModel* availableDataDecoderTypesModel() { return &_availableDataDecoderTypes; }
    AbstractZkEnumListModel* availableStringDecoderTypesModel() { return &_availableStringDecoderTypes; }
    QStringList availableMessageTypes() const { return _availableMessageTypes; }
    void setavailableMessageTypes(const QStringList& types);
    QString selectedProtobufMessageType() const { return _selectedProtobufMessageType; }
    void setselectedProtobufMessageType(const QString& type);
    QString selectedProtobufFile() const { return _selectedProtobufFile; }
    void setselectedProtobufFile(const QString& path);
    QString selectedProtobufFileContent() const { return _selectedProtobufFileContent; }
    void setselectedProtobufFileContent(const QString& content);
    bool protobufParsingError() const { return _protobufParsingError; }
    // Null without a link, and also once the observed instance has been destroyed.
    SystemViewBaseInstance* observedSource() const { return _observedSource; }
    SystemViewBaseIO* observedSourceIO() const { return _observedSourceIO; }
    // The definition IO behind the observed one (its detailed type picks the decoder).
    IO* observedIo() const;

    Q_INVOKABLE void copyToClipboard();
    Q_INVOKABLE void clearValue();
    // Requests the change by saving it; the getter returns the new value only after updateFromData
    // has taken it over.
    Q_INVOKABLE void updateMostRecentFirst(bool value);
    Q_INVOKABLE void updateShowTimestamps(bool value);
    Q_INVOKABLE void downloadHistory();
    Q_INVOKABLE void clearHistory();
    Q_INVOKABLE void updateSelectedDataDecoderType(DataDecoderType::Value value);
    Q_INVOKABLE void updateSelectedStringDecoderType(StringDecoderType::Value value);
    // The item's text of a value in a text format (TextEdit's): without the images and backgrounds
    // it names outside itself when rendered; and its tooltip text, shown as the characters it holds.
    Q_INVOKABLE QString shownText(const QString& text, int textFormat) const;
    Q_INVOKABLE QString tooltipText(const QString& text) const;

    // Writes the history as CSV to that file (through a temporary file renamed over it); false
    // with the reason in `error` when it could not be written whole.
    bool writeHistory(const QString& path, QString* error);
    // The file name the download proposes (without folder), at that time of day.
    QString suggestedHistoryFileName(const QTime& time) const;

    // The decoders of DATA values; none fails, a failure comes back as text.
    static QString _binaryDecoding(const QByteArray& bytes);
    static QString _textDecoding(const QByteArray& bytes);
    static QString _zmsgDecoding(const QByteArray& bytes);
    QString _protobufDecoding(const QByteArray& bytes) const;
    // The string decoders: JSON and XML re-indented when they parse, every other one unchanged.
    static QString stringDecoding(const QString& text, StringDecoderType::Value decoder);

    // Treats both kinds of call alike, as settingUp is ignored. Absent decoder and protobuf keys
    // leave those settings unchanged, whereas absent display flags become true.
    void updateFromData(const QJsonObject& data, bool settingUp) override;
    QJsonObject exportData() const override;
    bool hasCustomPaint() const override { return true; }
    void paintInstance(QPainter& painter, const SystemViewThemePalette& palette) override;

public Q_SLOTS:
    void browseForProtoFile();

Q_SIGNALS:
    void inputChanged();
    void valueTypeChanged();
    void hasValueChanged();
    void currentValueChanged();
    void mostRecentFirstChanged();
    void showTimestampsChanged();
    void currentHistoryLengthChanged();
    void availableMessageTypesChanged();
    void selectedProtobufMessageTypeChanged();
    void selectedProtobufFileChanged();
    void selectedProtobufFileContentChanged();
    void protobufParsingErrorChanged();
    void observedSourceChanged();
    void observedSourceIOChanged();
    void observedIoChanged();
    void observedIODetailedTypeChanged();
    // Sent for real arrivals, after the history holds the new entry; decoding again does not send
    // it.
    void valueReceived();
    // The CSV could not be written: the reason, for the palette.
    void historyDownloadFailed(const QString& reason);

private Q_SLOTS:
    void _onInputWritten();
    void _onInputResolvedValueTypeChanged();
    void _onInputHasLinksChanged();
    void _observedDetailedTypeChanged();
    // Runs on changes to the detailed type's name, category or specification, and is also called
    // directly after a link change.
    void _refreshObservedDetailedType();

private:
    // `received` tells a new arrival from a repeated decoding of the value already there.
    void _updateValue(bool received);
    void _createHistoryEntry(const QVariant& value, const QVariant& displayCopy, const QDateTime& arrival, qint64 timestamp);
    void _updateAvailableMessageTypes();
    void _setValueType(IOValueType::Value type);
    void _setHasValue(bool value);
    void _setProtobufParsingError(bool value);
    void _setHistoryLength(qint64 value);
    void _forgetObservedSource();
    void _setObservedDetailedType(DetailedType* type);
    void _saveSettings();
    void _saveWith(const QString& key, bool value);

    // Becomes null by itself if the input is destroyed first, hence the checks before use.
    QPointer<SystemViewWildcardIO> _input;
    // Never a wildcard type, because _setValueType turns those into UNKNOWN.
    IOValueType::Value _valueType = IOValueType::UNKNOWN;
    // Set by _updateValue and reset by clearValue. After unlinking it decides whether the type is
    // kept for the value still on show.
    bool _hasValue = false;
    // Owned: a child of the controller, deleted explicitly in the destructor after this pointer
    // has been cleared.
    CurrentObservedValue* _currentValue = nullptr;
    // Oldest entry first; new ones are appended and evictions start at index 0.
    ZkCustomItemListModel<ObservedValue> _history;
    bool _mostRecentFirst = true;
    bool _showTimestamps = true;
    // Sum of the text lengths of the entries' values, kept as a running total so that an arrival
    // need not measure the whole history. It has to change together with _history.
    qint64 _currentHistoryLength = 0;
    ZkEnumListModel<DataDecoderType> _availableDataDecoderTypes;
    // Message types listed from the selected .proto file, empty when there is no file.
    QStringList _availableMessageTypes;
    QString _selectedProtobufMessageType;
    QString _selectedProtobufFile;
    // Specification text of the observed protobuf type, separate from the file the user can
    // select.
    QString _selectedProtobufFileContent;
    bool _protobufParsingError = false;
    ZkEnumListModel<StringDecoderType> _availableStringDecoderTypes;
    QPointer<SystemViewBaseInstance> _observedSource;
    QPointer<SystemViewBaseIO> _observedSourceIO;
    QPointer<IO> _observedIo;
    QPointer<DetailedType> _observedIODetailedType;
    // Handles for the connections to the observed IO, kept so that exactly these can be cut when
    // the link changes.
    QList<QMetaObject::Connection> _observedConnections;
    // Kept apart from _observedConnections because the detailed type can be replaced while the IO
    // stays the same.
    QList<QMetaObject::Connection> _detailedTypeConnections;
    // Impulsions received since the last clearValue, which a new link also calls.
    int _impulsionCount = 0;
    QMutex _mutex;
};
