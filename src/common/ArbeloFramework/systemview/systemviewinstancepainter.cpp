#include "systemview/systemviewinstancepainter.h"

#include <QMetaProperty>
#include <QPainter>

#include "document/system/systemviewbaseinstance.h"
#include "document/system/systemviewthemepalette.h"

SystemViewInstancePainter::SystemViewInstancePainter(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void SystemViewInstancePainter::_follow(QObject* object, QList<QMetaObject::Connection>& connections)
{
    for (const auto& connection : std::as_const(connections))
        disconnect(connection);
    connections.clear();
    if (!object)
        return;
    const QMetaObject* meta = object->metaObject();
    const int repaint = metaObject()->indexOfSlot("_repaint()");
    for (int i = 0; i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        const QByteArray name = property.name();
        if (!property.hasNotifySignal() || name == "x" || name == "y" || name == "z")
            continue;
        connections << QMetaObject::connect(object, property.notifySignalIndex(), this, repaint);
    }
}

void SystemViewInstancePainter::setinstance(SystemViewBaseInstance* instance)
{
    if (_instance == instance)
        return;
    _instance = instance;
    _follow(instance, _instanceConnections);
    update();
    Q_EMIT instanceChanged();
}

void SystemViewInstancePainter::setpalette(SystemViewThemePalette* palette)
{
    if (_palette == palette)
        return;
    _palette = palette;
    _follow(palette, _paletteConnections);
    update();
    Q_EMIT paletteChanged();
}

void SystemViewInstancePainter::_repaint()
{
    update();
}

void SystemViewInstancePainter::paint(QPainter* painter)
{
    if (!_instance)
        return;
    static const SystemViewThemePalette s_defaultPalette;
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setRenderHint(QPainter::TextAntialiasing, true);
    _instance->paintOwnLook(*painter, _palette ? *_palette : s_defaultPalette);
}
