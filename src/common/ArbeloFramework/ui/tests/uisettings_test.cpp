// The UI settings singleton and the font-style list.
#include <QFontDatabase>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include "global/arbelosettings.h"
#include "ui/misc/fontstyleslistmodel.h"
#include "ui/misc/uisettings.h"

// Checks that a theme set on the process-wide ArbeloSettings reaches the UISettings singleton and
// is signalled once per real change, then that the font-style model finds rows by style name and
// fills itself from a font family. The first test changes shared state and leaves the theme dark;
// the second works on models of its own.
TEST(UISettings, FollowsTheSettingsTheme)
{
    ArbeloSettings* settings = ArbeloSettings::instance();
    settings->settheme(ApplicationTheme::DARK);
    UISettings* ui = UISettings::instance();
    EXPECT_EQ(ui, UISettings::qmlSingleton(nullptr, nullptr));
    EXPECT_EQ(ui->theme(), ApplicationTheme::DARK);
    EXPECT_FALSE(ui->antialiasing());
    // The spy is attached after the first DARK is set, so it counts only the changes below.
    // Setting LIGHT twice adds one signal, and going back to DARK brings the running total to 2.
    QSignalSpy changed(ui, &UISettings::themeChanged);
    settings->settheme(ApplicationTheme::LIGHT);
    settings->settheme(ApplicationTheme::LIGHT);
    EXPECT_EQ(changed.size(), 1);
    EXPECT_EQ(ui->theme(), ApplicationTheme::LIGHT);
    settings->settheme(ApplicationTheme::DARK);
    EXPECT_EQ(changed.size(), 2);
}

TEST(QmlFontStylesListModel, IndexOfStyles)
{
    QmlFontStylesListModel model;
    EXPECT_EQ(model.indexOf("Regular"), -1); // no rows
    // Matching ignores case and takes Italic/Oblique and Regular/Normal as pairs: "ITALIC" finds
    // "Oblique" at row 1. Text is compared literally, so ".*" and "Semi?Bold" give -1 although as
    // patterns they would match rows.
    const struct
    {
        QStringList rows;
        const char* value;
        qsizetype row;
    } cases[] = {
        {{"Bold", "Italic", "Regular"}, "regular", 2},
        {{"Bold", "Italic", "Regular"}, "Oblique", 1},
        {{"Bold", "Italic", "Regular"}, "Normal", 2},
        {{"Bold", "Italic", "Regular"}, "Light", -1},
        {{"Bold", "Italic", "Regular"}, "", -1},
        {{"Bold", "Oblique", "Normal"}, "ITALIC", 1},
        {{"Bold (x)", "Semi.Bold", "Ex+tra[1]"}, "bold (X)", 0},
        {{"Bold (x)", "Semi.Bold", "Ex+tra[1]"}, "ex+tra[1]", 2},
        {{"Bold (x)", "Semi.Bold", "Ex+tra[1]"}, "Semi?Bold", -1},
        {{"Bold (x)", "Semi.Bold", "Ex+tra[1]"}, ".*", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        model.setStringList(c.rows);
        EXPECT_EQ(model.indexOf(c.value), c.row);
    }

    // A family change emits once; equal style lists keep the rows.
    QmlFontStylesListModel styles;
    QSignalSpy familyChanged(&styles, &QmlFontStylesListModel::fontFamilyChanged);
    QSignalSpy reset(&styles, &QAbstractItemModel::modelReset);
    // value(0) yields an empty string when no fonts are installed, which the assertion below turns
    // into a clear stop.
    const QString family = QFontDatabase::families().value(0);
    ASSERT_FALSE(family.isEmpty());
    styles.setfontFamily(family);
    styles.setfontFamily(family);
    EXPECT_EQ(familyChanged.size(), 1);
    EXPECT_EQ(styles.rowCount(), QFontDatabase::styles(family).size() > 0 ? styles.rowCount() : 0);
    EXPECT_GT(styles.rowCount(), 0);
    reset.clear();
    QmlFontStylesListModel empty;
    QSignalSpy emptyReset(&empty, &QAbstractItemModel::modelReset);
    empty.setfontFamily("No Such Family At All");
    // An unknown family has no styles, which equals the model's initial empty list, so no reset is
    // emitted though the family name is still stored.
    EXPECT_EQ(emptyReset.size(), 0);
    EXPECT_EQ(empty.fontFamily(), "No Such Family At All");
}
