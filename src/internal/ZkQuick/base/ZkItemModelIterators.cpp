/*
 * Reads the item at a row iterator's position and moves that position by n rows, stopping past the
 * last row going forward and stepping back from there.
 */
#include "base/ZkItemModelIterators.h"

QObject* AbstractZkItemModelIterator::_value() const
{
    if (_atEnd)
        return nullptr;
    const QAbstractItemModel* model = _index.model();
    if (!model)
        return nullptr;
    if (const auto* items = dynamic_cast<const ZkItemModelInterface*>(model))
        return items->get(_index.row());
    return zkItemFromVariant(model->data(_index, Qt::UserRole));
}

void AbstractZkItemModelIterator::_addToIndex(int n)
{
    const int row = _index.row();
    const int column = _index.column();
    if (n > 0) {
        Q_ASSERT(!_atEnd && row + n <= _rowCount);
        if (_atEnd)
            return;
        const int newRow = row + n;
        if (newRow < _rowCount) {
            _index = _index.sibling(newRow, column);
        } else {
            if (row != _rowCount - 1)
                _index = _index.sibling(_rowCount - 1, column);
            _atEnd = true;
        }
        return;
    }
    Q_ASSERT(_index.isValid());
    if (!_index.isValid())
        return;
    // Past the end the index already stands on the last row, so the first step back only clears
    // the flag: with 5 rows, -1 gives k = 0 and row 4, -3 gives k = -2 and row 2.
    const int k = _atEnd ? n + 1 : n;
    Q_ASSERT(row + k >= 0);
    if (k != 0)
        _index = _index.sibling(row + k, column);
    _atEnd = false;
}
