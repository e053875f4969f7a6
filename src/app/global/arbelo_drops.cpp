// Files and addresses dropped on the main window: documents open, SysML models are imported at
// the drop (when the converter is there), anything else goes to the system-view plug-ins that open it.
#include "global/arbelo.h"

#include <QFileInfo>
#include <QtDebug>

#include "plugins/basearbelosystemviewplugin.h"
#include "plugins/pluginmanager.h"
#include "systemview/systemviewmanager.h"
#include "visure/sysmlv2.h"

namespace {
bool isSupportedFile(const QUrl& url)
{
    return url.isLocalFile() && QFileInfo::exists(url.toLocalFile());
}

bool isDocumentFile(const QUrl& url)
{
    if (!url.isLocalFile())
        return false;
    const QFileInfo info(url.toLocalFile());
    return info.isFile() && Arbelo::supportedFileExtensions().contains(info.suffix().toLower());
}
} // namespace

QStringList Arbelo::supportedFileExtensions()
{
    return {SYSTEM_FILE_EXTENSION, PLATFORM_FILE_EXTENSION};
}

bool Arbelo::canHandleDroppedUrls(const QList<QUrl>& urls) const
{
    return std::any_of(urls.cbegin(), urls.cend(), isSupportedFile);
}

void Arbelo::handleDroppedUrls(const QList<QUrl>& urls, double x, double y)
{
    if (!canHandleDroppedUrls(urls))
        return;
    // The first document wins; the rest of the drop is left.
    for (const QUrl& url : urls) {
        if (isDocumentFile(url)) {
            Q_EMIT openFileRequest(url.toLocalFile());
            return;
        }
    }
    QList<QUrl> models;
    QList<QUrl> others;
    for (const QUrl& url : urls)
        (SysMLV2::instance()->canOpenUrl(url) ? models : others) << url;
    if (!models.isEmpty()) {
        // The other addresses of the drop are left.
        _importSysMLV2Urls(models, x, y);
        return;
    }
    QList<QString> errors;
    const auto groups = PluginManager::instance()->getSystemViewPluginsToOpenUrls(others, errors);
    if (!errors.isEmpty())
        Q_EMIT openDetailedFileErrorPopup(QStringLiteral("Failed to open the following elements"), QString(),
                                          QStringList(errors).join(QStringLiteral("\n\n")), false);
    // Each plug-in makes its instances at the drop, in the group there, as one undo step.
    if (!groups.isEmpty())
        SystemViewManager::instance()->createInstancesFromPluginsWithUrlsAtWindowPosition(groups, QPointF(x, y));
    for (const auto& [plugin, pluginUrls] : groups)
        Q_EMIT urlsForSystemViewPlugin(plugin, pluginUrls, x, y);
}
