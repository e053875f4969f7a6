/*
 * Loads a table of glyph texts from JSON in the constructor and paints single glyphs from it on
 * request. Keys are stored in lower case and lookups lower-case the asked name, so the two meet.
 * requestImage splits the id into glyph name and query, picks a font size and an image size, then
 * draws the text centred. A configuration that can't be used leaves the table empty, and requests
 * then end in the red square.
 */
#include "ui/misc/iconfontprovider.h"

#include <QFile>
#include <QFontMetrics>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QUrl>
#include <QtDebug>

#include <algorithm>
#include <cmath>

namespace {

const char* const CONSTRUCTOR = "IconFontProvider::IconFontProvider(const QString &, const int &)";

int clampedPixelCount(qint64 value)
{
    // Clamped while still 64 bits wide, so the cast to int can't overflow: 5000 gives 4096 and -3
    // gives 1.
    return int(std::clamp<qint64>(value, 1, IconFontProvider::MAXIMUM_IMAGE_SIZE));
}

struct ImageQuery
{
    QColor color = Qt::black;
    int pixelSize = 0;
    bool preserveAspectCrop = false;
};

// The parameters of a request's query ("name=value" pairs joined by "&", values percent-encoded);
// the last occurrence of a parameter wins, unknown parameters and unreadable values are ignored.
void applyQuery(const QString& query, ImageQuery& result)
{
    for (const QString& pair : query.split(QLatin1Char('&'), Qt::SkipEmptyParts)) {
        const qsizetype equal = pair.indexOf(QLatin1Char('='));
        const QString name = (equal < 0 ? pair : pair.left(equal)).toLower();
        // Decoding comes after the split at "&" and "=", so an encoded separator stays part of the
        // value; "%23ff0000" becomes "#ff0000".
        const QString value = equal < 0 ? QString() : QUrl::fromPercentEncoding(pair.mid(equal + 1).toUtf8());
        if (name == QLatin1String("color")) {
            const QColor color = QColor::fromString(value);
            if (color.isValid())
                result.color = color;
        } else if (name == QLatin1String("pixelsize")) {
            bool ok = false;
            const qint64 pixelSize = value.toLongLong(&ok);
            // Text that is no integer leaves the size set before, which the caller preset to the
            // default.
            if (ok)
                result.pixelSize = clampedPixelCount(pixelSize);
        } else if (name == QLatin1String("preserveaspectcrop")) {
            // Any other value sets false, so a later occurrence can switch an earlier "true" off.
            result.preserveAspectCrop = value.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0
                                        || value == QLatin1String("1");
        }
    }
}

} // namespace

IconFontProvider::IconFontProvider(const QString& configFilePath, const int& defaultPixelSize)
    : QQuickImageProvider(QQuickImageProvider::Image)
    , _defaultPixelSize(clampedPixelCount(defaultPixelSize))
{
    QFile file(configFilePath);
    if (!file.exists()) {
        qWarning() << CONSTRUCTOR << "warning: file" << configFilePath << "does not exist";
        return;
    }
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        qWarning() << CONSTRUCTOR << "warning: can not open file" << configFilePath << ":" << file.errorString();
        return;
    }
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    if (document.isNull() || !document.isObject()) {
        qWarning() << CONSTRUCTOR << "warning: invalid JSON file" << configFilePath;
        return;
    }
    const QJsonObject config = document.object();
    if (!config.contains(QLatin1String("name")) || !config.value(QLatin1String("glyphs")).isArray()) {
        qWarning() << CONSTRUCTOR << "warning: invalid config file" << configFilePath;
        return;
    }
    _fontName = config.value(QLatin1String("name")).toString();
    for (const QJsonValue& value : config.value(QLatin1String("glyphs")).toArray()) {
        if (!value.isObject())
            continue;
        const QJsonObject glyph = value.toObject();
        if (!glyph.contains(QLatin1String("css")) || !glyph.contains(QLatin1String("code"))) {
            qWarning() << CONSTRUCTOR << "warning: invalid glyph value" << glyph;
            continue;
        }
        const QString css = glyph.value(QLatin1String("css")).toString().toLower();
        // A code that is missing its integer value becomes -1 and is dropped by the range check
        // below, as are the surrogates U+D800 to U+DFFF, which are no characters by themselves.
        const qint64 code = glyph.value(QLatin1String("code")).toInteger(-1);
        // Code points only (beyond U+FFFF too): anything else is left out.
        if (css.isEmpty() || code <= 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            continue;
        const char32_t point = char32_t(code);
        // A repeated name replaces the earlier glyph. Code points above U+FFFF become two QChars,
        // so a glyph's text may have length 2.
        _glyphs.insert(QStringLiteral("icon") + css, QString::fromUcs4(&point, 1));
    }
}

IconFontProvider::~IconFontProvider() = default;

QString IconFontProvider::getText(const QString& glyphName) const
{
    return _glyphs.value(glyphName.toLower());
}

QImage IconFontProvider::requestImage(const QString& id, QSize* size, const QSize& requestedSize)
{
    const QStringList parts = id.split(QLatin1Char('?'));
    const QString glyph = _glyphs.value(parts.first().toLower());
    ImageQuery query;
    query.pixelSize = _defaultPixelSize;
    // The query counts only when the id has exactly one "?"; with a second one there are three
    // parts and the defaults apply.
    if (parts.size() == 2)
        applyQuery(parts.at(1), query);

    // Only names absent from the table give a null text, since every stored text holds a
    // character. The square ignores the query and requestedSize.
    if (glyph.isNull()) {
        QImage missing(_defaultPixelSize, _defaultPixelSize, QImage::Format_ARGB32_Premultiplied);
        missing.fill(Qt::red);
        if (size != nullptr)
            *size = missing.size();
        return missing;
    }

    QFont font(_fontName);
    QSize imageSize;
    // Both dimensions must be positive: a request of 32 by 0 is treated as no request. The image
    // is then as high as the font's pixel size and as wide as the glyph, at least 1 pixel.
    if (requestedSize.width() <= 0 || requestedSize.height() <= 0) {
        font.setPixelSize(query.pixelSize);
        imageSize = QSize(clampedPixelCount(QFontMetrics(font).boundingRect(glyph).width()), query.pixelSize);
    } else {
        imageSize = QSize(clampedPixelCount(requestedSize.width()), clampedPixelCount(requestedSize.height()));
        font.setPixelSize(std::min(imageSize.width(), imageSize.height()));
        // The font starts at the smaller side and is only ever shrunk. For a 20 by 40 request it
        // is 20; a glyph 30 wide gives the ratio 0.667, and 13.3 is floored to 13. The floor keeps
        // rounding from widening the glyph again, and the lower bound of 1 keeps the pixel size
        // valid.
        if (!query.preserveAspectCrop) {
            const int glyphWidth = QFontMetrics(font).boundingRect(glyph).width();
            const double ratio = glyphWidth > 0 ? double(imageSize.width()) / glyphWidth : 1.0;
            if (ratio < 1.0)
                font.setPixelSize(std::max(1, int(std::floor(ratio * font.pixelSize()))));
        }
    }

    QImage image(imageSize, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, so it must be cleared before drawing.
    image.fill(Qt::transparent);
    {
        // The inner block ends the painter before the image is returned.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setFont(font);
        painter.setPen(query.color);
        painter.drawText(QRect(QPoint(0, 0), imageSize), Qt::AlignCenter, glyph);
    }
    if (size != nullptr)
        *size = imageSize;
    return image;
}
