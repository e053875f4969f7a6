/*
 * Shows tooltips of two kinds from values attached to items. An attached object passes show, hide
 * and geometry changes to its kind's process-wide style, which remembers one current item and
 * keeps one tooltip object in each QML engine that needs it. The tooltip's QML binds text, delay
 * and visibility to the style, so C++ opens it by raising a display flag and announcing it, while
 * parent and position are set from here. The current item must be set before a tooltip is shown or
 * placed. When following the mouse, an application event filter feeds pointer moves into the
 * placement.
 */
#include "ZkTooltips.h"

#include <QCoreApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlinfo.h>
#include <QtQuickTemplates2/private/qquickoverlay_p.h>

#include "utils/ZkQmlUtils.h"

namespace {

// Chosen over the template for qreal members, so that rounding noise raises no change signal. The
// comparison is relative: 100 and 100.00000000001 count as equal, but a zero equals nothing except
// zero, so a step from 0 to a tiny value is still a change.
bool setIfChanged(qreal& member, qreal value)
{
    if (qFuzzyCompare(member, value))
        return false;
    member = value;
    return true;
}

template <typename T>
bool setIfChanged(T& member, const T& value)
{
    if (member == value)
        return false;
    member = value;
    return true;
}

} // namespace

// --- Attached objects ------------------------------------------------------------------------

ZkAbstractTooltipAttachedProperty::ZkAbstractTooltipAttachedProperty(QObject* parent, int timeout)
    : QObject(parent)
    , _timeout(timeout)
{
    // Passes on a move to another window as a change of the `window` property, which the shared
    // tooltip's visibility binding compares with its own window.
    if (auto* item = qobject_cast<QQuickItem*>(parent))
        connect(item, &QQuickItem::windowChanged, this, &ZkAbstractTooltipAttachedProperty::windowChanged);
}

QQuickItem* ZkAbstractTooltipAttachedProperty::parentItem() const
{
    return qobject_cast<QQuickItem*>(parent());
}

QQuickWindow* ZkAbstractTooltipAttachedProperty::window() const
{
    QQuickItem* item = parentItem();
    return item ? item->window() : nullptr;
}

// These setters only store and announce. The tooltip's QML picks the values up through its
// bindings, and a change of its size while it is closed makes it ask for a new position.
#define ZK_TOOLTIP_SETTER(name, Type)                                                                                          \
    void ZkAbstractTooltipAttachedProperty::set##name(Type value)                                                               \
    {                                                                                                                           \
        if (setIfChanged(_##name, value))                                                                                       \
            Q_EMIT name##Changed();                                                                                             \
    }

ZK_TOOLTIP_SETTER(delay, int)
ZK_TOOLTIP_SETTER(timeout, int)
ZK_TOOLTIP_SETTER(maximumWidth, qreal)
ZK_TOOLTIP_SETTER(maximumHeight, qreal)
ZK_TOOLTIP_SETTER(maximumLineCount, int)
ZK_TOOLTIP_SETTER(elide, QQuickText::TextElideMode)
ZK_TOOLTIP_SETTER(wrapMode, QQuickText::WrapMode)
#undef ZK_TOOLTIP_SETTER

void ZkAbstractTooltipAttachedProperty::settext(const QString& value)
{
    if (setIfChanged(_text, value))
        Q_EMIT textChanged();
}

void ZkAbstractTooltipAttachedProperty::setvisible(bool value)
{
    // The style is called even when the value is unchanged, so setting true again closes the
    // tooltip and starts it anew. During that call `_visible` still holds the old value.
    ZkAbstractTooltipStyle* style = _style();
    if (value)
        style->show(this);
    else
        style->hide(this);
    if (setIfChanged(_visible, value))
        Q_EMIT visibleChanged();
}

void ZkAbstractTooltipAttachedProperty::_repositionIfCurrent(bool followMouseChanged)
{
    ZkAbstractTooltipStyle* style = _style();
    // An item that is not the current one must not move a tooltip now serving another item. Its
    // new values are read when it is next shown.
    if (!_visible || style->currentItem() != this)
        return;
    if (followMouseChanged)
        style->updateFollowMouse(this);
    else
        style->updatePosition(this);
}

void ZkAbstractTooltipAttachedProperty::setfollowMouse(bool value)
{
    const bool changed = setIfChanged(_followMouse, value);
    // The tooltip is moved before the change is announced, so handlers of the signal find it
    // already in its new state. The alignment setters below keep the same order.
    _repositionIfCurrent(true);
    if (changed)
        Q_EMIT followMouseChanged();
}

void ZkAbstractTooltipAttachedProperty::sethorizontalAlignment(Qt::Alignment value)
{
    const bool changed = setIfChanged(_horizontalAlignment, value);
    _repositionIfCurrent(false);
    if (changed)
        Q_EMIT horizontalAlignmentChanged();
}

void ZkAbstractTooltipAttachedProperty::sethorizontalAlignmentOffset(qreal value)
{
    const bool changed = setIfChanged(_horizontalAlignmentOffset, value);
    _repositionIfCurrent(false);
    if (changed)
        Q_EMIT horizontalAlignmentOffsetChanged();
}

void ZkAbstractTooltipAttachedProperty::setverticalAlignment(Qt::Alignment value)
{
    const bool changed = setIfChanged(_verticalAlignment, value);
    _repositionIfCurrent(false);
    if (changed)
        Q_EMIT verticalAlignmentChanged();
}

void ZkAbstractTooltipAttachedProperty::setverticalAlignmentOffset(qreal value)
{
    const bool changed = setIfChanged(_verticalAlignmentOffset, value);
    _repositionIfCurrent(false);
    if (changed)
        Q_EMIT verticalAlignmentOffsetChanged();
}

void ZkAbstractTooltipAttachedProperty::show(const QString& text, int delay)
{
    ZkAbstractTooltipStyle* style = _style();
    // The text overload of show() works on the style's current item, so this object has to become
    // that first. If another item was current, its tooltip is closed on the way.
    style->setcurrentItem(this);
    style->show(text, delay);
}

void ZkAbstractTooltipAttachedProperty::hide(int timeout)
{
    _style()->hide(timeout);
}

ZkSharedTooltipAttachedProperty::ZkSharedTooltipAttachedProperty(QObject* parent)
    : ZkAbstractTooltipAttachedProperty(parent, 100)
{
}

ZkSharedTooltipAttachedProperty* ZkSharedTooltipAttachedProperty::qmlAttachedProperties(QObject* object)
{
    // The object is created all the same. Without an Item as parent, parentItem() and window()
    // give null and placement stops early.
    if (!qobject_cast<QQuickItem*>(object))
        qmlWarning(object) << "ZkSharedTooltip must be attached to an Item";
    return new ZkSharedTooltipAttachedProperty(object);
}

void ZkSharedTooltipAttachedProperty::setkeepInsideParentLayer(bool value)
{
    if (setIfChanged(_keepInsideParentLayer, value))
        Q_EMIT keepInsideParentLayerChanged();
}

// The link from the common setters to the right kind: the base class reaches its style solely
// through this override.
ZkAbstractTooltipStyle* ZkSharedTooltipAttachedProperty::_style() const
{
    return ZkSharedTooltipStyle::instance();
}

ZkControlsTooltipAttachedProperty::ZkControlsTooltipAttachedProperty(QObject* parent)
    : ZkAbstractTooltipAttachedProperty(parent, -1)
{
}

ZkControlsTooltipAttachedProperty* ZkControlsTooltipAttachedProperty::qmlAttachedProperties(QObject* object)
{
    if (!qobject_cast<QQuickItem*>(object))
        qmlWarning(object) << "ZkControlsTooltip must be attached to an Item";
    return new ZkControlsTooltipAttachedProperty(object);
}

ZkAbstractTooltipStyle* ZkControlsTooltipAttachedProperty::_style() const
{
    return ZkControlsTooltipStyle::instance();
}

// --- Styles ----------------------------------------------------------------------------------

ZkAbstractTooltipStyle::ZkAbstractTooltipStyle(int forcedValueTimeout)
    : _forcedValueTimeout(forcedValueTimeout)
{
    QQmlEngine::setObjectOwnership(this, QQmlEngine::CppOwnership);
    _font.setFamily(DEFAULT_FONT_FAMILY);
    _font.setPixelSize(12);
}

ZkAbstractTooltipStyle::~ZkAbstractTooltipStyle()
{
    _setMouseTracking(false);
    setcurrentItem(nullptr);
}

// The same text is built twice, once for the id of the current item's engine and once inside the
// tooltip's QML, and the two are compared there, so both must come from here. The address is
// padded to 16 hex digits: 0x7f10 becomes "0x0000000000007f10".
QString ZkAbstractTooltipStyle::_pointerToString(const void* pointer)
{
    return QStringLiteral("0x%1").arg(quintptr(pointer), 16, 16, QLatin1Char('0'));
}

void ZkAbstractTooltipStyle::_setDisplay(bool value)
{
    if (setIfChanged(_displayTooltipAfterDelay, value))
        Q_EMIT displayTooltipAfterDelayChanged();
}

// Makes a rising edge in every case. QML bindings react to changes, so a flag that is already true
// is first lowered and announced, which lets the visibility binding fall and rise again. A flag
// that is false gives a single signal.
void ZkAbstractTooltipStyle::_pulse(bool* flag, void (ZkAbstractTooltipStyle::*changed)())
{
    if (*flag) {
        *flag = false;
        (this->*changed)();
    }
    *flag = true;
    (this->*changed)();
}

void ZkAbstractTooltipStyle::_setMouseTracking(bool on)
{
    if (on == _trackingMouse)
        return;
    QCoreApplication* application = QCoreApplication::instance();
    if (!application)
        return;
    // Recorded only once an application exists to carry the filter, so that the flag matches what
    // was installed and a repeated call with the same value does nothing.
    _trackingMouse = on;
    if (on)
        application->installEventFilter(this);
    else
        application->removeEventFilter(this);
}

void ZkAbstractTooltipStyle::setcurrentItem(ZkAbstractTooltipAttachedProperty* item)
{
    if (item == _currentItem)
        return;
    // The old tooltip is closed while `_currentItem` still points to its item, because the engine
    // holding the tooltip is found through that item. Passing false keeps the lookup from building
    // a tooltip just to close it.
    if (_currentItem && _currentItem->parent()) {
        _closeTooltip(_getQmlTooltip(_currentItem, false));
        _setDisplay(false);
        _setMouseTracking(false);
    }
    disconnect(_currentItemConnection);
    _currentItem = item;
    if (item)
        _currentItemConnection = connect(item, &QObject::destroyed, this, &ZkAbstractTooltipStyle::_onCurrentItemDestroyed);
    // The hook runs before the signal, so that whatever a kind derives from the item, such as the
    // engine id of the controls kind, is up to date when QML sees the new item.
    _onCurrentItemSet();
    Q_EMIT currentItemChanged();
}

void ZkAbstractTooltipStyle::_onCurrentItemDestroyed()
{
    // The item is already in its destructor here, so the pointer is dropped and nothing is looked
    // up through it. The QML visibility bindings turn false once they find no current item.
    _currentItem = nullptr;
    _onCurrentItemSet();
    Q_EMIT currentItemChanged();
}

void ZkAbstractTooltipStyle::_closeTooltip(QObject* tooltip)
{
    // Called by name, since the two kinds are different QML types, and directly, so that the close
    // has been carried out before the caller changes the parent or the values.
    if (tooltip)
        QMetaObject::invokeMethod(tooltip, _closeMethod(), Qt::DirectConnection);
}

void ZkAbstractTooltipStyle::_setTooltipParent(QObject* tooltip, ZkAbstractTooltipAttachedProperty* attached)
{
    // This is the visual parent, the item in whose coordinates x and y are read. The QObject
    // parent stays the engine, which owns the tooltip.
    tooltip->setProperty("parent", QVariant::fromValue(attached->parentItem()));
}

// Finds the tooltip through a dynamic property on the engine of the attached object's parent, and
// builds it on first use if `create` is set. Callers must expect null: there may be no engine, the
// QML may fail to load, or the object made may be of the wrong type.
QObject* ZkAbstractTooltipStyle::_getQmlTooltip(ZkAbstractTooltipAttachedProperty* attached, bool create)
{
    QQmlEngine* engine = attached ? qmlEngine(attached->parent()) : nullptr;
    if (!engine)
        return nullptr;
    auto* existing = engine->property(_engineProperty()).value<QObject*>();
    if (existing || !create)
        return existing;
    QQmlComponent component(engine);
    component.setData(_componentText(engine), QUrl());
    // Size handlers in the QML text call repositionTooltip() only after completion. A call from
    // the middle of this creation would come back here before the property is stored and build a
    // second tooltip.
    QObject* object = component.create();
    if (!object)
        return nullptr;
    if (!_isTooltipObject(object)) {
        delete object;
        return nullptr;
    }
    // The engine becomes the owner, so the tooltip is destroyed with it and does not outlive the
    // context it was created in.
    object->setParent(engine);
    engine->setProperty(_engineProperty(), QVariant::fromValue(object));
    return object;
}

void ZkAbstractTooltipStyle::show(ZkAbstractTooltipAttachedProperty* attached)
{
    if (!attached || !attached->parent())
        return;
    setcurrentItem(attached);
    QObject* tooltip = _getQmlTooltip(attached, true);
    if (!tooltip)
        return;
    // From here the order matters. The tooltip is closed before it moves to its new parent, and
    // forced values are switched off before the pulse, so that it opens with the item's own text
    // and delay.
    _closeTooltip(tooltip);
    _setTooltipParent(tooltip, attached);
    if (setIfChanged(_useForcedValues, false))
        Q_EMIT useForcedValuesChanged();
    _pulse(&_displayTooltipAfterDelay, &ZkAbstractTooltipStyle::displayTooltipAfterDelayChanged);
    // The signals above run QML handlers that may have made another item current. In that case
    // neither the filter nor the position may follow this one.
    if (_currentItem == attached) {
        _setMouseTracking(attached->followMouse());
        repositionTooltip();
    }
}

void ZkAbstractTooltipStyle::hide(ZkAbstractTooltipAttachedProperty* attached)
{
    // Only the current item may hide. When the pointer passes from item A to item B and B is shown
    // first, the late hide from A is ignored and B's tooltip stays.
    if (!attached || attached != _currentItem)
        return;
    _setDisplay(false);
    _setMouseTracking(false);
}

void ZkAbstractTooltipStyle::show(const QString& text, int delay)
{
    if (!_currentItem || !_currentItem->parent())
        return;
    QObject* tooltip = _getQmlTooltip(_currentItem, true);
    if (!tooltip)
        return;
    _closeTooltip(tooltip);
    _setTooltipParent(tooltip, _currentItem);
    // Text and delay are stored before the pulse, so that the tooltip does not open with those of
    // the previous call. A negative delay becomes 0.
    if (setIfChanged(_forcedValueText, text))
        Q_EMIT forcedValueTextChanged();
    if (setIfChanged(_forcedValueDelay, std::max(delay, 0)))
        Q_EMIT forcedValueDelayChanged();
    _pulse(&_forcedValueDisplayTooltipAfterDelay, &ZkAbstractTooltipStyle::forcedValueDisplayTooltipAfterDelayChanged);
    if (setIfChanged(_useForcedValues, true))
        Q_EMIT useForcedValuesChanged();
    _setMouseTracking(_currentItem->followMouse());
    repositionTooltip();
}

void ZkAbstractTooltipStyle::hide(int timeout)
{
    // A negative timeout becomes 0. Both display flags are lowered, so the visibility binding
    // turns false whether the QML is reading the forced values or the item's.
    if (setIfChanged(_forcedValueTimeout, std::max(timeout, 0)))
        Q_EMIT forcedValueTimeoutChanged();
    if (setIfChanged(_forcedValueDisplayTooltipAfterDelay, false))
        Q_EMIT forcedValueDisplayTooltipAfterDelayChanged();
    _setDisplay(false);
    _setMouseTracking(false);
}

void ZkAbstractTooltipStyle::forceClose(ZkAbstractTooltipAttachedProperty* attached)
{
    // Closes by a direct call instead of waiting for the bindings, and makes no tooltip if the
    // engine has none yet.
    if (attached && attached->parent())
        _closeTooltip(_getQmlTooltip(attached, false));
    _setDisplay(false);
    _setMouseTracking(false);
}

void ZkAbstractTooltipStyle::updateFollowMouse(ZkAbstractTooltipAttachedProperty* attached)
{
    if (!attached || attached != _currentItem)
        return;
    // The filter is switched before placing, because the controls kind places differently while
    // the mouse is tracked.
    _setMouseTracking(attached->followMouse());
    repositionTooltip();
}

void ZkAbstractTooltipStyle::updatePosition(ZkAbstractTooltipAttachedProperty* attached)
{
    if (attached && attached == _currentItem)
        repositionTooltip();
}

// Gives the tooltip's size in the owner's coordinates, needed where a position depends on it:
// left, top and both centres. For other alignments the tooltip starts at the owner's edge or the
// pointer, and a zero size is enough.
QSizeF ZkAbstractTooltipStyle::_sizeInOwner(QObject* tooltip, QQuickItem* owner, Qt::Alignment horizontal, Qt::Alignment vertical)
{
    const bool measured = horizontal == Qt::AlignLeft || horizontal == Qt::AlignHCenter || vertical == Qt::AlignTop
                       || vertical == Qt::AlignVCenter;
    if (!measured)
        return {0, 0};
    const QMetaObject* meta = tooltip->metaObject();
    for (const char* name : {"width", "height"}) {
        // Resetting width and height drops explicit values, so that the size follows the present
        // content. A property that does not exist is passed over.
        const int index = meta->indexOfProperty(name);
        if (index >= 0)
            meta->property(index).reset(tooltip);
    }
    const qreal scale = tooltip->property("scale").toReal();
    // The scaled size is taken as a scene rectangle and mapped back: 200 x 40 at scale 0.5 is 100
    // x 20 in the scene, and 50 x 10 for an owner drawn at twice its size.
    const QRectF scene(0, 0, tooltip->property("width").toReal() * scale, tooltip->property("height").toReal() * scale);
    return owner->mapRectFromScene(scene).size();
}

void ZkAbstractTooltipStyle::repositionTooltip()
{
    if (!_currentItem)
        return;
    QQuickItem* owner = _currentItem->parentItem();
    if (!owner)
        return;
    if (_currentItem->followMouse()) {
        QQuickWindow* window = owner->window();
        if (!window)
            return;
        // No mouse event is at hand here, so the global cursor position is mapped into the window,
        // giving the scene position that eventFilter() would have delivered.
        _repositionTooltipForMouseScenePosition(QPointF(window->mapFromGlobal(QCursor::pos())));
        return;
    }
    QObject* tooltip = _getQmlTooltip(_currentItem, true);
    if (!tooltip)
        return;
    const Qt::Alignment horizontal = _currentItem->horizontalAlignment();
    const Qt::Alignment vertical = _currentItem->verticalAlignment();
    const QSizeF size = _sizeInOwner(tooltip, owner, horizontal, vertical);
    // The alignment is compared as a whole, so a combination such as left with top counts as
    // neither and takes the last branch. For an owner 100 wide and a tooltip 40 wide, left gives
    // -40, centre 30 and anything else 100; the offset is then added, so an offset of 5 moves the
    // centred one to 35.
    qreal x = horizontal == Qt::AlignLeft ? -size.width()
            : horizontal == Qt::AlignHCenter ? (owner->width() - size.width()) / 2 : owner->width();
    x += _currentItem->horizontalAlignmentOffset();
    qreal y = vertical == Qt::AlignVCenter ? (owner->height() - size.height()) / 2
            : vertical == Qt::AlignTop ? -size.height() : owner->height();
    y += _currentItem->verticalAlignmentOffset();
    _updateToolTipPosition(tooltip, x, y);
}

void ZkAbstractTooltipStyle::_repositionTooltipForMouseScenePosition(const QPointF& scenePosition)
{
    if (!_currentItem)
        return;
    QQuickItem* owner = _currentItem->parentItem();
    if (!owner)
        return;
    QObject* tooltip = _getQmlTooltip(_currentItem, true);
    if (!tooltip)
        return;
    const Qt::Alignment horizontal = _currentItem->horizontalAlignment();
    const Qt::Alignment vertical = _currentItem->verticalAlignment();
    const QSizeF size = _sizeInOwner(tooltip, owner, horizontal, vertical);
    // The same choice as in repositionTooltip(), around the pointer instead of the owner. With an
    // unscaled owner, the pointer at 300 and a tooltip 40 wide, left gives 260, centre 280 and
    // anything else 300.
    qreal x = horizontal == Qt::AlignHCenter ? scenePosition.x() - size.width() / 2
            : horizontal == Qt::AlignLeft ? scenePosition.x() - size.width() : scenePosition.x();
    x += _currentItem->horizontalAlignmentOffset();
    qreal y = vertical == Qt::AlignVCenter ? scenePosition.y() - size.height() / 2
            : vertical == Qt::AlignTop ? scenePosition.y() - size.height() : scenePosition.y();
    y += _currentItem->verticalAlignmentOffset();
    // The sum was made in scene coordinates, while the tooltip's x and y are relative to the
    // owner, its visual parent.
    const QPointF local = owner->mapFromScene(QPointF(x, y));
    _updateToolTipPosition(tooltip, local.x(), local.y());
}

bool ZkAbstractTooltipStyle::eventFilter(QObject* watched, QEvent* event)
{
    Q_ASSERT(watched && event);
    if (event->type() == QEvent::MouseMove && _currentItem) {
        QQuickItem* owner = _currentItem->parentItem();
        // The filter sits on the application and sees moves for other windows and objects too.
        // Only those delivered to the owner's window carry positions in the scene used for
        // placing.
        if (owner && owner->window() && watched == owner->window()) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            Q_ASSERT(mouse);
            if (mouse->pointCount() > 0)
                _repositionTooltipForMouseScenePosition(mouse->point(0).scenePosition());
        }
    }
    // Events are only observed: returning true would take the mouse move away from the window.
    return false;
}

// --- Shared kind -----------------------------------------------------------------------------

ZkSharedTooltipStyle::ZkSharedTooltipStyle()
    : ZkAbstractTooltipStyle(100)
{
}

ZkSharedTooltipStyle* ZkSharedTooltipStyle::instance()
{
    static ZkSharedTooltipStyle _instance;
    return &_instance;
}

ZkSharedTooltipStyle* ZkSharedTooltipStyle::qmlSingleton(QQmlEngine*, QJSEngine*)
{
    return instance();
}

ZkSharedTooltipAttachedProperty* ZkSharedTooltipStyle::currentItem() const
{
    return qobject_cast<ZkSharedTooltipAttachedProperty*>(ZkAbstractTooltipStyle::currentItem());
}

bool ZkSharedTooltipStyle::_isTooltipObject(QObject* object) const
{
    return qobject_cast<QQuickItem*>(object) != nullptr;
}

QByteArray ZkSharedTooltipStyle::_componentText(QQmlEngine*) const
{
    // Each engine's tooltip is bound to the same style, so the visibility test also asks for the
    // current item's window, and tooltips in other windows stay closed. Flipping is allowed only
    // along an axis that is not centred. A size change while closed asks for a new position, since
    // left, top and centred placements depend on the size.
    return QByteArrayLiteral(R"(
import QtQuick
import QtQuick.Window
import ZkQuick
ZkTooltip {
    id: root
    property bool isCompleted: false
    transformOrigin: Item.TopLeft
    maximumWidth: Math.min(ZkSharedTooltipStyle.maximumWidth, (ZkSharedTooltipStyle.currentItem ? ZkSharedTooltipStyle.currentItem.maximumWidth : Number.MAX_VALUE))
    maximumHeight: Math.min(ZkSharedTooltipStyle.maximumHeight, (ZkSharedTooltipStyle.currentItem ? ZkSharedTooltipStyle.currentItem.maximumHeight : Number.MAX_VALUE))
    margins: ZkSharedTooltipStyle.margins
    keepPopupInsideParentLayer: (ZkSharedTooltipStyle.currentItem && ZkSharedTooltipStyle.currentItem.keepInsideParentLayer) ? true : false
    allowHorizontalFlip: keepPopupInsideParentLayer && (!ZkSharedTooltipStyle.currentItem || ZkSharedTooltipStyle.currentItem.horizontalAlignment !== Qt.AlignHCenter)
    allowVerticalFlip: keepPopupInsideParentLayer && (!ZkSharedTooltipStyle.currentItem || ZkSharedTooltipStyle.currentItem.verticalAlignment !== Qt.AlignVCenter)
    isFollowingMouse: (ZkSharedTooltipStyle.currentItem && ZkSharedTooltipStyle.currentItem.followMouse) ? true : false
    tooltipVisible: (ZkSharedTooltipStyle.currentItem !== null && ZkSharedTooltipStyle.currentItem.window === root.Window.window
                     && (ZkSharedTooltipStyle.useForcedValues ? ZkSharedTooltipStyle.forcedValueDisplayTooltipAfterDelay : ZkSharedTooltipStyle.displayTooltipAfterDelay)) ? true : false
    delay: ZkSharedTooltipStyle.useForcedValues ? ZkSharedTooltipStyle.forcedValueDelay : (ZkSharedTooltipStyle.currentItem ? ZkSharedTooltipStyle.currentItem.delay : 0)
    timeout: ZkSharedTooltipStyle.useForcedValues ? ZkSharedTooltipStyle.forcedValueTimeout : (ZkSharedTooltipStyle.currentItem ? ZkSharedTooltipStyle.currentItem.timeout : 0)
    text: ZkSharedTooltipStyle.useForcedValues ? ZkSharedTooltipStyle.forcedValueText : (ZkSharedTooltipStyle.currentItem ? ZkSharedTooltipStyle.currentItem.text : '')
    font: ZkSharedTooltipStyle.font
    textColor: ZkSharedTooltipStyle.textColor
    textMargin: ZkSharedTooltipStyle.textMargin
    color: ZkSharedTooltipStyle.color
    maximumLineCount: ZkSharedTooltipStyle.currentItem ? ZkSharedTooltipStyle.currentItem.maximumLineCount : 2147483647
    elide: ZkSharedTooltipStyle.currentItem ? ZkSharedTooltipStyle.currentItem.elide : Text.ElideRight
    wrapMode: ZkSharedTooltipStyle.currentItem ? ZkSharedTooltipStyle.currentItem.wrapMode : Text.WordWrap
    fuzzyRadius: ZkSharedTooltipStyle.fuzzyRadius
    fuzzyColor: ZkSharedTooltipStyle.fuzzyColor
    topLeftRadius: ZkSharedTooltipStyle.topLeftRadius
    topRightRadius: ZkSharedTooltipStyle.topRightRadius
    bottomLeftRadius: ZkSharedTooltipStyle.bottomLeftRadius
    bottomRightRadius: ZkSharedTooltipStyle.bottomRightRadius
    borderColor: ZkSharedTooltipStyle.borderColor
    borderWidth: ZkSharedTooltipStyle.borderWidth
    Component.onCompleted: isCompleted = true
    onWidthChanged: if (!isOpened && isCompleted) ZkSharedTooltipStyle.repositionTooltip()
    onHeightChanged: if (!isOpened && isCompleted) ZkSharedTooltipStyle.repositionTooltip()
}
)");
}

void ZkSharedTooltipStyle::_updateToolTipPosition(QObject* tooltip, qreal x, qreal y)
{
    // An open tooltip gets the position through its own QML function, and a closed one has x and y
    // set directly. The arguments go as QVariant because that is the type of untyped parameters of
    // a QML function.
    if (tooltip->property("isOpened").toBool()) {
        QMetaObject::invokeMethod(tooltip, "updatePreviousPosition", Qt::DirectConnection, Q_ARG(QVariant, x), Q_ARG(QVariant, y));
        return;
    }
    tooltip->setProperty("x", x);
    tooltip->setProperty("y", y);
}

// --- Controls kind ---------------------------------------------------------------------------

ZkControlsTooltipStyle::ZkControlsTooltipStyle()
    : ZkAbstractTooltipStyle(-1)
{
}

ZkControlsTooltipStyle* ZkControlsTooltipStyle::instance()
{
    static ZkControlsTooltipStyle _instance;
    return &_instance;
}

ZkControlsTooltipStyle* ZkControlsTooltipStyle::qmlSingleton(QQmlEngine*, QJSEngine*)
{
    return instance();
}

ZkControlsTooltipAttachedProperty* ZkControlsTooltipStyle::currentItem() const
{
    return qobject_cast<ZkControlsTooltipAttachedProperty*>(ZkAbstractTooltipStyle::currentItem());
}

bool ZkControlsTooltipStyle::_isTooltipObject(QObject* object) const
{
    // Tested by class name along the inheritance chain, so the popup's private C++ type is not
    // needed here. T.ToolTip derives from that class.
    return object && object->inherits("QQuickPopup");
}

void ZkControlsTooltipStyle::_onCurrentItemSet()
{
    // The id follows the engine of the current item. Each engine's tooltip compares it with the id
    // written into its own QML, so of several tooltips bound to this style just the one in the
    // item's engine opens.
    QQmlEngine* engine = currentItem() ? qmlEngine(currentItem()->parent()) : nullptr;
    const QString id = engine ? _pointerToString(engine) : QString();
    if (setIfChanged(_currentItemQmlEngineId, id))
        Q_EMIT currentItemQmlEngineIdChanged();
}

QByteArray ZkControlsTooltipStyle::_componentText(QQmlEngine* engine) const
{
    const QByteArray head = QByteArrayLiteral("import QtQuick\nimport QtQuick.Window\nimport QtQuick.Templates as T\nimport ZkQuick\n"
                                              "T.ToolTip {\n    id: root\n");
    // This line makes the text differ from engine to engine: it fixes the address of the engine
    // the tooltip is created in. The remaining text is constant and needs this property for its
    // visibility test.
    const QByteArray engineLine = "    readonly property bool currentItemInSameQmlEngine: ZkControlsTooltipStyle.currentItemQmlEngineId === \""
                                + _pointerToString(engine).toLatin1() + "\"\n";
    const QByteArray rest = QByteArrayLiteral(R"(
    property bool isCompleted: false
    readonly property bool isFollowingMouse: (ZkControlsTooltipStyle.currentItem && ZkControlsTooltipStyle.currentItem.followMouse) ? true : false
    enabled: false
    transformOrigin: Item.TopLeft
    readonly property real currentItemMaximumWidth: ZkControlsTooltipStyle.currentItem ? ZkControlsTooltipStyle.currentItem.maximumWidth : Number.MAX_VALUE
    readonly property real currentItemMaximumHeight: ZkControlsTooltipStyle.currentItem ? ZkControlsTooltipStyle.currentItem.maximumHeight : Number.MAX_VALUE
    implicitWidth: Math.min(label.implicitWidth, currentItemMaximumWidth, ZkControlsTooltipStyle.maximumWidth)
    implicitHeight: Math.min(label.implicitHeight, currentItemMaximumHeight, ZkControlsTooltipStyle.maximumHeight)
    margins: ZkControlsTooltipStyle.margins
    delay: ZkControlsTooltipStyle.useForcedValues ? ZkControlsTooltipStyle.forcedValueDelay : (ZkControlsTooltipStyle.currentItem ? ZkControlsTooltipStyle.currentItem.delay : 0)
    timeout: ZkControlsTooltipStyle.useForcedValues ? ZkControlsTooltipStyle.forcedValueTimeout : (ZkControlsTooltipStyle.currentItem ? ZkControlsTooltipStyle.currentItem.timeout : 0)
    readonly property bool tooltipVisible: (ZkControlsTooltipStyle.currentItem && currentItemInSameQmlEngine
        && (ZkControlsTooltipStyle.useForcedValues ? ZkControlsTooltipStyle.forcedValueDisplayTooltipAfterDelay : ZkControlsTooltipStyle.displayTooltipAfterDelay)) ? true : false
    onTooltipVisibleChanged: tooltipVisible ? open() : close()
    Component.onCompleted: root.isCompleted = true
    onXChanged: if (visible && isCompleted && isFollowingMouse) ZkControlsTooltipStyle.repositionTooltip()
    onYChanged: if (visible && isCompleted && isFollowingMouse) ZkControlsTooltipStyle.repositionTooltip()
    onWidthChanged: if (!visible && isCompleted) ZkControlsTooltipStyle.repositionTooltip()
    onHeightChanged: if (!visible && isCompleted) ZkControlsTooltipStyle.repositionTooltip()
    background: ZkRectangle {
        id: background
        color: ZkControlsTooltipStyle.color
        fuzzyRadius: ZkControlsTooltipStyle.fuzzyRadius
        fuzzyColor: ZkControlsTooltipStyle.fuzzyColor
        topLeftRadius: ZkControlsTooltipStyle.topLeftRadius
        topRightRadius: ZkControlsTooltipStyle.topRightRadius
        bottomLeftRadius: ZkControlsTooltipStyle.bottomLeftRadius
        bottomRightRadius: ZkControlsTooltipStyle.bottomRightRadius
        border.width: ZkControlsTooltipStyle.borderWidth
        border.color: ZkControlsTooltipStyle.borderColor
    }
    contentItem: Text {
        id: label
        text: ZkControlsTooltipStyle.useForcedValues ? ZkControlsTooltipStyle.forcedValueText : (ZkControlsTooltipStyle.currentItem ? ZkControlsTooltipStyle.currentItem.text : '')
        font: ZkControlsTooltipStyle.font
        color: ZkControlsTooltipStyle.textColor
        padding: ZkControlsTooltipStyle.textMargin
        maximumLineCount: ZkControlsTooltipStyle.currentItem ? ZkControlsTooltipStyle.currentItem.maximumLineCount : 2147483647
        elide: ZkControlsTooltipStyle.currentItem ? ZkControlsTooltipStyle.currentItem.elide : Text.ElideRight
        wrapMode: ZkControlsTooltipStyle.currentItem ? ZkControlsTooltipStyle.currentItem.wrapMode : Text.WordWrap
    }
}
)");
    return head + engineLine + rest;
}

// Without mouse tracking the position is used as given. While tracking, the tooltip is kept inside
// the window's overlay: an axis on which it would stick out is mirrored to the other side of the
// pointer if more of it shows there, and the result is then clamped.
void ZkControlsTooltipStyle::_updateToolTipPosition(QObject* popup, qreal x, qreal y)
{
    ZkAbstractTooltipAttachedProperty* current = currentItem();
    if (!popup || !current)
        return;
    // Setting x or y fires the QML handlers, which call repositionTooltip() and so return to this
    // method. The flag makes that inner call stop at the `_moving` test instead of recursing.
    auto place = [this, popup](const QPointF& at) {
        _moving = true;
        popup->setProperty("x", at.x());
        popup->setProperty("y", at.y());
        _moving = false;
    };
    if (!isTrackingMouse()) {
        popup->setProperty("x", x);
        popup->setProperty("y", y);
        return;
    }
    if (_moving)
        return;
    QQuickItem* owner = current->parentItem();
    QQuickWindow* window = owner ? owner->window() : nullptr;
    QQuickOverlay* overlay = window ? QQuickOverlay::overlay(window) : nullptr;
    if (!overlay) {
        place(QPointF(x, y));
        return;
    }
    const qreal scale = popup->property("scale").toReal();
    const qreal sw = popup->property("width").toReal() * scale;
    const qreal sh = popup->property("height").toReal() * scale;
    // The largest start at which the tooltip still fits: 700 for one 100 wide in an overlay of
    // 800. One wider than the overlay gives 0 rather than a negative number, which also keeps the
    // bounds of std::clamp below in order.
    const qreal maxX = std::max(overlay->width() - sw, 0.0);
    const qreal maxY = std::max(overlay->height() - sh, 0.0);
    const QPointF scene = owner->mapToScene(QPointF(x, y));
    const bool outX = scene.x() < 0 || scene.x() > maxX;
    const bool outY = scene.y() < 0 || scene.y() > maxY;
    QPointF candidate = scene;
    if (outX || outY) {
        const QPointF mouse = ZkQmlUtils::instance()->mousePosition(owner);
        const QSizeF mapped = owner->mapRectFromScene(QRectF(0, 0, sw, sh)).size();
        // The length of the tooltip inside 0..limit along one axis. A start of -30 with size 100
        // and limit 800 gives 70; a result below zero means that it lies wholly outside.
        auto visible = [](qreal start, qreal size, qreal limit) { return std::min(start + size, limit) - std::max(start, 0.0); };
        if (outX) {
            // Mirrors the tooltip about the pointer, keeping the gap. In an unscaled owner at the
            // scene's origin, with the pointer at 780, x 790 and width 100, this gives 670, so it
            // ends 10 left of the pointer. In an overlay 800 wide 100 units show instead of 10,
            // and the mirrored side wins.
            const qreal ax = owner->mapToScene(QPointF(2 * mouse.x() - x - mapped.width(), y)).x();
            if (visible(ax, sw, overlay->width()) > visible(scene.x(), sw, overlay->width()))
                candidate.setX(ax);
        }
        if (outY) {
            const qreal ay = owner->mapToScene(QPointF(x, 2 * mouse.y() - y - mapped.height())).y();
            if (visible(ay, sh, overlay->height()) > visible(scene.y(), sh, overlay->height()))
                candidate.setY(ay);
        }
    }
    // Catches what mirroring could not solve. In an overlay 120 wide, a tooltip 100 wide at 70
    // with the pointer at 60 would mirror to -50. Both places show 50, the tie keeps 70, and the
    // clamp moves it to 20.
    candidate.setX(std::clamp(candidate.x(), 0.0, maxX));
    candidate.setY(std::clamp(candidate.y(), 0.0, maxY));
    // When nothing was moved, the given position is used as it came, without the rounding that
    // mapping to the scene and back could add.
    if (qFuzzyCompare(candidate.x(), scene.x()) && qFuzzyCompare(candidate.y(), scene.y()))
        place(QPointF(x, y));
    else
        place(owner->mapFromScene(candidate));
}
