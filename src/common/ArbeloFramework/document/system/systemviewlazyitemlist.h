#pragma once

#include <QList>

#include <functional>
#include <memory>
#include <utility>

#include "base/ZkCustomItemListModel.h"

// A list model made when it is first filled or first asked for (by a view): most instances never
// run an agent nor meet one on the network, most hold no links, and a model is an object with its
// own bookkeeping.
// Read while not made, it is empty; `made` is called on the model once it exists.
template <typename T>
class SystemViewLazyItemList
{
public:
    explicit SystemViewLazyItemList(std::function<void(ZkCustomItemListModel<T>*)> made)
        : _made(std::move(made))
    {
    }

    ZkCustomItemListModel<T>* model()
    {
        if (!_model) {
            _model = std::make_unique<ZkCustomItemListModel<T>>();
            if (_made)
                _made(_model.get());
        }
        return _model.get();
    }
    // The model when made, else null.
    ZkCustomItemListModel<T>* existing() const { return _model.get(); }

    QList<T*> toList() const { return _model ? _model->toList() : QList<T*>(); }
    bool isEmpty() const { return !_model || _model->isEmpty(); }
    qsizetype count() const { return _model ? _model->count() : 0; }
    bool contains(T* item) const { return _model && _model->contains(item); }
    bool holds(const QObject* item) const { return _model && _model->holds(item); }
    qsizetype indexOf(T* item) const { return _model ? _model->indexOf(item) : -1; }
    void appendRow(T* item) { model()->appendRow(item); }
    void appendRows(const QList<T*>& items)
    {
        if (!items.isEmpty())
            model()->appendRows(items);
    }
    void moveTo(T* item, qsizetype index)
    {
        if (_model)
            _model->moveTo(item, index);
    }
    void remove(T* item)
    {
        if (_model)
            _model->remove(item);
    }
    void clear()
    {
        if (_model)
            _model->clear();
    }
    void deleteAllItems()
    {
        if (_model)
            _model->deleteAllItems();
    }
    void forgetAllItems()
    {
        if (_model)
            _model->forgetAllItems();
    }

private:
    std::function<void(ZkCustomItemListModel<T>*)> _made;
    std::unique_ptr<ZkCustomItemListModel<T>> _model;
};

// A list whose model is made when a view first asks for it: until then its rows are a plain list,
// which costs no model object and no connection to each row (the model follows each of its
// objects). Most instances of a large view are never shown, and their lists (their IOs, their
// services) are only read by the instance itself. Once made, the model holds the rows.
// The rows' objects must leave the list before they are destroyed (a model would drop an object
// destroyed elsewhere by itself); deleteAllItems() destroys each once.
template <typename T>
class SystemViewOnDemandItemList
{
public:
    SystemViewOnDemandItemList() = default;

    ZkCustomItemListModel<T>* model()
    {
        if (!_model) {
            _model = std::make_unique<ZkCustomItemListModel<T>>();
            _model->appendRows(std::exchange(_rows, QList<T*>()));
            _model->setCountWatcher(_watcherOwner, _watcher);
        }
        return _model.get();
    }
    // The model when made, else null.
    ZkCustomItemListModel<T>* existing() const { return _model.get(); }

    // Told of each change of the count (a model's count watcher; the model is null while none is made).
    void setCountWatcher(QObject* owner, AbstractZkCustomItemListModel::CountWatcher watcher)
    {
        _watcherOwner = owner;
        _watcher = watcher;
        if (_model)
            _model->setCountWatcher(owner, watcher);
    }

    QList<T*> toList() const { return _model ? _model->toList() : _rows; }
    qsizetype count() const { return _model ? _model->count() : _rows.size(); }
    bool isEmpty() const { return count() == 0; }
    bool contains(T* item) const { return _model ? _model->contains(item) : (item && _rows.contains(item)); }
    qsizetype indexOf(T* item) const { return _model ? _model->indexOf(item) : (item ? _rows.indexOf(item) : -1); }

    void appendRow(T* item)
    {
        if (_model)
            _model->appendRow(item);
        else if (item)
            _changeRows([&] { _rows.append(item); });
    }
    void appendRows(const QList<T*>& items)
    {
        if (_model) {
            _model->appendRows(items);
            return;
        }
        QList<T*> kept;
        kept.reserve(items.size());
        for (T* item : items) {
            if (item)
                kept.append(item);
        }
        if (!kept.isEmpty())
            _changeRows([&] { _rows.append(kept); });
    }
    // row in 0..count() (clamped).
    void insertRow(int row, T* item)
    {
        if (_model)
            _model->insertRow(row, item);
        else if (item)
            _changeRows([&] { _rows.insert(qBound(0, row, int(_rows.size())), item); });
    }
    void remove(T* item)
    {
        if (_model) {
            _model->remove(item);
            return;
        }
        const qsizetype row = item ? _rows.indexOf(item) : -1;
        if (row >= 0)
            _changeRows([&] { _rows.removeAt(row); });
    }
    // Moves the row at from to the row to (a list move); false when either is out of the list.
    bool move(int from, int to)
    {
        if (_model)
            return _model->moveRows(QModelIndex(), from, 1, QModelIndex(), to);
        if (from < 0 || to < 0 || from >= _rows.size() || to >= _rows.size() || from == to)
            return false;
        _rows.move(from, to);
        return true;
    }
    void deleteAllItems()
    {
        if (_model) {
            _model->deleteAllItems();
            return;
        }
        if (_rows.isEmpty())
            return;
        QList<T*> removed;
        _changeRows([&] { removed = std::exchange(_rows, QList<T*>()); });
        for (qsizetype i = 0; i < removed.size(); ++i) {
            // An object standing in several rows is destroyed once.
            if (!removed.first(i).contains(removed.at(i)))
                delete removed.at(i);
        }
    }

private:
    template <typename Change>
    void _changeRows(Change change)
    {
        const qsizetype before = _rows.size();
        change();
        if (_rows.size() != before && _watcher)
            _watcher(_watcherOwner, nullptr);
    }

    QList<T*> _rows;
    std::unique_ptr<ZkCustomItemListModel<T>> _model;
    QObject* _watcherOwner = nullptr;
    AbstractZkCustomItemListModel::CountWatcher _watcher = nullptr;
};
