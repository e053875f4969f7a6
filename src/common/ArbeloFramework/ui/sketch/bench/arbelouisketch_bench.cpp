// Time from an empty engine to the first frame of a window showing every item component of
// "Arbelo.UI.Sketch" (the components' byte code is compiled in), beside the same number of Qt Quick
// Controls of the Basic style, which a screen could use instead. Each gallery is built in a new
// engine and window; the median of the runs is printed. Run it in an X server with OpenGL
// (scripts/bench.sh sketch runs it in a private Xvfb).
#include "ZkSketchQuick.h"
#include "ui/sketch/arbelouisketchqml.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

// Components that are popups, not items: no place in a flow.
const QSet<QString> kPopupComponents = {"PopupBase", "PopupMessage", "PopupInformativeMessage", "PopupDetailedMessage",
                                        "UIElementsError", "UIElementsErrorRight", "MenuMenu", "MenuDark"};

QByteArray flowOf(const QByteArray& imports, const QList<QByteArray>& items)
{
    QByteArray qml = imports + "Flow {\n    width: 1280; height: 960; spacing: 8\n";
    for (const QByteArray& item : items)
        qml += "    " + item + " {}\n";
    return qml + "}\n";
}

// Milliseconds from a new engine to the first frame of the gallery, or -1 on a failure.
double firstFrameMs(const QByteArray& qml)
{
    QElapsedTimer timer;
    timer.start();
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData(qml, QUrl(QStringLiteral("file:///gallery_bench.qml")));
    std::unique_ptr<QObject> root(component.create());
    auto* item = qobject_cast<QQuickItem*>(root.get());
    if (!item) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return -1;
    }
    QQuickWindow window;
    window.resize(1280, 960);
    item->setParentItem(window.contentItem());
    bool swapped = false;
    QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [&] { swapped = true; }, Qt::QueuedConnection);
    window.show();
    QTimer limit;
    limit.start(30000);
    while (!swapped && limit.isActive())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    return swapped ? double(timer.nsecsElapsed()) / 1e6 : -1;
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? -1 : values.at(values.size() / 2);
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const int runs = std::max(1, qEnvironmentVariableIntValue("ARBELOUISKETCH_BENCH_RUNS"));
    ZkSketchQuick::registerTypes(true);
    ArbeloUISketchQml::registerTypes();

    QList<QByteArray> sketchItems;
    for (const QString& name : ArbeloUISketchQml::typeNames().mid(2))
        if (!kPopupComponents.contains(name))
            sketchItems << "S." + name.toLatin1();
    const QList<QByteArray> basicKinds = {"Button", "TextField", "ComboBox", "CheckBox", "Switch", "Slider",
                                          "TextArea", "RoundButton"};
    QList<QByteArray> basicItems;
    for (int i = 0; i < sketchItems.size(); ++i)
        basicItems << basicKinds.at(i % basicKinds.size());

    const QByteArray sketch = flowOf("import QtQuick\nimport Arbelo.UI.Sketch 1.0 as S\n", sketchItems);
    const QByteArray basic = flowOf("import QtQuick\nimport QtQuick.Controls.Basic\n", basicItems);
    QList<double> sketchTimes, basicTimes;
    for (int run = 0; run < runs + 1; ++run) { // the first run of each warms the process up
        const double s = firstFrameMs(sketch);
        const double b = firstFrameMs(basic);
        if (s < 0 || b < 0)
            return 1;
        std::printf("run %d: Arbelo.UI.Sketch %.1f ms, Basic controls %.1f ms%s\n", run, s, b,
                    run == 0 ? " (first: includes loading every file)" : "");
        if (run > 0) {
            sketchTimes << s;
            basicTimes << b;
        }
    }
    std::printf("gallery of %lld components to first frame (median of %d, goal under 2000 ms):\n",
                qlonglong(sketchItems.size()), runs);
    std::printf("  Arbelo.UI.Sketch (byte code compiled in)  %8.1f ms\n", median(sketchTimes));
    std::printf("  Qt Quick Controls Basic, same count       %8.1f ms\n", median(basicTimes));
    return 0;
}
