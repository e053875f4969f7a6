// Painting of system views with a QPainter, link curve control points, instance colours of the
// theme, and the PDF and SVG exports read back (pdftoppm for the PDF, a re-parse and a render for
// the SVG).
#include <QBuffer>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QMetaEnum>
#include <QMetaProperty>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QSet>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <cmath>
#include <gtest/gtest.h>

#include "document/system/cubicbezierutils.h"
#include "document/system/systemviewbaseleafinstance.h"
#include "document/system/systemviewbaseresizablegroupinstance.h"
#include "document/system/systemview.h"
#include "document/system/systemviewbaseinstancecontroller.h"
#include "document/system/systemviewtoolinstance.h"
#include "document/system/systemviewclassinstance.h"
#include "document/systemdocument.h"
#include "document/system/conflict.h"
#include "librarymodel_test_support.h"
#include "ui/misc/iconfontprovider.h"
#include "document/system/systemviewexport.h"
#include "document/system/systemviewrootinstance.h"
#include "document/system/systemviewthemepalette.h"
#include "themed_palette_test_support.h"

namespace {
// Root -> group at (100, 50), 250 x 100, scale 0.5 -> leaf at content (20, 20), 100 x 40: the leaf
// sits at (115, 65, 50, 20) in the system. The drawing's extent with its margin is (90, 40, 270, 120).
struct Diagram
{
    Diagram()
    {
        auto* group = new SystemViewBaseResizableGroupInstance("group");
        group->setposition(100, 50);
        leaf = new SystemViewBaseLeafInstance("leaf");
        leaf->setposition(20, 20);
        leaf->setsize(100, 40);
        group->addInstance(leaf);
        root.addInstance(group);
        this->group = group;
    }
    SystemViewRootInstance root;
    SystemViewBaseResizableGroupInstance* group;
    SystemViewBaseLeafInstance* leaf;
};

QImage paintedImage(const SystemViewRootInstance& root, const SystemViewThemePalette& palette, QSize size)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    root.renderToPainter(painter, palette);
    painter.end();
    return image;
}

// Drawn on: clearly darker than the white background.
bool isDark(QRgb pixel)
{
    return qGray(pixel) < 200;
}

// Whether a dark pixel lies within one pixel of (x, y).
bool darkNear(const QImage& image, int x, int y)
{
    for (int dx = -1; dx <= 1; ++dx) {
        for (int dy = -1; dy <= 1; ++dy) {
            if (image.valid(x + dx, y + dy) && isDark(image.pixel(x + dx, y + dy)))
                return true;
        }
    }
    return false;
}
} // namespace

TEST(SystemViewPainting, LinkCurveControlPoints)
{
    struct Case
    {
        QPointF start, end;
        bool horizontal;
        QPointF first, second;
    };
    const QList<Case> cases = {
        {{0, 0}, {100, 0}, true, {50, 0}, {50, 0}},
        {{0, 0}, {20, 0}, true, {25, 0}, {-5, 0}}, // the minimum distance
        {{0, 0}, {-200, 50}, true, {100, 187.5}, {-300, 237.5}}, // backward, loops downwards
        {{0, 0}, {-200, 0}, true, {100, -187.5}, {-300, -187.5}}, // backward, loops upwards
        {{0, 0}, {-200, 300}, true, {150, 150}, {-350, 150}},
        {{0, 0}, {-200, -300}, true, {150, -150}, {-350, -150}},
        // far backward: the curve reaches out beyond its ends by half the larger distance
        {{0, 0}, {-1100, -280}, true, {550, -140}, {-1650, -140}},
        {{0, 0}, {-1100, 40}, true, {550, 187.5}, {-1650, 227.5}},
        {{0, 0}, {0, 100}, false, {0, 50}, {0, 50}},
        {{0, 0}, {50, -200}, false, {187.5, 100}, {237.5, -300}},
        {{0, 0}, {300, -200}, false, {150, 150}, {150, -350}},
        {{0, 0}, {300, -1000}, false, {150, 500}, {150, -1500}},
    };
    for (const Case& c : cases) {
        const CubicBezierControlPoints points = CubicBezierUtils::computeControlPoints(c.start, c.end, c.horizontal);
        EXPECT_EQ(points, CubicBezierControlPoints(c.first, c.second))
            << c.end.x() << "," << c.end.y() << " -> " << points.first().x() << "," << points.first().y() << " "
            << points.second().x() << "," << points.second().y();
    }
    struct EdgeCase
    {
        QPointF p1;
        Qt::Edge e1;
        QPointF p2;
        Qt::Edge e2;
        QPointF first, second;
    };
    const QList<EdgeCase> edgeCases = {
        {{0, 0}, Qt::RightEdge, {100, 50}, Qt::LeftEdge, {50, 0}, {50, 50}},
        // entering the start's own side: the curve runs from the second point, first belongs to it
        {{0, 0}, Qt::LeftEdge, {100, 50}, Qt::RightEdge, {150, -137.5}, {-50, -187.5}},
        {{0, 0}, Qt::RightEdge, {100, 50}, Qt::TopEdge, {100, 0}, {100, 0}},
        {{0, 0}, Qt::BottomEdge, {100, 50}, Qt::LeftEdge, {0, 50}, {0, 50}},
        {{0, 0}, Qt::BottomEdge, {0, 100}, Qt::TopEdge, {0, 50}, {0, 50}},
        {{0, 100}, Qt::TopEdge, {0, 0}, Qt::BottomEdge, {0, 50}, {0, 50}},
        {{0, 0}, Qt::Edge(0), {10, 10}, Qt::RightEdge, {0, 0}, {20, 10}}, // no edge: not pushed
    };
    for (const EdgeCase& c : edgeCases) {
        const CubicBezierControlPoints points = CubicBezierUtils::computeControlPoints(c.p1, c.e1, c.p2, c.e2);
        EXPECT_EQ(points, CubicBezierControlPoints(c.first, c.second))
            << int(c.e1) << "/" << int(c.e2) << " -> " << points.first().x() << "," << points.first().y() << " "
            << points.second().x() << "," << points.second().y();
    }
    CubicBezierUtils utils;
    EXPECT_EQ(utils.controlPoints({0, 0}, {100, 0}), CubicBezierControlPoints({50, 0}, {50, 0}));
    const QVariant asVariant = QVariant::fromValue(CubicBezierControlPoints({1, 2}, {3, 4}));
    EXPECT_STREQ(asVariant.typeName(), "CubicBezierControlPoints");
}

TEST(SystemViewPainting, ThemeCompositing)
{
    struct Case
    {
        QColor background, foreground;
        float alpha;
        QColor expected;
    };
    const QList<Case> cases = {
        {Qt::white, Qt::black, 0.25f, QColor::fromRgbF(0.75f, 0.75f, 0.75f, 1)},
        {Qt::white, Qt::black, 0.0f, Qt::white},
        {Qt::white, Qt::black, -3.0f, Qt::white}, // clamped
        {Qt::white, Qt::black, 1.7f, Qt::black},  // clamped
        {QColor(0, 0, 0, 0), Qt::white, 0.5f, QColor::fromRgbF(0.5f, 0.5f, 0.5f, 0.5f)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SystemViewThemePalette::alphaCompositing(c.background, c.foreground, c.alpha).rgba(), c.expected.rgba())
            << c.alpha;
    ThemedPalette palette;
    QColor greyAtTenth = palette.grey();
    greyAtTenth.setAlphaF(0.1f);
    EXPECT_EQ(palette.alphaCompositingWithBackground(SystemDocumentColor::NONE, 0.1f).rgba(),
              SystemViewThemePalette::alphaCompositing(palette.windowColor(), greyAtTenth).rgba());
    EXPECT_EQ(palette.rawColor(SystemDocumentColor::RED), palette.red());
    EXPECT_EQ(palette.linkSelectionColor(), QColor("#ffffff"));
    EXPECT_NEAR(palette.toolGhostFillColor().alphaF(), 0.1, 0.01);
}

// A palette not yet given the theme's values has no colour at all and its opacities' defaults;
// its selection fills come only once it completes.
TEST(SystemViewPainting, PaletteStartValues)
{
    SystemViewThemePalette palette;
    const QMetaObject& meta = SystemViewThemePalette::staticMetaObject;
    int colours = 0;
    for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i) {
        const QMetaProperty property = meta.property(i);
        if (property.metaType() == QMetaType::fromType<QColor>()) {
            ++colours;
            EXPECT_FALSE(property.read(&palette).value<QColor>().isValid()) << property.name();
        }
    }
    EXPECT_GT(colours, 50);
    EXPECT_TRUE(palette.isDark());
    EXPECT_FALSE(palette.classBorderVisible());
    EXPECT_FLOAT_EQ(palette.classFillOpacityAtFirstLevel(), 0.15f);
    EXPECT_FLOAT_EQ(palette.classFillOpacityAtOtherLevels(), 0.15f);
    EXPECT_FLOAT_EQ(palette.classDefaultHeaderOpacity(), 0.2f);
    EXPECT_FLOAT_EQ(palette.classAgentOnShadowOpacity(), 0.5f);
    EXPECT_EQ(palette.unzoomedContainsOnAgentsFeedbackOpacity(), 0.0);
    using U = SystemDocumentColorUsage;
    using C = SystemDocumentColor;
    EXPECT_FALSE(palette.instanceColorFor(true, C::BLUE, U::DEFAULT).isValid());
    EXPECT_EQ(palette.instanceColorFor(true, C::NONE, U::DEFAULT), QColor(0, 0, 0, 0));
    EXPECT_FALSE(palette.instanceColorFor(true, C::BLUE, U::INSTANCE_SELECTION_FILL).isValid());

    // The theme's palettes, and a copy of one, are complete: every colour they set is valid.
    for (const bool dark : {true, false}) {
        const ThemedPalette themed(dark);
        EXPECT_EQ(themed.isDark(), dark);
        EXPECT_EQ(themed.windowColor(), dark ? QColor("#1c1d26") : QColor("#ffffff"));
        EXPECT_EQ(themed.instanceColorFor(true, C::BLUE, U::INSTANCE_SELECTION_FILL),
                  SystemViewThemePalette::alphaCompositing(themed.windowColor(), themed.blue(),
                                                           themed.classFillOpacityAtFirstLevel()));
        for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i) {
            const QMetaProperty property = meta.property(i);
            const QByteArray name = property.name();
            const bool leftUnset = name == (dark ? "classBorderColor" : "unzoomedContainsOnAgentsFeedbackGreyColor");
            if (property.metaType() == QMetaType::fromType<QColor>()) {
                EXPECT_EQ(property.read(&themed).value<QColor>().isValid(), !leftUnset) << name.constData() << dark;
            }
        }
    }
}

TEST(SystemViewPainting, InstanceColoursOfTheTheme)
{
    ThemedPalette palette;
    const QColor blue = palette.blue();
    auto alpha = [](const QColor& color) { return color.alphaF(); };
    using U = SystemDocumentColorUsage;
    using C = SystemDocumentColor;
    // Alpha is kept in 16 bits.
    EXPECT_NEAR(alpha(palette.instanceColorFor(true, C::BLUE, U::INSTANCE_DEFAULT_FILL)),
                palette.classFillOpacityAtFirstLevel(), 1e-4);
    EXPECT_NEAR(alpha(palette.instanceColorFor(false, C::BLUE, U::INSTANCE_DEFAULT_FILL)),
                palette.classFillOpacityAtOtherLevels(), 1e-4);
    EXPECT_EQ(palette.instanceColorFor(false, C::BLUE, U::INSTANCE_DEFAULT_FILL).rgb(), blue.rgb());
    EXPECT_EQ(palette.instanceColorFor(false, C::NONE, U::INSTANCE_DEFAULT_HEADER), QColor(0, 0, 0, 0));
    EXPECT_EQ(palette.instanceColorFor(false, C::BLUE, U::INSTANCE_AGENT_ON_HEADER),
              palette.classAgentOnHeaderColor());
    EXPECT_EQ(palette.instanceColorFor(false, C::BLUE, U::INSTANCE_BORDER), palette.classBorderColor());
    EXPECT_EQ(palette.instanceColorFor(false, C::BLUE, U::DEFAULT), blue);
    EXPECT_FALSE(palette.instanceColorFor(false, C::Value(42), U::DEFAULT).isValid());
    EXPECT_EQ(palette.instanceColorFor(false, C::GREY, U::INSTANCE_UNZOOMED_CONTAINS_ON_AGENTS_FEEDBACK),
              palette.unzoomedContainsOnAgentsFeedbackGreyColor());
    palette.setclassDefaultHeaderOpacity(1);
    EXPECT_EQ(palette.instanceColorFor(false, C::BLUE, U::INSTANCE_DEFAULT_HEADER), blue);

    // An agent-on shadow never takes the window's colour: grey in a dark theme, dark grey in a
    // light one.
    const QColor darkShadow = palette.instanceColorFor(true, C::NONE, U::INSTANCE_AGENT_ON_SHADOW);
    EXPECT_EQ(darkShadow.rgb(), palette.grey().rgb());
    EXPECT_NEAR(alpha(darkShadow), palette.classAgentOnShadowOpacity(), 1e-4);
    palette.setisDark(false);
    EXPECT_EQ(palette.instanceColorFor(false, C::NONE, U::INSTANCE_AGENT_ON_SHADOW).rgb(), palette.darkGrey().rgb());
    palette.setwindowColor(palette.red());
    EXPECT_EQ(palette.instanceColorFor(true, C::RED, U::INSTANCE_AGENT_ON_SHADOW).rgb(), palette.darkGrey().rgb());
    EXPECT_EQ(palette.instanceColorFor(false, C::RED, U::INSTANCE_AGENT_ON_SHADOW).rgb(), palette.red().rgb());
}

TEST(SystemViewPainting, RootPaintsGroupsAndChildrenInTheirFrames)
{
    ThemedPalette palette;
    {
        SystemViewRootInstance empty;
        const QImage image = paintedImage(empty, palette, {40, 40});
        EXPECT_EQ(image.pixel(20, 20), QColor(Qt::white).rgb());
    }
    Diagram diagram;
    EXPECT_EQ(diagram.root.instancesAndLinksBoundingBox(10), QRectF(90, 40, 270, 120));
    const QImage image = paintedImage(diagram.root, palette, {300, 140});
    // The group's outline at (10, 10, 250, 100) of the image.
    EXPECT_TRUE(darkNear(image, 10, 60));
    EXPECT_TRUE(darkNear(image, 260, 60));
    EXPECT_TRUE(darkNear(image, 130, 10));
    // The leaf's outline at (25, 25, 50, 20), drawn at half scale.
    EXPECT_TRUE(darkNear(image, 25, 35));
    EXPECT_TRUE(darkNear(image, 75, 35));
    EXPECT_TRUE(darkNear(image, 50, 45));
    EXPECT_FALSE(darkNear(image, 50, 35)); // inside the leaf
    EXPECT_FALSE(darkNear(image, 150, 80)); // inside the group, beside the leaf
    EXPECT_FALSE(darkNear(image, 5, 5)); // the margin
}

TEST(SystemViewPainting, PdfExportReplacesTheTargetAndRendersTheDrawing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Diagram diagram;
    ThemedPalette palette;
    palette.setwindowColor(Qt::white);

    EXPECT_EQ(SystemViewExport::pdfTargetPath("a/view"), "a/view.pdf");
    EXPECT_EQ(SystemViewExport::pdfTargetPath("a/view.PDF"), "a/view.PDF");
    EXPECT_FALSE(SystemViewExport::exportAsPDF(diagram.root, "view", QString(), palette));

    // An older export of the same name is replaced; no working file is left behind.
    const QString base = dir.filePath("view");
    {
        QFile old(base + ".pdf");
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old export");
    }
    ASSERT_TRUE(SystemViewExport::exportAsPDF(diagram.root, "view", base, palette));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"view.pdf"}));
    QFile pdf(base + ".pdf");
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.readAll().startsWith("%PDF-1.6"));

    // Rendered back: a landscape page (the drawing is wider than tall) showing the outlines.
    QProcess render;
    render.start("pdftoppm", {"-png", "-r", "72", "-singlefile", base + ".pdf", dir.filePath("page")});
    ASSERT_TRUE(render.waitForFinished(30000));
    ASSERT_EQ(render.exitCode(), 0) << render.readAllStandardError().toStdString();
    const QImage page(dir.filePath("page.png"));
    ASSERT_FALSE(page.isNull());
    EXPECT_GT(page.width(), page.height());
    // The drawing (270 x 120 at zoom 2) is centred on the printable area and scaled to fill it.
    int dark = 0;
    for (int x = page.width() / 4; x < 3 * page.width() / 4; ++x) {
        for (int y = 0; y < page.height(); ++y)
            dark += isDark(page.pixel(x, y)) ? 1 : 0;
    }
    EXPECT_GT(dark, 100);
    const QColor centre = page.pixel(page.width() / 2, page.height() / 2);
    EXPECT_GT(qGray(centre.rgb()), 200); // inside the group, away from the outlines

    // A folder that does not exist: false, nothing written.
    EXPECT_FALSE(SystemViewExport::exportAsPDF(diagram.root, "view", dir.filePath("missing/view"), palette));
}

// The page holds the drawing at the view's maximum zoom level (each group shows its content at
// half its size: content n groups deep at 1/2^n is drawn at its own size), on the paper that the
// drawing needs with its margins, and the drawing is scaled to fill the printable area.
TEST(SystemViewPainting, PdfPageHoldsTheDrawingAtTheMaximumZoomLevel)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Case
    {
        const char* name;
        QSizeF outer; // the outermost instance, at (0, 0)
        int nesting;  // groups inside it, each in the one before, a leaf in the last
        QString paper; // as pdfinfo names it (empty: a size it gives no name)
        QSize points;  // landscape: the wider side first
    };
    const Case cases[] = {
        {"one box", {300, 150}, 0, "A4", {842, 595}},
        {"content one group deep", {600, 300}, 1, "A2", {1684, 1191}},
        {"content two groups deep", {600, 300}, 2, "A0", {3370, 2384}},
        // twice A0
        {"content four groups deep", {300, 150}, 4, QString(), {6741, 4768}},
    };
    ThemedPalette palette;
    palette.setwindowColor(Qt::white);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SystemViewRootInstance root;
        SystemViewBaseInstance* outer = nullptr;
        if (c.nesting == 0) {
            outer = new SystemViewBaseLeafInstance("leaf");
        } else {
            outer = new SystemViewBaseResizableGroupInstance("group0");
        }
        outer->setposition(0, 0);
        outer->setsize(c.outer);
        root.addInstance(outer);
        SystemViewBaseInstance* parent = outer;
        for (int level = 1; level <= c.nesting; ++level) {
            SystemViewBaseInstance* child = level < c.nesting
                                                ? static_cast<SystemViewBaseInstance*>(new SystemViewBaseResizableGroupInstance(QStringLiteral("group%1").arg(level)))
                                                : new SystemViewBaseLeafInstance("leaf");
            child->setposition(20, 20);
            child->setsize(c.outer);
            static_cast<SystemViewBaseGroupInstance*>(parent)->addInstance(child);
            parent = child;
        }
        EXPECT_DOUBLE_EQ(root.maximumZoomLevel(), std::pow(2.0, c.nesting));
        const QString path = dir.filePath(QStringLiteral("%1.pdf").arg(c.name));
        ASSERT_TRUE(SystemViewExport::exportAsPDF(root, "view", path, palette));
        QProcess info;
        info.start("pdfinfo", {path});
        ASSERT_TRUE(info.waitForFinished(30000));
        const QString text = QString::fromUtf8(info.readAllStandardOutput());
        EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Page size:\\s+%1 x %2 pts%3")
                                                         .arg(c.points.width())
                                                         .arg(c.points.height())
                                                         .arg(c.paper.isEmpty() ? QString() : " \\(" + c.paper + "\\)"))))
            << text.toStdString();
        // The drawing fills the printable area across (the drawings are wider than its shape),
        // centred: the outer box's outline spans that width less the drawing's margins of 10
        // units on each side. Rendered at most 1200 pixels across.
        const double dpi = std::min(72.0, 72.0 * 1200 / c.points.width());
        const double pixelsPerPoint = dpi / 72;
        QProcess render;
        render.start("pdftoppm", {"-png", "-r", QString::number(dpi), "-singlefile", path, dir.filePath("page")});
        ASSERT_TRUE(render.waitForFinished(30000));
        ASSERT_EQ(render.exitCode(), 0) << render.readAllStandardError().toStdString();
        const QImage page(dir.filePath("page.png"));
        ASSERT_NEAR(page.width(), c.points.width() * pixelsPerPoint, 2);
        ASSERT_NEAR(page.height(), c.points.height() * pixelsPerPoint, 2);
        const int frame = int(std::ceil(29 * pixelsPerPoint)); // (the frame at the page's margins left out)
        int left = page.width(), right = -1;
        for (int x = frame; x < page.width() - frame; ++x) {
            for (int y = page.height() / 3; y < 2 * page.height() / 3; y += 4) {
                if (isDark(page.pixel(x, y))) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
            }
        }
        ASSERT_GT(right, left);
        const double printableWidth = c.points.width() - 2 * 25.4;
        const double span = (right - left) / pixelsPerPoint;
        const double tolerance = 3 + 2 / pixelsPerPoint;
        EXPECT_NEAR(span, printableWidth * c.outer.width() / (c.outer.width() + 20), tolerance);
        EXPECT_NEAR(left, page.width() - 1 - right, 2) << "centred";
    }
}

TEST(SystemViewPainting, SvgExportEmbedsFontsAndRendersLikeThePainter)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Diagram diagram;
    ThemedPalette palette;
    palette.setwindowColor(Qt::white);
    const QString path = dir.filePath("view.svg");
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old export");
    }
    // The drawing is saved off the GUI thread; the view may change as soon as the call returns.
    QFuture<bool> saved = SystemViewExport::exportAsSVGInBackground(diagram.root, "view", path, palette);
    diagram.leaf->setposition(200, 100);
    saved.waitForFinished();
    EXPECT_TRUE(saved.result());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"view.svg"}));

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QDomDocument document;
    ASSERT_TRUE(document.setContent(&file));
    const QDomElement svg = document.documentElement();
    // Zoom 2: 270 x 120 units give 540 x 240.
    EXPECT_EQ(svg.attribute("width").remove("mm").toDouble() > 0, true);
    EXPECT_EQ(svg.attribute("viewBox"), "0 0 540 240");
    const QDomElement defs = svg.firstChildElement("defs");
    ASSERT_FALSE(defs.isNull());
    EXPECT_FALSE(defs.firstChildElement("style").isNull());
    EXPECT_EQ(svg.firstChildElement("title").text(), "view");

    QSvgRenderer renderer(path);
    ASSERT_TRUE(renderer.isValid());
    QImage image(540, 240, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    renderer.render(&painter);
    painter.end();
    // The leaf as it was when the export was asked: at (50, 50, 100, 40) at zoom 2.
    EXPECT_TRUE(darkNear(image, 50, 70));
    EXPECT_TRUE(darkNear(image, 150, 70));
    EXPECT_FALSE(darkNear(image, 100, 70));
    EXPECT_TRUE(darkNear(image, 20, 120)); // the group's left edge
}

// The export's own rule maker (not in its header).
QString s_systemview_createFontFace(const QString& family, const QString& fontFile, const QString& weight,
                                    const QString& style);

TEST(SystemViewPainting, SvgFontEmbedding)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Font data types by extension; a file that cannot be read adds nothing.
    const QString font = dir.filePath("Face.WOFF2");
    {
        QFile file(font);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("font bytes");
    }
    EXPECT_EQ(s_systemview_createFontFace("Family", font, "bold", "italic"),
              "@font-face { font-family: 'Family'; src: url(data:font/woff2;base64,Zm9udCBieXRlcw==) "
              "format('woff2'); font-weight: bold; font-style: italic; }");
    QFile::rename(font, dir.filePath("face.otf"));
    EXPECT_TRUE(s_systemview_createFontFace("F", dir.filePath("face.otf"), "normal", "normal")
                    .contains("data:font/otf;base64,Zm9udCBieXRlcw==) format('opentype')"));
    EXPECT_TRUE(s_systemview_createFontFace("F", dir.filePath("face.otf").replace(".otf", ".woff"), "1", "2")
                    .isEmpty());

    // An existing style keeps its rules; the fonts follow a line feed in one CDATA section.
    QByteArray svg = "<svg xmlns=\"http://www.w3.org/2000/svg\"><g><defs><style>.a{fill:red}<![CDATA[.b{}]]></style>"
                     "</defs></g></svg>";
    ASSERT_TRUE(SystemViewExport::embedFonts(svg, "x.svg"));
    EXPECT_EQ(svg.count("<![CDATA["), 1);
    EXPECT_TRUE(svg.contains("<style><![CDATA[.a{fill:red}.b{}\n")) << svg.toStdString();
    QDomDocument document;
    ASSERT_TRUE(document.setContent(svg));
    const QDomElement style = document.documentElement().elementsByTagName("style").item(0).toElement();
    ASSERT_EQ(style.childNodes().size(), 1);
    EXPECT_TRUE(style.firstChild().isCDATASection());

    // Without defs: one is created first under the root.
    QByteArray bare = "<svg xmlns=\"http://www.w3.org/2000/svg\"><rect/></svg>";
    ASSERT_TRUE(SystemViewExport::embedFonts(bare, "y.svg"));
    ASSERT_TRUE(document.setContent(bare));
    EXPECT_EQ(document.documentElement().firstChildElement().tagName(), "defs");
    EXPECT_EQ(document.documentElement().firstChildElement().firstChildElement().attribute("type"), "text/css");

    // Not XML: left as it is, reported.
    QByteArray broken = "<svg><g></svg>";
    EXPECT_FALSE(SystemViewExport::embedFonts(broken, "z.svg"));
    EXPECT_EQ(broken, QByteArray("<svg><g></svg>"));
}

TEST(SystemViewPainting, LargeViewsAreScaledDownToTheLargestSvgSide)
{
    SystemViewRootInstance root;
    auto* wide = new SystemViewBaseLeafInstance("wide");
    wide->setposition(0, 0);
    wide->setsize(19980, 1000);
    root.addInstance(wide);
    ThemedPalette palette;
    const QByteArray svg = SystemViewExport::renderSVG(root, "wide", palette, "wide.svg");
    QDomDocument document;
    ASSERT_TRUE(document.setContent(svg));
    // 20000 x 1020 units, scaled by 16384 / 20000.
    EXPECT_EQ(document.documentElement().attribute("viewBox"), "0 0 16384 836");
}

TEST(SystemViewPainting, ViewExportsCarryTheViewsNameAndRunInTheBackground)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    SystemView view("view-uuid", "My view");
    ThemedPalette palette;
    // An empty view still gives a page: its margin alone.
    QFuture<bool> empty = view.exportAsPDFInBackground(dir.filePath("empty"), palette);
    empty.waitForFinished();
    EXPECT_TRUE(empty.result());
    EXPECT_TRUE(QFile::exists(dir.filePath("empty.pdf")));

    auto* leaf = new SystemViewBaseLeafInstance("leaf");
    leaf->setposition(0, 0);
    leaf->setsize(50, 80); // taller than wide: a portrait page
    view.rootInstance()->addInstance(leaf);
    QFuture<bool> saved = view.exportAsPDFInBackground(dir.filePath("view.pdf"), palette);
    saved.waitForFinished();
    ASSERT_TRUE(saved.result());
    QProcess info;
    info.start("pdfinfo", {dir.filePath("view.pdf")});
    ASSERT_TRUE(info.waitForFinished(30000));
    const QString text = QString::fromUtf8(info.readAllStandardOutput());
    EXPECT_TRUE(text.contains(QRegularExpression("Title:\\s+My view\n"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression("Creator:\\s+\\S+ version 1.2.3\n"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression("PDF version:\\s+1.6"))) << text.toStdString();
    EXPECT_TRUE(text.contains("(A4)")) << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression("Page size:\\s+595 x 842 pts"))) << text.toStdString();

    EXPECT_TRUE(view.exportAsSVG(dir.filePath("view.svg"), palette) || QFile::exists(dir.filePath("view.svg")));
    QSvgRenderer renderer(dir.filePath("view.svg"));
    EXPECT_TRUE(renderer.isValid());
    EXPECT_EQ(renderer.viewBox(), QRect(0, 0, 70, 100));
}

namespace {
// A tool controller with a trigger and inputs on its left side.
class PortsController : public SystemViewToolInstanceController
{
public:
    PortsController(SystemViewToolInstance* instance, bool withTrigger, int inputs, int outputs = 0)
        : SystemViewToolInstanceController(instance)
    {
        if (withTrigger)
            _settriggerIn(new SystemViewTriggerIO(true, this));
        for (int i = 0; i < inputs; ++i)
            _appendInput(new SystemViewIO(IOType::INPUT, QStringLiteral("input%1").arg(i), IOValueType::STRING, false, this));
        for (int i = 0; i < outputs; ++i)
            _appendOutput(new SystemViewIO(IOType::OUTPUT, QStringLiteral("output%1").arg(i), IOValueType::STRING, false, this));
    }
};

QImage paintedInstance(const SystemViewBaseInstance& instance, const SystemViewThemePalette& palette)
{
    QImage image(int(instance.width()) + 40, int(instance.height()) + 40, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.translate(20, 20); // room for the ports that stick out
    const_cast<SystemViewBaseInstance&>(instance).setposition(0, 0);
    instance.renderToPainter(painter, palette);
    painter.end();
    return image;
}

bool near(QRgb pixel, const QColor& color)
{
    return std::abs(qRed(pixel) - color.red()) < 20 && std::abs(qGreen(pixel) - color.green()) < 20
           && std::abs(qBlue(pixel) - color.blue()) < 20;
}
} // namespace

TEST(SystemViewPainting, ToolPortPositionsAndLook)
{
    ThemedPalette palette;
    palette.settoolDefaultFillColor(QColor(200, 200, 200));
    palette.setioString(QColor(255, 0, 0));
    palette.setcollapsedIOsFeedbackColor(QColor(0, 0, 255));
    palette.setioTrigger(QColor(0, 160, 0));
    palette.settriggerHollowedColor(QColor(0, 255, 255));
    palette.setioTextColor(Qt::black);

    // Expanded, with an input trigger and two inputs: the three rows are centred together.
    SystemViewToolInstance tool("t", "com.example.tool", "Tool");
    auto* controller = new PortsController(&tool, true, 2);
    tool.setcontroller(controller);
    const double top = (100 - 66) / 2.0 + 11;
    EXPECT_EQ(tool.getPaintPositionOfTriggerOrIO(controller->triggerIn()), QPointF(0, top));
    EXPECT_EQ(tool.getPaintPositionOfTriggerOrIO(controller->inputs().at(0)), QPointF(0, top + 22));
    EXPECT_EQ(tool.getPaintPositionOfTriggerOrIO(controller->inputs().at(1)), QPointF(0, top + 44));
    EXPECT_FALSE(tool.isPaintedIOCollapsed(controller->inputs().at(0)));
    QImage image = paintedInstance(tool, palette);
    EXPECT_TRUE(near(image.pixel(50 + 20, 90 + 20), QColor(200, 200, 200))); // the body
    EXPECT_TRUE(near(image.pixel(20, int(top + 22) + 20), QColor(255, 0, 0))); // an input port
    // An unlinked trigger is hollow.
    EXPECT_TRUE(near(image.pixel(20, int(top) + 20), QColor(0, 255, 255)));
    // The label of the first input is drawn to the right of its port.
    int labelInk = 0;
    for (int x = 20 + 14; x < 20 + 50; ++x) {
        for (int y = int(top + 22) + 20 - 8; y < int(top + 22) + 20 + 8; ++y)
            labelInk += near(image.pixel(x, y), QColor(200, 200, 200)) ? 0 : 1;
    }
    EXPECT_GT(labelInk, 5);
    // The body is the tool fill itself, laid on what lies under it (white here), whatever the
    // window's colour.
    {
        ThemedPalette tint;
        tint.setwindowColor(Qt::black);
        tint.settoolDefaultFillColor(QColor(0, 0, 255, 128));
        EXPECT_TRUE(near(paintedInstance(tool, tint).pixel(50 + 20, 90 + 20), QColor(127, 127, 255)));
    }

    // Collapsed: every input at the middle of the side, two of them as one marker.
    tool.setisExpanded(false, true);
    EXPECT_EQ(tool.getPaintPositionOfTriggerOrIO(controller->inputs().at(1)), QPointF(0, 50));
    EXPECT_TRUE(tool.isPaintedIOCollapsed(controller->inputs().at(0)));
    image = paintedInstance(tool, palette);
    EXPECT_TRUE(near(image.pixel(20, 70), QColor(0, 0, 255)));

    // Collapsed with one input: that input's port; with an unlinked trigger only: a hollow diamond.
    SystemViewToolInstance single("s", "com.example.tool", "Tool");
    single.setcontroller(new PortsController(&single, false, 1));
    single.setisExpanded(false, true);
    EXPECT_TRUE(near(paintedInstance(single, palette).pixel(20, 70), QColor(255, 0, 0)));
    SystemViewToolInstance trigger("r", "com.example.tool", "Tool");
    trigger.setcontroller(new PortsController(&trigger, true, 0));
    trigger.setisExpanded(false, true);
    EXPECT_TRUE(near(paintedInstance(trigger, palette).pixel(20, 70), QColor(0, 255, 255)));
    controller->triggerIn()->incrementLinksCountAsSource();
    tool.setisExpanded(true, true);
    EXPECT_TRUE(near(paintedInstance(tool, palette).pixel(20, int(top) + 20), QColor(0, 160, 0)));
}

// A tool that paints itself without placing its ports: the controller's base puts every port at
// half the tool's height, inputs and the trigger input on the left edge, outputs on the right one,
// whether the tool is expanded or not.
TEST(SystemViewPainting, SelfPaintedToolPortsAtHalfHeight)
{
    class SelfPainted : public PortsController
    {
    public:
        using PortsController::PortsController;
        bool hasCustomPaint() const override { return true; }
    };
    SystemViewToolInstance tool("p", "com.example.tool", "Tool");
    tool.setwidth(70);
    tool.setheight(100);
    auto* controller = new SelfPainted(&tool, true, 3, 2);
    tool.setcontroller(controller);
    for (const bool expanded : {true, false}) {
        tool.setisExpanded(expanded, true);
        SCOPED_TRACE(expanded ? "expanded" : "collapsed");
        EXPECT_EQ(tool.getPaintPositionOfTriggerOrIO(controller->triggerIn()), QPointF(0, 50));
        for (SystemViewIO* io : controller->inputs())
            EXPECT_EQ(tool.getPaintPositionOfTriggerOrIO(io), QPointF(0, 50)) << io->name().toStdString();
        for (SystemViewIO* io : controller->outputs())
            EXPECT_EQ(tool.getPaintPositionOfTriggerOrIO(io), QPointF(70, 50)) << io->name().toStdString();
    }
}

TEST(SystemViewPainting, PortPrimitives)
{
    ThemedPalette palette;
    palette.setioNumeric(QColor(255, 0, 0));
    palette.setioUnknown(QColor(0, 0, 0, 0));
    SystemViewIO number(IOType::INPUT, "n", IOValueType::DOUBLE, false);
    SystemViewIO unknown(IOType::INPUT, "u", IOValueType::UNKNOWN, false);
    SystemViewIO implicit(IOType::OUTPUT, "", IOValueType::BOOL, true);
    SystemViewWildcardIO wildcard(IOType::INPUT, "w", IOValueType::WILDCARD);
    wildcard.setresolvedValueType(IOValueType::INTEGER);
    EXPECT_EQ(SystemViewBaseInstance::paintIOColor(palette, &number), QColor(255, 0, 0));
    EXPECT_EQ(SystemViewBaseInstance::paintIOColor(palette, &wildcard), QColor(255, 0, 0));
    QImage image(60, 30, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    SystemViewBaseInstance::paintIO(painter, palette, &number, {10, 15}, 1);
    SystemViewBaseInstance::paintIO(painter, palette, &unknown, {30, 15}, 1); // no fill: invisible
    SystemViewBaseInstance::paintIO(painter, palette, &implicit, {50, 15}, 1); // a thin bar
    painter.end();
    EXPECT_TRUE(near(image.pixel(10, 15), QColor(255, 0, 0)));
    EXPECT_TRUE(near(image.pixel(14, 15), QColor(255, 0, 0)));
    EXPECT_TRUE(near(image.pixel(30, 15), Qt::white));
    EXPECT_TRUE(near(image.pixel(50, 19), QColor(255, 0, 0)));
    EXPECT_TRUE(near(image.pixel(53, 15), Qt::white));

    // Group tools put their implicit IOs in rows below the margins.
    SystemViewGroupToolInstance container("c", "com.example.container", "Container");
    SystemViewIO* outside = new SystemViewIO(IOType::INPUT, "i", IOValueType::INTEGER, false, &container);
    SystemViewIO* a = container.addImplicitIO(outside, outside);
    SystemViewIO* b = container.addImplicitIO(new SystemViewIO(IOType::INPUT, "j", IOValueType::INTEGER, false, &container), outside);
    EXPECT_EQ(container.getPaintPositionOfTriggerOrIO(a), QPointF(0, 5 + 20 + 11));
    EXPECT_EQ(container.getPaintPositionOfTriggerOrIO(b), QPointF(0, 5 + 20 + 22 + 11));
    EXPECT_EQ(container.getPaintPositionOfTriggerOrIO(outside), QPointF(0, container.height() / 2));
}

TEST(SystemViewPainting, LinksAreCurvesInTheColourOfTheirSourceAndCountInTheExtent)
{
    SystemView view("view-uuid", "Links");
    auto* source = new SystemViewToolInstance("source", "com.example.tool", "Source");
    auto* sourceController = new PortsController(source, false, 0, 1);
    source->setcontroller(sourceController);
    auto* destination = new SystemViewToolInstance("destination", "com.example.tool", "Destination");
    auto* destinationController = new PortsController(destination, false, 1, 0);
    destination->setcontroller(destinationController);
    // The output on the right of the source at (400, 50), the input on the left of the
    // destination at (0, 50): a backward link that loops upwards.
    source->setposition(300, 0);
    destination->setposition(0, 0);
    ASSERT_TRUE(view.addInstance(source));
    ASSERT_TRUE(view.addInstance(destination));
    SystemViewLink* link = view.createLink(source, sourceController->outputs().first(), destination,
                                           destinationController->inputs().first());
    ASSERT_TRUE(link);

    const SystemViewRootInstance& root = *view.rootInstance();
    EXPECT_EQ(root.instancesBoundingBox(), QRectF(0, 0, 400, 100));
    const QRectF links = root._computeLinksBoundingBox(!root.heldBackLinks().isEmpty());
    // The loop: (400, 50) -> (600, -137.5) -> (-200, -137.5) -> (0, 50), highest at its middle.
    EXPECT_NEAR(links.top(), -90.625, 0.5);
    EXPECT_LT(links.left(), 0);
    EXPECT_GT(links.right(), 400);
    const QRectF extent = root.instancesAndLinksBoundingBox(10);
    EXPECT_DOUBLE_EQ(extent.top(), links.top() - 10);
    EXPECT_DOUBLE_EQ(extent.bottom(), 110);
    EXPECT_EQ(view.instancesAndLinksBoundingBox(), extent);

    ThemedPalette palette;
    palette.setlinkStringDefaultColor(QColor(0, 200, 0));
    palette.settoolDefaultFillColor(QColor(220, 220, 220));
    const QImage image = paintedImage(root, palette, extent.size().toSize() + QSize(1, 1));
    // The curve's middle (t = 0.5) is at (200, -90.625) in the system.
    const QPoint middle = (QPointF(200, -90.625) - extent.topLeft()).toPoint();
    bool green = false;
    for (int dy = -2; dy <= 2; ++dy)
        green = green || near(image.pixel(middle.x(), middle.y() + dy), QColor(0, 200, 0));
    EXPECT_TRUE(green);
    // Nothing is drawn far from the curve and the tools.
    EXPECT_TRUE(near(image.pixel((QPointF(200, 75) - extent.topLeft()).toPoint()), Qt::white));
}

TEST(SystemViewPainting, LinkEndsInsideScaledGroups)
{
    // A link from a tool inside a container (scale 0.5) to a tool outside: the container holds a
    // segment to its border IO, the root one from the border IO to the outside tool.
    SystemView view("view-uuid", "Nested");
    auto* container = new SystemViewGroupToolInstance("container", "com.example.container", "Container");
    container->setposition(0, 0);
    ASSERT_TRUE(view.addInstance(container));
    auto* inner = new SystemViewToolInstance("inner", "com.example.tool", "Inner");
    auto* innerController = new PortsController(inner, false, 0, 1);
    inner->setcontroller(innerController);
    inner->setposition(10, 10);
    ASSERT_TRUE(view.addInstance(inner, container));
    auto* outer = new SystemViewToolInstance("outer", "com.example.tool", "Outer");
    auto* outerController = new PortsController(outer, false, 1, 0);
    outer->setcontroller(outerController);
    outer->setposition(400, 0);
    ASSERT_TRUE(view.addInstance(outer));
    ASSERT_TRUE(view.createLink(inner, innerController->outputs().first(), outer, outerController->inputs().first()));
    ASSERT_EQ(container->implicitOutputs().size(), 1);
    SystemViewIO* border = container->implicitOutputs().first();
    // The border IO sits on the container's right edge, in its first IO row.
    EXPECT_EQ(container->getPaintPositionOfTriggerOrIO(border), QPointF(container->width(), 5 + 20 + 11));

    ThemedPalette palette;
    palette.setlinkStringDefaultColor(QColor(0, 200, 0));
    palette.settoolDefaultFillColor(QColor(220, 220, 220));
    const QRectF extent = view.instancesAndLinksBoundingBox();
    const QImage image = paintedImage(*view.rootInstance(), palette, extent.size().toSize() + QSize(1, 1));
    // Inside the container, the inner output is at (5 + 0.5 * 110, 5 + 0.5 * 60) = (60, 35) in the
    // system; its segment runs right to the border at (250, 36).
    bool green = false;
    for (int dy = -3; dy <= 3; ++dy)
        green = green || near(image.pixel((QPointF(150, 35.5 + dy) - extent.topLeft()).toPoint()), QColor(0, 200, 0));
    EXPECT_TRUE(green);
}

// A link between two tools that crosses a third one lies behind the boxes, at the root as inside a
// container: the tool's box covers it.
TEST(SystemViewPainting, LinksBetweenAGroupsChildrenGoBehindTheBoxesTheyCross)
{
    for (const bool inContainer : {false, true}) {
        SCOPED_TRACE(inContainer ? "inside a container" : "at the root");
        SystemView view("view-uuid", "Crossed");
        SystemViewGroupToolInstance* container = nullptr;
        if (inContainer) {
            container = new SystemViewGroupToolInstance("container", "com.example.container", "Container");
            container->setposition(0, 0);
            ASSERT_TRUE(view.addInstance(container));
        }
        auto* source = new SystemViewToolInstance("source", "com.example.tool", "Source");
        auto* sourceController = new PortsController(source, false, 0, 1);
        source->setcontroller(sourceController);
        auto* destination = new SystemViewToolInstance("destination", "com.example.tool", "Destination");
        auto* destinationController = new PortsController(destination, false, 1, 0);
        destination->setcontroller(destinationController);
        // Side by side, the output on the right of the left one, the input on the left of the right
        // one: a straight course across the box between them.
        auto* between = new SystemViewToolInstance("between", "com.example.tool", "Between");
        source->setposition(0, 0);
        between->setposition(200, 0);
        destination->setposition(400, 0);
        for (SystemViewToolInstance* tool : {source, between, destination})
            ASSERT_TRUE(view.addInstance(tool, container));
        ASSERT_TRUE(view.createLink(source, sourceController->outputs().first(), destination,
                                    destinationController->inputs().first()));

        ThemedPalette palette;
        palette.setlinkStringDefaultColor(QColor(0, 200, 0));
        palette.settoolDefaultFillColor(QColor(220, 220, 220));
        const QRectF extent = view.instancesAndLinksBoundingBox();
        const QImage image = paintedImage(*view.rootInstance(), palette, extent.size().toSize() + QSize(1, 1));
        // The link's pixels inside the middle box (green over its grey, blended where the
        // container's scale makes the stroke thin).
        const QRect box = between->mapToSystem(QRectF(0, 0, between->width(), between->height()))
                              .translated(-extent.topLeft())
                              .toRect()
                              .adjusted(3, 3, -3, -3);
        ASSERT_GT(box.width(), 10);
        int green = 0;
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x)
                green += qGreen(image.pixel(x, y)) > qRed(image.pixel(x, y)) + 50;
        EXPECT_EQ(green, 0) << "the box does not cover the link behind it";
    }
}

TEST(SystemViewPainting, IconGlyphsAndTheirFont)
{
    using I = SystemDocumentIcon;
    EXPECT_EQ(SystemViewClassInstance::iconGlyphName(I::ICON_CLASS), "iconClass");
    EXPECT_EQ(SystemViewClassInstance::iconGlyphName(I::ICON_0), "iconAlarm");
    EXPECT_EQ(SystemViewClassInstance::iconGlyphName(I::ICON_PACKAGE), "iconFolder");
    EXPECT_EQ(SystemViewClassInstance::iconGlyphName(I::Value(24)), "iconCrosshair");
    EXPECT_EQ(SystemViewClassInstance::iconGlyphName(I::Value(1000)), "iconOperationalEntity");
    EXPECT_EQ(SystemViewClassInstance::iconGlyphName(I::Value(1018)), "iconScenario");
    EXPECT_EQ(SystemViewClassInstance::iconGlyphName(I::Value(10002)), "iconRecord");
    EXPECT_EQ(SystemViewClassInstance::iconGlyphName(I::Value(10011)), "iconZenoh");
    EXPECT_EQ(SystemViewClassInstance::iconGlyphName(I::Value(25)), "iconClass");

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile config(dir.filePath("config.json"));
    ASSERT_TRUE(config.open(QIODevice::WriteOnly));
    config.write(R"({"name":"icons","glyphs":[{"css":"alarm","code":59392},{"css":"wide","code":128512},
                   {"css":"broken","code":"x"},{"css":"surrogate","code":55296}]})");
    config.close();
    const IconFontProvider provider(config.fileName(), 16);
    EXPECT_EQ(provider.getText("ICONALARM"), QString(QChar(0xE800)));
    EXPECT_EQ(provider.getText("iconwide").toUcs4(), QList<uint>({128512}));
    EXPECT_TRUE(provider.getText("iconBroken").isNull());
    EXPECT_TRUE(provider.getText("iconSurrogate").isNull());
    EXPECT_TRUE(provider.getText("iconMissing").isNull());
    EXPECT_TRUE(IconFontProvider(dir.filePath("missing.json"), 16).getText("iconAlarm").isNull());
}

namespace {
// Every glyph name the painter asks the icon font for: one per icon value, and the class icon.
QStringList paintedGlyphNames()
{
    QStringList names;
    const QMetaEnum icons = QMetaEnum::fromType<SystemDocumentIcon::Value>();
    for (int i = 0; i < icons.keyCount(); ++i)
        names.append(SystemViewClassInstance::iconGlyphName(SystemDocumentIcon::Value(icons.value(i))));
    names.removeDuplicates();
    return names;
}
} // namespace

TEST(SystemViewPainting, ShippedIconFontDrawsEveryGlyphThePainterNames)
{
    const int id = QFontDatabase::addApplicationFont(":/resources/fonts/ombsystem-icons/font/ombsystem-icons.ttf");
    ASSERT_GE(id, 0);
    EXPECT_EQ(QFontDatabase::applicationFontFamilies(id), QStringList({"ombsystem-icons"}));
    QFont font("ombsystem-icons");
    font.setPixelSize(32);
    EXPECT_EQ(QFontInfo(font).family(), "ombsystem-icons");
    const QFontMetrics metrics(font);

    const IconFontProvider provider(":/resources/fonts/ombsystem-icons/config.json", 16);
    const QStringList names = paintedGlyphNames();
    ASSERT_TRUE(names.contains("iconClass"));
    ASSERT_TRUE(names.contains("iconOmbData"));
    QSet<QString> drawn; // glyph texts already drawn
    QSet<QByteArray> drawings;
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        const QString glyph = provider.getText(name);
        ASSERT_FALSE(glyph.isNull());
        ASSERT_EQ(glyph.size(), 1);
        EXPECT_TRUE(metrics.inFont(glyph.at(0)));
        if (drawn.contains(glyph))
            continue; // a second name of one glyph
        drawn.insert(glyph);

        QImage image(40, 40, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QRectF(0, 0, 40, 40), Qt::AlignCenter, glyph);
        painter.end();
        bool ink = false;
        for (int y = 0; y < 40 && !ink; ++y) {
            for (int x = 0; x < 40 && !ink; ++x)
                ink = isDark(image.pixel(x, y));
        }
        EXPECT_TRUE(ink);
        // Each glyph has a drawing of its own.
        const QByteArray drawing(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes());
        EXPECT_FALSE(drawings.contains(drawing));
        drawings.insert(drawing);
    }
}

TEST(SystemViewPainting, ClassInstancePortsAndLook)
{
    LibraryModelTest::ListClass systemClass;
    systemClass.setname("Sensor");
    systemClass.setinstanceHasTriggers(false);
    for (const char* name : {"a", "b", "c"})
        systemClass.addIO(IOType::INPUT, name, IOValueType::INTEGER);
    systemClass.addIO(IOType::OUTPUT, "out", IOValueType::DOUBLE);
    SystemViewClassInstance instance("instance-uuid", &systemClass);
    instance.setname("sensor");
    ASSERT_EQ(instance.inputs().size(), 3);
    ASSERT_EQ(instance.outputs().size(), 1);

    // Rows of 22 under the content and IO margins, the first port at the row's middle.
    const QPointF a = instance.getPaintPositionOfTriggerOrIO(instance.inputs().at(0));
    EXPECT_EQ(a.x(), 0);
    EXPECT_GT(a.y(), 60);
    EXPECT_EQ(instance.getPaintPositionOfTriggerOrIO(instance.inputs().at(2)), a + QPointF(0, 44));
    EXPECT_EQ(instance.getPaintPositionOfTriggerOrIO(instance.outputs().at(0)), QPointF(instance.width(), a.y()));

    ThemedPalette palette;
    palette.setgrey(QColor(0, 0, 255));
    palette.setclassFillOpacityAtOtherLevels(1);
    palette.setclassFillOpacityAtFirstLevel(1);
    palette.setioNumeric(QColor(255, 0, 0));
    palette.setioTextColor(Qt::black);
    ASSERT_EQ(instance.color(), SystemDocumentColor::GREY);
    QImage image = paintedInstance(instance, palette);
    const QPoint origin(20, 20);
    EXPECT_TRUE(near(image.pixel(origin + QPoint(int(instance.width()) / 2, int(instance.height()) - 4)), QColor(0, 0, 255)));
    EXPECT_TRUE(near(image.pixel(origin + a.toPoint()), QColor(255, 0, 0)));
    EXPECT_TRUE(near(image.pixel(origin + QPoint(int(instance.width()), int(a.y()))), QColor(255, 0, 0)));
    // The first input's label is half the width (the output shares its row): ink right of the port.
    int ink = 0;
    for (int x = 16; x < 40; ++x) {
        for (int y = -8; y < 8; ++y)
            ink += near(image.pixel(origin + QPoint(x, int(a.y()) + y)), QColor(0, 0, 255)) ? 0 : 1;
    }
    EXPECT_GT(ink, 5);
}

namespace {
// A controller that takes no link on the input "a" (as a recorder takes none on its inputs).
class RefusingController : public SystemViewClassInstanceController
{
public:
    explicit RefusingController(SystemViewClassInstance* instance)
        : SystemViewClassInstanceController(testDocument(), instance)
    {
    }
    static SystemDocument* testDocument()
    {
        static SystemDocument document;
        return &document;
    }
    bool definesMinimumHeight() const override { return false; }
    bool acceptsLinksOn(SystemViewBaseIO* io) const override { return !io || io->name() != "a"; }
};
} // namespace

// An input the controller takes no link on leaves its row: the next input's port moves up, and a
// link into it ends on the port drawn, in the exported picture too.
TEST(SystemViewPainting, LinksEndOnTheInputsDrawnWhenSomeAreLeftOut)
{
    LibraryModelTest::ListClass systemClass;
    systemClass.setname("Recorder");
    systemClass.setinstanceHasTriggers(false);
    for (const char* name : {"a", "b"})
        systemClass.addIO(IOType::INPUT, name, IOValueType::STRING);
    SystemView view("view-uuid", "Refused inputs");
    auto* instance = view.createInstanceFromClass(nullptr, &systemClass, false, QString(), false, QString());
    ASSERT_TRUE(instance);
    instance->setcontroller(new RefusingController(instance));
    instance->setposition(400, 0);
    ASSERT_TRUE(view.addInstance(instance));
    SystemViewIO* b = instance->getClassIO(IOType::INPUT, "b");
    ASSERT_TRUE(b);
    // "a", not drawn, keeps its place in the lists: the first row, where b is drawn.
    const QPointF firstRow = instance->getPaintPositionOfTriggerOrIO(instance->getClassIO(IOType::INPUT, "a"));
    const QPointF port = instance->getPaintPositionOfTriggerOrIO(b);
    EXPECT_GT(port.y(), 60);
    EXPECT_EQ(port, firstRow);

    // A source whose output lies level with the row b would take if "a" were drawn: a straight
    // line there unless the link ends on b's port.
    auto* source = new SystemViewToolInstance("source", "com.example.tool", "Source");
    auto* sourceController = new PortsController(source, false, 0, 1);
    source->setcontroller(sourceController);
    const QPointF out = source->getPaintPositionOfTriggerOrIO(sourceController->outputs().first());
    source->setposition(0, port.y() + 22 - out.y());
    ASSERT_TRUE(view.addInstance(source));
    ASSERT_TRUE(view.createLink(source, sourceController->outputs().first(), instance, b));

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ThemedPalette palette;
    palette.setwindowColor(Qt::white);
    palette.setlinkStringDefaultColor(QColor(0, 200, 0));
    palette.setioString(QColor(255, 0, 0));
    const QString path = dir.filePath("refused.svg");
    ASSERT_TRUE(view.exportAsSVG(path, palette));
    QSvgRenderer renderer(path);
    ASSERT_TRUE(renderer.isValid());
    const QRectF extent = view.rootInstance()->instancesAndLinksBoundingBox(SystemViewExport::MARGIN);
    const double zoom = view.rootInstance()->maximumZoomLevel();
    QImage image(renderer.viewBox().size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    renderer.render(&painter);
    painter.end();
    const auto at = [&](const QPointF& system) { return ((system - extent.topLeft()) * zoom).toPoint(); };
    const auto colourNear = [&](const QPointF& system, const QColor& colour) {
        const QPoint p = at(system);
        for (int dx = -2; dx <= 2; ++dx)
            for (int dy = -2; dy <= 2; ++dy)
                if (image.valid(p.x() + dx, p.y() + dy) && near(image.pixel(p.x() + dx, p.y() + dy), colour))
                    return true;
        return false;
    };
    const QPointF drawnPort = instance->position() + firstRow; // where b is drawn
    EXPECT_TRUE(colourNear(drawnPort, QColor(255, 0, 0))) << "b's port";
    // Just before the instance's edge the link runs into that port, not a row below it.
    EXPECT_TRUE(colourNear(drawnPort - QPointF(8, 0), QColor(0, 200, 0)));
    EXPECT_FALSE(colourNear(drawnPort + QPointF(-8, 22), QColor(0, 200, 0)));
}

TEST(SystemViewPainting, ConflictingInstanceShowsTheWarningIcon)
{
    LibraryModelTest::ListClass systemClass;
    systemClass.setname("Sensor");
    systemClass.setinstanceHasTriggers(false);
    SystemViewClassInstance instance("instance-uuid", &systemClass);
    instance.setname("s");
    instance.seticon(SystemDocumentIcon::ICON_16);
    ThemedPalette palette;
    palette.setgrey(QColor(0, 0, 255));
    palette.setclassFillOpacityAtFirstLevel(1);
    palette.setclassFillOpacityAtOtherLevels(1);
    palette.setclassDefaultHeaderOpacity(1);
    palette.settextColor(Qt::white);

    // The icon's box: (w - 34, 11, 20, 18) in the instance, 20 more in the image.
    const QPointF box(20 + instance.width() - 34, 20 + 11);
    // The pixel that holds a point of the icon's box.
    auto at = [&box](const QImage& image, double x, double y) {
        return image.pixel(int(std::floor(box.x() + x)), int(std::floor(box.y() + y)));
    };
    const QColor orange(0xF3, 0x92, 0x00);
    const QImage plain = paintedInstance(instance, palette);
    EXPECT_FALSE(near(at(plain, 5, 15), orange));
    // The glyph of the instance's icon is drawn in the text colour at (14, 10, 16, 16).
    bool glyph = false;
    for (int y = 10; y < 26 && !glyph; ++y) {
        for (int x = 14; x < 30 && !glyph; ++x)
            glyph = near(plain.pixel(20 + x, 20 + y), Qt::white);
    }
    EXPECT_TRUE(glyph);

    instance.registerConflicts("agent-1", {new VersionConflict});
    ASSERT_TRUE(instance.hasConflicts());
    const QImage conflicting = paintedInstance(instance, palette);
    // An orange triangle around a white exclamation mark.
    EXPECT_TRUE(near(at(conflicting, 5, 15), orange));
    EXPECT_TRUE(near(at(conflicting, 15, 15), orange));
    EXPECT_TRUE(near(at(conflicting, 10, 7), Qt::white));
    EXPECT_TRUE(near(at(conflicting, 10, 14.5), Qt::white));
    // Beside the triangle's top the body shows.
    EXPECT_TRUE(near(at(conflicting, 1, 2), QColor(0, 0, 255)));
}

TEST(SystemViewPainting, SvgExportCarriesTheDrawingsFonts)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Diagram diagram;
    ThemedPalette palette;
    const QString path = dir.filePath("view.svg");
    static QStringList warnings;
    warnings.clear();
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
            if (type == QtWarningMsg)
                warnings.append(text);
        });
    const bool exported = SystemViewExport::exportAsSVG(diagram.root, "view", path, palette);
    qInstallMessageHandler(previous);
    EXPECT_TRUE(exported);
    EXPECT_EQ(warnings, QStringList());

    // The style sheet of the first "defs": CDATA read as characters.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QXmlStreamReader reader(&file);
    QString style;
    bool inStyle = false;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && reader.name() == QLatin1String("style"))
            inStyle = true;
        else if (reader.isEndElement() && reader.name() == QLatin1String("style"))
            break;
        else if (inStyle && reader.isCharacters())
            style += reader.text();
    }
    ASSERT_FALSE(reader.hasError()) << reader.errorString().toStdString();

    struct Face
    {
        const char* family;
        const char* file;
        const char* weight;
        const char* style;
    };
    const Face expected[] = {
        {"Asap Condensed", ":/resources/fonts/asapcondensed/AsapCondensed-SemiBold.ttf", "600", "normal"},
        {"Asap Condensed", ":/resources/fonts/asapcondensed/AsapCondensed-Bold.ttf", "bold", "normal"},
        {"Asap", ":/resources/fonts/asap/Asap-MediumItalic.ttf", "500", "italic"},
        {"Asap", ":/resources/fonts/asap/Asap-Bold.ttf", "bold", "normal"},
        {"JetBrains Mono", ":/resources/fonts/jetbrainsmono/JetBrainsMono-Regular.ttf", "normal", "normal"},
        {"JetBrains Mono", ":/resources/fonts/jetbrainsmono/JetBrainsMono-Bold.ttf", "bold", "normal"},
        {"ombsystem-icons", ":/resources/fonts/ombsystem-icons/font/ombsystem-icons.ttf", "normal", "normal"},
    };
    const QRegularExpression rule(
        "@font-face \\{ font-family: '([^']+)'; src: url\\(data:application/font-ttf;base64,([A-Za-z0-9+/=]+)\\) "
        "format\\('truetype'\\); font-weight: ([^;]+); font-style: ([^;]+); \\}");
    QRegularExpressionMatchIterator rules = rule.globalMatch(style);
    for (const Face& face : expected) {
        SCOPED_TRACE(face.file);
        ASSERT_TRUE(rules.hasNext());
        const QRegularExpressionMatch match = rules.next();
        EXPECT_EQ(match.captured(1), face.family);
        EXPECT_EQ(match.captured(3), face.weight);
        EXPECT_EQ(match.captured(4), face.style);
        QFile font(face.file);
        ASSERT_TRUE(font.open(QIODevice::ReadOnly));
        const QByteArray bytes = QByteArray::fromBase64(match.captured(2).toLatin1());
        EXPECT_EQ(bytes, font.readAll());
        // The embedded data is a font of that family.
        const int id = QFontDatabase::addApplicationFontFromData(bytes);
        ASSERT_GE(id, 0);
        EXPECT_TRUE(QFontDatabase::applicationFontFamilies(id).contains(face.family));
        QFontDatabase::removeApplicationFont(id);
    }
    EXPECT_FALSE(rules.hasNext());
    EXPECT_EQ(style.count("@font-face"), 7);
}

TEST(SystemViewPainting, PdfExportDrawsWithTheShippedFonts)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    LibraryModelTest::ListClass systemClass;
    systemClass.setname("Sensor");
    SystemView view("view-uuid", "view");
    auto* instance = new SystemViewClassInstance("instance-uuid", &systemClass);
    instance->setname("sensor");
    view.rootInstance()->addInstance(instance);
    ThemedPalette palette;
    ASSERT_TRUE(view.exportAsPDF(dir.filePath("view.pdf"), palette));
    QProcess fonts;
    fonts.start("pdffonts", {dir.filePath("view.pdf")});
    ASSERT_TRUE(fonts.waitForFinished(30000));
    const QString text = QString::fromUtf8(fonts.readAllStandardOutput());
    // The title and subtitle, and the icon of the class instance.
    EXPECT_TRUE(text.contains("AsapCondensed")) << text.toStdString();
    EXPECT_TRUE(text.contains("ombsystem-icons")) << text.toStdString();
}
