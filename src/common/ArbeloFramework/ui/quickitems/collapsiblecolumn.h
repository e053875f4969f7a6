#pragma once

#include <QQuickItem>

#include <QtQuick/private/qquickitemchangelistener_p.h>

// Stacks its visible children top to bottom (child order, `spacing` apart) and folds them onto
// each other: every position is scaled by `value` (0 to 1). Sets its own implicit height. A child
// whose sibling order changed moves through its "y" property (a Behavior animates it); other
// moves are immediate.
class CollapsibleColumn : public QQuickItem, public QQuickItemChangeListener
{
    Q_OBJECT
    Q_PROPERTY(double spacing READ spacing WRITE setspacing NOTIFY spacingChanged)
    Q_PROPERTY(double value READ value WRITE setvalue NOTIFY valueChanged)

public:
    static constexpr const char* KEY_SIBLING_ORDER_CHANGED = "_CC_ORDER";
    static constexpr const char* KEY_ITEM_ADDED = "_CC_NEW";

    explicit CollapsibleColumn(QQuickItem* parent = nullptr);
    ~CollapsibleColumn() override;

    double spacing() const { return _spacing; }
    void setspacing(double value);
    double value() const { return _value; }
    void setvalue(double value);

    void itemSiblingOrderChanged(QQuickItem* item) override;

Q_SIGNALS:
    void spacingChanged();
    void valueChanged();

protected Q_SLOTS:
    void _polishItemIfNeeded();

protected:
    void itemChange(ItemChange change, const ItemChangeData& data) override;
    void componentComplete() override;
    void updatePolish() override;

private:
    void _polishIfNeeded();

    double _spacing = 0;
    double _value = 1;
};
