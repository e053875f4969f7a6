/*
 * Drives four parts of the SVG support from outside: the file cache, the image provider, the item
 * and the transform object, checking values, signal order, log messages and pixels. Most tests
 * read one resource document, while others write small documents to disk so that a file can be
 * broken, replaced, very large or one of many. The provider tests share static state, namely the
 * renderer cache and the two switches showErrorsAsImage and useSvgFilesCache, so they clear the
 * cache before counting entries and put the switches back. The asynchronous tests also depend on
 * the global thread pool and on events being processed before late results can be judged.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QMatrix4x4>
#include <QPainter>
#include <QSignalSpy>
#include <QSvgRenderer>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>
#include <memory>

#include "ZkQuickTestSupport.h"
#include "ZkSvgTestSupport.h"
#include "graphics/svg/ZkSvgFileCache.h"
#include "graphics/svg/ZkSvgImageProvider.h"
#include "graphics/svg/ZkSvgItem.h"

namespace {

// The assertions below fix what this document holds: it is 100 by 50, and its element "save" is a
// red rectangle at (10, 20), 16 wide and 8 high. Provider IDs name the same file without the
// scheme, as "zktest/icons.svg".
const QUrl kIcons(QStringLiteral("qrc:/zktest/icons.svg"));

QByteArray iconsDocument()
{
    // QFile takes the ":/" form of a resource path, not a qrc: URL.
    QFile file(QStringLiteral(":/zktest/icons.svg"));
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// A valid document of about `bytes` bytes (many small rectangles).
QByteArray largeDocument(int bytes)
{
    QByteArray body;
    // Each line adds 56 bytes and the size is tested before adding, so the body overshoots by less
    // than one line: 2 MiB (2097152 bytes) gives 37450 rectangles, 2097200 bytes.
    while (body.size() < bytes)
        body += "<rect x=\"1\" y=\"2\" width=\"3\" height=\"4\" fill=\"#123456\"/>\n";
    // The asynchronous test recognises this document by its width of 10; the icons are 100 wide.
    return ZkSvgFiles::wrap(body, R"(width="10" height="10")");
}


} // namespace

TEST(SvgFileCache, BlockingLoadsPublishTheViewBoxThenTheFile)
{
    ZkSvgFileCache cache;
    // All six signals write to one list, so the test sees their order relative to each other,
    // which separate spies would not show.
    QStringList order;
    zkRecordSignal(order, &cache, &ZkSvgFileCache::svgFileChanged, "svgFileChanged");
    zkRecordSignal(order, &cache, &ZkSvgFileCache::viewboxXChanged, "viewboxXChanged");
    zkRecordSignal(order, &cache, &ZkSvgFileCache::viewboxYChanged, "viewboxYChanged");
    zkRecordSignal(order, &cache, &ZkSvgFileCache::viewboxWidthChanged, "viewboxWidthChanged");
    zkRecordSignal(order, &cache, &ZkSvgFileCache::viewboxHeightChanged, "viewboxHeightChanged");
    zkRecordSignal(order, &cache, &ZkSvgFileCache::svgFileLoadedChanged, "svgFileLoadedChanged");
    ZkSvgFiles files;
    // All four numbers differ from the unloaded view box (0, 0, 1, 1), so each of the four view
    // box signals has a real change to report, both on loading and on unloading.
    const QUrl boxed = files.document(QStringLiteral("boxed.svg"), "<rect width=\"1\" height=\"1\"/>",
                                      R"(viewBox="10 20 300 150")");
    cache.setsvgFile(boxed);
    EXPECT_TRUE(cache.svgFileLoaded());
    EXPECT_EQ(QRect(cache.viewboxX(), cache.viewboxY(), cache.viewboxWidth(), cache.viewboxHeight()), QRect(10, 20, 300, 150));
    // svgFileChanged comes last, so a handler connected to it finds the view box and the loaded
    // flag already up to date.
    EXPECT_EQ(order, (QStringList{"viewboxXChanged", "viewboxYChanged", "viewboxWidthChanged", "viewboxHeightChanged",
                                  "svgFileLoadedChanged", "svgFileChanged"}));
    order.clear();
    cache.setsvgFile(boxed); // the same URL: nothing
    EXPECT_TRUE(order.isEmpty());

    ZkLogCapture log;
    // An empty URL unloads the file and is not an error, hence the empty log. The loaded flag now
    // falls before the view box is reset, the reverse of loading, so view box handlers already see
    // the file as gone.
    cache.setsvgFile(QUrl());
    EXPECT_FALSE(cache.svgFileLoaded());
    EXPECT_EQ(cache.svgRenderer(), nullptr);
    EXPECT_EQ(order, (QStringList{"svgFileLoadedChanged", "viewboxXChanged", "viewboxYChanged", "viewboxWidthChanged",
                                  "viewboxHeightChanged", "svgFileChanged"}));
    EXPECT_EQ(log.entries().size(), 0);

    // The warning is a fragment to look for in the log; nullptr marks a row that must load, for
    // which the log is not checked.
    struct Case {
        const char* name;
        QUrl url;
        bool loaded;
        const char* warning;
    };
    // resize() gives the file its 52428800 bytes without writing a document. Such a file would not
    // parse either, so the row's warning text is what shows that the size limit refused it.
    QFile big(files.path(QStringLiteral("big.svg")));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    ASSERT_TRUE(big.resize(50 * 1024 * 1024));
    big.close();
    const Case cases[] = {
        {"resource", kIcons, true, nullptr},
        {"resource in capitals", QUrl(QStringLiteral("QRC:/zktest/icons.svg")), true, nullptr},
        {"file URL", boxed, true, nullptr},
        {"broken file", files.write(QStringLiteral("broken.svg"), "<svg"), false, "ZkSvgFileCache warning: failed to parse file"},
        {"50 MB file", QUrl::fromLocalFile(files.path(QStringLiteral("big.svg"))), false, "larger than the limit"},
        {"invalid URL", QUrl(QStringLiteral("http://[::1")), false, "ZkSvgFileCache warning: invalid URL"},
    };
    for (const Case& c : cases) {
        // A fresh cache for each row starts without a URL, so exactly one svgFileChanged is due,
        // also when the load fails: the signal reports the new URL, not success.
        ZkSvgFileCache each;
        QSignalSpy changed(&each, &ZkSvgFileCache::svgFileChanged);
        ZkLogCapture caseLog;
        each.setsvgFile(c.url);
        EXPECT_EQ(each.svgFileLoaded(), c.loaded) << c.name;
        EXPECT_EQ(changed.count(), 1) << c.name;
        if (c.warning) {
            EXPECT_GE(caseLog.count(c.warning, "zkquick.general"), 1) << c.name;
            // A failed load leaves the defaults, with a width and height of 1 rather than 0.
            EXPECT_EQ(QRect(each.viewboxX(), each.viewboxY(), each.viewboxWidth(), each.viewboxHeight()), QRect(0, 0, 1, 1))
                << c.name;
        }
    }
}

TEST(SvgFileCache, ElementQueries)
{
    ZkSvgFileCache cache;
    EXPECT_FALSE(cache.elementExists(QStringLiteral("save"))); // nothing loaded: defaults, silently
    cache.setsvgFile(kIcons);
    ASSERT_TRUE(cache.svgFileLoaded());
    // The capture starts after loading, so the counts below cover the queries alone.
    ZkLogCapture log;
    EXPECT_TRUE(cache.elementExists(QStringLiteral("save")));
    EXPECT_TRUE(cache.elementExists(QStringLiteral("logo"), true)); // stored as logo_2_, no warning
    EXPECT_EQ(log.entries().size(), 0);
    // An XML ID can neither start with a digit nor contain a space, so this name is found only
    // through its escaped spelling, and the lookup says so once in the log.
    EXPECT_TRUE(cache.elementExists(QStringLiteral("1 layer"))); // only under Illustrator's form
    EXPECT_EQ(log.count("is an invalid SVG ID", "zkquick.general"), 1);
    log.clear();

    EXPECT_EQ(cache.boundsOnElement(QStringLiteral("save")), QRectF(10, 20, 16, 8));
    EXPECT_EQ(cache.transformForElement(QStringLiteral("inner")), QTransform::fromScale(2, 2));
    // about the corner of the element's bounds: that corner stays, a unit step is doubled
    const QPointF corner = cache.boundsOnElement(QStringLiteral("inner")).topLeft();
    // With a corner at the origin, a plain scale by 2 would pass the two checks below as well, and
    // the shift to the corner would go untested.
    ASSERT_NE(corner, QPointF(0, 0));
    const QTransform qml = cache.qmlTransformForElement(QStringLiteral("inner"));
    EXPECT_EQ(qml.map(QPointF(0, 0)), corner);
    EXPECT_EQ(qml.map(QPointF(1, 0)), corner + QPointF(2, 0));
    EXPECT_EQ(cache.qmlTransformForElement(QStringLiteral("scaled")), QTransform()); // no parent transform
    log.clear();

    // The queries treat an empty ID differently: bounds and transform return their defaults
    // silently, while qmlTransformForElement also logs a warning. The log is therefore checked
    // before that last call.
    EXPECT_EQ(cache.boundsOnElement(QString()), QRectF());
    EXPECT_EQ(cache.transformForElement(QString()), QTransform());
    EXPECT_EQ(log.entries().size(), 0);
    EXPECT_EQ(cache.qmlTransformForElement(QString()), QTransform());
    EXPECT_EQ(log.count("ZkSvgFileCache::qmlTransformForElement warning: element"), 1);
    EXPECT_EQ(cache.boundsOnElement(QStringLiteral("missing")), QRectF());
    EXPECT_EQ(log.count({"ZkSvgFileCache::boundsOnElement warning: element", "missing", "does not exist in SVG"}), 1);

    // a tilde: escaped "_x7F_" as this toolkit writes it, or "_x7E_" as Illustrator writes it
    ZkSvgFiles files;
    ZkSvgFileCache tildes;
    // The second ID carries a "_2_" suffix besides the escaped tilde, so the lookup of "c~d" has
    // to undo both at once.
    tildes.setsvgFile(files.document(QStringLiteral("tildes.svg"), R"(<rect id="a_x7F_b" width="3" height="4"/>
        <rect id="c_x7E_d_2_" x="5" width="6" height="7"/>)"));
    ASSERT_TRUE(tildes.svgFileLoaded());
    log.clear();
    EXPECT_EQ(tildes.boundsOnElement(QStringLiteral("a~b")), QRectF(0, 0, 3, 4));
    EXPECT_EQ(tildes.boundsOnElement(QStringLiteral("c~d")), QRectF(5, 0, 6, 7));
    // One warning for each of the two lookups that succeeded through an escaped spelling.
    EXPECT_EQ(log.count("is an invalid SVG ID", "zkquick.general"), 2);
    EXPECT_FALSE(tildes.elementExists(QStringLiteral("e~f")));
}

// A load on the thread pool keeps its own renderer: changing the file or destroying the cache
// meanwhile neither frees it under the load nor applies the late result.
TEST(SvgFileCache, AsynchronousLoadsSurviveChangesAndDestruction)
{
    ZkSvgFiles files;
    const QUrl large = files.write(QStringLiteral("large.svg"), largeDocument(2 * 1024 * 1024));
    {
        ZkSvgFileCache cache;
        QSignalSpy changed(&cache, &ZkSvgFileCache::svgFileChanged);
        cache.asyncSetSvgFile(large);
        // The new URL is reported at once, but the loaded flag stays false until the result is
        // applied. The spy exists before the load starts, so wait() cannot miss the signal.
        EXPECT_EQ(cache.svgFile(), large);
        EXPECT_FALSE(cache.svgFileLoaded());
        ASSERT_TRUE(changed.wait(30000));
        EXPECT_TRUE(cache.svgFileLoaded());
        EXPECT_EQ(cache.viewboxWidth(), 10);
    }
    {
        ZkSvgFileCache cache;
        cache.asyncSetSvgFile(large);
        cache.setsvgFile(kIcons); // while the large file is read
        EXPECT_TRUE(cache.svgFileLoaded());
        // Created after the blocking load, so that load's own signal is not counted and anything
        // the spy sees must come from the superseded one.
        QSignalSpy changed(&cache, &ZkSvgFileCache::svgFileChanged);
        // The order matters: first the pool finishes, then results queued for this thread are
        // delivered, then deferred deletions run. Without the wait, the checks could pass simply
        // because the late result had not arrived yet.
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
        zkRunDeferredDeletes();
        EXPECT_EQ(changed.count(), 0); // the superseded result is dropped
        EXPECT_EQ(cache.svgFile(), kIcons);
        EXPECT_EQ(cache.viewboxWidth(), 100);
        EXPECT_TRUE(cache.elementExists(QStringLiteral("save")));
    }
    {
        auto cache = std::make_unique<ZkSvgFileCache>();
        cache->asyncSetSvgFile(large);
        cache->asyncSetSvgFile(kIcons);
        // No expectation follows, because there is no cache left to ask: the block passes if both
        // late results and the clean-up run without touching the destroyed object.
        cache.reset(); // destroyed while both loads run
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
        zkRunDeferredDeletes();
    }
}

TEST(SvgImageProvider, RequestsAndSizes)
{
    ZkSVGImageProvider provider;
    struct Case {
        const char* id;
        QSize requested;
        QSize size;
        QImage::Format format;
    };
    // The usual format keeps transparency. Only "true" in any case and "1" switch to RGB32 in the
    // rows below; "yes" does not count as a true value.
    const auto argb = QImage::Format_ARGB32_Premultiplied;
    // Sizes start from the element, 16 by 8 for "save". One given side sets the other in
    // proportion: width 32 gives 32 * 8 / 16 = 16, and scale 2 doubles both to 64 by 32. A valid
    // requested size overrides this, even when it distorts the shape. Unusable values such as
    // "abc" or "nan" and a second "?" leave the natural size, a second "#" gives the whole
    // document, and an excessive size yields the 100 by 100 image that failed requests return.
    const Case cases[] = {
        {"zktest/icons.svg#save?width=32", {}, {32, 16}, argb},
        {"zktest/icons.svg#save?width=32&scale=2", {}, {64, 32}, argb},
        {"zktest/icons.svg#save?height=4", {}, {8, 4}, argb},
        {"zktest/icons.svg#save?width=32", {10, 10}, {10, 10}, argb},
        {"/zktest/icons.svg#save", {}, {16, 8}, argb},
        {"zktest/icons.svg#logo", {}, {20, 10}, argb},
        {"zktest/icons.svg", {}, {100, 50}, argb},
        {"zktest/icons.svg#a#b", {}, {100, 50}, argb},
        {"zktest/icons.svg#save?width=10?height=5", {}, {16, 8}, argb},
        {"zktest/icons.svg#save?WIDTH=20", {}, {20, 10}, argb},
        {"zktest/icons.svg#save?width=abc", {}, {16, 8}, argb},
        {"zktest/icons.svg#save?opaque=TRUE", {}, {16, 8}, QImage::Format_RGB32},
        {"zktest/icons.svg#save?opaque=1", {}, {16, 8}, QImage::Format_RGB32},
        {"zktest/icons.svg#save?opaque=yes", {}, {16, 8}, argb},
        {"zktest/icons.svg#save?scale=nan", {}, {16, 8}, argb},
        {"zktest/icons.svg#save?width=1000000000&height=1000000000", {}, {100, 100}, argb},
    };
    for (const Case& c : cases) {
        ZkLogCapture log;
        QSize size;
        const QImage image = provider.requestImage(QString::fromUtf8(c.id), &size, c.requested);
        EXPECT_EQ(image.size(), c.size) << c.id;
        EXPECT_EQ(size, c.size) << c.id;
        EXPECT_EQ(image.format(), c.format) << c.id;
    }
    // the element fills the image: red inside
    const QImage save = provider.requestImage(QStringLiteral("zktest/icons.svg#save"), nullptr, QSize());
    EXPECT_EQ(save.pixelColor(8, 4), QColor(Qt::red));
    // "%23" stands for "#" in the colour, since a literal "#" already separates the file from the
    // element.
    const QImage recoloured = provider.requestImage(
        QStringLiteral("zktest/icons.svg#save?replacementcolor=%2300ff00&fillcolor=blue"), nullptr, QSize());
    EXPECT_EQ(recoloured.pixelColor(8, 4), QColor(Qt::green)); // the fill is recoloured with the rest
    // Here a transparent replacement colour means no replacement, so the fill colour shows. The
    // item treats it differently and then draws nothing.
    const QImage fillOnly = provider.requestImage(
        QStringLiteral("zktest/icons.svg#save?replacementcolor=transparent&fillcolor=blue"), nullptr, QSize());
    EXPECT_EQ(fillOnly.pixelColor(8, 4), QColor(Qt::blue));
    const QImage tinted =
        provider.requestImage(QStringLiteral("zktest/icons.svg#save?overlaycolor=%230000ff"), nullptr, QSize());
    EXPECT_EQ(tinted.pixelColor(8, 4), QColor(Qt::blue));

    struct Size {
        const char* id;
        QSize size;
    };
    // The size query reports failure as (-1, -1), whereas requestImage still returns an image for
    // the same IDs.
    const Size sizes[] = {
        {"", {-1, -1}},
        {"zktest/icons.svg#missing", {-1, -1}},
        {"zktest/icons.svg#", {-1, -1}},
        {"zktest/none.svg", {-1, -1}},
        {"zktest/icons.svg#tiny", {1, 1}},
        {"zktest/icons.svg#save?width=32&scale=0.5", {16, 8}},
        {"zktest/icons.svg", {100, 50}},
    };
    for (const Size& s : sizes)
        EXPECT_EQ(ZkSVGImageProvider::requestImageSize(QString::fromUtf8(s.id)), s.size) << s.id;
    // The helper takes complete image URLs and strips scheme and provider name whatever their
    // case, also with a single slash after the scheme.
    ZkSvgImageProviderHelper helper;
    EXPECT_EQ(helper.requestImageSize(QStringLiteral("image://zksvg/zktest/icons.svg#save")), QSize(16, 8));
    EXPECT_EQ(helper.requestImageSize(QStringLiteral("image://Zksvg/zktest/icons.svg#save")), QSize(16, 8));
    EXPECT_EQ(helper.requestImageSize(QStringLiteral("IMAGE:/ZKSVG/zktest/icons.svg#save")), QSize(16, 8));
}

TEST(SvgImageProvider, FailedRequestsStillGiveImages)
{
    ZkSVGImageProvider provider;
    struct Case {
        const char* id;
        const char* warning;
    };
    const Case cases[] = {
        {"", "ZkSVGImageProvider warning: empty string is not a valid ID in requestImage"},
        {"zktest/none.svg", "ZkSVGImageProvider warning: invalid SVG file :/zktest/none.svg"},
        {"zktest/icons.svg#", "ZkSVGImageProvider warning: empty SVG element ID is not allowedzktest/icons.svg#"},
        {"zktest/icons.svg#missing", "ZkSVGImageProvider warning: element 'missing' does not exist in SVG file zktest/icons.svg"},
    };
    // Both modes must give the same size and exactly one warning; only the picture differs, fully
    // transparent or a framed white one.
    for (bool asImage : {false, true}) {
        ZkSVGImageProvider::showErrorsAsImage = asImage;
        for (const Case& c : cases) {
            ZkLogCapture log;
            // The invalid QSize() makes the failure image fall back to 100 by 100; a valid
            // requested size is honoured instead, as the last check shows with 7 by 9.
            const QImage image = provider.requestImage(QString::fromUtf8(c.id), nullptr, QSize());
            EXPECT_EQ(image.size(), QSize(100, 100)) << c.id;
            EXPECT_EQ(log.count(c.warning), 1) << c.id;
            if (asImage) {
                EXPECT_EQ(image.pixelColor(50, 1), QColor(Qt::black)) << c.id; // the 3-pixel frame
                EXPECT_EQ(image.pixelColor(50, 4), QColor(Qt::white)) << c.id;
            } else {
                EXPECT_EQ(image.pixelColor(50, 1).alpha(), 0) << c.id;
            }
        }
    }
    // The switch is static and would otherwise stay on for the tests that run later.
    ZkSVGImageProvider::showErrorsAsImage = false;
    EXPECT_EQ(provider.requestImage(QString(), nullptr, QSize(7, 9)).size(), QSize(7, 9));
}

// The renderer cache: every file is kept, a failed one too (it stays failed, even repaired, until
// the cache is cleared), and each provider that goes clears it.
TEST(SvgImageProvider, SharedRendererCache)
{
    ZkSvgFiles files;
    // Held by pointer so that the test decides when the provider goes, as its destruction empties
    // the shared cache.
    auto provider = std::make_unique<ZkSVGImageProvider>();
    ZkSVGImageProvider::clearSvgFilesCache();
    // The "~file" prefix makes the rest of the ID a path on disk; without it the ID is looked up
    // among the resources, under ":/".
    const QString broken = QStringLiteral("~file") + files.path(QStringLiteral("fixed-later.svg"));
    files.write(QStringLiteral("fixed-later.svg"), "<svg");
    EXPECT_EQ(ZkSVGImageProvider::requestImageSize(broken), QSize(-1, -1));
    EXPECT_EQ(ZkSVGImageProvider::svgFilesCacheSize(), 1);
    files.write(QStringLiteral("fixed-later.svg"), ZkSvgFiles::wrap("<rect width=\"3\" height=\"3\"/>", R"(width="30" height="20")"));
    EXPECT_EQ(ZkSVGImageProvider::requestImageSize(broken), QSize(-1, -1)); // still the failed parse
    ZkSVGImageProvider::clearSvgFilesCache();
    EXPECT_EQ(ZkSVGImageProvider::requestImageSize(broken), QSize(30, 20));

    constexpr int kFiles = 200;
    for (int i = 0; i < kFiles; ++i) {
        const QString name = QStringLiteral("f%1.svg").arg(i);
        // Each file has its own width, from 1 to 200, so a renderer returned for the wrong path
        // would show up as a wrong size.
        files.document(name, "<rect width=\"1\" height=\"1\"/>", QStringLiteral("width=\"%1\" height=\"5\"").arg(i + 1).toUtf8());
        EXPECT_EQ(ZkSVGImageProvider::requestImageSize(QStringLiteral("~file") + files.path(name)), QSize(i + 1, 5));
    }
    // All 200 files plus the repaired one are still held, so nothing was evicted.
    EXPECT_EQ(ZkSVGImageProvider::svgFilesCacheSize(), kFiles + 1);

    // Destroying one provider empties the cache even though another is alive; the survivor just
    // loads its file again, which brings the count to 1.
    auto second = std::make_unique<ZkSVGImageProvider>();
    second.reset();
    EXPECT_EQ(ZkSVGImageProvider::svgFilesCacheSize(), 0);
    EXPECT_EQ(provider->requestImage(QStringLiteral("zktest/icons.svg#save"), nullptr, QSize()).size(), QSize(16, 8));
    EXPECT_EQ(ZkSVGImageProvider::svgFilesCacheSize(), 1);
    provider.reset();
    EXPECT_EQ(ZkSVGImageProvider::svgFilesCacheSize(), 0);

    ZkSVGImageProvider last;
    // With the switch off a file is still loaded and measured, but not stored. The switch is
    // static, so it is turned on again below.
    ZkSVGImageProvider::useSvgFilesCache = false;
    EXPECT_EQ(ZkSVGImageProvider::requestImageSize(QStringLiteral("zktest/icons.svg")), QSize(100, 50));
    EXPECT_EQ(ZkSVGImageProvider::svgFilesCacheSize(), 0);
    ZkSVGImageProvider::useSvgFilesCache = true;
}

// Image requests from several threads at once (QML's image reader thread and the GUI thread).
TEST(SvgImageProvider, ConcurrentRequests)
{
    ZkSVGImageProvider provider;
    ZkSVGImageProvider::clearSvgFilesCache();
    ZkSvgFiles files;
    for (int i = 0; i < 4; ++i)
        files.document(QStringLiteral("c%1.svg").arg(i), R"(<rect id="r" width="10" height="10" fill="red"/>)",
                       R"(width="10" height="10")");
    QList<QFuture<bool>> futures;
    for (int t = 0; t < 8; ++t) {
        // The tasks share the file helper by reference, which holds because the results are
        // awaited before it goes out of scope.
        futures.append(QtConcurrent::run([&files, t] {
            bool ok = true;
            for (int i = 0; i < 50; ++i) {
                // Adding t makes the tasks start at different files while all of them keep
                // returning to the same four, so they share and replace cache entries constantly.
                const QString file = QStringLiteral("~file") + files.path(QStringLiteral("c%1.svg").arg((t + i) % 4));
                const QImage image = ZkSVGImageProvider::requestQImage(file + QStringLiteral("#r?width=20"), nullptr, QSize());
                ok = ok && image.size() == QSize(20, 20) && image.pixelColor(10, 10) == QColor(Qt::red);
                // Every task clears the cache at i = 0, 10, 20, 30 and 40, 40 times in all, so a
                // renderer may be dropped from the cache while another task is drawing with it.
                if (i % 10 == 0)
                    ZkSVGImageProvider::clearSvgFilesCache();
            }
            // The outcome is returned and checked in the test's own thread; result() also blocks
            // until the task has ended.
            return ok;
        }));
    }
    for (QFuture<bool>& f : futures)
        EXPECT_TRUE(f.result());
}

TEST(SvgItem, ElementDataAndOwnFiles)
{
    ZkSvgItem item;
    QSignalSpy exists(&item, &ZkSvgItem::svgElementIdExistsChanged);
    item.setsvgFile(kIcons);
    // Surrounding blanks are trimmed, and the property returns the trimmed ID.
    item.setsvgElementId(QStringLiteral(" save "));
    EXPECT_TRUE(item.svgElementIdExists());
    EXPECT_EQ(item.svgElementId(), QStringLiteral("save"));
    EXPECT_EQ(QRectF(item.svgX(), item.svgY(), item.svgWidth(), item.svgHeight()), QRectF(10, 20, 16, 8));
    EXPECT_EQ(QSizeF(item.implicitWidth(), item.implicitHeight()), QSizeF(16, 8));
    // Setting the file alone does not make an element exist, so the flag changed once, with the
    // ID.
    EXPECT_EQ(exists.count(), 1);
    item.setsvgElementId(QStringLiteral("logo"));
    // The property then reports the ID found in the file, not the one that was asked for.
    EXPECT_EQ(item.svgElementId(), QStringLiteral("logo_2_"));
    item.setsvgElementId(QStringLiteral("inner"));
    EXPECT_EQ(item.svgTransformForElement(), QTransform::fromScale(2, 2));
    EXPECT_EQ(item.qmlTransformForElement().map(QPointF(0, 0)), QPointF(item.svgX(), item.svgY()));
    EXPECT_EQ(item.qmlTransformForElement().map(QPointF(1, 0)), QPointF(item.svgX() + 2, item.svgY()));
    {
        ZkLogCapture log;
        item.setsvgElementId(QStringLiteral("missing"));
        EXPECT_FALSE(item.svgElementIdExists());
        EXPECT_EQ(item.svgWidth(), 0);
        EXPECT_EQ(log.count({"ZkSvgItem warning: element", "missing", "qrc:/zktest/icons.svg"}, "zkquick.general"), 1);
    }
    // The item now takes its geometry from the whole document, although its element ID is still
    // the missing one.
    item.setdisplayWholeSvgFile(true);
    EXPECT_FALSE(item.svgElementIdExists());
    EXPECT_EQ(QRectF(item.svgX(), item.svgY(), item.svgWidth(), item.svgHeight()), QRectF(0, 0, 100, 50));

    // a file: URL given to the item itself is read from its local path
    ZkSvgFiles files;
    ZkSvgItem local;
    local.setsvgFile(files.write(QStringLiteral("local.svg"), iconsDocument()));
    local.setsvgElementId(QStringLiteral("save"));
    EXPECT_TRUE(local.svgElementIdExists());
}

TEST(SvgItem, SharedCacheWins)
{
    auto cache = std::make_unique<ZkSvgFileCache>();
    ZkSvgFiles files;
    cache->setsvgFile(files.document(QStringLiteral("other.svg"), R"(<rect id="save" x="1" y="2" width="3" height="4"/>)",
                                     R"(width="10" height="10")"));
    ZkSvgItem item;
    item.setsvgFile(kIcons);
    item.setsvgElementId(QStringLiteral("save"));
    EXPECT_EQ(item.svgWidth(), 16);
    // A shared cache takes precedence over the item's own file: "save" is 3 wide there and 16 in
    // the icons.
    item.setsvgFileCache(cache.get());
    EXPECT_EQ(item.svgWidth(), 3);
    cache->setsvgFile(kIcons); // the item follows the cache's file
    EXPECT_EQ(item.svgWidth(), 16);
    QSignalSpy cacheChanged(&item, &ZkSvgItem::svgFileCacheChanged);
    // The item does not own the cache, so it must drop its pointer when the cache is destroyed and
    // announce that once. The spy was connected after the cache was set, so it counts only this
    // change.
    cache.reset();
    EXPECT_EQ(item.svgFileCache(), nullptr);
    EXPECT_EQ(cacheChanged.count(), 1);
}

TEST(SvgItem, PaintingAndShapeHitTest)
{
    ZkSvgItem item;
    item.setsvgFile(kIcons);
    item.setsvgElementId(QStringLiteral("save"));
    item.setSize(QSizeF(16, 8));
    // Each call paints on a new transparent image, so an alpha of 0 afterwards proves that nothing
    // was drawn.
    auto paint = [&item] {
        QImage image(16, 8, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        item.paint(&painter);
        return image;
    };
    EXPECT_EQ(paint().pixelColor(8, 4), QColor(Qt::red));
    item.setuseReplacementColor(true);
    item.setreplacementColor(Qt::green);
    EXPECT_EQ(paint().pixelColor(8, 4), QColor(Qt::green));
    item.setreplacementColor(Qt::transparent);
    EXPECT_EQ(paint().pixelColor(8, 4).alpha(), 0); // a transparent replacement draws nothing
    // Replacement is switched off first; its transparent colour would otherwise still suppress the
    // drawing that the overlay tints.
    item.setuseReplacementColor(false);
    item.setoverlayColor(Qt::blue);
    EXPECT_EQ(paint().pixelColor(8, 4), QColor(Qt::blue));

    // the whole file at its own size: the mask follows the drawn shapes
    ZkSvgItem whole;
    whole.setsvgFile(kIcons);
    whole.setdisplayWholeSvgFile(true);
    // At this size item and document coordinates coincide, so (15, 25) lies inside "save", which
    // spans x 10 to 26 and y 20 to 28.
    whole.setSize(QSizeF(100, 50));
    EXPECT_TRUE(whole.contains(QPointF(5, 5))); // plain rectangle test
    whole.setuseAdvancedContains(true);
    EXPECT_FALSE(whole.maskImage().isNull());
    // The opacity must exceed the threshold, not just reach it: alpha 0 is no hit at threshold 0.
    EXPECT_FALSE(whole.contains(QPointF(5, 5)));   // transparent
    EXPECT_TRUE(whole.contains(QPointF(15, 25)));  // the red rectangle
    EXPECT_TRUE(whole.contains(QPointF(75, 35)));  // half covered: above the default threshold 0
    whole.setcontainsOpacityThreshold(0.5);
    EXPECT_FALSE(whole.contains(QPointF(75, 35))); // just below half
    EXPECT_TRUE(whole.contains(QPointF(85, 35)));  // just above half
    // over a transparent pixel the fill colour decides: threshold 0.5 is 127 of 255
    whole.setFillColor(QColor(0, 0, 0, 127));
    EXPECT_FALSE(whole.contains(QPointF(5, 5)));
    whole.setFillColor(QColor(0, 0, 0, 128));
    EXPECT_TRUE(whole.contains(QPointF(5, 5)));
    whole.setFillColor(Qt::black);
    EXPECT_TRUE(whole.contains(QPointF(5, 5)));    // an opaque fill makes every pixel a hit
    whole.setFillColor(Qt::transparent);
    // rounding to the mask's pixels: 99.4 is column 99, 99.6 rounds to 100, outside
    EXPECT_FALSE(whole.contains(QPointF(99.6, 5)));
    whole.setuseAdvancedContains(false);
    EXPECT_TRUE(whole.maskImage().isNull());
}

TEST(SvgTransform, LettersAndMatrix)
{
    ZkSvgTransform t;
    QStringList order;
    zkRecordSignal(order, &t, &ZkSvgTransform::aChanged, "aChanged");
    zkRecordSignal(order, &t, &ZkSvgTransform::bChanged, "bChanged");
    zkRecordSignal(order, &t, &ZkSvgTransform::cChanged, "cChanged");
    zkRecordSignal(order, &t, &ZkSvgTransform::dChanged, "dChanged");
    zkRecordSignal(order, &t, &ZkSvgTransform::eChanged, "eChanged");
    zkRecordSignal(order, &t, &ZkSvgTransform::fChanged, "fChanged");
    zkRecordSignal(order, &t, &ZkSvgTransform::transformChanged, "transformChanged");
    // Setting one letter announces the matrix first and then the letter; setting the whole matrix
    // announces the letters first and the matrix last.
    t.seta(2);
    EXPECT_EQ(t.transform().m11(), 2);
    EXPECT_EQ(order, (QStringList{"transformChanged", "aChanged"}));
    order.clear();
    t.seta(2);
    EXPECT_TRUE(order.isEmpty());
    // All six letters are signalled, even b, c and d, whose values stay the same. The old scale is
    // replaced rather than combined, so a returns to 1.
    t.settransform(QTransform::fromTranslate(5, 7));
    EXPECT_EQ(t.e(), 5);
    EXPECT_EQ(t.f(), 7);
    EXPECT_EQ(t.a(), 1);
    EXPECT_EQ(order, (QStringList{"aChanged", "bChanged", "cChanged", "dChanged", "eChanged", "fChanged", "transformChanged"}));
    QMatrix4x4 m;
    t.applyTo(&m);
    // The matrix starts as the identity, so the point moves by (5, 7) from (1, 1) to (6, 8).
    EXPECT_EQ(m.map(QPointF(1, 1)), QPointF(6, 8));
    // A null matrix must be tolerated; the test passes here by not crashing.
    t.applyTo(nullptr);
}
