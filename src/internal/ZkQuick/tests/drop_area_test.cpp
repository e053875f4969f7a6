// Drop areas without a window: drag keys with wildcards, the fine-grained match, the event
// objects handed to QML, and the per-area handlers fed with raw drop events.
#include <QCursor>
#include <QDropEvent>
#include <QMimeData>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include "ZkQuickTestSupport.h"
#include "dragndrop/ZkBaseDropArea.h"
#include "dragndrop/ZkDropArea.h"

namespace {

QMimeData* mimeWith(const QStringList& formats)
{
    auto* mime = new QMimeData;
    for (const QString& format : formats)
        mime->setData(format, "x");
    return mime;
}

} // namespace

TEST(DropArea, KeyPatternsWithWildcards)
{
    struct Case {
        const char* name;
        QStringList keys;
        QStringList dragKeys;
        bool match;
    };
    const Case cases[] = {
        {"no keys accept everything", {}, {"anything"}, true},
        {"no keys accept a drag without keys", {}, {}, true},
        {"a drag without keys is refused", {"a"}, {}, false},
        {"identical key", {"app.item"}, {"app.item"}, true},
        {"a dot is a dot", {"app.item"}, {"appXitem"}, false},
        {"prefix needs more characters", {"a*"}, {"a"}, false},
        {"prefix with more characters", {"a*"}, {"ab"}, true},
        {"prefix of a longer key", {"a*"}, {"abc.def"}, true},
        {"other letter", {"a*"}, {"ba"}, false},
        {"any of several keys", {"x", "app.*"}, {"nope", "app.instance"}, true},
        {"case matters", {"App"}, {"app"}, false},
        {"whole key only", {"app"}, {"app.item"}, false},
        {"brackets are plain", {"a(b)"}, {"a(b)"}, true},
    };
    for (const Case& c : cases) {
        ZkBaseDropArea area;
        area.setkeys(c.keys);
        EXPECT_EQ(area.hasMatchingKey(c.dragKeys), c.match) << c.name;
        std::unique_ptr<QMimeData> mime(mimeWith(c.dragKeys));
        EXPECT_EQ(area.hasMatchingKey(mime.get()), c.match) << c.name;
    }
    ZkBaseDropArea area;
    EXPECT_FALSE(area.hasMatchingKey(static_cast<const QMimeData*>(nullptr)));
    QSignalSpy keysChanged(&area, &ZkBaseDropArea::keysChanged);
    area.setkeys({"a", "b"});
    area.setkeys({"a", "b"});
    EXPECT_EQ(keysChanged.count(), 1);
}

TEST(DropArea, FineGrainedMatchIsRefinedPerEvent)
{
    ZkBaseDropArea area;
    area.setkeys({"text/*"});
    std::unique_ptr<QMimeData> plain(mimeWith({"text/plain"}));
    std::unique_ptr<QMimeData> other(mimeWith({"image/png"}));
    int asked = 0;
    bool refuseNext = true;
    QObject::connect(&area, &ZkBaseDropArea::fineGrainedMatch, [&](ZkDropAreaFineGrainedMatchEvent* event) {
        ++asked;
        EXPECT_TRUE(event->accepted());
        EXPECT_TRUE(event->hasMimeData());
        if (refuseNext)
            event->ignore();
        refuseNext = false;
    });
    EXPECT_FALSE(area.fineGrainedHasMatchingKey(plain.get()));
    EXPECT_TRUE(area.fineGrainedHasMatchingKey(plain.get()));
    EXPECT_FALSE(area.fineGrainedHasMatchingKey(other.get())); // key test fails: no signal
    EXPECT_EQ(asked, 2);
}

TEST(DropArea, EventObjects)
{
    std::unique_ptr<QMimeData> mime(mimeWith({"text/plain"}));
    mime->setText(QStringLiteral("hello"));
    QDropEvent raw(QPointF(5, 6), Qt::CopyAction | Qt::MoveAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    raw.setDropAction(Qt::MoveAction);
    raw.setAccepted(true);
    ZkDropAreaEvent event(&raw, QPointF(1, 2));
    EXPECT_EQ(event.supportedActions(), Qt::CopyAction | Qt::MoveAction);
    EXPECT_EQ(event.proposedAction(), Qt::CopyAction);
    EXPECT_EQ(event.action(), Qt::MoveAction);
    EXPECT_TRUE(event.accepted());
    EXPECT_TRUE(event.hasText());
    EXPECT_EQ(event.text(), QStringLiteral("hello"));
    EXPECT_TRUE(event.hasKey(QStringLiteral("text/plain")));
    EXPECT_EQ(event.mimeData(), mime.get());
    EXPECT_EQ(event.position(), QPointF(1, 2));

    QSignalSpy actionChanged(&event, &ZkDropAreaEvent::actionChanged);
    event.accept(QVariant(1.5)); // fractional: the action stays
    EXPECT_EQ(event.action(), Qt::MoveAction);
    event.accept(QVariant(QStringLiteral("1"))); // not a number: the action stays
    EXPECT_EQ(event.action(), Qt::MoveAction);
    event.accept(QVariant(double(Qt::LinkAction)));
    EXPECT_EQ(event.action(), Qt::LinkAction);
    event.resetAction();
    EXPECT_EQ(event.action(), Qt::CopyAction);
    EXPECT_EQ(actionChanged.count(), 2);
    event.setaccepted(false);
    event.acceptProposedAction();
    EXPECT_TRUE(event.accepted());
    event.ignoreRawEvent();
    EXPECT_FALSE(raw.isAccepted());

    ZkDropAreaEvent synthetic(static_cast<QObject*>(nullptr), QPointF(3, 4));
    EXPECT_EQ(synthetic.action(), Qt::IgnoreAction);
    EXPECT_FALSE(synthetic.accepted());
    EXPECT_TRUE(synthetic.keys().isEmpty());
    EXPECT_FALSE(synthetic.hasMimeData());
    EXPECT_EQ(synthetic.mimeData(), nullptr);
    EXPECT_EQ(synthetic.position(), QPointF(3, 4));
    ZkLogCapture log;
    synthetic.ignoreRawEvent();
    EXPECT_EQ(log.count("Raw event is not defined - this is a synthetic event and not a native event"), 1);
}

// The per-area handlers: a drag record exists only for an accepted enter, is still listed
// during exited and dropped, and goes afterwards.
TEST(DropArea, PerAreaHandlersKeepDragRecords)
{
    std::unique_ptr<QMimeData> mime(mimeWith({"text/plain"}));
    QDropEvent raw(QPointF(5, 6), Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    raw.setAccepted(true);
    ZkBaseDropArea area;
    QStringList log;
    bool refuse = true;
    QObject::connect(&area, &ZkBaseDropArea::entered, [&](ZkDropAreaEvent* e) {
        log << "entered";
        if (refuse)
            e->setaccepted(false);
    });
    QObject::connect(&area, &ZkBaseDropArea::exited, [&](ZkDropAreaEvent* e) {
        log << QStringLiteral("exited %1 %2 %3").arg(area.containsDrag()).arg(e->x()).arg(e->accepted());
    });
    QObject::connect(&area, &ZkBaseDropArea::dropped, [&](ZkDropAreaEvent*) { log << QStringLiteral("dropped %1").arg(area.containsDrag()); });
    QObject::connect(&area, &ZkBaseDropArea::containsDragChanged, [&] { log << QStringLiteral("count %1").arg(area.dragList().size()); });

    EXPECT_EQ(area._handleDragEnterEvent(nullptr, {}), ZkBaseDropArea::Outcome(false, Qt::IgnoreAction));
    EXPECT_FALSE(area._handleDragEnterEvent(&raw, {1, 1}).first);
    EXPECT_FALSE(area.containsDrag());
    area._handleDragLeaveEvent(&raw, {1, 1}); // no record: exited only
    refuse = false;
    EXPECT_TRUE(area._handleDragEnterEvent(&raw, {1, 1}).first);
    area._handleDragMoveEvent(&raw, {7, 8});
    ASSERT_EQ(area.dragList().size(), 1);
    EXPECT_EQ(area.dragList().first()->x(), 7);
    area._handleDropEvent(&raw, {7, 8});
    EXPECT_FALSE(area.containsDrag());
    area._handleDragEnterEvent(&raw, {2, 3});
    area._forceDragLeave();
    EXPECT_EQ(log, (QStringList{"entered", "exited 0 1 1", "entered", "count 1", "dropped 1", "count 0", "entered", "count 1",
                                "exited 1 2 0", "count 0"}));
}

TEST(DropArea, SubAreaCursorAndSettings)
{
    ZkDropSubArea sub;
    EXPECT_EQ(sub.cursor().shape(), Qt::ArrowCursor);
    QSignalSpy changed(&sub, &ZkDropSubArea::cursorShapeChanged);
    sub.setcursorShape(Qt::PointingHandCursor);
    sub.setcursorShape(Qt::PointingHandCursor);
    EXPECT_EQ(sub.cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(changed.count(), 1);

    ZkDropArea area;
    EXPECT_TRUE(area.flags() & QQuickItem::ItemAcceptsDrops);
    EXPECT_TRUE(area.acceptHoverEvents());
    EXPECT_EQ(area.getTargetForDragSource(nullptr), nullptr);
}
