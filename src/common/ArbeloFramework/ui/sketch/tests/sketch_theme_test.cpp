// The theme and font-loader singletons of "Arbelo.UI.Sketch", and the module's registration.
#include "arbelouisketch_test_support.h"

#include <QColor>
#include <QFile>
#include <QFont>
#include <QQmlProperty>
#include <QtQml/private/qqmlmetatype_p.h>
#include <gtest/gtest.h>

using namespace ArbeloUISketchTest;

// Every registered name has its file under the module's resource folder, compiled to byte code at
// build time (no engine parses it at run time).
TEST(ArbeloUISketchModule, EveryRegisteredNameHasItsFile)
{
    registerOnce();
    const QStringList names = ArbeloUISketchQml::typeNames();
    // Guards the two at() calls below, which need both indexes to exist.
    ASSERT_GE(names.size(), 2);
    EXPECT_EQ(names.at(0), QStringLiteral("ArbeloUISketchTheme"));
    EXPECT_EQ(names.at(1), QStringLiteral("ArbeloUISketchFontLoaders"));
    for (const QString& name : names) {
        // QFile wants the ":/" form and the QML type system a URL, so one string serves both:
        // ":/qml/Arbelo/UI/Sketch/ArbeloUISketchTheme.qml" gains the prefix "qrc" for the lookup.
        const QString file = QStringLiteral(":/qml/Arbelo/UI/Sketch/") + name + QStringLiteral(".qml");
        EXPECT_TRUE(QFile::exists(file)) << name.toStdString();
        QQmlMetaType::CachedUnitLookupError status;
        // A null result means that no compiled unit is found for the URL; status only receives the
        // reason and is not examined.
        EXPECT_TRUE(QQmlMetaType::findCachedCompilationUnit(QUrl(QStringLiteral("qrc") + file), &status))
            << name.toStdString();
    }
    // The set drops duplicates, so three names with one repeated would compare 3 with 2.
    EXPECT_EQ(names.size(), QSet<QString>(names.cbegin(), names.cend()).size()) << "a name is registered twice";
}

// Copies theme values into the typed properties of a small QML object, then reads them back from
// C++. The declared type decides what the comparison sees: a color property arrives as a QColor, a
// string property as text, and a palette is reduced to its length or first entry.
TEST(ArbeloUISketchTheme, ValuesReadThroughQml)
{
    QQmlEngine engine;
    QStringList problems;
    auto root = create(engine, R"(QtObject {
    readonly property var t: ArbeloUISketchTheme
    property color grey9: t.grey9
    property color swatchGrey9: t.ombGreyGrey9
    property bool orangeIsSeparate: t.richTextColorOrange === t.ombColorOrangeOmb
    property color orange: t.richTextColorOrange
    property color swatchOrange: t.ombColorOrangeOmb
    property int toolForeground: t.toolRichTextAreaForegroundColorPalette.length
    property color toolForegroundFirst: t.toolRichTextAreaForegroundColorPalette[0]
    property int defaultBackground: t.defaultRichTexAreaBackgroundColorPalette.length
    property int toolBackground: t.toolRichTextAreaBackgroundColorPalette.length
    property string defaultBackgroundFirst: t.defaultRichTexAreaBackgroundColorPalette[0]
    property string toolBackgroundFirst: t.toolRichTextAreaBackgroundColorPalette[0]
    property int defaultForeground: t.defaultRichTextAreaForegroundColorPalette.length
    property int medium: t.motion.duration.medium
    property int slow: t.motion.duration.slow
    property int fast: t.motion.duration.fast
    property int handle: t.scrollbarMinimumHandleLength
    property font richFont: t.defaultRichTextFont
    property font sectionFont: t.sectionTitlePlaceholder.font
    property color sectionColor: t.sectionTitlePlaceholder.color
    property int sectionAlignment: t.sectionTitlePlaceholder.verticalAlignment
    property font placeholderFont: t.currentTextDarkPlaceholder.font
    property real placeholderLineHeight: t.currentTextDarkPlaceholder.lineHeight
    property color referenceColor: t.conflictLibraryReference.color
    property bool missingStruckOut: t.conflictLibraryMissing.font.strikeout
    property int countAlignment: t.countDefaultRight.horizontalAlignment
})", problems);
    ASSERT_TRUE(root) << problems.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
    // A name the object does not declare gives an invalid QVariant, which equals none of the
    // expected values, so a misspelt row fails.
    const auto value = [&](const char* name) { return root->property(name); };
    // The expected QVariant should hold the type that the QML property delivers: int for 150,
    // double for 16.0, QColor for a colour. Alignments are cast to int for the same reason, as
    // they are read through int properties.
    struct Row { const char* property; QVariant expected; };
    const Row rows[] = {
        {"grey9", QColor(QStringLiteral("#1c1d26"))},
        {"swatchGrey9", QColor(QStringLiteral("#1c1d26"))},
        {"orange", QColor(QStringLiteral("#f39200"))},
        {"swatchOrange", QColor(QStringLiteral("#f39200"))},
        {"toolForeground", 9},
        {"toolForegroundFirst", QColor(Qt::white)},
        {"defaultForeground", 8},
        {"defaultBackground", 6},
        {"toolBackground", 6},
        {"defaultBackgroundFirst", QStringLiteral("transparent")},
        {"toolBackgroundFirst", QStringLiteral("transparent")},
        {"medium", 150},
        {"slow", 250},
        {"fast", 100},
        {"handle", 32},
        {"sectionColor", QColor(QStringLiteral("#9F9F9F"))},
        {"sectionAlignment", int(Qt::AlignVCenter)},
        {"placeholderLineHeight", 16.0},
        {"referenceColor", QColor(QStringLiteral("#24AC04"))},
        {"missingStruckOut", true},
        {"countAlignment", int(Qt::AlignRight)},
    };
    // EXPECT rather than ASSERT, so one wrong value does not hide the rows after it; the property
    // name tells which row failed.
    for (const Row& row : rows)
        EXPECT_EQ(value(row.property), row.expected) << row.property;
    // Two swatches of one value are two properties: the comparison of colour values holds.
    EXPECT_TRUE(value("orangeIsSeparate").toBool());

    // Fonts are checked attribute by attribute, because comparing whole QFont values would also
    // compare settings this test says nothing about. family() returns the name asked for, not the
    // font the system matched.
    const QFont rich = value("richFont").value<QFont>();
    EXPECT_EQ(rich.family(), QStringLiteral("Asap"));
    // pixelSize() is -1 for a font sized in points, so this also proves that the size is given in
    // pixels.
    EXPECT_EQ(rich.pixelSize(), 10);
    const QFont section = value("sectionFont").value<QFont>();
    EXPECT_EQ(section.family(), QStringLiteral("Asap"));
    EXPECT_EQ(section.pixelSize(), 14);
    EXPECT_EQ(section.weight(), QFont::Bold);
    // Capitalization is applied when the text is drawn; the string itself keeps its letters.
    EXPECT_EQ(section.capitalization(), QFont::AllUppercase);
    const QFont placeholder = value("placeholderFont").value<QFont>();
    EXPECT_TRUE(placeholder.italic());
    EXPECT_EQ(placeholder.weight(), QFont::Medium);
    // A style name takes precedence over weight and italic when Qt matches a font, so it has to
    // agree with the two values checked above.
    EXPECT_EQ(placeholder.styleName(), QStringLiteral("Medium Italic"));
}

// The short colour names follow the swatches they are bound to; the theme is one object per engine.
TEST(ArbeloUISketchTheme, OneInstancePerEngine)
{
    // Two objects of one engine must see the same theme object, and an object of a second engine a
    // different one.
    QQmlEngine engine;
    QStringList problems;
    auto first = create(engine, "QtObject { property var t: ArbeloUISketchTheme }", problems);
    auto second = create(engine, "QtObject { property var t: ArbeloUISketchTheme }", problems);
    ASSERT_TRUE(first && second) << problems.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(first->property("t").value<QObject*>(), second->property("t").value<QObject*>());
    // Both engines are alive during the comparison, so the two themes cannot share an address by
    // reuse of freed memory. Each engine is also declared before the objects made in it and so
    // outlives them.
    QQmlEngine other;
    auto third = create(other, "QtObject { property var t: ArbeloUISketchTheme }", problems);
    ASSERT_TRUE(third);
    // Also rules out that the equality above held only because every pointer was null.
    EXPECT_NE(first->property("t").value<QObject*>(), third->property("t").value<QObject*>());
}

// The font loaders load the kit's thirteen font files and name their families.
TEST(ArbeloUISketchFontLoaders, LoadTheKitFonts)
{
    QQmlEngine engine;
    QStringList problems;
    // load() is called from Component.onCompleted, which runs once the object is complete, so the
    // loaders are examined only after that call.
    auto root = create(engine, R"(QtObject {
    readonly property var loaders: ArbeloUISketchFontLoaders
    Component.onCompleted: ArbeloUISketchFontLoaders.load()
})", problems);
    ASSERT_TRUE(root) << problems.join(QLatin1Char('\n')).toStdString();
    QObject* loaders = root->property("loaders").value<QObject*>();
    // The loop below dereferences this pointer, so a missing singleton has to end the test here.
    ASSERT_TRUE(loaders);
    // Pairs the property that holds a loader with the start of the family name it must report.
    struct Row { const char* loader; const char* family; };
    const Row rows[] = {
        {"fontLoaderAsapBold", "Asap"}, {"fontLoaderAsapItalic", "Asap"}, {"fontLoaderAsapMedium", "Asap"},
        {"fontLoaderAsapMediumItalic", "Asap"}, {"fontLoaderAsapRegular", "Asap"}, {"fontLoaderAsapSemiBold", "Asap"},
        {"fontLoaderAsapCondensedBold", "Asap Condensed"}, {"fontLoaderAsapCondensedRegular", "Asap Condensed"},
        {"fontLoaderAsapCondensedSemiBold", "Asap Condensed"}, {"fontLoaderJetBrainsMonoBold", "JetBrains Mono"},
        {"fontLoaderJetBrainsMonoRegular", "JetBrains Mono"}, {"fontLoaderombarbeloIcons", "vorezidur-ariza"},
        {"fontLoaderombsystemIcons", "ombsystem-icons"},
    };
    for (const Row& row : rows) {
        QObject* loader = loaders->property(row.loader).value<QObject*>();
        ASSERT_TRUE(loader) << row.loader;
        // The QML enum is read as an int. Nothing waits here, so the fonts must already be loaded
        // when creation returns; a loader still in progress would fail.
        EXPECT_EQ(loader->property("status").toInt(), 1 /* FontLoader.Ready */) << row.loader;
        // Only the beginning is compared, so a name that carries its style, such as "Asap Medium",
        // would pass for "Asap".
        EXPECT_TRUE(loader->property("name").toString().startsWith(QLatin1String(row.family)))
            << row.loader << ": " << loader->property("name").toString().toStdString();
    }
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
}
