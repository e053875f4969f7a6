// The main window's library panel: the agent classes and tools that the system-view plug-ins put
// in the toolbar, each dragged onto a view as a new instance.
#include "global/arbelo.h"
#include "global/analytics.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QMimeData>
#include <QVariantMap>

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

#include "document/system/class.h"
#include "document/system/library.h"
#include "document/system/systemviewbasegroupinstance.h"
#include "document/systemdocument.h"
#include "document/systemdocumenthandler.h"
#include "dragndrop/dragndroputils.h"
#include "systemview/systemviewmanager.h"
#include "plugins/basearbelosystemviewplugin.h"
#include "plugins/pluginmanager.h"

namespace {
// Finds the first toolbar plug-in with this uuid. Plug-ins outside the toolbar are not found, so
// no drag data can be made for them.
BaseArbeloSystemViewPlugin* toolbarPlugin(const QString& uuid)
{
    for (BaseArbeloSystemViewPlugin* plugin : PluginManager::instance()->systemViewPluginList()) {
        if (plugin && plugin->isInToolbar() && plugin->uuid() == uuid)
            return plugin;
    }
    return nullptr;
}

// Compares the full path, package included and case-sensitive: "io::Reader" does not find
// "Reader". No document, an empty path and an unknown path all give null.
Class* libraryClassWithPath(const QString& path)
{
    SystemDocument* document = SystemDocumentHandler::instance()->document();
    if (document == nullptr || path.isEmpty())
        return nullptr;
    for (Class* classObject : document->library()->classesList()) {
        if (classObject && classObject->fullyQualifiedName() == path)
            return classObject;
    }
    return nullptr;
}
} // namespace

// Builds the panel's rows anew at each call. Classes come before tools, and within both the
// plug-in list's order is kept.
QVariantList Arbelo::libraryEntries() const
{
    QVariantList classes;
    QVariantList tools;
    for (BaseArbeloSystemViewPlugin* plugin : PluginManager::instance()->systemViewPluginList()) {
        if (!plugin || !plugin->isInToolbar())
            continue;
        const auto type = plugin->type();
        // Plug-ins of other types can be in the toolbar as well, but they have no instance to drag
        // and get no row.
        if (type != ArbeloSystemViewPluginType::CLASS && type != ArbeloSystemViewPluginType::TOOL)
            continue;
        const QString uuid = plugin->uuid();
        // The uuid is what the panel hands back to libraryEntryMimeData(), so an entry without one
        // could not be dragged.
        if (uuid.isEmpty())
            continue;
        QVariantMap entry{{QStringLiteral("name"), plugin->name()},
                          {QStringLiteral("uuid"), uuid},
                          {QStringLiteral("isTool"), type == ArbeloSystemViewPluginType::TOOL},
                          {QStringLiteral("warning"), plugin->toolbarWarning()}};
        (type == ArbeloSystemViewPluginType::TOOL ? tools : classes).append(entry);
    }
    return classes + tools;
}

// Builds the drag data on first request and returns the same object for that uuid afterwards.
// Arbelo owns it, so callers must not delete it. Null means there is nothing to drag.
QMimeData* Arbelo::libraryEntryMimeData(const QString& uuid)
{
    // value() gives null for an unknown uuid, so one test covers the lookup.
    if (QMimeData* known = _libraryMimeData.value(uuid))
        return known;
    BaseArbeloSystemViewPlugin* plugin = toolbarPlugin(uuid);
    if (!plugin)
        return nullptr;
    QMimeData* mimeData = nullptr;
    if (plugin->type() == ArbeloSystemViewPluginType::CLASS) {
        mimeData = DragNDropUtils::mimeDataForSystemViewClassInstance(uuid);
    } else if (auto* tool = qobject_cast<BaseArbeloSystemViewToolPlugin*>(plugin)) {
        // The payload names the tool by uuid; the data key is left out when the tool has no data
        // to pass on.
        QJsonObject payload{{DragNDropUtils::SYSTEMVIEW_INSTANCE_KEY_TOOL, uuid}};
        if (!tool->data().isEmpty())
            payload.insert(DragNDropUtils::SYSTEMVIEW_INSTANCE_KEY_DATA, tool->data());
        mimeData = new QMimeData;
        mimeData->setData(DragNDropUtils::SYSTEMVIEW_INSTANCE_MIMETYPE,
                          QJsonDocument(payload).toJson(QJsonDocument::Compact));
    }
    if (mimeData) {
        // The parent is set before the pointer is stored, so the cached object lives as long as
        // Arbelo and is released with it.
        mimeData->setParent(this);
        _libraryMimeData.insert(uuid, mimeData);
    }
    return mimeData;
}

// Without an open document the list is empty. Sorting ignores case, so "alpha" comes before
// "Beta", which a plain comparison would put first.
QStringList Arbelo::libraryClassPaths() const
{
    QStringList paths;
    if (SystemDocument* document = SystemDocumentHandler::instance()->document()) {
        for (Class* classObject : document->library()->classesList()) {
            if (classObject)
                paths << classObject->fullyQualifiedName();
        }
    }
    std::sort(paths.begin(), paths.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return paths;
}

// Accepts one or more non-empty parts joined by "::". "Reader" and "io::Reader" pass; an empty
// path, "io:Reader", "io::" and "::Reader" do not.
bool Arbelo::isValidNewClassPath(const QString& path)
{
    // Static, so the pattern is compiled once and not at every call.
    static const QRegularExpression pattern(QStringLiteral("^[^:]+(::[^:]+)*$"));
    return pattern.match(path).hasMatch();
}

// Tells a form what to show for a typed path: the existing class's own settings, or the starting
// values of a class still to be made. Both answers have the same keys, so the caller can read them
// without checking which case it got.
QVariantMap Arbelo::classPathChoice(const QString& path) const
{
    if (Class* classObject = libraryClassWithPath(path)) {
        return {{QStringLiteral("exists"), true},
                {QStringLiteral("valid"), true},
                {QStringLiteral("color"), int(classObject->color())},
                {QStringLiteral("icon"), int(classObject->icon())},
                {QStringLiteral("defaultInstanceName"), classObject->defaultInstanceName().isEmpty()
                                                            ? classObject->name()
                                                            : classObject->defaultInstanceName()},
                {QStringLiteral("canChangeIsAgent"), classObject->instanceCanChangeIsAgent()},
                {QStringLiteral("isAgentByDefault"), classObject->instanceIsAgentByDefault()}};
    }
    // An unknown path is not an error: it is valid when a class could be created under it.
    const bool valid = isValidNewClassPath(path);
    // The proposed instance name is the last part of the path: "io::file::Reader" gives "Reader".
    // An invalid path proposes none.
    return {{QStringLiteral("exists"), false},
            {QStringLiteral("valid"), valid},
            {QStringLiteral("color"), int(SystemDocumentColor::GREY)},
            {QStringLiteral("icon"), int(Class::DEFAULT_ICON)},
            {QStringLiteral("defaultInstanceName"), valid ? path.section(QStringLiteral("::"), -1) : QString()},
            {QStringLiteral("canChangeIsAgent"), true},
            {QStringLiteral("isAgentByDefault"), false}};
}

// True when the group at this point can hold agents and neither is one nor lies inside one, so
// agents do not get nested.
bool Arbelo::parentAcceptsAgentAt(double x, double y) const
{
    SystemViewBaseGroupInstance* group = SystemViewManager::instance()->parentGroupAt(nullptr, x, y);
    return group != nullptr && group->canHaveAgentInstances() && !group->isAgentOrHasAnAgentAncestor();
}

// Instantiates the library class with this path or, if there is none, creates the class along with
// its first instance. False means that nothing was created, and then no usage event is sent.
bool Arbelo::createClassInstance(double x, double y, const QString& classPath, const QString& instanceName,
                                 bool isAgent, int color, int icon)
{
    SystemViewManager* manager = SystemViewManager::instance();
    // Trimmed before any test, so a name of blanks counts as empty and blanks around a path do not
    // keep an existing class from being found.
    const QString path = classPath.trimmed();
    const QString name = instanceName.trimmed();
    // An agent needs a name no other agent has.
    if (isAgent && (name.isEmpty() || manager->isAgentNameAlreadyUsed(name)))
        return false;
    if (Class* classObject = libraryClassWithPath(path)) {
        if (!classObject->instanceCanChangeIsAgent())
            isAgent = classObject->instanceIsAgentByDefault();
        // A negative colour or icon means that the caller chose none, so -1 takes the class's own;
        // 0 and above are cast to the enumeration as they are.
        const SystemDocumentColor::Value shownColor =
            color < 0 ? classObject->color() : SystemDocumentColor::Value(color);
        const SystemDocumentIcon::Value shownIcon = icon < 0 ? classObject->icon() : SystemDocumentIcon::Value(icon);
        const bool created =
            manager->createInstanceFromClassAt(nullptr, x, y, classObject, shownColor, shownIcon, name, isAgent);
        if (created)
            Analytics::instance()->trackEvent(Analytics::SYSTEMVIEW_CATEGORY, QStringLiteral("Class instance"));
        return created;
    }
    // Reached when no class has this path. It is checked here because the class is about to be
    // created under it.
    if (!isValidNewClassPath(path))
        return false;
    // There is no class to take defaults from yet, so negative values fall back to the same grey
    // and default icon that classPathChoice() reports for a new path.
    const SystemDocumentColor::Value newColor =
        color < 0 ? SystemDocumentColor::GREY : SystemDocumentColor::Value(color);
    const SystemDocumentIcon::Value newIcon = icon < 0 ? Class::DEFAULT_ICON : SystemDocumentIcon::Value(icon);
    const bool created =
        manager->createClassAndInstanceAt(nullptr, x, y, QString(), path, newColor, newIcon, name, isAgent);
    if (created)
        Analytics::instance()->trackEvent(Analytics::SYSTEMVIEW_CATEGORY, QStringLiteral("New class and instance"));
    return created;
}
