// Frame times of the system view workspace in a window: panning, fitting and dragging an instance
// in a view of 1,000 instances and 2,000 links, with the workspace's animations (250 ms pans, fits
// and zoom resets) beside the same moves made at once, beside the same window showing an empty
// view and beside painting the whole view once with the export's painter code (what a user could
// look at instead). Not a test: prints the figures.
//   arbeloframework_workspace_bench [instances] [frames]
#include <QApplication>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <atomic>
#include <cstdio>

#include "arbeloframework.h"
#include "global/arbelosettings.h"
#include "global/windowgraphics.h"
#include "document/system/library.h"
#include "document/system/systemview.h"
#include "document/system/systemviewclassinstance.h"
#include "document/system/systemviewthemepalette.h"
#include "plugins/pluginmanager.h"
#include "themed_palette_test_support.h"
#include "document/systemdocument.h"
#include "document/systemdocumenthandler.h"
#include "systemview/systemviewmanager.h"
#include "systemview/workspaceplane.h"
#include "undoredo/undoredo.h"

namespace {

const char* const WINDOW_QML = R"(
import QtQuick
import QtQuick.Window
import Arbelo.SystemView
Window {
    width: 1280
    height: 800
    visible: true
    ZoomableSystemView {
        objectName: "view"
        anchors.fill: parent
        systemView: SystemViewManager.currentSystemView
    }
}
)";

QQuickItem* findNamed(QQuickItem* root, const QString& name)
{
    for (QQuickItem* child : root->childItems()) {
        if (child->objectName() == name)
            return child;
        if (QQuickItem* found = findNamed(child, name))
            return found;
    }
    return nullptr;
}

WorkspacePlane* findPlane(QQuickItem* root)
{
    for (QQuickItem* child : root->childItems()) {
        if (auto* plane = qobject_cast<WorkspacePlane*>(child))
            return plane;
        if (WorkspacePlane* plane = findPlane(child))
            return plane;
    }
    return nullptr;
}

struct Figures
{
    double median = 0;
    double p95 = 0;
    double worst = 0;
};

Figures figures(QList<double> times)
{
    if (times.isEmpty())
        return {};
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], times[qsizetype(double(times.size() - 1) * 0.95)], times.last()};
}

// The frames of animations: each run starts one (start(run)) and, until the workspace says it is
// over, times each frame from the step of the animations (on the GUI thread) to the swap of the
// frame (on the render thread, where only the clock is read).
template <typename Start>
Figures measureAnimations(QQuickWindow* window, QQuickItem* workspace, int runs, const Start& start)
{
    QMutex lock;
    QList<double> times;
    QElapsedTimer clock;
    clock.start();
    std::atomic<qint64> stepAt{-1};
    QMetaObject::Connection stepped = QObject::connect(
        window, &QQuickWindow::afterAnimating, window,
        [&] { stepAt = workspace->property("_animating").toBool() ? clock.nsecsElapsed() : -1; }, Qt::DirectConnection);
    QMetaObject::Connection swapped = QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [&] {
            const qint64 at = stepAt.exchange(-1);
            if (at < 0)
                return;
            QMutexLocker locked(&lock);
            times << double(clock.nsecsElapsed() - at) / 1e6;
        },
        Qt::DirectConnection);
    for (int run = 0; run < runs; ++run) {
        start(run);
        if (!QTest::qWaitFor([workspace] { return !workspace->property("_animating").toBool(); }, 10000))
            std::fprintf(stderr, "an animation did not end within 10 s\n");
        QTest::qWait(50);
    }
    QObject::disconnect(stepped);
    QObject::disconnect(swapped);
    QMutexLocker locked(&lock);
    return figures(times);
}

// Each frame: apply a change, then time until the window has swapped its frame.
template <typename Change>
Figures measure(QQuickWindow* window, int frames, const Change& change)
{
    // (counted on the render thread as the frames are swapped, read on this one)
    std::atomic<int> swaps{0};
    QMetaObject::Connection counted = QObject::connect(
        window, &QQuickWindow::frameSwapped, window, [&swaps] { ++swaps; }, Qt::DirectConnection);
    QList<double> times;
    for (int i = 0; i < frames + 5; ++i) {
        const int before = swaps;
        QElapsedTimer timer;
        timer.start();
        change(i);
        window->update();
        if (!QTest::qWaitFor([&] { return swaps > before; }, 10000)) {
            std::fprintf(stderr, "no frame after change %d\n", i);
            break;
        }
        if (i >= 5)  // the first frames warm up caches
            times << double(timer.nsecsElapsed()) / 1e6;
    }
    QObject::disconnect(counted);
    return figures(times);
}

void print(const char* what, const Figures& f)
{
    std::printf("%-58s median %7.2f ms   p95 %7.2f ms   worst %7.2f ms\n", what, f.median, f.p95, f.worst);
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + "/data").toUtf8());
    QApplication app(argc, argv);
    // The built-in plug-ins, as the editor loads them (the library's types come from them).
    PluginManager::instance()->initPlugins();
    PluginManager::instance()->loadPlugins();
    QCoreApplication::setOrganizationName(QStringLiteral("RuvideviBench"));
    QCoreApplication::setApplicationName(QStringLiteral("WorkspaceBench"));
    const int instanceCount = argc > 1 ? std::max(2, atoi(argv[1])) : 1000;
    const int frames = argc > 2 ? std::max(10, atoi(argv[2])) : 120;
    // The window drawn as the editor's, with the settings' default samples (the home is new).
    WindowGraphics::setUp(int(ArbeloSettings::instance()->antialiasingSamples()));

    QQmlEngine engine;
    ArbeloFramework::instance()->init(&engine);
    SystemDocumentHandler* handler = SystemDocumentHandler::instance();
    SystemDocument* document = handler->createEmptySystemDocument();
    handler->setdocument(document);
    Class* systemClass = handler->createClassWithRuvideviDefinition(
        QJsonDocument::fromJson(R"({"class":"C","version":"1",
            "inputs":[{"name":"in","type":"INTEGER"},{"name":"other","type":"DOUBLE"}],
            "outputs":[{"name":"out","type":"DOUBLE"}]})")
            .object());
    if (!handler->currentSystemView())
        handler->createSystemView();
    SystemView* view = handler->currentSystemView();
    if (!systemClass || !view) {
        std::fprintf(stderr, "could not make the document\n");
        return 1;
    }

    // An empty view first: the cost of the window and the grid alone.
    QQmlComponent component(&engine);
    component.setData(WINDOW_QML, QUrl(QStringLiteral("qrc:/workspace_bench.qml")));
    QScopedPointer<QQuickWindow> window(qobject_cast<QQuickWindow*>(component.create()));
    if (!window || !QTest::qWaitForWindowExposed(window.data())) {
        std::fprintf(stderr, "no window: %s\n", qPrintable(component.errorString()));
        return 1;
    }
    WorkspacePlane* plane = findPlane(window->contentItem());
    const Figures emptyPan = measure(window.data(), frames, [plane](int i) { plane->translate(i % 2 ? 7 : -5, 3); });

    QElapsedTimer building;
    building.start();
    const int columns = 40;
    QList<SystemViewClassInstance*> instances;
    for (int i = 0; i < instanceCount; ++i) {
        const QString uuid = handler->createInstanceFromClass(view, nullptr, QPointF((i % columns) * 320, (i / columns) * 200),
                                                              false, systemClass, SystemDocumentColor::GREY,
                                                              SystemDocumentIcon::ICON_PACKAGE, QStringLiteral("I%1").arg(i), false);
        instances << view->getClassInstance(uuid);
    }
    auto ioNamed = [](SystemViewClassInstance* instance, const QString& name) -> SystemViewIO* {
        for (SystemViewIO* io : instance->inputs() + instance->outputs()) {
            if (io->name() == name)
                return io;
        }
        return nullptr;
    };
    int links = 0;
    for (int i = 0; i + 2 < instances.size() || (i + 1 < instances.size() && links < 2 * instanceCount); ++i) {
        SystemViewClassInstance* source = instances[i];
        if (i + 1 < instances.size() && links < 2 * instanceCount) {
            handler->createLink(source, ioNamed(source, "out"), instances[i + 1], ioNamed(instances[i + 1], "in"));
            ++links;
        }
        if (i + 2 < instances.size() && links < 2 * instanceCount) {
            handler->createLink(source, ioNamed(source, "out"), instances[i + 2], ioNamed(instances[i + 2], "other"));
            ++links;
        }
    }
    UndoRedo::instance()->clear();
    std::printf("view of %d instances and %lld links built in %.0f ms\n", instanceCount,
                qlonglong(view->links().size()), double(building.elapsed()));

    QElapsedTimer firstFrame;
    firstFrame.start();
    QSignalSpy swapped(window.data(), &QQuickWindow::frameSwapped);
    window->update();
    swapped.wait(30000);
    std::printf("first frame with the whole view: %.0f ms\n", double(firstFrame.elapsed()));

    const Figures pan = measure(window.data(), frames, [plane](int i) { plane->translate(i % 2 ? 7 : -5, 3); });
    // Zoomed out so that the whole view is on screen while panning.
    plane->fitViewportToItems();
    const Figures panAll = measure(window.data(), frames, [plane](int i) { plane->translate(i % 2 ? 7 : -5, 3); });
    plane->resetZoom();

    // The same moves animated, as the workspace makes them: the arrow keys' pans (an eighth of the
    // view), and fitting the whole view from zoom 1 and back. At once, a fit is one frame.
    SystemViewManager* manager = SystemViewManager::instance();
    QQuickItem* workspace = findNamed(window->contentItem(), QStringLiteral("systemViewWorkspace"));
    const int runs = std::max(4, frames / 15);
    const Figures animatedPan = measureAnimations(window.data(), workspace, runs, [manager](int run) {
        if (run % 2)
            Q_EMIT manager->right();
        else
            Q_EMIT manager->left();
    });
    const Figures animatedFit = measureAnimations(window.data(), workspace, runs, [manager](int run) {
        if (run % 2)
            Q_EMIT manager->resetZoom();
        else
            Q_EMIT manager->fitAllInView();
    });
    const double eighth = plane->width() / 8;
    const Figures panAtOnce = measure(window.data(), std::max(10, runs), [plane, eighth](int i) {
        plane->translate(i % 2 ? -eighth : eighth, 0);
    });
    const QRectF box = view->boundingBox();
    const Figures fitAtOnce = measure(window.data(), std::max(10, runs), [plane, box](int i) {
        if (i % 2)
            plane->resetZoom();
        else
            plane->fitViewportToArea(box);
    });
    plane->resetZoom();
    plane->centerOnPosition(0, 0);
    // Panning with the mouse while a fit animation runs: each move ends the animation first.
    const Figures panDuringFit = measure(window.data(), frames, [manager, workspace](int i) {
        if (i % 8 == 0)
            Q_EMIT manager->fitAllInView();
        QMetaObject::invokeMethod(workspace, "translate", Q_ARG(QVariant, i % 2 ? 7 : -5), Q_ARG(QVariant, 3));
    });
    plane->resetZoom();
    // Dragging an instance with four links, the way the mouse gesture does it.
    SystemViewClassInstance* dragged = instances[std::min<qsizetype>(instances.size() - 1, columns + 3)];
    plane->centerOnPosition(dragged->x(), dragged->y());
    manager->startDragInstance(dragged);
    const Figures drag = measure(window.data(), frames, [manager, dragged](int i) { manager->dragInstance(dragged, i % 2 ? 6 : -4, 2); });
    manager->finishDragInstance(dragged);
    // Dragging 40 selected instances at once (a row).
    manager->unselectAll();
    for (int i = 0; i < std::min<qsizetype>(columns, instances.size()); ++i)
        manager->switchInstanceSelection(instances[i], true);
    SystemViewClassInstance* first = instances[0];
    manager->startDragInstance(first);
    const Figures multiDrag = measure(window.data(), frames, [manager, first](int i) { manager->dragInstance(first, i % 2 ? 6 : -4, 2); });
    manager->finishDragInstance(first);

    // What a user could look at instead: the export's painting of the whole view, once.
    QImage image(1280, 800, QImage::Format_ARGB32_Premultiplied);
    ThemedPalette palette;
    QList<double> paintTimes;
    for (int i = 0; i < 5; ++i) {
        QElapsedTimer timer;
        timer.start();
        QPainter painter(&image);
        painter.scale(0.1, 0.1);
        view->renderToPainter(painter, palette);
        paintTimes << double(timer.nsecsElapsed()) / 1e6;
    }

    std::printf("frame times over %d frames (goal: median 16 ms, 95th percentile 33 ms)\n", frames);
    print("empty view, panning", emptyPan);
    print("panning at zoom 1", pan);
    print("panning with the whole view on screen", panAll);
    print("panning by an eighth at once (no animation)", panAtOnce);
    print("animated pans by an eighth (250 ms each)", animatedPan);
    print("fitting all and back at once (no animation)", fitAtOnce);
    print("animated fits of all and back (250 ms each)", animatedFit);
    print("panning by mouse while fits animate", panDuringFit);
    print("dragging one instance with its links", drag);
    print("dragging 40 selected instances", multiDrag);
    print("export painting of the whole view (QPainter, once)", figures(paintTimes));
    window.reset();
    handler->clearCurrentDocument();
    return 0;
}
