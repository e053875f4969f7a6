/*
 * Drives one reusable tooltip popup per QML engine on behalf of whichever item is current. A
 * request enters through the attached object and reaches the style singleton, which makes the item
 * current, finds or builds the popup of that item's engine, closes it, reparents it and changes
 * flags. The popup's own bindings turn those flags into open() or close(), so the C++ code does
 * not open it directly. Placement starts from the item's alignment or from the cursor and ends in
 * _updateToolTipPosition(). While the current item follows the mouse, an application-wide event
 * filter feeds cursor moves into that same placement code.
 */
#include "SketchSharedTooltip.h"

#include <QCursor>
#include <QGuiApplication>
#include <QJSEngine>
#include <QMouseEvent>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QtQuickTemplates2/private/qquickoverlay_p.h>
#include <QtQuickTemplates2/private/qquickpopup_p.h>
#include <cmath>

namespace {

// Relative comparison of the tooltip's numbers: equal when |a - b| * 1e12 <= min(|a|, |b|).
bool tooltipFuzzyEqual(double a, double b)
{
    // The tolerance scales with the smaller value: 5.0 and 5.000000000001 differ by about 1e-12,
    // which gives roughly 1 <= 5, so they count as equal. Against 0 the right side is 0, so only
    // an exact 0 matches.
    return std::abs(a - b) * 1e12 <= std::min(std::abs(a), std::abs(b));
}

// Assigns only on a real change and reports whether it did, so that callers emit their change
// signal just then and bindings are not re-evaluated for nothing.
template <class T>
bool store(T& stored, const T& value)
{
    if (stored == value)
        return false;
    stored = value;
    return true;
}

// Variant of store() for doubles: a value within rounding distance of the stored one is dropped,
// which keeps tiny recalculation noise in a binding from raising change signals.
bool storeNumber(double& stored, double value)
{
    if (tooltipFuzzyEqual(stored, value))
        return false;
    stored = value;
    return true;
}

// The popup that every engine builds once; its bindings read the style singleton, so changing
// the current item re-targets it without creating anything.
const char* const kPopupHeader = R"(import QtQuick
import QtQuick.Window
import QtQuick.Templates as T
import ZkSketchQuick

T.ToolTip {
    id: root
)";

// Second part of the popup source, placed after the line that defines currentItemInSameQmlEngine,
// which tooltipVisible needs. Changes of tooltipVisible open or close the popup, so C++ steers it
// through style flags. Size changes ask for a new position only while the popup is hidden, and x
// or y changes only while it is visible and following the mouse; isCompleted keeps these handlers
// quiet during creation. Each read of currentItem has a fallback, because the popup outlives the
// items it is shown for.
const char* const kPopupBody = R"(
    property bool isCompleted: false
    property bool isFollowingMouse: (SketchSharedTooltipStyle.currentItem && SketchSharedTooltipStyle.currentItem.followMouse)
    property real currentItemMaximumWidth: SketchSharedTooltipStyle.currentItem ? SketchSharedTooltipStyle.currentItem.maximumWidth : Number.MAX_VALUE
    property real currentItemMaximumHeight: SketchSharedTooltipStyle.currentItem ? SketchSharedTooltipStyle.currentItem.maximumHeight : Number.MAX_VALUE
    property bool tooltipVisible: SketchSharedTooltipStyle.currentItem && currentItemInSameQmlEngine
                                  && (SketchSharedTooltipStyle.useForcedValues ? SketchSharedTooltipStyle.forcedValueDisplayTooltipAfterDelay
                                                                               : SketchSharedTooltipStyle.displayTooltipAfterDelay)

    enabled: false
    transformOrigin: Item.TopLeft
    implicitWidth: Math.min(label.implicitWidth, currentItemMaximumWidth, SketchSharedTooltipStyle.maximumWidth)
    implicitHeight: Math.min(label.implicitHeight, currentItemMaximumHeight, SketchSharedTooltipStyle.maximumHeight)
    margins: SketchSharedTooltipStyle.margins
    delay: SketchSharedTooltipStyle.useForcedValues ? SketchSharedTooltipStyle.forcedValueDelay
                                                    : (SketchSharedTooltipStyle.currentItem ? SketchSharedTooltipStyle.currentItem.delay : 0)
    timeout: SketchSharedTooltipStyle.useForcedValues ? SketchSharedTooltipStyle.forcedValueTimeout
                                                      : (SketchSharedTooltipStyle.currentItem ? SketchSharedTooltipStyle.currentItem.timeout : 0)
    closePolicy: T.Popup.CloseOnEscape
    z: 666

    onTooltipVisibleChanged: {
        if (tooltipVisible)
            open();
        else
            close();
    }
    onXChanged: {
        if (visible && isCompleted && isFollowingMouse)
            SketchSharedTooltipStyle.repositionTooltip();
    }
    onYChanged: {
        if (visible && isCompleted && isFollowingMouse)
            SketchSharedTooltipStyle.repositionTooltip();
    }
    onWidthChanged: {
        if (!visible && isCompleted)
            SketchSharedTooltipStyle.repositionTooltip();
    }
    onHeightChanged: {
        if (!visible && isCompleted)
            SketchSharedTooltipStyle.repositionTooltip();
    }
    Component.onCompleted: isCompleted = true

    background: Item {
        SketchShadowRectanglePrimitive {
            id: shadow
            anchors.fill: parent
            fuzzyRadius: SketchSharedTooltipStyle.fuzzyRadius
            fuzzyColor: SketchSharedTooltipStyle.fuzzyColor
            topLeftRadius: SketchSharedTooltipStyle.radius
            topRightRadius: SketchSharedTooltipStyle.radius
            bottomLeftRadius: SketchSharedTooltipStyle.radius
            bottomRightRadius: SketchSharedTooltipStyle.radius
        }
        Rectangle {
            id: background
            anchors.fill: parent
            color: SketchSharedTooltipStyle.color
            radius: SketchSharedTooltipStyle.radius
            border.width: SketchSharedTooltipStyle.borderWidth
            border.color: SketchSharedTooltipStyle.borderColor
        }
    }

    contentItem: Text {
        id: label
        text: SketchSharedTooltipStyle.useForcedValues ? SketchSharedTooltipStyle.forcedValueText
                                                       : (SketchSharedTooltipStyle.currentItem ? SketchSharedTooltipStyle.currentItem.text : '')
        font: SketchSharedTooltipStyle.font
        color: SketchSharedTooltipStyle.textColor
        padding: SketchSharedTooltipStyle.textMargin
        maximumLineCount: SketchSharedTooltipStyle.currentItem ? SketchSharedTooltipStyle.currentItem.maximumLineCount : 2147483647
        elide: SketchSharedTooltipStyle.currentItem ? SketchSharedTooltipStyle.currentItem.elide : Text.ElideRight
        wrapMode: SketchSharedTooltipStyle.currentItem ? SketchSharedTooltipStyle.currentItem.wrapMode : Text.WordWrap
    }
}
)";

// Null for a null item and also when the attached object sits on something that is not a
// QQuickItem; callers treat both as having nothing to place against.
QQuickItem* attacheeItem(const SketchSharedTooltipAttachedProperty* item)
{
    return item ? item->parentItem() : nullptr;
}

} // namespace

const QString SketchSharedTooltipStyle::DEFAULT_FONT_FAMILY = QStringLiteral("Helvetica");

// ---- Style ----

SketchSharedTooltipStyle::SketchSharedTooltipStyle()
{
    _font.setFamily(DEFAULT_FONT_FAMILY);
    _font.setPixelSize(12);
    // The singleton is a static C++ object, so a QML engine's garbage collector must not try to
    // delete it.
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
}

// Runs during static destruction, possibly after the application object is gone;
// _removeEventFilter() checks for that. Clearing the current item also disconnects from its
// destroyed signal.
SketchSharedTooltipStyle::~SketchSharedTooltipStyle()
{
    _removeEventFilter();
    setcurrentItem(nullptr);
}

SketchSharedTooltipStyle* SketchSharedTooltipStyle::instance()
{
    // Built on the first call and destroyed at program exit.
    static SketchSharedTooltipStyle style;
    return &style;
}

// Ignores the engine arguments and hands the same object to every engine. This is why the style
// publishes the current item's engine id: popups of other engines see the same state and must stay
// closed.
QObject* SketchSharedTooltipStyle::qmlSingleton(QQmlEngine*, QJSEngine*)
{
    return instance();
}

// Generates a setter that emits only when the stored value changed. By token pasting, each name
// needs a field _name and a signal nameChanged. Doubles use storeNumber for the tolerance, the
// other types use store for exact comparison.
#define SKETCH_TOOLTIP_SETTER(name, type, store_fn)                                                                    \
    void SketchSharedTooltipStyle::set##name(type value)                                                               \
    {                                                                                                                  \
        if (store_fn(_##name, value))                                                                                  \
            emit name##Changed();                                                                                      \
    }
SKETCH_TOOLTIP_SETTER(color, const QColor&, store)
SKETCH_TOOLTIP_SETTER(radius, double, storeNumber)
SKETCH_TOOLTIP_SETTER(fuzzyColor, const QColor&, store)
SKETCH_TOOLTIP_SETTER(fuzzyRadius, double, storeNumber)
SKETCH_TOOLTIP_SETTER(borderColor, const QColor&, store)
SKETCH_TOOLTIP_SETTER(borderWidth, double, storeNumber)
SKETCH_TOOLTIP_SETTER(textColor, const QColor&, store)
SKETCH_TOOLTIP_SETTER(textMargin, double, storeNumber)
SKETCH_TOOLTIP_SETTER(font, const QFont&, store)
SKETCH_TOOLTIP_SETTER(maximumWidth, double, storeNumber)
SKETCH_TOOLTIP_SETTER(maximumHeight, double, storeNumber)
SKETCH_TOOLTIP_SETTER(margins, double, storeNumber)
#undef SKETCH_TOOLTIP_SETTER

QString SketchSharedTooltipStyle::_pointerToString(QObject* object) const
{
    if (object == nullptr)
        return QString();
    // Pads to 16 hex digits, so address 0x1234 becomes "0x0000000000001234". The popup source
    // embeds this text and setcurrentItem() publishes it, and QML compares the two with ===, so
    // both have to come from this function.
    return QStringLiteral("0x%1").arg(quint64(quintptr(object)), 16, 16, QLatin1Char('0'));
}

void SketchSharedTooltipStyle::_addEventFilter()
{
    // The flag keeps installation to one time. Without an application object nothing is installed
    // and the flag stays false, so a later call can try again.
    if (!_isEventFilterInstalled && QCoreApplication::instance()) {
        QCoreApplication::instance()->installEventFilter(this);
        _isEventFilterInstalled = true;
    }
}

void SketchSharedTooltipStyle::_removeEventFilter()
{
    if (_isEventFilterInstalled && QCoreApplication::instance()) {
        QCoreApplication::instance()->removeEventFilter(this);
        _isEventFilterInstalled = false;
    }
}

// Brings the filter in line with the current item: installed just when there is one and it follows
// the mouse. Call it after _currentItem or its followMouse value has changed, since it reads both.
void SketchSharedTooltipStyle::_applyFollowMode()
{
    if (_currentItem && _currentItem->followMouse())
        _addEventFilter();
    else
        _removeEventFilter();
}

// Withdraws the item-mode display request; the popup reacts through its tooltipVisible binding and
// closes itself.
void SketchSharedTooltipStyle::_clearDisplayTooltipAfterDelay()
{
    if (_displayTooltipAfterDelay) {
        _displayTooltipAfterDelay = false;
        emit displayTooltipAfterDelayChanged();
    }
}

// Looks up the popup kept as a dynamic property on the item's engine and, if create is set, builds
// it when absent. Returns null for a null item, an attachee without a QML engine, or source that
// fails to produce a popup. A failed build is not remembered, so the next call tries again.
QQuickPopup* SketchSharedTooltipStyle::_getQmlTooltip(SketchSharedTooltipAttachedProperty* item, bool create)
{
    if (item == nullptr)
        return nullptr;
    QQmlEngine* engine = qmlEngine(item->parent());
    if (engine == nullptr)
        return nullptr;
    auto* existing = qobject_cast<QQuickPopup*>(
        engine->property(SKETCHSHAREDTOOPTIP_QMLENGINE_HIDDEN_PROPERTY).value<QObject*>());
    if (existing != nullptr || !create)
        return existing;

    // The engine's id is written into the source as a literal, so each popup permanently knows
    // which engine it belongs to and can compare that with the style's current id.
    const QString source = QString::fromLatin1(kPopupHeader)
                           + QStringLiteral("    property bool currentItemInSameQmlEngine: "
                                            "SketchSharedTooltipStyle.currentItemQmlEngineId === \"%1\"\n")
                                 .arg(_pointerToString(engine))
                           + QString::fromLatin1(kPopupBody);
    QQmlComponent component(engine);
    component.setData(source.toLatin1(), QUrl());
    QObject* created = component.create();
    auto* popup = qobject_cast<QQuickPopup*>(created);
    if (popup == nullptr) {
        // create() may have returned null or an object of another type; deleting null is harmless,
        // and anything else would leak here.
        delete created;
        return nullptr;
    }
    // The engine becomes the owner, so the popup lives as long as the engine and not as long as
    // any item it was shown for.
    popup->setParent(engine);
    engine->setProperty(SKETCHSHAREDTOOPTIP_QMLENGINE_HIDDEN_PROPERTY, QVariant::fromValue<QObject*>(popup));
    return popup;
}

// Switches the tooltip to another item, or to none with null. The old item's popup is closed and
// the shared request and filter are withdrawn before the pointer changes, because _getQmlTooltip()
// needs the old item to find the right engine. Nothing is shown for the new item; that takes one
// of the show() calls.
void SketchSharedTooltipStyle::setcurrentItem(SketchSharedTooltipAttachedProperty* item)
{
    if (item == _currentItem)
        return;
    if (_currentItem != nullptr) {
        if (_currentItem->parent() != nullptr) {
            // Passes create as false: building a popup merely to close it would be wasted work.
            if (QQuickPopup* popup = _getQmlTooltip(_currentItem, false))
                QMetaObject::invokeMethod(popup, "close");
            _clearDisplayTooltipAfterDelay();
            _removeEventFilter();
        }
        // Without this, the later destruction of the former item would run
        // _onCurrentItemDestroyed() and clear whichever item is current by then.
        disconnect(_currentItem, &QObject::destroyed, this, &SketchSharedTooltipStyle::_onCurrentItemDestroyed);
    }
    _currentItem = item;
    QString engineId;
    if (item != nullptr) {
        connect(item, &QObject::destroyed, this, &SketchSharedTooltipStyle::_onCurrentItemDestroyed);
        engineId = _pointerToString(qmlEngine(item->parent()));
    }
    // Moving between two items of one engine leaves the id unchanged, so only currentItemChanged
    // is emitted and the same popup is retargeted.
    if (engineId != _currentItemQmlEngineId) {
        _currentItemQmlEngineId = engineId;
        emit currentItemQmlEngineIdChanged();
    }
    emit currentItemChanged();
}

// Runs from the QObject destructor of the item, when its derived part is already gone, so it only
// drops the pointer and never calls into the item. The popup's bindings then see no current item
// and tooltipVisible turns false.
void SketchSharedTooltipStyle::_onCurrentItemDestroyed()
{
    _currentItem = nullptr;
    if (!_currentItemQmlEngineId.isEmpty()) {
        _currentItemQmlEngineId.clear();
        emit currentItemQmlEngineIdChanged();
    }
    emit currentItemChanged();
}

// Shows the item's own text, delay and timeout. Ignored for a null or parentless item, and when no
// popup can be obtained, in which case the item has still become current.
void SketchSharedTooltipStyle::show(SketchSharedTooltipAttachedProperty* item)
{
    if (item == nullptr || item->parent() == nullptr)
        return;
    setcurrentItem(item);
    QQuickPopup* popup = _getQmlTooltip(item, true);
    if (popup == nullptr)
        return;
    // Closed before it gets its new parent item; opening is left to the tooltipVisible binding
    // once the flags below change.
    QMetaObject::invokeMethod(popup, "close");
    popup->setParentItem(attacheeItem(item));
    // Leaves forced mode first, otherwise the popup would keep reading the forced text and delay
    // in place of the item's.
    if (_useForcedValues) {
        _useForcedValues = false;
        emit useForcedValuesChanged();
    }
    // Toggled so that the popup's delay starts again even when it was already asked for.
    if (_displayTooltipAfterDelay) {
        _displayTooltipAfterDelay = false;
        emit displayTooltipAfterDelayChanged();
    }
    if (!_displayTooltipAfterDelay) {
        _displayTooltipAfterDelay = true;
        emit displayTooltipAfterDelayChanged();
    }
    // The signals above run their handlers synchronously, and one of them may have made another
    // item current; placement for this item would then be out of date.
    if (item == _currentItem) {
        _applyFollowMode();
        repositionTooltip();
    }
}

// Only the current item may withdraw the request, so an item that hides late cannot close a
// tooltip that has since moved to another one.
void SketchSharedTooltipStyle::hide(SketchSharedTooltipAttachedProperty* item)
{
    if (item != _currentItem || item == nullptr)
        return;
    _clearDisplayTooltipAfterDelay();
    _removeEventFilter();
}

// Shows an explicit text at the current item, overriding the item's own text and delay. It does
// nothing without a current item, so setcurrentItem() has to come first.
void SketchSharedTooltipStyle::show(const QString& text, int delay)
{
    if (_currentItem == nullptr || _currentItem->parent() == nullptr)
        return;
    QQuickPopup* popup = _getQmlTooltip(_currentItem, true);
    if (popup == nullptr)
        return;
    QMetaObject::invokeMethod(popup, "close");
    popup->setParentItem(attacheeItem(_currentItem));
    if (store(_forcedValueText, text))
        emit forcedValueTextChanged();
    // Negative delays become 0, so the -1 passed by the one-argument show() of the attached object
    // means no delay.
    if (store(_forcedValueDelay, std::max(delay, 0)))
        emit forcedValueDelayChanged();
    // Lowered and raised again so that, when forced values are already in use, tooltipVisible
    // really changes and the popup's open() runs once more.
    if (_forcedValueDisplayTooltipAfterDelay) {
        _forcedValueDisplayTooltipAfterDelay = false;
        emit forcedValueDisplayTooltipAfterDelayChanged();
    }
    if (!_forcedValueDisplayTooltipAfterDelay) {
        _forcedValueDisplayTooltipAfterDelay = true;
        emit forcedValueDisplayTooltipAfterDelayChanged();
    }
    // Switched on last: when the popup's bindings turn to the forced values, the new text, delay
    // and flag are already in place.
    if (!_useForcedValues) {
        _useForcedValues = true;
        emit useForcedValuesChanged();
    }
    _applyFollowMode();
    repositionTooltip();
}

// Withdraws both the forced and the item request, so tooltipVisible becomes false in either mode.
// The timeout is stored for the popup's binding, with negative values raised to 0.
void SketchSharedTooltipStyle::hide(int timeout)
{
    qDebug("hide tooltip ");
    if (store(_forcedValueTimeout, std::max(timeout, 0)))
        emit forcedValueTimeoutChanged();
    if (_forcedValueDisplayTooltipAfterDelay) {
        _forcedValueDisplayTooltipAfterDelay = false;
        emit forcedValueDisplayTooltipAfterDelayChanged();
    }
    _clearDisplayTooltipAfterDelay();
    _removeEventFilter();
}

// Closes the popup of the item's engine with a direct call instead of waiting for a binding. The
// request flag and the filter are shared, so they are reset even when the item is not the current
// one. A popup that was never built is not created here.
void SketchSharedTooltipStyle::forceClose(SketchSharedTooltipAttachedProperty* item)
{
    if (item == nullptr || item->parent() == nullptr)
        return;
    if (QQuickPopup* popup = _getQmlTooltip(item, false))
        QMetaObject::invokeMethod(popup, "close");
    _clearDisplayTooltipAfterDelay();
    _removeEventFilter();
}

// Called by the attached object after its followMouse value changed. Hidden or non-current items
// are skipped, since show() applies the mode and the position for them later.
void SketchSharedTooltipStyle::updateFollowMouse(SketchSharedTooltipAttachedProperty* item)
{
    if (item == nullptr || item != _currentItem || !item->visible())
        return;
    _applyFollowMode();
    repositionTooltip();
}

void SketchSharedTooltipStyle::updatePosition(SketchSharedTooltipAttachedProperty* item)
{
    if (item == nullptr || item != _currentItem || !item->visible())
        return;
    repositionTooltip();
}

// Size of the popup in the item's own coordinates, as needed to align its far or middle edge. When
// neither alignment depends on the size (right and bottom), it returns 0 by 0 and leaves the popup
// untouched.
QSizeF SketchSharedTooltipStyle::_popupSizeInItem(QQuickPopup* popup, SketchSharedTooltipAttachedProperty* item) const
{
    const bool measured = item->horizontalAlignment() == Qt::AlignLeft || item->horizontalAlignment() == Qt::AlignHCenter
                          || item->verticalAlignment() == Qt::AlignTop || item->verticalAlignment() == Qt::AlignVCenter;
    if (!measured)
        return QSizeF(0, 0);
    // Drops any explicit size so that width() and height() return to the implicit size, which
    // follows the current text.
    popup->resetWidth();
    popup->resetHeight();
    const double s = popup->scale();
    // Undoes the item's scene transform: with an item scaled by 2, a popup of 100 by 40 measures
    // 50 by 20 in item units.
    return attacheeItem(item)->mapRectFromScene(QRectF(0, 0, popup->width() * s, popup->height() * s)).size();
}

// Places the popup from scratch, around the cursor when the item follows the mouse and around the
// item otherwise. Without a target item, or without a window in mouse mode, the popup stays where
// it is.
void SketchSharedTooltipStyle::repositionTooltip()
{
    SketchSharedTooltipAttachedProperty* item = _currentItem;
    QQuickItem* target = attacheeItem(item);
    if (target == nullptr)
        return;
    if (item->followMouse()) {
        QQuickWindow* window = target->window();
        if (window == nullptr)
            return;
        _repositionTooltipForMouseScenePosition(QPointF(window->mapFromGlobal(QCursor::pos())));
        return;
    }
    QQuickPopup* popup = _getQmlTooltip(item, true);
    if (popup == nullptr)
        return;
    const QSizeF t = _popupSizeInItem(popup, item);
    // Alignments are compared for equality, so any value other than left or centre, combined flags
    // included, falls through to the right edge. For an item of 200 by 40 and a tooltip of 100 by
    // 30, centre and top give x = (200 - 100) * 0.5 = 50 and y = -30, just above the item.
    double x = item->horizontalAlignment() == Qt::AlignLeft      ? -t.width()
               : item->horizontalAlignment() == Qt::AlignHCenter ? (target->width() - t.width()) * 0.5
                                                                 : target->width();
    double y = item->verticalAlignment() == Qt::AlignTop       ? -t.height()
               : item->verticalAlignment() == Qt::AlignVCenter ? (target->height() - t.height()) * 0.5
                                                               : target->height();
    _updateToolTipPosition(popup, x + item->horizontalAlignmentOffset(), y + item->verticalAlignmentOffset());
}

// Same alignment choice as repositionTooltip(), but around the scene point p instead of the item's
// edges. The result is mapped into item coordinates at the end, because the popup's position is
// relative to its parent item.
void SketchSharedTooltipStyle::_repositionTooltipForMouseScenePosition(const QPointF& p)
{
    SketchSharedTooltipAttachedProperty* item = _currentItem;
    QQuickItem* target = attacheeItem(item);
    if (target == nullptr)
        return;
    QQuickPopup* popup = _getQmlTooltip(item, true);
    if (popup == nullptr)
        return;
    const QSizeF t = _popupSizeInItem(popup, item);
    double x = item->horizontalAlignment() == Qt::AlignLeft      ? p.x() - t.width()
               : item->horizontalAlignment() == Qt::AlignHCenter ? p.x() - t.width() * 0.5
                                                                 : p.x();
    double y = item->verticalAlignment() == Qt::AlignTop       ? p.y() - t.height()
               : item->verticalAlignment() == Qt::AlignVCenter ? p.y() - t.height() * 0.5
                                                               : p.y();
    const QPointF local = target->mapFromScene(QPointF(x + item->horizontalAlignmentOffset(),
                                                       y + item->verticalAlignmentOffset()));
    _updateToolTipPosition(popup, local.x(), local.y());
}

// Final step of each placement; x and y are in the current item's coordinates. Without the event
// filter the position is applied as it is. In mouse mode it is first kept inside the window's
// overlay, by mirroring around the cursor where that shows more of the popup and then by clamping.
void SketchSharedTooltipStyle::_updateToolTipPosition(QQuickPopup* popup, double x, double y)
{
    if (popup == nullptr || _currentItem == nullptr)
        return;
    if (!_isEventFilterInstalled) {
        popup->setPosition(QPointF(x, y));
        return;
    }
    // setPosition() below fires the popup's onXChanged and onYChanged, which call
    // repositionTooltip() in mouse mode; this check stops that recursion.
    if (_isUpdatingPosition)
        return;
    QQuickItem* target = attacheeItem(_currentItem);
    QQuickOverlay* overlay = target && target->window() ? QQuickOverlay::overlay(target->window()) : nullptr;
    if (overlay != nullptr) {
        const double W = overlay->width(), H = overlay->height();
        const double s = popup->scale();
        const double w = popup->width() * s, h = popup->height() * s;
        // Never below 0, since std::clamp needs its upper bound not to be less than the lower one.
        // A popup larger than the overlay therefore ends up at 0.
        const double maxX = std::max(W - w, 0.0), maxY = std::max(H - h, 0.0);
        const QPointF scene = target->mapToScene(QPointF(x, y));
        double sx = scene.x(), sy = scene.y();
        const bool outX = sx > maxX || sx < 0;
        const bool outY = sy > maxY || sy < 0;
        if (outX || outY) {
            const QPointF c = target->mapFromGlobal(QPointF(QCursor::pos()));
            const QSizeF l = target->mapRectFromScene(QRectF(0, 0, w, h)).size();
            if (outX) {
                // Reflects the popup to the other side of the cursor. For an unscaled item at the
                // scene origin, overlay width 800, popup width 100 and cursor and x at 780, the
                // mirror is 2 * 780 - 780 - 100 = 680. Its visible width is 100 against 20 before,
                // so 680 is taken, and it lies within the maximum of 700.
                const double mirrored = target->mapToScene(QPointF(2 * c.x() - x - l.width(), y)).x();
                auto visibleWidth = [&](double v) { return std::min(v + w, W) - std::max(v, 0.0); };
                if (visibleWidth(mirrored) > visibleWidth(sx))
                    sx = mirrored;
            }
            if (outY) {
                const double mirrored = target->mapToScene(QPointF(x, 2 * c.y() - y - l.height())).y();
                auto visibleHeight = [&](double v) { return std::min(v + h, H) - std::max(v, 0.0); };
                if (visibleHeight(mirrored) > visibleHeight(sy))
                    sy = mirrored;
            }
        }
        const double cx = std::clamp(sx, 0.0, maxX), cy = std::clamp(sy, 0.0, maxY);
        // Maps back only when the position was really moved, so an unchanged x and y do not pick
        // up rounding from the round trip through scene coordinates.
        if (!tooltipFuzzyEqual(cx, scene.x()) || !tooltipFuzzyEqual(cy, scene.y())) {
            const QPointF back = target->mapFromScene(QPointF(cx, cy));
            x = back.x();
            y = back.y();
        }
    }
    _isUpdatingPosition = true;
    popup->setPosition(QPointF(x, y));
    _isUpdatingPosition = false;
}

// Sees the events of every object in the application and reacts only to mouse moves sent to the
// current item's window, whose positions are in scene coordinates. The base call's result is
// returned, so the move is still delivered normally.
bool SketchSharedTooltipStyle::eventFilter(QObject* watched, QEvent* event)
{
    if (_isEventFilterInstalled && event->type() == QEvent::MouseMove) {
        QQuickItem* target = attacheeItem(_currentItem);
        if (target != nullptr && watched == target->window())
            _repositionTooltipForMouseScenePosition(static_cast<QMouseEvent*>(event)->scenePosition());
    }
    return QObject::eventFilter(watched, event);
}

// ---- Attached object ----

SketchSharedTooltipAttachedProperty::SketchSharedTooltipAttachedProperty(QObject* attachee) : QObject(attachee)
{
    // Passes the item's window changes on as this object's own signal, which the window property
    // uses for notification. Other attachees have no window and get no connection.
    if (auto* item = qobject_cast<QQuickItem*>(attachee))
        connect(item, &QQuickItem::windowChanged, this, &SketchSharedTooltipAttachedProperty::windowChanged);
}

SketchSharedTooltipAttachedProperty::~SketchSharedTooltipAttachedProperty() = default;

// Called by the QML engine for an object that uses the attached properties. An attachee that is
// not an Item gets a warning but still receives an object, whose parentItem() is null, so
// placement is skipped.
SketchSharedTooltipAttachedProperty* SketchSharedTooltipAttachedProperty::qmlAttachedProperties(QObject* object)
{
    if (qobject_cast<QQuickItem*>(object) == nullptr)
        qmlWarning(object) << "SketchSharedTooltip must be attached to an Item";
    return new SketchSharedTooltipAttachedProperty(object);
}

QQuickItem* SketchSharedTooltipAttachedProperty::parentItem() const
{
    return qobject_cast<QQuickItem*>(parent());
}

QQuickWindow* SketchSharedTooltipAttachedProperty::window() const
{
    QQuickItem* item = parentItem();
    return item ? item->window() : nullptr;
}

bool SketchSharedTooltipAttachedProperty::_isShownCurrent() const
{
    return _visible && SketchSharedTooltipStyle::instance()->currentItem() == this;
}

// Same pattern as the style's setters. These properties need no call into the style, as the
// popup's bindings read them from the current item and follow the change signals.
#define SKETCH_ATTACHED_SETTER(name, type, store_fn)                                                                   \
    void SketchSharedTooltipAttachedProperty::set##name(type value)                                                    \
    {                                                                                                                  \
        if (store_fn(_##name, value))                                                                                  \
            emit name##Changed();                                                                                      \
    }
SKETCH_ATTACHED_SETTER(text, const QString&, store)
SKETCH_ATTACHED_SETTER(delay, int, store)
SKETCH_ATTACHED_SETTER(timeout, int, store)
SKETCH_ATTACHED_SETTER(maximumWidth, double, storeNumber)
SKETCH_ATTACHED_SETTER(maximumHeight, double, storeNumber)
SKETCH_ATTACHED_SETTER(maximumLineCount, int, store)
#undef SKETCH_ATTACHED_SETTER

void SketchSharedTooltipAttachedProperty::setelide(QQuickText::TextElideMode value)
{
    if (store(_elide, value))
        emit elideChanged();
}

void SketchSharedTooltipAttachedProperty::setwrapMode(QQuickText::WrapMode value)
{
    if (store(_wrapMode, value))
        emit wrapModeChanged();
}

// Turns a change of the property into the style's show() or hide().
void SketchSharedTooltipAttachedProperty::setvisible(bool value)
{
    if (value == _visible)
        return;
    // The style is called while _visible still has its old value, so updatePosition() and
    // updateFollowMouse() ignore this item until show() is done; show() does the first placement
    // itself.
    if (value)
        SketchSharedTooltipStyle::instance()->show(this);
    else
        SketchSharedTooltipStyle::instance()->hide(this);
    _visible = value;
    emit visibleChanged();
}

void SketchSharedTooltipAttachedProperty::setfollowMouse(bool value)
{
    if (value == _followMouse)
        return;
    // Stored before the call below, because _applyFollowMode() reads followMouse() back from the
    // item.
    _followMouse = value;
    SketchSharedTooltipStyle::instance()->updateFollowMouse(this);
    emit followMouseChanged();
}

void SketchSharedTooltipAttachedProperty::sethorizontalAlignment(Qt::Alignment value)
{
    if (!store(_horizontalAlignment, value))
        return;
    // Moves the popup only if this item is current and visible; otherwise the new alignment takes
    // effect with the placement done by the next show().
    SketchSharedTooltipStyle::instance()->updatePosition(this);
    emit horizontalAlignmentChanged();
}

void SketchSharedTooltipAttachedProperty::sethorizontalAlignmentOffset(double value)
{
    if (!storeNumber(_horizontalAlignmentOffset, value))
        return;
    SketchSharedTooltipStyle::instance()->updatePosition(this);
    emit horizontalAlignmentOffsetChanged();
}

void SketchSharedTooltipAttachedProperty::setverticalAlignment(Qt::Alignment value)
{
    if (!store(_verticalAlignment, value))
        return;
    SketchSharedTooltipStyle::instance()->updatePosition(this);
    emit verticalAlignmentChanged();
}

void SketchSharedTooltipAttachedProperty::setverticalAlignmentOffset(double value)
{
    if (!storeNumber(_verticalAlignmentOffset, value))
        return;
    SketchSharedTooltipStyle::instance()->updatePosition(this);
    emit verticalAlignmentOffsetChanged();
}

// Becomes current first, since the style's text form of show() works on the current item only. The
// visible property is not touched by this path.
void SketchSharedTooltipAttachedProperty::show(const QString& text, int delay)
{
    SketchSharedTooltipStyle* style = SketchSharedTooltipStyle::instance();
    style->setcurrentItem(this);
    style->show(text, delay);
}

void SketchSharedTooltipAttachedProperty::show(const QString& text)
{
    // The style raises -1 to 0, so this shows without delay and does not use the delay property.
    show(text, -1);
}

// Withdraws the shared request whichever item is current, unlike setvisible(false), which acts
// only for the current item.
void SketchSharedTooltipAttachedProperty::hide(int timeout)
{
    SketchSharedTooltipStyle::instance()->hide(timeout);
}

void SketchSharedTooltipAttachedProperty::hide()
{
    hide(-1);
}
