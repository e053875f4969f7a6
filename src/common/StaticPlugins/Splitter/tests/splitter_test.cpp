// The built-in splitter: its IOs and their types, its fixed size, splits through it, its export.
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "Splitter/splittercontroller.h"
#include "Container/tests/export_test_support.h"
#include "document/format/systemdocumentfile.h"
#include "document/system/systemview.h"
#include "document/system/systemviewclassinstance.h"
#include "document/system/systemviewexport.h"
#include "document/system/systemviewlink.h"
#include "document/system/systemviewthemepalette.h"
#include "themed_palette_test_support.h"
#include "document/system/systemviewtoolinstance.h"
#include "document/systemdocument.h"
#include "document/systemdocumenthandler.h"
#include "global/reservedagentandtoolfamilies.h"
#include "plugins/pluginmanager.h"

namespace {
// One source and two sinks to link. Both classes call their IO "value", so a lookup needs the
// direction as well as the name. The source's DOUBLE is the type that must come out of the
// splitter.
const char* TWO_AGENTS = R"({"library":{"classes":[
    {"uuid":"cl-1","plugin":"ruvidevi_class","className":"Source","package":"",
     "definition":{"outputs":[{"name":"value","type":"DOUBLE"}]}},
    {"uuid":"cl-2","plugin":"ruvidevi_class","className":"Sink","package":"",
     "definition":{"inputs":[{"name":"value","type":"DOUBLE"}]}}]},
  "systemViews":[{"name":"V","children":[
    {"uuid":"src","class":"cl-1","name":"source","agent":{},"x":0,"y":0,"width":120,"height":80},
    {"uuid":"a","class":"cl-2","name":"a","agent":{},"x":300,"y":0,"width":120,"height":80},
    {"uuid":"b","class":"cl-2","name":"b","agent":{},"x":300,"y":200,"width":120,"height":80}]}]})";
} // namespace

// Gives each test a document freshly parsed from TWO_AGENTS, so links and splitters made by one
// test are not seen by the next; the plugins are loaded once for the whole suite.
class SplitterTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // Both calls, in this order, come before any test asks a view for the splitter tool.
        PluginManager::instance()->initPlugins();
        PluginManager::instance()->loadPlugins();
    }
    void SetUp() override
    {
        QList<JsonDocumentError> errors;
        document.reset(SystemDocumentFile::fromJson(QJsonDocument::fromJson(TWO_AGENTS), errors, QString()));
        // A fatal failure in SetUp() makes the test body be skipped, so the tests can use document
        // and view unchecked.
        ASSERT_TRUE(document);
        // The message is evaluated on failure only, so first() is not called on an empty list.
        ASSERT_TRUE(errors.isEmpty()) << errors.first().message().toStdString();
        view = document->systemViews().first();
    }
    std::unique_ptr<SystemDocument> document;
    // Points into document and must not be used after it is reset.
    SystemView* view = nullptr;
};

// Checks a splitter with nothing linked to it: its size, its IO names and the types they have
// before a source is known.
TEST_F(SplitterTest, SizeIOsAndTypesFollowTheLinkedOutput)
{
    auto* splitter = qobject_cast<SystemViewToolInstance*>(
        view->createInstanceForTool(ReservedAgentAndToolFamilies::SPLITTER, QString(), true, QJsonObject()));
    ASSERT_TRUE(splitter);
    auto* controller = qobject_cast<SplitterController*>(splitter->controller());
    ASSERT_TRUE(controller);
    EXPECT_EQ(QSizeF(splitter->width(), splitter->height()), QSizeF(60, 60));
    // A request that is not square shows that width and height have no influence: both sides come
    // back as 60 * 1.5 = 90.
    const auto [width, height, scale] = controller->getValidSizeAndContentScale(200, 100, 1.5);
    EXPECT_EQ(QSizeF(width, height), QSizeF(90, 90));
    EXPECT_DOUBLE_EQ(scale, 1.5);
    EXPECT_DOUBLE_EQ(controller->instanceMinimumConentScale(), 0.5);
    // Fatal, since the lines below dereference both IOs.
    ASSERT_TRUE(controller->input() && controller->output());
    EXPECT_EQ(controller->input()->name(), "input");
    EXPECT_EQ(controller->output()->name(), "output");
    EXPECT_EQ(controller->input()->valueType(), IOValueType::WILDCARD_SINGLE_MAPPING);
    // With nothing linked, the output reads UNKNOWN instead of repeating the input's wildcard.
    EXPECT_EQ(controller->output()->valueType(), IOValueType::UNKNOWN);
    delete splitter;
}

// Splits one output to two sinks, then checks the links this made and the look of the exported
// page.
TEST_F(SplitterTest, SplitsShareOneSplitterAndItsOutputTakesTheSourceType)
{
    SystemViewBaseInstance* source = view->getInstanceByUuid("src");
    auto* a = qobject_cast<SystemViewClassInstance*>(view->getInstanceByUuid("a"));
    auto* b = qobject_cast<SystemViewClassInstance*>(view->getInstanceByUuid("b"));
    ASSERT_TRUE(source && a && b);
    SystemViewBaseIO* out = qobject_cast<SystemViewClassInstance*>(source)->getClassIO(IOType::OUTPUT, "value");
    ASSERT_TRUE(out);
    // The first split has to bring in a splitter; the second starts from the same output and must
    // reuse it, which the count of splitters below checks.
    ASSERT_TRUE(view->createSplit(source, out, a, a->getClassIO(IOType::INPUT, "value")));
    ASSERT_TRUE(view->createSplit(source, out, b, b->getClassIO(IOType::INPUT, "value")));
    QList<SystemViewToolInstance*> splitters;
    // createSplit() is used here for its success alone, so the splitter is searched for among the
    // root's instances.
    for (SystemViewBaseInstance* instance : view->rootInstance()->instances()) {
        auto* tool = qobject_cast<SystemViewToolInstance*>(instance);
        if (tool && ReservedAgentAndToolFamilies::isSplitter(tool))
            splitters.append(tool);
    }
    // Fatal, because first() below needs an entry.
    ASSERT_EQ(splitters.size(), 1);
    auto* controller = qobject_cast<SplitterController*>(splitters.first()->controller());
    ASSERT_TRUE(controller);
    // The type has travelled from the source's output over the link to the wildcard input, and
    // from there to the output.
    EXPECT_EQ(controller->output()->valueType(), IOValueType::DOUBLE);
    int into = 0, outOf = 0;
    for (SystemViewLink* link : view->links()) {
        // One link runs from the source into the splitter and one from the splitter to each sink,
        // so 1 in and 2 out. A second link from the source to the splitter would raise the first
        // count to 2.
        into += link->destinationIO() == controller->input() ? 1 : 0;
        outOf += link->sourceIO() == controller->output() ? 1 : 0;
    }
    EXPECT_EQ(into, 1);
    EXPECT_EQ(outOf, 2);

    // Exported with the dark theme: a disc with the input on the left edge and the output on the
    // right.
    const ThemedPalette dark(true);
    const QImage page = ExportTest::exportedPage(view, "splitter_export", dark);
    ASSERT_FALSE(page.isNull());
    // The splitter's disc (the palette's tool fill, lighter than the page) with the lighter glyph
    // inside it.
    // (The disc is the patch of that colour grown from a square of it: a blended pixel on an edge
    // elsewhere may match the colour too.)
    const QColor fill = dark.toolDefaultFillColor();
    // The differences of the three channels are summed: 2 + 2 + 1 = 5 still counts as the fill, 2
    // + 2 + 2 = 6 does not.
    const auto isFill = [&](int x, int y) {
        const QColor c = page.pixelColor(x, y);
        return page.rect().contains(x, y)
               && std::abs(c.red() - fill.red()) + std::abs(c.green() - fill.green()) + std::abs(c.blue() - fill.blue()) < 6;
    };
    // Asks for a full patch of 7 x 7 matching pixels around the point, so a thin blended edge
    // cannot become the start.
    const auto inSquare = [&](int x, int y) {
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx)
                if (!isFill(x + dx, y + dy))
                    return false;
        return true;
    };
    // Finds a single starting point, row by row from the top: both loops end as soon as pending
    // holds a pixel.
    QList<QPoint> pending;
    for (int y = 0; y < page.height() && pending.isEmpty(); ++y)
        for (int x = 0; x < page.width() && pending.isEmpty(); ++x)
            if (inSquare(x, y))
                pending << QPoint(x, y);
    int disc = 0;
    QRect discBounds;
    // A pixel enters seen when it is queued, not when it is taken, so one reached from several
    // neighbours is counted once.
    QSet<QPoint> seen(pending.begin(), pending.end());
    while (!pending.isEmpty()) {
        const QPoint p = pending.takeLast();
        ++disc;
        // Uniting a null rectangle with another gives the other, so the first pixel starts the
        // bounds.
        discBounds |= QRect(p, QSize(1, 1));
        // Grows through the four direct neighbours; pixels of another colour, such as the glyph's,
        // stop it and stay out of the count.
        for (const QPoint next : {p + QPoint(1, 0), p - QPoint(1, 0), p + QPoint(0, 1), p - QPoint(0, 1)}) {
            if (!seen.contains(next) && isFill(next.x(), next.y())) {
                seen.insert(next);
                pending << next;
            }
        }
    }
    // A low bound: a full disc 60 pixels wide has about 2827 pixels, less those under the glyph
    // and the IOs.
    EXPECT_GT(disc, 500);
    // A round disc has square bounds; one stretched by more than 3 pixels fails.
    EXPECT_NEAR(discBounds.width(), discBounds.height(), 3);
    int glyph = 0;
    for (int y = discBounds.top(); y <= discBounds.bottom(); ++y) {
        // Looks at the middle half of the columns, which leaves out the IOs at both edges: bounds
        // from 0 to 59 give columns 15 to 44.
        for (int x = discBounds.left() + discBounds.width() / 4; x <= discBounds.right() - discBounds.width() / 4; ++x)
            glyph += qGray(page.pixel(x, y)) > 150 ? 1 : 0;
    }
    EXPECT_GT(glyph, 20);
}

// The painted disc is the theme's tool fill itself: in the light theme, whose fill is a veil, what
// lies under the disc shows through it.
TEST_F(SplitterTest, DiscIsPaintedInTheToolFill)
{
    auto* splitter = qobject_cast<SystemViewToolInstance*>(
        view->createInstanceForTool(ReservedAgentAndToolFamilies::SPLITTER, QString(), true, QJsonObject()));
    ASSERT_TRUE(splitter);
    auto* controller = qobject_cast<SplitterController*>(splitter->controller());
    ASSERT_TRUE(controller);
    for (const bool dark : {true, false}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        const ThemedPalette palette(dark);
        // Matches the splitter's default size, so the whole disc fits and the probe below can be
        // given in its units.
        QImage image(60, 60, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        {
            // The inner scope ends the painter before the image's pixels are read.
            QPainter painter(&image);
            controller->paintInstance(painter, palette);
        }
        // Between the input's dot and the glyph, on the disc's middle row.
        const QColor painted = image.pixelColor(14, 30);
        const QColor fill = palette.toolDefaultFillColor();
        // On a transparent image the fill keeps its own alpha, so even a translucent fill can be
        // compared directly. The colours get a wider margin than alpha because blending on
        // premultiplied values loses precision when alpha is low.
        EXPECT_NEAR(painted.alpha(), fill.alpha(), 2);
        EXPECT_NEAR(painted.red(), fill.red(), 6);
        EXPECT_NEAR(painted.green(), fill.green(), 6);
        EXPECT_NEAR(painted.blue(), fill.blue(), 6);
    }
    delete splitter;
}
