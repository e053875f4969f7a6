// Text style chains and text metrics elision.
#include "styles/SketchTextStyle.h"

#include <QSignalSpy>
#include <QTextOption>
#include <gtest/gtest.h>
#include <memory>

TEST(SketchTextStyle, ChainReadsResetsAndForwards)
{
    SketchTextStyle a, b, c;
    a.setcolor(Qt::red);
    b.settextStyle(&a);
    c.settextStyle(&b);
    // An own value on c hides the inherited one for c alone; b is above it in the chain and still
    // reads the default of 1.
    c.setopacity(0.5);
    EXPECT_EQ(c.color(), QColor(Qt::red));
    EXPECT_DOUBLE_EQ(c.opacity(), 0.5);
    EXPECT_DOUBLE_EQ(b.opacity(), 1.0);

    QSignalSpy bColor(&b, &SketchTextStyle::colorChanged);
    QSignalSpy cColor(&c, &SketchTextStyle::colorChanged);
    // The change at the top has to pass through b to reach c, and each of them must report it
    // once.
    a.setcolor(Qt::blue);
    EXPECT_EQ(bColor.count(), 1);
    EXPECT_EQ(cColor.count(), 1);
    // After the reset no style in the chain has a colour of its own, so all three read the default
    // black.
    a.resetcolor();
    for (SketchTextStyle* s : {&a, &b, &c})
        EXPECT_EQ(s->color(), QColor(Qt::black));
}

TEST(SketchTextStyle, SettersClampPinAndIgnoreEqual)
{
    SketchTextStyle s;
    s.setopacity(1.5);
    EXPECT_DOUBLE_EQ(s.opacity(), 1.0);
    s.setopacity(-0.2);
    EXPECT_DOUBLE_EQ(s.opacity(), 0.0);

    QSignalSpy spy(&s, &SketchTextStyle::colorChanged);
    // Black is already the default, yet the first call signals, because the value becomes the
    // style's own. The second call finds it set and equal and does nothing, which leaves a count
    // of 1.
    s.setcolor(Qt::black);
    s.setcolor(Qt::black);
    EXPECT_EQ(spy.count(), 1);
}

TEST(SketchTextStyle, ResetBindingsAndBehaviourNotInherited)
{
    SketchTextStyle parent, child;
    parent.settextBehaviour(SketchTextBehaviour::FixedSize);
    parent.setlineHeight(2.0);
    child.settextStyle(&parent);
    // Text behaviour is read from the style itself, so the parent's FixedSize does not show in the
    // child, although its line height does.
    EXPECT_EQ(child.textBehaviour(), SketchTextBehaviour::AutoWidth);
    child.setlineHeight(3.0);
    child.sethorizontalAlignment(Qt::AlignRight);
    // Both values are tried because any change of the flag triggers the reset, whichever way it
    // goes.
    for (bool value : {true, false}) {
        QList<QByteArray> order;
        QObject::connect(&child, &SketchTextStyle::opacityChanged, [&] { order << "opacity"; });
        QObject::connect(&child, &SketchTextStyle::lineHeightChanged, [&] { order << "lineHeight"; });
        QObject::connect(&child, &SketchTextStyle::resetBindingsChanged, [&] { order << "reset"; });
        child.setresetBindings(value);
        // The property signals come before the flag's own signal. Opacity is reported although the
        // child never set one, so the signals do not depend on which values were overridden.
        EXPECT_EQ(order, (QList<QByteArray>{"opacity", "lineHeight", "reset"}));
        // Dropping the child's 3.0 uncovers the parent's 2.0, so the reset keeps the parent link.
        // The parent has no alignment of its own, which leaves the default, left.
        EXPECT_DOUBLE_EQ(child.lineHeight(), 2.0);
        EXPECT_EQ(child.horizontalAlignment(), int(Qt::AlignLeft));
        // The lambdas refer to the list of this round, which ends with the loop body. Cutting them
        // here also keeps the next round from recording each signal twice.
        QObject::disconnect(&child, nullptr, nullptr, nullptr);
        child.settextStyle(nullptr);
        child.settextStyle(&parent);
        child.setlineHeight(3.0);
    }
}

TEST(SketchTextStyle, DestroyedParentAndCycleRefusal)
{
    // The parent lives on the heap so that it can be destroyed while the child still refers to it.
    auto parent = std::make_unique<SketchTextStyle>();
    SketchTextStyle child;
    parent->setfont(QFont(QStringLiteral("Serif"), 21));
    child.settextStyle(parent.get());
    EXPECT_EQ(child.font().pointSize(), 21);

    // A parent that would make the child its own ancestor is refused.
    parent->settextStyle(&child);
    EXPECT_EQ(parent->textStyle(), nullptr);
    // A style cannot be its own parent either. The refusal must leave the existing link in place
    // rather than clear it.
    child.settextStyle(&child);
    EXPECT_EQ(child.textStyle(), parent.get());

    QSignalSpy spy(&child, &SketchTextStyle::textStyleChanged);
    // Destroying the parent clears the child's link with a single signal, and the font falls back
    // from size 21 to the default.
    parent.reset();
    EXPECT_EQ(child.textStyle(), nullptr);
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(child.font(), QFont());
}

TEST(SketchTextMetrics, ElisionFollowsWidthAndMode)
{
    SketchTextMetrics m;
    m.settext(QStringLiteral("A fairly long label"));
    m.setelideWidth(10);
    EXPECT_TRUE(m.elidedText().isEmpty()); // nothing before completion
    EXPECT_FALSE(m.truncated());
    // The object is made in C++, where no QML engine reports completion, so the test has to do it.
    m.componentComplete();
    EXPECT_TRUE(m.truncated());
    EXPECT_NE(m.elidedText(), m.text());

    QFontMetricsF fm(m.font());
    QTextOption option;
    option.setUseDesignMetrics(false);
    const double advance = fm.horizontalAdvance(m.text(), option);
    // A width equal to the text's advance is still enough; elision starts below it. The advance is
    // measured without design metrics, so that it can match the width the class compares against.
    m.setelideWidth(advance);
    EXPECT_FALSE(m.truncated());
    EXPECT_EQ(m.elidedText(), m.text());

    QList<QByteArray> order;
    QObject::connect(&m, &SketchTextMetrics::truncatedChanged, [&] { order << "truncated"; });
    QObject::connect(&m, &SketchTextMetrics::elidedTextChanged, [&] { order << "elided"; });
    QObject::connect(&m, &SketchTextMetrics::elideWidthChanged, [&] { order << "width"; });
    // One unit less than the text needs turns elision on. The results are announced before the
    // width, so a handler of the width signal already sees the new text.
    m.setelideWidth(advance - 1);
    EXPECT_EQ(order, (QList<QByteArray>{"truncated", "elided", "width"}));

    m.setelide(Qt::ElideNone);
    // The width is still one unit too small here, so only the mode can be what restores the full
    // text.
    EXPECT_FALSE(m.truncated());
    EXPECT_EQ(m.elidedText(), m.text());
}
