#pragma once

#include <QHash>
#include <QImage>
#include <QObject>
#include <QQuickImageProvider>
#include <QSize>
#include <QString>
#include <memory>

class QJSEngine;
class QQmlEngine;
class QSvgRenderer;
struct ZkSharedSvgRenderer;

// Image provider "zksvg": renders an SVG file, whole or one element, into an image. The request
// id is the file (a resource path, or "~file" followed by an absolute local path), optionally "#"
// and an element id, optionally "?" and options (fillcolor, replacementcolor, overlaycolor,
// opaque, scale, width, height).
//
// Parsed files are kept in one process-wide renderer cache shared by every provider (one per QML
// engine), never evicted: a file that failed to parse stays failed until the cache is cleared
// (clearSvgFilesCache, which each provider's destructor calls). Requests may come from the GUI
// thread and from Qt's image reader thread at once: the cache is locked, each renderer is used by
// one request at a time, and a renderer lives as long as a request uses it, so a cache cleared
// meanwhile never frees a renderer under a request.
class ZkSVGImageProvider : public QQuickImageProvider
{
public:
    static bool useSvgFilesCache;
    static bool showErrorsAsImage;

    ZkSVGImageProvider();
    ~ZkSVGImageProvider() override;

    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;
    QPixmap requestPixmap(const QString& id, QSize* size, const QSize& requestedSize) override;

    static QImage requestQImage(const QString& id, QSize* size, const QSize& requestedSize);
    // The size requestQImage gives without a requested size; (-1, -1) when it would fail.
    static QSize requestImageSize(const QString& id);
    static void clearSvgFilesCache();
    // Number of files in the renderer cache.
    static int svgFilesCacheSize();

    static std::shared_ptr<ZkSharedSvgRenderer> _getSvgRenderer(const QString& fileSpec);
    static QSize _computeImageSize(const QSize& naturalSize, const QSize& requestedSize, int width, int height,
                                   double scale);
    static QImage _buildErrorImage(const QString& text, const QSize& size);
    static QImage _buildEmptyImage(const QSize& size);

    static const QSize _static_debugImageSize;

private:
    // Renderers by resolved file path, valid or not.
    static QHash<QString, std::shared_ptr<ZkSharedSvgRenderer>> _static_svgFilesCache;
};

// What QML uses to size an item before its zksvg image is loaded.
class ZkSvgImageProviderHelper : public QObject
{
    Q_OBJECT

public:
    explicit ZkSvgImageProviderHelper(QObject* parent = nullptr);
    static ZkSvgImageProviderHelper* qmlSingleton(QQmlEngine* engine, QJSEngine* scriptEngine);

    // The id with its "image://zksvg/" prefix removed.
    static QString removeImagePrefix(const QString& id);
    QImage requestQImage(const QString& id, QSize* size, const QSize& requestedSize);

public Q_SLOTS:
    QSize requestImageSize(const QString& id);
};
