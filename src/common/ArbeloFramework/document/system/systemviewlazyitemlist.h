#pragma once

#include <QList>

#include <functional>
#include <memory>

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
