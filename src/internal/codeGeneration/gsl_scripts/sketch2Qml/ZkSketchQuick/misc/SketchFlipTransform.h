// Attached transform that mirrors an item about its vertical and/or horizontal centre line.
#pragma once

#include <QMatrix4x4>
#include <QQuickItem>
#include <QtQml/qqml.h>

// Attached object whose two flags choose the mirroring that applyTo() adds to an item's transform.
// The flags start as false, and each has its own change signal for bindings.
class SketchFlipTransform : public QQuickTransform
{
    Q_OBJECT
    Q_CLASSINFO("QML.Attached", "SketchFlipTransform")
    Q_PROPERTY(bool horizontally READ horizontally WRITE sethorizontally NOTIFY horizontallyChanged)
    Q_PROPERTY(bool vertically READ vertically WRITE setvertically NOTIFY verticallyChanged)

public:
    explicit SketchFlipTransform(QObject* parent = nullptr);
    ~SketchFlipTransform() override;

    // The QML engine looks for a static function with this signature to create the attached
    // object.
    static SketchFlipTransform* qmlAttachedProperties(QObject* object);

    bool horizontally() const { return _horizontally; }
    bool vertically() const { return _vertically; }
    void sethorizontally(bool value);
    void setvertically(bool value);

    // Null when the parent is missing or is not a QQuickItem, so test the result before using it.
    QQuickItem* parentAsItem() const { return qobject_cast<QQuickItem*>(parent()); }
    void applyTo(QMatrix4x4* matrix) const override;

Q_SIGNALS:
    void horizontallyChanged();
    void verticallyChanged();

private Q_SLOTS:
    void _update();

private:
    bool _horizontally = false;
    bool _vertically = false;
    QMatrix4x4 _mirror;
};

// Has to stand outside the class, after it is complete.
QML_DECLARE_TYPEINFO(SketchFlipTransform, QML_HAS_ATTACHED_PROPERTIES)
