#include "toolcommon.h"

#include <QCoreApplication>
#include <QFont>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextFrame>
#include <QTextTable>

#include "document/system/systemviewbaseio.h"
#include "plugins/basearbelosystemviewplugin.h"

namespace ToolCommon {

void applySettings(ArbeloSystemViewToolPlugin* plugin, const Settings& settings, const char* context)
{
    if (!settings.inToolbar)
        plugin->setisInToolbar(false);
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
    if (io)
        io->write(QVariant(), SystemViewBaseIO::NO_TIMESTAMP);
}

QPainterPath glyphPath(const QString& family, double pointSize, const QString& text, int weight)
{
    QFont font(family);
    font.setPointSizeF(pointSize);
    if (weight >= 0)
        font.setWeight(QFont::Weight(weight));
    QPainterPath path;
    path.addText(QPointF(0, 0), font, text);
    return path;
}

void fillCentred(QPainter& painter, QPainterPath path, const QPointF& centre, const QColor& colour)
{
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

QVariant ToolCommon::LocalOnlyTextDocument::loadResource(int type, const QUrl& name)
{
    Q_UNUSED(type)
    Q_UNUSED(name)
    return QVariant();
}

namespace {

bool namesOutsideResource(const QString& name)
{
    return !name.isEmpty() && QUrl(name).scheme().compare(QLatin1String("data"), Qt::CaseInsensitive) != 0;
}

// Removes the background image of a format when it names an outside resource; true when it did.
template<typename Format>
bool dropOutsideBackground(Format& format)
{
    if (!namesOutsideResource(format.stringProperty(QTextFormat::BackgroundImageUrl)))
        return false;
    format.clearProperty(QTextFormat::BackgroundImageUrl);
    return true;
}

bool dropOutsideBackgrounds(QTextFrame* frame)
{
    bool changed = false;
    QTextFrameFormat frameFormat = frame->frameFormat();
    if (dropOutsideBackground(frameFormat)) {
        frame->setFrameFormat(frameFormat);
        changed = true;
    }
    if (auto* table = qobject_cast<QTextTable*>(frame)) {
        for (int row = 0; row < table->rows(); ++row)
            for (int column = 0; column < table->columns(); ++column) {
                QTextTableCell cell = table->cellAt(row, column);
                QTextCharFormat cellFormat = cell.format();
                if (dropOutsideBackground(cellFormat)) {
                    cell.setFormat(cellFormat);
                    changed = true;
                }
            }
    }
    for (QTextFrame* child : frame->childFrames())
        changed = dropOutsideBackgrounds(child) || changed;
    return changed;
}

} // namespace

QString ToolCommon::withoutOutsideResources(const QString& text, Qt::TextFormat format)
{
    if (format == Qt::AutoText)
        format = Qt::mightBeRichText(text) ? Qt::RichText : Qt::PlainText;
    if (format != Qt::RichText && format != Qt::MarkdownText)
        return text;
    // Images and backgrounds are named only through these.
    if (!text.contains(QLatin1String("src"), Qt::CaseInsensitive) &&
        !text.contains(QLatin1String("background"), Qt::CaseInsensitive) &&
        !(format == Qt::MarkdownText && text.contains(QLatin1String("!["))))
        return text;
    LocalOnlyTextDocument document;
    if (format == Qt::MarkdownText)
        document.setMarkdown(text);
    else
        document.setHtml(text);
    bool changed = dropOutsideBackgrounds(document.rootFrame());
    QList<std::pair<int, int>> images; // position, length
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        QTextBlockFormat blockFormat = block.blockFormat();
        if (dropOutsideBackground(blockFormat)) {
            QTextCursor(block).setBlockFormat(blockFormat);
            changed = true;
        }
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            const QTextFragment part = fragment.fragment();
            QTextCharFormat charFormat = part.charFormat();
            if (charFormat.isImageFormat() && namesOutsideResource(charFormat.toImageFormat().name())) {
                images.append({part.position(), part.length()});
                continue;
            }
            if (dropOutsideBackground(charFormat)) {
                QTextCursor cursor(&document);
                cursor.setPosition(part.position());
                cursor.setPosition(part.position() + part.length(), QTextCursor::KeepAnchor);
                cursor.setCharFormat(charFormat);
                changed = true;
            }
        }
    }
    // From the end, so that the positions still hold.
    for (auto image = images.crbegin(); image != images.crend(); ++image) {
        QTextCursor cursor(&document);
        cursor.setPosition(image->first);
        cursor.setPosition(image->first + image->second, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        changed = true;
    }
    if (!changed)
        return text;
    return format == Qt::MarkdownText ? document.toMarkdown() : document.toHtml();
}

QString ToolCommon::asShownCharacters(const QString& text)
{
    return Qt::mightBeRichText(text) ? Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal) : text;
}
