#pragma once

#include <QPointer>
#include <QVariant>
#include <QtQuickTemplates2/private/qquickcombobox_p.h>

class QAbstractItemModel;

// Qt Quick Controls' combo box that keeps the same item selected when its item model inserts,
// removes, moves, resets or re-sorts rows (the base keeps the row number); lets QML move the
// popup's highlight (forceHighlightedIndex); and, when editable, reports an activation when
// the user confirms typed text with Return or leaves the field.
class ZkQuickComboBox : public QQuickComboBox
{
    Q_OBJECT

public:
    explicit ZkQuickComboBox(QQuickItem* parent = nullptr);
    ~ZkQuickComboBox() override;

    Q_INVOKABLE void forceHighlightedIndex(int value);

protected:
    bool eventFilter(QObject* object, QEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private Q_SLOTS:
    void _saveDataBeforeChange();
    void _clearData();
    void _onCurrentIndexChanged();
    void _restoreCurrentIndexIfNeeded();
    void _onEditTextChanged();
    void _onRowsInserted(const QModelIndex& parent, int first, int last);
    void _onRowsRemoved(const QModelIndex& parent, int first, int last);
    void _onRowsMoved(const QModelIndex& parent, int start, int end, const QModelIndex& destination, int row);
    void _onModelReset();
    void _standard_onModelLayoutChanged();
    void _sortfilter_onModelLayoutChanged();
    void _sortfilter_queueud_onModelLayoutChanged();
    void _onModelChanged();
    void _onItemModelDestroyed();

private:
    void _disconnectItemModel();
    static QAbstractItemModel* _itemModel(const QVariant& model);

    bool _restorePending = false;
    bool _navigatedWithArrows = false;
    int _savedIndex = -1;
    QVariant _savedValue;
    QVariant _connectedModel;
    QPointer<QAbstractItemModel> _connectedItemModel;
    QList<QMetaObject::Connection> _modelConnections;
};
