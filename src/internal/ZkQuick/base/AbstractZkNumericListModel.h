#pragma once

#include <QAbstractListModel>

// Non-template base of ZkNumericListModel: the count for QML.
class AbstractZkNumericListModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(qsizetype count READ count NOTIFY countChanged)

public:
    explicit AbstractZkNumericListModel(QObject* parent = nullptr);

    qsizetype count() const { return rowCount(QModelIndex()); }
    Q_INVOKABLE qsizetype size() const { return rowCount(QModelIndex()); }
    Q_INVOKABLE bool isEmpty() const { return rowCount(QModelIndex()) == 0; }

Q_SIGNALS:
    void countChanged();

protected:
    // Announces a changed row count once: true when countChanged() was emitted.
    virtual bool _checkCount() = 0;
};
