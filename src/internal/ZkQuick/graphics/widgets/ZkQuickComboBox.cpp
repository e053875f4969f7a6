#include "ZkQuickComboBox.h"

#include <QAbstractItemModel>
#include <QKeyEvent>
#include <QSortFilterProxyModel>
#include <QtQuickTemplates2/private/qquickpopup_p.h>

ZkQuickComboBox::ZkQuickComboBox(QQuickItem* parent)
    : QQuickComboBox(parent)
{
    connect(this, &QQuickComboBox::modelChanged, this, &ZkQuickComboBox::_onModelChanged);
    connect(this, &QQuickComboBox::currentIndexChanged, this, &ZkQuickComboBox::_onCurrentIndexChanged);
    connect(this, &QQuickComboBox::editTextChanged, this, &ZkQuickComboBox::_onEditTextChanged);
}

ZkQuickComboBox::~ZkQuickComboBox()
{
    disconnect(this, &QQuickComboBox::modelChanged, this, &ZkQuickComboBox::_onModelChanged);
    disconnect(this, &QQuickComboBox::currentIndexChanged, this, &ZkQuickComboBox::_onCurrentIndexChanged);
    disconnect(this, &QQuickComboBox::editTextChanged, this, &ZkQuickComboBox::_onEditTextChanged);
    _disconnectItemModel();
}

QAbstractItemModel* ZkQuickComboBox::_itemModel(const QVariant& model)
{
    return qobject_cast<QAbstractItemModel*>(model.value<QObject*>());
}

void ZkQuickComboBox::_disconnectItemModel()
{
    for (const QMetaObject::Connection& connection : std::as_const(_modelConnections))
        disconnect(connection);
    _modelConnections.clear();
    _connectedItemModel = nullptr;
}

void ZkQuickComboBox::_onModelChanged()
{
    const QVariant current = model();
    if (current == _connectedModel)
        return;
    _disconnectItemModel();
    _connectedModel = current;
    QAbstractItemModel* itemModel = _itemModel(current);
    if (!itemModel)
        return;
    _connectedItemModel = itemModel;
    auto& c = _modelConnections;
    c << connect(itemModel, &QAbstractItemModel::rowsAboutToBeInserted, this, &ZkQuickComboBox::_saveDataBeforeChange);
    c << connect(itemModel, &QAbstractItemModel::rowsAboutToBeRemoved, this, &ZkQuickComboBox::_saveDataBeforeChange);
    c << connect(itemModel, &QAbstractItemModel::rowsAboutToBeMoved, this, &ZkQuickComboBox::_saveDataBeforeChange);
    c << connect(itemModel, &QAbstractItemModel::modelAboutToBeReset, this, &ZkQuickComboBox::_saveDataBeforeChange);
    c << connect(itemModel, &QAbstractItemModel::layoutAboutToBeChanged, this, &ZkQuickComboBox::_saveDataBeforeChange);
    c << connect(itemModel, &QAbstractItemModel::rowsInserted, this, &ZkQuickComboBox::_onRowsInserted);
    c << connect(itemModel, &QAbstractItemModel::rowsRemoved, this, &ZkQuickComboBox::_onRowsRemoved);
    c << connect(itemModel, &QAbstractItemModel::rowsMoved, this, &ZkQuickComboBox::_onRowsMoved);
    c << connect(itemModel, &QAbstractItemModel::modelReset, this, &ZkQuickComboBox::_onModelReset);
    if (qobject_cast<QSortFilterProxyModel*>(itemModel)) {
        c << connect(itemModel, &QAbstractItemModel::layoutChanged, this, &ZkQuickComboBox::_sortfilter_onModelLayoutChanged);
        c << connect(itemModel, &QAbstractItemModel::layoutChanged, this, &ZkQuickComboBox::_sortfilter_queueud_onModelLayoutChanged,
                     Qt::QueuedConnection);
    } else {
        c << connect(itemModel, &QAbstractItemModel::layoutChanged, this, &ZkQuickComboBox::_standard_onModelLayoutChanged);
    }
    c << connect(itemModel, &QObject::destroyed, this, &ZkQuickComboBox::_onItemModelDestroyed);
}

void ZkQuickComboBox::_saveDataBeforeChange()
{
    if (_restorePending)
        return;
    _savedIndex = currentIndex();
    _savedValue = currentValue();
}

void ZkQuickComboBox::_clearData()
{
    _restorePending = false;
    _savedIndex = -1;
    _savedValue = QVariant();
}

void ZkQuickComboBox::_restoreCurrentIndexIfNeeded()
{
    setCurrentIndex(indexOfValue(_savedValue));
}

void ZkQuickComboBox::_onCurrentIndexChanged()
{
    if (_restorePending) {
        _savedIndex = -1;
        _savedValue = QVariant();
    }
}

void ZkQuickComboBox::_onEditTextChanged()
{
    if (editText() != currentText())
        _navigatedWithArrows = false;
}

void ZkQuickComboBox::_onRowsInserted(const QModelIndex&, int first, int last)
{
    if (_savedIndex == -1 || _restorePending)
        return;
    if (_savedIndex >= first)
        setCurrentIndex(_savedIndex + (last - first + 1));
    _clearData();
}

void ZkQuickComboBox::_onRowsRemoved(const QModelIndex&, int first, int last)
{
    if (_savedIndex == -1)
        return;
    if (_savedIndex >= first)
        setCurrentIndex(_savedIndex > last ? _savedIndex - (last - first + 1) : -1);
    _clearData();
}

void ZkQuickComboBox::_onRowsMoved(const QModelIndex&, int start, int end, const QModelIndex&, int row)
{
    if (_savedIndex == -1)
        return;
    const int r = start <= row ? row - 1 : row;
    if (std::min(start, r) <= _savedIndex && _savedIndex <= std::max(end, r))
        _restoreCurrentIndexIfNeeded();
    _clearData();
}

void ZkQuickComboBox::_onModelReset()
{
    if (_savedIndex == -1)
        return;
    _restoreCurrentIndexIfNeeded();
    _clearData();
}

void ZkQuickComboBox::_standard_onModelLayoutChanged()
{
    _onModelReset();
}

void ZkQuickComboBox::_sortfilter_onModelLayoutChanged()
{
    if (_savedIndex == -1)
        return;
    _restorePending = true;
}

void ZkQuickComboBox::_sortfilter_queueud_onModelLayoutChanged()
{
    if (_savedIndex != -1)
        _restoreCurrentIndexIfNeeded();
    _clearData();
}

void ZkQuickComboBox::_onItemModelDestroyed()
{
    _modelConnections.clear();
    _connectedItemModel = nullptr;
    _connectedModel = QVariant();
    _clearData();
    setModel(QVariant());
}

void ZkQuickComboBox::forceHighlightedIndex(int value)
{
    if (value == -1 || value == highlightedIndex() || !popup() || !popup()->isVisible())
        return;
    const bool navigated = _navigatedWithArrows;
    const int key = value > highlightedIndex() ? Qt::Key_Down : Qt::Key_Up;
    const int n = std::abs(value - highlightedIndex());
    for (int i = 0; i < n; ++i) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(), false, 1);
        keyPressEvent(&press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(), false, 1);
        keyReleaseEvent(&release);
    }
    _navigatedWithArrows = navigated;
}

void ZkQuickComboBox::keyReleaseEvent(QKeyEvent* event)
{
    if (!isEditable()) {
        QQuickComboBox::keyReleaseEvent(event);
        return;
    }
    const int key = event->key();
    if (!_navigatedWithArrows && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
        QKeyEvent escape(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier, QString(), false, 1);
        QQuickComboBox::keyReleaseEvent(&escape);
        Q_EMIT activated(currentIndex());
        event->accept();
        return;
    }
    if ((key == Qt::Key_Up || key == Qt::Key_Down) && count() > 0)
        _navigatedWithArrows = true;
    QQuickComboBox::keyReleaseEvent(event);
}

void ZkQuickComboBox::focusInEvent(QFocusEvent* event)
{
    QQuickComboBox::focusInEvent(event);
}

bool ZkQuickComboBox::eventFilter(QObject* object, QEvent* event)
{
    if (event && event->type() == QEvent::FocusOut) {
        const int before = currentIndex();
        const bool result = QQuickComboBox::eventFilter(object, event);
        const int after = currentIndex();
        if (after != before)
            Q_EMIT activated(after);
        return result;
    }
    return QQuickComboBox::eventFilter(object, event);
}
