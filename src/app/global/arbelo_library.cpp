// The main window's library panel: the agent classes and tools that the system-view plug-ins put
// in the toolbar, each dragged onto a view as a new instance.
#include "global/arbelo.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QMimeData>
#include <QVariantMap>

#include "dragndrop/dragndroputils.h"
#include "plugins/basearbelosystemviewplugin.h"
#include "plugins/pluginmanager.h"

namespace {
BaseArbeloSystemViewPlugin* toolbarPlugin(const QString& uuid)
{
    for (BaseArbeloSystemViewPlugin* plugin : PluginManager::instance()->systemViewPluginList()) {
        if (plugin && plugin->isInToolbar() && plugin->uuid() == uuid)
            return plugin;
    }
    return nullptr;
}
} // namespace

QVariantList Arbelo::libraryEntries() const
{
    QVariantList classes;
    QVariantList tools;
    for (BaseArbeloSystemViewPlugin* plugin : PluginManager::instance()->systemViewPluginList()) {
        if (!plugin || !plugin->isInToolbar())
            continue;
        const auto type = plugin->type();
        if (type != ArbeloSystemViewPluginType::CLASS && type != ArbeloSystemViewPluginType::TOOL)
            continue;
        const QString uuid = plugin->uuid();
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

QMimeData* Arbelo::libraryEntryMimeData(const QString& uuid)
{
    if (QMimeData* known = _libraryMimeData.value(uuid))
        return known;
    BaseArbeloSystemViewPlugin* plugin = toolbarPlugin(uuid);
    if (!plugin)
        return nullptr;
    QMimeData* mimeData = nullptr;
    if (plugin->type() == ArbeloSystemViewPluginType::CLASS) {
        mimeData = DragNDropUtils::mimeDataForSystemViewClassInstance(uuid);
    } else if (auto* tool = qobject_cast<BaseArbeloSystemViewToolPlugin*>(plugin)) {
        QJsonObject payload{{DragNDropUtils::SYSTEMVIEW_INSTANCE_KEY_TOOL, uuid}};
        if (!tool->data().isEmpty())
            payload.insert(DragNDropUtils::SYSTEMVIEW_INSTANCE_KEY_DATA, tool->data());
        mimeData = new QMimeData;
        mimeData->setData(DragNDropUtils::SYSTEMVIEW_INSTANCE_MIMETYPE,
                          QJsonDocument(payload).toJson(QJsonDocument::Compact));
    }
    if (mimeData) {
        mimeData->setParent(this);
        _libraryMimeData.insert(uuid, mimeData);
    }
    return mimeData;
}
