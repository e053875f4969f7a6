// Automatic observation inputs: one input of the editor's agent per watched output of a running
// agent, mapped onto that output; each value received is shown by the output's view IO.
#include <QDebug>

#include "document/system/systemview.h"
#include "document/system/systemviewbaseio.h"
#include "document/system/systemviewbaseinstance.h"
#include "document/systemdocument.h"
#include "document/systemdocumenthandler.h"
#include "global/ruvideviinterface.h"

// Creates, retypes and removes the inputs through which the editor watches agents' outputs, and
// delivers the values they receive to the current system view. The string built here, such as
// "u1.temperature" for instance "u1", names the library input and is also the key of
// _observedOutputs. _classIndex lists these names under each instance uuid, so both containers
// must change together. An incoming value is copied on the network thread, queued, and matched to
// its record by that name on the GUI thread.
QString RuvideviInterface::_buildAutoInputName(const QString& classInstanceUuid, const QString& outputName)
{
    return QStringLiteral("%1.%2").arg(classInstanceUuid, outputName);
}

omb_io_value_type_t RuvideviInterface::_libraryValueType(IOValueType::Value type)
{
    // The cast keeps the number, so both enumerations must number the types from UNKNOWN to DATA
    // alike. Values outside that range become OMB_UNKNOWN_T.
    if (type >= IOValueType::UNKNOWN && type <= IOValueType::DATA)
        return static_cast<omb_io_value_type_t>(type);
    return OMB_UNKNOWN_T;
}

RuvideviInterface::ObservedSystemViewAgentOutput RuvideviInterface::getObservedSystemAgentOutput(
    const QString& inputName) const
{
    // An unknown name gives a default record instead of an error; its empty classInstanceUuid is
    // the sign that nothing was found.
    return _observedOutputs.value(inputName);
}

void RuvideviInterface::mapToSystemAgentOutput(const QString& classInstanceUuid, const QString& agentName,
                                               const QString& outputName, IOValueType::Value outputType)
{
    Q_ASSERT(!classInstanceUuid.isEmpty() && !agentName.isEmpty() && !outputName.isEmpty());
    const QString name = _buildAutoInputName(classInstanceUuid, outputName);
    // Asking again for an output already watched changes nothing, even with another type;
    // updateSystemAgentOutputType handles that case.
    if (_observedOutputs.contains(name))
        return;
    const ObservedSystemViewAgentOutput record{classInstanceUuid, agentName, outputName, outputType};
    const QByteArray input = name.toUtf8();
    // The input must exist before it can be observed or mapped, and the observer is attached
    // before the mapping so that it is in place when values start to arrive. The record may be
    // stored last because values are handled later, from the GUI thread's queue.
    omb_input_create(input.constData(), _libraryValueType(outputType), nullptr, 0);
    omb_observe_input(input.constData(), &RuvideviInterface::observeInputCallback, this);
    omb_mapping_add(input.constData(), agentName.toUtf8().constData(), outputName.toUtf8().constData());
    _observedOutputs.insert(name, record);
    _classIndex.insert(classInstanceUuid, name);
}

void RuvideviInterface::updateSystemAgentOutputType(const QString& classInstanceUuid, const QString& agentName,
                                                    const QString& outputName, IOValueType::Value outputType)
{
    Q_ASSERT(!classInstanceUuid.isEmpty() && !agentName.isEmpty() && !outputName.isEmpty());
    const QString name = _buildAutoInputName(classInstanceUuid, outputName);
    auto found = _observedOutputs.find(name);
    if (found == _observedOutputs.end()) {
        qWarning() << "Arbelo input" << name << "doesn't exist";
        return;
    }
    if (found->outputType == outputType)
        return;
    found->outputType = outputType;
    const QByteArray input = name.toUtf8();
    // The type is given when the input is created, so changing it means removing the input and
    // creating it again under the same name, then attaching the observer and the mapping to the
    // new one. As the name stays the same, _classIndex needs no change.
    omb_input_remove(input.constData());
    omb_input_create(input.constData(), _libraryValueType(outputType), nullptr, 0);
    omb_observe_input(input.constData(), &RuvideviInterface::observeInputCallback, this);
    omb_mapping_add(input.constData(), agentName.toUtf8().constData(), outputName.toUtf8().constData());
}

// Touches only the library: the callers remove the record and the index entry themselves. The
// mapping goes first, while the input it refers to still exists.
void RuvideviInterface::_removeAutoInputAndMappings(const ObservedSystemViewAgentOutput& record)
{
    const QByteArray input = _buildAutoInputName(record.classInstanceUuid, record.outputName).toUtf8();
    omb_mapping_remove_with_name(input.constData(), record.agentName.toUtf8().constData(),
                                 record.outputName.toUtf8().constData());
    omb_input_remove(input.constData());
}

void RuvideviInterface::removeAllAutoInputsAndMappings()
{
    for (const ObservedSystemViewAgentOutput& record : std::as_const(_observedOutputs))
        _removeAutoInputAndMappings(record);
    // Values still queued for these inputs find no record when they arrive, and are dropped with a
    // warning.
    _observedOutputs.clear();
    _classIndex.clear();
}

void RuvideviInterface::removeAutoInputsAndMappingsForClassUuid(const QString& uuid)
{
    if (uuid.isEmpty())
        return;
    // One instance may have several watched outputs: with "x" and "y" on "u1", this gives "u1.x"
    // and "u1.y". The list is separate from the index, which is cleared for this uuid after the
    // loop.
    const QList<QString> names = _classIndex.values(uuid);
    for (const QString& name : names) {
        auto found = _observedOutputs.find(name);
        if (found == _observedOutputs.end())
            continue;
        // The record is used before the erase, which would leave the reference dangling.
        _removeAutoInputAndMappings(found.value());
        _observedOutputs.erase(found);
    }
    _classIndex.remove(uuid);
}

// Network thread: the value is valid only during the call, and the records and the document
// belong to the GUI thread. The bytes and the publication's timestamp are copied here; the
// record, the view and its IO are looked up on the GUI thread when the copy arrives there.
void RuvideviInterface::observeInputCallback(omb_io_type_t, const char* inputName, omb_io_value_type_t valueType,
                                             void* value, size_t size, void* user)
{
    Q_ASSERT(user);
    auto* self = static_cast<RuvideviInterface*>(user);
    const qint64 timestamp = omb_rt_get_current_timestamp();
    const QByteArray bytes =
        value && size > 0 ? QByteArray(static_cast<const char*>(value), qsizetype(size)) : QByteArray();
    const QString name = QString::fromUtf8(inputName ? inputName : "");
    const int type = int(valueType);
    // Passing self as the context object runs the lambda in its thread, and Qt discards the call
    // if the object is destroyed first. The lambda holds its own copies, so nothing points to the
    // library's buffer.
    QMetaObject::invokeMethod(
        self, [self, name, type, bytes, timestamp]() { self->_onObservedInputValue(name, type, bytes, timestamp); },
        Qt::QueuedConnection);
}

void RuvideviInterface::_onObservedInputValue(const QString& inputName, int valueType, const QByteArray& value,
                                              qint64 timestamp)
{
    SystemDocument* document = SystemDocumentHandler::instance()->document();
    // With no document or no view open there is nowhere to show the value, so it is dropped
    // without a warning.
    SystemView* view = document ? document->currentSystemView() : nullptr;
    if (!view)
        return;
    const ObservedSystemViewAgentOutput record = _observedOutputs.value(inputName);
    if (record.classInstanceUuid.isEmpty()) {
        qWarning() << "Input" << inputName << "does not correspond to any of the inputs created by Arbelo to observe agents";
        return;
    }
    // The instance is looked up anew for each value, since it may have left the view, or another
    // view may have become current, while the value was queued.
    SystemViewBaseInstance* instance = view->getInstanceByUuid(record.classInstanceUuid);
    if (!instance) {
        qWarning() << "No agent named" << inputName << "in system view" << view->name();
        return;
    }
    SystemViewBaseIO* io = instance->getIO(SystemViewIOSubType::OUTPUT, record.outputName, false);
    if (!io) {
        qWarning() << "Agent" << inputName << "does not have an output named" << record.outputName;
        return;
    }
    // Values that nothing in the editor consumes are not converted: only the activity shows.
    if (view->needToPropagateValueToIO(io)) {
        // An empty QByteArray still returns a non-null pointer, so a value without data is passed
        // explicitly as null with size 0.
        const QVariant converted = SystemViewBaseIO::ioValueToQVariant(
            static_cast<omb_io_value_type_t>(valueType), value.isEmpty() ? nullptr : value.constData(),
            size_t(value.size()));
        io->write(converted, timestamp);
    } else {
        io->emitWrittenSignal();
    }
}
