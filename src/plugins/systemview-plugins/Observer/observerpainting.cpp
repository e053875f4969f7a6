// The observer's export painting and the CSV download of its history.
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFontMetricsF>
#include <QPainter>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTextDocument>
#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextCursor>

#include "global/outsideresources.h"
#include "document/system/class.h"
#include "document/system/io.h"
#include "document/system/systemview.h"
#include "document/system/systemviewclassinstance.h"
#include "document/system/systemviewthemepalette.h"
#include "document/system/systemviewtoolinstance.h"
#include "observercontroller.h"
#include "plugins/pluginmanager.h"
#include "plugins/basearbelosystemviewplugin.h"
#include "toolcommon.h"

namespace {

// Doubles each inner quote before adding the outer pair, so that the outer ones are not doubled
// too: a"b becomes "a""b".
QString csvQuoted(const QString& text)
{
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QStringLiteral("\"%1\"").arg(quoted);
}

} // namespace

// Has three outcomes after the default painting: a hint when the input has no link, nothing more
// when there is no value yet, and otherwise a header line with the times above a box holding the
// value.
void ObserverController::paintInstance(QPainter& painter, const SystemViewThemePalette& palette)
{
    const double w = instanceWidth();
    const double h = instanceHeight();
    instance()->defaultPaintInstance(painter, palette, false, true, false);
    painter.setRenderHint(QPainter::Antialiasing, true);
    if (_input && !_input->hasLinks()) {
        QFont font(QStringLiteral("Asap"));
        font.setPointSizeF(14);
        font.setWeight(QFont::Medium);
        font.setItalic(true);
        painter.setFont(font);
        painter.setPen(ToolCommon::SECONDARY_TEXT);
        const double half = 11;
        painter.drawText(QRectF(half, 0, w - 2 * half, h), Qt::AlignCenter,
                         QFontMetricsF(font).elidedText(tr("Map to an output"), Qt::ElideRight, w - 2 * half));
        return;
    }
    if (!_currentValue || !_hasValue)
        return;
    // The times grey, the value box dark with white text, in either theme.
    const QColor timeColour = ToolCommon::SECONDARY_TEXT;
    painter.save();
    QFont header(QStringLiteral("JetBrains Mono"));
    header.setPointSizeF(10);
    header.setWeight(QFont::Bold);
    header.setItalic(true);
    painter.setFont(header);
    painter.setPen(timeColour);
    const QFontMetricsF headerMetrics(header);
    // Rounded up, so that the rectangle is never a fraction narrower than the text it holds.
    const double tw = std::ceil(headerMetrics.horizontalAdvance(_currentValue->time()));
    painter.drawText(QRectF(12, 10, tw, 12), Qt::AlignLeft | Qt::AlignVCenter, _currentValue->time());
    if (_currentValue->hasOmbTimestamp()) {
        QFont icons(QStringLiteral("vorezidur-ariza"));
        icons.setPointSizeF(14);
        const QString glyph(QChar(0xE880));
        const double gw = std::ceil(QFontMetricsF(icons).horizontalAdvance(glyph));
        // The glyph is placed by its centre and the text after it by its left edge. With tw 80 and
        // gw 14, the centre is at 12 + 80 + 14 + 7 = 113 and the text starts at 122.
        ToolCommon::fillCentred(painter, ToolCommon::glyphPath(QStringLiteral("vorezidur-ariza"), 14, glyph),
                                QPointF(12 + tw + 14 + gw / 2, 16), timeColour);
        const double x = 12 + tw + 14 + gw + 2;
        // The text takes its natural width or the room left before w - 23, whichever is smaller.
        // With w 256 and x 122 that room is 111. On a narrow instance the room can be negative,
        // hence the floor of 0.
        const double width = std::max(0.0, std::min(std::ceil(headerMetrics.horizontalAdvance(_currentValue->timestampOmbStr())),
                                                    w - 23 - x));
        painter.setPen(timeColour);
        painter.drawText(QRectF(x, 10, width, 12), Qt::AlignLeft | Qt::AlignVCenter,
                         headerMetrics.elidedText(_currentValue->timestampOmbStr(), Qt::ElideRight, width));
    }
    painter.restore();
    // This second save confines the clip and the translation set further down, so the painter goes
    // back to the caller in instance coordinates.
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(ToolCommon::VALUE_BOX);
    painter.drawRoundedRect(QRectF(12, 24, w - 23, h - 29), 3, 3);
    LocalOnlyTextDocument document;
    document.setDocumentMargin(0);
    // The same width as the clip rectangle below, so lines wrap at the edge of the visible area;
    // change both together.
    document.setTextWidth(w - 39);
    const QVariant displayed = _currentValue->displayedValue();
    // An invalid or null value becomes an empty string and so takes the placeholder branch, as a
    // truly empty text does.
    const QString text = displayed.isValid() && !displayed.isNull() ? displayed.toString() : QString();
    QColor colour = Qt::white;
    if (!text.isEmpty()) {
        QFont font(QStringLiteral("JetBrains Mono"));
        font.setPointSizeF(12);
        font.setWeight(QFont::Bold);
        document.setDefaultFont(font);
        switch (_currentValue->selectedStringDecoderType()) {
        case StringDecoderType::RICH_TEXT:
            document.setHtml(text);
            break;
        case StringDecoderType::MARKDOWN:
            document.setMarkdown(text, QTextDocument::MarkdownDialectGitHub);
            break;
        default:
            document.setPlainText(text);
            break;
        }
        // Has to come after the content is set, because setting it rebuilds the blocks. Each
        // format starts from the block's own, so that list and margin settings from HTML or
        // Markdown survive and only the line height changes.
        QTextCursor cursor(&document);
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
            QTextBlockFormat format = block.blockFormat();
            format.setLineHeight(14, QTextBlockFormat::FixedHeight);
            cursor.setPosition(block.position());
            cursor.setBlockFormat(format);
        }
    } else {
        QFont font(QStringLiteral("Asap"));
        font.setPointSizeF(13);
        font.setWeight(QFont::Medium);
        font.setItalic(true);
        document.setDefaultFont(font);
        colour = ToolCommon::SECONDARY_TEXT;
        // Only DATA and STRING have a placeholder; for other types the box stays empty.
        document.setPlainText(_currentValue->type() == IOValueType::DATA     ? tr("(null data)")
                              : _currentValue->type() == IOValueType::STRING ? tr("(empty string)")
                                                                             : QString());
    }
    // The clip is given in instance coordinates, so it must precede the translation. Afterwards
    // the document's origin lies at (16, 28), which is 4 inside the top left corner of the box;
    // text too tall for the box is cut at h - 9.
    painter.setClipRect(QRectF(16, 28, w - 39, h - 37));
    painter.translate(16, 28);
    QAbstractTextDocumentLayout::PaintContext context;
    // The document layout takes its default text colour from this palette and not from the
    // painter's pen. Colours set by the HTML itself still win.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        context.palette.setColor(group, QPalette::Text, colour);
    // With -1 the layout draws no caret.
    context.cursorPosition = -1;
    document.documentLayout()->draw(&painter, context);
    painter.restore();
}

// Falls back from the instance's name to its class name or, for a tool, its plug-in's name. With
// the names Sender and out at 14:05:09.123 the result is Sender_out_export_14.05.09.123.csv. Dots
// separate the time, as Windows file names cannot hold colons. A name that cannot be found leaves
// its place empty.
QString ObserverController::suggestedHistoryFileName(const QTime& time) const
{
    QString source;
    if (_observedSource) {
        source = SystemView::cleanName(_observedSource->name());
        if (source.isEmpty()) {
            if (auto* agent = qobject_cast<SystemViewClassInstance*>(_observedSource.data()); agent && agent->classObject())
                source = SystemView::cleanName(agent->classObject()->name());
            else if (auto* tool = qobject_cast<SystemViewToolInstance*>(_observedSource.data())) {
                if (BaseArbeloSystemViewToolPlugin* plugin = PluginManager::instance()->getSystemViewToolPlugin(tool->toolUuid()))
                    source = plugin->name();
            }
        }
    }
    const QString io = _observedSourceIO ? IO::cleanName(_observedSourceIO->name()) : QString();
    return QStringLiteral("%1_%2_export_%3.csv").arg(source, io, time.toString(QStringLiteral("HH.mm.ss.zzz")));
}

// Holds the mutex until it returns, the disk writing included, so the entries stay put while they
// are read. The error text is set only on failure, and the pointer may be null.
bool ObserverController::writeHistory(const QString& path, QString* error)
{
    QMutexLocker locker(&_mutex);
    // QSaveFile writes to a temporary file and replaces the target at commit, so a failed export
    // leaves an existing file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        qWarning() << "Unable to open file" << path;
        if (error)
            *error = file.errorString();
        return false;
    }
    QByteArray content("Time; Value\n");
    // Exports value(), not the displayedValue() that paintInstance draws, so the chosen decoder
    // does not affect the file.
    for (ObservedValue* entry : _history.toList())
        content += (entry->time() + QStringLiteral("; ") + csvQuoted(entry->value().toString()) + QLatin1Char('\n')).toUtf8();
    // A short write skips the commit. The error string is read before cancelWriting, while it
    // still describes the failure.
    if (file.write(content) != content.size() || !file.commit()) {
        qWarning() << "Unable to write file" << path << file.errorString();
        if (error)
            *error = file.errorString();
        file.cancelWriting();
        return false;
    }
    return true;
}

// Does nothing when the history is empty, the source or its output is gone, or the user cancels
// the dialog, which gives an empty path. A failed write is reported through historyDownloadFailed.
void ObserverController::downloadHistory()
{
    if (_history.count() == 0 || !_observedSource || !_observedSourceIO)
        return;
    const QString suggested = QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
                                  .filePath(suggestedHistoryFileName(QTime::currentTime()));
    const QString path = QFileDialog::getSaveFileName(nullptr, tr("Save file"), suggested, tr("CSV (*.csv)"));
    if (path.isEmpty())
        return;
    QString error;
    if (!writeHistory(path, &error))
        Q_EMIT historyDownloadFailed(error);
}
