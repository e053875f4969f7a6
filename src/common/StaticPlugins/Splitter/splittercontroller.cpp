/*
 * Keeps the two IOs of a splitter in step and draws it. The constructor sets the size rules,
 * creates the input and then the output, whose type is derived from the input. From then on each
 * resolvedValueTypeChanged of the input runs _updateOutputValueType(), which writes the newly
 * derived type to the output. The IOs are held as plain pointers that their destroyed signals
 * reset to null, so the methods test them before use.
 */
#include "Splitter/splittercontroller.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "document/system/systemviewbaseinstance.h"
#include "document/system/systemviewthemepalette.h"
#include "document/system/systemviewtoolinstance.h"

namespace {
const QString INPUT_NAME = QStringLiteral("input");
const QString OUTPUT_NAME = QStringLiteral("output");
// The splitter glyph of the tools' icon font.
constexpr char16_t SPLITTER_GLYPH = 0xE80E;
} // namespace

SplitterController::SplitterController(SystemViewToolInstance* instance, QObject* parent)
    : SystemViewToolInstanceController(instance, parent)
{
    setinstanceCornerResizingPreservesAspectRatio(true);
    // The two minimums agree: a content scale of 0.5 on a size of 60 gives the 30 x 30 of the next
    // line.
    setinstanceMinimumContentScale(0.5);
    setinstanceMinimumSize(SIZE / 2, SIZE / 2);
    setinstanceSize(SIZE, SIZE);

    // The cast yields null when no wildcard IO comes back; the controller then goes on without an
    // input and the warning below reports it.
    auto* in = qobject_cast<SystemViewWildcardIO*>(createInput(INPUT_NAME, IOValueType::WILDCARD_SINGLE_MAPPING));
    if (in)
        connect(in, &SystemViewBaseIO::resolvedValueTypeChanged, this, &SplitterController::_updateOutputValueType);
    setinput(in);
    // Needs _input to be set already: _outputValueType() would otherwise answer UNKNOWN whatever
    // the input's type.
    setoutput(createOutput(OUTPUT_NAME, _outputValueType()));
    if (!_input || !_output)
        qWarning() << "SplitterController: the splitter's IOs could not be created";
}

SplitterController::~SplitterController()
{
    // The base deletes the IOs once this part of the controller is gone: they must not call back.
    if (_input)
        disconnect(_input, nullptr, this, nullptr);
    if (_output)
        disconnect(_output, nullptr, this, nullptr);
}

void SplitterController::setinput(SystemViewWildcardIO* value)
{
    if (value == _input)
        return;
    // Without this, the old input's destruction would later clear the pointer to the new one.
    if (_input)
        disconnect(_input, &QObject::destroyed, this, &SplitterController::_oninputDestroyed);
    _input = value;
    if (_input)
        connect(_input, &QObject::destroyed, this, &SplitterController::_oninputDestroyed);
    Q_EMIT inputChanged();
}

void SplitterController::setoutput(SystemViewIO* value)
{
    if (value == _output)
        return;
    if (_output)
        disconnect(_output, &QObject::destroyed, this, &SplitterController::_onoutputDestroyed);
    _output = value;
    if (_output)
        connect(_output, &QObject::destroyed, this, &SplitterController::_onoutputDestroyed);
    Q_EMIT outputChanged();
}

void SplitterController::_oninputDestroyed(QObject*)
{
    // destroyed is emitted from ~QObject, when the IO's own class is already torn down, so the
    // pointer is dropped and nothing is called on the object.
    _input = nullptr;
    Q_EMIT inputChanged();
}

void SplitterController::_onoutputDestroyed(QObject*)
{
    _output = nullptr;
    Q_EMIT outputChanged();
}

IOValueType::Value SplitterController::_outputValueType() const
{
    if (!_input)
        return IOValueType::UNKNOWN;
    const IOValueType::Value type = _input->resolvedValueType();
    // An unresolved input reports its wildcard type, which must not reach the output:
    // WILDCARD_SINGLE_MAPPING becomes UNKNOWN, while DOUBLE stays DOUBLE.
    return type == IOValueType::WILDCARD_SINGLE_MAPPING ? IOValueType::UNKNOWN : type;
}

void SplitterController::_updateOutputValueType()
{
    if (_output)
        _output->setvalueType(_outputValueType());
}

std::tuple<double, double, double> SplitterController::getValidSizeAndContentScale(double, double,
                                                                                   double contentScale) const
{
    // The requested width and height are ignored; the scale alone decides, so 0.5 gives 30 x 30
    // whatever was asked for.
    return {SIZE * contentScale, SIZE * contentScale, contentScale};
}

void SplitterController::paintInstance(QPainter& painter, const SystemViewThemePalette& palette)
{
    const double width = instanceWidth();
    const double height = instanceHeight();
    const double scale = instance() ? instance()->contentScale() : 1.0;
    const QRectF rect(0, 0, width, height);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(palette.toolDefaultFillColor());
    painter.drawEllipse(rect);

    QFont font(QStringLiteral("ombtools-icons"));
    // Rounded up to a whole point size: a scale of 0.55 gives 13.2, so 14.
    font.setPointSize(int(std::ceil(24 * scale)));
    QPainterPath glyph;
    glyph.addText(QPointF(0, 0), font, QString(QChar(SPLITTER_GLYPH)));
    // addText() puts the text's baseline at the origin, so the glyph is centred by its measured
    // bounds and then shifted left by 2 units per unit of scale.
    const QRectF bounds = glyph.boundingRect();
    glyph.translate(rect.center().x() - bounds.center().x() - 2 * scale, rect.center().y() - bounds.center().y());
    painter.fillPath(glyph, palette.textColor());

    // The IOs come after the disc so that it does not cover them; at 60 x 60 they sit at (0, 30)
    // and (60, 30).
    if (_input)
        SystemViewBaseInstance::paintIO(painter, palette, _input, QPointF(0, height / 2), 1.0);
    if (_output)
        SystemViewBaseInstance::paintIO(painter, palette, _output, QPointF(width, height / 2), 1.0);
    painter.restore();
}
