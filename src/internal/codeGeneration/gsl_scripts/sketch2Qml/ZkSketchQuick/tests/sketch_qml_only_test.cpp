// Registration without the native types (a process of its own, since registration is
// process-wide): "ZkSketchQuick" then offers only its QML components, and QML that needs a
// native type of the runtime, the runtime's own components included, fails to load.
#include "ZkSketchQuick.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QtQml/private/qqmlmetatype_p.h>
#include <gtest/gtest.h>
#include <memory>

TEST(SketchQmlOnlyRegistration, OffersOnlyTheQmlComponents)
{
    ZkSketchQuick::registerTypes(false);

    QStringList native, composite;
    // The type list covers the whole process, QtQuick included if registered, hence the filter by
    // module name. Composite types are those backed by a QML document, native ones those backed by
    // a C++ class.
    for (const QQmlType& type : QQmlMetaType::qmlAllTypes()) {
        if (type.module() == QLatin1String("ZkSketchQuick"))
            (type.isComposite() ? composite : native) << type.elementName();
    }
    EXPECT_TRUE(native.isEmpty()) << native.join(QLatin1Char(' ')).toStdString();
    // A component added to the module has to be listed here to be checked.
    for (const char* name : {"QueuedStateGroup", "SketchBorderImage", "SketchImage", "SketchLine", "SketchOval",
                             "SketchRectangle", "SketchSimpleImage", "SketchSymbolInstance", "SketchText"})
        EXPECT_TRUE(composite.contains(QLatin1String(name))) << name;

    const struct
    {
        const char* body;
        bool loads;
    } cases[] = {
        {"QueuedStateGroup {}", true},
        {"SketchRectanglePrimitive {}", false},
        {"SketchRectangle {}", false},
        {"Item { property color c: SketchUtils.multiplyAlpha(\"red\", 0.5) }", false},
    };
    for (const auto& c : cases) {
        // Each case gets its own engine and list, so a warning from one snippet cannot fail the
        // next.
        QQmlEngine engine;
        QStringList warnings;
        QObject::connect(&engine, &QQmlEngine::warnings, [&](const QList<QQmlError>& list) {
            for (const QQmlError& e : list)
                warnings << e.toString();
        });
        QQmlComponent component(&engine);
        component.setData(QByteArray("import QtQuick\nimport ZkSketchQuick 1.0\n") + c.body,
                          QUrl(QStringLiteral("file:///sketch_qml_only.qml")));
        std::unique_ptr<QObject> object(component.create());
        // A non-null object is not enough: in the last case the Item itself can be created, and
        // the unresolved SketchUtils shows up only as a warning when the binding for c is
        // evaluated.
        const bool loaded = object && warnings.isEmpty();
        EXPECT_EQ(loaded, c.loads) << c.body << ": " << component.errorString().toStdString()
                                   << warnings.join(QLatin1Char('\n')).toStdString();
    }
}
