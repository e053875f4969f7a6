#pragma once

#include <QList>
#include <QRegularExpression>
#include <QSortFilterProxyModel>

#include "base/ZkSortFilterProxyModel.h"

// One replay speed: its factor and its label ("x0.5", "x2.0"). Belongs to its parent.
class Speed : public QObject
{
    Q_OBJECT
    Q_PROPERTY(double value READ value CONSTANT)
    Q_PROPERTY(QString label READ label CONSTANT)

public:
    explicit Speed(double value, QObject* parent = nullptr);

    double value() const { return _value; }
    QString label() const { return _label; }

private:
    const double _value;
    const QString _label;
};

// The Speed items of a list, slowest first; other items are left out.
class QmlSortFilterSpeeds : public ZkSortFilterProxyModel
{
    Q_OBJECT

public:
    explicit QmlSortFilterSpeeds(QObject* parent = nullptr);

    bool filterAccepts(QObject* item, int sourceRow) const override;
    bool isLessThan(QObject* left, int leftRow, QObject* right, int rightRow) const override;
};

// The rows of a plain list model (strings, or integers in decimal) whose display text matches the
// search pattern, without regard to case or accents: a regular expression in which ".", "?", "("
// and ")" stand for themselves, matching nothing while it is not a valid one; with splitInTokens
// each word of the pattern may match anywhere. Rows keep the source order.
class QmlSortFilterQStringListModel : public QSortFilterProxyModel
{
    Q_OBJECT
    Q_PROPERTY(qsizetype count READ count NOTIFY countChanged)
    Q_PROPERTY(QString searchPattern READ searchPattern WRITE setsearchPattern NOTIFY searchPatternChanged)
    Q_PROPERTY(bool splitInTokens READ splitInTokens WRITE setsplitInTokens NOTIFY splitInTokensChanged)

public:
    explicit QmlSortFilterQStringListModel(QObject* parent = nullptr);
    ~QmlSortFilterQStringListModel() override;

    qsizetype count() const { return rowCount(); }
    QString searchPattern() const { return _searchPattern; }
    void setsearchPattern(const QString& pattern);
    bool splitInTokens() const { return _splitInTokens; }
    void setsplitInTokens(bool value);
    bool hasSearchPattern() const { return !_searchRules.isEmpty(); }

    void invalidateFilter();
    void setSourceModel(QAbstractItemModel* model) override;

Q_SIGNALS:
    void searchPatternChanged();
    void splitInTokensChanged();
    void countChanged();

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;
    void _updateSearchPatternRules(bool force);

protected Q_SLOTS:
    void _onCountMayHaveChanged();

private:
    QString _searchPattern;
    bool _splitInTokens = true;
    int _lastCount = 0;
    QList<QRegularExpression> _searchRules;
    bool _hasInvalidSearchRule = false;
    QString _preparedSearchText;
    QList<QMetaObject::Connection> _countConnections;
};

// The same proxy for a list of integers.
class QmlSortFilterIntListModel : public QmlSortFilterQStringListModel
{
    Q_OBJECT

public:
    using QmlSortFilterQStringListModel::QmlSortFilterQStringListModel;
};
