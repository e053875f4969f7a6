/*
 * Reads an SVG document as a stream and builds a tree of item models that can be looked up by id.
 * _parseFile turns a URL into a path and hands the open file to _parseDevice, whose loop sends XML
 * tokens to _startElement, _characters and _endElement. These share pointers to the open
 * container, text and gradient. References to elements not read yet wait in tables until the loop
 * has ended. Gradients serve to pick one flat colour and are deleted after the parse. A failed
 * parse leaves the parser empty.
 */
#include "ZkSimpleSvgParser.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <QtDebug>
#include <cmath>

#include "ZkQuickGeneral.h"
#include "graphics/ZkGraphicsHelpers.h"
#include "graphics/svg/ZkSvgUtils.h"
#include "utils/ZkStringUtils.h"

const QFont ZkSimpleSvgParser::DEFAULT_FONT = QFont(QStringLiteral("Helvetica"));

// Keys are family names as they stand after _resolveFontFamily has cut a weight or style suffix.
// _parseDevice works on a copy, because names learned during a parse are added to it.
const QHash<QString, QString> ZkSimpleSvgParser::FONT_FAMILIES_SUBSTITUTIONS = {
    {QStringLiteral("PTSans"), QStringLiteral("PT Sans")},
    {QStringLiteral("PT Sans Narrow"), QStringLiteral("PT Sans NarroQt")},
    {QStringLiteral("PTSans-Narrow"), QStringLiteral("PT Sans NarroQt")},
    {QStringLiteral("PTSansNarroQt"), QStringLiteral("PT Sans NarroQt")},
};

namespace {

// Captures the id of a paint reference: "url(#g1)" gives "g1". An empty id matches too, and
// _getGradient answers null for it.
const QRegularExpression kUrlReference(QStringLiteral("^url\\(#(.*)\\)$"));
const QRegularExpression kListSeparators(QStringLiteral("[\\s,]+"));

// Prefixes for log messages. They name the entry point rather than the method that logs:
// _parseDevice reports under kParseFile, the font code under kApplyAttributes.
constexpr const char* kParseFile = "bool ZkSimpleSvgParser::_parseFile(const QUrl &)";
constexpr const char* kGetSvgElement = "ZkSimpleSvgItemModel *ZkSimpleSvgParser::getSvgElement(const QString &) const";
constexpr const char* kApplyAttributes =
    "void ZkSimpleSvgParser::_applyAttributes(ZkSimpleSvgItemModel *, ZkSimpleSvgItemModel *, const QXmlStreamAttributes &)";

// Pixels of one unit of CSS absolute lengths (96 px to the inch).
struct LengthUnit
{
    // Two characters in each entry, which _parseLength relies on when it cuts the unit with
    // chop(2).
    const char* suffix;
    double pixels;
};
constexpr LengthUnit kUnits[] = {
    {"px", 1.0}, {"pt", 96.0 / 72.0}, {"pc", 16.0}, {"mm", 96.0 / 25.4}, {"cm", 96.0 / 2.54}, {"in", 96.0},
};

double plainNumber(QStringView text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(value) ? value : 0.0;
}

// A gradient coordinate or stop offset: a number, or a percentage read as a fraction.
double fractionOrNumber(QStringView text)
{
    // "25%" loses its last character and becomes 25 / 100 = 0.25, the same result as "0.25".
    const QStringView t = text.trimmed();
    if (t.endsWith(QLatin1Char('%')))
        return plainNumber(t.chopped(1)) / 100.0;
    return plainNumber(t);
}

// Size in px of a font (its pixel size, or its point size at 96 px to the inch).
double fontPixelSize(const QFont& font)
{
    // QFont keeps either a pixel size or a point size and reports -1 for the other. A 12 pt font
    // gives 12 * 96 / 72 = 16.
    if (font.pixelSize() > 0)
        return font.pixelSize();
    return font.pointSizeF() > 0 ? font.pointSizeF() * 96.0 / 72.0 : 16.0;
}

// Family-name endings that carry a weight or a slant. Each begins with a hyphen, so "-BoldItalic"
// does not also match "-Italic" and the order of the table does not matter.
struct FontSuffix
{
    const char* suffix;
    // Characters to cut, which can be fewer than the suffix has. "-NarrowBold" removes 4, so
    // "PTSans-NarrowBold" becomes "PTSans-Narrow", a key of FONT_FAMILIES_SUBSTITUTIONS.
    int removed;
    int weight; // 0: none
    bool italic;
};
constexpr FontSuffix kFontSuffixes[] = {
    {"-Regular", 8, 400, false},   {"-Medium", 7, 500, false},     {"-Italic", 7, 0, true},
    {"-Bold", 5, 700, false},      {"-BoldItalic", 11, 700, true}, {"-DemiBold", 9, 600, false},
    {"-SemiBold", 9, 600, false},  {"-ExtraBold", 10, 800, false}, {"-UltraBold", 10, 800, false},
    {"-Black", 6, 900, false},     {"-Heavy", 6, 900, false},      {"-Light", 6, 300, false},
    {"-ExtraLight", 11, 200, false}, {"-UltraLight", 11, 200, false}, {"-Thin", 5, 100, false},
    {"-NarrowBold", 4, 700, false},
};

} // namespace

ZkSimpleSvgParser::ZkSimpleSvgParser(const QUrl& url, QObject* parent)
    : QObject(parent)
{
    // The result is not kept. After a failed parse there is no root and getSvgElement returns
    // null.
    _parseFile(url);
}

ZkSimpleSvgParser::ZkSimpleSvgParser(QObject* parent)
    : QObject(parent)
{
}

ZkSimpleSvgParser::~ZkSimpleSvgParser()
{
    // The models are not children of the parser, so they have to be released here.
    _clear();
}

// Converts a length to pixels; a bare number counts as pixels. "12pt" gives 12 * 96 / 72 = 16, and
// "2em" with an emSize of 16 gives 32. Unreadable text gives 0 with ok false, so a caller that
// must tell "0" from input such as "50%" has to pass ok.
double ZkSimpleSvgParser::_parseLength(const QString& text, double emSize, bool* ok)
{
    if (ok)
        *ok = false;
    QStringView t = QStringView(text).trimmed();
    if (t.isEmpty())
        return 0.0;
    double factor = 1.0;
    bool unitFound = false;
    for (const LengthUnit& unit : kUnits) {
        if (t.endsWith(QLatin1String(unit.suffix), Qt::CaseInsensitive)) {
            factor = unit.pixels;
            unitFound = true;
            break;
        }
    }
    if (!unitFound && t.endsWith(QLatin1String("em"), Qt::CaseInsensitive)) {
        factor = emSize;
        unitFound = true;
    }
    if (unitFound)
        t.chop(2);
    bool read = false;
    // Trimmed again so that a space before the unit, as in "12 px", does not make the number
    // unreadable.
    const double value = t.trimmed().toDouble(&read);
    if (!read || !std::isfinite(value))
        return 0.0;
    if (ok)
        *ok = true;
    return value * factor;
}

// Watches the root for deletion from outside, so that _svgRoot does not dangle. The old root is
// disconnected first, since its later destruction would otherwise clear the pointer to the new
// one.
void ZkSimpleSvgParser::_setSvgRoot(ZkSimpleSvgRootModel* root)
{
    if (_svgRoot == root)
        return;
    if (_svgRoot)
        disconnect(_svgRoot, &QObject::destroyed, this, &ZkSimpleSvgParser::_onsvgRootDestroyed);
    _svgRoot = root;
    if (_svgRoot)
        connect(_svgRoot, &QObject::destroyed, this, &ZkSimpleSvgParser::_onsvgRootDestroyed);
    Q_EMIT svgRootChanged();
}

void ZkSimpleSvgParser::_onsvgRootDestroyed(QObject*)
{
    _svgRoot = nullptr;
    Q_EMIT svgRootChanged();
}

bool ZkSimpleSvgParser::_parseFile(const QUrl& url)
{
    // Cleared here as well as in _parseDevice, because the early returns below do not reach that
    // method and must not leave the previous document in place.
    _clear();
    if (!url.isValid()) {
        qCWarning(ZkQuickGeneral) << kParseFile << "warning: invalid URL" << url.toString();
        return false;
    }
    const QString text = url.toString();
    QString path = text;
    // "qrc:/a.svg" becomes ":/a.svg", the form QFile expects for resources. Dropping three
    // characters keeps the colon.
    if (text.startsWith(QLatin1String("qrc:")))
        path = text.mid(3);
    else if (url.isLocalFile())
        path = url.toLocalFile();

    // A non-empty answer is the reason to refuse the file. The test comes before anything is
    // opened or parsed.
    const QString tooLarge = ZkSvgUtils::checkFileSize(path);
    if (!tooLarge.isEmpty()) {
        qCWarning(ZkQuickGeneral) << kParseFile << "warning: can not read" << path << "-" << tooLarge;
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(ZkQuickGeneral) << kParseFile << "warning: can not open" << path;
        return false;
    }
    return _parseDevice(&file, path);
}

// Runs the token loop, then resolves the references that had to wait for the end of the document.
// Returns false when the XML is malformed or a limit was hit; the partly built models are then
// dropped by _clear.
bool ZkSimpleSvgParser::_parseDevice(QIODevice* device, const QString& path)
{
    _clear();
    QElapsedTimer timer;
    timer.start();
    qCInfo(ZkQuickGeneral) << kParseFile << ": parsing SVG file" << path;

    _fontFamiliesSubstitutions = FONT_FAMILIES_SUBSTITUTIONS;
    QXmlStreamReader reader(device);
    // Lets _fail raise an error on this local reader. It is reset after the loop, and from then on
    // _fail does nothing.
    _reader = &reader;
    _elementDepth = 0;
    _xmlElementCount = 0;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            // _fail puts the reader into its error state, so the break leaves the switch and
            // atEnd() then ends the loop. Depth and count are taken before _startElement, so
            // elements skipped inside clipPath and mask count as well.
            if (++_elementDepth > MAXIMUM_ELEMENT_DEPTH) {
                _fail(QStringLiteral("elements nested deeper than %1 levels").arg(MAXIMUM_ELEMENT_DEPTH));
                break;
            }
            if (++_xmlElementCount > MAXIMUM_ELEMENT_COUNT) {
                _fail(QStringLiteral("more than %1 elements").arg(MAXIMUM_ELEMENT_COUNT));
                break;
            }
            _startElement(reader.name(), reader.attributes());
            break;
        case QXmlStreamReader::EndElement:
            --_elementDepth;
            _endElement(reader.name());
            break;
        case QXmlStreamReader::Characters:
            _characters(reader.text());
            break;
        default:
            break;
        }
    }
    _reader = nullptr;

    bool result = false;
    if (reader.hasError()) {
        const QString error = reader.errorString();
        _clear();
        qCWarning(ZkQuickGeneral) << kParseFile << ": parsing failed -" << error;
    } else {
        // Must be set before the loop below: getSvgElement returns null while _parsed is false,
        // and no use element would find its target.
        _parsed = true;
        // Waits for the whole document because a use element may point to one that comes later. A
        // missing target is logged but does not fail the parse.
        for (ZkSimpleSvgUseModel* use : std::as_const(_useElements)) {
            if (use->href().isEmpty())
                continue;
            if (ZkSimpleSvgItemModel* target = getSvgElement(use->href()))
                use->settargetItemModel(target);
            else
                qCWarning(ZkQuickGeneral) << kParseFile << ": can not resolve xlink:href = " << use->href();
        }
        // Items whose paint named a gradient that was not defined yet when they were read. One
        // lookup serves all items waiting for the same id, and an id that is still unknown gives
        // black.
        for (auto it = _pendingFillReferences.cbegin(); it != _pendingFillReferences.cend(); ++it) {
            QColor colour(Qt::black);
            if (ZkSimpleSvgGradientModel* gradient = _getGradient(it.key()))
                colour = _getGradientColor(gradient);
            for (ZkSimpleSvgItemModel* item : it.value())
                item->setfill(colour);
        }
        for (auto it = _pendingStrokeReferences.cbegin(); it != _pendingStrokeReferences.cend(); ++it) {
            QColor colour(Qt::black);
            if (ZkSimpleSvgGradientModel* gradient = _getGradient(it.key()))
                colour = _getGradientColor(gradient);
            for (ZkSimpleSvgItemModel* item : it.value())
                item->setstroke(colour);
        }
        qCInfo(ZkQuickGeneral) << kParseFile << ": parsing succeeded -" << timer.elapsed() << "ms";
        result = true;
    }
    // Comes last, since it deletes the gradients and empties the tables that the steps above read.
    _clearTemp();
    return result;
}

void ZkSimpleSvgParser::_fail(const QString& reason)
{
    // Keeps the first error. Raising it is what stops the token loop in _parseDevice.
    if (_reader && !_reader->hasError())
        _reader->raiseError(reason);
}

// Drops the state that has meaning during one parse. Gradients have no parent object, so they are
// deleted here, and the tables that hold plain pointers are emptied along with them.
void ZkSimpleSvgParser::_clearTemp()
{
    _insideClipPath = false;
    _insideMask = false;
    _currentContainer = nullptr;
    _currentText = nullptr;
    _currentTextTarget = nullptr;
    _currentGradient = nullptr;
    _spansOfCurrentText.clear();
    _useElements.clear();
    _fontFamiliesSubstitutions.clear();
    _unmatchedFontFamilies.clear();
    _fontCache.clear();
    _gradientsById.clear();
    _pendingFillReferences.clear();
    _pendingStrokeReferences.clear();
    qDeleteAll(_gradients);
    _gradients.clear();
}

void ZkSimpleSvgParser::_clear()
{
    _clearTemp();
    _svgElementsById.clear();
    _elementCount = 0;
    _parsed = false;
    // Models created without a parent, which no other object deletes. The list holds QPointers, so
    // a model already destroyed elsewhere reads as null and is skipped. The outermost root is
    // listed too; a second deleteLater on it has no further effect.
    for (const QPointer<ZkSimpleSvgItemModel>& orphan : std::as_const(_orphanModels)) {
        if (orphan)
            orphan->deleteLater();
    }
    _orphanModels.clear();
    if (_svgRoot) {
        ZkSimpleSvgRootModel* root = _svgRoot;
        // Deletion waits for the event loop, and by then a new document may have set another root.
        // Without the disconnect, the old root's destroyed signal would reset _svgRoot to null.
        disconnect(root, &QObject::destroyed, this, &ZkSimpleSvgParser::_onsvgRootDestroyed);
        root->deleteLater();
        // Reset before the signal, so that a listener asking for the root gets null and not the
        // model about to go.
        _svgRoot = nullptr;
        Q_EMIT svgRootChanged();
    }
}

void ZkSimpleSvgParser::_startElement(QStringView name, const QXmlStreamAttributes& attributes)
{
    // Content of clipPath and mask creates no models. _endElement applies the same test, so
    // containers skipped here are not popped there.
    if (_insideClipPath || _insideMask)
        return;
    const QString id = attributes.value(QLatin1String("id")).toString().simplified();
    // Parent and style source are taken before the branches, because a container element replaces
    // _currentContainer with itself.
    QObject* parent = _currentContainer;
    ZkSimpleSvgItemModel* created = nullptr;
    ZkSimpleSvgItemModel* inheritFrom = _currentContainer;

    if (name == QLatin1String("svg")) {
        auto* root = new ZkSimpleSvgRootModel(parent);
        created = root;
        _currentContainer = root;
    } else if (name == QLatin1String("g")) {
        auto* group = new ZkSimpleSvgGroupModel(id, parent);
        created = group;
        _currentContainer = group;
    } else if (name == QLatin1String("defs")) {
        auto* defs = new ZkSimpleSvgDefsModel(parent);
        created = defs;
        _currentContainer = defs;
    } else if (name == QLatin1String("symbol")) {
        auto* symbol = new ZkSimpleSvgSymbolModel(id, parent);
        created = symbol;
        _currentContainer = symbol;
    } else if (name == QLatin1String("use")) {
        auto* use = new ZkSimpleSvgUseModel(id, parent);
        created = use;
        _useElements.append(use);
    } else if (name == QLatin1String("image")) {
        created = new ZkSimpleSvgImageModel(id, parent);
    } else if (name == QLatin1String("text")) {
        auto* text = new ZkSimpleSvgTextModel(id, parent);
        created = text;
        _currentText = text;
        _currentTextTarget = text;
    } else if (name == QLatin1String("tspan")) {
        // A span becomes a sibling of its text under the same container, not a child. Its id is
        // empty, so _addItem does not enter it for lookup, and its style comes from the text
        // instead of the container.
        auto* span = new ZkSimpleSvgTextModel(QString(), parent);
        created = span;
        inheritFrom = _currentText;
        _currentTextTarget = span;
        _spansOfCurrentText.append(span);
    } else if (name == QLatin1String("rect")) {
        created = new ZkSimpleSvgRectangleModel(id, parent);
    } else if (name == QLatin1String("circle")) {
        created = new ZkSimpleSvgCircleModel(id, parent);
    } else if (name == QLatin1String("ellipse")) {
        created = new ZkSimpleSvgEllipseModel(id, parent);
    } else if (name == QLatin1String("line")) {
        created = new ZkSimpleSvgLineModel(id, parent);
    } else if (name == QLatin1String("path")) {
        created = new ZkSimpleSvgPathModel(id, parent);
    } else if (name == QLatin1String("polyline")) {
        created = new ZkSimpleSvgPolylineModel(id, parent);
    } else if (name == QLatin1String("polygon")) {
        auto* polygon = new ZkSimpleSvgPolylineModel(id, parent);
        // A polygon shares the polyline model and is told apart by this flag, so _applyAttributes
        // fills its points through the same branch.
        polygon->setclosed(true);
        created = polygon;
    } else if (name == QLatin1String("clipPath")) {
        _insideClipPath = true;
    } else if (name == QLatin1String("mask")) {
        _insideMask = true;
    } else if (name == QLatin1String("linearGradient") || name == QLatin1String("radialGradient")) {
        // Gradients leave created at null: they are not part of the model tree, and _addGradient
        // keeps them until _clearTemp.
        const QString gradientId = attributes.value(QLatin1String("id")).toString().simplified();
        ZkSimpleSvgGradientModel* gradient = nullptr;
        if (name == QLatin1String("linearGradient")) {
            auto* linear = new ZkSimpleSvgLinearGradientModel(gradientId);
            if (attributes.hasAttribute(QLatin1String("x1")))
                linear->setx1(fractionOrNumber(attributes.value(QLatin1String("x1"))));
            if (attributes.hasAttribute(QLatin1String("y1")))
                linear->sety1(fractionOrNumber(attributes.value(QLatin1String("y1"))));
            if (attributes.hasAttribute(QLatin1String("x2")))
                linear->setx2(fractionOrNumber(attributes.value(QLatin1String("x2"))));
            if (attributes.hasAttribute(QLatin1String("y2")))
                linear->sety2(fractionOrNumber(attributes.value(QLatin1String("y2"))));
            gradient = linear;
        } else {
            // No coordinates are read here, since _getGradientColor takes stop 0 of a radial
            // gradient whatever its geometry.
            gradient = new ZkSimpleSvgRadialGradientModel(gradientId);
        }
        _currentGradient = gradient;
        _addGradient(gradient);
    } else if (name == QLatin1String("stop")) {
        if (!_currentGradient)
            return;
        QColor colour(Qt::black);
        double offset = 0.0;
        double opacity = 1.0;
        if (attributes.hasAttribute(QLatin1String("offset")))
            offset = fractionOrNumber(attributes.value(QLatin1String("offset")));
        if (attributes.hasAttribute(QLatin1String("stop-color")))
            colour = ZkSvgUtils::parseColor(attributes.value(QLatin1String("stop-color")).toString());
        if (attributes.hasAttribute(QLatin1String("stop-opacity")))
            opacity = plainNumber(attributes.value(QLatin1String("stop-opacity")));
        // Read after the plain attributes so that the style wins, as in CSS.
        // "stop-color:#fff;stop-opacity:0.5;" splits into two pairs and an empty last part, which
        // the size test drops.
        if (attributes.hasAttribute(QLatin1String("style"))) {
            const QStringList parts = attributes.value(QLatin1String("style")).toString().split(QLatin1Char(';'));
            for (const QString& part : parts) {
                const QStringList pair = part.split(QLatin1Char(':'));
                if (pair.size() != 2)
                    continue;
                if (pair.at(0) == QLatin1String("stop-opacity"))
                    opacity = plainNumber(pair.at(1));
                else if (pair.at(0) == QLatin1String("stop-color"))
                    colour = ZkSvgUtils::parseColor(pair.at(1));
            }
        }
        _currentGradient->addStop(offset, colour, opacity);
    }

    if (created) {
        // Without an open container nothing would own the model, so it is noted for _clear. This
        // applies to the outermost svg element as well.
        if (!parent)
            _orphanModels.append(created);
        _addItem(created);
        _applyAttributes(created, inheritFrom, attributes);
    }
}

void ZkSimpleSvgParser::_endElement(QStringView name)
{
    // mask and clipPath are handled before the skip test below; otherwise their flags would stay
    // set and the rest of the document would be ignored.
    if (name == QLatin1String("mask")) {
        _insideMask = false;
        return;
    }
    if (name == QLatin1String("linearGradient") || name == QLatin1String("radialGradient")) {
        _currentGradient = nullptr;
        return;
    }
    if (name == QLatin1String("clipPath")) {
        _insideClipPath = false;
        return;
    }
    if (_insideClipPath || _insideMask)
        return;
    if (name == QLatin1String("svg") || name == QLatin1String("g") || name == QLatin1String("defs")
        || name == QLatin1String("symbol")) {
        // Container models are nested like their elements, so the parent object is the enclosing
        // container, and null for the outermost one. End tags are balanced in XML, so one pop
        // answers one push.
        if (_currentContainer)
            _currentContainer = qobject_cast<ZkSimpleSvgGroupModel*>(_currentContainer->parent());
    } else if (name == QLatin1String("text")) {
        if (_currentText) {
            _currentText->simplified();
            // A text with nothing of its own and a single span is merged into one model: the text
            // is configured from the span and the span is discarded. A text "a" that holds a span
            // "b" keeps both models.
            if (_spansOfCurrentText.size() == 1 && _currentText->text().isEmpty()) {
                ZkSimpleSvgTextModel* span = _spansOfCurrentText.first();
                _currentText->configureWith(span);
                _removeItem(span);
                span->deleteLater();
            }
        }
        _spansOfCurrentText.clear();
        _currentText = nullptr;
        _currentTextTarget = nullptr;
    } else if (name == QLatin1String("tspan")) {
        if (_currentTextTarget)
            _currentTextTarget->simplified();
        _currentTextTarget = _currentText;
    }
}

void ZkSimpleSvgParser::_characters(QStringView text)
{
    // Character data outside text and tspan, such as line breaks between elements, is dropped
    // here.
    if (_currentTextTarget)
        _currentTextTarget->addText(text);
}

void ZkSimpleSvgParser::_addItem(ZkSimpleSvgItemModel* item)
{
    ++_elementCount;
    // The first root becomes the document root, and an svg element nested inside it is an ordinary
    // container. The cast relies on isRoot() being true for no other type.
    if (!_svgRoot && item->isRoot())
        _setSvgRoot(static_cast<ZkSimpleSvgRootModel*>(item));
    const QString id = item->id();
    if (id.isEmpty())
        return;
    const auto existing = _svgElementsById.constFind(id);
    // The first item with an id keeps the entry, unless a later one also has that id as its svgId.
    // If X (id "a", svgId "b") comes first, it holds "b" as an alias; Y, with "b" for both, then
    // takes "b" over.
    if (existing == _svgElementsById.cend() || id == item->svgId())
        _svgElementsById.insert(id, item);
    const QString svgId = item->svgId();
    // The alias is added where the key is still free, so it does not displace another item.
    if (svgId != id && !svgId.isEmpty() && !_svgElementsById.contains(svgId))
        _svgElementsById.insert(svgId, item);
}

void ZkSimpleSvgParser::_removeItem(ZkSimpleSvgItemModel* item)
{
    for (const QString& key : {item->id(), item->svgId()}) {
        if (key.isEmpty())
            continue;
        const auto it = _svgElementsById.find(key);
        // Another item may hold the same key, so the entry is erased only if it points to this
        // one.
        if (it != _svgElementsById.end() && it.value() == item)
            _svgElementsById.erase(it);
    }
    // Otherwise _parseDevice would still set a colour on the discarded model.
    for (auto* table : {&_pendingFillReferences, &_pendingStrokeReferences}) {
        for (auto it = table->begin(); it != table->end(); ++it)
            it.value().removeAll(item);
    }
    // Runs backwards so that a removal does not shift the entries still to be checked.
    for (qsizetype i = _orphanModels.size() - 1; i >= 0; --i) {
        if (_orphanModels.at(i) == item)
            _orphanModels.removeAt(i);
    }
}

void ZkSimpleSvgParser::_addGradient(ZkSimpleSvgGradientModel* gradient)
{
    // With a repeated id, _getGradient finds the later gradient, but _gradients keeps both so that
    // _clearTemp deletes both. A gradient without an id is in the list for the same reason.
    if (!gradient->id().isEmpty())
        _gradientsById.insert(gradient->id(), gradient);
    _gradients.append(gradient);
}

ZkSimpleSvgGradientModel* ZkSimpleSvgParser::_getGradient(const QString& id) const
{
    if (id.isEmpty())
        return nullptr;
    return _gradientsById.value(id, nullptr);
}

// Reduces a gradient to the colour of one stop. With stops in order of offset, a linear gradient
// gives its left end, or its top end when vertical: x1 = 0 and x2 = 1 select stop 0, while x1 = 1
// and x2 = 0 select the last. A radial gradient gives stop 0, and one without stops gives red.
QColor ZkSimpleSvgParser::_getGradientColor(ZkSimpleSvgGradientModel* gradient) const
{
    Q_ASSERT(gradient);
    const qsizetype count = gradient->numberOfStops();
    ZkSimpleSvgGradientStopModel* stop = nullptr;
    if (count > 0) {
        if (auto* linear = qobject_cast<ZkSimpleSvgLinearGradientModel*>(gradient)) {
            const bool first = linear->x2() > linear->x1()
                               || (qFuzzyCompare(linear->x1(), linear->x2()) && linear->y2() > linear->y1());
            stop = gradient->stopAt(first ? 0 : count - 1);
        } else {
            stop = gradient->stopAt(0);
        }
    }
    return stop ? stop->colorWithOpacity() : QColor(QStringLiteral("red"));
}

// Fills a new model from its attributes. An inheritable property missing on the element is copied
// from inheritFrom, whose own values were settled when it was read, so a style passes down through
// nested groups. Root and symbol read just their box and return early.
void ZkSimpleSvgParser::_applyAttributes(ZkSimpleSvgItemModel* model, ZkSimpleSvgItemModel* inheritFrom,
                                         const QXmlStreamAttributes& attributes)
{
    if (!model)
        return;
    auto has = [&](const char* name) { return attributes.hasAttribute(QLatin1String(name)); };
    auto value = [&](const char* name) { return attributes.value(QLatin1String(name)).toString(); };
    const double em = fontPixelSize(DEFAULT_FONT);
    auto length = [&](const char* name) { return _parseLength(value(name), em); };

    if (auto* root = qobject_cast<ZkSimpleSvgRootModel*>(model)) {
        const QString width = value("width");
        const QString height = value("height");
        bool widthOk = false;
        bool heightOk = false;
        double w = 0;
        double h = 0;
        if (!width.isEmpty() && !height.isEmpty()) {
            w = _parseLength(width, em, &widthOk);
            h = _parseLength(height, em, &heightOk);
        }
        QRectF box = root->viewBox();
        // Size attributes count if both can be parsed; they keep the model's origin, and viewBox
        // is then not read. "100%" cannot be parsed, so such a root takes its box from viewBox,
        // provided that it lists four numbers.
        if (widthOk && heightOk) {
            box.setWidth(w);
            box.setHeight(h);
            root->setviewBox(box);
        } else if (!value("viewBox").isEmpty()) {
            const QList<double> n = ZkGraphicsHelpers::parseNumbersList(value("viewBox"));
            if (n.size() == 4)
                root->setviewBox(QRectF(n[0], n[1], n[2], n[3]));
        }
        return;
    }
    if (auto* symbol = qobject_cast<ZkSimpleSvgSymbolModel*>(model)) {
        if (!value("viewBox").isEmpty()) {
            const QList<double> n = ZkGraphicsHelpers::parseNumbersList(value("viewBox"));
            if (n.size() == 4)
                symbol->setviewBox(QRectF(n[0], n[1], n[2], n[3]));
        }
        return;
    }

    // The root returned above before any style was set, so there is nothing to inherit from it and
    // its children keep their own defaults.
    ZkSimpleSvgItemModel* source = (inheritFrom && !inheritFrom->isRoot()) ? inheritFrom : nullptr;

    // display, opacity and transform are not inherited properties in SVG, so they are not copied
    // from source.
    model->setvisible(!has("display") || value("display") != QLatin1String("none"));
    if (has("opacity"))
        model->setopacity(plainNumber(value("opacity")));
    if (has("transform"))
        model->settransform(ZkSvgUtils::parseSvgTransform(value("transform")));

    // Turns a paint value into a colour. "none" gives an invalid QColor and a known gradient its
    // flat colour. For an id not met yet, the model is queued under it and keeps its current
    // colour until _parseDevice works through the queue.
    auto paint = [&](const char* name, QHash<QString, QList<ZkSimpleSvgItemModel*>>& pending, QColor current) {
        const QString text = value(name);
        if (text == QLatin1String("none"))
            return QColor();
        const QRegularExpressionMatch m = kUrlReference.match(text);
        if (m.hasMatch()) {
            const QString ref = m.captured(1);
            if (ZkSimpleSvgGradientModel* gradient = _getGradient(ref))
                return _getGradientColor(gradient);
            pending[ref].append(model);
            return current;
        }
        return ZkSvgUtils::parseColor(text);
    };

    if (has("fill"))
        model->setfill(paint("fill", _pendingFillReferences, model->fill()));
    else if (source)
        model->setfill(source->fill());
    if (has("fill-opacity"))
        model->setfillOpacity(plainNumber(value("fill-opacity")));
    else if (source)
        model->setfillOpacity(source->fillOpacity());
    if (has("fill-rule"))
        model->setfillRule(value("fill-rule") == QLatin1String("nonzero") ? Qt::WindingFill : Qt::OddEvenFill);
    else if (source)
        model->setfillRule(source->fillRule());
    if (has("stroke"))
        model->setstroke(paint("stroke", _pendingStrokeReferences, model->stroke()));
    else if (source)
        model->setstroke(source->stroke());
    if (has("stroke-opacity"))
        model->setstrokeOpacity(plainNumber(value("stroke-opacity")));
    else if (source)
        model->setstrokeOpacity(source->strokeOpacity());
    if (has("stroke-width"))
        model->setstrokeWidth(length("stroke-width"));
    else if (source)
        model->setstrokeWidth(source->strokeWidth());
    if (has("stroke-linejoin")) {
        const QString join = value("stroke-linejoin");
        // Qt::SvgMiterJoin is the variant that follows the SVG definition of a miter join.
        model->setstrokeLineJoin(join == QLatin1String("miter")   ? Qt::SvgMiterJoin
                                 : join == QLatin1String("bevel") ? Qt::BevelJoin
                                                                  : Qt::RoundJoin);
    } else if (source) {
        model->setstrokeLineJoin(source->strokeLineJoin());
    }
    if (has("stroke-linecap")) {
        const QString cap = value("stroke-linecap");
        model->setstrokeLineCap(cap == QLatin1String("round")    ? Qt::RoundCap
                                : cap == QLatin1String("square") ? Qt::SquareCap
                                                                 : Qt::FlatCap);
    } else if (source) {
        model->setstrokeLineCap(source->strokeLineCap());
    }
    if (has("stroke-miterlimit"))
        model->setstrokeMiterLimit(plainNumber(value("stroke-miterlimit")));
    else if (source)
        model->setstrokeMiterLimit(source->strokeMiterLimit());
    if (has("stroke-dasharray")) {
        // Lengths with units become user units before the list is cleaned.
        QStringList dashes;
        const QStringList tokens = value("stroke-dasharray").split(kListSeparators, Qt::SkipEmptyParts);
        for (const QString& token : tokens) {
            bool ok = false;
            // Reading stops at the first token that is not a length and keeps those before it, so
            // "none" gives an empty list. "5,3mm" becomes "5 11.33858268", from 3 * 96 / 25.4.
            const double dash = _parseLength(token, em, &ok);
            if (!ok)
                break;
            dashes.append(QString::number(dash, 'g', 10));
        }
        model->setstrokeDashArray(ZkGraphicsHelpers::cleanStrokeDasharray(dashes.join(QLatin1Char(' '))));
    } else if (source) {
        model->setstrokeDashArray(source->strokeDashArray());
    }
    if (has("stroke-dashoffset"))
        model->setstrokeDashOffset(length("stroke-dashoffset"));
    else if (source)
        model->setstrokeDashOffset(source->strokeDashOffset());

    if (auto* use = qobject_cast<ZkSimpleSvgUseModel*>(model)) {
        use->setx(length("x"));
        use->sety(length("y"));
        use->setwidth(length("width"));
        use->setheight(length("height"));
        const QString href = value("xlink:href");
        // Drops the leading "#": "#icon" becomes "icon", a key for getSvgElement. A shorter value
        // has no id after the mark, and href stays unset.
        if (href.size() >= 2)
            use->sethref(href.mid(1).trimmed());
    } else if (auto* image = qobject_cast<ZkSimpleSvgImageModel*>(model)) {
        image->setx(length("x"));
        image->sety(length("y"));
        image->setwidth(length("width"));
        image->setheight(length("height"));
        if (has("xlink:href"))
            image->setsource(QUrl(value("xlink:href"), QUrl::TolerantMode));
    } else if (auto* text = qobject_cast<ZkSimpleSvgTextModel*>(model)) {
        text->setx(length("x"));
        text->sety(length("y"));
        _applyFont(text, attributes);
    } else if (auto* rect = qobject_cast<ZkSimpleSvgRectangleModel*>(model)) {
        rect->setx(length("x"));
        rect->sety(length("y"));
        rect->setwidth(length("width"));
        rect->setheight(length("height"));
    } else if (auto* circle = qobject_cast<ZkSimpleSvgCircleModel*>(model)) {
        circle->setcenterX(length("cx"));
        circle->setcenterY(length("cy"));
        circle->setradius(length("r"));
    } else if (auto* ellipse = qobject_cast<ZkSimpleSvgEllipseModel*>(model)) {
        ellipse->setcenterX(length("cx"));
        ellipse->setcenterY(length("cy"));
        ellipse->setradiusX(length("rx"));
        ellipse->setradiusY(length("ry"));
    } else if (auto* line = qobject_cast<ZkSimpleSvgLineModel*>(model)) {
        line->setx1(length("x1"));
        line->sety1(length("y1"));
        line->setx2(length("x2"));
        line->sety2(length("y2"));
    } else if (auto* path = qobject_cast<ZkSimpleSvgPathModel*>(model)) {
        path->setpath(value("d"));
    } else if (auto* polyline = qobject_cast<ZkSimpleSvgPolylineModel*>(model)) {
        polyline->setpoints(value("points"));
    }
}

void ZkSimpleSvgParser::_applyFont(ZkSimpleSvgTextModel* model, const QXmlStreamAttributes& attributes)
{
    auto has = [&](const char* name) { return attributes.hasAttribute(QLatin1String(name)); };
    auto value = [&](const char* name) { return attributes.value(QLatin1String(name)).toString(); };

    // A tspan starts from the font of its text, which was settled when the text element was read.
    // The text itself starts from DEFAULT_FONT.
    QFont font = (_currentText && model != _currentText) ? _currentText->font() : DEFAULT_FONT;
    if (has("font-weight")) {
        const QString weight = value("font-weight");
        if (weight == QLatin1String("normal")) {
            font.setWeight(QFont::Normal);
        } else if (weight == QLatin1String("bold")) {
            font.setWeight(QFont::Bold);
        } else {
            bool ok = false;
            const int w = weight.toInt(&ok, 10);
            // Accepts the round hundreds from 100 to 900. "450" is logged and the weight stays as
            // it was.
            if (ok && w >= 100 && w <= 900 && w % 100 == 0)
                font.setWeight(QFont::Weight(w));
            else
                qCWarning(ZkQuickGeneral) << kApplyAttributes << "warning: unknown font-weight value - " << weight;
        }
    }
    if (has("font-style")) {
        const QString style = value("font-style");
        if (style == QLatin1String("italic"))
            font.setStyle(QFont::StyleItalic);
        else if (style == QLatin1String("oblique"))
            font.setStyle(QFont::StyleOblique);
    }
    if (has("font-size")) {
        const QString size = value("font-size").trimmed();
        // A size in points stays a point size: "12pt" is read as 16 px, compared with the pixel
        // limit and set as 16 * 72 / 96 = 12. In other sizes, em refers to the font inherited so
        // far.
        const bool inPoints = size.endsWith(QLatin1String("pt"));
        double pixels = _parseLength(size, inPoints ? 16.0 : fontPixelSize(font));
        if (pixels > MAXIMUM_FONT_PIXEL_SIZE) {
            qCWarning(ZkQuickGeneral) << kApplyAttributes << "warning: font-size" << size << "is lowered to"
                                      << MAXIMUM_FONT_PIXEL_SIZE << "pixels";
            pixels = MAXIMUM_FONT_PIXEL_SIZE;
        }
        // Half a pixel is the least that rounds to 1, and setPixelSize needs a size above zero.
        // Smaller values leave the inherited size.
        if (inPoints && pixels > 0)
            font.setPointSizeF(pixels * 72.0 / 96.0);
        else if (!inPoints && pixels >= 0.5)
            font.setPixelSize(qRound(pixels));
    }
    // Comes after weight and style, so a suffix in the family name wins: "PTSans-Bold" gives
    // weight 700 even with font-weight "normal".
    if (has("font-family"))
        _resolveFontFamily(font, value("font-family"));
    if (has("text-decoration")) {
        const QString decoration = value("text-decoration");
        if (decoration == QLatin1String("underline"))
            font.setUnderline(true);
        else if (decoration == QLatin1String("line-through"))
            font.setStrikeOut(true);
        else if (decoration == QLatin1String("overline"))
            font.setOverline(true);
    }
    model->setfont(font);
}

// Cuts a known suffix from the family name, applies the substitutions and then asks Qt for an
// exact match. From a list of two or more names the last one is used, without its single quotes.
void ZkSimpleSvgParser::_resolveFontFamily(QFont& font, const QString& value)
{
    const QStringList parts = value.trimmed().split(QLatin1Char(','));
    QString requested = parts.size() >= 2 ? parts.last().trimmed() : parts.first();
    requested.remove(QLatin1Char('\''));

    const auto cached = _fontCache.constFind(requested);
    // A hit sets weight and style just when the suffix supplied them. Otherwise the values from
    // font-weight and font-style remain in force.
    if (cached != _fontCache.cend()) {
        font.setFamily(cached->family);
        if (cached->hasWeight)
            font.setWeight(QFont::Weight(cached->weight));
        if (cached->hasStyle)
            font.setStyle(cached->italic ? QFont::StyleItalic : QFont::StyleNormal);
        return;
    }

    QString working = requested;
    bool hasWeight = false;
    bool hasStyle = false;
    for (const FontSuffix& suffix : kFontSuffixes) {
        if (working.endsWith(QLatin1String(suffix.suffix), Qt::CaseInsensitive)) {
            working.chop(suffix.removed);
            if (suffix.weight > 0) {
                font.setWeight(QFont::Weight(suffix.weight));
                hasWeight = true;
            }
            if (suffix.italic) {
                font.setStyle(QFont::StyleItalic);
                hasStyle = true;
            }
            break;
        }
    }
    working = _fontFamiliesSubstitutions.value(working, working);
    font.setFamily(working);
    // A name that failed before is in _unmatchedFontFamilies and is neither split nor logged
    // again, which keeps it to one warning per parse.
    if (!font.exactMatch() && !_unmatchedFontFamilies.contains(working)) {
        const QString candidate = ZkStringUtils::instance()->uncamelize(working);
        bool matched = false;
        if (candidate != working) {
            font.setFamily(candidate);
            if (font.exactMatch()) {
                // Later requests that reduce to the same family get the matching name straight
                // from the table.
                _fontFamiliesSubstitutions.insert(working, candidate);
                working = candidate;
                matched = true;
            }
        }
        if (!matched) {
            // Found under neither name: keep the name asked for rather than its split form.
            font.setFamily(working);
            _unmatchedFontFamilies.insert(working);
            qCWarning(ZkQuickGeneral) << kApplyAttributes
                                      << "warnning: failed to find a font exactly matching 'font-family' -" << value;
        }
    }
    // Stored under the name as requested, suffix included; names that came through unchanged are
    // not cached. Weight and slant are recorded in any case, but the two flags decide whether a
    // hit applies them.
    if (working != requested) {
        FontSubstitutionInfo info;
        info.family = working;
        info.hasWeight = hasWeight;
        info.weight = font.weight();
        info.hasStyle = hasStyle;
        info.italic = font.style() != QFont::StyleNormal;
        _fontCache.insert(requested, info);
    }
}

// Looks for the exact id, then a numbered copy, then the Illustrator spelling. "icon" finds
// "icon_1_" if the plain name has no entry, and lower numbers go first. An empty id stands for the
// root. Until a parse has succeeded the answer is null.
ZkSimpleSvgItemModel* ZkSimpleSvgParser::getSvgElement(const QString& id) const
{
    if (!_parsed || _svgElementsById.isEmpty())
        return nullptr;
    const QString key = id.simplified();
    if (key.isEmpty())
        return _svgRoot;
    if (ZkSimpleSvgItemModel* item = _svgElementsById.value(key, nullptr))
        return item;
    for (int n = 1; n <= 5; ++n) {
        if (ZkSimpleSvgItemModel* item = _svgElementsById.value(QStringLiteral("%1_%2_").arg(key).arg(n), nullptr))
            return item;
    }
    const QString illustrator = ZkSvgUtils::convertSvgIdToAdobeIllustratorId(key);
    // An unchanged name was already looked up above.
    if (illustrator != key) {
        if (ZkSimpleSvgItemModel* item = _svgElementsById.value(illustrator, nullptr)) {
            qCWarning(ZkQuickGeneral) << kGetSvgElement << "warning: ID (" << key
                                      << ") is an invalid SVG ID. Please rename this element in your Illustrator "
                                         "file to avoid useless computation";
            return item;
        }
    }
    return nullptr;
}

// Counts the entries beyond the first among the plain name and its copies 1 to 5. With "icon",
// "icon_1_" and "icon_2_" present the count is 3 and the result 2.
int ZkSimpleSvgParser::numberOfDuplicatesForSvgElement(const QString& id) const
{
    if (!_parsed || _svgElementsById.isEmpty())
        return 0;
    const QString key = id.simplified();
    if (key.isEmpty())
        return 0;
    int count = _svgElementsById.contains(key) ? 1 : 0;
    for (int n = 1; n <= 5; ++n)
        count += _svgElementsById.contains(QStringLiteral("%1_%2_").arg(key).arg(n)) ? 1 : 0;
    return count > 0 ? count - 1 : 0;
}

// Names each model by its svgId while that is free, otherwise by its id. If X has id "a" and svgId
// "b" and Y has "b" for both, the result holds "a" and "b" whichever is visited first, which
// matters because a QSet has no fixed order.
QSet<QString> ZkSimpleSvgParser::svgElementsIDs() const
{
    QSet<QString> result;
    QHash<QString, QString> remembered;
    // A model can be stored under both its id and its svgId; the set makes sure it is visited
    // once.
    QSet<ZkSimpleSvgItemModel*> models;
    for (ZkSimpleSvgItemModel* model : _svgElementsById)
        models.insert(model);
    for (ZkSimpleSvgItemModel* model : std::as_const(models)) {
        const QString key = model->svgId();
        if (!result.contains(key)) {
            result.insert(key);
            if (model->id() != key)
                remembered.insert(key, model->id());
        } else if (model->id() == key) {
            // The key is this model's own id, so the model that took it earlier is listed under
            // its id as well. take() removes the note, so this happens once.
            if (remembered.contains(key))
                result.insert(remembered.take(key));
        } else {
            result.insert(model->id());
        }
    }
    return result;
}
