#pragma once

#include <QConcatenateTablesProxyModel>
#include <QSet>

#include "base/ZkItemModelInterface.h"
#include "base/ZkItemModelIterators.h"

// Shows several toolkit item models one after the other as one list, with the toolkit's item
// API on the result. Only models that implement ZkItemModelInterface are admitted, each once; a
// source that announces its destruction (willBeDestroyed) is dropped before it goes. Sources are
// not owned.
class ZkConcatenateListsProxyModel : public QConcatenateTablesProxyModel, public ZkItemModelInterface
{
    Q_OBJECT
    Q_INTERFACES(ZkItemModelInterface)
    Q_PROPERTY(qsizetype count READ count NOTIFY countChanged)

public:
    explicit ZkConcatenateListsProxyModel(QObject* parent = nullptr);
    ~ZkConcatenateListsProxyModel() override;

    static constexpr int QtObjectRole() { return Qt::UserRole; }
    static constexpr int qtObjectRole() { return Qt::UserRole + 1; }

    Q_INVOKABLE void addSourceModel(QAbstractItemModel* sourceModel);
    Q_INVOKABLE void removeSourceModel(QAbstractItemModel* sourceModel);
    void removeAllSourceModels();

    qsizetype count() const override;
    QList<QObject*> toQObjectList() const override;
    Q_INVOKABLE qsizetype size() const override { return count(); }
    Q_INVOKABLE bool isEmpty() const override;
    Q_INVOKABLE QObject* get(qsizetype index) const override;
    Q_INVOKABLE bool contains(QObject* item) const override;
    Q_INVOKABLE qsizetype indexOf(QObject* item) const override;
    Q_INVOKABLE QList<QVariant> toVariantList() const override;
    QList<QObject*> toList() const { return toQObjectList(); }

    QHash<int, QByteArray> roleNames() const override;

    ZkQObjectItemModelIterator begin() { return ZkQObjectItemModelIterator::begin(this); }
    ZkQObjectItemModelIterator end() { return ZkQObjectItemModelIterator::end(this); }
    ZkQObjectItemModelIterator::reverse_iterator rbegin() { return ZkQObjectItemModelIterator::rbegin(this); }
    ZkQObjectItemModelIterator::reverse_iterator rend() { return ZkQObjectItemModelIterator::rend(this); }
    ZkQObjectItemModelConstIterator begin() const { return cbegin(); }
    ZkQObjectItemModelConstIterator end() const { return cend(); }
    ZkQObjectItemModelConstIterator cbegin() const { return ZkQObjectItemModelConstIterator::begin(this); }
    ZkQObjectItemModelConstIterator cend() const { return ZkQObjectItemModelConstIterator::end(this); }
    ZkQObjectItemModelConstIterator::reverse_iterator rbegin() const { return crbegin(); }
    ZkQObjectItemModelConstIterator::reverse_iterator rend() const { return crend(); }
    ZkQObjectItemModelConstIterator::reverse_iterator crbegin() const
    {
        return ZkQObjectItemModelConstIterator::rbegin(this);
    }
    ZkQObjectItemModelConstIterator::reverse_iterator crend() const { return ZkQObjectItemModelConstIterator::rend(this); }

Q_SIGNALS:
    void willBeDestroyed();
    void countChanged();

private Q_SLOTS:
    void _onCountMayHaveChanged();
    void _onSourceModelWillBeDestroyed();

private:
    // Connects (or disconnects) the model's willBeDestroyed(); false for a model of unknown kind.
    bool _followDestruction(QAbstractItemModel* model, bool follow);

    qsizetype _cachedCount = 0;
    QSet<quint64> _addedSourceModels;
    QList<QMetaObject::Connection> _selfConnections;
};
