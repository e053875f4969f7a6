// Zooming a timeline window with the wheel, and scrolling it sideways once zoomed in: the cost
// of a step's frame (the wheel handling, then the frame from its start to its swap) and the time
// until the frame is shown, with 500 instances on 50 lines, beside the same window with an empty
// timeline. Goal: 16 ms a frame. Run under an X server (or QT_QPA_PLATFORM=offscreen):
//   eventstimelineplug_bench [steps [plug-in file]]
// The plug-in file lets one run compare two builds of the plug-in (the one built beside the bench
// by default).
#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QPluginLoader>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "arbeloframework_test_support.h"
#include "document/systemdocumenthandler.h"
#include "eventstimeline/eventstimeline.h"
#include "plugins/arbelomoduleplugin.h"
#include "plugins/arbelomodulewindows.h"
#include "ui_test_support.h"

namespace {

QJsonObject model(int events, int perEvent)
{
    QJsonArray list;
    QJsonArray instances;
    for (int e = 1; e <= events; ++e) {
        list.append(QJsonObject{{"name", QStringLiteral("event%1").arg(e)}, {"orderId", e}});
        for (int i = 0; i < perEvent; ++i)
            instances.append(QJsonObject{{"refId", e}, {"startTime", qint64(i) * 11000 + e * 97}});
    }
    return {{"events", list},
            {"patterns", QJsonArray()},
            {"timelines", QJsonArray{QJsonObject{{"name", "bench"}, {"order", 0}, {"eventInstances", instances}}}}};
}

void report(const char* what, std::vector<double> values)
{
    if (values.empty())
        return;
    std::sort(values.begin(), values.end());
    const auto at = [&](double q) { return values[std::min(values.size() - 1, size_t(q * double(values.size())))]; };
    std::printf("%-44s n=%zu median=%.2f ms p99=%.2f ms max=%.2f ms (goal 16 ms)\n", what, values.size(), at(0.5),
                at(0.99), values.back());
}

struct Frames {
    std::vector<double> cost;    // wheel handling, then the frame from its start to its swap
    std::vector<double> latency; // wheel event to the swap of the frame showing it
    std::vector<double> handling; // the wheel handling alone (the bindings that follow the zoom)
};

// Zooms with the wheel (`sideways` false), or zooms in first and then scrolls the lines sideways
// with their scroll bar, to the right for half of the steps and back (`sideways` true).
Frames zoom(ArbeloModulePlugin* plugin, int steps, bool sideways)
{
    plugin->open();
    auto* instance = qobject_cast<ArbeloModuleQuickViewInstance*>(plugin->instances().first());
    QQuickWindow* window = instance->window();
    if (!QTest::qWaitForWindowExposed(window))
        std::fprintf(stderr, "the window was not shown\n");
    QTest::qWait(300);
    QElapsedTimer clock;
    clock.start();
    qint64 frameStart = -1;
    qint64 swapped = -1;
    QObject::connect(window, &QQuickWindow::afterAnimating, window, [&] { frameStart = clock.nsecsElapsed(); },
                     Qt::DirectConnection);
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [&] { swapped = clock.nsecsElapsed(); },
                     Qt::DirectConnection);
    const QPoint pointer(window->width() / 2 + 160, window->height() / 2);
    if (sideways) {
        for (int i = 0; i < 40; ++i) {
            QWheelEvent wheel(pointer, window->mapToGlobal(pointer), QPoint(), QPoint(0, 120), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(window, &wheel);
        }
        QTest::qWait(300);
    }
    Frames frames;
    for (int i = 0; i < steps; ++i) {
        // Zoom: in for 60 % of the steps, then out (the floor stops it earlier: those steps draw
        // nothing). Sideways: right for half of the steps, then left.
        const int delta = sideways ? (i < steps / 2 ? -120 : 120) : (i < steps * 6 / 10 ? 120 : -120);
        swapped = -1;
        frameStart = -1;
        const qint64 sent = clock.nsecsElapsed();
        if (sideways) {
            if (QObject* bar = window->contentItem()->findChild<QObject*>(QStringLiteral("linesScrollBar"))) {
                const double size = bar->property("size").toDouble();
                const double position = bar->property("position").toDouble() - delta / 120.0 * 0.01;
                bar->setProperty("position", std::clamp(position, 0.0, std::max(0.0, 1.0 - size)));
            }
        } else {
            QWheelEvent wheel(pointer, window->mapToGlobal(pointer), QPoint(), QPoint(0, delta), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(window, &wheel);
        }
        const qint64 handled = clock.nsecsElapsed();
        QElapsedTimer wait;
        wait.start();
        while (swapped < 0 && wait.elapsed() < 300)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        if (swapped < 0 || frameStart < 0)
            continue; // nothing changed, nothing drawn
        frames.cost.push_back(double(handled - sent + swapped - frameStart) / 1e6);
        frames.latency.push_back(double(swapped - sent) / 1e6);
        frames.handling.push_back(double(handled - sent) / 1e6);
    }
    plugin->onApplicationAboutToQuit();
    QTest::qWait(200);
    return frames;
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    const bool ownDisplay = qEnvironmentVariableIsSet("DISPLAY");
    if (!ArbeloFrameworkTest::prepareHeadless(home))
        return 1;
    if (ownDisplay)
        qunsetenv("QT_QPA_PLATFORM");
    QApplication app(argc, argv);
    ArbeloFrameworkTest::nameApplication();
    const int steps = argc > 1 ? std::max(10, std::atoi(argv[1])) : 200;
    UiTest::registeredEngine();
    QPluginLoader loader(argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral(EVENTSTIMELINEPLUG_FILE));
    auto* plugin = qobject_cast<ArbeloModulePlugin*>(loader.instance());
    if (!plugin) {
        std::fprintf(stderr, "%s\n", qPrintable(loader.errorString()));
        return 1;
    }
    SystemDocumentHandler* handler = SystemDocumentHandler::instance();
    handler->setdocument(handler->createEmptySystemDocument());
    std::printf("timeline zoom, %d wheel steps, platform %s, %s\n", steps, qPrintable(QGuiApplication::platformName()),
                qPrintable(loader.fileName()));
    for (const auto& [events, perEvent] : {std::pair(1, 0), std::pair(50, 10)}) {
        EventsTimeline::instance()->clear();
        QList<JsonDocumentError> errors;
        plugin->loadFromJson(model(events, perEvent), errors);
        plugin->onSystemDocumentReady();
        const QByteArray count = QByteArray::number(events * perEvent) + " instances";
        const Frames frames = zoom(plugin, steps, false);
        report(("zoom frame cost, " + count).constData(), frames.cost);
        report(("wheel to shown frame (vsync), " + count).constData(), frames.latency);
        report(("  of which wheel handling, " + count).constData(), frames.handling);
        const Frames scrolled = zoom(plugin, steps, true);
        report(("sideways scroll frame cost, " + count).constData(), scrolled.cost);
        report(("  of which wheel handling, " + count).constData(), scrolled.handling);
    }
    return 0;
}
