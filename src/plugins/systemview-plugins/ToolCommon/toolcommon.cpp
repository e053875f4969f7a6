/*
 * Gives the tool plug-ins one place to pass their settings to the base class, and one set of
 * drawing and text helpers. The painting helpers work on the caller's QPainter; paintLabelledDisc
 * leaves its own pen, brush and font set on it.
 */
#include "toolcommon.h"

#include <QCoreApplication>
#include <QFont>
#include <QPainter>
#include <QTextDocument>

#include "document/system/systemviewbaseio.h"
#include "document/system/systemviewthemepalette.h"
#include "plugins/basearbelosystemviewplugin.h"

namespace ToolCommon {

void applySettings(ArbeloSystemViewToolPlugin* plugin, const Settings& settings, const char* context)
{
    if (!settings.inToolbar)
        plugin->setisInToolbar(false);
    // Group and index are written just for a tool that is in the toolbar.
    if (settings.inToolbar) {
        plugin->settoolbarGroup(settings.group);
        plugin->settoolbarIndexInGroup(settings.index);
    }
    if (settings.icon)
        plugin->settoolbarIcon(QUrl(QString::fromUtf8(settings.icon)));
    if (settings.name)
        plugin->setname(QCoreApplication::translate(context, settings.name));
    if (settings.palette)
        plugin->setcanOpenPalette(true);
    if (settings.lockable)
        plugin->setcanBeLocked(true);
    if (settings.item)
        plugin->setsystemViewItemUrl(QUrl(QString::fromUtf8(settings.item)));
    if (settings.paletteItem)
        plugin->setpaletteUrl(QUrl(QString::fromUtf8(settings.paletteItem)));
}

void writeImpulsion(SystemViewBaseIO* io)
{
    // An IO can be gone by the time a tool fires, so null is accepted.
    if (io)
        io->write(QVariant(), SystemViewBaseIO::NO_TIMESTAMP);
}

QPainterPath glyphPath(const QString& family, double pointSize, const QString& text, int weight)
{
    QFont font(family);
    font.setPointSizeF(pointSize);
    // A negative weight keeps the font's default.
    if (weight >= 0)
        font.setWeight(QFont::Weight(weight));
    QPainterPath path;
    path.addText(QPointF(0, 0), font, text);
    return path;
}

void fillCentred(QPainter& painter, QPainterPath path, const QPointF& centre, const QColor& colour)
{
    // The path is a copy, so the caller's stays in place. A box centred on (10, -5) and a target
    // of (100, 100) give a shift of (90, 105).
    path.translate(centre - path.boundingRect().center());
    painter.fillPath(path, colour);
}

void paintLabelledDisc(QPainter& painter, const QPointF& centre, const QString& label)
{
    const QRectF disc(centre.x() - 25, centre.y() - 25, 50, 50);
    painter.setPen(Qt::NoPen);
    painter.setBrush(DARK_BADGE);
    painter.drawEllipse(disc);
    QFont font(QStringLiteral("Asap Condensed"));
    font.setPointSizeF(14);
    font.setWeight(QFont::Bold);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(disc, Qt::AlignCenter, label);
}

} // namespace ToolCommon

QString ToolCommon::asShownCharacters(const QString& text)
{
    // Converting every text would show the markup of the conversion itself in a plain view.
    return Qt::mightBeRichText(text) ? Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal) : text;
}
