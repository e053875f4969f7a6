/*
 * Builds the tree of script packages, scripts and reports, keeps the path of each node in step
 * with its parent, and converts packages and reports to and from JSON. The QObject parent is the
 * link upwards, while a package also lists its children in a model, so adding and removing must
 * change both. A rename travels down by signals: the parent's new qualified name sets the child's
 * package, which rebuilds the child's own qualified name, and so on. A report's verdict is derived
 * from its text at construction and again at each change of the text.
 */
#include "document/system/script.h"

#include <QJSEngine>
#include <cmath>
#include <QtDebug>

#include "document/system/service.h"
#include "document/systemdocumenthandler.h"
#include "global/arbeloutils.h"

// Export and import share these keys, so changing a string makes JSON written earlier unreadable
// under that key.
const QString PackageOrScriptOrReport::JSON_KEY_UUID = QStringLiteral("uuid");
const QString PackageOrScriptOrReport::JSON_KEY_NAME = QStringLiteral("name");
const QString PackageOrScriptOrReport::JSON_KEY_PACKAGE = QStringLiteral("package");
const QString PackageOrScriptOrReport::JSON_KEY_IS_PACKAGE = QStringLiteral("isPackage");
const QString ScriptPackage::JSON_KEY_DESCRIPTION = QStringLiteral("description");
const QString ScriptPackage::FALLBACK_NAME = QStringLiteral("Unnamed package");
const QString ScriptReport::JSON_KEY_DATETIME = QStringLiteral("datetime");
const QString ScriptReport::JSON_KEY_REPORT = QStringLiteral("report");
const QString ScriptReport::FALLBACK_NAME = QStringLiteral("Unnamed report");

// --- PackageOrScriptOrReport --------------------------------------------------------------------

PackageOrScriptOrReport::PackageOrScriptOrReport(const QString& uuid, PackageScriptType::Value type, QObject* parent)
    : PackageOrElement(uuid, type == PackageScriptType::PACKAGE, parent)
    , _type(type)
{
    // The qualified name is made of the package path and the name, so a change of either one
    // rebuilds it.
    connect(this, &PackageOrElement::nameChanged, this, &PackageOrScriptOrReport::_updateFullyQualifiedName);
    connect(this, &PackageOrElement::packageChanged, this, &PackageOrScriptOrReport::_updateFullyQualifiedName);
}

PackageOrScriptOrReport* PackageOrScriptOrReport::parentPackageOrScript() const
{
    // The cast gives null both without a parent and when the parent is a QObject outside the
    // script tree.
    return qobject_cast<PackageOrScriptOrReport*>(parent());
}

ScriptPackage* PackageOrScriptOrReport::parentPackage() const
{
    return qobject_cast<ScriptPackage*>(parent());
}

Script* PackageOrScriptOrReport::parentScript() const
{
    return qobject_cast<Script*>(parent());
}

QString PackageOrScriptOrReport::cleanReportName(const QString& name)
{
    return ArbeloUtils::cleanScriptReportName(name);
}

QString PackageOrScriptOrReport::_buildFullyQualifiedName(const QString& prefix, const QString& name)
{
    // The caller in this class returns early for an unnamed node, which keeps this condition.
    Q_ASSERT(!name.isEmpty());
    return prefix.isEmpty() ? name : prefix + SUB_PACKAGE_SEPARATOR + name;
}

void PackageOrScriptOrReport::_updateFullyQualifiedName()
{
    if (name().isEmpty())
        return; // the root package, or a node not named yet
    QString prefix;
    if (PackageOrScriptOrReport* parentNode = parentPackageOrScript()) {
        // A report skips its script's name: for script S in package P, report R gets P, the
        // separator and R, not a path through S. Below an unnamed parent, such as the root, the
        // prefix stays empty and the qualified name is the bare name.
        if (!parentNode->name().isEmpty())
            prefix = isReport() ? package() : parentNode->fullyQualifiedName();
    } else {
        // Without a parent node, the package path stored in the node itself is the prefix.
        prefix = package();
    }
    _setfullyQualifiedName(_buildFullyQualifiedName(prefix, name()));
}

void PackageOrScriptOrReport::_onParentFullyQualifiedNameChanged()
{
    // A detached node returns here and so keeps the package path it had last.
    PackageOrScriptOrReport* parentNode = parentPackageOrScript();
    if (!parentNode)
        return;
    // Reports hang below scripts and take over the script's package path unchanged; children of a
    // package take its full qualified name.
    if (parentNode->isScript())
        setpackage(parentNode->package());
    else if (parentNode->isPackage())
        setpackage(parentNode->fullyQualifiedName());
    else
        qCritical() << "A Script report is not supposed to be a parent. Report name:" << name();
}

void PackageOrScriptOrReport::setParentPackageOrScript(PackageOrScriptOrReport* newParent)
{
    if (newParent == parent())
        return;
    // The old parent must be disconnected, or its later renames would still run this node's slot.
    if (PackageOrScriptOrReport* old = parentPackageOrScript())
        disconnect(old, &PackageOrElement::fullyQualifiedNameChanged, this,
                   &PackageOrScriptOrReport::_onParentFullyQualifiedNameChanged);
    setParent(newParent);
    if (newParent)
        connect(newParent, &PackageOrElement::fullyQualifiedNameChanged, this,
                &PackageOrScriptOrReport::_onParentFullyQualifiedNameChanged);
    // The new connection reports only later changes, so the current path is fetched once by hand.
    // This happens before the signal below, whose receivers then see the new path.
    _onParentFullyQualifiedNameChanged();
    Q_EMIT parentPackageOrScriptChanged();
}

// Writes only what the three kinds of node share; subclasses call this first and add their own
// keys.
QJsonObject PackageOrScriptOrReport::exportToJsonObject() const
{
    QJsonObject json;
    json.insert(JSON_KEY_UUID, uuid());
    json.insert(JSON_KEY_NAME, name());
    json.insert(JSON_KEY_PACKAGE, package());
    return json;
}

void PackageOrScriptOrReport::initFromJsonObject(const QJsonObject& json, QList<JsonDocumentError>* errors,
                                                 const QString& path)
{
    using namespace JsonMessages;
    // A uuid the node already has wins over the one in the JSON. A value that is present but
    // empty, or not a string, is reported and leaves the uuid empty.
    if (uuid().isEmpty() && json.contains(JSON_KEY_UUID)) {
        const QString value = json.value(JSON_KEY_UUID).toString();
        if (!value.isEmpty())
            _setuuidSilently(value);
        else if (errors)
            JsonPath::report(errors, QStringLiteral("%1.%2 can not be empty").arg(path, JSON_KEY_UUID));
    }
    // Reports have their own cleaning rule, while packages and scripts share one. A null errors
    // list means that problems are handled but not reported, and the path for the message isn't
    // built.
    QString newName = s_readCleanedName(json, JSON_KEY_NAME,
                                        isReport() ? &PackageOrScriptOrReport::cleanReportName
                                                   : &ArbeloUtils::cleanPackageOrClassName,
                                        errors, errors ? JsonPath::key(path, JSON_KEY_NAME) : QString());
    // A node read from JSON must end up with a name, since an unnamed one gets no qualified name.
    // The fallback depends on the kind, for example "Unnamed report".
    if (newName.isEmpty()) {
        newName = isReport() ? ScriptReport::FALLBACK_NAME
                  : isScript() ? Script::FALLBACK_NAME
                               : ScriptPackage::FALLBACK_NAME;
        if (errors)
            JsonPath::report(errors, QString::fromLatin1(NO_NAME).arg(path, newName));
    }
    setname(newName);
    if (json.contains(JSON_KEY_PACKAGE)) {
        const QJsonValue value = json.value(JSON_KEY_PACKAGE);
        const QString key = errors ? JsonPath::key(path, JSON_KEY_PACKAGE) : QString();
        if (value.isString()) {
            setpackage(value.toString());
            // setpackage may store something other than what it was given; reading the value back
            // shows this, and the message gives both the text read and the path kept.
            if (errors && package() != value.toString())
                JsonPath::report(errors, QString::fromLatin1(ILLFORMED)
                                             .arg(key, ArbeloUtils::escapeNonSpaceWhitespaces(value.toString()), package()));
        } else if (errors) {
            JsonPath::report(errors, QString::fromLatin1(MUST_BE_A_STRING).arg(key));
        }
    }
}

// --- ScriptPackage ------------------------------------------------------------------------------

ScriptPackage::ScriptPackage(const QString& uuid, const QString& name, QObject* parent)
    : PackageOrScriptOrReport(uuid, PackageScriptType::PACKAGE, parent)
{
    // The base constructor has already connected nameChanged, so setting the name here also builds
    // the qualified name.
    setname(name);
}

ScriptPackage::~ScriptPackage()
{
    // Children are deleted while the model still exists. Left to the QObject destructor, they
    // would go only after the model member was destroyed.
    clear();
}

void ScriptPackage::addPackageOrScript(PackageOrScriptOrReport* child)
{
    Q_ASSERT(child);
    if (!child)
        return;
    // Makes this package the owner and settles the child's path before the row appears and
    // packageOrScriptAdded is emitted.
    child->setParentPackageOrScript(this);
    _packagesAndScripts.appendRow(child);
    Q_EMIT packageOrScriptAdded(child);
}

// Returns false only for null. With deleteIt false the child is left without a parent, and the
// caller must take care of its lifetime.
bool ScriptPackage::removePackageOrScript(PackageOrScriptOrReport* child, bool deleteIt)
{
    if (!child)
        return false;
    if (child->parentPackageOrScript())
        child->setParentPackageOrScript(nullptr);
    _packagesAndScripts.remove(child);
    // Emitted before the delete, so receivers can still read the child, which by now has no
    // parent.
    Q_EMIT packageOrScriptRemoved(child);
    if (deleteIt)
        delete child;
    return true;
}

void ScriptPackage::clear()
{
    // Loops over a separate list because the rows are removed from the model during the loop.
    const QList<PackageOrScriptOrReport*> children = _packagesAndScripts.toList();
    for (PackageOrScriptOrReport* child : children) {
        if (!child)
            continue;
        // The row goes before the object is deleted, so the model doesn't hold a dangling pointer.
        _packagesAndScripts.remove(child);
        // Sub-packages leave with packageOrScriptRemoved and clear their own subtree in their
        // destructor; scripts are deleted without that signal.
        if (child->isPackage())
            removePackageOrScript(child, true);
        else
            delete child;
    }
    _packagesAndScripts.clear();
}

ScriptPackage* ScriptPackage::getPackageWithName(const QString& name) const
{
    if (name.isEmpty())
        return nullptr;
    // Looks at direct children only and returns the first match. Testing the kind as well lets a
    // package and a script have the same name.
    for (PackageOrScriptOrReport* child : _packagesAndScripts.toList()) {
        if (child && child->isPackage() && child->name() == name)
            return qobject_cast<ScriptPackage*>(child);
    }
    return nullptr;
}

Script* ScriptPackage::getScriptWithName(const QString& name) const
{
    if (name.isEmpty())
        return nullptr;
    for (PackageOrScriptOrReport* child : _packagesAndScripts.toList()) {
        if (child && !child->isPackage() && child->name() == name)
            return qobject_cast<Script*>(child);
    }
    return nullptr;
}

bool ScriptPackage::isScriptNameAlreadyUsed(const QString& name) const
{
    for (PackageOrScriptOrReport* child : _packagesAndScripts.toList()) {
        if (child && !child->isPackage() && child->name() == name)
            return true;
    }
    return false;
}

bool ScriptPackage::isPackageNameAlreadyUsed(const QString& name) const
{
    for (PackageOrScriptOrReport* child : _packagesAndScripts.toList()) {
        if (child && child->isPackage() && child->name() == name)
            return true;
    }
    return false;
}

QJsonObject ScriptPackage::exportToJsonObject() const
{
    QJsonObject json = PackageOrScriptOrReport::exportToJsonObject();
    // Marks the object as a package for the reader. The children aren't written here, only the
    // package's own fields.
    json.insert(JSON_KEY_IS_PACKAGE, true);
    json.insert(JSON_KEY_DESCRIPTION, description());
    return json;
}

void ScriptPackage::initFromJsonObject(const QJsonObject& json, QList<JsonDocumentError>* errors, const QString& path)
{
    PackageOrScriptOrReport::initFromJsonObject(json, errors, path);
    // A missing description is no error and leaves the current one in place.
    if (!json.contains(JSON_KEY_DESCRIPTION))
        return;
    const QJsonValue value = json.value(JSON_KEY_DESCRIPTION);
    if (!value.isString()) {
        if (errors)
            JsonPath::report(errors, QStringLiteral("%1.%2 must be a string").arg(path, JSON_KEY_DESCRIPTION));
        return;
    }
    const QString html = ArbeloUtils::ensureHtmlDescription(value.toString());
    // When the conversion to HTML altered the text, the document differs from the JSON it was read
    // from without any undo step, so it is flagged as changed.
    if (html != value.toString())
        SystemDocumentHandler::instance()->sethasNonUndoableChanges(true);
    setdescription(html);
}

// --- ScriptReport -------------------------------------------------------------------------------

ScriptReport::ScriptReport(const QString& scriptUuid, const QString& uuid, const QDateTime& dateTime,
                           const QString& report, QObject* parent)
    : PackageOrScriptOrReport(uuid, PackageScriptType::REPORT, parent)
    , _scriptUuid(scriptUuid)
{
    // The fields are set directly and the slot is connected only afterwards, so the verdict is
    // computed by the explicit call at the end.
    _dateTime = dateTime;
    _report = report;
    setname(dateTime.toString());
    connect(this, &ScriptReport::reportChanged, this, &ScriptReport::_reportChanged);
    _reportChanged();
}

QString ScriptReport::_cleanName(const QString& name) const
{
    return cleanReportName(name);
}

void ScriptReport::appendToReport(const QString& data)
{
    // Going through setreport lets reportChanged recompute the verdict, which may move to another
    // line as text is added.
    setreport(report() + data);
}

QString ScriptReport::dateTimeFormat() const
{
    if (!dateTime().isValid())
        return {};
    // The month is padded and the day is not, so 5 March shows as 03-5.
    return dateTime().toString(QStringLiteral("ddd-yyyy-MM-d  |  hh:mm:ss.zzz"));
}

void ScriptReport::_reportChanged()
{
    bool ok = false;
    if (!report().isEmpty()) {
        const QStringList parts = report().split(QLatin1Char('\n'));
        // The text "a\nScript OK\nend\n" splits into four parts, the last one empty, so index 4 -
        // 3 = 1 gives "Script OK", which passes once in lower case. With fewer than three parts
        // there is no such line and the run counts as failed.
        if (parts.size() >= 3)
            ok = parts.at(parts.size() - 3).toLower().contains(QLatin1String("script ok"));
    }
    setreportIsOk(ok);
}

QJsonObject ScriptReport::exportToJsonObject() const
{
    QJsonObject json = PackageOrScriptOrReport::exportToJsonObject();
    // Stored as milliseconds since the epoch, which drops the time zone; reading gives the same
    // instant in local time.
    json.insert(JSON_KEY_DATETIME, dateTime().toMSecsSinceEpoch());
    // The verdict isn't written, since it follows from the text.
    json.insert(JSON_KEY_REPORT, report());
    return json;
}

void ScriptReport::initFromJsonObject(const QJsonObject& json, QList<JsonDocumentError>* errors, const QString& path)
{
    PackageOrScriptOrReport::initFromJsonObject(json, errors, path);
    QDateTime read;
    if (json.contains(JSON_KEY_DATETIME)) {
        const QJsonValue value = json.value(JSON_KEY_DATETIME);
        if (value.isDouble()) {
            // Milliseconds beyond the range of a 64-bit integer have no truncation and read as
            // invalid.
            if (std::abs(value.toDouble()) < std::ldexp(1.0, 63))
                read = QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(value.toDouble()));
        } else if (errors)
            JsonPath::report(errors, QStringLiteral("%1 must be a double").arg(JsonPath::key(path, JSON_KEY_DATETIME)));
    }
    // Without a valid time the one from construction stays. A value of the wrong type adds two
    // errors, one for the type and one here.
    if (read.isValid())
        setdateTime(read);
    else if (errors)
        JsonPath::report(errors, QStringLiteral("%1 does not have a dateTime or it is invalid.").arg(path));
    QString text;
    if (json.contains(JSON_KEY_REPORT)) {
        const QJsonValue value = json.value(JSON_KEY_REPORT);
        if (value.isString())
            text = value.toString();
        else if (errors)
            JsonPath::report(errors, QStringLiteral("%1.%2 must be a string").arg(path, JSON_KEY_REPORT));
    }
    // Unlike the time, the text is always replaced: a missing or non-string value empties the
    // report, and its verdict then becomes false.
    setreport(text);
}
