// Every type of the kit's QML modules in one window: no QML warning, and a screenshot to look at.
#include <QElapsedTimer>
#include <QRegularExpression>

#include <iostream>
#include <QQmlComponent>
#include <QQuickWindow>

#include "ZkQuickTestSupport.h"
#include "ui_window_test_support.h"

// Declaration order matters in this test, because locals are destroyed in reverse: the window goes
// first, then the component, the font object, the engine and finally the log capture. Nothing made
// from the engine outlives it, and the capture spans the whole run.
TEST(UiGallery, EveryTypeLoadsWithoutWarning)
{
    // The capture has to exist before the engine and the fonts are set up, since the check at the
    // end reads the messages collected up to then. Moved further down, it would miss warnings from
    // setup or from compiling the QML.
    ZkLogCapture log;
    QQmlEngine engine;
    // The returned object is kept until the end of the test, as the QML below uses fonts and font
    // image providers while it is shown and grabbed. A null result ends the test at once.
    const std::unique_ptr<QObject> fonts = UiTest::prepareKitEngine(engine);
    ASSERT_TRUE(fonts);
    QQmlComponent component(&engine);
    // The scene is a raw string literal, so the first closing bracket directly followed by a
    // double quote ends it; QML added here must not contain that pair. Naming the singletons'
    // members in one array property makes the engine evaluate them even though nothing shows them.
    // In the image URLs the colour's hash sign is written %23, because a bare one would start the
    // URL's fragment.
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
    CurlyBracketFrame { x: 530; y: 300; width: 80; height: 40; radius: 4; tipLength: 6; tipOffset: 20; color: "white"; border.width: 2; border.color: ArbeloTheme.blue; horizontalSegmentsLength: 10 }
    HexagonalFrame { x: 430; y: 300; width: 70; height: 40; color: "transparent"; border.width: 2; border.color: ArbeloTheme.blue; radius: 0 }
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
    // create() hands ownership to the caller, hence the unique_ptr. The pointer stays null when
    // the QML fails to compile or the root is not a window, and the assertion then prints the
    // component's error text, which names the QML line.
    std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow*>(component.create()));
    ASSERT_TRUE(window) << component.errorString().toStdString();
    // Nothing can be grabbed in a meaningful way before the window is on screen, so a window that
    // is not exposed within the default timeout ends the test here.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    // The wait runs the event loop, so timers, image requests and other work queued during
    // creation get their turn, and the warnings they log are in the capture before it is read.
    QTest::qWait(100);
    const QImage shot = window->grabWindow();
    // The picture is saved before the checks, so it is there to look at when one of them fails.
    UiTest::saveScreenshot(shot, "ui_gallery");
    // Every warning is a fault, except those naming a resource file that is not shipped (yet):
    // the font files and icon-font tables come with the kit's resources.
    static const QRegularExpression missingResource(QStringLiteral("\"(?:qrc)?(:/resources/[^\"]+)\""));
    // Messages are sorted into two lists: what lands in `warnings` fails the test, what lands in
    // `missing` is only printed.
    QStringList warnings;
    QStringList missing;
    for (const ZkLogCapture::Entry& entry : log.entries()) {
        // Debug and info output is ignored; warnings and the more severe types go on to be sorted.
        if (entry.type == QtDebugMsg || entry.type == QtInfoMsg)
            continue;
        // The pattern needs a quoted path under :/resources/ and leaves an optional qrc prefix out
        // of the captured group, because QFile takes the form without it. For example, a message
        // with "qrc:/resources/a.ttf" in quotes captures :/resources/a.ttf.
        const QRegularExpressionMatch match = missingResource.match(entry.text);
        // Both conditions count. A message that names a resource which does exist is about
        // something else, such as a file that can't be read, and stays a warning. Only the first
        // path in a message is looked at.
        if (match.hasMatch() && !QFile::exists(match.captured(1)))
            missing.append(match.captured(1));
        else
            warnings.append(entry.text);
    }
    // The list goes to the error stream so that absent resources show up in the test's output
    // while the test can still pass.
    if (!missing.isEmpty())
        std::cerr << "Resources not shipped: " << missing.join(", ").toStdString() << std::endl;
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join("\n").toStdString();
    // The Border starts at x 10 with a width of 3, so its left band covers the columns 10 to 12.
    // Column 11 lies in the band and column 50 well inside the frame, both on row 40 of the item's
    // 10 to 69. These are image pixels, which match the QML units when the device pixel ratio is
    // 1.
    EXPECT_NE(shot.pixelColor(11, 40), shot.pixelColor(50, 40)); // the border's band is drawn
}

// Every control of the kit on one page, set up as the editor uses it: no QML warning, and a
// screenshot to look at.
TEST(UiGallery, EveryControlOnOnePage)
{
    // As in the first test, the capture comes before the engine, and the engine before whatever is
    // created from it.
    ZkLogCapture log;
    QQmlEngine engine;
    const std::unique_ptr<QObject> fonts = UiTest::prepareKitEngine(engine);
    ASSERT_TRUE(fonts);
    QQmlComponent component(&engine);
    // The page is split at x 500: a dark rectangle covers the left half, and the window's own
    // colour shows on the right. Both columns are 480 wide and start 10 in from their half's left
    // edge, which leaves strips at 490 to 499 and 990 to 999 for the pixel checks below. Controls
    // are given states that run extra bindings: error states, empty models, an index of -1,
    // initial values and a partly checked box. Types from the impl module need the `I.` prefix.
    component.setData(R"(import QtQuick
import RuvideviArbelo 1.0
import RuvideviArbelo.UI 1.0
import Arbelo.UI 1.0
import Arbelo.UI.Sketch.impl 1.0 as I
Window {
    width: 1000; height: 640; visible: true; color: ArbeloTheme.inspectorBackground
    Rectangle { x: 0; y: 0; width: 500; height: 640; color: ArbeloTheme.listBackground }
    // Dark lists (left half).
    Column {
        x: 10; y: 10; spacing: 8; width: 480
        Row { spacing: 8
            DarkTextField { width: 150; text: "instance_1" }
            DarkTextFieldErrorHandler { width: 150; text: "bad name"; isInErrorState: true }
            DarkComboBox { width: 150; model: ["INTEGER", "DOUBLE"] }
        }
        Row { spacing: 8
            DarkStringComboBox { width: 110; model: ["a", "b"]; initialValue: "b" }
            DarkObjectComboBox { width: 110; model: [] }
            SpeedItem {}
            SunkenSwitch { text: "Live"; checked: true }
            OnOffButton {}
            OnOffButton { useOffStateVisual: true }
        }
        Row { spacing: 8
            I.ComboboxJetSmallDark { width: 120; model: ["jet", "small"] }
            I.ComboboxSmallDark { width: 120; model: ["small", "dark"] }
            I.ComboboxSmallDarkBoolean { width: 100; initialValue: true }
            I.ComboboxSmallDarkEnum { width: 100; model: [1, 2] }
        }
        Row { spacing: 8
            I.ComboboxSmallDarkUntypedData { width: 110; model: ["data"] }
            I.ComboboxJetSmallDarkSearch { width: 140; sortFilter: SortFilterQStringListModel {} }
            I.ComboboxSearchWithError { width: 160; isInError: true; errorText: "Unknown"; sortFilter: SortFilterQStringListModel {} }
        }
        Row { spacing: 8
            I.ComboboxSearchMiniWithError { width: 120; sortFilter: SortFilterQStringListModel {} }
            I.TextareaJetDark { width: 200; text: "tick = 10 ms" }
            I.SliderDark { width: 120; value: 0.4 }
        }
        Row { spacing: 8
            FileDialogInputDark { width: 200; currentPath: "/home/user/records"; directoryOnly: true }
            DarkCertificateInput { width: 200; label: "Server certificate"; currentURL: "/etc/ssl/server.pem" }
        }
        Row { spacing: 8
            ToggleExpander { checked: true }
            Slider { value: 0.6 }
            ArbeloBusyIndicator { running: true }
            GhostDragCounter { x: 0; y: 0; counter: 3 }
        }
        Row { spacing: 8
            I.TogglePopupColorDark {}
            I.ToggleColorPicker1 { color: "#f39200"; checked: true; isDark: true }
            I.ToggleColorPicker2 { colorValue: SystemDocumentColor.BLUE; checked: true }
            I.ToggleColoriconPicker { iconValue: SystemDocumentIcon.ICON_OMB_MQTT; colorValue: SystemDocumentColor.ORANGE }
            I.UIConflictsColorIcon { currentColor: SystemDocumentColor.GREEN; currentIcon: SystemDocumentIcon.ICON_3 }
            I.ButtonColoriconPicker { initialColor: SystemDocumentColor.CYAN; initialIcon: SystemDocumentIcon.ICON_PACKAGE }
            I.BigRoundButtonToolItem { text: OmbtoolsFont.iconTimer }
            I.Scrollbar { height: 60; size: 0.4; orientation: Qt.Vertical }
        }
        I.ColorsToolbar { currentColor: SystemDocumentColor.PINK }
        Row { spacing: 8
            DarkPseudoTooltip { text: "Pseudo tooltip"; zoom: 1 }
            CopyFeedback { Component.onCompleted: start() }
        }
        Expander {
            width: 300; checked: true; canCreate: true; animateOpening: false
            headerContent: Text { anchors.verticalCenter: parent.verticalCenter; text: "Expander"; font: ArbeloTheme.labelTextFont; color: ArbeloTheme.listTextNormal }
            Rectangle { width: 300; height: 30; color: ArbeloTheme.grey8 }
        }
        DraggableList {
            width: 200; model: 2
            delegate: DraggableListItem { Rectangle { width: 200; height: 20; color: index ? ArbeloTheme.grey8 : ArbeloTheme.grey6 } }
        }
        ScrollNDragList {
            width: 200; height: 44; model: 3
            delegate: ScrollNDragListItem { Rectangle { width: 200; height: 20; color: index % 2 ? ArbeloTheme.grey8 : ArbeloTheme.grey6 } }
        }
        ListViewAutoScrollOnDrag { width: 200; height: 20; model: 1; delegate: Rectangle { width: 200; height: 20; color: ArbeloTheme.grey10 } }
    }
    // Light inspector (right half).
    Column {
        x: 510; y: 10; spacing: 8; width: 480
        Row { spacing: 8
            TextField { width: 140; placeholderText: "Placeholder" }
            LightTextField { width: 140; text: "light" }
            TextFieldErrorHandler { width: 140; text: "12" }
        }
        Row { spacing: 8
            LightComboBox { width: 110; model: ["one", "two"] }
            LightObjectComboBox { width: 110; model: [] }
            LightBooleanComboBox { width: 110; model: [true, false]; initialValue: true }
            LightEnumComboBox { width: 110; model: [1, 2]; initialValue: 2 }
        }
        Row { spacing: 8
            BaseComboBox { width: 110; model: []; currentIndex: -1 }
            I.ComboboxIo { width: 110; initialValue: IOValueType.STRING }
            I.ComboboxMiniEnum { width: 90; model: [0, 1] }
            I.ComboboxToolText { width: 110; model: ["tool", "text"] }
        }
        Row { spacing: 8
            I.ComboboxToolTextFontFamilies { width: 140; initialValue: "Asap" }
            I.ComboboxToolTextFontSizes { width: 80; initialValue: 12 }
            I.ComboboxToolTextFontStyles { width: 120; fontFamily: "Asap"; initialValue: "Bold" }
        }
        Row { spacing: 8
            CheckBox { text: "Checked"; checked: true }
            CheckBox { text: "Partial"; tristate: true; checkState: Qt.PartiallyChecked }
            TabButton { text: "TAB"; checked: true; width: 60 }
            TabButton { text: "OTHER"; width: 60 }
            IText { width: 100; text: "A label that is elided" }
        }
        Row { spacing: 8
            FileDialogInput { width: 220; currentURL: "/home/user/model.fmu"; showFullUrl: false }
            CertificateInput { width: 220; label: "Remote certificate"; isOnLocalMachine: false; currentURL: "/opt/cert.pem" }
        }
        Row { spacing: 12
            ShadowedRectangle { width: 80; height: 40; radius: 6; color: ArbeloTheme.white; shadowBlur: 6 }
            ShadowedCircle { radius: 20; color: ArbeloTheme.orange1 }
            DragNDropFeedback { width: 60; height: 40; containsValidDrag: true }
            Rectangle { width: 60; height: 40; color: ArbeloTheme.grey1
                DragCorner { anchors.right: parent.right; anchors.bottom: parent.bottom; width: 8; height: 8 }
                DragSide { anchors.left: parent.left; anchors.right: parent.right; anchors.bottom: parent.bottom; height: 4; isHorizontal: false }
            }
            ArbeloDropArea { width: 40; height: 40; canReceiveIO: true }
            I.TogglePopupColor {}
        }
        IScrollableTextArea { width: 300; height: 50; text: "A scrollable text area\nwith two lines"; resizeEnabled: true }
        Item { width: 360; height: 60
            I.TextareaRichtextNoscroll { width: 340; height: 50; text: "<b>Rich</b> <i>text</i> area" }
        }
        Item { width: 140; height: 70
            Image { id: picture; x: 10; y: 10; width: 100; height: 50; source: "image://ombtoolsfont/iconImage?color=%2314A2B8&pixelsize=48" }
            I.ImageResizeOverlay { x: 10; y: 10; width: 100; height: 50 }
        }
        Item { width: 300; height: 40
            I.Toolbox { bold: true; isInList: true }
        }
    }
    ITooltip { x: 760; y: 470; text: "A tooltip with a tail"; visible: true }
    TooltipWithMaxWidth { x: 760; y: 520; text: "A long tooltip whose text is wrapped at its maximum width, here 200 pixels."; maxWidth: 200; visible: true }
}
)",
                      QUrl("file:///kit_gallery.qml"));
    // A single type that can't be resolved or a property that does not exist makes the whole page
    // fail to load, so the error text printed here is the first place to look after a control is
    // renamed.
    std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow*>(component.create()));
    ASSERT_TRUE(window) << component.errorString().toStdString();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    // This wait is three times that of the first test, on a page with many more controls, among
    // them a running busy indicator and a feedback item started on completion.
    QTest::qWait(300);
    const QImage shot = window->grabWindow();
    UiTest::saveScreenshot(shot, "ui_kit_gallery");
    QStringList warnings;
    // Unlike the first test, this one has no exemption for absent resources: a warning about a
    // resource file that can't be found fails it too.
    for (const ZkLogCapture::Entry& entry : log.entries())
        if (entry.type != QtDebugMsg && entry.type != QtInfoMsg)
            warnings.append(entry.text);
    // The messages are joined into the failure text, so one run shows them all.
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join("\n").toStdString();
    // The dark half and the light half are both drawn over.
    EXPECT_EQ(shot.pixelColor(495, 630), QColor("#373940"));
    // Both points lie near the bottom in the strips beside the columns: x 495 is past the dark
    // column's end at 490, x 995 past the light one's at 990. They therefore show the plain
    // backgrounds, ArbeloTheme.listBackground on the left and ArbeloTheme.inspectorBackground on
    // the right. A change to either theme colour needs the matching constant changed here.
    EXPECT_EQ(shot.pixelColor(995, 630), QColor("#d8d8d8"));
}
