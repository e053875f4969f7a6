// Speed of the toolkit's SVG beside Qt SVG, on one generated document of about 1 MB (rectangles,
// circles, paths, polygons and texts in named and unnamed groups):
//   - parsing it with the toolkit's parser, and loading it into Qt SVG's renderer;
//   - instantiating the parsed tree as vector items;
//   - the first frame of a window showing those vector items, of a raster item (drawn by Qt SVG)
//     and of a zksvg provider image, beside Qt SVG drawing the file into an image of that size.
// The window figures need an X server (DISPLAY set, e.g. through
// tests/render/run_with_xvfb.sh). Prints one line per measurement: the median of several runs
// after a warm-up.
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QQuickWindow>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "ZkBenchTiming.h"
#include "graphics/svg/ZkSimpleSvgParser.h"
#include "graphics/svg/ZkSvgImageProvider.h"
#include "graphics/svg/ZkSvgItem.h"
#include "graphics/svg/ZkSvgVectorItem.h"

namespace {

const QSize kViewport(1000, 800);

void quiet(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtWarningMsg || type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

// About `bytes` bytes of SVG in a 1000 x 800 view box.
QByteArray document(int bytes, int* elements)
{
    QByteArray svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="1000" height="800" viewBox="0 0 1000 800">)";
    int n = 0;
    while (svg.size() < bytes) {
        const int x = (n * 37) % 960;
        const int y = (n * 53) % 760;
        const QByteArray id = QByteArray::number(n);
        svg += "<g id=\"g" + id + "\" transform=\"translate(" + QByteArray::number(x) + " " + QByteArray::number(y) + ")\">";
        svg += "<rect id=\"r" + id + "\" width=\"30\" height=\"20\" fill=\"#3080c0\" stroke=\"#103050\" stroke-width=\"2\"/>";
        svg += "<circle cx=\"15\" cy=\"10\" r=\"6\" fill=\"#f0c020\" fill-opacity=\"0.8\"/>";
        svg += "<path d=\"M2 18 C 8 2, 22 2, 28 18 Z\" fill=\"none\" stroke=\"#c02020\" stroke-width=\"1.5\"/>";
        svg += "<polygon points=\"0,0 8,0 4,6\" fill=\"#20a040\"/>";
        svg += "</g>";
        svg += "<g opacity=\"0.9\"><line x1=\"" + QByteArray::number(x) + "\" y1=\"" + QByteArray::number(y)
               + "\" x2=\"" + QByteArray::number(x + 40) + "\" y2=\"" + QByteArray::number(y + 30)
               + "\" stroke=\"#404040\"/></g>";
        if (n % 10 == 0)
            svg += "<text x=\"" + QByteArray::number(x) + "\" y=\"" + QByteArray::number(y + 35)
                   + "\" font-size=\"10px\">label " + id + "</text>";
        ++n;
    }
    svg += "</svg>";
    *elements = n;
    return svg;
}

// A parser on a file, kept until the next parse.
class FileParser : public ZkSimpleSvgParser
{
public:
    using ZkSimpleSvgParser::ZkSimpleSvgParser;
};

// Time from showing `item` in a fresh window to the end of its first frame.
double firstFrameMs(const std::function<QQuickItem*()>& make)
{
    return zkMedianMs(3, [&] {
        QQuickWindow window;
        window.resize(kViewport);
        window.setColor(Qt::white);
        QQuickItem* item = make();
        item->setParentItem(window.contentItem());
        bool swapped = false;
        QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [&swapped] { swapped = true; });
        window.show();
        while (!swapped)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        delete item;
    });
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    qInstallMessageHandler(&quiet);
    QTemporaryDir dir;
    int groups = 0;
    const QByteArray svg = document(1024 * 1024, &groups);
    const QString path = dir.filePath(QStringLiteral("bench.svg"));
    {
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(svg);
    }
    const QUrl url = QUrl::fromLocalFile(path);
    std::printf("document: %lld bytes, %d groups of five shapes (about %d elements)\n", qint64(svg.size()), groups,
                groups * 7 + groups / 10);

    zkReport("toolkit parser: parse", zkMedianMs(5, [&] { FileParser parser(url); }));
    zkReport("Qt SVG: load into a renderer", zkMedianMs(5, [&] { QSvgRenderer renderer(path); }));

    ZkSvgVectorFileCache cache;
    cache.setsvgFile(url);
    zkReport("vector item: instantiate the parsed tree", zkMedianMs(5, [&] {
               ZkSvgVectorItem item;
               item.setdisplayWholeSvgFile(true);
               item.setsvgVectorFileCache(&cache);
           }));
    QSvgRenderer renderer(path);
    zkReport("Qt SVG: draw into a 1000 x 800 image", zkMedianMs(5, [&] {
               QImage image(kViewport, QImage::Format_ARGB32_Premultiplied);
               image.fill(Qt::white);
               QPainter painter(&image);
               painter.setRenderHint(QPainter::Antialiasing);
               renderer.render(&painter);
           }));
    ZkSVGImageProvider provider;
    zkReport("zksvg provider: 1000 x 800 image (file parsed once)", zkMedianMs(5, [&] {
               provider.requestImage(QStringLiteral("~file") + path, nullptr, kViewport);
           }));

    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::printf("(no DISPLAY: window figures skipped; run under tests/render/run_with_xvfb.sh)\n");
        return 0;
    }
    zkReport("first frame: parse + vector items + scene graph", firstFrameMs([&] {
               auto* fileCache = new ZkSvgVectorFileCache();
               fileCache->setsvgFile(url);
               auto* item = new ZkSvgVectorItem();
               fileCache->setParent(item);
               item->setdisplayWholeSvgFile(true);
               item->setsvgVectorFileCache(fileCache);
               item->setSize(kViewport);
               return item;
           }));
    zkReport("first frame: raster item (Qt SVG load + draw)", firstFrameMs([&] {
               auto* item = new ZkSvgItem();
               item->setsvgFile(url);
               item->setdisplayWholeSvgFile(true);
               item->setSize(kViewport);
               return item;
           }));
    return 0;
}
