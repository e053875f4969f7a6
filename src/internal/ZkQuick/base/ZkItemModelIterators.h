#pragma once

#include <cstddef>
#include <iterator>

#include <QAbstractItemModel>
#include <QModelIndex>
#include <QObject>

#include "base/ZkItemModelInterface.h"

// Iterators over the rows of a Qt item model, yielding each row's item object, so that range
// loops and standard algorithms work on models as on lists of objects. An iterator is a small
// value (index, past-the-end flag, row count taken at construction); it owns nothing and does not
// observe the model: the rows must not change while it is used.
//
// The past-the-end position keeps the index of the last row (invalid for an empty model) with the
// flag set, so stepping back once from it needs no model call.
class AbstractZkItemModelIterator
{
public:
    using difference_type = std::ptrdiff_t;
    using value_type = QObject*;
    using pointer = QObject* const*;
    using reference = QObject*;
    using iterator_category = std::random_access_iterator_tag;

    // The item object of the current row; null past-the-end or without a model. A model that
    // implements ZkItemModelInterface is asked for get(row); any other model for its data under
    // role 256 (Qt::UserRole).
    QObject* operator*() const { return _value(); }

    bool operator==(const AbstractZkItemModelIterator& other) const
    {
        return _index == other._index && _atEnd == other._atEnd;
    }
    bool operator!=(const AbstractZkItemModelIterator& other) const { return !(*this == other); }

    // Signed row distance; requires _isComparable(other).
    difference_type operator-(const AbstractZkItemModelIterator& other) const
    {
        Q_ASSERT(_isComparable(other));
        return _position() - other._position();
    }

    bool operator<(const AbstractZkItemModelIterator& other) const { return (*this - other) < 0; }
    bool operator>(const AbstractZkItemModelIterator& other) const { return (*this - other) > 0; }
    bool operator<=(const AbstractZkItemModelIterator& other) const { return (*this - other) <= 0; }
    bool operator>=(const AbstractZkItemModelIterator& other) const { return (*this - other) >= 0; }

    // Same model, same column, same parent.
    bool _isComparable(const AbstractZkItemModelIterator& other) const
    {
        return _index.model() == other._index.model() && _index.column() == other._index.column()
            && _index.parent() == other._index.parent();
    }

    const QModelIndex& modelIndex() const { return _index; }
    bool atEnd() const { return _atEnd; }

protected:
    AbstractZkItemModelIterator(const QModelIndex& index, bool atEnd)
        : _index(index)
        , _atEnd(atEnd || !index.isValid())
        , _rowCount(index.model() ? index.model()->rowCount(index.parent()) : 0)
    {
    }

    QObject* _value() const;
    void _addToIndex(int n);

    difference_type _position() const { return difference_type(_index.row()) + (_atEnd ? 1 : 0); }

    // A null model or a model without columns (a proxy without source) gives an empty walk.
    static QModelIndex _firstIndex(const QAbstractItemModel* model)
    {
        return model ? model->index(0, 0) : QModelIndex();
    }
    static QModelIndex _lastIndex(const QAbstractItemModel* model)
    {
        return model ? model->index(model->rowCount() - 1, 0) : QModelIndex();
    }

    QModelIndex _index;
    bool _atEnd = true;
    int _rowCount = 0;
};

// Moves and arithmetic shared by the concrete iterators; Derived adds only its factories.
template <typename Derived, typename Model>
class ZkItemModelIteratorOps : public AbstractZkItemModelIterator
{
public:
    using reverse_iterator = std::reverse_iterator<Derived>;

    ZkItemModelIteratorOps(const QModelIndex& index = QModelIndex(), bool atEnd = false)
        : AbstractZkItemModelIterator(index, atEnd)
    {
    }

    Derived& operator+=(int n)
    {
        if (n != 0)
            _addToIndex(n);
        return _self();
    }
    Derived& operator-=(int n) { return *this += -n; }
    Derived& operator++() { return *this += 1; }
    Derived& operator--() { return *this += -1; }
    Derived operator++(int)
    {
        Derived copy = _self();
        ++*this;
        return copy;
    }
    Derived operator--(int)
    {
        Derived copy = _self();
        --*this;
        return copy;
    }
    Derived operator+(int n) const
    {
        Derived copy = _self();
        copy += n;
        return copy;
    }
    friend Derived operator+(int n, const Derived& it) { return it + n; }
    Derived operator-(int n) const
    {
        Derived copy = _self();
        copy += -n;
        return copy;
    }
    using AbstractZkItemModelIterator::operator-;
    QObject* operator[](int n) const { return *(*this + n); }

    static Derived begin(Model* model) { return Derived(_firstIndex(model), false); }
    static Derived end(Model* model) { return Derived(_lastIndex(model), true); }
    static reverse_iterator rbegin(Model* model) { return reverse_iterator(end(model)); }
    static reverse_iterator rend(Model* model) { return reverse_iterator(begin(model)); }

private:
    Derived& _self() { return static_cast<Derived&>(*this); }
    const Derived& _self() const { return static_cast<const Derived&>(*this); }
};

// Generic iterator over a read-only model.
class ZkAbstractItemModelIterator : public ZkItemModelIteratorOps<ZkAbstractItemModelIterator, const QAbstractItemModel>
{
public:
    using ZkItemModelIteratorOps::ZkItemModelIteratorOps;
};

// Iterator handed out by the toolkit's proxies over themselves.
class ZkQObjectItemModelIterator : public ZkItemModelIteratorOps<ZkQObjectItemModelIterator, QAbstractItemModel>
{
public:
    using ZkItemModelIteratorOps::ZkItemModelIteratorOps;
};

// Read-only counterpart, handed out by the proxies' const begin()/end() families.
class ZkQObjectItemModelConstIterator
    : public ZkItemModelIteratorOps<ZkQObjectItemModelConstIterator, const QAbstractItemModel>
{
public:
    using ZkItemModelIteratorOps::ZkItemModelIteratorOps;
};
