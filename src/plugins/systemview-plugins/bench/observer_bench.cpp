// Figures of the observer (not a test): protobuf values written into an observer at a steady rate
// while its item is shown in a window, with the compiled-description cache on and off; every value
// counted (none may be lost) and the interval between the window's frames measured against 16 ms.
// Beside it, the same values decoded alone from a description compiled once.
//
//   observer_bench [--rate N] [--seconds S]      (run in an X server: scripts/bench.sh observer)
#include <QApplication>
#include <QElapsedTimer>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

#include <google/protobuf/compiler/importer.h>
#include <google/protobuf/dynamic_message.h>

#include "Observer/observer_plugin.h"
#include "Observer/observercontroller.h"
#include "Observer/protobufwrapper.h"
#include "arbeloframework.h"
#include "document/system/systemview.h"
#include "document/system/systemviewtoolinstance.h"
#include "document/systemdocument.h"
#include "document/systemdocumenthandler.h"
#include "plugins/basearbelosystemviewplugin.h"
#include "systemview/instancerootitems.h"

namespace {

const char* const TIME_PROTO = R"(syntax = "proto3";
message Position { double latitude = 1; double longitude = 2; double altitude = 3; }
message Fix { int64 time = 1; Position position = 2; uint32 satellites = 3; string source = 4; }
)";

// One encoded Fix: time, a position, satellites and a short source name.
QByteArray encodedFix(int k)
{
    // Hand-encoded (wire format): 08 <varint time> 12 <len> {09 lat 11 lon 19 alt} 18 <sats> 22 <len> source.
    QByteArray bytes;
    auto varint = [&bytes](quint64 value) {
        do {
            quint8 byte = value & 0x7f;
            value >>= 7;
            bytes.append(char(value ? byte | 0x80 : byte));
        } while (value);
    };
    auto fixed64 = [](QByteArray& out, double value) {
        quint64 raw;
        memcpy(&raw, &value, sizeof raw);
        for (int i = 0; i < 8; ++i)
            out.append(char((raw >> (8 * i)) & 0xff));
    };
    bytes.append(char(0x08));
    varint(1766000000000ull + quint64(k));
    QByteArray position;
    position.append(char(0x09));
    fixed64(position, 43.6 + k * 1e-6);
    position.append(char(0x11));
    fixed64(position, 1.44 + k * 1e-6);
    position.append(char(0x19));
    fixed64(position, 150.0 + k % 10);
    bytes.append(char(0x12));
    bytes.append(char(position.size()));
    bytes.append(position);
    bytes.append(char(0x18));
    varint(quint64(8 + k % 4));
    const QByteArray source("gps0");
    bytes.append(char(0x22));
    bytes.append(char(source.size()));
    bytes.append(source);
    return bytes;
}

// The output that writes the values: a tool with one DATA output.
class SourceController : public SystemViewToolInstanceController
{
public:
    explicit SourceController(SystemViewToolInstance* instance)
        : SystemViewToolInstanceController(instance)
    {
        out = createOutput(QStringLiteral("out"), IOValueType::DATA, -1);
    }
    SystemViewIO* out = nullptr;
};

class SourcePlugin : public ArbeloSystemViewToolPlugin
{
public:
    SourcePlugin() { setisInToolbar(false); }
    QString uuid() const override { return QStringLiteral("com.ruvidevi.arbelo.tool.bench-source"); }

protected:
    SystemViewToolInstanceController* _createController(SystemViewToolInstance* instance) override
    {
        return new SourceController(instance);
    }
};

double percentile(std::vector<double> values, double fraction)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(fraction * double(values.size())))];
}

struct Figures
{
    long long sent = 0;
    long long received = 0;
    long long compilations = 0;
    long long kept = 0;
    long long keptCharacters = 0;
    bool shown = false; // the item loaded and showed the last value decoded
    double seconds = 0;
    double busyPerFrameMedian = 0;
    double busyPerFrameMax = 0;
    std::vector<double> frames;
};

// Values written at `rate` per second for `seconds` into an observer whose item is on screen.
Figures runObserver(const QList<QByteArray>& values, int rate, double seconds, bool cache)
{
    ProtobufWrapper::setCacheEnabled(cache);
    SystemDocumentHandler* handler = SystemDocumentHandler::instance();
    handler->clearCurrentDocument();
    SystemDocument* document = handler->createEmptySystemDocument();
    handler->setdocument(document);
    SystemView* view = document->currentSystemView();

    auto* observerPlugin = new ObserverPlugin();
    observerPlugin->setParent(view);
    auto* sourcePlugin = new SourcePlugin();
    sourcePlugin->setParent(view);
    auto* observerInstance = qobject_cast<SystemViewToolInstance*>(
        view->createInstanceFromToolPlugin(observerPlugin, QString(), true, QJsonObject()));
    view->addInstance(observerInstance);
    auto* sourceInstance = qobject_cast<SystemViewToolInstance*>(
        view->createInstanceFromToolPlugin(sourcePlugin, QString(), true, QJsonObject()));
    view->addInstance(sourceInstance);
    auto* observer = qobject_cast<ObserverController*>(observerInstance->controller());
    auto* source = static_cast<SourceController*>(sourceInstance->controller());
    view->createLink(sourceInstance, source->out, observerInstance, observer->input());
    // The decoder a linked protobuf type picks, with its description as text.
    observer->updateSelectedDataDecoderType(DataDecoderType::PROTOBUF);
    observer->setselectedProtobufMessageType(QStringLiteral("Fix"));
    observer->setselectedProtobufFileContent(QString::fromLatin1(TIME_PROTO));

    // The item in a window whose engine knows the framework's and the UI kit's types, with the
    // theme and fonts loaded, as in the editor.
    Figures figures;
    QQuickView window;
    ArbeloFramework::instance()->init(window.engine());
    QQmlComponent loaders(window.engine());
    loaders.setData("import QtQuick\nimport RuvideviArbelo.UI 1.0\nimport Arbelo.UI.Sketch 1.0\nQtObject { Component.onCompleted: { "
                    "ArbeloTheme.load(); ArbeloFont.load(); OmbarbeloFont.load(); OmbsystemFont.load(); OmbtoolsFont.load(); "
                    "ArbeloUISketchFontLoaders.load() } }",
                    QUrl(QStringLiteral("file:///observer_bench_fonts.qml")));
    if (QObject* loaded = loaders.create())
        loaded->setParent(&window);
    window.setResizeMode(QQuickView::SizeViewToRootObject);
    window.setInitialProperties({{QStringLiteral("instance"), QVariant::fromValue<QObject*>(observerInstance)}});
    window.setSource(observerPlugin->systemViewItemUrl());
    if (window.status() != QQuickView::Ready) {
        std::fprintf(stderr, "the observer's item did not load: %s\n", qPrintable(window.errors().value(0).toString()));
        handler->clearCurrentDocument();
        return figures;
    }
    if (auto* root = qobject_cast<BaseInstanceViewRootItem*>(window.rootObject()))
        root->updateInstance(observerInstance);
    window.show();

    QObject::connect(observer, &ObserverController::valueReceived, [&figures] { ++figures.received; });
    QElapsedTimer clock;
    QElapsedTimer frameClock;
    double busy = 0;
    std::vector<double> busyPerFrame;
    QTimer feed;
    // Frames counted while values are written only (not the item's first frames).
    QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [&] {
        if (!feed.isActive())
            return;
        if (frameClock.isValid())
            figures.frames.push_back(double(frameClock.nsecsElapsed()) / 1e6);
        frameClock.restart();
        busyPerFrame.push_back(busy);
        busy = 0;
    });
    const long long total = (long long)(rate * seconds);
    const long long compilationsBefore = ProtobufWrapper::compilationCount();
    QEventLoop loop;
    feed.setTimerType(Qt::PreciseTimer);
    feed.setInterval(1);
    QObject::connect(&feed, &QTimer::timeout, [&] {
        // Catch up with the rate: every value due by now is written.
        const long long due = std::min(total, clock.nsecsElapsed() * rate / 1000000000);
        QElapsedTimer work;
        work.start();
        while (figures.sent < due) {
            source->out->write(values.at(int(figures.sent % values.size())));
            ++figures.sent;
        }
        busy += double(work.nsecsElapsed()) / 1e6;
        if (figures.sent >= total)
            loop.quit();
    });
    QTimer::singleShot(300, [&] {
        clock.start();
        feed.start();
    });
    loop.exec();
    feed.stop();
    figures.seconds = double(clock.nsecsElapsed()) / 1e9;
    figures.compilations = ProtobufWrapper::compilationCount() - compilationsBefore;
    QCoreApplication::processEvents();
    figures.busyPerFrameMedian = percentile(busyPerFrame, 0.5);
    figures.busyPerFrameMax = percentile(busyPerFrame, 1.0);
    figures.kept = observer->history().size();
    figures.keptCharacters = observer->currentHistoryLength();
    // The item shows the last value, decoded.
    const QQuickItem* shown = window.rootObject()->findChild<QQuickItem*>(QStringLiteral("valueText"));
    figures.shown = shown && shown->property("text").toString().contains(QLatin1String("source: \"gps0\""));
    if (!figures.shown)
        std::fprintf(stderr, "the item does not show the decoded value\n");
    window.close();
    handler->clearCurrentDocument();
    return figures;
}

void print(const char* what, const Figures& figures, int rate)
{
    std::printf("%-34s sent %6lld received %6lld lost %lld  %7.0f values/s (asked %d)  compilations %lld\n", what,
                figures.sent, figures.received, figures.sent - figures.received, double(figures.sent) / figures.seconds,
                rate, figures.compilations);
    std::printf("%-34s frames %5zu  interval median %6.2f ms  p95 %6.2f ms  max %7.2f ms  (goal 16 ms)\n", "",
                figures.frames.size(), percentile(figures.frames, 0.5), percentile(figures.frames, 0.95),
                percentile(figures.frames, 1.0));
    std::printf("%-34s observer work per frame median %6.2f ms  max %7.2f ms\n", "", figures.busyPerFrameMedian,
                figures.busyPerFrameMax);
    std::printf("%-34s history keeps the last %lld values, %lld characters (limits 15000 values, 1 Mi characters)\n",
                "", figures.kept, figures.keptCharacters);
    std::fflush(stdout);
}

// The same values decoded alone (what a program of its own would do): the description compiled once, each value parsed and printed.
void plainDecode(const QList<QByteArray>& values, long long count)
{
    QTemporaryDir folder;
    QFile file(folder.filePath(QStringLiteral("fix.proto")));
    if (!file.open(QIODevice::WriteOnly) || file.write(TIME_PROTO) < 0)
        std::exit(1);
    file.close();
    google::protobuf::compiler::DiskSourceTree tree;
    tree.MapPath("", folder.path().toStdString());
    ProtoParseErrors errors;
    google::protobuf::compiler::Importer importer(&tree, &errors);
    importer.Import("fix.proto");
    const google::protobuf::Descriptor* descriptor = importer.pool()->FindMessageTypeByName("Fix");
    if (!descriptor)
        std::exit(1);
    google::protobuf::DynamicMessageFactory factory;
    QElapsedTimer clock;
    clock.start();
    size_t characters = 0;
    for (long long k = 0; k < count; ++k) {
        std::unique_ptr<google::protobuf::Message> message(factory.GetPrototype(descriptor)->New());
        const QByteArray& bytes = values.at(int(k % values.size()));
        message->ParseFromArray(bytes.constData(), int(bytes.size()));
        characters += QString::fromStdString(message->DebugString()).size();
    }
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    std::printf("%-34s %6lld values in %8.2f ms: %8.4f ms per value (%zu characters)\n", "plain decode (compiled once)",
                count, ms, ms / double(count), characters);
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    if (!home.isValid())
        return 1;
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path() + QStringLiteral("/config")));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.path() + QStringLiteral("/data")));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(home.path() + QStringLiteral("/cache")));
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("ruvidevi-bench"));
    QCoreApplication::setApplicationName(QStringLiteral("observer-bench"));
    int rate = 1000;
    double seconds = 5;
    const QStringList arguments = QCoreApplication::arguments();
    for (int i = 1; i + 1 < arguments.size(); i += 2) {
        bool ok = false;
        if (arguments.at(i) == QLatin1String("--rate"))
            rate = arguments.at(i + 1).toInt(&ok);
        else if (arguments.at(i) == QLatin1String("--seconds"))
            seconds = arguments.at(i + 1).toDouble(&ok);
        if (!ok || rate <= 0 || rate > 100000 || !(seconds > 0 && seconds <= 600)) {
            std::fprintf(stderr, "usage: observer_bench [--rate 1..100000] [--seconds 0..600]\n");
            return 2;
        }
    }
    if (arguments.size() % 2 == 0) {
        std::fprintf(stderr, "usage: observer_bench [--rate 1..100000] [--seconds 0..600]\n");
        return 2;
    }
    QList<QByteArray> values;
    for (int k = 0; k < 1000; ++k)
        values << encodedFix(k);
    std::printf("observer fed %d protobuf values/s for %.1f s, its item on screen\n", rate, seconds);
    const Figures cached = runObserver(values, rate, seconds, true);
    print("observer, description cache on", cached, rate);
    const Figures uncached = runObserver(values, rate, seconds, false);
    print("observer, description cache off", uncached, rate);
    plainDecode(values, cached.sent);
    ProtobufWrapper::setCacheEnabled(true);
    const bool complete = cached.sent > 0 && cached.sent == cached.received && uncached.sent == uncached.received;
    return complete && cached.shown && uncached.shown ? 0 : 1;
}
