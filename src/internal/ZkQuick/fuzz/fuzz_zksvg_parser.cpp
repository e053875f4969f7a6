// libFuzzer target: one SVG document per input, parsed by the toolkit's parser; every model of
// the tree is then asked for its geometry (which reads path data and points again) and every
// offered id is looked up.
#include <QBuffer>
#include <QCoreApplication>
#include <QGuiApplication>
#include <cstddef>
#include <cstdint>

#include "graphics/svg/ZkSimpleSvgParser.h"

namespace {

class FuzzParser : public ZkSimpleSvgParser
{
public:
    explicit FuzzParser(const QByteArray& document)
        : ZkSimpleSvgParser(static_cast<QObject*>(nullptr))
    {
        QBuffer buffer;
        buffer.setData(document);
        buffer.open(QIODevice::ReadOnly);
        _parseDevice(&buffer, QStringLiteral("fuzz"));
    }
};

void silent(QtMsgType, const QMessageLogContext&, const QString&)
{
}

void visit(QObject* object, int depth)
{
    if (depth > ZkSimpleSvgParser::MAXIMUM_ELEMENT_DEPTH + 1)
        __builtin_trap(); // the parser bounds nesting
    if (auto* shape = qobject_cast<ZkSimpleSvgShapeModel*>(object)) {
        (void)shape->bounds();
        (void)shape->center();
        (void)shape->toSVGPath();
    }
    if (auto* path = qobject_cast<ZkSimpleSvgPathModel*>(object))
        (void)path->subPathsExtremities();
    for (QObject* child : object->children())
        visit(child, depth + 1);
}

void parse(const QByteArray& document)
{
    {
        FuzzParser parser(document);
        if (ZkSimpleSvgRootModel* root = parser.svgRoot())
            visit(root, 0);
        const QSet<QString> ids = parser.svgElementsIDs();
        for (const QString& id : ids) {
            (void)parser.getSvgElement(id);
            (void)parser.numberOfDuplicatesForSvgElement(id);
        }
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

// Fontconfig keeps what it read of its configuration until the process ends.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // Fonts need a GUI application; the offscreen platform needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Never destroyed: Qt's font caches stay reachable until the process ends.
    static QGuiApplication* app = new QGuiApplication(*argc, *argv);
    (void)app;
    qInstallMessageHandler(&silent);
    // The font database fills its caches once, before inputs are measured for leaks.
    parse(R"(<svg xmlns="http://www.w3.org/2000/svg"><text font-family="PTSans-Bold" font-size="2em">x</text></svg>)");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    parse(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    return 0;
}
