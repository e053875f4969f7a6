// Layer style: defaults, chains, pinning, resets, reference loss and cycle refusal.
#include "styles/SketchLayerStyle.h"

#include <QSignalSpy>
#include <gtest/gtest.h>
#include <memory>

// Checks how a style finds the value of each property: a value written on the style itself pins
// it, an unpinned property is read from the referenced style, and the built-in default comes last.
// The tests build short chains of stack objects, write at one end, then read values and count
// signals at the other. Changes travel from the referenced style to the styles that point at it,
// while lookups go the opposite way. Spies are created just before the step under test, so that
// earlier set-up does not count.
TEST(SketchLayerStyle, DefaultsWithoutChain)
{
    SketchLayerStyle s;
    EXPECT_DOUBLE_EQ(s.opacity(), 1.0);
    EXPECT_EQ(s.borderPosition(), SketchBorderPosition::Inside);
    EXPECT_EQ(s.borderColor(), QColor(Qt::black));
    EXPECT_DOUBLE_EQ(s.borderOpacity(), 1.0);
    EXPECT_DOUBLE_EQ(s.borderWidth(), 1.0);
    EXPECT_EQ(s.borderLineCap(), Qt::FlatCap);
    EXPECT_EQ(s.borderLineJoin(), Qt::SvgMiterJoin);
    EXPECT_DOUBLE_EQ(s.borderMiterLimit(), 4.0);
    EXPECT_TRUE(s.borderDashPattern().isEmpty());
    EXPECT_EQ(s.fillColor(), QColor(Qt::white));
    EXPECT_DOUBLE_EQ(s.fillOpacity(), 1.0);
    EXPECT_EQ(s.fillRule(), Qt::OddEvenFill);
}

TEST(SketchLayerStyle, SettersClampAndIgnoreEqualValues)
{
    // Pointers to setter and getter let one loop cover several properties. Opacities are held to
    // 0..1, while the width and miter rows show only a lower bound of 0: -2.0 becomes 0.0, but 2.5
    // stays 2.5.
    struct Case { void (SketchLayerStyle::*set)(double); double (SketchLayerStyle::*get)() const; double in, out; };
    const Case cases[] = {
        {&SketchLayerStyle::setopacity, &SketchLayerStyle::opacity, 1.5, 1.0},
        {&SketchLayerStyle::setopacity, &SketchLayerStyle::opacity, -0.5, 0.0},
        {&SketchLayerStyle::setborderOpacity, &SketchLayerStyle::borderOpacity, 2.0, 1.0},
        {&SketchLayerStyle::setfillOpacity, &SketchLayerStyle::fillOpacity, -1.0, 0.0},
        {&SketchLayerStyle::setborderWidth, &SketchLayerStyle::borderWidth, -2.0, 0.0},
        {&SketchLayerStyle::setborderMiterLimit, &SketchLayerStyle::borderMiterLimit, -1.0, 0.0},
        {&SketchLayerStyle::setborderWidth, &SketchLayerStyle::borderWidth, 2.5, 2.5},
    };
    for (const Case& c : cases) {
        SketchLayerStyle s;
        (s.*c.set)(c.in);
        EXPECT_DOUBLE_EQ((s.*c.get)(), c.out) << c.in;
    }

    // Writing the inherited value pins it once; writing it again emits nothing.
    SketchLayerStyle s;
    QSignalSpy spy(&s, &SketchLayerStyle::borderWidthChanged);
    s.setborderWidth(1.0);
    // The two doubles differ, so an exact comparison would emit again and give a count of 2.
    s.setborderWidth(1.0 + 1e-14);
    EXPECT_EQ(spy.count(), 1);
    EXPECT_TRUE(s.isPinned(SketchLayerStyle::BorderWidth));
}

TEST(SketchLayerStyle, ChainPinningAndReset)
{
    SketchLayerStyle a, b;
    a.setborderWidth(3);
    b.setlayerStyle(&a);
    EXPECT_DOUBLE_EQ(b.borderWidth(), 3);

    // The value equals the inherited 3, so only the pin is new. Without it b would read 5 after
    // the next write to a.
    b.setborderWidth(3);
    QSignalSpy spy(&b, &SketchLayerStyle::borderWidthChanged);
    a.setborderWidth(5);
    EXPECT_DOUBLE_EQ(b.borderWidth(), 3);
    EXPECT_EQ(spy.count(), 1); // forwarded although pinned

    b.resetborderWidth();
    EXPECT_DOUBLE_EQ(b.borderWidth(), 5);
    EXPECT_EQ(spy.count(), 2);
}

TEST(SketchLayerStyle, DestroyedReferenceFallsBackToDefaults)
{
    // Held on the heap so that it can be destroyed while b and c still live.
    auto a = std::make_unique<SketchLayerStyle>();
    SketchLayerStyle b, c;
    a->setfillColor(Qt::red);
    b.setlayerStyle(a.get());
    c.setlayerStyle(&b);
    EXPECT_EQ(c.fillColor(), QColor(Qt::red));

    QSignalSpy bFill(&b, &SketchLayerStyle::fillColorChanged);
    QSignalSpy cFill(&c, &SketchLayerStyle::fillColorChanged);
    QSignalSpy bRef(&b, &SketchLayerStyle::layerStyleChanged);
    a.reset();
    EXPECT_EQ(b.layerStyle(), nullptr);
    EXPECT_EQ(b.fillColor(), QColor(Qt::white));
    EXPECT_EQ(c.fillColor(), QColor(Qt::white));
    EXPECT_EQ(bRef.count(), 1);
    EXPECT_GE(bFill.count(), 1);
    EXPECT_GE(cFill.count(), 1);
}

TEST(SketchLayerStyle, ReassigningAndClearingReference)
{
    SketchLayerStyle a, b;
    b.setopacity(0.5); // pinned: not re-announced
    b.setlayerStyle(&a);
    QSignalSpy ref(&b, &SketchLayerStyle::layerStyleChanged);
    QSignalSpy opacity(&b, &SketchLayerStyle::opacityChanged);
    QSignalSpy fill(&b, &SketchLayerStyle::fillColorChanged);
    b.setlayerStyle(&a);
    EXPECT_EQ(ref.count(), 0);
    b.setlayerStyle(nullptr);
    EXPECT_EQ(ref.count(), 1);
    EXPECT_EQ(opacity.count(), 0);
    // The fill is white before and after, yet it is announced once: losing the reference announces
    // an unpinned property without comparing values.
    EXPECT_EQ(fill.count(), 1);
    // No forwarding after the reference is gone.
    a.setfillColor(Qt::blue);
    EXPECT_EQ(fill.count(), 1);
}

TEST(SketchLayerStyle, ResetBindingsUnpinsEverythingBothWays)
{
    SketchLayerStyle a, b;
    a.setfillColor(Qt::green);
    b.setlayerStyle(&a);
    b.setfillColor(Qt::red);
    b.setborderWidth(7);
    // Both true and false must trigger the reset, so the property acts as a command whichever
    // value is written.
    for (bool value : {true, false}) {
        QSignalSpy any(&b, &SketchLayerStyle::fillRuleChanged);
        QSignalSpy reset(&b, &SketchLayerStyle::resetBindingsChanged);
        QList<int> order;
        QObject::connect(&b, &SketchLayerStyle::opacityChanged, [&] { order << 0; });
        QObject::connect(&b, &SketchLayerStyle::fillRuleChanged, [&] { order << 11; });
        QObject::connect(&b, &SketchLayerStyle::resetBindingsChanged, [&] { order << 99; });
        b.setresetBindings(value);
        // Opacity comes first, the fill rule after it and the reset's own signal last, each once;
        // a listener to that last signal thus finds the properties already announced.
        EXPECT_EQ(order, (QList<int>{0, 11, 99}));
        EXPECT_EQ(b.fillColor(), QColor(Qt::green));
        EXPECT_DOUBLE_EQ(b.borderWidth(), 1);
        // Pins the fill again, so that the second pass has something to undo.
        b.setfillColor(Qt::red);
        // The lambdas hold a reference to this pass's list, so they must be gone before the list
        // leaves scope.
        QObject::disconnect(&b, nullptr, nullptr, nullptr);
        b.setlayerStyle(nullptr);
        b.setlayerStyle(&a);
    }
}

TEST(SketchLayerStyle, CycleIsRefused)
{
    SketchLayerStyle a, b, c;
    b.setlayerStyle(&a);
    c.setlayerStyle(&b);
    struct Case { SketchLayerStyle* style; SketchLayerStyle* ref; };
    // Tries loops of one, two and three styles: a to a, a to b to a, and a to c to b to a.
    for (const Case& k : {Case{&a, &a}, Case{&a, &b}, Case{&a, &c}}) {
        QSignalSpy spy(k.style, &SketchLayerStyle::layerStyleChanged);
        k.style->setlayerStyle(k.ref);
        EXPECT_EQ(k.style->layerStyle(), nullptr);
        EXPECT_EQ(spy.count(), 0);
    }
    // Lookup and forwarding still terminate.
    a.setopacity(0.25);
    EXPECT_DOUBLE_EQ(c.opacity(), 0.25);
}
