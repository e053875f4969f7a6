#pragma once

#include <QMetaProperty>
#include <QPointer>
#include <QQuickItem>

class QAbstractItemModel;
class SystemViewBaseInstance;
class SystemViewClassInstance;
class SystemViewThemePalette;

// The look of one instance (its body, header, texts and ports, without its children) painted with
// the same code as the exports, so that the live view and the exported picture agree. Repainted
// when a property of the instance, of its controller (a tool's, which paints the tool's look from
// its own state) or of the palette that is not its position changes (a connection to each of the
// palette's values). With paintIOLabels false
// the IO names are left out where the look allows it (a class instance, a tool painted the default
// way), for views that show them as items; paintsIOLabels tells whether the painting holds them.
// A class instance's view may leave out an IO column (its class or agent inputs or outputs): with
// the column's switch off, the look paints neither the ports nor the names of that column (the
// others keep their places). The exports, which paint the instance themselves, keep them all.
// The picture is painted at the scale the item has on screen (its zoom and the scales of the groups
// around it), in steps of a factor of the fourth root of 2 and never below the item's own size, so
// that texts and edges stay sharp when the view is zoomed in. Nothing is painted until the item has
// a palette (the system view theme's). The picture is painted once per change and handed over to
// the scene graph as a texture: the item keeps no copy of it.
class SystemViewInstancePainter : public QQuickItem
{
    Q_OBJECT
    Q_PROPERTY(SystemViewBaseInstance* instance READ instance WRITE setinstance NOTIFY instanceChanged)
    Q_PROPERTY(SystemViewThemePalette* palette READ palette WRITE setpalette NOTIFY paletteChanged)
    Q_PROPERTY(bool paintIOLabels READ paintIOLabels WRITE setpaintIOLabels NOTIFY paintIOLabelsChanged)
    Q_PROPERTY(bool paintsIOLabels READ paintsIOLabels NOTIFY paintsIOLabelsChanged)
    Q_PROPERTY(bool paintClassInputs READ paintClassInputs WRITE setpaintClassInputs NOTIFY
                   paintClassInputsChanged)
    Q_PROPERTY(bool paintAgentInputs READ paintAgentInputs WRITE setpaintAgentInputs NOTIFY
                   paintAgentInputsChanged)
    Q_PROPERTY(bool paintClassOutputs READ paintClassOutputs WRITE setpaintClassOutputs NOTIFY
                   paintClassOutputsChanged)
    Q_PROPERTY(bool paintAgentOutputs READ paintAgentOutputs WRITE setpaintAgentOutputs NOTIFY
                   paintAgentOutputsChanged)

public:
    explicit SystemViewInstancePainter(QQuickItem* parent = nullptr);

    SystemViewBaseInstance* instance() const { return _instance; }
    void setinstance(SystemViewBaseInstance* instance);
    SystemViewThemePalette* palette() const { return _palette; }
    void setpalette(SystemViewThemePalette* palette);
    bool paintIOLabels() const { return _paintIOLabels; }
    void setpaintIOLabels(bool paintIOLabels);
    bool paintsIOLabels() const { return _paintsIOLabels; }
    bool paintClassInputs() const { return _paintClassInputs; }
    void setpaintClassInputs(bool value);
    bool paintAgentInputs() const { return _paintAgentInputs; }
    void setpaintAgentInputs(bool value);
    bool paintClassOutputs() const { return _paintClassOutputs; }
    void setpaintClassOutputs(bool value);
    bool paintAgentOutputs() const { return _paintAgentOutputs; }
    void setpaintAgentOutputs(bool value);

    // Takes the area's properties named as the painter's switches (paintIOLabels, paintClassInputs,
    // paintAgentInputs, paintClassOutputs, paintAgentOutputs), and its themePalette as the palette,
    // now and at each of their changes; tells paintsIOLabels in the area's property of that name.
    void followArea(QQuickItem* area);

    // The size of the picture in units of the item's scale on screen (the window's pixel ratio
    // multiplies it); before the item is shown, empty: the picture then has the item's size.
    QSize textureSize() const { return _textureSize; }
    // How many texture pixels the picture has per unit of the item (the window's pixel ratio aside).
    double textureScale() const { return _textureScale; }
    // The step of the scale on screen the picture is painted at: 1 up to 1, then the next power of
    // the fourth root of 2 at or above it, bounded so that no side exceeds the largest texture.
    static double s_textureScaleFor(double screenScale, const QSizeF& size, double devicePixelRatio);

protected:
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    QSGNode* updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData* data) override;

Q_SIGNALS:
    void instanceChanged();
    void paletteChanged();
    void paintIOLabelsChanged();
    void paintsIOLabelsChanged();
    void paintClassInputsChanged();
    void paintAgentInputsChanged();
    void paintClassOutputsChanged();
    void paintAgentOutputsChanged();

private Q_SLOTS:
    void _repaint();
    // Follows the instance's current controller, if it has one.
    void _followController();
    // Follows the name of a class instance's current class, which its header shows.
    void _followClassName();
    // Once per frame of the window: the texture follows the item's scale on screen.
    void _updateTextureSize();
    // Reads the followed area's switches and palette again.
    void _readArea();

private:
    void paint(QPainter* painter);
    // Connects every change signal of the object's properties (but its position's) to a repaint.
    void _follow(QObject* object, QList<QMetaObject::Connection>& connections);
    // Repaints when the list's rows or their painted values change.
    void _followList(QAbstractItemModel* list, QList<QMetaObject::Connection>& connections);
    // Whether the look of the instance as it is now can be painted without its IO names.
    bool _canLeaveOutIOLabels() const;
    void _updatePaintsIOLabels();
    // The ports, or the names, of the columns shown.
    void _paintShownColumns(QPainter& painter, const SystemViewThemePalette& palette,
                            const SystemViewClassInstance& instance, bool names) const;
    void _setColumnSwitch(bool& column, bool value, void (SystemViewInstancePainter::*changed)());

    QPointer<SystemViewBaseInstance> _instance;
    QPointer<SystemViewThemePalette> _palette;
    QPointer<QQuickItem> _area;
    // The area's properties it has of AREA_SWITCHES (by their place in it).
    QList<std::pair<int, QMetaProperty>> _areaSwitches;
    bool _paintIOLabels = true;
    bool _paintsIOLabels = true;
    bool _paintClassInputs = true;
    bool _paintAgentInputs = true;
    bool _paintClassOutputs = true;
    bool _paintAgentOutputs = true;
    QList<QMetaObject::Connection> _instanceConnections;
    QList<QMetaObject::Connection> _paletteConnections;
    QList<QMetaObject::Connection> _controllerConnections;
    QMetaObject::Connection _classNameConnection;
    QMetaObject::Connection _frameConnection;
    double _textureScale = 1;
    QSize _textureSize;
};
