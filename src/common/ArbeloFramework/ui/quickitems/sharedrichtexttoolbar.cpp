#include "ui/quickitems/sharedrichtexttoolbar.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlInfo>
#include <QQuickItem>
#include <QtQuickTemplates2/private/qquickpopup_p.h>

#include "systemview/quickitemhelpers.h"

using SystemViewQuick::store;

namespace {

// The popup, mirroring the controller's current item and sending requests back through it.
const char* const POPUP_QML = R"(import QtQuick
import RuvideviArbelo.UI 1.0
import Arbelo.UI 1.0
RichTextToolbar {
    id: root
    readonly property var item: SharedRichTextToolbarController.currentItem
    property bool hasCurrentItem: item !== null
    x: item ? item.itemWidth - width : 0
    y: item ? item.y : 0
    bold: item ? item.bold : false
    italic: item ? item.italic : false
    underline: item ? item.underline : false
    strikeOut: item ? item.strikeOut : false
    horizontalAlignment: item ? item.horizontalAlignment : Qt.AlignLeft
    isInList: item ? item.isInList : false
    foregroundColor: item ? item.foregroundColor : "black"
    backgroundColor: item ? item.backgroundColor : "transparent"
    onHasCurrentItemChanged: hasCurrentItem ? open() : close()
    onChangeBold: (value) => { if (item) item.changeBold(value) }
    onChangeItalic: (value) => { if (item) item.changeItalic(value) }
    onChangeUnderline: (value) => { if (item) item.changeUnderline(value) }
    onChangeStrikeOut: (value) => { if (item) item.changeStrikeOut(value) }
    onChangeHorizontalAlignment: (value) => { if (item) item.changeHorizontalAlignment(value) }
    onChangeIsInList: (value) => { if (item) item.changeIsInList(value) }
    onChangeForegroundColor: (value) => { if (item) item.changeForegroundColor(value) }
    onChangeBackgroundColor: (value) => { if (item) item.changeBackgroundColor(value) }
    onAddImage: { if (item) item.addImage() }
}
)";

bool storeFuzzy(double& member, double value)
{
    if (qFuzzyCompare(member, value) || (qFuzzyIsNull(member) && qFuzzyIsNull(value)))
        return false;
    member = value;
    return true;
}

} // namespace

SharedRichTextToolbarAttachedProperty::SharedRichTextToolbarAttachedProperty(QObject* parent)
    : QObject(parent)
{
}

SharedRichTextToolbarAttachedProperty* SharedRichTextToolbarAttachedProperty::qmlAttachedProperties(QObject* object)
{
    if (qobject_cast<QQuickItem*>(object) == nullptr)
        qmlWarning(object) << "SharedRichTextToolbar must be attached to an Item";
    return new SharedRichTextToolbarAttachedProperty(object);
}

void SharedRichTextToolbarAttachedProperty::setvisible(bool value)
{
    if (value == _visible)
        return;
    SharedRichTextToolbarController* controller = SharedRichTextToolbarController::instance();
    if (value)
        controller->show(this);
    else
        controller->hide(this);
    _visible = value;
    Q_EMIT visibleChanged();
}

void SharedRichTextToolbarAttachedProperty::setitemWidth(double value)
{
    if (storeFuzzy(_itemWidth, value))
        Q_EMIT itemWidthChanged();
}

void SharedRichTextToolbarAttachedProperty::sety(double value)
{
    if (storeFuzzy(_y, value))
        Q_EMIT yChanged();
}

#define ARBELO_TOOLBAR_SETTER(name, type, member)                                                                      \
    void SharedRichTextToolbarAttachedProperty::set##name(type value)                                                  \
    {                                                                                                                  \
        if (store(member, value))                                                                                      \
            Q_EMIT name##Changed();                                                                                    \
    }
ARBELO_TOOLBAR_SETTER(bold, bool, _bold)
ARBELO_TOOLBAR_SETTER(italic, bool, _italic)
ARBELO_TOOLBAR_SETTER(underline, bool, _underline)
ARBELO_TOOLBAR_SETTER(strikeOut, bool, _strikeOut)
ARBELO_TOOLBAR_SETTER(isInList, bool, _isInList)
ARBELO_TOOLBAR_SETTER(foregroundColor, const QColor&, _foregroundColor)
ARBELO_TOOLBAR_SETTER(backgroundColor, const QColor&, _backgroundColor)
#undef ARBELO_TOOLBAR_SETTER

void SharedRichTextToolbarAttachedProperty::sethorizontalAlignment(Qt::Alignment value)
{
    if (value == _horizontalAlignment)
        return;
    _horizontalAlignment = value;
    Q_EMIT horizontalAlignmentChanged();
}

SharedRichTextToolbarController::SharedRichTextToolbarController()
{
    QQmlEngine::setObjectOwnership(this, QQmlEngine::CppOwnership);
}

SharedRichTextToolbarController::~SharedRichTextToolbarController()
{
    if (_currentItem != nullptr) {
        forceClose(_currentItem);
        _watch(_currentItem, false);
        _currentItem = nullptr;
        Q_EMIT currentItemChanged();
    }
}

SharedRichTextToolbarController* SharedRichTextToolbarController::instance()
{
    static SharedRichTextToolbarController controller;
    return &controller;
}

SharedRichTextToolbarController* SharedRichTextToolbarController::qmlSingleton(QQmlEngine*, QJSEngine*)
{
    return instance();
}

void SharedRichTextToolbarController::_watch(SharedRichTextToolbarAttachedProperty* item, bool watch)
{
    if (item == nullptr)
        return;
    if (watch)
        connect(item, &QObject::destroyed, this, &SharedRichTextToolbarController::_onCurrentItemDestroyed,
                Qt::UniqueConnection);
    else
        disconnect(item, &QObject::destroyed, this, &SharedRichTextToolbarController::_onCurrentItemDestroyed);
}

void SharedRichTextToolbarController::setcurrentItem(SharedRichTextToolbarAttachedProperty* item)
{
    if (item == _currentItem)
        return;
    if (_currentItem != nullptr) {
        forceClose(_currentItem);
        _watch(_currentItem, false);
    }
    _currentItem = item;
    _watch(_currentItem, true);
    Q_EMIT currentItemChanged();
}

void SharedRichTextToolbarController::_attachPopupTo(SharedRichTextToolbarAttachedProperty* item)
{
    QQuickPopup* popup = _getQmlPopup(item);
    if (popup == nullptr)
        return;
    popup->setParentItem(qobject_cast<QQuickItem*>(item->parent()));
}

void SharedRichTextToolbarController::show(SharedRichTextToolbarAttachedProperty* item)
{
    if (item == nullptr || item->parent() == nullptr)
        return;
    // The popup goes to the area's window first: making the area current opens it, and a popup
    // still parented to a destroyed area's item has no window to open in.
    _attachPopupTo(item);
    setcurrentItem(item);
}

void SharedRichTextToolbarController::hide(SharedRichTextToolbarAttachedProperty* item)
{
    if (item == nullptr || item != _currentItem)
        return;
    forceClose(item);
    _watch(item, false);
    _currentItem = nullptr;
    Q_EMIT currentItemChanged();
}

void SharedRichTextToolbarController::forceClose(SharedRichTextToolbarAttachedProperty* item)
{
    if (item == nullptr || item->parent() == nullptr)
        return;
    QQuickPopup* popup = _getQmlPopup(item);
    if (popup != nullptr)
        QMetaObject::invokeMethod(popup, "close");
    else
        qDebug("No popup to close");
}

QQuickPopup* SharedRichTextToolbarController::_getQmlPopup(SharedRichTextToolbarAttachedProperty* item)
{
    if (item == nullptr)
        return nullptr;
    if (_popup)
        return _popup;
    QQmlEngine* engine = qmlEngine(item->parent());
    if (engine == nullptr)
        return nullptr;
    QQmlComponent component(engine);
    component.setData(QByteArray(POPUP_QML), QUrl());
    QObject* object = component.create();
    auto* popup = qobject_cast<QQuickPopup*>(object);
    // Anything but a popup: no toolbar.
    if (popup == nullptr) {
        delete object;
        return nullptr;
    }
    popup->setParent(engine);
    _setQmlPopup(popup);
    return popup;
}

void SharedRichTextToolbarController::_setQmlPopup(QQuickPopup* popup)
{
    if (_popup)
        disconnect(_popup, &QObject::destroyed, this, &SharedRichTextToolbarController::_onQmlPopupDestroyed);
    _popup = popup;
    if (popup != nullptr)
        connect(popup, &QObject::destroyed, this, &SharedRichTextToolbarController::_onQmlPopupDestroyed);
}

void SharedRichTextToolbarController::_onCurrentItemDestroyed()
{
    // The attached object is going: its parent may already be half destroyed, so the popup is
    // closed directly.
    if (_popup)
        QMetaObject::invokeMethod(_popup, "close");
    _currentItem = nullptr;
    Q_EMIT currentItemChanged();
}

void SharedRichTextToolbarController::_onQmlPopupDestroyed()
{
    _popup = nullptr;
}

QQuickPopup* SharedRichTextToolbarController::popup() const
{
    return _popup;
}
