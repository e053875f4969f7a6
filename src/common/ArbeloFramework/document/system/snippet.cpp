/*
 * Turns snippets into JSON or XML and back, and decides when two of them, or a snippet and tool
 * data, belong together. Names pass through one cleaning rule in the constructor and the setter,
 * so a stored name is a cleaned one and comparisons can rely on that. The file reader for JSON
 * parses the text and hands the root object to the object reader, which applies the defaults; the
 * XML reader gathers its values token by token. The readers return a new object without a parent,
 * which the caller then owns, or null. Error lists are optional throughout.
 */
#include "document/system/snippet.h"

#include <QFile>
#include <QJSEngine>
#include <QJsonDocument>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <QtDebug>

#include "document/system/service.h"
#include "global/arbeloutils.h"
#include "utils/ZkUtils.h"

const QString Snippet::JSON_KEY_UUID = QStringLiteral("uuid");
const QString Snippet::JSON_KEY_NAME = QStringLiteral("name");
const QString Snippet::JSON_KEY_CODE = QStringLiteral("code");
const QString Snippet::DATA_KEY_SNIPPET = QStringLiteral("snippet");
const QString Snippet::DEFAULT_NAME = QStringLiteral("New snippet");

namespace {
const QString XML_TAG_SNIPPET = QStringLiteral("snippet");
const QString XML_ATTRIBUTE_SNIPPET_UUID = QStringLiteral("uuid");
const QString XML_ATTRIBUTE_SNIPPET_NAME = QStringLiteral("name");
const QString XML_TAG_CODE = QStringLiteral("code");
} // namespace

// The code is stored as given, while the name goes through setname so that it obeys the same
// cleaning as later renames.
Snippet::Snippet(const QString& uuid, const QString& name, const QString& code, bool isPredefined, QObject* parent)
    : QObject(parent)
    , _uuid(uuid)
    , _isPredefined(isPredefined)
    , _code(code)
{
    // Without this, a JavaScript engine that receives the parentless object from a method call
    // could take ownership and garbage collect it while C++ still holds the pointer.
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
    setname(name);
    // Filled once and for all: the uuid is const, so this reference cannot go stale, whatever
    // happens to the name or code.
    _data.insert(DATA_KEY_SNIPPET, uuid);
}

void Snippet::setname(const QString& name)
{
    // The comparison uses the cleaned text, so a request that differs from the current name only
    // by what cleaning removes changes nothing and emits nothing.
    const QString cleaned = cleanName(name);
    if (cleaned == _name)
        return;
    _name = cleaned;
    Q_EMIT nameChanged();
}

void Snippet::setcode(const QString& code)
{
    if (code == _code)
        return;
    _code = code;
    Q_EMIT codeChanged();
}

QString Snippet::cleanName(const QString& name)
{
    return ArbeloUtils::cleanSnippetName(name);
}

QString Snippet::basicExampleCode()
{
    static const QString code = QStringLiteral(
        "// My snippet\n"
        "let inputRun = Omb.createInput(\"run\", IOValueType.IMPULSION);\n"
        "let outputValue = Omb.createOutput(\"value\", IOValueType.STRING);\n"
        "\n"
        "inputRun.written.connect(function() {\n"
        "    log(\"Hello world\");\n"
        "    outputValue.write(\"Hello world\");\n"
        "});\n");
    return code;
}

// --- JSON ---------------------------------------------------------------------------------------

QJsonObject Snippet::exportToJson(bool withUuid) const
{
    QJsonObject json;
    // A form written without the uuid can be read back by fromJson only if the caller supplies
    // one; otherwise the reader rejects it.
    if (withUuid)
        json.insert(JSON_KEY_UUID, _uuid);
    json.insert(JSON_KEY_NAME, _name);
    json.insert(JSON_KEY_CODE, _code);
    return json;
}

bool Snippet::exportToJsonFile(const QString& filePath, bool withUuid) const
{
    QFile file(filePath);
    // Truncate drops the previous content, so a shorter export leaves no tail of an older, longer
    // one behind the JSON.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    file.write(QJsonDocument(exportToJson(withUuid)).toJson(QJsonDocument::Indented));
    file.close();
    return true;
}

// Only an empty object or the lack of a uuid is fatal. A bad name or bad code is reported and
// replaced, so a non-null result can come with errors.
Snippet* Snippet::fromJson(const QJsonObject& json, bool isPredefined, const QString& uuid,
                           QList<JsonDocumentError>* errors, const QString& path)
{
    if (json.isEmpty()) {
        if (errors)
            JsonPath::report(errors, QString::fromLatin1(JsonMessages::EMPTY_OBJECT).arg(path));
        return nullptr;
    }
    // The caller's uuid wins, and the one in the JSON is then not even looked at, so a malformed
    // value there goes unreported.
    QString snippetUuid = uuid;
    if (snippetUuid.isEmpty()) {
        const QString key = errors ? JsonPath::key(path, JSON_KEY_UUID) : QString();
        if (json.contains(JSON_KEY_UUID)) {
            // toString gives an empty string for a value of another type. {"uuid": 42} thus yields
            // two reports, the wrong type here and the ignored snippet below, while an absent key
            // yields only the second.
            snippetUuid = json.value(JSON_KEY_UUID).toString();
            if (snippetUuid.isEmpty() && errors)
                JsonPath::report(errors, QString::fromLatin1(JsonMessages::MUST_BE_A_STRING).arg(key));
        }
        if (snippetUuid.isEmpty()) {
            if (errors)
                JsonPath::report(errors, QStringLiteral("%1 can not be empty. Snippet is ignored").arg(key));
            return nullptr;
        }
    }
    QString name = s_readCleanedName(json, JSON_KEY_NAME, &Snippet::cleanName, errors,
                                     errors ? JsonPath::key(path, JSON_KEY_NAME) : QString());
    if (name.isEmpty()) {
        // The default is cleaned before it is reported, so the message shows the name the snippet
        // will really carry.
        name = cleanName(DEFAULT_NAME);
        if (errors)
            JsonPath::report(errors, QString::fromLatin1(JsonMessages::NO_NAME).arg(path, name));
    }
    // Stays empty when the key is absent, which is accepted silently, or when its value is not a
    // string, which is reported.
    QString code;
    if (json.contains(JSON_KEY_CODE)) {
        const QJsonValue value = json.value(JSON_KEY_CODE);
        if (value.isString())
            code = value.toString();
        else if (errors)
            JsonPath::report(errors, QStringLiteral("%1.%2 must be a string").arg(path, JSON_KEY_CODE));
    }
    return new Snippet(snippetUuid, name, code, isPredefined, nullptr);
}

Snippet* Snippet::fromJson(const QString& filePath, QStringList* errors, bool isPredefined, const QString& uuid)
{
    bool ok = false;
    QString errorText;
    const QByteArray content = ArbeloUtils::getContentOfUnsafeFile(filePath, &ok, &errorText);
    if (!ok) {
        if (errors)
            errors->append(QStringLiteral("Snippet: cannot open file %1, error=%2").arg(filePath, errorText));
        return nullptr;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(content, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        if (errors)
            errors->append(QStringLiteral("Snippet: failed to parse file: %1, error: %2").arg(filePath, parseError.errorString()));
        return nullptr;
    }
    // Valid JSON may have an array as root, such as [1, 2]. document.object() would then return an
    // empty object and the error would wrongly speak of an empty snippet.
    if (!document.isObject()) {
        if (errors)
            errors->append(QStringLiteral("Snippet: JSON root must be an object, file: %1").arg(filePath));
        return nullptr;
    }
    // The object reader reports structured errors, while this overload hands out plain text, hence
    // the temporary list. It is copied over even on success, since replaced names or code are
    // reported too.
    QList<JsonDocumentError> jsonErrors;
    Snippet* snippet = fromJson(document.object(), isPredefined, uuid, errors ? &jsonErrors : nullptr,
                                errors ? QStringLiteral("Snippet") : QString());
    if (errors) {
        for (const JsonDocumentError& error : std::as_const(jsonErrors))
            errors->append(error.message());
    }
    return snippet;
}

// --- XML ----------------------------------------------------------------------------------------

QByteArray Snippet::exportToXml(bool withUuid) const
{
    QByteArray bytes;
    QXmlStreamWriter writer(&bytes);
    writer.setAutoFormatting(true);
    writer.writeStartDocument();
    writer.writeStartElement(XML_TAG_SNIPPET);
    writer.writeAttribute(XML_ATTRIBUTE_SNIPPET_NAME, _name);
    if (withUuid)
        writer.writeAttribute(XML_ATTRIBUTE_SNIPPET_UUID, _uuid);
    writer.writeStartElement(XML_TAG_CODE);
    // CDATA keeps characters such as < and & of the script unescaped. The writer splits a "]]>"
    // inside the code over two sections, which fromXml joins again.
    writer.writeCDATA(_code);
    writer.writeEndElement();
    writer.writeEndElement();
    writer.writeEndDocument();
    return bytes;
}

bool Snippet::exportToXmlFile(const QString& filePath, bool withUuid) const
{
    QFile file(filePath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    file.write(exportToXml(withUuid));
    file.close();
    return true;
}

Snippet* Snippet::fromXml(const QString& filePath, QStringList* errors, bool isPredefined, const QString& uuid)
{
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly)) {
        if (errors)
            errors->append(tr("Snippet: cannot open file %1: %2").arg(filePath, file.errorString()));
        return nullptr;
    }
    // Starts from the caller's uuid; the attribute in the file only fills in when this is empty.
    QString snippetUuid = uuid;
    QString name;
    QString code;
    // True between the code tags. The indentation between elements also arrives as Characters
    // tokens and would end up in the script without this flag.
    bool inCode = false;
    QXmlStreamReader reader(&file);
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            if (reader.name() == XML_TAG_SNIPPET) {
                const QString fileUuid = _getXmlAttributeValueAsString(reader.attributes(), XML_ATTRIBUTE_SNIPPET_UUID);
                if (snippetUuid.isEmpty() && !fileUuid.isEmpty())
                    snippetUuid = fileUuid;
                name = _getXmlAttributeValueAsString(reader.attributes(), XML_ATTRIBUTE_SNIPPET_NAME);
                if (name.isEmpty()) {
                    if (errors)
                        errors->append(tr("Snippet: atttribute %1 in tag %2 is not defined or empty, file=%3")
                                           .arg(XML_ATTRIBUTE_SNIPPET_NAME, reader.name().toString(), filePath));
                    return nullptr;
                }
            } else if (reader.name() == XML_TAG_CODE) {
                inCode = true;
            } else {
                if (errors)
                    errors->append(tr("Snippet: file %1 is not an XML snippet file, unexpected start tag %2")
                                       .arg(filePath, reader.name().toString()));
                return nullptr;
            }
            break;
        case QXmlStreamReader::EndElement:
            if (reader.name() == XML_TAG_CODE) {
                inCode = false;
            } else if (reader.name() != XML_TAG_SNIPPET) {
                if (errors)
                    errors->append(tr("Snippet: file %1 is not an XML snippet file, unexpected end tag %2")
                                       .arg(filePath, reader.name().toString()));
                return nullptr;
            }
            break;
        case QXmlStreamReader::Characters:
            // Appends rather than assigns, because the reader may deliver one text in several
            // pieces, for instance one for each CDATA section.
            if (inCode)
                code += reader.text();
            break;
        default:
            break;
        }
    }
    // Malformed XML ends the loop as well, so the name and code gathered by then may be incomplete
    // and are dropped.
    if (reader.hasError()) {
        qWarning() << "Snippet: failed to parse file" << filePath << ", error=" << reader.errorString();
        return nullptr;
    }
    return new Snippet(snippetUuid, name, code, isPredefined, nullptr);
}

QString Snippet::_getJsonAttributeValueAsString(const QJsonObject& json, const QString& key)
{
    // A missing key and a value that is not a string both read as empty text.
    return json.contains(key) ? json.value(key).toString() : QString();
}

QString Snippet::_getXmlAttributeValueAsString(const QXmlStreamAttributes& attributes, const QString& name)
{
    return attributes.hasAttribute(name) ? attributes.value(name).toString() : QString();
}

// --- References and sameness --------------------------------------------------------------------

bool Snippet::isReferencedByData(const QJsonObject& data) const
{
    return isReferencedByData(_uuid, data);
}

bool Snippet::isReferencedByData(const QString& uuid, const QJsonObject& data)
{
    // An empty uuid would match data whose "snippet" is empty or not a string, since both convert
    // to empty text. The check exists only in builds with assertions, so callers must ensure it
    // themselves.
    Q_ASSERT(!uuid.isEmpty());
    return data.contains(DATA_KEY_SNIPPET)
           && data.value(DATA_KEY_SNIPPET).toString().compare(uuid, Qt::CaseInsensitive) == 0;
}

bool Snippet::isReferencedByData(Snippet* snippet, const QJsonObject& data)
{
    Q_ASSERT(snippet);
    return isReferencedByData(snippet->uuid(), data);
}

bool Snippet::areSame(Snippet* snippet1, Snippet* snippet2)
{
    Q_ASSERT(snippet1 && snippet2);
    // The uuid plays no part: two distinct snippets with equal name and code count as the same.
    return snippet1 == snippet2 || (snippet1->name() == snippet2->name() && snippet1->code() == snippet2->code());
}

bool Snippet::haveSameCode(Snippet* snippet, const QJsonObject& json)
{
    Q_ASSERT(snippet);
    // JSON without code equals a snippet whose code is empty. The comparison is exact, including
    // letter case and whitespace.
    return snippet->code() == _getJsonAttributeValueAsString(json, JSON_KEY_CODE);
}

bool Snippet::areSame(Snippet* snippet, const QJsonObject& json)
{
    Q_ASSERT(snippet);
    // The JSON name is raw and must be cleaned before it can equal a stored one. A missing name is
    // not replaced by the default here, unlike in fromJson.
    return cleanName(_getJsonAttributeValueAsString(json, JSON_KEY_NAME)) == snippet->name() && haveSameCode(snippet, json);
}
