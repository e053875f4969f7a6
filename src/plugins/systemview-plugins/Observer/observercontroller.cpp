/*
 * Turns each write on the tool's wildcard input into readable text, shown as the current value and
 * appended to a bounded history. A write runs through _updateValue, which formats by value type
 * and selected decoder, and then _createHistoryEntry, which drops old entries to make room.
 * Changes of link clear both and look up the other end of the link, whose detailed type can select
 * a decoder through _refreshObservedDetailedType. Decoder and protobuf choices are saved with the
 * instance and come back through updateFromData. Choosing another decoder decodes the input's
 * current value again without adding to the history.
 */
#include "observercontroller.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QJsonObject>
#include <QStandardPaths>
#include <QtQml>

#include "document/system/detailedtype.h"
#include "global/outsideresources.h"
#include "document/system/io.h"
#include "document/system/systemview.h"
#include "document/system/systemviewbaseinstance.h"
#include "document/system/systemviewlink.h"
#include "document/system/systemviewtoolinstance.h"
#include "global/arbeloutils.h"
#include "protobufwrapper.h"
#include "toolcommon.h"

namespace {
const QString OBSERVER_KEY_STRING_DECODER = QStringLiteral("string_decoder");
const QString OBSERVER_KEY_DATA_DECODER = QStringLiteral("data_decoder");
const QString OBSERVER_KEY_PROTO_FILE = QStringLiteral("proto_file_path");
const QString OBSERVER_KEY_MESSAGE_TYPE = QStringLiteral("msg_type");
const QString OBSERVER_KEY_MOST_RECENT_FIRST = QStringLiteral("mostRecentFirst");
const QString OBSERVER_KEY_SHOW_TIMESTAMPS = QStringLiteral("showTimestamps");

// Appends the ellipsis unconditionally, so callers compare the length first. The result is one
// character longer than the limit: 600 characters cut at 512 give 513.
QString cutWithEllipsis(const QString& text, qsizetype limit)
{
    return QStringLiteral("%1…").arg(text.left(limit));
}
} // namespace

void ObserverController::registerQmlTypes()
{
    // Uncreatable types can be named in QML, for their properties and enums, but not instantiated
    // there; their objects come from C++.
    qmlRegisterUncreatableType<ObserverController>("ObserverPlugin", 1, 0, "ObserverController", QStringLiteral("Internal class"));
    qmlRegisterUncreatableType<ObservedValue>("ObserverPlugin", 1, 0, "ObservedValue", QStringLiteral("Internal class"));
    qmlRegisterSingletonType<DataDecoderType>("ObserverPlugin", 1, 0, "DataDecoderType", &DataDecoderType::qmlSingleton);
    qmlRegisterSingletonType<StringDecoderType>("ObserverPlugin", 1, 0, "StringDecoderType", &StringDecoderType::qmlSingleton);
    qmlRegisterType<QmlSortFilterDateOrder>("ObserverPlugin", 1, 0, "SortFilterDateOrder");
}

ObserverController::ObserverController(SystemViewToolInstance* instance, QObject* parent)
    : SystemViewToolInstanceController(instance, parent)
{
    setinstanceMinimumSize(250, 68);
    setinstanceSize(250, 75);
    setinput(qobject_cast<SystemViewWildcardIO*>(
        createInput(QStringLiteral("wildcard"), IOValueType::WILDCARD_SINGLE_MAPPING, -1)));
    // The cast gives null if the created input is not a SystemViewWildcardIO, hence this test and
    // the null checks on _input in the other methods.
    if (_input) {
        connect(_input, &SystemViewBaseIO::resolvedValueTypeChanged, this, &ObserverController::_onInputResolvedValueTypeChanged);
        connect(_input, &SystemViewBaseIO::written, this, &ObserverController::_onInputWritten);
        connect(_input, &SystemViewBaseIO::hasLinksChanged, this, &ObserverController::_onInputHasLinksChanged);
    }
    // PROTOBUF is left out here. _refreshObservedDetailedType adds it while the observed IO has a
    // protobuf detailed type and removes it otherwise.
    _availableDataDecoderTypes.appendEnumValues({DataDecoderType::BINARY, DataDecoderType::TEXT, DataDecoderType::ZMSG});
    QList<int> strings;
    // The string decoders, in contrast, are all offered from the start; the loop converts the enum
    // values to the ints that the model takes.
    for (StringDecoderType::Value value : StringDecoderType::allValues())
        strings << value;
    _availableStringDecoderTypes.appendEnumValues(strings);
    // Has to exist before the constructor ends, since the slots, the setters and exportData
    // dereference _currentValue without a null check.
    _currentValue = new CurrentObservedValue(IOValueType::UNKNOWN, QVariant(), QVariant(), QDateTime(),
                                             SystemViewBaseIO::NO_TIMESTAMP, this);
}

// Each pointer is cleared and its change signalled before the object behind it goes, so a QML
// binding that reads the property again gets null and not a dying object.
ObserverController::~ObserverController()
{
    _forgetObservedSource();
    if (_input) {
        // Cuts all connections from the input to this controller, so a late write cannot enter
        // _updateValue during destruction.
        disconnect(_input, nullptr, this, nullptr);
        _input = nullptr;
        Q_EMIT inputChanged();
    }
    CurrentObservedValue* current = _currentValue;
    _currentValue = nullptr;
    Q_EMIT currentValueChanged();
    delete current;
    _history.deleteAllItems();
    _currentHistoryLength = 0;
}

void ObserverController::setinput(SystemViewWildcardIO* io)
{
    ToolCommon::holdWatched(this, _input, io, &ObserverController::inputChanged);
}

// The place where _valueType is assigned. Both wildcard types mean that no concrete type is
// resolved yet and become UNKNOWN before the comparison, so going from UNKNOWN to WILDCARD emits
// nothing.
void ObserverController::_setValueType(IOValueType::Value type)
{
    if (type == IOValueType::WILDCARD || type == IOValueType::WILDCARD_SINGLE_MAPPING)
        type = IOValueType::UNKNOWN;
    if (type == _valueType)
        return;
    _valueType = type;
    Q_EMIT valueTypeChanged();
}

void ObserverController::_setHasValue(bool value)
{
    if (value == _hasValue)
        return;
    _hasValue = value;
    Q_EMIT hasValueChanged();
}

void ObserverController::_setProtobufParsingError(bool value)
{
    if (value == _protobufParsingError)
        return;
    _protobufParsingError = value;
    Q_EMIT protobufParsingErrorChanged();
}

void ObserverController::_setHistoryLength(qint64 value)
{
    if (value == _currentHistoryLength)
        return;
    _currentHistoryLength = value;
    Q_EMIT currentHistoryLengthChanged();
}

void ObserverController::_onInputWritten()
{
    _updateValue(true);
}

// Builds up to four forms of the input's value: the full text, a shortened copy for display, and
// the same pair for the history. With received false it decodes again after a change of setting:
// it reads the input anew instead of reusing the shown text, and neither counts an impulsion nor
// adds a history entry.
void ObserverController::_updateValue(bool received)
{
    if (!_input) {
        clearValue();
        return;
    }
    QVariant full, displayCopy, historyValue, historyDisplay;
    QString prefix;
    const QVariant value = _input->currentValue();
    // Applies the length limits to decoded text. The display copies stay invalid when no cut is
    // needed. For 10000 characters without surplus whitespace, full keeps all 10000, displayCopy
    // gets 8193, historyValue 4097 and historyDisplay 513, each cut form including its ellipsis.
    auto bound = [&](const QString& text, const QString& simplified) {
        full = text;
        if (text.size() > CURRENT_DISPLAY_LIMIT)
            displayCopy = cutWithEllipsis(text, CURRENT_DISPLAY_LIMIT);
        historyValue = simplified.size() <= HISTORY_VALUE_LIMIT ? simplified : cutWithEllipsis(simplified, HISTORY_VALUE_LIMIT);
        if (simplified.size() > HISTORY_DISPLAY_LIMIT)
            historyDisplay = cutWithEllipsis(simplified, HISTORY_DISPLAY_LIMIT);
    };
    switch (_valueType) {
    case IOValueType::BOOL:
        full = value.toBool() ? tr("True") : tr("False");
        historyValue = full;
        break;
    case IOValueType::IMPULSION:
    case IOValueType::TRIGGER:
        // Impulsions carry no value to show, so the text is a running count: "1 time", then "2
        // times". Decoding again must not raise it.
        if (received)
            ++_impulsionCount;
        full = tr("%1 %2").arg(_impulsionCount).arg(_impulsionCount < 2 ? tr("time") : tr("times"));
        historyValue = tr("Impulsion");
        break;
    case IOValueType::INTEGER:
    case IOValueType::DOUBLE:
        // The current value is converted to the resolved type, while the history receives the
        // variant as the input gave it.
        full = IOValueType::convertQVariantToType(value, _valueType);
        historyValue = value;
        break;
    case IOValueType::STRING: {
        const QString received_ = value.toString();
        const QString text = stringDecoding(received_, _currentValue->selectedStringDecoderType());
        bound(text, received_.simplified());
        if (text.size() > CURRENT_DISPLAY_LIMIT)
            prefix = tr("%1 chars").arg(text.size() - 1);
        break;
    }
    case IOValueType::DATA: {
        // Null data leaves all the texts invalid, but the code after the switch still runs: the
        // current value is updated, and a received null still makes a history entry.
        if (value.isNull() || value.toByteArray().isNull())
            break;
        const QByteArray bytes = value.toByteArray();
        QString text;
        switch (_currentValue->selectedDataDecoderType()) {
        case DataDecoderType::TEXT:
            text = _textDecoding(bytes);
            break;
        case DataDecoderType::PROTOBUF:
            text = _protobufDecoding(bytes);
            break;
        case DataDecoderType::ZMSG:
            text = _zmsgDecoding(bytes);
            break;
        // BINARY is handled here, as is a decoder value without a case of its own.
        default:
            text = _binaryDecoding(bytes);
            break;
        }
        bound(text, text.trimmed());
        // Counts the raw bytes and not the decoded characters. Data that is empty but not null
        // gets no prefix.
        if (!bytes.isEmpty())
            prefix = tr("%1 bytes").arg(bytes.size());
        break;
    }
    default:
        break;
    }
    // Taken once so that the current value and its history entry carry the same arrival time. It
    // stays a null QDateTime when nothing new arrived.
    const QDateTime arrival = received ? QDateTime::currentDateTime() : QDateTime();
    _currentValue->update(_valueType, full, displayCopy, prefix, arrival, _input->currentTimestamp());
    if (received)
        _createHistoryEntry(historyValue, historyDisplay, arrival, _input->currentTimestamp());
    _setHasValue(true);
}

// Appends one entry after removing as many of the oldest as the two history limits require.
// Entries are appended at the end, so index 0 is the oldest. The character total counts each
// entry's value, not its display copy.
void ObserverController::_createHistoryEntry(const QVariant& value, const QVariant& displayCopy, const QDateTime& arrival,
                                             qint64 timestamp)
{
    auto* entry = new ObservedValue(_valueType, value, displayCopy, arrival, timestamp);
    const qint64 length = value.toString().size();
    qint64 total = _currentHistoryLength;
    const qsizetype count = _history.count();
    if (count > 0 && (total + length > HISTORY_MAXIMUM_CHARACTERS || count >= HISTORY_MAXIMUM_ENTRIES)) {
        const QList<ObservedValue*> entries = _history.toList();
        qsizetype taken = 0;
        // Removes entries until the new one fits both limits. At 15000 entries one goes, leaving
        // 14999 plus the new one. With 1048000 characters stored and 1000 arriving, entries go
        // until at least 424 characters are freed. The new entry is added even if the list is
        // emptied.
        while (taken < count && (total + length > HISTORY_MAXIMUM_CHARACTERS || count - taken > HISTORY_MAXIMUM_ENTRIES - 1)) {
            // Must measure an entry exactly as it was measured when added, or the running total
            // drifts from what the list holds.
            total -= entries.at(taken)->value().toString().size();
            ++taken;
        }
        _history.deleteNItems(0, taken);
    }
    _history.appendRow(entry);
    // The length is published after the row is in the model, and valueReceived comes last, so its
    // receivers find both up to date.
    _setHistoryLength(total + length);
    Q_EMIT valueReceived();
}

// A type change without a link is ignored, which leaves the last value on show under its own type.
// With a link, the old value is cleared before the new type is set, so it is not presented as that
// type. The history stays, as each entry was created with its own type.
void ObserverController::_onInputResolvedValueTypeChanged()
{
    if (!_input || !_input->hasLinks())
        return;
    clearValue();
    _setValueType(_input->resolvedValueType());
}

// Undoes what _onInputHasLinksChanged set up. The connections go first, so the former IO and its
// detailed type can no longer trigger a refresh. Each signal is sent only if its pointer was still
// set.
void ObserverController::_forgetObservedSource()
{
    for (const auto& connection : std::as_const(_observedConnections))
        disconnect(connection);
    _observedConnections.clear();
    _setObservedDetailedType(nullptr);
    if (_observedIo) {
        _observedIo = nullptr;
        Q_EMIT observedIoChanged();
    }
    if (_observedSource) {
        _observedSource = nullptr;
        Q_EMIT observedSourceChanged();
    }
    if (_observedSourceIO) {
        _observedSourceIO = nullptr;
        Q_EMIT observedSourceIOChanged();
    }
}

void ObserverController::_setObservedDetailedType(DetailedType* type)
{
    if (type == _observedIODetailedType)
        return;
    // The old type's connections are dropped before the new ones are made; otherwise edits to a
    // type no longer observed would still change the decoder.
    for (const auto& connection : std::as_const(_detailedTypeConnections))
        disconnect(connection);
    _detailedTypeConnections.clear();
    _observedIODetailedType = type;
    if (type) {
        _detailedTypeConnections
            << connect(type, &DetailedType::nameChanged, this, &ObserverController::_refreshObservedDetailedType)
            << connect(type, &DetailedType::categoryChanged, this, &ObserverController::_refreshObservedDetailedType)
            << connect(type, &DetailedType::specificationChanged, this, &ObserverController::_refreshObservedDetailedType);
    }
    Q_EMIT observedIODetailedTypeChanged();
}

// Starts afresh on a new link: forgets the former source, clears value and history, takes over the
// resolved type and finds the other end of the link.
void ObserverController::_onInputHasLinksChanged()
{
    _forgetObservedSource();
    SystemView* view = instanceSystemView();
    if (_input && _input->hasLinks() && view) {
        clearValue();
        clearHistory();
        _setValueType(_input->resolvedValueType());
        const QList<SystemViewLink*> links = view->getLinksForInstanceIO(_input);
        // The input keeps one link; should the view report several, the first one is observed.
        if (SystemViewLink* link = links.value(0)) {
            // The input may be at either end of the link, so the observed side is whichever end is
            // not the input.
            const bool inputIsDestination = link->destinationIO() == _input;
            _observedSourceIO = inputIsDestination ? link->sourceIO() : link->destinationIO();
            Q_EMIT observedSourceIOChanged();
            // The cast gives null when the other end is not a SystemViewIO. Source and source IO
            // are still recorded then, but there is no detailed type to choose a decoder by.
            if (auto* systemViewIO = qobject_cast<SystemViewIO*>(_observedSourceIO.data()); systemViewIO && systemViewIO->io()) {
                _observedIo = systemViewIO->io();
                // Covers the IO being given another detailed type; edits inside the same type are
                // followed by _setObservedDetailedType.
                _observedConnections << connect(_observedIo, &IO::detailedTypeChanged, this,
                                                &ObserverController::_observedDetailedTypeChanged);
                Q_EMIT observedIoChanged();
                _setObservedDetailedType(_observedIo->detailedType());
            }
            _observedSource = inputIsDestination ? link->source() : link->destination();
            if (_observedSource)
                Q_EMIT observedSourceChanged();
        }
        // Called here directly because setting the pointers does not itself choose a decoder.
        // Without a detailed type it withdraws the protobuf choice.
        _refreshObservedDetailedType();
    } else if (!_hasValue) {
        _setValueType(IOValueType::UNKNOWN);
        _refreshObservedDetailedType();
    }
}

IO* ObserverController::observedIo() const
{
    return _observedIo;
}

void ObserverController::_observedDetailedTypeChanged()
{
    _setObservedDetailedType(_observedIo ? _observedIo->detailedType() : nullptr);
    _refreshObservedDetailedType();
}

// Brings the decoder choices in line with the observed detailed type. JSON and XML select a string
// decoder, PROTOBUF and ZEROMQ a data decoder, and other categories leave the selection alone.
void ObserverController::_refreshObservedDetailedType()
{
    DetailedType* type = _observedIODetailedType;
    if (!type) {
        if (_availableDataDecoderTypes.containsEnumValue(DataDecoderType::PROTOBUF))
            _availableDataDecoderTypes.removeEnumValue(DataDecoderType::PROTOBUF);
        // PROTOBUF has just been taken out of the model, so a selection of it falls back to the
        // default.
        if (_currentValue->selectedDataDecoderType() == DataDecoderType::PROTOBUF)
            updateSelectedDataDecoderType(OBSERVER_DEFAULT_DATADECODERTYPE);
        setavailableMessageTypes({});
        _setProtobufParsingError(false);
        return;
    }
    if (type->category() == DetailedTypeCategory::PROTOBUF) {
        // PROTOBUF enters the model before it is selected, and the check keeps repeated refreshes
        // from adding it twice.
        if (!_availableDataDecoderTypes.containsEnumValue(DataDecoderType::PROTOBUF))
            _availableDataDecoderTypes.appendEnumValue(DataDecoderType::PROTOBUF);
        updateSelectedDataDecoderType(DataDecoderType::PROTOBUF);
        // Message name and specification come from the detailed type itself here, not from a
        // .proto file the user picked.
        setselectedProtobufMessageType(type->name());
        setselectedProtobufFileContent(type->specification());
        return;
    }
    if (_availableDataDecoderTypes.containsEnumValue(DataDecoderType::PROTOBUF))
        _availableDataDecoderTypes.removeEnumValue(DataDecoderType::PROTOBUF);
    switch (type->category()) {
    case DetailedTypeCategory::JSON:
        updateSelectedStringDecoderType(StringDecoderType::JSON);
        break;
    case DetailedTypeCategory::XML:
        updateSelectedStringDecoderType(StringDecoderType::XML);
        break;
    case DetailedTypeCategory::ZEROMQ:
        updateSelectedDataDecoderType(DataDecoderType::ZMSG);
        break;
    default:
        break;
    }
}

// Saves the whole exported state as one undoable step, so callers must assign their member before
// calling this.
void ObserverController::_saveSettings()
{
    if (instance())
        saveData(exportData(), SavePropertyMode::UNDOABLE);
}

// Saves the current state with one key replaced and leaves the member as it is. The member and its
// signal change in updateFromData, when the data is read back.
void ObserverController::_saveWith(const QString& key, bool value)
{
    if (!instance())
        return;
    QJsonObject data = exportData();
    data.insert(key, value);
    saveData(data, SavePropertyMode::UNDOABLE);
}

// The early return matters when a refresh asks for the decoder already selected: no undoable save
// is made and nothing is decoded again.
void ObserverController::updateSelectedDataDecoderType(DataDecoderType::Value value)
{
    if (value == _currentValue->selectedDataDecoderType())
        return;
    _currentValue->setselectedDataDecoderType(value);
    _saveSettings();
    if (_valueType == IOValueType::DATA && _currentValue->value().isValid())
        _updateValue(false);
}

void ObserverController::updateSelectedStringDecoderType(StringDecoderType::Value value)
{
    if (value == _currentValue->selectedStringDecoderType())
        return;
    _currentValue->setselectedStringDecoderType(value);
    _saveSettings();
    // With another value type on show the choice is just stored, and applies once a string
    // arrives.
    if (_valueType == IOValueType::STRING && _currentValue->value().isValid())
        _updateValue(false);
}

void ObserverController::setselectedProtobufMessageType(const QString& type)
{
    if (type == _selectedProtobufMessageType)
        return;
    _selectedProtobufMessageType = type;
    _saveSettings();
    if (_currentValue->value().isValid())
        _updateValue(false);
    Q_EMIT selectedProtobufMessageTypeChanged();
}

void ObserverController::setselectedProtobufFile(const QString& path)
{
    if (path == _selectedProtobufFile)
        return;
    _selectedProtobufFile = path;
    _saveSettings();
    Q_EMIT selectedProtobufFileChanged();
    _selectedProtobufMessageType.clear();
    if (path.isEmpty())
        setavailableMessageTypes({});
    else
        _updateAvailableMessageTypes();
}

void ObserverController::setselectedProtobufFileContent(const QString& content)
{
    if (content == _selectedProtobufFileContent)
        return;
    _selectedProtobufFileContent = content;
    Q_EMIT selectedProtobufFileContentChanged();
}

void ObserverController::_updateAvailableMessageTypes()
{
    // Starts as false, so the flag passed on is defined even if the wrapper does not write to it.
    bool error = false;
    setavailableMessageTypes(ProtobufWrapper::listAvailableMessageTypes(_selectedProtobufFile, &error));
    _setProtobufParsingError(error);
}

void ObserverController::setavailableMessageTypes(const QStringList& types)
{
    if (types == _availableMessageTypes)
        return;
    _availableMessageTypes = types;
    Q_EMIT availableMessageTypesChanged();
}

void ObserverController::browseForProtoFile()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Opens in the folder of the selected file while that file exists, otherwise in the documents
    // folder.
    if (!_selectedProtobufFile.isEmpty() && QFileInfo::exists(_selectedProtobufFile))
        folder = QFileInfo(_selectedProtobufFile).absolutePath();
    const QString path = QFileDialog::getOpenFileName(nullptr, tr(".proto file"), folder, tr("*.proto"));
    // A cancelled dialog returns an empty path, which must not replace the current selection.
    if (!path.isEmpty())
        setselectedProtobufFile(path);
}

// Resets the impulsion count and passes an invalid QVariant, so the value().isValid() tests
// elsewhere find nothing to decode again. The type is kept while the input is linked and falls to
// UNKNOWN otherwise. The history is not touched.
void ObserverController::clearValue()
{
    _impulsionCount = 0;
    _setHasValue(false);
    _currentValue->update(_valueType, QVariant(), QVariant(), QString(), QDateTime(), SystemViewBaseIO::NO_TIMESTAMP);
    if (!_input || !_input->hasLinks())
        _setValueType(IOValueType::UNKNOWN);
}

void ObserverController::clearHistory()
{
    _history.deleteAllItems();
    // The total has to be reset with the list; a stale one would make _createHistoryEntry evict
    // too early.
    _setHistoryLength(0);
}

void ObserverController::copyToClipboard()
{
    // Takes value() and not the shortened display copy.
    ArbeloUtils::instance()->copyTextToClipboard(_currentValue->value().toString());
}

void ObserverController::updateMostRecentFirst(bool value)
{
    if (value != _mostRecentFirst)
        _saveWith(OBSERVER_KEY_MOST_RECENT_FIRST, value);
}

void ObserverController::updateShowTimestamps(bool value)
{
    if (value != _showTimestamps)
        _saveWith(OBSERVER_KEY_SHOW_TIMESTAMPS, value);
}

// Decoders are stored by key, which updateFromData turns back with enumFromKey. The protobuf file
// content is not stored, because it is supplied by the observed detailed type.
QJsonObject ObserverController::exportData() const
{
    return {{OBSERVER_KEY_STRING_DECODER, StringDecoderType::instance()->enumToKey(_currentValue->selectedStringDecoderType())},
            {OBSERVER_KEY_DATA_DECODER, DataDecoderType::instance()->enumToKey(_currentValue->selectedDataDecoderType())},
            {OBSERVER_KEY_PROTO_FILE, _selectedProtobufFile},
            {OBSERVER_KEY_MESSAGE_TYPE, _selectedProtobufMessageType},
            {OBSERVER_KEY_MOST_RECENT_FIRST, _mostRecentFirst},
            {OBSERVER_KEY_SHOW_TIMESTAMPS, _showTimestamps}};
}

void ObserverController::updateFromData(const QJsonObject& data, bool settingUp)
{
    Q_UNUSED(settingUp)
    const QJsonValue mostRecent = data.value(OBSERVER_KEY_MOST_RECENT_FIRST);
    // A missing or non-boolean entry counts as true, the member's initial value; the timestamps
    // setting below follows the same rule.
    const bool newMostRecent = mostRecent.isBool() ? mostRecent.toBool() : true;
    if (newMostRecent != _mostRecentFirst) {
        _mostRecentFirst = newMostRecent;
        Q_EMIT mostRecentFirstChanged();
    }
    const QJsonValue timestamps = data.value(OBSERVER_KEY_SHOW_TIMESTAMPS);
    const bool newTimestamps = timestamps.isBool() ? timestamps.toBool() : true;
    if (newTimestamps != _showTimestamps) {
        _showTimestamps = newTimestamps;
        Q_EMIT showTimestampsChanged();
    }
    bool dataSettingApplied = false;
    if (data.contains(OBSERVER_KEY_DATA_DECODER)) {
        bool ok = false;
        const int value = DataDecoderType::instance()->enumFromKey(data.value(OBSERVER_KEY_DATA_DECODER).toString(), &ok);
        // An unknown key leaves the current decoder selected.
        if (ok)
            updateSelectedDataDecoderType(DataDecoderType::Value(value));
        dataSettingApplied = true;
    }
    if (data.contains(OBSERVER_KEY_PROTO_FILE)) {
        // Assigned directly, since setselectedProtobufFile would save again and clear the message
        // type while data is being loaded.
        _selectedProtobufFile = data.value(OBSERVER_KEY_PROTO_FILE).toString();
        Q_EMIT selectedProtobufFileChanged();
        if (_selectedProtobufFile.isEmpty())
            setavailableMessageTypes({});
        else
            _updateAvailableMessageTypes();
    }
    if (data.contains(OBSERVER_KEY_MESSAGE_TYPE)) {
        const QString type = data.value(OBSERVER_KEY_MESSAGE_TYPE).toString();
        // Depends on the file having been handled above: a message type is accepted only if it is
        // in the list just read.
        if (_availableMessageTypes.contains(type)) {
            _selectedProtobufMessageType = type;
            Q_EMIT selectedProtobufMessageTypeChanged();
            dataSettingApplied = true;
        }
    }
    const bool stringPresent = data.contains(OBSERVER_KEY_STRING_DECODER);
    if (stringPresent) {
        bool ok = false;
        const int value = StringDecoderType::instance()->enumFromKey(data.value(OBSERVER_KEY_STRING_DECODER).toString(), &ok);
        if (ok)
            updateSelectedStringDecoderType(StringDecoderType::Value(value));
    }
    // Decodes the value on show again if a setting for its type was in the data. This also covers
    // a new message type with an unchanged decoder, where the decoder setter returns early.
    if (_currentValue->value().isValid()
        && ((_valueType == IOValueType::DATA && dataSettingApplied) || (_valueType == IOValueType::STRING && stringPresent)))
        _updateValue(false);
    // The instance keeps every setting, so that undoing the first edit finds the one before it.
    if (instance() && instanceData() != exportData())
        saveData(exportData(), SavePropertyMode::NOT_UNDOABLE_SILENT);
}

QString ObserverController::shownText(const QString& text, int textFormat) const
{
    // The item's formats: TextEdit.PlainText 0, RichText 1, MarkdownText 3 (as Qt::TextFormat).
    return OutsideResources::withoutOutsideResources(text, Qt::TextFormat(textFormat));
}

QString ObserverController::tooltipText(const QString& text) const
{
    return ToolCommon::asShownCharacters(text);
}
