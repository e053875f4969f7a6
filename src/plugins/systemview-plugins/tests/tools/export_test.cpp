// A view exported with each tool, alone and all together: the PDF rendered back through pdftoppm
// and the SVG parsed again must both show every tool (no blank picture).
#include <QDomDocument>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QTemporaryDir>

#include "Branch/branch_plugin.h"
#include "Counter/counter_plugin.h"
#include "EndSimu/endsimu_plugin.h"
#include "EventTool/eventTool_plugin.h"
#include "Observer/observer_plugin.h"
#include "Omb/omb_plugin.h"
#include "StartSimu/startsimu_plugin.h"
#include "Text/text_plugin.h"
#include "Text/textcontroller.h"
#include "Timer/timer_plugin.h"
#include "Observer/observercontroller.h"
#include "document/system/systemviewexport.h"
#include "document/system/systemviewthemepalette.h"
#include "themed_palette_test_support.h"
#include "global/reservedagentandtoolfamilies.h"
#include "toolplugins_support.h"
#ifdef HAS_MICROPHONEPLUG
#include "Microphone/microphone_plugin.h"
#include "Speaker/speaker_plugin.h"
#endif

using namespace ToolTest;

namespace {

template<typename Plugin>
Plugin* exportPlugin()
{
    for (QObject* object : QPluginLoader::staticInstances())
        if (auto* plugin = qobject_cast<Plugin*>(object))
            return plugin;
    return nullptr;
}

QList<ArbeloSystemViewToolPlugin*> allToolPlugins()
{
    QList<ArbeloSystemViewToolPlugin*> plugins = {exportPlugin<ObserverPlugin>(),  exportPlugin<BranchPlugin>(),
                                                  exportPlugin<TextPlugin>(),      exportPlugin<TimerPlugin>(),
                                                  exportPlugin<EventToolPlugin>(), exportPlugin<CounterPlugin>(),
                                                  exportPlugin<OmbPlugin>(),       exportPlugin<EndSimuPlugin>(),
                                                  exportPlugin<StartSimuPlugin>()};
#ifdef HAS_MICROPHONEPLUG
    plugins << exportPlugin<MicrophonePlugin>() << exportPlugin<SpeakerPlugin>();
#endif
    return plugins;
}

// The colour of the text in a rectangle: of the pixels there, the one farthest from the
// rectangle's most common colour (its background).
QColor inkIn(const QImage& image, const QRect& area)
{
    QHash<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[image.pixel(x, y) | 0xFF000000u];
    QRgb background = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most)
            most = it.value(), background = it.key();
    QRgb ink = background;
    int farthest = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        const int d = std::abs(qRed(it.key()) - qRed(background)) + std::abs(qGreen(it.key()) - qGreen(background))
                      + std::abs(qBlue(it.key()) - qBlue(background));
        if (d > farthest)
            farthest = d, ink = it.key();
    }
    return QColor(ink);
}

// Whether two colours are alike, channel by channel within a tolerance.
bool alike(const QColor& one, const QColor& other, int tolerance = 12)
{
    return std::abs(one.red() - other.red()) <= tolerance && std::abs(one.green() - other.green()) <= tolerance
           && std::abs(one.blue() - other.blue()) <= tolerance;
}

// Pixels that differ clearly from the white page.
int inkedPixels(const QImage& image)
{
    int count = 0;
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x)
            if (qGray(line[x]) < 235)
                ++count;
    }
    return count;
}

QImage renderSvg(const QString& path)
{
    QSvgRenderer renderer(path);
    if (!renderer.isValid())
        return QImage();
    QImage image(renderer.defaultSize().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    renderer.render(&painter);
    return image;
}

QImage renderPdf(const QString& path, const QString& prefix)
{
    QProcess pdftoppm;
    pdftoppm.start(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("96"),
                                                QStringLiteral("-singlefile"), path, prefix});
    if (!pdftoppm.waitForFinished(30000) || pdftoppm.exitCode() != 0)
        return QImage();
    return QImage(prefix + QStringLiteral(".png"));
}

// The tool's export painting in one theme, on the theme's page (kept as <name>.png in the folder
// TOOL_EXPORT_PNG_DIR names, when it is set).
QImage paintedInTheme(SystemViewToolInstanceController* controller, bool dark, const QString& name)
{
    ThemedPalette palette(dark);
    QImage image(QSize(int(controller->instanceWidth()), int(controller->instanceHeight())), QImage::Format_RGB32);
    image.fill(palette.windowColor());
    QPainter painter(&image);
    controller->paintInstance(painter, palette);
    painter.end();
    const QString keep = qEnvironmentVariable("TOOL_EXPORT_PNG_DIR");
    if (!keep.isEmpty())
        image.save(keep + QStringLiteral("/%1.png").arg(name));
    return image;
}

class ExportTest : public ToolFixture
{
protected:
    void exportAndCheck(const QString& name, int minimumInk)
    {
        ThemedPalette palette;
        const QString svg = folder.filePath(name + QStringLiteral(".svg"));
        const QString pdf = folder.filePath(name + QStringLiteral(".pdf"));
        ASSERT_TRUE(view->exportAsSVG(svg, palette)) << name.toStdString();
        ASSERT_TRUE(view->exportAsPDF(pdf, palette)) << name.toStdString();
        QFile file(svg);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QDomDocument parsed;
        EXPECT_TRUE(parsed.setContent(&file)) << name.toStdString();
        const QImage fromSvg = renderSvg(svg);
        EXPECT_GT(inkedPixels(fromSvg), minimumInk) << name.toStdString() << " (SVG)";
        const QImage fromPdf = renderPdf(pdf, folder.filePath(name));
        EXPECT_GT(inkedPixels(fromPdf), minimumInk) << name.toStdString() << " (PDF)";
        const QString keep = qEnvironmentVariable("TOOL_EXPORT_PNG_DIR");
        if (!keep.isEmpty()) {
            fromSvg.save(keep + QStringLiteral("/%1-svg.png").arg(name));
            fromPdf.save(keep + QStringLiteral("/%1-pdf.png").arg(name));
        }
    }
    QTemporaryDir folder;
};

} // namespace

TEST_F(ExportTest, EveryToolIsPainted)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        GTEST_SKIP() << "pdftoppm is missing";
    for (ArbeloSystemViewToolPlugin* plugin : allToolPlugins()) {
        ASSERT_TRUE(plugin);
        TearDown();
        SetUp();
        ASSERT_TRUE(place<SystemViewToolInstanceController>(plugin));
        exportAndCheck(plugin->metaObject()->className(), 300);
    }
}

TEST_F(ExportTest, AViewWithEveryTool)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        GTEST_SKIP() << "pdftoppm is missing";
    double x = 0;
    for (ArbeloSystemViewToolPlugin* plugin : allToolPlugins()) {
        SystemViewToolInstance* instance = nullptr;
        ASSERT_TRUE(place<SystemViewToolInstanceController>(plugin, {}, &instance));
        instance->setposition(x, 0);
        x += instance->width() + 40;
    }
    ProbeController* source = probe(IOValueType::STRING);
    source->instance()->setposition(0, 160);
    for (SystemViewToolInstance* tool : view->getAllInstancesOfTool(ReservedAgentAndToolFamilies::OBSERVER)) {
        if (auto* observer = tool ? qobject_cast<ObserverController*>(tool->controller()) : nullptr) {
            link(source, source->out, observer, observer->input());
            source->out->write(QStringLiteral("## Heading\n- a value with <b>markup</b>"));
        }
    }
    for (SystemViewToolInstance* tool : view->getAllInstancesOfTool(ReservedAgentAndToolFamilies::TEXT)) {
        if (auto* text = tool ? qobject_cast<TextController*>(tool->controller()) : nullptr)
            text->updateFromData({{"text", "A note"}, {"borderColor", 2}, {"borderWidth", 3}}, true);
    }
    exportAndCheck(QStringLiteral("all-tools"), 3000);
}

// The texts the tools paint on their body in the exports keep their own colours in both themes:
// the unlinked observer's "Map to an output", the counter's "/" and a branch that is not selected
// in #9F9F9F, the timer's repeat caption in #787D86.
TEST_F(ExportTest, ExportedTextsOnTheToolsKeepTheirColoursInBothThemes)
{
    const struct Case
    {
        const char* name;
        ArbeloSystemViewToolPlugin* plugin;
        QJsonObject data;
        QRect text; // where the text lies on the body, nothing else there
        QColor colour;
    } cases[] = {
        {"observer", exportPlugin<ObserverPlugin>(), {}, QRect(30, 28, 120, 18), QColor(0x9F, 0x9F, 0x9F)},
        {"timer", exportPlugin<TimerPlugin>(), {{"repeat", 5}, {"duration", 3000}}, QRect(150, 38, 88, 16), QColor(0x78, 0x7D, 0x86)},
        {"counter", exportPlugin<CounterPlugin>(), {{"total", 3}}, QRect(64, 9, 10, 18), QColor(0x9F, 0x9F, 0x9F)},
        {"branch", exportPlugin<BranchPlugin>(), {}, QRect(80, 36, 48, 14), QColor(0x9F, 0x9F, 0x9F)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SystemViewToolInstance* instance = nullptr;
        auto* controller = place<SystemViewToolInstanceController>(c.plugin, c.data, &instance);
        ASSERT_TRUE(controller);
        for (const bool dark : {true, false}) {
            SCOPED_TRACE(dark ? "dark" : "light");
            const QImage image =
                paintedInTheme(controller, dark, QStringLiteral("%1-texts-%2").arg(QLatin1String(c.name), dark ? "dark" : "light"));
            const QColor ink = inkIn(image, c.text);
            EXPECT_TRUE(alike(ink, c.colour)) << ink.name().toStdString();
        }
    }
}

// A note's exported text is #2a2a2a whatever lies under it: on a dark fill, in the dark theme too.
TEST_F(ExportTest, ANotesTextIsExportedInItsOneColour)
{
    SystemViewToolInstance* instance = nullptr;
    auto* note = place<TextController>(exportPlugin<TextPlugin>(),
                                       {{"text", "<b>WWWW WWWW</b>"}, {"fillColor", int(SystemDocumentColor::DARK_GREY)},
                                        {"fillOpacity", 1}},
                                       &instance);
    ASSERT_TRUE(note);
    for (const bool dark : {true, false}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        const QImage image = paintedInTheme(note, dark, QStringLiteral("note-text-%1").arg(dark ? "dark" : "light"));
        const QRect text(16, 16, int(note->instanceWidth()) - 32, int(note->instanceHeight()) - 32);
        EXPECT_TRUE(alike(inkIn(image, text), QColor(0x2a, 0x2a, 0x2a), 20)) << inkIn(image, text).name().toStdString();
    }
}

// A note whose text is taller than itself, aligned to its bottom, exported from its last line up:
// its first lines, above its box, left out; the SVG cuts them at its box as the PDF does (the line
// its edge crosses is cut as an outline), and nothing of them lies outside it.
TEST_F(ExportTest, ALongNoteAlignedToItsBottomIsExportedFromItsLastLine)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()
        || QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        GTEST_SKIP() << "pdftotext or pdftoppm is missing";
    QStringList lines;
    for (int line = 1; line <= 21; ++line)
        lines << QStringLiteral("line %1").arg(line);
    const QString html = lines.join(QStringLiteral("<br>"));
    SystemViewToolInstance* instance = nullptr;
    auto* note = place<TextController>(exportPlugin<TextPlugin>(), {{"text", html}, {"verticalAlignment", "bottom"}},
                                       &instance);
    ASSERT_TRUE(note);
    instance->setposition(0, 0);
    // A tool below the note: the drawing goes on below the note's box.
    SystemViewToolInstance* below = nullptr;
    ASSERT_TRUE(place<SystemViewToolInstanceController>(exportPlugin<CounterPlugin>(), {}, &below));
    below->setposition(instance->x(), instance->y() + instance->height() + 200);
    ThemedPalette palette(false);
    const QString pdf = folder.filePath(QStringLiteral("note.pdf"));
    const QString svg = folder.filePath(QStringLiteral("note.svg"));
    ASSERT_TRUE(view->exportAsPDF(pdf, palette));
    ASSERT_TRUE(view->exportAsSVG(svg, palette));

    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    ASSERT_TRUE(pdftotext.waitForFinished(30000));
    const QString inPdf = QString::fromUtf8(pdftotext.readAllStandardOutput());
    // Aligned to its bottom, the note shows its last lines.
    EXPECT_TRUE(inPdf.contains(QStringLiteral("line 21"))) << inPdf.toStdString();
    EXPECT_TRUE(inPdf.contains(QStringLiteral("line 20")));
    EXPECT_FALSE(inPdf.contains(QStringLiteral("line 1\n"))) << "the note's first lines, not its last ones";
    EXPECT_FALSE(inPdf.contains(QStringLiteral("line 2\n")));

    QFile file(svg);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QDomDocument parsed;
    ASSERT_TRUE(parsed.setContent(&file));
    QStringList texts;
    const QDomNodeList elements = parsed.elementsByTagName(QStringLiteral("text"));
    for (int i = 0; i < elements.size(); ++i)
        texts << elements.at(i).toElement().text().simplified();
    EXPECT_TRUE(texts.contains(QStringLiteral("line 21"))) << texts.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("line 16")));
    for (const char* hidden : {"line 1", "line 2", "line 7", "line 10"})
        EXPECT_FALSE(texts.contains(QString::fromLatin1(hidden))) << hidden << ": " << texts.join(QLatin1Char('|')).toStdString();
    // Rendered, nothing lies between the note and the tool below it.
    const QImage fromSvg = renderSvg(svg);
    const QImage fromPdf = renderPdf(pdf, folder.filePath(QStringLiteral("note")));
    ASSERT_FALSE(fromSvg.isNull() || fromPdf.isNull());
    const QString keep = qEnvironmentVariable("TOOL_EXPORT_PNG_DIR");
    if (!keep.isEmpty()) {
        fromSvg.save(keep + QStringLiteral("/long-note-svg.png"));
        fromPdf.save(keep + QStringLiteral("/long-note-pdf.png"));
    }
    const QRectF drawing = view->rootInstance()->instancesAndLinksBoundingBox(SystemViewExport::MARGIN);
    const double scale = fromSvg.width() / drawing.width();
    const double gapTop = (instance->y() + instance->height() + 10 - drawing.y()) * scale;
    const double gapBottom = (below->y() - 10 - drawing.y()) * scale;
    // (inside the frame drawn around the page)
    const QImage gap = fromSvg.copy(QRect(2, int(gapTop), fromSvg.width() - 4, int(gapBottom - gapTop)));
    EXPECT_EQ(inkedPixels(gap), 0) << "the note's text below its box";
}

// The observer painted in each theme: the time of its value reads clearly on its body, which is
// dark in the dark theme and light in the light one, and so does its value in its box, which is
// dark in the one and light in the other.
TEST_F(ExportTest, ObserverColoursAreTheSameInBothThemes)
{
    SystemViewToolInstance* instance = nullptr;
    auto* observer = place<ObserverController>(exportPlugin<ObserverPlugin>(), {}, &instance);
    ASSERT_TRUE(observer);
    ProbeController* source = probe(IOValueType::STRING);
    link(source, source->out, observer, observer->input());
    source->out->write(QStringLiteral("a value"));
    ASSERT_TRUE(observer->hasValue());
    for (const bool dark : {true, false}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        const QImage image = paintedInTheme(observer, dark, QStringLiteral("observer-%1").arg(dark ? "dark" : "light"));
        // The line of the time in #9F9F9F, the value box #2D3037 with its text white, in either theme.
        EXPECT_TRUE(alike(inkIn(image, QRect(12, 10, 80, 12)), QColor(0x9F, 0x9F, 0x9F)))
            << inkIn(image, QRect(12, 10, 80, 12)).name().toStdString();
        const QRect box(14, 26, int(observer->instanceWidth()) - 27, int(observer->instanceHeight()) - 33);
        EXPECT_TRUE(alike(image.pixelColor(box.right() - 2, box.bottom() - 2), QColor(0x2D, 0x30, 0x37), 3));
        EXPECT_TRUE(alike(inkIn(image, box), Qt::white)) << inkIn(image, box).name().toStdString();
    }
}
