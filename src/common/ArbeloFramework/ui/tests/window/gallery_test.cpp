// Every type of the kit's QML modules in one window: no QML warning, and a screenshot to look at.
#include <QElapsedTimer>
#include <QRegularExpression>

#include <iostream>
#include <QQmlComponent>
#include <QQuickWindow>

#include "ZkQuickTestSupport.h"
#include "ui_window_test_support.h"

TEST(UiGallery, EveryTypeLoadsWithoutWarning)
{
    UiTest::registeredEngine();
    ZkLogCapture log;
    QQmlEngine engine;
    ArbeloFramework::instance()->extendQmlEngine(&engine);
    // The fonts first, as the editor loads them at start-up: a font added while text items exist
    // makes every text item lay out again.
    QQmlComponent fonts(&engine);
    fonts.setData("import QtQuick\nimport RuvideviArbelo.UI 1.0\nimport Arbelo.UI.Sketch 1.0\nQtObject { Component.onCompleted: { "
                  "ArbeloTheme.load(); ArbeloFont.load(); OmbarbeloFont.load(); OmbsystemFont.load(); OmbtoolsFont.load(); "
                  "ArbeloUISketchFontLoaders.load() } }",
                  QUrl("file:///gallery_fonts.qml"));
    std::unique_ptr<QObject> loaded(fonts.create());
    ASSERT_TRUE(loaded) << fonts.errorString().toStdString();
    QCoreApplication::processEvents();
    QQmlComponent component(&engine);
    component.setData(R"(import QtQuick
import RuvideviArbelo 1.0
import RuvideviArbelo.UI 1.0
import Arbelo.UI 1.0
Window {
    width: 640; height: 360; visible: true; color: ArbeloTheme.inspectorBackground
    readonly property var singletons: [UISettings.antialiasing, ArbeloMessages.integerErrorMessage, ArbeloValidators.time]
    Border { x: 10; y: 10; width: 100; height: 60; borderWidth: 3; color: ArbeloTheme.orange2 }
    Corner { x: 120; y: 10; width: 100; height: 60; borderWidth: 3; radius: 10; borderColor: ArbeloTheme.blue; corner: Qt.TopRightCorner }
    Bracket { x: 230; y: 10; width: 100; height: 60; borderWidth: 3; radius: 8; borderColor: ArbeloTheme.grey7; edge: Qt.TopEdge }
    BracketFrame { x: 510; y: 10; width: 110; height: 60; radius: 6; color: "white"; border.width: 2; border.color: ArbeloTheme.blue; horizontalSegmentsLength: 12; fuzzyRadius: 4 }
    Lozenge { x: 560; y: 100; width: 30; height: 30; color: ArbeloTheme.orange2; fuzzyRadius: 6 }
    CollapsibleColumn {
        x: 340; y: 10; spacing: 4; value: 1
        Rectangle { width: 80; height: 16; color: ArbeloTheme.colortypeBool }
        Rectangle { width: 80; height: 16; color: ArbeloTheme.colortypeString }
    }
    CustomFocusScope { x: 440; y: 10; width: 60; height: 60
        TextInput { anchors.fill: parent; text: "1,5"; validator: CustomDoubleValidator {} }
    }
    Text { x: 10; y: 90; font: ArbeloTheme.header2Font; text: "UI kit gallery"; color: ArbeloTheme.grey8 }
    Row {
        x: 10; y: 130; spacing: 8
        Image { source: "image://ombarbelofont/iconEdit?color=%23f39200&pixelsize=32" }
        Image { source: "image://ombtoolsfont/iconTimer?color=%2314A2B8&pixelsize=32" }
        Text { font.family: OmbsystemFont.family; font.pixelSize: 32; text: OmbsystemFont.iconEnumValueToText(SystemDocumentIcon.ICON_PACKAGE) + OmbsystemFont.iconAlarm }
        Text { font.family: ArbeloFont.family; font.pixelSize: 32; text: ArbeloFont.iconPlay + ArbeloFont.iconSearch }
    }
    KeyboardTracker {}
    MouseTracker {}
    PressArea { x: 10; y: 200; width: 40; height: 40 }
    DetectInnerPressArea { x: 60; y: 200; width: 40; height: 40 }
    Throttle { delay: 20 }
    TextEdit { id: rich; x: 110; y: 200; width: 300; height: 60; textFormat: TextEdit.RichText; text: "<b>Rich</b> <i>text</i>" }
    RichTextDocumentHandler { textEdit: rich }
    ListView {
        x: 420; y: 90; width: 200; height: 200
        model: SortFilterQStringListModel { searchPattern: "a" }
    }
    SortFilter { property: "name" }
    SortFilterPackageOrClassByFullyQualifiedName {}
    SortFilterIntListModel {}
    SortFilterSpeeds {}
    FontStylesListModel { fontFamily: "Asap" }
}
)",
                      QUrl("file:///gallery.qml"));
    QElapsedTimer clock;
    clock.start();
    std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow*>(component.create()));
    ASSERT_TRUE(window) << component.errorString().toStdString();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    QTest::qWait(100);
    const QImage shot = window->grabWindow();
    UiTest::saveScreenshot(shot, "ui_gallery");
    // Every warning is a fault, except those naming a resource file that is not shipped (yet):
    // the font files and icon-font tables come with the kit's resources.
    static const QRegularExpression missingResource(QStringLiteral("\"(?:qrc)?(:/resources/[^\"]+)\""));
    QStringList warnings;
    QStringList missing;
    for (const ZkLogCapture::Entry& entry : log.entries()) {
        if (entry.type == QtDebugMsg || entry.type == QtInfoMsg)
            continue;
        const QRegularExpressionMatch match = missingResource.match(entry.text);
        if (match.hasMatch() && !QFile::exists(match.captured(1)))
            missing.append(match.captured(1));
        else
            warnings.append(entry.text);
    }
    if (!missing.isEmpty())
        std::cerr << "Resources not shipped: " << missing.join(", ").toStdString() << std::endl;
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join("\n").toStdString();
    EXPECT_NE(shot.pixelColor(11, 40), shot.pixelColor(50, 40)); // the border's band is drawn
}
