/*
 * Extends the template combo box so that the selection follows its item when the model changes,
 * adds confirm and cancel handling for keys and focus loss, and places the popup with a local
 * positioner. A model's about-to-change signals save the current index and value; the matching
 * after-change signal shifts the index or looks the value up again, then clears the saved pair. A
 * saved index of -1 means that there is nothing to restore. For sort and filter proxies the
 * restore waits for a queued call, and a flag protects the saved pair meanwhile. The popup part
 * shares none of this state.
 */
#include "SketchQuickComboBox.h"

#include <QAbstractItemModel>
#include <QKeyEvent>
#include <QSortFilterProxyModel>
#include <QtQuick/private/qquicktextinput_p.h>
#include <QtQuickTemplates2/private/qquickoverlay_p.h>
#include <QtQuickTemplates2/private/qquickpopupanchors_p.h>
#include <QtQuickTemplates2/private/qquickpopupitem_p_p.h>
#include <cmath>

Q_LOGGING_CATEGORY(lcPopupPositioner, "qt.quick.controls.popuppositioner")

namespace {

// Gives null when the variant holds no item model, for example a string list or a number; such a
// model has no signals to follow.
QAbstractItemModel* itemModelOf(const QVariant& value)
{
    return value.value<QAbstractItemModel*>();
}

bool isReturnOrEnter(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

SketchQuickComboBox::SketchQuickComboBox(QQuickItem* parent) : QQuickComboBox(parent)
{
    connect(this, &QQuickComboBox::modelChanged, this, &SketchQuickComboBox::_onModelChanged);
    connect(this, &QQuickComboBox::currentIndexChanged, this, &SketchQuickComboBox::_onCurrentIndexChanged);
    connect(this, &QQuickComboBox::editTextChanged, this, &SketchQuickComboBox::_onEditTextChanged);
}

SketchQuickComboBox::~SketchQuickComboBox()
{
    disconnect(this, &QQuickComboBox::modelChanged, this, &SketchQuickComboBox::_onModelChanged);
    disconnect(this, &QQuickComboBox::currentIndexChanged, this, &SketchQuickComboBox::_onCurrentIndexChanged);
    disconnect(this, &QQuickComboBox::editTextChanged, this, &SketchQuickComboBox::_onEditTextChanged);
}

void SketchQuickComboBox::setacceptUnknownValue(bool value)
{
    if (value == _acceptUnknownValue)
        return;
    _acceptUnknownValue = value;
    emit acceptUnknownValueChanged();
}

// ---- Following the model ----

void SketchQuickComboBox::_onModelChanged()
{
    const QVariant value = model();
    // Also stops the modelChanged caused by _onItemModelDestroyed: that slot empties _itemModel
    // first, so both sides are equal and the dying model isn't touched.
    if (value == _itemModel)
        return;
    // Null signal and slot match every connection from the old model to this object, so a replaced
    // model can't alter the selection.
    if (QAbstractItemModel* old = itemModelOf(_itemModel))
        disconnect(old, nullptr, this, nullptr);
    _itemModel = value;
    QAbstractItemModel* m = itemModelOf(value);
    if (m == nullptr)
        return;
    // The value has to be read while the old rows are still in place; after the change, the same
    // index may belong to another item.
    connect(m, &QAbstractItemModel::rowsAboutToBeInserted, this, &SketchQuickComboBox::_saveDataBeforeChange);
    connect(m, &QAbstractItemModel::rowsAboutToBeRemoved, this, &SketchQuickComboBox::_saveDataBeforeChange);
    connect(m, &QAbstractItemModel::rowsAboutToBeMoved, this, &SketchQuickComboBox::_saveDataBeforeChange);
    connect(m, &QAbstractItemModel::modelAboutToBeReset, this, &SketchQuickComboBox::_saveDataBeforeChange);
    connect(m, &QAbstractItemModel::layoutAboutToBeChanged, this, &SketchQuickComboBox::_saveDataBeforeChange);
    connect(m, &QAbstractItemModel::rowsInserted, this, &SketchQuickComboBox::_onRowsInserted);
    connect(m, &QAbstractItemModel::rowsRemoved, this, &SketchQuickComboBox::_onRowsRemoved);
    connect(m, &QAbstractItemModel::rowsMoved, this, &SketchQuickComboBox::_onRowsMoved);
    connect(m, &QAbstractItemModel::modelReset, this, &SketchQuickComboBox::_onModelReset);
    if (qobject_cast<QSortFilterProxyModel*>(m) != nullptr) {
        // A queued emission stores copies of the signal's arguments, so their types have to be
        // known to the meta-type system even though the slot takes none.
        qRegisterMetaType<QList<QPersistentModelIndex>>();
        qRegisterMetaType<QAbstractItemModel::LayoutChangeHint>();
        // The proxy's signal gets two connections: the direct one marks the wait, and the queued
        // one restores once control is back in the event loop.
        connect(m, &QAbstractItemModel::layoutChanged, this, &SketchQuickComboBox::_sortfilter_onModelLayoutChanged);
        connect(m, &QAbstractItemModel::layoutChanged, this,
                &SketchQuickComboBox::_sortfilter_queueud_onModelLayoutChanged, Qt::QueuedConnection);
    } else {
        connect(m, &QAbstractItemModel::layoutChanged, this, &SketchQuickComboBox::_standard_onModelLayoutChanged);
    }
    connect(m, &QObject::destroyed, this, &SketchQuickComboBox::_onItemModelDestroyed);
}

void SketchQuickComboBox::_saveDataBeforeChange()
{
    // During the wait the saved pair describes the state before the layout change, so a further
    // change must not overwrite it.
    if (_waitingForQueuedLayoutChange)
        return;
    _previousCurrentIndex = currentIndex();
    _previousCurrentValue = currentValue();
}

void SketchQuickComboBox::_clearData()
{
    _waitingForQueuedLayoutChange = false;
    _previousCurrentIndex = -1;
    _previousCurrentValue = QVariant();
}

void SketchQuickComboBox::_restoreByValue()
{
    // indexOfValue returns the first match, so duplicates can move the selection to an earlier
    // row. A value that is gone gives -1, which clears the selection.
    setCurrentIndex(indexOfValue(_previousCurrentValue));
}

void SketchQuickComboBox::_onCurrentIndexChanged()
{
    // An index set during the wait is newer than the saved one, so the pair is dropped and the
    // queued slot restores nothing. That slot still clears the flag.
    if (_waitingForQueuedLayoutChange) {
        _previousCurrentIndex = -1;
        _previousCurrentValue = QVariant();
    }
}

void SketchQuickComboBox::_restoreCurrentIndexIfNeeded()
{
    if (_previousCurrentIndex == -1)
        return;
    _restoreByValue();
    _clearData();
}

void SketchQuickComboBox::_onEditTextChanged()
{
    // Text that departs from the current item's text cancels the arrow key mark, so that Return
    // can confirm it in keyReleaseEvent.
    if (editText() != currentText())
        _highlightReachedWithArrowKeys = false;
}

void SketchQuickComboBox::_onRowsInserted(const QModelIndex&, int first, int last)
{
    if (_previousCurrentIndex == -1 || _waitingForQueuedLayoutChange)
        return;
    const int saved = _previousCurrentIndex;
    // With 4 saved and rows 2 to 3 inserted, the index becomes 4 + 2 = 6. Starting from the saved
    // index makes the result independent of what the base class did to the current one.
    if (saved >= first)
        setCurrentIndex(saved + (last - first + 1));
    _clearData();
}

void SketchQuickComboBox::_onRowsRemoved(const QModelIndex&, int first, int last)
{
    if (_previousCurrentIndex == -1)
        return;
    const int saved = _previousCurrentIndex;
    // With rows 1 to 2 removed, a saved 5 becomes 3, a saved 2 was itself removed and gives -1,
    // and a saved 0 needs no change.
    if (saved >= first)
        setCurrentIndex(saved > last ? saved - (last - first + 1) : -1);
    _clearData();
}

void SketchQuickComboBox::_onRowsMoved(const QModelIndex&, int start, int end, const QModelIndex&, int row)
{
    if (_previousCurrentIndex == -1)
        return;
    const int saved = _previousCurrentIndex;
    // The destination is counted before the move, so going down it lies one past the last affected
    // row. Moving row 1 to 4 gives r = 3 and affects rows 1 to 3: a saved 2 is looked up again, a
    // saved 5 stays.
    const int r = row >= start ? row - 1 : row;
    if (std::min(start, r) <= saved && saved <= std::max(end, r))
        _restoreByValue();
    _clearData();
}

void SketchQuickComboBox::_onModelReset()
{
    _restoreCurrentIndexIfNeeded();
}

void SketchQuickComboBox::_standard_onModelLayoutChanged()
{
    _restoreCurrentIndexIfNeeded();
}

void SketchQuickComboBox::_sortfilter_onModelLayoutChanged()
{
    if (_previousCurrentIndex == -1)
        return;
    _waitingForQueuedLayoutChange = true;
}

void SketchQuickComboBox::_sortfilter_queueud_onModelLayoutChanged()
{
    if (_previousCurrentIndex != -1)
        _restoreByValue();
    _clearData();
}

void SketchQuickComboBox::_onItemModelDestroyed()
{
    // Emptied before setModel, whose modelChanged would otherwise lead _onModelChanged to the old
    // pointer.
    _itemModel = QVariant();
    _clearData();
    setModel(QVariant());
}

// ---- Keys and focus ----

void SketchQuickComboBox::forceHighlightedIndex(int value)
{
    _isForcingHighlightedIndex = true;
    const int h = highlightedIndex();
    // The highlight has no public setter, so it is moved by simulated arrow keys. The popup must
    // be visible, because with a closed popup the same keys would change the current index.
    if (value != -1 && value != h && popup() != nullptr && popup()->isVisible()) {
        const bool reached = _highlightReachedWithArrowKeys;
        const int key = value > h ? Qt::Key_Down : Qt::Key_Up;
        // From 2 to 5 this sends three Key_Down pairs. The forcing flag keeps keyReleaseEvent from
        // writing the passed entries into the input.
        for (int n = std::abs(value - h); n > 0; --n) {
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
            keyPressEvent(&press);
            QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
            keyReleaseEvent(&release);
        }
        _highlightReachedWithArrowKeys = reached;
    }
    _isForcingHighlightedIndex = false;
}

void SketchQuickComboBox::keyReleaseEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (isEditable()) {
        // Without acceptUnknownValue, Return confirms just a non-empty text that matches an entry.
        // After arrow keys it goes to the base class, which takes the highlighted entry.
        const bool confirm = _acceptUnknownValue
                                 ? isReturnOrEnter(key) && !_highlightReachedWithArrowKeys
                                 : isReturnOrEnter(key) && !editText().isEmpty()
                                       && find(editText(), Qt::MatchExactly) != -1 && !_highlightReachedWithArrowKeys;
        if (confirm) {
            // Escape closes an open popup without taking its highlighted entry. Calling the base
            // handlers directly avoids the userCancel below.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QQuickComboBox::keyPressEvent(&press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
            QQuickComboBox::keyReleaseEvent(&release);
            emit activated(currentIndex());
            event->accept();
            return;
        }
        if (!_isForcingHighlightedIndex && (key == Qt::Key_Up || key == Qt::Key_Down)) {
            if (count() > 0)
                _highlightReachedWithArrowKeys = true;
            QQuickComboBox::keyReleaseEvent(event);
            if (count() > 0 && highlightedIndex() != -1) {
                if (auto* input = qobject_cast<QQuickTextInput*>(contentItem()))
                    input->setText(textAt(highlightedIndex()));
            }
            return;
        }
    }
    QQuickComboBox::keyReleaseEvent(event);
    if (key == Qt::Key_Escape || key == Qt::Key_Back)
        emit userCancel();
}

void SketchQuickComboBox::focusInEvent(QFocusEvent* event)
{
    QQuickComboBox::focusInEvent(event);
}

bool SketchQuickComboBox::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::FocusOut)
        return QQuickComboBox::eventFilter(watched, event);
    // Read before the base class handles the focus loss, since that may change both.
    const int index = currentIndex();
    const QString text = editText();
    const bool result = QQuickComboBox::eventFilter(watched, event);
    if (!hasActiveFocus()) {
        // The index didn't move but the text matches no entry: the selection no longer describes
        // what is shown, so it is cleared and reported as -1. Focus that stays inside the combo
        // box reports nothing.
        if (currentIndex() == index && index != -1 && find(text, Qt::MatchFixedString) == -1) {
            setCurrentIndex(-1);
            emit activated(-1);
        } else {
            emit activated(currentIndex());
        }
    }
    return result;
}

// ---- Popup ----

SketchQuickComboBoxPopup::SketchQuickComboBoxPopup(QObject* parent)
    : QQuickPopup(*(new SketchQuickComboBoxPopupPrivate), parent)
{
}

QQuickPopupPositioner* SketchQuickComboBoxPopupPrivate::getPositioner()
{
    // Created on first use; a positioner stored earlier would be kept, so this has to be the place
    // that creates it.
    if (positioner == nullptr)
        positioner = new SketchQuickComboBoxPopupPositioner(q_func());
    return positioner;
}

namespace {

bool positionerFuzzyEqual(double a, double b)
{
    // Relative tolerance: 100 and 100.001 differ, since 0.001 * 1e12 is far above 100. Zero equals
    // just zero.
    return std::abs(a - b) * 1e12 <= std::min(std::abs(a), std::abs(b));
}

} // namespace

// Qt 6.4 has no separate popup windows and no relax-edge-constraint flag: those branches of the
// placement never apply. The effective position is written the way the platform positioner of
// this Qt version does it (no setEffectivePosFromWindowPos yet).
void SketchQuickComboBoxPopupPositioner::reposition()
{
    QQuickPopup* popup = m_popup;
    QQuickPopupPrivate* p = QQuickPopupPrivate::get(popup);
    QQuickItem* popupItem = popup->popupItem();
    if (popupItem == nullptr || !popupItem->isVisible())
        return;
    // Moving or resizing the item below can call back into this method; the nested call just
    // schedules a polish.
    if (m_positioning) {
        popupItem->polish();
        return;
    }
    QQuickOverlay* overlay = p->window ? QQuickOverlay::overlay(p->window) : nullptr;
    if ((p->anchors && p->anchors->centerIn()) || m_parentItem == nullptr || m_parentItem->window() == nullptr
        || overlay == nullptr) {
        QQuickPopupPositioner::reposition();
        return;
    }
    qCDebug(lcPopupPositioner) << "reposition called for" << popup;

    const bool relaxEdgeConstraint = false;
    // Sizes are compared as they appear on screen, scale included, and divided by the scale again
    // when written: 200 wide at scale 0.5 counts as 100.
    m_popupScale = popupItem->scale();
    const double s = m_popupScale;
    const double w = popupItem->width() * s, h = popupItem->height() * s;
    const double iw = popupItem->implicitWidth() * s, ih = popupItem->implicitHeight() * s;

    // An explicit width or height wins over the implicit one, which is used when it is positive.
    QRectF rect(p->allowHorizontalMove ? p->x : popupItem->x(), p->allowVerticalMove ? p->y : popupItem->y(),
                !p->hasWidth && iw > 0 ? iw : w, !p->hasHeight && ih > 0 ? ih : h);
    rect.moveTopLeft(m_parentItem->mapToItem(popupItem->parentItem(), rect.topLeft()));

    double W = overlay->width(), H = overlay->height();
    // An overlay without a size yet would give empty bounds, so the window's size stands in.
    if (W <= 0) {
        W = p->window->width();
        H = p->window->height();
    }
    const double leftMargin = popup->leftMargin(), topMargin = popup->topMargin();
    const double rightMargin = popup->rightMargin(), bottomMargin = popup->bottomMargin();
    // A negative margin means unset and counts as 0 here: a 400 x 300 overlay with top and bottom
    // 10 and the sides at -1 gives 400 x 280 starting at (0, 10).
    const QRectF bounds(std::max(0.0, leftMargin), std::max(0.0, topMargin),
                        W - std::max(0.0, leftMargin) - std::max(0.0, rightMargin),
                        H - std::max(0.0, topMargin) - std::max(0.0, bottomMargin));

    const QRectF unit = m_parentItem->mapRectToItem(popupItem->parentItem(), QRectF(0, 0, 1, 1));
    if (p->allowHorizontalFlip && (rect.left() < bounds.left() || rect.right() > bounds.right())) {
        const double u = std::abs(unit.width()) <= 1e-12 ? 1.0 : unit.width();
        const QPointF corner = m_parentItem->mapToItem(
            popupItem->parentItem(), QPointF(m_parentItem->width() - p->x - rect.width() / u, p->y));
        const QRectF flipped(corner, rect.size());
        // Flips when that shows strictly more of the popup; on a tie the requested side stays.
        if (flipped.intersected(bounds).width() > rect.intersected(bounds).width())
            rect.moveLeft(flipped.left());
    }
    if (p->allowVerticalFlip && (rect.top() < bounds.top() || rect.bottom() > bounds.bottom())) {
        const double u = std::abs(unit.height()) <= 1e-12 ? 1.0 : unit.height();
        // Mirrors the popup across the parent. For a box 40 high with the popup at y = 40 and 200
        // high, the new y is 40 - 40 - 200 = -200, directly above the box.
        const QPointF corner = m_parentItem->mapToItem(
            popupItem->parentItem(), QPointF(p->x, m_parentItem->height() - p->y - rect.height() / u));
        const QRectF flipped(corner, rect.size());
        if (flipped.intersected(bounds).height() > rect.intersected(bounds).height())
            rect.moveTop(flipped.top());
    }
    if (p->allowVerticalMove) {
        // Margins of 0 or more pull the popup inside. The bottom is tested last, so it wins when
        // the popup is taller than the bounds.
        if (topMargin >= 0 && rect.top() < bounds.top())
            rect.moveTop(topMargin);
        if (bottomMargin >= 0 && rect.bottom() > bounds.bottom())
            rect.moveBottom(bounds.bottom());
    }
    if (p->allowHorizontalMove) {
        if (leftMargin >= 0 && rect.left() < bounds.left())
            rect.moveLeft(leftMargin);
        if (rightMargin >= 0 && rect.right() > bounds.right())
            rect.moveRight(bounds.right());
    }

    bool widthAdjusted = false;
    if (iw > 0) {
        if (rect.left() < bounds.left() || rect.right() > bounds.right()) {
            // Shifting comes before cutting, so a popup that fits keeps its size. With bounds 0 to
            // 400, a 100 wide popup at -20 moves to 0; a 500 wide one can't fit and is cut to 0 to
            // 400.
            if (p->allowHorizontalMove && p->allowHorizontalFlip) {
                if (rect.left() < bounds.left() && bounds.left() + rect.width() <= bounds.right())
                    rect.moveLeft(bounds.left());
                else if (rect.right() > bounds.right() && bounds.right() - rect.width() >= bounds.left())
                    rect.moveRight(bounds.right());
            }
            if (p->allowHorizontalResize) {
                if (rect.left() < bounds.left() && !(leftMargin < 0 && relaxEdgeConstraint)) {
                    rect.setLeft(bounds.left());
                    widthAdjusted = true;
                }
                if (rect.right() > bounds.right() && !(rightMargin < 0 && relaxEdgeConstraint)) {
                    rect.setRight(bounds.right());
                    widthAdjusted = true;
                }
            }
        } else if (!positionerFuzzyEqual(iw, w)) {
            // Inside the bounds, a popup that was shrunk earlier gets its implicit width back.
            rect.setWidth(iw);
            widthAdjusted = true;
        }
    }
    bool heightAdjusted = false;
    if (ih > 0) {
        if (rect.top() < bounds.top() || rect.bottom() > bounds.bottom()) {
            if (p->allowVerticalMove && p->allowVerticalFlip) {
                if (rect.top() < bounds.top() && bounds.top() + rect.height() <= bounds.bottom())
                    rect.moveTop(bounds.top());
                else if (rect.bottom() > bounds.bottom() && bounds.bottom() - rect.height() >= bounds.top())
                    rect.moveBottom(bounds.bottom());
            }
            if (p->allowVerticalResize) {
                if (rect.top() < bounds.top() && !(topMargin < 0 && relaxEdgeConstraint)) {
                    rect.setTop(bounds.top());
                    heightAdjusted = true;
                }
                if (rect.bottom() > bounds.bottom() && !(bottomMargin < 0 && relaxEdgeConstraint)) {
                    rect.setBottom(bounds.bottom());
                    heightAdjusted = true;
                }
            }
        } else if (!positionerFuzzyEqual(ih, h)) {
            rect.setHeight(ih);
            heightAdjusted = true;
        }
    }

    m_positioning = true;
    popupItem->setPosition(rect.topLeft());
    const QPointF effective = m_parentItem->mapFromScene(rect.topLeft());
    // The position is reported relative to the parent item. It is stored before the signal, so
    // handlers read the new value, and an unchanged one stays silent.
    if (!qFuzzyCompare(p->effectiveX, effective.x())) {
        p->effectiveX = effective.x();
        emit popup->xChanged();
    }
    if (!qFuzzyCompare(p->effectiveY, effective.y())) {
        p->effectiveY = effective.y();
        emit popup->yChanged();
    }
    if (!p->hasWidth && widthAdjusted && rect.width() > 0) {
        popupItem->setWidth(rect.width() / s);
        // setWidth marks the width as explicit; taking the mark back lets the item keep following
        // its implicit width.
        QQuickItemPrivate::get(popupItem)->widthValidFlag = false;
    }
    if (!p->hasHeight && heightAdjusted && rect.height() > 0) {
        popupItem->setHeight(rect.height() / s);
        QQuickItemPrivate::get(popupItem)->heightValidFlag = false;
    }
    m_positioning = false;
    qCDebug(lcPopupPositioner) << "- new popupItem geometry:" << popupItem->x() << popupItem->y()
                               << popupItem->width() << popupItem->height();
}
