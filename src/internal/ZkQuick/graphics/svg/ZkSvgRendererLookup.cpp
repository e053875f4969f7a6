/*
 * Matches a requested element id against the names present in a loaded renderer and turns SVG URLs
 * into paths that can be opened. Each spelling of the id goes through the same suffix search, and
 * the first hit ends the lookup.
 */
#include "ZkSvgRendererLookup.h"

#include <QSvgRenderer>
#include <QUrl>

#include "graphics/svg/ZkSvgUtils.h"

namespace {

QString findWithSuffixes(QSvgRenderer* renderer, const QString& id)
{
    if (renderer->elementExists(id))
        return id;
    for (int n = 1; n <= 5; ++n) {
        // For "icon" the candidates run from "icon_1_" to "icon_5_", so the lowest suffix present
        // wins.
        const QString candidate = QStringLiteral("%1_%2_").arg(id).arg(n);
        if (renderer->elementExists(candidate))
            return candidate;
    }
    return QString();
}

} // namespace

QString zkFindSvgRendererElement(QSvgRenderer* renderer, const QString& id, bool tryIllustratorForm,
                                 bool* viaIllustratorForm)
{
    if (viaIllustratorForm)
        *viaIllustratorForm = false;
    if (!renderer || id.isEmpty())
        return QString();
    QString found = findWithSuffixes(renderer, id);
    if (!found.isEmpty() || !tryIllustratorForm)
        return found;
    const QString converted = ZkSvgUtils::convertSvgIdToAdobeIllustratorId(id);
    // Escaping changed nothing, so a second search would only repeat the failed one.
    if (converted == id)
        return QString();
    found = findWithSuffixes(renderer, converted);
    // A tilde is escaped as "_x7F_"; files written by Illustrator itself carry its own code.
    if (found.isEmpty() && converted.contains(QLatin1String("_x7F_")))
        found = findWithSuffixes(renderer, QString(converted).replace(QLatin1String("_x7F_"), QLatin1String("_x7E_")));
    if (!found.isEmpty() && viaIllustratorForm)
        *viaIllustratorForm = true;
    return found;
}

QString zkSvgUrlToPath(const QUrl& url)
{
    // Dropping the three letters of the scheme turns "qrc:/a.svg" into ":/a.svg", the form Qt's
    // file classes accept for resources.
    if (url.scheme().compare(QLatin1String("qrc"), Qt::CaseInsensitive) == 0)
        return url.toString().mid(3);
    if (url.isLocalFile())
        return url.toLocalFile();
    return url.toString();
}
