#include "base/AbstractZkNumericListModel.h"

#include <QJSEngine>

AbstractZkNumericListModel::AbstractZkNumericListModel(QObject* parent)
    : QAbstractListModel(parent)
{
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
}
