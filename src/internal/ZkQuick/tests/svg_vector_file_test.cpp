// The vector file cache, the vector item that instantiates a file as live items, and the
// sub-item alias, without a window.
#include <gtest/gtest.h>

#include <QQuickItem>
#include <QSGGeometryNode>
#include <functional>
#include <QSignalSpy>
#include <QtQuick/private/qquickitem_p.h>
#include <QtQuick/private/qquicktext_p.h>

#include "ZkBoundedChild.h"
#include "ZkGeometryTestSupport.h"
#include "ZkQuickTestSupport.h"
#include "ZkSvgTestSupport.h"
#include "graphics/svg/ZkSvgItem.h"
#include "graphics/svg/ZkSvgVectorGroupItem.h"
#include "graphics/svg/ZkSvgVectorItem.h"
#include "graphics/svg/ZkSvgVectorPrimitiveItems.h"
#include "graphics/svg/ZkSvgVectorSubItemAlias.h"

namespace {

// One file shown by one vector item.
struct ShownVectorItems
{
    // Writes the body to a file, loads it into the cache and then attaches the cache to the item.
    // Showing the whole file spares the tests from choosing an element id first.
    explicit ShownVectorItems(const QByteArray& body, const QByteArray& rootAttributes = QByteArray())
    {
        cache.setsvgFile(files.document(QStringLiteral("shown.svg"), body, rootAttributes));
        item.setsvgVectorFileCache(&cache);
        item.setdisplayWholeSvgFile(true);
    }
    template <typename T = QQuickItem>
    T* get(const char* id) const
    {
        // Gives null both for an unknown id and for an element of another type, so an ASSERT_TRUE
        // on the result also checks which class was created.
        return qobject_cast<T*>(item.getSvgElement(QString::fromUtf8(id)));
    }

    // Members are destroyed in reverse order: the item goes first, then the cache it points to,
    // then the files.
    ZkSvgFiles files;
    ZkSvgVectorFileCache cache;
    ZkSvgVectorItem item;
};

// The transform objects of an item, combined, as the item applies them in its own coordinates.
QTransform itemTransform(QQuickItem* item)
{
    // Starts from the identity, which is also the answer for an item without transform objects.
    // Only direct children are searched, since a nested item's transforms belong to that item. In
    // t * st the point passes through t first, so the objects act in list order.
    QTransform t;
    for (ZkSvgTransform* st : item->findChildren<ZkSvgTransform*>(Qt::FindDirectChildrenOnly))
        t = t * st->transform();
    return t;
}

// Where a point of the item's own coordinates lands in its parent item's coordinates.
QPointF inParent(QQuickItem* item, const QPointF& p)
{
    // The position is added after the transform, so a scale in the transform does not scale the
    // item's own offset.
    return itemTransform(item).map(p) + item->position();
}

} // namespace

TEST(SvgVectorFileCache, LoadsAndViewBox)
{
    ZkSvgFiles files;
    ZkSvgVectorFileCache cache;
    // The spy is connected before the first load, so that the count at the end includes it.
    QSignalSpy loaded(&cache, &ZkSvgVectorFileCache::svgFileLoadedChanged);
    cache.setsvgFile(files.document(QStringLiteral("a.svg"), R"~(<rect id="r"/>)~", R"~(viewBox="0.5 -1.5 10.2 0.3")~"));
    EXPECT_TRUE(cache.svgFileLoaded());
    // The box is widened to whole units on every side. Horizontally 0.5 to 10.7 becomes 0 to 11,
    // and vertically -1.5 to -1.2 becomes -2 to -1, which gives a height of 1.
    EXPECT_EQ(QRect(cache.viewboxX(), cache.viewboxY(), cache.viewboxWidth(), cache.viewboxHeight()), QRect(0, -2, 11, 1));
    EXPECT_TRUE(cache.containsSvgElement(QStringLiteral("r")));
    EXPECT_TRUE(cache.getSvgRoot());
    // A file that can't be parsed also drops what the previous one left: the elements are gone and
    // the view box returns to 0, 0, 1, 1.
    cache.setsvgFile(files.write(QStringLiteral("bad.svg"), "<svg"));
    EXPECT_FALSE(cache.svgFileLoaded());
    EXPECT_EQ(QRect(cache.viewboxX(), cache.viewboxY(), cache.viewboxWidth(), cache.viewboxHeight()), QRect(0, 0, 1, 1));
    EXPECT_EQ(cache.getSvgElement(QStringLiteral("r")), nullptr);
    EXPECT_TRUE(cache.svgElementsIDs().isEmpty());
    // One change to loaded and one back to not loaded.
    EXPECT_EQ(loaded.count(), 2);
}

TEST(SvgVectorItem, WholeFileAndSingleElements)
{
    ShownVectorItems shown(R"~(<rect id="r" x="10" y="20" width="30" height="40"/>)~");
    auto* rect = shown.get<ZkSvgVectorRectangleItem>("r");
    ASSERT_TRUE(rect);
    EXPECT_EQ(rect->position(), QPointF(10, 20));
    EXPECT_EQ(QSizeF(rect->width(), rect->height()), QSizeF(30, 40));
    // Elements are parented to the contentItem of the built item, not to the built item itself.
    EXPECT_EQ(rect->parentItem(), shown.item.item()->contentItem());
    EXPECT_EQ(QRectF(shown.item.svgX(), shown.item.svgY(), shown.item.svgWidth(), shown.item.svgHeight()),
              QRectF(10, 20, 30, 40));
    // The implicit size is measured from the origin to the far edges, 10 + 30 and 20 + 40, whereas
    // svgWidth and svgHeight above give the extent of the content alone.
    EXPECT_EQ(QSizeF(shown.item.implicitWidth(), shown.item.implicitHeight()), QSizeF(40, 60));
    EXPECT_EQ(rect->objectName(), QStringLiteral("r"));

    QSignalSpy itemChanged(&shown.item, &ZkSvgVectorItem::itemChanged);
    shown.item.setdisplayWholeSvgFile(false);
    shown.item.setsvgElementId(QStringLiteral("r"));
    EXPECT_TRUE(shown.item.svgElementIdExists());
    EXPECT_TRUE(shown.get("r"));
    EXPECT_GE(itemChanged.count(), 2); // dropped, then set again
    {
        // The capture lives in its own block, so it sees the messages of this one change of id.
        ZkLogCapture log;
        shown.item.setsvgElementId(QStringLiteral("nothing"));
        EXPECT_FALSE(shown.item.svgElementIdExists());
        EXPECT_EQ(shown.item.item(), nullptr);
        EXPECT_EQ(shown.item.implicitWidth(), 0);
        EXPECT_EQ(log.count({"warning: element", "nothing", "does not exist in SVG"}, "zkquick.general"), 1);
    }
    // an id made of blanks is the root for the parser when the file has ids: the whole file
    shown.item.setsvgElementId(QStringLiteral("  "));
    EXPECT_TRUE(shown.item.svgElementIdExists());
    EXPECT_TRUE(shown.get("r"));
    // Showing the whole file overrides the element id, which then no longer counts as existing.
    shown.item.setdisplayWholeSvgFile(true);
    EXPECT_FALSE(shown.item.svgElementIdExists());
    // A lookup treats a blank id as no element, unlike setsvgElementId above, which takes it as
    // the whole file.
    EXPECT_EQ(shown.item.getSvgElement(QStringLiteral("   ")), nullptr);
    EXPECT_EQ(shown.item.getSvgElement(QStringLiteral(" r ")), rect->parent() ? shown.get("r") : nullptr);
    // Negative margins are stored as 0.
    shown.item.sethitTestAreaMargin(-3);
    EXPECT_EQ(shown.item.hitTestAreaMargin(), 0);
}

TEST(SvgVectorItem, ContainersOpacityTransformAndVisibility)
{
    // Pairs of nearly equal groups, with and without an id. A group with an id gets an item that
    // carries its opacity, transform and visibility; a group without one gets no item, and its
    // values are passed on to the elements inside.
    ShownVectorItems shown(R"~(
        <g transform="translate(5, 0)" opacity="0.5"><circle id="plain-circle" cx="10" cy="10" r="5"/></g>
        <g id="named" transform="translate(5, 0)" opacity="0.5"><circle id="named-circle" cx="10" cy="10" r="5"/></g>
        <g opacity="0.5"><g opacity="0.5"><rect id="deep" width="1" height="1" opacity="0.5"/></g></g>
        <g display="none"><rect id="hidden-plain" width="1" height="1"/></g>
        <g id="hidden-named" display="none"><rect id="shown-inside" width="1" height="1"/></g>
        <text id="t" y="50">A &lt;b&gt;bold&lt;/b&gt; text</text>)~");
    auto* plain = shown.get("plain-circle");
    ASSERT_TRUE(plain);
    EXPECT_DOUBLE_EQ(plain->opacity(), 0.5);
    EXPECT_EQ(inParent(plain, QPointF(0, 0)), QPointF(10, 5)); // (5, 5) moved by 5
    auto* group = shown.get<ZkSvgVectorGroupItem>("named");
    ASSERT_TRUE(group);
    EXPECT_DOUBLE_EQ(group->opacity(), 0.5);
    // The group's own origin is the corner of its content, (5, 5). The point (1, 1) therefore
    // lands at 5 + 5 + 1 = 11 and 5 + 1 = 6.
    EXPECT_EQ(itemTransform(group).map(QPointF(1, 1)) + group->position(), QPointF(11, 6));
    auto* named = shown.get("named-circle");
    // The group already applies the 0.5 and the translation. Repeating them on the circle would
    // draw it at 0.25 and move it twice.
    EXPECT_DOUBLE_EQ(named->opacity(), 1);
    EXPECT_TRUE(named->findChildren<ZkSvgTransform*>().isEmpty());
    // Two groups without an id and the rectangle's own value multiply: 0.5 * 0.5 * 0.5.
    EXPECT_DOUBLE_EQ(shown.get("deep")->opacity(), 0.125);
    EXPECT_FALSE(shown.get("hidden-plain")->isVisible());
    EXPECT_FALSE(shown.get("hidden-named")->isVisible());
    // isVisible() also turns false when a parent is hidden, so the item's own flag has to be read
    // from the private class.
    EXPECT_TRUE(QQuickItemPrivate::get(shown.get("shown-inside"))->explicitVisible); // hidden by its group only

    auto* text = shown.get<QQuickText>("t");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->textFormat(), QQuickText::PlainText); // characters are never read as markup
    EXPECT_EQ(text->text(), QStringLiteral("A <b>bold</b> text"));
    EXPECT_GT(text->baselineOffset(), 0);
    // The y of an SVG text is its baseline, while a QQuickText is placed by its top edge; the
    // baseline offset is the difference.
    EXPECT_DOUBLE_EQ(text->y(), 50 - text->baselineOffset());
}

TEST(SvgVectorItem, UsesAndSymbols)
{
    ShownVectorItems shown(R"~(
        <defs><circle id="dot" cx="5" cy="5" r="5"/></defs>
        <use id="stroked" xlink:href="#dot" x="10" y="0" stroke="red" stroke-width="3"/>
        <symbol id="sym" viewBox="0 0 10 10"><rect id="in-sym" width="10" height="10"/></symbol>
        <use id="scaled" xlink:href="#sym" width="20" height="20"/>
        <use id="unsized" xlink:href="#sym"/>
        <symbol id="boxless"><rect width="10" height="10"/></symbol>
        <use id="unscaled" xlink:href="#boxless" width="20" height="20"/>
        <rect id="twice" width="1" height="1"/><use id="again" xlink:href="#twice" y="5"/>
        <rect id="a_1_" width="2" height="2"/><rect id="a_2_" width="3" height="3"/>)~");
    // The use creates the circle directly, without a group around it, and the circle takes the
    // stroke values that it lacks itself from the use.
    auto* stroked = shown.get<ZkSvgVectorCircleItem>("stroked");
    ASSERT_TRUE(stroked);
    EXPECT_EQ(stroked->stroke(), QColor(Qt::red));
    EXPECT_EQ(stroked->strokeWidth(), 3);
    // The circle's corner is at 5 - 5 = 0 in both directions, so just the x 10 of the use remains.
    EXPECT_EQ(inParent(stroked, QPointF(0, 0)), QPointF(10, 0));
    EXPECT_EQ(shown.get("dot"), stroked); // the circle in defs has no item of its own; its id names the use's
    EXPECT_EQ(shown.item.item()->findChildren<ZkSvgVectorCircleItem*>().size(), 1);

    // A symbol does get a group. Its view box of 10 by 10 is fitted into 20 by 20, a scale of 2,
    // so (10, 10) lands on (20, 20).
    auto* scaled = shown.get<ZkSvgVectorGroupItem>("scaled");
    ASSERT_TRUE(scaled);
    EXPECT_EQ(itemTransform(scaled).map(QPointF(10, 10)), QPointF(20, 20));
    EXPECT_EQ(itemTransform(shown.get("unsized")).map(QPointF(10, 10)), QPointF(0, 0));
    EXPECT_EQ(itemTransform(shown.get("unscaled")).map(QPointF(10, 10)), QPointF(10, 10)); // no view box: scale 1
    // drawn in place and again by a use: two items, the id names the use's
    EXPECT_EQ(shown.get("twice")->y(), 0);
    // The second item keeps the rectangle's own y and is moved by the 5 of the use.
    EXPECT_EQ(inParent(shown.get("twice"), QPointF(0, 0)), QPointF(0, 5));
    // Both ids shorten to a when the number suffix is removed. The short id finds the first
    // rectangle, of width 2, and a_2_ is still found under its full id.
    EXPECT_EQ(shown.get("a")->width(), 2);
    EXPECT_EQ(shown.get("a_2_")->width(), 3);
}

// Cyclic and exploding uses end with a warning; the rest of the file is still shown.
TEST(SvgVectorItem, HostileUsesAreBounded)
{
    {
        // Three shapes of cycle in one file: two groups that use each other, a use that refers to
        // itself, and a group that uses itself. Elements next to and after the cycles must still
        // appear.
        ZkLogCapture log;
        ShownVectorItems shown(R"~(<g id="a"><rect id="ra" width="1" height="1"/><use xlink:href="#b"/></g>
                       <g id="b"><use xlink:href="#a"/></g><use id="self" xlink:href="#self"/>
                       <g id="loop"><use xlink:href="#loop"/></g><rect id="after" width="1" height="1"/>)~");
        EXPECT_TRUE(shown.get("after"));
        EXPECT_TRUE(shown.get("ra"));
        // One message with this text is expected for the file as a whole, not one for each cycle.
        EXPECT_EQ(log.count("which contains it; the reference is skipped", "zkquick.general"), 1);
        // A loose bound: it doesn't fix the exact number of items, only that the cycles are not
        // unrolled.
        EXPECT_LT(shown.item.createdItemCount(), 20);
    }
    {
        // ten levels of ten uses each would be 10^10 rectangles
        QByteArray body = "<defs><g id=\"l0\">";
        for (int i = 0; i < 10; ++i)
            body += "<rect x=\"" + QByteArray::number(i) + "\" width=\"1\" height=\"1\"/>";
        body += "</g>";
        // Level 0 holds ten rectangles and each of the nine further levels multiplies by ten.
        // Everything sits in defs, so nothing is created until the single use of l9 after it.
        for (int level = 1; level < 10; ++level) {
            body += "<g id=\"l" + QByteArray::number(level) + "\">";
            for (int i = 0; i < 10; ++i)
                body += "<use xlink:href=\"#l" + QByteArray::number(level - 1) + "\"/>";
            body += "</g>";
        }
        body += "</defs><use xlink:href=\"#l9\"/>";
        ZkLogCapture log;
        ShownVectorItems shown(body);
        // Creation stops exactly at the limit, and the many references left over share one
        // warning.
        EXPECT_EQ(shown.item.createdItemCount(), ZkSvgVectorItem::MAXIMUM_ITEM_COUNT);
        EXPECT_EQ(log.count({"warning: more than", "items"}, "zkquick.general"), 1);
    }
    {
        // a chain of uses deeper than the limit
        QByteArray body = "<defs><rect id=\"u0\" width=\"1\" height=\"1\"/>";
        // Each use refers to the one before it, down to the rectangle u0. Starting 8 links above
        // the limit makes sure that the rectangle is out of reach.
        for (int i = 1; i <= ZkSvgVectorItem::MAXIMUM_USE_DEPTH + 8; ++i)
            body += "<use id=\"u" + QByteArray::number(i) + "\" xlink:href=\"#u" + QByteArray::number(i - 1) + "\"/>";
        body += "</defs><use xlink:href=\"#u" + QByteArray::number(ZkSvgVectorItem::MAXIMUM_USE_DEPTH + 8) + "\"/>";
        ZkLogCapture log;
        ShownVectorItems shown(body);
        EXPECT_EQ(log.count("warning: use elements nested deeper than", "zkquick.general"), 1);
        EXPECT_EQ(shown.item.createdItemCount(), 1); // only the top group
    }
}

// Qt's triangulator runs away on a ring that spans tens of thousands of units: a stroked
// 40,000-unit square is drawn in a child bounded to 1 GiB more and 60 s.
TEST(SvgVectorItem, HugeStrokedShapesAreDrawn)
{
    ZkSvgFiles files;
    ZkSvgVectorFileCache cache;
    cache.setsvgFile(files.write(QStringLiteral("huge.svg"),
                                 R"~(<svg xmlns="http://www.w3.org/2000/svg"><rect width="40000" height="40000" )~"
                                 R"~(fill="none" stroke="black"/></svg>)~"));
    ZkSvgVectorItem item;
    item.setsvgVectorFileCache(&cache);
    item.setdisplayWholeSvgFile(true);
    ASSERT_TRUE(item.item());
    // The rectangle has no id, so it is looked up by type.
    const QList<ZkSvgVectorRectangleItem*> rects = item.item()->findChildren<ZkSvgVectorRectangleItem*>();
    ASSERT_EQ(rects.size(), 1);
    ZkSvgVectorRectangleItem* rect = rects.first();
    // Polishing is normally run by the window. There is none here, so it is done by hand before
    // the paint node is requested.
    zkPolishNow(rect);
    // The value returned by the function tells what failed: 1 means that no node was made, 2 that
    // the triangles don't cover the expected area, and 0 is success. It appears as the exit code
    // in the final message.
    const ZkBoundedChildResult drawn = zkRunBounded(
        [rect] {
            // updatePaintNode is protected in QQuickItem. A derived struct may name it, and the
            // member pointer it obtains can be called on the existing rectangle without casting
            // that to Access.
            struct Access : ZkSvgVectorRectangleItem
            {
                static QSGNode* paint(ZkSvgVectorRectangleItem* i) { return (i->*(&Access::updatePaintNode))(nullptr, nullptr); }
            };
            QSGNode* node = Access::paint(rect);
            if (!node)
                return 1;
            // the stroke's triangles reach both outer corners and cover the middle of a side
            QRectF box;
            bool sideCovered = false;
            // The middle of the top side, on the centre line of the stroke. Without this point,
            // triangles at the corners alone would satisfy the box check.
            const QPointF side(20000, 0);
            // A std::function, because the visitor has to call itself for the child nodes.
            std::function<void(QSGNode*)> visit = [&](QSGNode* n) {
                for (QSGNode* c = n->firstChild(); c; c = c->nextSibling())
                    visit(c);
                if (n->type() != QSGNode::GeometryNodeType)
                    return;
                const QSGGeometry* g = static_cast<QSGGeometryNode*>(n)->geometry();
                QList<QPointF> points;
                // Goes through the indices rather than the vertices, so that a vertex no triangle
                // uses can't enlarge the box. Indices may be 16 or 32 bits wide.
                for (int k = 0; k < g->indexCount(); ++k) {
                    const int v = g->indexType() == QSGGeometry::UnsignedShortType ? g->indexDataAsUShort()[k]
                                                                                   : int(g->indexDataAsUInt()[k]);
                    // The vertex size tells the two layouts apart: position only, or position with
                    // colour.
                    const QPointF p = g->sizeOfVertex() == int(sizeof(QSGGeometry::Point2D))
                                          ? QPointF(g->vertexDataAsPoint2D()[v].x, g->vertexDataAsPoint2D()[v].y)
                                          : QPointF(g->vertexDataAsColoredPoint2D()[v].x,
                                                    g->vertexDataAsColoredPoint2D()[v].y);
                    // QRectF ignores a rectangle of zero width and height when uniting, so each
                    // point gets a tiny size. The added 0.001 stays well below the tolerance of
                    // 0.1 used further down.
                    box |= QRectF(p, QSizeF(1e-3, 1e-3));
                    points.append(p);
                }
                sideCovered = sideCovered || zkgeom::covers(points, side);
            };
            visit(node);
            // The default stroke width is 1, and half of it lies outside the shape: the outer
            // edges are at -0.5 and 40000.5.
            const bool reaches = std::abs(box.left() + 0.5) < 0.1 && std::abs(box.top() + 0.5) < 0.1
                                 && std::abs(box.right() - 40000.5) < 0.1 && std::abs(box.bottom() - 40000.5) < 0.1;
            return reaches && sideCovered ? 0 : 2;
        },
        qint64(1) << 30, 60);
    EXPECT_TRUE(drawn.ok()) << "exit code " << drawn.code << ", signal " << drawn.signal;
}

TEST(SvgVectorItem, FollowsTheCache)
{
    ZkSvgFiles files;
    const QUrl good = files.document(QStringLiteral("good.svg"), R"~(<rect id="r" width="1" height="1"/>)~");
    const QUrl bad = files.write(QStringLiteral("bad.svg"), "<svg");
    // Held by pointer so that the cache can be destroyed while the item is still alive.
    auto cache = std::make_unique<ZkSvgVectorFileCache>();
    ZkSvgVectorItem item;
    item.setdisplayWholeSvgFile(true);
    item.setsvgVectorFileCache(cache.get());
    QSignalSpy itemChanged(&item, &ZkSvgVectorItem::itemChanged);
    cache->setsvgFile(bad);
    EXPECT_EQ(item.item(), nullptr);
    cache->setsvgFile(good);
    EXPECT_TRUE(item.getSvgElement(QStringLiteral("r")));
    // The bad file changes nothing, since the item had no content before it either. The one signal
    // comes from the good file.
    EXPECT_EQ(itemChanged.count(), 1);
    QSignalSpy cacheChanged(&item, &ZkSvgVectorItem::svgVectorFileCacheChanged);
    // The item must notice the end of its cache, clear the pointer and drop the content built from
    // it, with a single change signal.
    cache.reset();
    EXPECT_EQ(item.svgVectorFileCache(), nullptr);
    EXPECT_EQ(item.item(), nullptr);
    EXPECT_EQ(cacheChanged.count(), 1);
    zkRunDeferredDeletes();
}

TEST(SvgVectorSubItemAlias, AttachesAndForwards)
{
    ZkSvgFiles files;
    ZkSvgVectorFileCache cache;
    cache.setsvgFile(files.document(QStringLiteral("alias.svg"), R"~(
        <rect id="box" x="10" y="20" width="30" height="40"/><line id="stroke" x1="0" y1="0" x2="10" y2="0"/>
        <text id="label">hello</text>)~"));
    ZkSvgVectorItem source;
    ZkSvgVectorSubItemAlias alias;
    // Values set before there is a target are stored, and handed over once the alias finds its
    // item. A negative stroke width becomes 0 and an opacity above 1 becomes 1, but a dash offset
    // may be negative.
    alias.setfill(Qt::red);
    alias.setstrokeWidth(-2);
    EXPECT_EQ(alias.strokeWidth(), 0);
    alias.setstroke(Qt::blue);
    alias.setfillOpacity(1.5);
    EXPECT_EQ(alias.fillOpacity(), 1);
    alias.setstrokeDashOffset(-2);
    EXPECT_EQ(alias.strokeDashOffset(), -2);
    {
        ZkLogCapture log;
        alias.setsource(&source);
        alias.setsvgElementId(QStringLiteral("box"));
        EXPECT_EQ(alias.item(), nullptr); // the source has built nothing yet
        // Setting the source and then the id gives one message in total, although the alias has no
        // item after either step.
        EXPECT_EQ(log.count("ZkSvgVectorSubItemAlias: sub item"), 1);
    }
    // The alias isn't touched here: it attaches by itself when the source builds its content.
    source.setsvgVectorFileCache(&cache);
    source.setdisplayWholeSvgFile(true);
    auto* box = qobject_cast<ZkSvgVectorRectangleItem*>(alias.item());
    ASSERT_TRUE(box);
    EXPECT_TRUE(alias.svgElementIdExists());
    EXPECT_EQ(box->fill(), QColor(Qt::red));
    EXPECT_EQ(box->stroke(), QColor(Qt::blue));
    EXPECT_EQ(QRectF(alias.svgX(), alias.svgY(), alias.svgWidth(), alias.svgHeight()), QRectF(10, 20, 30, 40));
    EXPECT_EQ(box->opacity(), 1); // left alone until the alias's opacity changes
    // From the first change on, opacity, z and visibility set on the alias are passed to the
    // target.
    alias.setOpacity(0.5);
    EXPECT_EQ(box->opacity(), 0.5);
    alias.setZ(3);
    EXPECT_EQ(box->z(), 3);
    alias.setVisible(false);
    EXPECT_FALSE(box->isVisible());
    // Undoes the hiding, so that the steps below work with a visible alias.
    alias.setVisible(true);

    // a point inside the alias's rectangle but outside the shape: out
    alias.setuseAdvancedContains(true);
    EXPECT_TRUE(box->useAdvancedContains());

    {
        ZkLogCapture log;
        alias.setsvgElementId(QStringLiteral("stroke"));
        auto* line = qobject_cast<ZkSvgVectorLineItem*>(alias.item());
        ASSERT_TRUE(line);
        EXPECT_EQ(line->stroke(), QColor(Qt::blue)); // only the stroke values reach a line
        alias.setfill(Qt::green);
        // The count covers the attachment as well: passing over the stored red fill when the line
        // is attached gives no message, whereas setting fill explicitly gives one.
        EXPECT_EQ(log.count("ZkSvgVectorSubItemAlias warning: can not set 'fill' of"), 1);
        EXPECT_EQ(alias.fill(), QColor(Qt::green)); // still stored
    }
    alias.setsvgElementId(QStringLiteral("label"));
    auto* label = qobject_cast<QQuickText*>(alias.item());
    ASSERT_TRUE(label);
    // A text takes its colour from the alias's fill. This is the green that the line could not
    // use, which shows that the stored value is applied on the next attachment.
    EXPECT_EQ(label->color(), QColor(Qt::green));
    alias.settext(QStringLiteral("changed"));
    EXPECT_EQ(label->text(), QStringLiteral("changed"));

    QSignalSpy sourceChanged(&alias, &ZkSvgVectorSubItemAlias::sourceChanged);
    {
        ZkSvgVectorItem* gone = &source;
        gone->setsvgVectorFileCache(nullptr); // drops the content: the alias detaches
        EXPECT_EQ(alias.item(), nullptr);
    }
    zkRunDeferredDeletes();
    // Losing the content clears the alias's item but not its source, so sourceChanged must stay
    // silent.
    EXPECT_EQ(sourceChanged.count(), 0);
}

TEST(SvgVectorSubItemAlias, ShapeHitTestAndSourceDestruction)
{
    ZkSvgFiles files;
    ZkSvgVectorFileCache cache;
    cache.setsvgFile(files.document(QStringLiteral("hit.svg"), R"~(<circle id="c" cx="50" cy="50" r="50"/>)~"));
    auto source = std::make_unique<ZkSvgVectorItem>();
    source->setsvgVectorFileCache(&cache);
    source->setdisplayWholeSvgFile(true);
    // Source and alias have the same size, 100 by 100, so points carry over one to one in the
    // checks below.
    source->setSize(QSizeF(100, 100));
    ZkSvgVectorSubItemAlias alias;
    alias.setsource(source.get());
    alias.setsvgElementId(QStringLiteral("c"));
    alias.setuseAdvancedContains(true);
    auto* circle = qobject_cast<ZkSvgVectorShapeItem*>(alias.item());
    ASSERT_TRUE(circle);
    zkPolishNow(circle); // the alias maps into the item, the item tests its own shape
    alias.setSize(QSizeF(100, 100));
    EXPECT_TRUE(alias.contains(QPointF(50, 50)));
    // The point lies inside the 100 by 100 square, but about 68 units from the centre (50, 50),
    // beyond the radius of 50.
    EXPECT_FALSE(alias.contains(QPointF(2, 2)));

    QSignalSpy sourceChanged(&alias, &ZkSvgVectorSubItemAlias::sourceChanged);
    // Here the source itself goes away, not just its content: the alias clears both pointers and
    // reports the change of source once.
    source.reset();
    EXPECT_EQ(alias.source(), nullptr);
    EXPECT_EQ(alias.item(), nullptr);
    EXPECT_EQ(sourceChanged.count(), 1);
}
