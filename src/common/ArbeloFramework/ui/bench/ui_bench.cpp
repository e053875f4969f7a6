// Figures of the UI kit: a search keystroke over 10,000 rows (goal: under 16 ms) beside Qt's own
// fixed-string filter, and a window of the kit's types to its first frame (goal: under 2 s).
// Run it under the toolkit's run_with_xvfb.sh for the window figure.
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QSortFilterProxyModel>
#include <QStringListModel>

#include <memory>

#include "ZkBenchTiming.h"
#include "arbeloframework.h"
#include "base/ZkCustomItemListModel.h"
#include "library/qmlsearchsortfilterproxymodel.h"
#include "ui/misc/qmlsortfiltermodels.h"

namespace {

// Row i joins words[i % 8], the number and words[7 * i % 8]: row 3 is "engine_3 Élan" and row 8
// "temperature_8 temperature". The number keeps the rows distinct, while accents and capitals are
// spread through the whole list.
QStringList rowTexts()
{
    QStringList rows;
    const QStringList words = {"temperature", "Pression", "vélocité", "engine", "gear", "Élan", "sensor", "speed"};
    for (int i = 0; i < 10000; ++i)
        rows.append(words[i % words.size()] + QStringLiteral("_%1 ").arg(i) + words[(i * 7) % words.size()]);
    return rows;
}

// The pattern grows to "temp 12" and shrinks again, so that the figure covers both narrowing the
// rows and letting them back in.
const QStringList KEYSTROKES = {"t", "te", "tem", "temp", "temp 1", "temp 12", "temp 1", "temp", "tem", "te", "t", ""};

// Median time of one keystroke: the whole typing sequence, divided by its length.
double keystrokeMs(const std::function<void(const QString&)>& type)
{
    // With 12 entries, a median pass of 60 ms is reported as 5 ms a keystroke; one slow entry is
    // thus averaged with the others.
    return zkMedianMs(7, [&] {
               for (const QString& text : KEYSTROKES)
                   type(text);
           })
           / KEYSTROKES.size();
}

// The kit's filter and Qt's run over the same string model, so the first two figures compare the
// filters alone; the third adds sorting and a property read from objects.
void searchFigures()
{
    QStringListModel strings(rowTexts());
    QmlSortFilterQStringListModel kit;
    kit.setSourceModel(&strings);
    zkReport("search keystroke, 10,000 strings, kit (goal < 16 ms)", keystrokeMs([&](const QString& t) { kit.setsearchPattern(t); }));

    QSortFilterProxyModel qt;
    qt.setSourceModel(&strings);
    // Qt's filter tells upper from lower case unless set otherwise.
    qt.setFilterCaseSensitivity(Qt::CaseInsensitive);
    zkReport("search keystroke, 10,000 strings, Qt fixed-string filter", keystrokeMs([&](const QString& t) { qt.setFilterFixedString(t); }));

    ZkCustomItemListModel<QObject> objects;
    for (const QString& text : rowTexts()) {
        auto* item = new QObject;
        // QObject declares no "name", so this creates a dynamic property, found by its name at run
        // time.
        item->setProperty("name", text);
        objects.appendRow(item);
    }
    QmlSortFilter byName;
    byName.setproperty("name");
    byName.setSourceModel(&objects);
    zkReport("search keystroke, 10,000 objects by property, sorted, kit", keystrokeMs([&](const QString& t) { byName.setsearchPattern(t); }));
    // The proxy is detached first, so that it takes no part in clearing the list it was sorting.
    byName.setSourceModel(nullptr);
    objects.deleteAllItems();
}

// The clock starts after the engine is built but before the framework is registered, so
// registration, compiling, creation and drawing all count.
void galleryFigure()
{
    if (QGuiApplication::platformName() == QLatin1String("offscreen") || QGuiApplication::platformName() == QLatin1String("minimal")) {
        std::printf("window figure skipped: run under run_with_xvfb.sh\n");
        return;
    }
    QQmlEngine engine;
    QElapsedTimer clock;
    clock.start();
    ArbeloFramework::instance()->init(&engine);
    QQmlComponent component(&engine);
    // The QML is compiled from this text; the URL serves as the base for relative names and in
    // error messages.
    component.setData(R"(import QtQuick
import RuvideviArbelo.UI 1.0
import Arbelo.UI 1.0
Window {
    width: 800; height: 600; visible: true; color: ArbeloTheme.inspectorBackground
    Border { width: 100; height: 60; borderWidth: 3; color: ArbeloTheme.orange2 }
    Corner { x: 110; width: 100; height: 60; borderWidth: 3; radius: 10 }
    Bracket { x: 220; width: 100; height: 60; borderWidth: 3; radius: 8 }
    Text { y: 80; font: ArbeloTheme.header2Font; text: OmbarbeloFont.iconEdit + " gallery " + OmbtoolsFont.iconTimer }
    Image { y: 120; source: "image://ombtoolsfont/iconTimer?pixelsize=32" }
    TextEdit { id: rich; y: 170; width: 300; height: 60; textFormat: TextEdit.RichText; text: "<b>Rich</b> text" }
    RichTextDocumentHandler { textEdit: rich }
    CollapsibleColumn { x: 400; Repeater { model: 50; Rectangle { width: 100; height: 8; color: ArbeloTheme.grey5 } } }
})",
                      QUrl("file:///bench_gallery.qml"));
    std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow*>(component.create()));
    if (!window) {
        std::printf("gallery failed: %s\n", qPrintable(component.errorString()));
        return;
    }
    bool swapped = false;
    QObject::connect(window.get(), &QQuickWindow::frameSwapped, [&] { swapped = true; });
    // Stops at the first swapped frame or after 20 seconds, so a figure of 20000 ms or more means
    // that no frame was seen in time.
    while (!swapped && clock.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    zkReport("registration + kit window to first frame (goal < 2000 ms)", double(clock.elapsed()));
}

} // namespace

// The goals are only printed with the figures: a missed one does not change the exit code.
int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    searchFigures();
    galleryFigure();
    return 0;
}
