// The UI module: the resources' fonts, the icon-font providers of every engine and the QML registration.
#include <QDirIterator>
#include <QFontDatabase>
#include <QFontInfo>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QResource>
#include <gtest/gtest.h>

#include "arbeloframework.h"
#include "ui/misc/applicationfonts.h"
#include "ui/misc/iconfontprovider.h"
#include "ui/uimodule.h"
#include "ui_test_support.h"


// Checks what the UI module sets up for QML: icon-font image providers on each engine it extends,
// the fonts in the resources, and the registered types. The results are read back through Qt's own
// lookups, such as the engine's image providers, the font database and the type ids. The first two
// tests extend engines of their own. The last two use the shared engine, whose first use runs the
// process-wide registration, so they ask for it before they create objects or look up ids.
TEST(UIModule, EveryEngineGetsItsOwnIconFontProviders)
{
    UIModule module;
    // A null engine must be tolerated and must not spoil the module for the engines that follow.
    module.extendQmlEngine(nullptr);
    QQmlEngine first;
    QQmlEngine second;
    module.extendQmlEngine(&first);
    module.extendQmlEngine(&second);
    for (const char* id : {"ombarbelofont", "ombtoolsfont"}) {
        // imageProvider() returns null for an unknown id and otherwise a base pointer, so the cast
        // yields null both for a missing provider and for one of another type.
        auto* a = dynamic_cast<IconFontProvider*>(first.imageProvider(id));
        auto* b = dynamic_cast<IconFontProvider*>(second.imageProvider(id));
        ASSERT_NE(a, nullptr) << id;
        ASSERT_NE(b, nullptr) << id;
        // An engine takes ownership of its image providers and deletes them. One provider shared
        // by two engines would be deleted twice.
        EXPECT_NE(a, b);
        EXPECT_EQ(a->defaultPixelSize(), 16);
    }
    // The framework's own fan-out reaches the UI module too.
    QQmlEngine third;
    ArbeloFramework::instance()->extendQmlEngine(&third);
    EXPECT_NE(dynamic_cast<IconFontProvider*>(third.imageProvider("ombtoolsfont")), nullptr);
}

TEST(UIModule, AnEngineItExtendsKnowsEveryFontOfTheResources)
{
    QQmlEngine engine;
    // The module is a temporary and is gone after this statement; the fonts it registered have to
    // stay.
    UIModule().extendQmlEngine(&engine);
    // Called after the engine was extended, so it must still return the full list of families when
    // the fonts are already registered.
    const QStringList families = ApplicationFonts::registerAll();
    const struct
    {
        const char* family;
        const char* style;
    } fonts[] = {
        {"Asap", "Medium Italic"}, {"Asap", "SemiBold"}, {"Asap Condensed", "Bold"}, {"Asap Condensed", "Regular"},
        {"JetBrains Mono", "ExtraBold"}, {"Titillium Web", "Regular"}, {"Ubuntu Mono", "Bold"},
        {"ruvidevi-icons", "Regular"}, {"vorezidur-ariza", "Regular"}, {"ombsystem-icons", "Regular"},
        {"ombtools-icons", "Regular"},
    };
    for (const auto& font : fonts) {
        SCOPED_TRACE(font.family);
        EXPECT_TRUE(families.contains(QLatin1String(font.family)));
        EXPECT_TRUE(QFontDatabase::styles(QLatin1String(font.family)).contains(QLatin1String(font.style))) << font.style;
        // QFontInfo tells which font is really used. If a family were unknown, Qt would pick a
        // substitute and report that name instead.
        EXPECT_EQ(QFontInfo(QFont(QLatin1String(font.family))).family(), QLatin1String(font.family));
    }
    // Handed over where they lie: the font files are stored uncompressed.
    QDirIterator files(QStringLiteral(":/resources/fonts"), {QStringLiteral("*.ttf")}, QDir::Files, QDirIterator::Subdirectories);
    int seen = 0;
    while (files.hasNext()) {
        const QString file = files.next();
        // Uncompressed resource data can be used in place, whereas a compressed font would first
        // have to be unpacked into memory of its own.
        EXPECT_EQ(QResource(file).compressionAlgorithm(), QResource::NoCompression) << file.toStdString();
        ++seen;
    }
    // Without this, a wrong path or name filter would find no file and the loop would pass without
    // checking anything.
    EXPECT_GT(seen, 20);
}

TEST(UIModule, RegisteredTypes)
{
    QQmlEngine& engine = UiTest::registeredEngine();
    const struct
    {
        const char* qml;
        const char* error; // piece of the error text, or null when the object is made
    } cases[] = {
        {"import RuvideviArbelo.UI 1.0\nArbeloQuickView {}", "Internal class"},
        {"import RuvideviArbelo.UI 1.0\nSharedRichTextToolbar {}", "Inernal class"},
        {"import Arbelo.UI 1.0\nSpeed {}", "Internal class"},
        {"import RuvideviArbelo.UI 1.0\nDynamicApplicationWindow { visible: false }", nullptr},
        {"import RuvideviArbelo.UI 1.0\nArbeloApplicationWindow { visible: false; title: \"x\" }", nullptr},
        // The members that the application window gained in its revision 3 (its menu bar).
        {"import QtQuick\nimport RuvideviArbelo.UI 1.0\nArbeloApplicationWindow { visible: false; menuBar: Item {} }",
         nullptr},
        {"import QtQuick\nimport RuvideviArbelo.UI 1.0\nDynamicApplicationWindow { visible: false; menuBar: Item {} }",
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.qml);
        QQmlComponent component(&engine);
        component.setData(c.qml, QUrl("file:///registered.qml"));
        // A type registered as not creatable makes create() return null, and the reason given at
        // registration becomes part of errorString(), which is where the expected piece is looked
        // for.
        std::unique_ptr<QObject> object(component.create());
        if (c.error) {
            EXPECT_EQ(object, nullptr);
            EXPECT_TRUE(component.errorString().contains(c.error)) << component.errorString().toStdString();
        } else {
            EXPECT_NE(object, nullptr) << component.errorString().toStdString();
        }
    }
}

// The kit's types are registered in their published order, one module after the other (type ids
// grow with every registration).
TEST(UIModule, TypesAreRegisteredInOrder)
{
    // Runs the registration if no earlier test did; before it, the lookups below would find no
    // types.
    UiTest::registeredEngine();
    const char* const ruvidevi = "RuvideviArbelo.UI";
    const char* const arbelo = "Arbelo.UI";
    // Expected order as pairs of module and name. The listed names and the controls of each module
    // are appended in the sequence in which their ids must grow.
    QList<std::pair<const char*, const char*>> order;
    for (const char* name :
         {"ArbeloFont", "OmbarbeloFont", "OmbsystemFont", "OmbtoolsFont", "DynamicApplicationWindow",
          "ArbeloApplicationWindow", "ArbeloQuickView", "UISettings", "CollapsibleColumn", "Border", "Bracket",
          "BracketFrame", "Corner", "CurlyBracketFrame", "DetectInnerPressArea", "HexagonalFrame", "KeyboardTracker",
          "Lozenge", "MouseTracker", "PressArea", "RichTextDocumentHandler", "SharedRichTextToolbarController",
          "SharedRichTextToolbar", "Throttle", "TwoStrokesCubicBezierCurve", "CustomFocusScope",
          "CustomDoubleValidator", "FontStylesListModel", "SortFilter", "SortFilterPackageOrClassByFullyQualifiedName",
          "SortFilterIntListModel", "SortFilterQStringListModel", "ArbeloDropArea", "ArbeloTheme", "ArbeloMessages"})
        order.append(std::pair{ruvidevi, name});
    // A reference to the module's own list, so the pointers taken from it are not tied to a
    // temporary.
    const QList<UIModule::QmlControl>& controls = UIModule::qmlControls();
    const auto appendControls = [&](const char* uri) {
        for (const UIModule::QmlControl& control : controls) {
            // The QByteArray makes == compare the text; two plain char pointers would compare
            // addresses. ArbeloDropArea is left out because it already has its place in the list
            // above, and a second entry would repeat an id and fail the strict comparison.
            if (QByteArray(control.uri) == uri && QByteArray(control.name) != "ArbeloDropArea")
                order.append(std::pair{control.uri, control.name});
        }
    };
    // The three calls cannot be swapped: the controls of a module follow its listed types, and the
    // Sketch controls come last.
    appendControls(ruvidevi);
    for (const char* name : {"ArbeloValidators", "FileDialogSystem", "SortFilterSpeeds", "Speed"})
        order.append(std::pair{arbelo, name});
    appendControls(arbelo);
    appendControls("Arbelo.UI.Sketch.impl");

    // qmlTypeId returns -1 for an unknown type, so even a missing first type fails the comparison.
    int previous = -1;
    for (const auto& [uri, name] : order) {
        const int id = qmlTypeId(uri, 1, 0, name);
        EXPECT_GT(id, previous) << uri << " " << name;
        // Keeps the highest id so far, so one misplaced type does not lower the bar for the next.
        // With ids 5, 3, 6 only the 3 fails, and 6 is still compared with 5.
        previous = std::max(previous, id);
    }
}
