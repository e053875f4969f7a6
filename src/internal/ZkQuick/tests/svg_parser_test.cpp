/*
 * Feeds SVG text to the parser, mostly from memory, and checks the models it builds: tree and
 * ownership, ids, text spans, gradients, inherited attributes, lengths, fonts and refused
 * documents. Parsing is complete once the parser is constructed, so a test that counts parse
 * warnings creates its log capture first. Elements are then fetched by id and cast to the expected
 * model type. Models given up by the parser are deleted later, and the tests run the pending
 * deletes before they look at what is left.
 */
#include <gtest/gtest.h>

#include <QPointer>

#include "ZkQuickTestSupport.h"
#include "ZkSvgTestSupport.h"
#include "graphics/svg/ZkSimpleSvgParser.h"
#include "graphics/svg/ZkSvgUtils.h"

namespace {

using Parser = ZkMemorySvgParser;

// The body becomes the content of an svg root element, so element counts include that root. The
// second argument adds attributes to the root itself.
QByteArray doc(const QByteArray& body, const QByteArray& rootAttributes = QByteArray())
{
    return ZkSvgFiles::wrap(body, rootAttributes);
}

template <typename T>
T* element(const ZkSimpleSvgParser& parser, const char* id)
{
    // Null means either that no element has this id or that its model is of another type, so
    // asserting the result checks both.
    return qobject_cast<T*>(parser.getSvgElement(QString::fromUtf8(id)));
}

} // namespace

TEST(SvgParser, DocumentStructure)
{
    {
        Parser p(doc(R"~(<svg id="inner"><rect id="r"/></svg><g id="g"><title>caption</title><rect id="s"/></g>)~"));
        ASSERT_TRUE(p.ok);
        ZkSimpleSvgRootModel* root = p.svgRoot();
        ASSERT_TRUE(root);
        // Reached through its child, because the nested svg can not be found by its own id.
        auto* inner = p.svgElementsById().value(QStringLiteral("r"))->parentItemModel();
        ASSERT_TRUE(inner);
        // True for a nested svg too, so isRoot does not single out the outermost one; svgRoot
        // does.
        EXPECT_TRUE(inner->isRoot());
        EXPECT_EQ(inner->parentItemModel(), root);          // the nested svg is a child of the root
        EXPECT_TRUE(inner->id().isEmpty());                 // an svg element never keeps its id
        EXPECT_EQ(element<ZkSimpleSvgItemModel>(p, "s")->parentItemModel(), element<ZkSimpleSvgItemModel>(p, "g"));
        EXPECT_EQ(p.svgElementsCount(), 5);                 // two roots, a group, two rectangles
    }
    {
        // clip paths and masks are skipped whole, gradients included; the first nested end tag ends it
        Parser p(doc(R"~(<clipPath><rect id="hidden"/><linearGradient id="lg"><stop stop-color="red"/></linearGradient></clipPath>
                        <clipPath><clipPath><rect id="m1"/></clipPath><rect id="m2"/></clipPath><mask><rect id="m3"/></mask>
                        <rect id="shown" fill="url(#lg)"/>)~"));
        EXPECT_FALSE(p.containsSvgElement(QStringLiteral("hidden")));
        EXPECT_FALSE(p.containsSvgElement(QStringLiteral("m1")));
        EXPECT_TRUE(p.containsSvgElement(QStringLiteral("m2"))); // the inner clipPath ended the skipping
        EXPECT_FALSE(p.containsSvgElement(QStringLiteral("m3")));
        // The gradient was skipped along with its clip path, so the reference leads nowhere and
        // the fill is black.
        EXPECT_EQ(element<ZkSimpleSvgItemModel>(p, "shown")->fill(), QColor(Qt::black));
    }
    {
        // unknown elements are transparent: their content belongs to the enclosing element
        Parser p(doc(R"~(<g id="g"><a href="x"><rect id="r"/></a></g>)~"));
        EXPECT_EQ(element<ZkSimpleSvgItemModel>(p, "r")->parentItemModel(), element<ZkSimpleSvgItemModel>(p, "g"));
    }
}

TEST(SvgParser, ModelsOutsideTheRootAreOwnedAndFreed)
{
    // Declared outside the block to outlive the parser: a QPointer turns null when its object is
    // deleted, which is what the end of the test looks for.
    QPointer<ZkSimpleSvgItemModel> before;
    QPointer<ZkSimpleSvgItemModel> after;
    QPointer<ZkSimpleSvgItemModel> inside;
    {
        // The document element is not an svg here, so "before" and "after" have no root model to
        // belong to.
        Parser p(R"~(<doc xmlns="http://www.w3.org/2000/svg"><rect id="before"/><svg><rect id="inside"/></svg><g id="after"><rect/></g></doc>)~");
        ASSERT_TRUE(p.ok);
        before = p.getSvgElement(QStringLiteral("before"));
        after = p.getSvgElement(QStringLiteral("after"));
        inside = p.getSvgElement(QStringLiteral("inside"));
        ASSERT_TRUE(before && after && inside);
        // Without a QObject parent nothing but the parser can free these models.
        EXPECT_EQ(before->parent(), nullptr);
        EXPECT_EQ(after->parent(), nullptr);
        EXPECT_EQ(inside->parentItemModel(), p.svgRoot());
    }
    // The deletes are only posted when the parser goes, so the pointers are cleared after this
    // call.
    zkRunDeferredDeletes();
    EXPECT_FALSE(before);
    EXPECT_FALSE(after);
    EXPECT_FALSE(inside);
}

TEST(SvgParser, TextAndSpans)
{
    Parser p(doc(R"~(<g id="g">
        <text id="one" x="1" y="2"><tspan x="5" y="6" font-size="20">  lone
           span </tspan></text>
        <text id="two" font-weight="bold">a<tspan>b</tspan><tspan font-style="italic">c</tspan></text>
        <tspan id="stray">free</tspan></g>)~"));
    ASSERT_TRUE(p.ok);
    auto* one = element<ZkSimpleSvgTextModel>(p, "one");
    ASSERT_TRUE(one);
    // A text with no words of its own and a single span takes over the content, position and font
    // of that span: x is 5 and not 1. White space, the line break included, shrinks to single
    // blanks.
    EXPECT_EQ(one->text(), QStringLiteral("lone span"));
    EXPECT_EQ(one->x(), 5);
    EXPECT_EQ(one->font().pixelSize(), 20);
    auto* group = element<ZkSimpleSvgItemModel>(p, "g");
    int texts = 0;
    // Has to come before the children are counted, or the folded span would be a sixth text.
    zkRunDeferredDeletes(); // the folded span is released
    for (QObject* child : group->children())
        texts += qobject_cast<ZkSimpleSvgTextModel*>(child) ? 1 : 0;
    EXPECT_EQ(texts, 5); // one, two and its two spans, the stray span
    auto* two = element<ZkSimpleSvgTextModel>(p, "two");
    // With words of its own a text keeps them, and its spans b and c become separate models beside
    // it in the group, not below it.
    EXPECT_EQ(two->text(), QStringLiteral("a"));
    QList<ZkSimpleSvgTextModel*> spans;
    for (QObject* child : group->children()) {
        auto* t = qobject_cast<ZkSimpleSvgTextModel*>(child);
        // Spans have no id, which sets them apart from "one" and "two"; the stray one has none
        // either and is left out by its content.
        if (t && t->id().isEmpty() && t->text() != QLatin1String("free"))
            spans.append(t);
    }
    ASSERT_EQ(spans.size(), 2);
    EXPECT_EQ(spans[0]->font().weight(), QFont::Bold); // a span starts from its text's font
    EXPECT_EQ(spans[1]->font().style(), QFont::StyleItalic);
    EXPECT_FALSE(p.containsSvgElement(QStringLiteral("stray"))); // a span's own id is ignored
}

TEST(SvgParser, IdsAndIllustratorDuplicates)
{
    // Both orders are tried because an exact id must win over a numbered duplicate, whichever
    // comes first in the document.
    for (const char* body : {R"~(<rect id="a"/><rect id="a_1_"/>)~", R"~(<rect id="a_1_"/><rect id="a"/>)~"}) {
        Parser p(doc(body));
        EXPECT_EQ(p.getSvgElement(QStringLiteral("a"))->id(), QStringLiteral("a")) << body;
        // Only a_1_ counts as a duplicate, not the exact match.
        EXPECT_EQ(p.numberOfDuplicatesForSvgElement(QStringLiteral("a")), 1) << body;
        EXPECT_EQ(p.svgElementsIDs(), (QSet<QString>{QStringLiteral("a"), QStringLiteral("a_1_")})) << body;
    }
    {
        Parser p(doc(R"~(<rect id="a_3_"/>)~"));
        // With no exact match the lookup falls back to the duplicate.
        EXPECT_EQ(p.getSvgElement(QStringLiteral("a"))->id(), QStringLiteral("a_3_"));
        // Counts the elements found, not the number in the suffix: one, although the suffix says
        // 3.
        EXPECT_EQ(p.numberOfDuplicatesForSvgElement(QStringLiteral("a")), 1);
        EXPECT_TRUE(p.hasDuplicatesOfSvgElement(QStringLiteral("a")));
        EXPECT_EQ(p.svgElementsIDs(), QSet<QString>{QStringLiteral("a")});
        EXPECT_EQ(p.getSvgElement(QStringLiteral("  ")), p.svgRoot()); // blank id: the root
    }
    {
        Parser p(doc(R"~(<rect/>)~"));
        // This document has a root as well, but the blank id leads to it only when some element
        // has an id.
        EXPECT_EQ(p.getSvgElement(QString()), nullptr); // no ids at all: nothing
    }
    {
        // an element found only through the escaped form Illustrator writes
        Parser p(doc(R"~(<rect id="_x31__layer"/>)~"));
        ZkLogCapture log;
        // An id can not start with a digit or hold a blank: "1" is written "_x31_", by its
        // character code, and the blank as "_", so "1 layer" becomes "_x31__layer".
        EXPECT_TRUE(p.getSvgElement(QStringLiteral("1 layer")));
        EXPECT_EQ(log.count("is an invalid SVG ID", "zkquick.general"), 1);
    }
    {
        // a tilde escaped "_x7F_" (this toolkit's form) or "_x7E_" (its own code, as Illustrator writes it)
        Parser p(doc(R"~(<rect id="a_x7F_b" width="1"/><rect id="c_x7E_d" width="2"/>)~"));
        auto* escaped = element<ZkSimpleSvgRectangleModel>(p, "a~b");
        auto* own = element<ZkSimpleSvgRectangleModel>(p, "c~d");
        ASSERT_TRUE(escaped && own);
        // The differing widths show that each name led to its own element.
        EXPECT_EQ(escaped->width(), 1);
        EXPECT_EQ(own->width(), 2);
    }
}

TEST(SvgParser, GradientsAndUses)
{
    // Created before the parser, since unresolved references are reported during the parse.
    ZkLogCapture log;
    Parser p(doc(R"~(
        <rect id="early" fill="url(#g1)" stroke="url(#g1)"/>
        <rect id="unknown" fill="url(#nothing)"/>
        <linearGradient id="g1"><stop offset="0" stop-color="red"/><stop offset="1" stop-color="blue"/></linearGradient>
        <linearGradient id="back" x1="1" x2="0"><stop stop-color="red"/><stop style="stop-color:blue;stop-opacity:0.5" stop-color="lime"/></linearGradient>
        <linearGradient id="percent" x1="0%" x2="100%"><stop offset="50%" stop-color="red"/><stop stop-color="blue"/></linearGradient>
        <radialGradient id="radial"><stop stop-color="lime"/><stop stop-color="red"/></radialGradient>
        <linearGradient id="empty"/>
        <rect id="back-fill" fill="url(#back)"/><rect id="percent-fill" fill="url(#percent)"/>
        <rect id="radial-fill" fill="url(#radial)"/><rect id="empty-fill" fill="url(#empty)"/>
        <use id="u" xlink:href="#early" x="3"/><use id="lost" xlink:href="#nowhere"/>)~"));
    ASSERT_TRUE(p.ok);
    struct Case {
        const char* id;
        QColor fill;
    };
    // A gradient ends up as one solid colour. That is the first stop for "early", "percent-fill"
    // and "radial-fill". In "back" x1 is greater than x2, so the last stop is taken: blue from the
    // style, which wins over the lime attribute, with opacity 0.5, about 128 of 255. "early"
    // stands before its gradient, so references can not be resolved until later elements are read.
    const Case cases[] = {
        {"early", QColor(Qt::red)},       {"unknown", QColor(Qt::black)},  {"back-fill", QColor(0, 0, 255, 128)},
        {"percent-fill", QColor(Qt::red)}, {"radial-fill", QColor(0, 255, 0)}, {"empty-fill", QColor(Qt::red)},
    };
    for (const Case& c : cases) {
        const QColor fill = p.getSvgElement(QString::fromUtf8(c.id))->fill();
        // QColor::rgb() leaves alpha out, so the colour is compared exactly and the alpha below
        // with a tolerance of 1 for rounding.
        EXPECT_EQ(fill.rgb(), c.fill.rgb()) << c.id;
        EXPECT_NEAR(fill.alpha(), c.fill.alpha(), 1) << c.id;
    }
    EXPECT_EQ(element<ZkSimpleSvgItemModel>(p, "early")->stroke(), QColor(Qt::red));
    // The same object as the lookup returns, not a copy of it.
    EXPECT_EQ(element<ZkSimpleSvgUseModel>(p, "u")->targetItemModel(), p.getSvgElement(QStringLiteral("early")));
    EXPECT_EQ(element<ZkSimpleSvgUseModel>(p, "u")->x(), 3);
    EXPECT_EQ(element<ZkSimpleSvgUseModel>(p, "lost")->targetItemModel(), nullptr);
    // Only "lost" is reported; the fill of "unknown" is not an href and gives no message of this
    // kind.
    EXPECT_EQ(log.count("can not resolve xlink:href", "zkquick.general"), 1);
}

TEST(SvgParser, PresentationAttributesAndInheritance)
{
    Parser p(doc(R"~(
        <circle id="root-child"/>
        <g id="g" fill="red" opacity="0.5" stroke="blue" stroke-width="3" stroke-linejoin="arcs" fill-rule="evenodd"
           transform="translate(5)">
          <circle id="c"/>
          <rect id="own" fill="none" stroke-linecap="square" fill-rule="nonzero" stroke-dasharray="4px, 2"
                stroke-dashoffset="1mm" display="none" opacity="7" fill-opacity="-1"/>
        </g>
        <rect id="misspelt" fill-rule="even-odd" stroke-linejoin="bevel"/>)~",
                 R"~(fill="green")~"));
    ASSERT_TRUE(p.ok);
    auto* rootChild = element<ZkSimpleSvgItemModel>(p, "root-child");
    // The green fill set on the root by the second argument must not show up here.
    EXPECT_EQ(rootChild->fill(), QColor(Qt::black)); // the root passes nothing down
    auto* group = element<ZkSimpleSvgItemModel>(p, "g");
    EXPECT_EQ(group->opacity(), 0.5);
    // Qt has no join style for "arcs"; a round join takes its place.
    EXPECT_EQ(group->strokeLineJoin(), Qt::RoundJoin);
    // With one argument the vertical shift is 0.
    EXPECT_EQ(group->transform(), QTransform::fromTranslate(5, 0));
    auto* circle = element<ZkSimpleSvgItemModel>(p, "c");
    EXPECT_EQ(circle->fill(), QColor(Qt::red));
    EXPECT_EQ(circle->stroke(), QColor(Qt::blue));
    EXPECT_EQ(circle->strokeWidth(), 3);
    EXPECT_EQ(circle->fillRule(), Qt::OddEvenFill);
    EXPECT_EQ(circle->opacity(), 1);                   // opacity, transform and display stay per element
    EXPECT_EQ(circle->transform(), QTransform());
    auto* own = element<ZkSimpleSvgItemModel>(p, "own");
    // "none" is kept as an invalid QColor, which tells it from black and from the red of the
    // group.
    EXPECT_FALSE(own->fill().isValid());
    EXPECT_EQ(own->strokeLineCap(), Qt::SquareCap);
    // The element's own value replaces the evenodd inherited from the group.
    EXPECT_EQ(own->fillRule(), Qt::WindingFill);
    // The comma and the unit are dropped, leaving plain numbers separated by a blank.
    EXPECT_EQ(own->strokeDashArray(), QStringLiteral("4 2"));
    // One millimetre, at 96 pixels to the inch of 25.4 mm.
    EXPECT_NEAR(own->strokeDashOffset(), 96.0 / 25.4, 1e-9);
    EXPECT_FALSE(own->visible());
    // Opacity 7 is lowered to 1, and the fill opacity of -1 is raised to 0.
    EXPECT_EQ(own->opacity(), 1);
    EXPECT_EQ(own->fillOpacity(), 0);
    auto* misspelt = element<ZkSimpleSvgItemModel>(p, "misspelt");
    // This element lies outside the group, so the rule comes from its own hyphenated value and not
    // by inheritance.
    EXPECT_EQ(misspelt->fillRule(), Qt::OddEvenFill);
    EXPECT_EQ(misspelt->strokeLineJoin(), Qt::BevelJoin);
}

TEST(SvgParser, LengthsInCssUnits)
{
    struct Case {
        const char* text;
        double px;
    };
    // An inch is 96 pixels, and 2.54cm, 25.4mm, 72pt and 6pc are all one inch. An em counts as 16
    // pixels, so 2em is 32. Percentages, words and empty text give 0. In "1e1px" the e belongs to
    // the exponent, and the result is 10.
    const Case cases[] = {
        {"10", 10},       {"10px", 10},   {" 2.5 ", 2.5}, {"1in", 96},    {"2.54cm", 96}, {"25.4mm", 96},
        {"72pt", 96},     {"6pc", 96},    {"2em", 32},    {"50%", 0},     {"abc", 0},     {"", 0},
        {"1e1px", 10},    {"-3mm", -3 * 96 / 25.4},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Parser::_parseLength(QString::fromUtf8(c.text)), c.px, 1e-9) << c.text;

    // The same conversions, now through the attributes of several element types, since each type
    // reads its own.
    Parser p(doc(R"~(<rect id="r" x="1in" y="10px" width="2.54cm" height="5mm" stroke-width="2px"/>
                    <circle id="c" cx="1pc" cy="2em" r="3pt"/>
                    <line id="l" x1="1px" y1="2px" x2="3px" y2="4px"/>
                    <text id="t" x="1in" font-size="1.5em">x</text>)~"));
    auto* rect = element<ZkSimpleSvgRectangleModel>(p, "r");
    EXPECT_EQ(rect->x(), 96);
    EXPECT_EQ(rect->y(), 10);
    EXPECT_NEAR(rect->width(), 96, 1e-9);
    EXPECT_NEAR(rect->height(), 5 * 96 / 25.4, 1e-9);
    EXPECT_EQ(rect->strokeWidth(), 2);
    auto* circle = element<ZkSimpleSvgCircleModel>(p, "c");
    // 1pc is 16, 2em is 2 * 16 = 32, and 3pt is 3 * 96 / 72 = 4.
    EXPECT_EQ(circle->centerX(), 16);
    EXPECT_EQ(circle->centerY(), 32);
    EXPECT_EQ(circle->radius(), 4);
    EXPECT_EQ(element<ZkSimpleSvgLineModel>(p, "l")->y2(), 4);
    auto* text = element<ZkSimpleSvgTextModel>(p, "t");
    EXPECT_EQ(text->x(), 96);
    // 1.5 * 16: the em of a font size uses the same fixed 16 pixels.
    EXPECT_EQ(text->font().pixelSize(), 24);
}

TEST(SvgParser, RootSizeAndViewBox)
{
    struct Case {
        const char* attributes;
        QRectF viewBox;
    };
    // An absolute width and height win over the viewBox, even over its origin: 30 by 20 with "5 5
    // 100 100" gives (0, 0, 30, 20). The viewBox is used when the size is absent or in percent.
    // With neither, or with three numbers in place of four, the rectangle is empty.
    const Case cases[] = {
        {R"~(width="10mm" height="5mm")~", QRectF(0, 0, 10 * 96 / 25.4, 5 * 96 / 25.4)},
        {R"~(width="2in" height="1in")~", QRectF(0, 0, 192, 96)},
        {R"~(width="30" height="20" viewBox="5 5 100 100")~", QRectF(0, 0, 30, 20)},
        {R"~(viewBox="5,6 100 50")~", QRectF(5, 6, 100, 50)},
        {R"~(width="100%" height="100%" viewBox="0 0 64 32")~", QRectF(0, 0, 64, 32)},
        {R"~(width="100%" height="100%")~", QRectF()},
        {R"~(viewBox="1 2 3")~", QRectF()},
    };
    for (const Case& c : cases) {
        Parser p(doc("<rect/>", c.attributes));
        ASSERT_TRUE(p.svgRoot()) << c.attributes;
        const QRectF box = p.svgRoot()->viewBox();
        EXPECT_NEAR(box.x(), c.viewBox.x(), 1e-9) << c.attributes;
        EXPECT_NEAR(box.width(), c.viewBox.width(), 1e-9) << c.attributes;
        EXPECT_NEAR(box.height(), c.viewBox.height(), 1e-9) << c.attributes;
    }
}

TEST(SvgParser, Fonts)
{
    // In place before the parse because the font warnings counted below are logged while the texts
    // are read.
    ZkLogCapture log;
    Parser p(doc(R"~(
        <text id="last" font-family="PTSans-Bold, PT Sans">a</text>
        <text id="suffix" font-family="'PTSans-Bold'">b</text>
        <text id="suffix-again" font-family="PTSans-Bold">c</text>
        <text id="w450" font-weight="450">d</text>
        <text id="bolder" font-weight="bolder" font-style="oblique">e</text>
        <text id="pt" font-size="12pt" text-decoration="underline">f</text>
        <text id="px" font-size="12px" text-decoration="underline line-through">g</text>
        <text id="plain" font-size="12" font-weight="300">h</text>
        <text id="huge" font-size="1e30">h</text>
        <text id="huge-pt" font-size="1e30pt">h</text>
        <text id="over" font-size="70000px">h</text>
        <text id="negative" font-size="-1e30">h</text>
        <text id="unknown1" font-family="NoSuchFamilyAnywhere">i</text>
        <text id="unknown2" font-family="NoSuchFamilyAnywhere">j</text>)~"));
    ASSERT_TRUE(p.ok);
    auto font = [&](const char* id) { return element<ZkSimpleSvgTextModel>(p, id)->font(); };
    // Of the two names the second is used, and the weight stays normal: the "-Bold" of the first
    // name has no effect then.
    EXPECT_EQ(font("last").family(), QStringLiteral("PT Sans"));
    EXPECT_EQ(font("last").weight(), QFont::Normal);
    // The quotes are removed and the name is split: "PTSans" finds "PT Sans", and the "-Bold"
    // ending becomes the weight.
    EXPECT_EQ(font("suffix").family(), QStringLiteral("PT Sans"));
    EXPECT_EQ(font("suffix").weight(), QFont::Bold);
    EXPECT_EQ(font("suffix-again").weight(), QFont::Bold); // from the font cache
    EXPECT_EQ(font("w450").weight(), ZkSimpleSvgParser::DEFAULT_FONT.weight());
    // The unknown weight "bolder" does not keep the style of the same element from being applied.
    EXPECT_EQ(font("bolder").style(), QFont::StyleOblique);
    // One message each for 450 and "bolder".
    EXPECT_EQ(log.count("warning: unknown font-weight value - ", "zkquick.general"), 2);
    // A size in points stays a point size in the QFont, while px and plain numbers set the pixel
    // size. Code that reads these fonts has to expect either.
    EXPECT_EQ(font("pt").pointSizeF(), 12);
    EXPECT_TRUE(font("pt").underline());
    EXPECT_EQ(font("px").pixelSize(), 12);
    EXPECT_FALSE(font("px").underline());
    EXPECT_EQ(font("plain").pixelSize(), 12);
    // The CSS weight 300 is Qt's Light.
    EXPECT_EQ(font("plain").weight(), QFont::Light);
    // sizes beyond what Qt draws are lowered to its largest, with a warning each
    EXPECT_EQ(font("huge").pixelSize(), ZkSimpleSvgParser::MAXIMUM_FONT_PIXEL_SIZE);
    // The limit holds in pixels and is converted for point sizes: 65535 * 72 / 96 = 49151.25.
    EXPECT_EQ(font("huge-pt").pointSizeF(), ZkSimpleSvgParser::MAXIMUM_FONT_PIXEL_SIZE * 72.0 / 96.0);
    EXPECT_EQ(font("over").pixelSize(), ZkSimpleSvgParser::MAXIMUM_FONT_PIXEL_SIZE);
    // A negative size is not lowered but replaced by the default one.
    EXPECT_EQ(font("negative").pointSizeF(), ZkSimpleSvgParser::DEFAULT_FONT.pointSizeF());
    // The three are "huge", "huge-pt" and "over"; "negative" gives no such message.
    EXPECT_EQ(log.count({"warning: font-size", "is lowered to 65535 pixels"}, "zkquick.general"), 3);
    // a family found nowhere keeps the name asked for (not its split form)
    EXPECT_EQ(font("unknown1").family(), QStringLiteral("NoSuchFamilyAnywhere"));
    EXPECT_EQ(log.count({"failed to find a font exactly matching", "NoSuchFamilyAnywhere"}), 1); // once per parse
}

TEST(SvgParser, ElementGeometry)
{
    Parser p(doc(R"~(<use id="u" xlink:href="# target " x="1" y="2" width="3" height="4"/><use id="short" xlink:href="#"/>
                    <use id="plain" href="#u"/>
                    <image id="i" x="1" y="2" width="3" height="4" xlink:href="pic.png"/>
                    <ellipse id="e" cx="1" cy="2" rx="3" ry="4"/><rect id="r" rx="5" ry="5" width="1" height="1"/>
                    <path id="p" d="M0 0 L1 1"/><polyline id="pl" points="1,2 3,4"/><polygon id="pg" points="1,2 3,4 5,0"/>)~"));
    auto* use = element<ZkSimpleSvgUseModel>(p, "u");
    // The leading # and the blanks around the name are removed, so the target can be looked up by
    // its plain id.
    EXPECT_EQ(use->href(), QStringLiteral("target"));
    // QRectF serves only to compare four numbers at once; further down it holds a centre and two
    // radii.
    EXPECT_EQ(QRectF(use->x(), use->y(), use->width(), use->height()), QRectF(1, 2, 3, 4));
    // A lone # names no target and gives an empty href.
    EXPECT_EQ(element<ZkSimpleSvgUseModel>(p, "short")->href(), QString());
    EXPECT_EQ(element<ZkSimpleSvgUseModel>(p, "plain")->href(), QString()); // only xlink:href is read
    auto* image = element<ZkSimpleSvgImageModel>(p, "i");
    EXPECT_EQ(image->source(), QUrl(QStringLiteral("pic.png")));
    EXPECT_EQ(image->bounds(), QRectF(1, 2, 3, 4));
    // 1 + 3 / 2 and 2 + 4 / 2.
    EXPECT_EQ(image->center(), QPointF(2.5, 4));
    auto* ellipse = element<ZkSimpleSvgEllipseModel>(p, "e");
    EXPECT_EQ(QRectF(ellipse->centerX(), ellipse->centerY(), ellipse->radiusX(), ellipse->radiusY()), QRectF(1, 2, 3, 4));
    EXPECT_EQ(element<ZkSimpleSvgRectangleModel>(p, "r")->radiusX(), 0); // corner radii are not read
    EXPECT_EQ(element<ZkSimpleSvgPathModel>(p, "p")->path(), QStringLiteral("M0 0 L1 1"));
    // Both elements share one model type, and closed is what tells a polygon from a polyline.
    EXPECT_FALSE(element<ZkSimpleSvgPolylineModel>(p, "pl")->closed());
    EXPECT_TRUE(element<ZkSimpleSvgPolylineModel>(p, "pg")->closed());
    EXPECT_EQ(element<ZkSimpleSvgPolylineModel>(p, "pg")->points(), QStringLiteral("1,2 3,4 5,0"));
}

// Malformed and hostile documents: every one ends with a warning and nothing of the document.
TEST(SvgParser, MalformedAndHostileFilesFailClearly)
{
    // Well-formed XML, so the depth limit is the only thing that can stop it; the 10,000 levels
    // are far above 256.
    QByteArray deep = "<svg xmlns=\"http://www.w3.org/2000/svg\">";
    for (int i = 0; i < 10000; ++i)
        deep += "<g>";
    deep += "<rect/>";
    for (int i = 0; i < 10000; ++i)
        deep += "</g>";
    deep += "</svg>";
    QByteArray many = "<svg xmlns=\"http://www.w3.org/2000/svg\">";
    // As many rectangles as the limit allows; the svg root is counted too and takes the total one
    // above it.
    for (int i = 0; i < ZkSimpleSvgParser::MAXIMUM_ELEMENT_COUNT; ++i)
        many += "<rect/>";
    many += "</svg>";
    // Each entity repeats the one before ten times. From the 10 characters of a, the text would
    // grow to 10,000,000 characters at g, out of a document of a few hundred bytes.
    const QByteArray entities = R"~(<?xml version="1.0"?><!DOCTYPE svg [<!ENTITY a "aaaaaaaaaa">
        <!ENTITY b "&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;"><!ENTITY c "&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;">
        <!ENTITY d "&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;"><!ENTITY e "&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;">
        <!ENTITY f "&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;"><!ENTITY g "&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;">]>
        <svg xmlns="http://www.w3.org/2000/svg"><text id="t">&g;</text></svg>)~";
    struct Case {
        const char* name;
        QByteArray document;
        // Text the warning must contain. It is empty where the test does not depend on the
        // wording, and then only the common "parsing failed" part is checked.
        const char* reason;
    };
    const Case cases[] = {
        {"empty", QByteArray(), ""},
        {"not XML", "this is not XML", ""},
        {"truncated", doc(R"~(<g id="g"><rect width="10" height="10"/></g>)~").left(40), ""},
        {"unbalanced", R"~(<svg xmlns="http://www.w3.org/2000/svg"><g></svg>)~", ""},
        {"10,000 nested groups", deep, "nested deeper than 256 levels"},
        {"too many elements", many, "more than 100000 elements"},
        {"entity expansion", entities, ""},
    };
    for (const Case& c : cases) {
        ZkLogCapture log;
        Parser p(c.document);
        EXPECT_FALSE(p.ok) << c.name;
        // A failure part way through also discards what was built up to then: no root, no ids and
        // a count of 0, so callers never meet half a document.
        EXPECT_EQ(p.svgRoot(), nullptr) << c.name;
        EXPECT_EQ(p.getSvgElement(QStringLiteral("g")), nullptr) << c.name;
        EXPECT_TRUE(p.svgElementsIDs().isEmpty()) << c.name;
        EXPECT_EQ(p.svgElementsCount(), 0) << c.name;
        // Both pieces must stand in the same message, and there must be exactly one such message
        // per document.
        EXPECT_EQ(log.count({": parsing failed -", c.reason}, "zkquick.general"), 1) << c.name;
        // Frees what a case left behind before the next starts, so the models of the large
        // documents do not pile up.
        zkRunDeferredDeletes();
    }
}

TEST(SvgParser, FilesByUrl)
{
    ZkSvgFiles files;
    const QUrl good = files.document(QStringLiteral("good.svg"), R"~(<rect id="r" width="4" height="2"/>)~");
    {
        // The plain parser type is used here, to go through the reading of a URL that the
        // in-memory parser does not need.
        ZkSimpleSvgParser p(good);
        EXPECT_TRUE(p.svgRoot());
        EXPECT_TRUE(p.containsSvgElement(QStringLiteral("r")));
    }
    struct Case {
        const char* name;
        QUrl url;
        const char* message;
    };
    // A file just above the size limit is refused before it is read.
    QFile big(files.path(QStringLiteral("big.svg")));
    // The file must be open for writing before resize can set its length. No content has to be
    // written, as the size alone decides.
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    ASSERT_TRUE(big.resize(50 * 1024 * 1024));
    big.close();
    // One case for each stage at which loading can stop: an unclosed bracket makes the URL
    // invalid, a file that was never created can not be opened, and the big one exists but is
    // refused for its size.
    const Case cases[] = {
        {"invalid URL", QUrl(QStringLiteral("http://[::1")), "warning: invalid URL"},
        {"missing file", QUrl::fromLocalFile(files.path(QStringLiteral("none.svg"))), "warning: can not open"},
        {"50 MB file", QUrl::fromLocalFile(files.path(QStringLiteral("big.svg"))), "is larger than the limit"},
    };
    for (const Case& c : cases) {
        ZkLogCapture log;
        ZkSimpleSvgParser p(c.url);
        EXPECT_EQ(p.svgRoot(), nullptr) << c.name;
        // Exactly one message, so a failure at one stage is not reported again by a later one.
        EXPECT_EQ(log.count(c.message, "zkquick.general"), 1) << c.name;
    }
}
