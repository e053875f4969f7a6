// The icon-font provider: its glyph table and its image queries.
#include <QFile>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "ZkQuickTestSupport.h"
#include "ui/misc/iconfontprovider.h"

namespace {

// Checks an image provider that turns a glyph id with URL-like options into a picture of one
// icon-font character. One test runs a table of requests against the shipped font and compares
// image size and ink; the other writes small configuration files and compares the logged warning
// and the glyphs that stay usable. Both rely on the same fallback, a 16 by 16 red square for an id
// without a glyph. Expected widths are measured with the font itself, so it has to be in the font
// database before anything is measured.
const char* const SYSTEM_ICONS = ":/resources/fonts/ombsystem-icons/config.json";

// The shipped system icon font, known to the font database once.
void loadSystemIconFont()
{
    // addApplicationFont returns -1 on failure. The static runs it on the first call only, so
    // later calls just check the stored id again.
    static const int id = QFontDatabase::addApplicationFont(":/resources/fonts/ombsystem-icons/font/ombsystem-icons.ttf");
    ASSERT_GE(id, 0);
}

// The file is closed, and so flushed, when `file` goes out of scope; a provider built afterwards
// reads the full text. WriteOnly truncates, so nothing of an earlier configuration remains.
QString writeConfig(QTemporaryDir& dir, const QByteArray& json)
{
    QFile file(dir.filePath("config.json"));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(json);
    return file.fileName();
}

// Bounding box of the pixels whose alpha is not 0, and whether one of them is mostly `color`.
struct Ink
{
    // Starts null; uniting a null rectangle with a pixel gives that pixel, so a fully transparent
    // image leaves the box empty.
    QRect box;
    bool hasColor = false;
};
Ink inkOf(const QImage& image, QColor color)
{
    Ink ink;
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        for (int x = 0; x < argb.width(); ++x) {
            const QColor pixel = argb.pixelColor(x, y);
            if (pixel.alpha() == 0)
                continue;
            ink.box |= QRect(x, y, 1, 1);
            // Faint edge pixels (alpha up to 100) widen the box but do not vote on the colour. For
            // red, a pixel of 230, 10, 10 passes: it is off by 25, 10 and 10, each under 40.
            if (pixel.alpha() > 100 && std::abs(pixel.red() - color.red()) < 40 && std::abs(pixel.green() - color.green()) < 40
                && std::abs(pixel.blue() - color.blue()) < 40)
                ink.hasColor = true;
        }
    }
    return ink;
}

QFont systemIconFont(int pixelSize)
{
    QFont font("ombsystem-icons");
    font.setPixelSize(pixelSize);
    return font;
}

} // namespace

TEST(IconFontProvider, ImageQueries)
{
    loadSystemIconFont();
    IconFontProvider provider(SYSTEM_ICONS, 16);
    ASSERT_EQ(provider.fontName(), "ombsystem-icons");
    const QString alarm = provider.getText("iconAlarm");
    ASSERT_EQ(alarm, QString(QChar(0xE800)));
    const int alarmWidthAt16 = QFontMetrics(systemIconFont(16)).boundingRect(alarm).width();
    const int alarmWidthAt32 = QFontMetrics(systemIconFont(32)).boundingRect(alarm).width();
    // The rows below that ask for an image 4 pixels wide need a glyph that is wider than that at
    // its default size.
    ASSERT_GT(alarmWidthAt16, 4);

    // What the ids show: glyph names and option keys ignore case, unknown keys are skipped, and of
    // two colours the last wins. "%23ff00ff00" decodes to #ff00ff00, alpha first, so opaque green.
    // "red?x" is no colour name and leaves black, "abc" is no number and leaves 16, and -5 is
    // raised to 1.
    const struct
    {
        const char* id;
        // {} is an invalid QSize and asks for the natural size. A valid one sets the image size,
        // each side capped at 4096, but the missing-glyph square ignores it: 32 by 32 still gives
        // 16 by 16.
        QSize requested;
        // A width of -1 means that only the height is compared.
        QSize size;      // of the image
        QColor color;    // of the ink; red and no alpha gap for the missing-glyph square
        bool missing;
    } cases[] = {
        {"iconAlarm", {}, {alarmWidthAt16, 16}, Qt::black, false},
        {"ICONALARM", {}, {alarmWidthAt16, 16}, Qt::black, false},
        {"iconalarm?pixelsize=32", {}, {alarmWidthAt32, 32}, Qt::black, false},
        {"iconalarm?PixelSize=abc", {}, {alarmWidthAt16, 16}, Qt::black, false},
        {"iconalarm?color=red&color=blue", {}, {alarmWidthAt16, 16}, Qt::blue, false},
        {"iconalarm?color=%23ff00ff00", {}, {alarmWidthAt16, 16}, Qt::green, false},
        {"iconalarm?color=red?x", {}, {alarmWidthAt16, 16}, Qt::black, false},
        {"iconalarm?unknown=1&color=nocolour", {}, {alarmWidthAt16, 16}, Qt::black, false},
        {"iconalarm?color=red", {32, 16}, {32, 16}, Qt::red, false},
        {"iconalarm", {4, 40}, {4, 40}, Qt::black, false},
        {"iconalarm?preserveaspectcrop=TRUE", {4, 40}, {4, 40}, Qt::black, false},
        // A URL cannot ask for gigabytes.
        {"iconalarm?pixelsize=2000000000", {}, {-1, 4096}, Qt::black, false},
        {"iconalarm", {100000, 3}, {4096, 3}, Qt::black, false},
        {"iconalarm?pixelsize=-5", {}, {-1, 1}, Qt::black, false},
        {"iconArrowDown", {}, {16, 16}, Qt::red, true},
        {"icondown?pixelsize=64", {}, {-1, 64}, Qt::black, false},
        {"iconmissing?pixelsize=64", {}, {16, 16}, Qt::red, true},
        {"", {32, 32}, {16, 16}, Qt::red, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        // Begins as (-1, -1), so it can equal the image size only if the provider writes it.
        QSize size;
        const QImage image = provider.requestImage(c.id, &size, c.requested);
        EXPECT_EQ(image.size(), size);
        if (c.size.width() >= 0)
            EXPECT_EQ(size, c.size);
        else
            EXPECT_EQ(size.height(), c.size.height());
        // The limit is 1048576 pixels. The 4096 by 3 image has 12288 and is still scanned.
        if (size.width() * size.height() > 1 << 20)
            continue; // the clamped images: their size is what counts
        if (c.missing) {
            EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::red));
            EXPECT_EQ(image.pixelColor(size.width() - 1, size.height() - 1), QColor(Qt::red));
            continue;
        }
        const Ink ink = inkOf(image, c.color);
        // An image one pixel wide may hold no visible ink, so only wider ones must show some.
        if (size.width() > 1) {
            EXPECT_FALSE(ink.box.isEmpty());
            EXPECT_TRUE(ink.hasColor);
        }
        EXPECT_TRUE(QRect(QPoint(), size).contains(ink.box) || ink.box.isEmpty());
    }
}

TEST(IconFontProvider, ConfigurationErrors)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The logged text begins with the constructor's signature, so a change to its parameters
    // changes this prefix too.
    const QString prefix = "IconFontProvider::IconFontProvider(const QString &, const int &) warning: ";
    const struct
    {
        const char* json; // null: no file
        const char* warning;
        // Ids are "icon" plus the css name with a capital first letter: "c" becomes "iconC".
        // Elements that are no objects are passed over silently, as the last row shows, while an
        // object without a code logs one warning and the other glyphs are kept.
        QStringList glyphs;
    } cases[] = {
        {nullptr, "file", {}},
        {"[1, 2]", "invalid JSON file", {}},
        {"{ broken", "invalid JSON file", {}},
        {R"({"glyphs": []})", "invalid config file", {}},
        {R"({"name": "x", "glyphs": {}})", "invalid config file", {}},
        {R"({"name": "x", "glyphs": [3, {"css": "A", "code": 59392}, {"css": "b"}, {"css": "A", "code": 59393}]})",
         "invalid glyph value", {"iconA"}},
        {R"({"name": "x", "glyphs": [3, "y", {"css": "c", "code": 59394}]})", nullptr, {"iconC"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json ? c.json : "(no file)");
        // Removes the file of the row before, otherwise the row without a file would read that
        // one.
        QFile::remove(dir.filePath("config.json"));
        const QString path = c.json ? writeConfig(dir, c.json) : dir.filePath("config.json");
        // Has to exist before the provider, whose constructor does the logging.
        ZkLogCapture log;
        IconFontProvider provider(path, 16);
        if (c.warning) {
            // ASSERT rather than EXPECT, because first() needs a non-empty list.
            ASSERT_EQ(log.entries().size(), 1);
            EXPECT_TRUE(log.entries().first().text.startsWith(prefix + c.warning)) << log.entries().first().text.toStdString();
        } else {
            EXPECT_TRUE(log.entries().isEmpty());
        }
        for (const QString& glyph : c.glyphs)
            EXPECT_FALSE(provider.getText(glyph).isNull()) << glyph.toStdString();
        // The last glyph of a name wins.
        if (!c.glyphs.isEmpty() && c.glyphs.first() == "iconA") {
            // 59393 is 0xE801, the code of the second "A"; the first one, 59392, would give
            // 0xE800.
            EXPECT_EQ(provider.getText("icona"), QString(QChar(0xE801)));
        }
        // Holds for every row: a provider whose configuration failed still answers with the red
        // square.
        QSize size;
        EXPECT_EQ(provider.requestImage("iconzzz", &size, {}).pixelColor(0, 0), QColor(Qt::red));
        EXPECT_EQ(size, QSize(16, 16));
    }
}
