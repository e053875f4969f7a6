/*
 * Interprets dropped JSON payloads: handleMimeData() parses one and emits a creation signal or an
 * error message, and parentGroupFilterForMimeData() looks into the same JSON to pick a group
 * filter. Both check the format list through canHandleMimeData(), then try the single-instance
 * type before the type for several, so data that carries both is taken as a single instance. The
 * manager keeps no state between calls; only the filter depends on the open document, whose
 * library it searches for the named classes.
 */
#include "dragndrop/dragndropmanager.h"

#include <QJsonDocument>
#include <QMimeData>

#include "document/system/class.h"
#include "document/system/library.h"
#include "document/systemdocument.h"
#include "document/systemdocumenthandler.h"
#include "dragndrop/dragndroputils.h"

namespace {

// The bytes of the data under the MIME type, written as it is.
bool droppedPayloadOfType(const QMimeData* mimeData, const QString& mimeType, QByteArray& bytes)
{
    if (!mimeData->hasFormat(mimeType))
        return false;
    bytes = mimeData->data(mimeType);
    return true;
}

QString unsupportedFormatsMessage(const QMimeData* mimeData)
{
    return DragNDropManager::tr("Unsupported formats: %1").arg(mimeData->formats().join(QStringLiteral(", ")));
}

QString compactDroppedJson(const QJsonDocument& json)
{
    return QString::fromUtf8(json.toJson(QJsonDocument::Compact));
}

// False for a value that is no string, which includes the undefined value QJsonObject returns for
// a missing key, so entries that name a tool instead of a class drop out here. The UUID is trimmed
// before the lookup, and a class the library does not find counts as no agent.
bool namesAgentClassInLibrary(const QJsonValue& classValue, const Library* library)
{
    if (!classValue.isString())
        return false;
    const Class* aClass = library->getClassWithUUID(classValue.toString().trimmed());
    return aClass != nullptr && aClass->instanceIsAgentByDefault();
}

} // namespace

DragNDropManager::DragNDropManager(QObject* parent)
    : QObject(parent)
{
}

const QSet<QString>& DragNDropManager::supportedMimeTypes()
{
    // Built on the first call and not during static initialisation, because the strings it copies
    // are defined in another source file and C++ does not fix the order between files.
    static const QSet<QString> s_types = {DragNDropUtils::SYSTEMVIEW_INSTANCE_MIMETYPE,
                                          DragNDropUtils::SYSTEMVIEW_INSTANCES_MIMETYPE};
    return s_types;
}

bool DragNDropManager::_isSupportedMimeType(const QString& format)
{
    // The set is searched with the lower-cased format, so its own entries must be written in lower
    // case, as both are; an entry with a capital letter would never match.
    return supportedMimeTypes().contains(format.toLower());
}

bool DragNDropManager::_containsSupportedMimeTypes(const QStringList& formats)
{
    for (const QString& format : formats) {
        if (_isSupportedMimeType(format))
            return true;
    }
    return false;
}

bool DragNDropManager::canHandleMimeData(const QMimeData* mimeData) const
{
    return mimeData != nullptr && _containsSupportedMimeTypes(mimeData->formats());
}

void DragNDropManager::handleMimeData(const QMimeData* mimeData, double x, double y)
{
    // Null data ends without a signal: there are no formats to name in a message.
    if (mimeData == nullptr)
        return;
    if (!canHandleMimeData(mimeData)) {
        Q_EMIT mimeDataNotHandled(unsupportedFormatsMessage(mimeData));
        return;
    }
    QByteArray bytes;
    // The root must be an object here, and its keys choose the signal, 'class' before 'tool'. For
    // example {"class":"c1","tool":"t1"} emits createClassInstance, while {"class":5,"tool":"t1"}
    // is refused without trying the tool.
    if (droppedPayloadOfType(mimeData, DragNDropUtils::SYSTEMVIEW_INSTANCE_MIMETYPE, bytes)) {
        QJsonParseError error;
        const QJsonDocument json = QJsonDocument::fromJson(bytes, &error);
        if (error.error != QJsonParseError::NoError) {
            Q_EMIT mimeDataNotHandled(tr("JSON parsing failed: %1").arg(error.errorString()));
            return;
        }
        if (!json.isObject()) {
            Q_EMIT mimeDataNotHandled(tr("JSON root must be an object"));
            return;
        }
        const QJsonObject object = json.object();
        if (object.contains(DragNDropUtils::SYSTEMVIEW_INSTANCE_KEY_CLASS)) {
            const QJsonValue classValue = object.value(DragNDropUtils::SYSTEMVIEW_INSTANCE_KEY_CLASS);
            if (!classValue.isString()) {
                Q_EMIT mimeDataNotHandled(tr("Invalid JSON to create a systemview class instance: %1").arg(compactDroppedJson(json)));
                return;
            }
            // Tested trimmed, emitted as it was written.
            const QString classUuid = classValue.toString();
            if (classUuid.trimmed().isEmpty()) {
                Q_EMIT mimeDataNotHandled(tr("Can not create a systemview class instance: 'class' is empty"));
                return;
            }
            // The name is optional: it stays empty when the key is missing, and a value of another
            // type costs a warning but not the drop.
            QString name;
            if (object.contains(DragNDropUtils::SYSTEMVIEW_INSTANCE_KEY_NAME)) {
                const QJsonValue nameValue = object.value(DragNDropUtils::SYSTEMVIEW_INSTANCE_KEY_NAME);
                if (nameValue.isString())
                    name = nameValue.toString();
                else
                    qWarning().noquote() << "'name' must be a a string. JSON=" << compactDroppedJson(json);
            }
            Q_EMIT createClassInstance(x, y, classUuid, name);
            return;
        }
        if (object.contains(DragNDropUtils::SYSTEMVIEW_INSTANCE_KEY_TOOL)) {
            const QJsonValue toolValue = object.value(DragNDropUtils::SYSTEMVIEW_INSTANCE_KEY_TOOL);
            if (!toolValue.isString()) {
                Q_EMIT mimeDataNotHandled(tr("Invalid JSON to create a systemview tool instance: %1").arg(compactDroppedJson(json)));
                return;
            }
            // The tool UUID goes out trimmed, unlike the class UUID above: " t1 " is emitted as
            // "t1".
            const QString toolUuid = toolValue.toString().trimmed();
            if (toolUuid.isEmpty()) {
                Q_EMIT mimeDataNotHandled(tr("Can not create a systemview tool instance: 'tool' is empty"));
                return;
            }
            // Receivers get an empty object when 'data' is missing or is no object, so the two
            // cases look the same to them.
            QJsonObject data;
            if (object.contains(DragNDropUtils::SYSTEMVIEW_INSTANCE_KEY_DATA)) {
                const QJsonValue dataValue = object.value(DragNDropUtils::SYSTEMVIEW_INSTANCE_KEY_DATA);
                if (dataValue.isObject())
                    data = dataValue.toObject();
                else
                    qWarning().noquote() << "'data' must be an object. JSON=" << compactDroppedJson(json);
            }
            Q_EMIT createToolInstance(x, y, toolUuid, data);
            return;
        }
        Q_EMIT mimeDataNotHandled(tr("Unsupported JSON to create a systemview instance: %1").arg(compactDroppedJson(json)));
        return;
    }
    // Reached only without the single-instance type, since every path of the branch above returns.
    if (droppedPayloadOfType(mimeData, DragNDropUtils::SYSTEMVIEW_INSTANCES_MIMETYPE, bytes)) {
        QJsonParseError error;
        const QJsonDocument json = QJsonDocument::fromJson(bytes, &error);
        if (error.error != QJsonParseError::NoError) {
            Q_EMIT mimeDataNotHandled(tr("JSON parsing failed: %1").arg(error.errorString()));
            return;
        }
        if (!json.isArray()) {
            Q_EMIT mimeDataNotHandled(tr("JSON root must be an array"));
            return;
        }
        const QJsonArray array = json.array();
        // Only the root is tested; the elements go out as they came, so a receiver of
        // createInstances has to check each one itself.
        if (!array.isEmpty())
            Q_EMIT createInstances(x, y, array);
        return;
    }
    // A supported type written in another letter case only: the payload is read under neither, and
    // the drop is refused like one of an unsupported format.
    Q_EMIT mimeDataNotHandled(unsupportedFormatsMessage(mimeData));
}

SystemViewParentGroupFilter::Value DragNDropManager::parentGroupFilterForMimeData(const QMimeData* mimeData) const
{
    SystemDocument* document = SystemDocumentHandler::instance()->document();
    // Without an open document there is no library to tell agent classes from others, so the
    // answer falls back to DEFAULT.
    if (mimeData == nullptr || document == nullptr || !canHandleMimeData(mimeData))
        return SystemViewParentGroupFilter::DEFAULT;
    const Library* library = document->library();
    if (library == nullptr)
        return SystemViewParentGroupFilter::DEFAULT;
    QByteArray bytes;
    if (droppedPayloadOfType(mimeData, DragNDropUtils::SYSTEMVIEW_INSTANCE_MIMETYPE, bytes)) {
        // Broken JSON gives a null document, for which isObject() is false, so it ends in DEFAULT;
        // reporting the parse error is left to handleMimeData().
        const QJsonDocument json = QJsonDocument::fromJson(bytes);
        if (json.isObject() && namesAgentClassInLibrary(json.object().value(DragNDropUtils::SYSTEMVIEW_INSTANCE_KEY_CLASS), library))
            return SystemViewParentGroupFilter::ADD_AGENT_INSTANCE;
        return SystemViewParentGroupFilter::DEFAULT;
    }
    if (droppedPayloadOfType(mimeData, DragNDropUtils::SYSTEMVIEW_INSTANCES_MIMETYPE, bytes)) {
        const QJsonDocument json = QJsonDocument::fromJson(bytes);
        const QJsonArray array = json.array();
        // One agent class is enough: with three elements of which the second names an agent, the
        // loop ends at the second. A root that is no array was turned into an empty array above,
        // so it leads to DEFAULT.
        for (const QJsonValue& element : array) {
            if (element.isObject()
                && namesAgentClassInLibrary(element.toObject().value(DragNDropUtils::SYSTEMVIEW_INSTANCE_KEY_CLASS), library))
                return SystemViewParentGroupFilter::ADD_AGENT_INSTANCE;
        }
    }
    return SystemViewParentGroupFilter::DEFAULT;
}
