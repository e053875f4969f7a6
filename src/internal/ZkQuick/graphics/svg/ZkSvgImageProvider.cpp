/*
 * Renders SVG files, or single elements of them, into images described by a textual request ID.
 * parseRequest splits the ID into file, element and options, _getSvgRenderer supplies the parsed
 * file, _computeImageSize settles the pixel size, and requestQImage paints and recolours;
 * requestImageSize stops after the size. Parsed files are shared by all requests through a static
 * cache. Two kinds of lock are involved: one guards the cache table and is released before the
 * per-file mutex is taken, which must be held whenever a renderer is used.
 */
#include "ZkSvgImageProvider.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QHash>
#include <QMutex>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>
#include <QUrlQuery>
#include <QtDebug>
#include <algorithm>
#include <cmath>

#include "graphics/svg/ZkSvgRendererLookup.h"
#include "graphics/svg/ZkSvgUtils.h"

// One parsed file of the renderer cache. `mutex` serialises the requests that use the renderer.
struct ZkSharedSvgRenderer
{
    QMutex mutex;
    std::unique_ptr<QSvgRenderer> renderer;
    // Written once, before the entry is put in the cache, and only read afterwards; requests
    // therefore test it without taking the mutex.
    bool valid = false;
};

// When false, each request parses the file into an entry of its own; entries already cached stay
// there unused.
bool ZkSVGImageProvider::useSvgFilesCache = true;
bool ZkSVGImageProvider::showErrorsAsImage = false;
const QSize ZkSVGImageProvider::_static_debugImageSize(100, 100);
// Keyed by the resolved path, not by the file part of the request ID.
QHash<QString, std::shared_ptr<ZkSharedSvgRenderer>> ZkSVGImageProvider::_static_svgFilesCache;

namespace {

// Images larger than this many bytes are refused (Qt's own image reader limit).
constexpr qint64 kMaximumImageBytes = 256LL * 1024 * 1024;
// Sides are clamped to this before they are converted to int, so huge factors can not overflow. It
// does not permit such an image: 32768 x 32768 is still refused by tooLarge.
constexpr double kMaximumImageSide = 32768.0;

// Guards ZkSVGImageProvider::_static_svgFilesCache.
QMutex s_svgFilesCacheMutex;

// The defaults mean "not given". A width or height below 1 counts as not given too, since
// _computeImageSize skips it.
struct Request
{
    QString fileSpec;
    bool hasElement = false;
    QString elementId;
    bool hasFill = false;
    QColor fill;
    bool hasReplacement = false;
    QColor replacement;
    QColor overlay = QColor(Qt::transparent);
    bool opaque = false;
    double scale = 1.0;
    int width = -1;
    int height = -1;
};

// "/icons/a.svg#logo?width=64&scale=2" gives the file "icons/a.svg", the element "logo", width 64
// and scale 2. The element is taken only if there is exactly one '#' before the query, and the
// options only if there is exactly one '?'. Option names ignore case, unknown ones are skipped,
// and the last of several equal ones wins.
Request parseRequest(QString id)
{
    Request r;
    if (id.startsWith(QLatin1Char('/')))
        id.remove(0, 1);
    const QStringList parts = id.split(QLatin1Char('?'));
    const QString fileAndElement = parts.first();
    const QStringList pieces = fileAndElement.split(QLatin1Char('#'));
    r.fileSpec = pieces.first();
    if (pieces.size() == 2) {
        r.hasElement = true;
        r.elementId = pieces.at(1);
    }
    if (parts.size() != 2)
        return r;
    const QUrlQuery query(parts.at(1));
    const auto items = query.queryItems(QUrl::PrettyDecoded);
    for (const auto& [key, value] : items) {
        const QString k = key.toLower();
        if (k == QLatin1String("fillcolor")) {
            r.hasFill = true;
            r.fill = QColor::fromString(value);
        } else if (k == QLatin1String("replacementcolor")) {
            r.hasReplacement = true;
            r.replacement = QColor::fromString(value);
        } else if (k == QLatin1String("overlaycolor")) {
            r.overlay = QColor::fromString(value);
        } else if (k == QLatin1String("opaque")) {
            r.opaque = value.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || value == QLatin1String("1");
        } else if (k == QLatin1String("scale")) {
            bool ok = false;
            const double s = value.toDouble(&ok);
            if (ok && std::isfinite(s))
                r.scale = s;
        } else if (k == QLatin1String("width")) {
            bool ok = false;
            const int w = value.toInt(&ok, 10);
            if (ok)
                r.width = w;
        } else if (k == QLatin1String("height")) {
            bool ok = false;
            const int h = value.toInt(&ok, 10);
            if (ok)
                r.height = h;
        }
    }
    return r;
}

// Gives a side of at least 1 pixel, so a zero or negative scale ends in a 1 pixel side and not in
// an invalid image size.
int roundedSide(double value)
{
    if (!std::isfinite(value))
        return 1;
    return std::max(1, qRound(std::clamp(value, -kMaximumImageSide, kMaximumImageSide)));
}

bool tooLarge(const QSize& size)
{
    // Counts 4 bytes per pixel, as both image formats used here take. The product is computed in
    // 64 bits, since 32768 x 32768 x 4 does not fit an int. 8192 x 8192 is exactly 256 MiB and
    // still passes.
    return qint64(size.width()) * size.height() * 4 > kMaximumImageBytes;
}

// The placeholder has to obey the memory limit as well, because its size may come straight from
// the request.
QImage failedRequest(const QString& text, QSize size)
{
    if (tooLarge(size))
        size = ZkSVGImageProvider::_static_debugImageSize;
    return ZkSVGImageProvider::showErrorsAsImage ? ZkSVGImageProvider::_buildErrorImage(text, size)
                                                 : ZkSVGImageProvider::_buildEmptyImage(size);
}

// A coordinate rounded half away from zero; 0 when it is not a number.
int roundedCoordinate(double value)
{
    return std::isfinite(value) ? qRound(std::clamp(value, -kMaximumImageSide, kMaximumImageSide)) : 0;
}

// Unlike roundedSide this may give 0: an element of 200 x 0.3 becomes 200 x 0, for which
// _computeImageSize answers 1 x 1 unless the caller requested a full size.
QSize naturalElementSize(QSvgRenderer* renderer, const QString& found)
{
    const QRectF bounds = renderer->boundsOnElement(found);
    return QSize(roundedCoordinate(bounds.width()), roundedCoordinate(bounds.height()));
}

} // namespace

ZkSVGImageProvider::ZkSVGImageProvider()
    : QQuickImageProvider(QQmlImageProviderBase::Image)
{
}

// The cache is static, so this empties it for every provider. Requests still running hold their
// own reference to their entry and finish undisturbed.
ZkSVGImageProvider::~ZkSVGImageProvider()
{
    clearSvgFilesCache();
}

QImage ZkSVGImageProvider::requestImage(const QString& id, QSize* size, const QSize& requestedSize)
{
    return requestQImage(id, size, requestedSize);
}

QPixmap ZkSVGImageProvider::requestPixmap(const QString& id, QSize* size, const QSize& requestedSize)
{
    // The image's own buffer becomes the pixmap's (fromImageInPlace, reached through the rvalue
    // overload: Qt 6.4 keeps it protected).
    return QPixmap::fromImage(requestImage(id, size, requestedSize));
}

void ZkSVGImageProvider::clearSvgFilesCache()
{
    QMutexLocker lock(&s_svgFilesCacheMutex);
    _static_svgFilesCache.clear();
}

int ZkSVGImageProvider::svgFilesCacheSize()
{
    QMutexLocker lock(&s_svgFilesCacheMutex);
    return int(_static_svgFilesCache.size());
}

std::shared_ptr<ZkSharedSvgRenderer> ZkSVGImageProvider::_getSvgRenderer(const QString& fileSpec)
{
    if (fileSpec.isEmpty())
        return nullptr;
    // Only five of the six characters of "~file/" are cut, which keeps the slash:
    // "~file/home/a.svg" becomes "/home/a.svg". Anything else is a Qt resource, "icons/a.svg"
    // becoming "://icons/a.svg".
    const QString path = fileSpec.startsWith(QLatin1String("~file/")) ? fileSpec.mid(5)
                                                                       : QStringLiteral("://%1").arg(fileSpec);
    if (useSvgFilesCache) {
        QMutexLocker lock(&s_svgFilesCacheMutex);
        if (const auto it = _static_svgFilesCache.constFind(path); it != _static_svgFilesCache.cend())
            return it.value();
    }

    // Parsed outside the lock, so that other files are served meanwhile.
    auto entry = std::make_shared<ZkSharedSvgRenderer>();
    entry->renderer = std::make_unique<QSvgRenderer>();
    entry->renderer->setFramesPerSecond(0);
    const QString refusal = ZkSvgUtils::checkFileSize(path);
    if (refusal.isEmpty())
        entry->renderer->load(path);
    else
        qWarning() << "ZkSVGImageProvider warning: can not read" << path << "-" << refusal;
    // A file that was refused or failed to load is cached too, so it is not tried again until
    // clearSvgFilesCache is called.
    entry->valid = entry->renderer->isValid();
    // No thread owns it: any request thread may use and release it.
    entry->renderer->moveToThread(nullptr);

    if (useSvgFilesCache) {
        QMutexLocker lock(&s_svgFilesCacheMutex);
        // Another request may have read the same file meanwhile: the first one read is kept.
        if (const auto it = _static_svgFilesCache.constFind(path); it != _static_svgFilesCache.cend())
            return it.value();
        _static_svgFilesCache.insert(path, entry);
    }
    return entry;
}

// A complete requestedSize wins over everything, scale included. Otherwise width and height
// replace the natural size, a missing one following the aspect ratio, and scale is applied last:
// 200 x 100 with width 50 and scale 2 gives 50 x 25, then 100 x 50.
QSize ZkSVGImageProvider::_computeImageSize(const QSize& naturalSize, const QSize& requestedSize, int width, int height,
                                            double scale)
{
    if (requestedSize.width() >= 1 && requestedSize.height() >= 1)
        return requestedSize;
    if (naturalSize.width() < 1 || naturalSize.height() < 1)
        return QSize(1, 1);
    double w = naturalSize.width();
    double h = naturalSize.height();
    if (width >= 1 && height >= 1) {
        w = width;
        h = height;
    } else if (width >= 1) {
        w = width;
        h = qRound(std::min(naturalSize.height() * (double(width) / naturalSize.width()), kMaximumImageSide));
    } else if (height >= 1) {
        w = qRound(std::min(naturalSize.width() * (double(height) / naturalSize.height()), kMaximumImageSide));
        h = height;
    }
    if (!std::isfinite(scale))
        scale = 1.0;
    return QSize(roundedSide(w * scale), roundedSide(h * scale));
}

QImage ZkSVGImageProvider::_buildEmptyImage(const QSize& size)
{
    const QSize s = (size.width() < 1 || size.height() < 1) ? _static_debugImageSize : size;
    QImage image(s, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

QImage ZkSVGImageProvider::_buildErrorImage(const QString& text, const QSize& size)
{
    const QSize s = (size.width() < 1 || size.height() < 1) ? _static_debugImageSize : size;
    QImage image(s, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    painter.setFont(font);
    QStringList lines = text.split(QLatin1Char('\n'));
    // Puts the line with the most characters last; in a fixed-width font that is normally the
    // widest one. The font is then scaled so that this line fills 90% of the width: an advance of
    // 60 in a 100 pixel image gives the ratio 1.5.
    std::stable_sort(lines.begin(), lines.end(), [](const QString& a, const QString& b) { return a.size() < b.size(); });
    const int advance = painter.fontMetrics().horizontalAdvance(lines.last());
    const double ratio = advance == 0 ? 1.0 : s.width() * 0.9 / advance;
    if (!qFuzzyCompare(ratio, 1.0) && font.pointSizeF() > 0) {
        font.setPointSizeF(std::max(1.0, font.pointSizeF() * ratio));
        painter.setFont(font);
    }
    // The border is centred on its rectangle, so insetting by half the pen width keeps all of it
    // inside the image.
    const double p = s.width() * 0.03;
    painter.setPen(QPen(QBrush(Qt::black), p, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter.drawRect(QRectF(p / 2, p / 2, s.width() - p, s.height() - p));
    painter.drawText(QRect(QPoint(0, 0), s), Qt::AlignCenter, text);
    return image;
}

QImage ZkSVGImageProvider::requestQImage(const QString& id, QSize* size, const QSize& requestedSize)
{
    QImage image;
    // Every return goes through this, so that the caller's size matches the image actually
    // returned, placeholders included.
    auto finish = [&](QImage result) {
        if (size)
            *size = result.size();
        return result;
    };
    if (id.isEmpty()) {
        qWarning() << "ZkSVGImageProvider warning: empty string is not a valid ID in requestImage";
        const QSize s = (requestedSize.width() >= 1 && requestedSize.height() >= 1) ? requestedSize : _static_debugImageSize;
        return finish(failedRequest(QStringLiteral("Invalid\nrequest"), s));
    }
    const Request r = parseRequest(id);
    // A failed request has no natural size, so the placeholder is sized as if the file measured
    // 100 x 100; layouts with an explicit width or height keep their dimensions.
    const QSize failedSize = _computeImageSize(_static_debugImageSize, requestedSize, r.width, r.height, r.scale);
    const std::shared_ptr<ZkSharedSvgRenderer> shared = _getSvgRenderer(r.fileSpec);
    if (!shared || !shared->valid) {
        qWarning().noquote() << "ZkSVGImageProvider warning: invalid SVG file" << QStringLiteral(":/") + r.fileSpec;
        return finish(failedRequest(QStringLiteral("Invalid\nSVG file"), failedSize));
    }
    // Held until the function returns, lookups and painting included. `shared` is declared earlier
    // and thus destroyed later, so the mutex outlives its locker even if the cache is cleared
    // meanwhile.
    QMutexLocker lock(&shared->mutex);
    QSvgRenderer* renderer = shared->renderer.get();
    QString found;
    QSize natural;
    if (r.hasElement) {
        if (r.elementId.isEmpty()) {
            qWarning().noquote() << "ZkSVGImageProvider warning: empty SVG element ID is not allowed" + id;
            return finish(failedRequest(QStringLiteral("Empty\nSVG ID"), failedSize));
        }
        found = zkFindSvgRendererElement(renderer, r.elementId, false);
        if (found.isEmpty()) {
            qWarning().noquote() << QStringLiteral("ZkSVGImageProvider warning: element '%1' does not exist in SVG file %2")
                                        .arg(r.elementId, r.fileSpec);
            return finish(failedRequest(QStringLiteral("SVG item\nnot found"), failedSize));
        }
        natural = naturalElementSize(renderer, found);
    } else {
        natural = renderer->defaultSize();
    }
    const QSize imageSize = _computeImageSize(natural, requestedSize, r.width, r.height, r.scale);
    if (tooLarge(imageSize)) {
        qWarning().noquote() << QStringLiteral("ZkSVGImageProvider warning: image of %1 x %2 pixels is too large for %3")
                                    .arg(imageSize.width())
                                    .arg(imageSize.height())
                                    .arg(id);
        return finish(failedRequest(QStringLiteral("Image\ntoo large"), failedSize));
    }
    image = QImage(imageSize, r.opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
    // QImage reports a failed allocation as a null image, and painting on one would do nothing.
    if (image.isNull())
        return finish(failedRequest(QStringLiteral("Image\ntoo large"), failedSize));
    image.fill(r.hasFill ? r.fill : QColor(Qt::transparent));
    // With a fully transparent replacement the drawing would be invisible, so only the background
    // fill remains. Running the SourceIn step with it would erase that fill too.
    if (!(r.hasReplacement && r.replacement.alpha() == 0)) {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, true);
        if (r.hasElement)
            renderer->render(&painter, found, QRectF());
        else
            renderer->render(&painter);
        const QRect all(0, 0, image.width(), image.height());
        if (r.hasReplacement) {
            // SourceIn keeps the alpha already in the image and swaps the colour. The background
            // counts as well: over an opaque fill the whole rectangle takes the replacement
            // colour.
            painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
            painter.fillRect(all, r.replacement);
        }
        if (r.overlay.alpha() != 0) {
            // SourceAtop tints what is already painted and leaves the alpha alone, so transparent
            // areas stay transparent. It comes after the replacement, which would otherwise
            // overwrite the tint.
            painter.setCompositionMode(QPainter::CompositionMode_SourceAtop);
            painter.fillRect(all, r.overlay);
        }
    }
    image.setDevicePixelRatio(1);
    return finish(image);
}

// Follows the same lookup as requestQImage but paints nothing and logs nothing itself about a bad
// request; (-1, -1) stands for an empty ID, an unusable file or an element that is not found.
QSize ZkSVGImageProvider::requestImageSize(const QString& id)
{
    if (id.isEmpty())
        return QSize(-1, -1);
    const Request r = parseRequest(id);
    const std::shared_ptr<ZkSharedSvgRenderer> shared = _getSvgRenderer(r.fileSpec);
    if (!shared || !shared->valid)
        return QSize(-1, -1);
    QMutexLocker lock(&shared->mutex);
    QSvgRenderer* renderer = shared->renderer.get();
    QSize natural;
    if (r.hasElement) {
        if (r.elementId.isEmpty())
            return QSize(-1, -1);
        const QString found = zkFindSvgRendererElement(renderer, r.elementId, false);
        if (found.isEmpty())
            return QSize(-1, -1);
        natural = naturalElementSize(renderer, found);
    } else {
        natural = renderer->defaultSize();
    }
    return _computeImageSize(natural, QSize(), r.width, r.height, r.scale);
}

ZkSvgImageProviderHelper::ZkSvgImageProviderHelper(QObject* parent)
    : QObject(parent)
{
}

ZkSvgImageProviderHelper* ZkSvgImageProviderHelper::qmlSingleton(QQmlEngine*, QJSEngine*)
{
    return new ZkSvgImageProviderHelper();
}

QString ZkSvgImageProviderHelper::removeImagePrefix(const QString& id)
{
    if (id.startsWith(QLatin1String("image://zksvg/")))
        return id.mid(14);
    if (id.startsWith(QLatin1String("image://zksvg/"), Qt::CaseInsensitive)
        || id.startsWith(QLatin1String("image:/zksvg/"), Qt::CaseInsensitive))
        return id.mid(13);
    return id;
}

QSize ZkSvgImageProviderHelper::requestImageSize(const QString& id)
{
    return ZkSVGImageProvider::requestImageSize(removeImagePrefix(id));
}

QImage ZkSvgImageProviderHelper::requestQImage(const QString& id, QSize* size, const QSize& requestedSize)
{
    return ZkSVGImageProvider::requestQImage(removeImagePrefix(id), size, requestedSize);
}
