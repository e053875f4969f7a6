// Painting helpers of view exports: paths, the halo, controls, pages, and the gradient permission.
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <thread>

#include "global/arbeloutils.h"

using U = ArbeloUtils;

namespace {
// A transparent canvas to paint on, so that a pixel whose alpha is no longer zero was painted.
QImage canvas()
{
    QImage image(200, 200, QImage::Format_ARGB32);
    // A QImage of a given size starts with uninitialised pixels; without this fill the alpha
    // checks would read leftover memory.
    image.fill(Qt::transparent);
    return image;
}

// Counts the pixels with a non-zero alpha. It only measures painting on an image that was fully
// transparent before, such as one from canvas().
int paintedPixels(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += qAlpha(image.pixel(x, y)) != 0;
    return count;
}

// Paints one halo under its own gradient permission and gives the number of pixels it touched. The
// permission object has to stay alive while the contour is painted, and it ends with this
// function.
int paintedHalo(bool gradientsAllowed, double fuzzyRadius, const QColor& color)
{
    U::GradientPermission permission(gradientsAllowed);
    QImage image = canvas();
    QPainter painter(&image);
    U::paintRoundedRectangleFuzzyContour(painter, QRectF(50, 50, 100, 60), 10, color, fuzzyRadius);
    painter.end();
    return paintedPixels(image);
}
} // namespace

// A radius too large for the polygon is cut down rather than refused: both sides at the origin are
// 10 long, so a radius of 100 acts there as 5 and the path starts at (0, 5).
TEST(Painting, RoundedPolygonCornersAreLimitedByTheShorterSide)
{
    const QPolygonF triangle({QPointF(0, 0), QPointF(10, 0), QPointF(0, 10)});
    const QPainterPath plain = U::roundedPolygon(triangle, 0);
    EXPECT_TRUE(plain.contains(QPointF(1, 1)));
    EXPECT_EQ(plain.boundingRect(), QRectF(0, 0, 10, 10));
    const QPainterPath rounded = U::roundedPolygon(triangle, 100);
    EXPECT_FALSE(rounded.isEmpty());
    // The corner at the origin is cut: the path starts half way along the shorter side.
    EXPECT_EQ(rounded.elementAt(0).x, 0);
    EXPECT_EQ(rounded.elementAt(0).y, 5);
    // The expected warning has to be announced before the call that logs it. Two points make no
    // polygon, so the result is an empty path.
    QTest::ignoreMessage(QtWarningMsg, "roundedPolygon: polygon must have at least 3 points");
    EXPECT_TRUE(U::roundedPolygon(QPolygonF({QPointF(0, 0), QPointF(1, 1)}), 2).isEmpty());
}

// Each probe lies half a unit inside a corner of the rectangle. With radius 10 the arc's centre is
// (10, 10), about 13.4 away from (0.5, 0.5), so a rounded corner leaves the probe out and a square
// one contains it.
TEST(Painting, OneSidedRoundedRectangles)
{
    const QRectF rect(0, 0, 100, 50);
    const QPainterPath top = U::roundedRectangleTopSideOnly(rect, 10);
    EXPECT_FALSE(top.contains(QPointF(0.5, 0.5)));
    EXPECT_TRUE(top.contains(QPointF(0.5, 49.5)));
    const QPainterPath bottom = U::roundedRectangleBottomSideOnly(rect, 10);
    EXPECT_TRUE(bottom.contains(QPointF(0.5, 0.5)));
    EXPECT_FALSE(bottom.contains(QPointF(99.5, 49.5)));
    const QPainterPath left = U::roundedRectangleLeftSideOnly(rect, 10);
    EXPECT_FALSE(left.contains(QPointF(0.5, 49.5)));
    EXPECT_TRUE(left.contains(QPointF(99.5, 49.5)));
    const QPainterPath right = U::roundedRectangleRightSideOnly(rect, 10);
    EXPECT_FALSE(right.contains(QPointF(99.5, 0.5)));
    EXPECT_TRUE(right.contains(QPointF(0.5, 0.5)));
    // Rounding removes corners only; the extent stays that of the full rectangle.
    for (const QPainterPath& path : {top, bottom, left, right})
        EXPECT_EQ(path.boundingRect(), rect);
}

// The first four cases each break a single condition and keep the others, so each condition alone
// is enough to paint nothing. A negative radius counts as none.
TEST(Painting, HaloNeedsGradientsARadiusAndAVisibleColour)
{
    EXPECT_EQ(paintedHalo(false, 10, Qt::black), 0);
    EXPECT_EQ(paintedHalo(true, 0, Qt::black), 0);
    EXPECT_EQ(paintedHalo(true, -5, Qt::black), 0);
    EXPECT_EQ(paintedHalo(true, 10, Qt::transparent), 0);
    EXPECT_GT(paintedHalo(true, 10, Qt::black), 0);
    // The inside of the rectangle is never painted.
    U::GradientPermission permission(true);
    QImage image = canvas();
    QPainter painter(&image);
    // The corner radius of 500 far exceeds half the rectangle's height, 30. The probes are its
    // centre (100, 80) and a point 5 above its top edge, within the fuzzy radius of 10.
    U::paintRoundedRectangleFuzzyContour(painter, QRectF(50, 50, 100, 60), 500, Qt::black, 10);
    painter.end();
    EXPECT_EQ(qAlpha(image.pixel(100, 80)), 0);
    EXPECT_NE(qAlpha(image.pixel(100, 45)), 0);
}

TEST(Painting, GradientPermissionBelongsToTheThreadThatRenders)
{
    EXPECT_FALSE(U::canPaintGradients());
    {
        U::GradientPermission permission(true);
        EXPECT_TRUE(U::canPaintGradients());
        // Both values start as the opposite of what is expected, so a thread that did not fill
        // them in fails the test.
        bool seenElsewhere = true;
        int paintedElsewhere = -1;
        std::thread other([&] {
            seenElsewhere = U::canPaintGradients();
            paintedElsewhere = paintedHalo(false, 10, Qt::black);
        });
        // The lambda writes to this scope's locals by reference; they may be read only after the
        // join.
        other.join();
        EXPECT_FALSE(seenElsewhere);
        EXPECT_EQ(paintedElsewhere, 0);
        EXPECT_TRUE(U::canPaintGradients()); // the other export's end did not take it away
    }
    EXPECT_FALSE(U::canPaintGradients());
}

TEST(Painting, ControlsPaintWithinTheirRectangle)
{
    QImage image = canvas();
    QPainter painter(&image);
    U::paintComboboxSmallDark(painter, QPointF(10, 10), 120, 24, "hello", "");
    U::paintSliderDark(painter, 10, 100, 100, 1.5, true);
    // A ratio of 0.01 on a length of 200 would give a handle of only 2.
    U::paintScrollbar(painter, QPointF(150, 0), 200, 0.5, 0.01);
    painter.end();
    EXPECT_EQ(image.pixel(100, 20), QColor(46, 48, 55).rgba());
    // Knob at the right end of the track (value limited to 1).
    EXPECT_EQ(QColor(image.pixel(105, 100)).rgb(), QColor(159, 159, 159).rgb());
    EXPECT_EQ(qAlpha(image.pixel(155, 3)), 0);
    // A tiny visible ratio still gives a handle 32 long.
    int handle = 0;
    // The whole column is counted, so the limits below hold only if nothing but the handle is
    // painted in it.
    for (int y = 0; y < 200; ++y)
        handle += qAlpha(image.pixel(155, y)) != 0;
    EXPECT_GE(handle, 31);
    EXPECT_LE(handle, 33);
}

TEST(Painting, SvgFiles)
{
    QTemporaryDir dir;
    const QString valid = dir.filePath("square.svg");
    QFile file(valid);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"><rect width="10" height="10" fill="red"/></svg>)");
    // Closing writes the buffered text to disk before the painter reads the file by its path.
    file.close();
    QImage image = canvas();
    QPainter painter(&image);
    U::paintSVG(painter, valid, QRectF(0, 0, 20, 20));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("SVG file is not valid: .*missing.svg"));
    U::paintSVG(painter, dir.filePath("missing.svg"), QRectF(50, 50, 20, 20));
    painter.end();
    // The picture's own size covers pixels 0 to 9, so red at (10, 10) shows that it was scaled to
    // the 20 by 20 target.
    EXPECT_EQ(QColor(image.pixel(10, 10)).rgb(), QColor(Qt::red).rgb());
    EXPECT_EQ(qAlpha(image.pixel(60, 60)), 0);
}

TEST(Painting, PaperSizes)
{
    auto [a4, fitsA4] = U::findBestPaperSizeInPortraitMode(200, 280, 5);
    EXPECT_EQ(a4.id(), QPageSize::A4);
    EXPECT_TRUE(fitsA4);
    // Wide content is not turned: 400 by 100 would fit a sideways A3, but upright A3 is only 297
    // wide, so A2 is chosen.
    EXPECT_EQ(U::findBestPaperSizeInPortraitMode(400, 100, 0).first.id(), QPageSize::A2);
    auto [double0, fitsDouble] = U::findBestPaperSizeInPortraitMode(1500, 2000, 0);
    // QPageSize has no identifier for the sizes above A0, so these are told apart by name.
    EXPECT_EQ(double0.name(), "2A0");
    EXPECT_TRUE(fitsDouble);
    auto [huge, fitsHuge] = U::findBestPaperSizeInPortraitMode(5000, 100, 0);
    EXPECT_EQ(huge.name(), "4A0");
    // Content too large for the paper still gets a size; only the flag tells that it does not fit.
    EXPECT_FALSE(fitsHuge);
}
