// The floor under the editor's start in arbelo_bench: the least a Qt Quick program does to show a
// window. One window as large as the editor's (1920 x 1080, never larger than the screen's free
// area), one rectangle and one text; at its first frame it prints "First frame" and its peak
// resident size ("Peak memory: <n> KB", VmHWM) and quits. Arguments are ignored (it is started as
// the editor is, with a document).
#include <QFile>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>

#include <cstdio>

namespace {

const char* const FLOOR_QML = R"(
import QtQuick
Window {
    width: Math.min(1920, Screen.desktopAvailableWidth > 0 ? Screen.desktopAvailableWidth : 1920)
    height: Math.min(1080, Screen.desktopAvailableHeight > 0 ? Screen.desktopAvailableHeight : 1080)
    visible: true
    Rectangle {
        anchors.fill: parent
        color: "#2b2d33"
        Text {
            anchors.centerIn: parent
            text: "First frame"
            color: "white"
            font.pixelSize: 24
        }
    }
}
)";

// VmHWM of this process in KB, or -1.
long long peakResidentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    QQmlApplicationEngine engine;
    engine.loadData(FLOOR_QML);
    auto* window = engine.rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow*>(engine.rootObjects().constFirst());
    if (window == nullptr) {
        std::fprintf(stderr, "The floor's window could not be made\n");
        return 1;
    }
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [] {
        std::printf("First frame\nPeak memory: %lld KB\n", peakResidentKb());
        std::fflush(stdout);
        QCoreApplication::exit(0);
    }, Qt::SingleShotConnection);
    return app.exec();
}
