/*
 * Holds the content and look of a text note, stores them as JSON and paints them. The set methods
 * change a field and emit its signal; the update methods are the undoable way in and push a
 * command that ends up in the matching set method. Values from the input bypass the undo stack and
 * mark the document as having non-undoable changes instead. updateFromData and exportData must
 * agree on keys and defaults, and the commit paths of opacity and border width repeat those
 * defaults. Text from the input and from stored data is stripped of outside resources before it
 * reaches _text.
 */
#include "textcontroller.h"

#include <cmath>

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextDocument>

#include "document/system/systemviewbaseinstance.h"
#include "document/system/systemviewthemepalette.h"
#include "document/system/systemviewtoolinstance.h"
#include "document/systemdocumenthandler.h"
#include "global/arbeloutils.h"
#include "global/outsideresources.h"
#include "textcommands.h"
#include "toolcommon.h"
#include "ui/quickitems/richtextdocumenthandler.h"

// These keys are the stored format: with a changed key, notes already saved would read as if the
// value were absent and fall back to its default.
const QString TextController::TEXT_JSON_KEY_TEXT = QStringLiteral("text");
const QString TextController::TEXT_JSON_KEY_VERTICAL_ALIGNMENT = QStringLiteral("verticalAlignment");
const QString TextController::TEXT_JSON_KEY_FILL_COLOR = QStringLiteral("fillColor");
const QString TextController::TEXT_JSON_KEY_FILL_OPACITY = QStringLiteral("fillOpacity");
const QString TextController::TEXT_JSON_KEY_BORDER_COLOR = QStringLiteral("borderColor");
const QString TextController::TEXT_JSON_KEY_BORDER_WIDTH = QStringLiteral("borderWidth");

namespace {
// Draws nothing but is not empty, so it can carry a text style when there is no visible character.
const QString ZERO_WIDTH_SPACE = QString(QChar(0x200B));

bool sameOpacity(double a, double b)
{
    // Shifted by 1 because qFuzzyCompare cannot compare against 0; 0 and 1e-13 count as equal
    // here.
    return qFuzzyCompare(1 + a, 1 + b);
}

// An absent value gives the caller's default, while null or another type gives 0. Numbers are
// clamped before the cast, as converting a double outside the int range is undefined: 1e12 gives
// INT_MAX, and 2.9 is cut to 2.
int jsonInt(const QJsonValue& value, int absent)
{
    if (value.isUndefined())
        return absent;
    return value.isDouble() ? int(std::clamp(value.toDouble(), double(INT_MIN), double(INT_MAX))) : 0;
}
} // namespace

TextController::TextController(SystemViewToolInstance* instance, QObject* parent)
    : SystemViewToolInstanceController(instance, parent)
{
    setinstanceMinimumSize(50, 50);
    setinstanceSize(200, 180);
    _input = createInput(QStringLiteral("text"), IOValueType::STRING, -1);
    if (_input) {
        connect(_input, &SystemViewBaseIO::written, this, &TextController::_onInputReceived);
        connect(_input, &QObject::destroyed, this, &TextController::_oninputDestroyed);
    }
}

TextController::~TextController()
{
    // Once this body is left, the object is no longer a TextController, so the input must not call
    // its slots any more.
    if (_input)
        disconnect(_input, nullptr, this, nullptr);
}

Qt::Alignment TextController::normalisedVerticalAlignment(Qt::Alignment alignment)
{
    // The comparison is exact: a combination such as top with left also becomes centre.
    if (alignment == Qt::AlignTop || alignment == Qt::AlignBottom)
        return alignment;
    return Qt::AlignVCenter;
}

// Applies the text as it is, with neither cleaning nor an undo step; callers see to both. Writing
// the same text again emits nothing.
void TextController::settext(const QString& text)
{
    if (text == _text)
        return;
    _text = text;
    Q_EMIT textChanged();
}

void TextController::setverticalAlignment(Qt::Alignment alignment)
{
    alignment = normalisedVerticalAlignment(alignment);
    if (alignment == _verticalAlignment)
        return;
    _verticalAlignment = alignment;
    Q_EMIT verticalAlignmentChanged();
}

void TextController::setfillColor(SystemDocumentColor::Value value)
{
    if (value == _fillColor)
        return;
    _fillColor = value;
    Q_EMIT fillColorChanged();
}

void TextController::setfillOpacity(double value)
{
    // clamp would let NaN through, since every comparison with it is false; it becomes 0 here.
    value = std::isnan(value) ? 0.0 : std::clamp(value, 0.0, 1.0);
    if (sameOpacity(value, _fillOpacity))
        return;
    _fillOpacity = value;
    Q_EMIT fillOpacityChanged();
}

void TextController::setborderColor(SystemDocumentColor::Value value)
{
    if (value == _borderColor)
        return;
    _borderColor = value;
    Q_EMIT borderColorChanged();
}

void TextController::setborderWidth(int value)
{
    // Bounded before the comparison, so a width beyond the maximum emits nothing when the note is
    // already at the maximum.
    value = qBound(minimumBorderWidth(), value, maximumBorderWidth());
    if (value == _borderWidth)
        return;
    _borderWidth = value;
    Q_EMIT borderWidthChanged();
}

void TextController::settextArea(QQuickItem* item)
{
    if (item == _textArea)
        return;
    // The old item is disconnected, or its later destruction would be reported as that of the new
    // one.
    if (_textArea)
        disconnect(_textArea, &QObject::destroyed, this, &TextController::_ontextAreaDestroyed);
    _textArea = item;
    if (item)
        connect(item, &QObject::destroyed, this, &TextController::_ontextAreaDestroyed);
    Q_EMIT textAreaChanged();
}

void TextController::setdocumentHandler(RichTextDocumentHandler* handler)
{
    if (handler == _documentHandler)
        return;
    // The previous handler is disconnected for the same reason as the old item in settextArea.
    if (_documentHandler)
        disconnect(_documentHandler, &QObject::destroyed, this, &TextController::_ondocumentHandlerDestroyed);
    _documentHandler = handler;
    if (handler)
        connect(handler, &QObject::destroyed, this, &TextController::_ondocumentHandlerDestroyed);
    Q_EMIT documentHandlerChanged();
}

// Called by the opacity and border width commands after they apply a value, with a mode that
// creates no further undo step.
void TextController::saveDataSilently()
{
    saveData(exportData(), SavePropertyMode::NOT_UNDOABLE_SILENT);
}

void TextController::_onInputReceived()
{
    if (!_input)
        return;
    // What a value names outside itself is never loaded by the note.
    QString value = OutsideResources::withoutOutsideResources(_input->currentValue().toString(), Qt::AutoText);
    if (value == _text)
        return;
    // An empty note has no style to pass on, so the value is taken as it came.
    if (_text.isEmpty()) {
        settext(value);
        SystemDocumentHandler::instance()->sethasNonUndoableChanges(true);
        return;
    }
    // Clearing a styled note through its input keeps the style: the invisible character carries it
    // to the next value.
    if (value.isEmpty())
        value = ZERO_WIDTH_SPACE;
    // The new value takes over the style of the current text; if the result is the same HTML, the
    // document is not marked as changed.
    const QString html = RichTextDocumentHandler::getHtmlStringWithPreviousStyle(_text, value);
    if (html == _text)
        return;
    settext(html);
    SystemDocumentHandler::instance()->sethasNonUndoableChanges(true);
}

// The undoable way to change the text. A call made from a destruction callback pushes nothing when
// the instance has no parent.
void TextController::updateText(const QString& text, bool onDestructionCallback)
{
    if (text == _text)
        return;
    if (!instance() || !instance()->systemView())
        return;
    if (onDestructionCallback && !instance()->parent())
        return;
    UndoRedo* stack = UndoRedo::instance();
    // Clearing the text also returns the alignment to centre. The macro joins both commands: for a
    // note aligned at the bottom, one undo brings back the text and the bottom alignment.
    const bool macro = text.isEmpty() && _verticalAlignment != Qt::AlignVCenter;
    if (macro)
        stack->beginMacro(QStringLiteral("Update text"));
    stack->push(new UpdateTextValueCommand(this, text));
    if (macro) {
        updateVerticalAlignment(Qt::AlignVCenter);
        stack->endMacro();
    }
}

void TextController::updateVerticalAlignment(Qt::Alignment alignment)
{
    // Compared after normalising, so an unsupported alignment on a centred note pushes no command.
    if (!instance() || !instance()->systemView() || normalisedVerticalAlignment(alignment) == _verticalAlignment)
        return;
    UndoRedo::instance()->push(new UpdateTextVerticalAlignmentCommand(this, alignment));
}

void TextController::updateFillColor(SystemDocumentColor::Value value)
{
    if (!instance() || !instance()->systemView() || value == _fillColor)
        return;
    UndoRedo::instance()->push(new UpdateTextFillColorCommand(this, value));
}

void TextController::updateBorderColor(SystemDocumentColor::Value value)
{
    if (!instance() || !instance()->systemView() || value == _borderColor)
        return;
    UndoRedo::instance()->push(new UpdateTextBorderColorCommand(this, value));
}

// Works in two phases. With immediately set, only the field changes, as a preview without an undo
// step; the final call pushes the command. With 1.0 stored, previews of 0.6 and 0.4 followed by a
// final 0.4 give one step from 1.0 to 0.4.
void TextController::updateFillOpacity(double value, bool immediately)
{
    value = std::isnan(value) ? 0.0 : std::clamp(value, 0.0, 1.0);
    if (immediately) {
        setfillOpacity(value);
        return;
    }
    if (!instance() || !instance()->systemView())
        return;
    // The old value comes from the stored data, not from _fillOpacity: the field already holds the
    // previewed value, and comparing with it would push nothing. The defaults match
    // updateFromData: 1.0 when absent, 0 when not a number.
    const QJsonValue stored = instanceData().value(TEXT_JSON_KEY_FILL_OPACITY);
    const double committed = stored.isUndefined() ? 1.0 : std::clamp(stored.isDouble() ? stored.toDouble() : 0.0, 0.0, 1.0);
    if (!sameOpacity(committed, value))
        UndoRedo::instance()->push(new UpdateTextFillOpacityCommand(this, committed, value));
}

void TextController::updateBorderWidth(int value, bool immediately)
{
    value = qBound(minimumBorderWidth(), value, maximumBorderWidth());
    if (immediately) {
        setborderWidth(value);
        return;
    }
    if (!instance() || !instance()->systemView())
        return;
    // As for the opacity, the stored width is the old value; an absent one counts as 1, as in
    // updateFromData.
    const int committed =
        qBound(minimumBorderWidth(), jsonInt(instanceData().value(TEXT_JSON_KEY_BORDER_WIDTH), 1), maximumBorderWidth());
    if (committed != value)
        UndoRedo::instance()->push(new UpdateTextBorderWidthCommand(this, committed, value));
}

// Replaces all fields from the data through the set methods, without undo steps. A missing key
// resets its field to the default instead of leaving it unchanged.
void TextController::updateFromData(const QJsonObject& data, bool settingUp)
{
    // What the note's text names outside itself is never loaded: it is left out as it is read.
    const QString stored = data.value(TEXT_JSON_KEY_TEXT).toString();
    QString text = OutsideResources::withoutOutsideResources(stored, Qt::AutoText);
    // The note now differs from what is stored, and no undo step records that, so the document is
    // marked.
    if (text != stored && SystemDocumentHandler::instance())
        SystemDocumentHandler::instance()->sethasNonUndoableChanges(true);
    // Only while setting up is plain text turned into HTML, so "hello" is converted and
    // "<b>hello</b>" is kept. Text that arrives plain in a later update stays plain.
    if (settingUp && !text.isEmpty() && !Qt::mightBeRichText(text)) {
        const QString html =
            RichTextDocumentHandler::getHtmlStringWithPreviousStyle(_text.isEmpty() ? ZERO_WIDTH_SPACE : _text, text);
        if (html != text && SystemDocumentHandler::instance())
            SystemDocumentHandler::instance()->sethasNonUndoableChanges(true);
        text = html;
    }
    settext(text);
    const QString alignment = data.value(TEXT_JSON_KEY_VERTICAL_ALIGNMENT).toString().toLower();
    // Letter case is ignored, and a missing or unknown word means centre; that is also how the
    // exported "center" is read back.
    setverticalAlignment(alignment == QLatin1String("top")      ? Qt::AlignTop
                         : alignment == QLatin1String("bottom") ? Qt::AlignBottom
                                                                : Qt::AlignVCenter);
    // A missing fill colour reads as 0 and a missing border colour as -1; a value that is not a
    // number gives 0 for both.
    setfillColor(SystemDocumentColor::Value(jsonInt(data.value(TEXT_JSON_KEY_FILL_COLOR), 0)));
    const QJsonValue opacity = data.value(TEXT_JSON_KEY_FILL_OPACITY);
    setfillOpacity(opacity.isUndefined() ? 1.0 : (opacity.isDouble() ? opacity.toDouble() : 0.0));
    setborderColor(SystemDocumentColor::Value(jsonInt(data.value(TEXT_JSON_KEY_BORDER_COLOR), -1)));
    setborderWidth(jsonInt(data.value(TEXT_JSON_KEY_BORDER_WIDTH), 1));
}

// The counterpart of updateFromData: a field added here has to be read there too, or it is lost
// when the note is loaded.
QJsonObject TextController::exportData() const
{
    const QString alignment = _verticalAlignment == Qt::AlignBottom ? QStringLiteral("bottom")
                              : _verticalAlignment == Qt::AlignTop  ? QStringLiteral("top")
                                                                    : QStringLiteral("center");
    return {{TEXT_JSON_KEY_TEXT, _text},
            {TEXT_JSON_KEY_VERTICAL_ALIGNMENT, alignment},
            {TEXT_JSON_KEY_FILL_COLOR, int(_fillColor)},
            {TEXT_JSON_KEY_FILL_OPACITY, _fillOpacity},
            {TEXT_JSON_KEY_BORDER_COLOR, int(_borderColor)},
            {TEXT_JSON_KEY_BORDER_WIDTH, _borderWidth}};
}

namespace {

// The relative luminance of a colour (sRGB), and the contrast ratio of two (1 to 21).
double noteLuminance(const QColor& colour)
{
    // Undoes the sRGB curve, because luminance is a weighted sum of linear channel values.
    const auto channel = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
}
// The order of the colours does not matter. White on black gives (1 + 0.05) / (0 + 0.05) = 21, and
// two equal colours give 1.
double noteContrast(const QColor& a, const QColor& b)
{
    const double la = noteLuminance(a);
    const double lb = noteLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace

// Picks a readable text colour: a preferred grey if its contrast with the background is at least
// 4.5, otherwise black or white, whichever contrasts more.
QColor TextController::textColor(const SystemViewThemePalette& palette) const
{
    const bool fill = _fillOpacity > 0 && _fillColor != SystemDocumentColor::NONE;
    // A translucent fill lets the window show through, so contrast is measured against the mix of
    // both.
    const QColor background =
        fill ? SystemViewThemePalette::alphaCompositing(palette.windowColor(), palette.colorWithOpacity(_fillColor, float(_fillOpacity)))
             : palette.windowColor();
    const bool dark = _fillColor == SystemDocumentColor::DARK_GREY || (!fill && palette.isDark());
    const QColor kit = dark ? QColor(0x9f, 0x9f, 0x9f) : QColor(0x2a, 0x2a, 0x2a);
    // The dark grey has a luminance of about 0.023. On white its contrast is about 14, so it is
    // kept. On a background of luminance 0.2 it is only about 3.4; black then gives 5 and white
    // 4.2, so black is chosen.
    if (!background.isValid() || noteContrast(kit, background) >= 4.5)
        return kit;
    const QColor black(Qt::black);
    const QColor white(Qt::white);
    return noteContrast(black, background) >= noteContrast(white, background) ? black : white;
}

QColor TextController::textColorOn(SystemViewThemePalette* palette, int fillColor, double fillOpacity) const
{
    // The colour comes from the controller's own fields, not from these arguments. A QML binding
    // that passes them in is still evaluated again when they change.
    Q_UNUSED(fillColor)
    Q_UNUSED(fillOpacity)
    return palette ? textColor(*palette) : QColor(0x2a, 0x2a, 0x2a);
}

void TextController::paintInstance(QPainter& painter, const SystemViewThemePalette& palette)
{
    Q_ASSERT(instance());
    const QRectF bounds(0, 0, instanceWidth(), instanceHeight());
    painter.setRenderHint(QPainter::Antialiasing, true);
    const bool fill = _fillOpacity > 0 && _fillColor != SystemDocumentColor::NONE;
    const bool border = _borderWidth > 0 && _borderColor != SystemDocumentColor::NONE;
    if (fill || border) {
        painter.save();
        painter.setBrush(fill ? QBrush(palette.colorWithOpacity(_fillColor, float(_fillOpacity))) : QBrush(Qt::NoBrush));
        QRectF rect = bounds;
        double radius = 8;
        if (border) {
            QPen pen(palette.colorWithOpacity(_borderColor, 1.0f), _borderWidth, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
            painter.setPen(pen);
            // A pen is centred on its path, so the rectangle moves in by half the width to keep
            // the border inside the note. A width of 4 gives an inset of 2 and a radius of 6,
            // which keeps the outer corner at 8; from a width of 16 on, the radius is 0.
            const double half = _borderWidth / 2.0;
            rect = bounds.adjusted(half, half, -half, -half);
            radius = std::max(8 - _borderWidth / 2.0, 0.0);
        } else {
            painter.setPen(Qt::NoPen);
        }
        painter.drawRoundedRect(rect, radius, radius);
        painter.restore();
    }
    // The input is painted only when linked.
    if (_input && _input->hasLinks())
        SystemViewBaseInstance::paintIO(painter, palette, _input, QPointF(0, bounds.height() / 2), 1.0);
    if (_text.isEmpty())
        return;
    const QRectF content = bounds.adjusted(12, 12, -12, -12);
    // Together the margins take 16 from each side: a note of 200 by 180 leaves 168 by 148 for the
    // text.
    const QRectF textRect = content.adjusted(4, 4, -4, -4);
    LocalOnlyTextDocument document;
    // The default margin of a text document would otherwise be added to the margins above.
    document.setDocumentMargin(0);
    QFont font(QStringLiteral("Asap"));
    font.setPointSizeF(12);
    document.setDefaultFont(font);
    document.setHtml(_text);
    // The width must be set before the height is read, since line wrapping decides the height.
    document.setTextWidth(textRect.width());
    const double documentHeight = document.size().height();
    // In a box 148 high, a text of 100 leaves 48 and moves by 24 when centred or 48 at the bottom;
    // a text of 248 gives -100, so it moves by -50 or -100.
    const double free = textRect.height() - documentHeight;
    // Bottom and centre move the text by what is left free, negative for a text taller than the
    // note: such a text shows its last lines at the bottom, its middle at the centre.
    const double offset = _verticalAlignment == Qt::AlignBottom  ? free
                          : _verticalAlignment == Qt::AlignVCenter ? free / 2
                                                                   : 0;
    painter.save();
    // Set before the translation, so that the clip stays on the text box while the text moves.
    painter.setClipRect(textRect);
    painter.translate(textRect.topLeft() + QPointF(0, offset));
    QAbstractTextDocumentLayout::PaintContext context;
    // With -1 no text cursor is drawn.
    context.cursorPosition = -1;
    // (only the lines in the box: what is hidden is not in the export either)
    context.clip = QRectF(0, -offset, textRect.width(), textRect.height());
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        context.palette.setColor(group, QPalette::Text, QColor(0x2a, 0x2a, 0x2a));
    document.documentLayout()->draw(&painter, context);
    painter.restore();
    // The bar appears only when the text is taller than its box. position is the share of the text
    // hidden above: for a text of 296 in a box of 148 the ratio is 0.5, and position is 0.5 at the
    // bottom, 0.25 at the centre and 0 at the top.
    if (documentHeight > textRect.height() && documentHeight > 0) {
        const double ratio = textRect.height() / documentHeight;
        const double position = _verticalAlignment == Qt::AlignBottom  ? 1 - ratio
                                : _verticalAlignment == Qt::AlignVCenter ? 0.5 - ratio / 2
                                                                         : 0;
        ArbeloUtils::paintScrollbar(painter, content.topRight(), content.height(), position, ratio);
    }
}
