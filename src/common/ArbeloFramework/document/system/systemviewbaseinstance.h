#pragma once

#include <QColor>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QQuickItem>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include "document/jsondocumenterror.h"
#include "document/system/systemviewlinkends.h"
#include "enums/ZkAbstractQmlEnumClass.h"

class QPainter;
class SystemView;
class SystemViewBaseGroupInstance;
class SystemViewBaseIO;
class SystemViewIO;
class SystemViewThemePalette;

// The kind of port asked of an instance, and the IO "type" of link JSON.
class SystemViewIOSubType : public ZkAbstractQmlEnumClass
{
    Q_OBJECT

public:
    enum Value {
        UNKNOWN = 0,
        INPUT = 1,
        OUTPUT = 2,
        TRIGGER_IN = 3,
        TRIGGER_OUT = 4,
    };
    Q_ENUM(Value)

    ZK_QML_ENUM_CLASS_BODY(SystemViewIOSubType)

public Q_SLOTS:
    static QList<SystemViewIOSubType::Value> allValues() { return zkQmlEnumAllValues<SystemViewIOSubType>(); }
};

// Anything placed in a system view: agent instances, tools, group tools, groups and the root.
// Identity, place in the tree of groups, selection and lock, capability flags, geometry with its
// coordinate mappings, size bounds and the resize protocol, and the JSON of these fields.
//
// Geometry changes are announced by brackets: geometryChangesStarted, any number of
// geometryChanged, geometryChangesFinished; brackets may nest. A NaN x, y or z means "not set", a
// NaN size bound "no bound".
class SystemViewBaseInstance : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString name READ name NOTIFY nameChanged)
    Q_PROPERTY(double x READ x NOTIFY xChanged)
    Q_PROPERTY(double y READ y NOTIFY yChanged)
    Q_PROPERTY(double z READ z NOTIFY zChanged)
    Q_PROPERTY(double width READ width NOTIFY widthChanged)
    Q_PROPERTY(double height READ height NOTIFY heightChanged)
    Q_PROPERTY(double minimumWidth READ minimumWidth NOTIFY minimumWidthChanged)
    Q_PROPERTY(double minimumHeight READ minimumHeight NOTIFY minimumHeightChanged)
    Q_PROPERTY(double defaultContentScale READ defaultContentScale CONSTANT)
    Q_PROPERTY(double contentScale READ contentScale NOTIFY contentScaleChanged)
    Q_PROPERTY(double contentScaleRelativeCoefficient READ contentScaleRelativeCoefficient NOTIFY
                   contentScaleRelativeCoefficientChanged)
    Q_PROPERTY(bool cornerResizingPreservesAspectRatio READ cornerResizingPreservesAspectRatio NOTIFY
                   cornerResizingPreservesAspectRatioChanged)
    Q_PROPERTY(bool isAtFirstLevel READ isAtFirstLevel NOTIFY isAtFirstLevelChanged)
    Q_PROPERTY(bool isGroup READ isGroup CONSTANT)
    Q_PROPERTY(bool simulationActive READ simulationActive NOTIFY simulationActiveChanged)
    Q_PROPERTY(bool hasARunningAgentAncestor READ hasARunningAgentAncestor NOTIFY hasARunningAgentAncestorChanged)
    Q_PROPERTY(bool canOpenCodeGeneration READ canOpenCodeGeneration NOTIFY canOpenCodeGenerationChanged)
    Q_PROPERTY(bool canOpenLibrary READ canOpenLibrary NOTIFY canOpenLibraryChanged)
    Q_PROPERTY(bool canOpenPalette READ canOpenPalette NOTIFY canOpenPaletteChanged)
    Q_PROPERTY(bool canBeLocked READ canBeLocked NOTIFY canBeLockedChanged)
    Q_PROPERTY(bool selected READ selected NOTIFY selectedChanged)
    Q_PROPERTY(bool locked READ locked NOTIFY lockedChanged)

public:
    static const QString JSON_KEY_UUID;
    static const QString JSON_KEY_NAME;
    static const QString JSON_KEY_X;
    static const QString JSON_KEY_Y;
    static const QString JSON_KEY_Z;
    static const QString JSON_KEY_WIDTH;
    static const QString JSON_KEY_HEIGHT;
    static const QString JSON_KEY_LOCKED;

    explicit SystemViewBaseInstance(const QString& uuid, QObject* parent = nullptr);
    ~SystemViewBaseInstance() override;

    // Identity.
    QString uuid() const { return _uuid; }
    void forceUUID(const QString& uuid) { _uuid = uuid; }
    QString name() const { return _name; }
    virtual void setname(const QString& name);
    quint64 creationIndex() const { return _creationIndex; }
    // An instance brought back in place of a deleted one takes its place in the creation order.
    void _setcreationIndex(quint64 index) { _creationIndex = index; }
    SystemView* systemView() const { return _systemView; }
    void setsystemView(SystemView* view) { _systemView = view; }

    // Geometry (x, y in the parent group's content space).
    double x() const { return _x; }
    double y() const { return _y; }
    double z() const { return _z; }
    double width() const { return _width; }
    double height() const { return _height; }
    double minimumWidth() const { return _minimumWidth; }
    double maximumWidth() const { return _maximumWidth; }
    double minimumHeight() const { return _minimumHeight; }
    double maximumHeight() const { return _maximumHeight; }
    QPointF position() const { return {_x, _y}; }
    QSizeF size() const { return {_width, _height}; }
    QSizeF minimumSize() const { return {_minimumWidth, _minimumHeight}; }
    QSizeF maximumSize() const { return {_maximumWidth, _maximumHeight}; }
    QRectF geometry() const;
    QRectF boundingRect() const { return {0, 0, _width, _height}; }
    void setz(double z);
    void setposition(const QPointF& position) { setposition(position.x(), position.y()); }
    void setposition(double x, double y);
    void setwidth(double width);
    void setheight(double height);
    void setsize(double width, double height);
    void setsize(const QSizeF& size) { setsize(size.width(), size.height()); }
    void setminimumWidth(double value);
    void setminimumHeight(double value);
    void setminimumSize(double width, double height);
    void setminimumSize(const QSizeF& size) { setminimumSize(size.width(), size.height()); }
    void setmaximumWidth(double value);
    void setmaximumHeight(double value);
    void setmaximumSize(double width, double height);
    void setmaximumSize(const QSizeF& size) { setmaximumSize(size.width(), size.height()); }
    // The union of the geometries of the instances (null ones and 0 x 0 ones do not count).
    static QRectF computeBoundingBox(const QList<SystemViewBaseInstance*>& instances);
    // Whether a sibling at the same or a higher z overlaps the instance (11 of margin on each side).
    bool isOverlappedBySiblings() const;

    // Restores (undo and redo); NaN parts are not restored. Each emits the geometry bracket when
    // notify is true and the geometry changed.
    void restoreGeometry(const QRectF& rect, bool notify);
    void restoreGeometryAndZ(const QRectF& rect, double z, bool notify);
    void restoreGeometryAndContentScale(const QRectF& rect, double contentScale, bool notify);
    void restoreSystemViewData(const QRectF& rect, double z, double contentScale, bool notify);

    // Coordinate mappings. Own space -> parent content -> ... -> system (the root's content).
    QPointF mapToParentContent(const QPointF& point) const { return point + QPointF(xOr0(), yOr0()); }
    QPointF mapToParentContent(double x, double y) const { return mapToParentContent(QPointF(x, y)); }
    QRectF mapToParentContent(const QRectF& rect) const { return rect.translated(xOr0(), yOr0()); }
    QPointF mapFromParentContent(const QPointF& point) const { return point - QPointF(xOr0(), yOr0()); }
    QPointF mapFromParentContent(double x, double y) const { return mapFromParentContent(QPointF(x, y)); }
    QRectF mapFromParentContent(const QRectF& rect) const { return rect.translated(-xOr0(), -yOr0()); }
    Q_INVOKABLE virtual QPointF mapToSystem(double x, double y) const;
    virtual QRectF mapToSystem(const QRectF& rect) const;
    QPointF mapToSystem(const QPointF& point) const { return mapToSystem(point.x(), point.y()); }
    Q_INVOKABLE virtual QPointF mapFromSystem(double x, double y) const;
    virtual QRectF mapFromSystem(const QRectF& rect) const;
    Q_INVOKABLE QPointF mapFromSystem(const QPointF& point) const { return mapFromSystem(point.x(), point.y()); }
    virtual QPointF mapFromParentContentToSystem(double x, double y) const;
    virtual QRectF mapFromParentContentToSystem(const QRectF& rect) const;
    QPointF mapFromParentContentToSystem(const QPointF& point) const
    {
        return mapFromParentContentToSystem(point.x(), point.y());
    }
    Q_INVOKABLE virtual QPointF mapFromSystemToParentContent(double x, double y) const;
    virtual QRectF mapFromSystemToParentContent(const QRectF& rect) const;
    Q_INVOKABLE QPointF mapFromSystemToParentContent(const QPointF& point) const
    {
        return mapFromSystemToParentContent(point.x(), point.y());
    }
    QPointF mapFromParentContentToAncestorContent(SystemViewBaseGroupInstance* ancestor, const QPointF& point) const;
    QRectF mapFromParentContentToAncestorContent(SystemViewBaseGroupInstance* ancestor, const QRectF& rect) const;
    QPointF mapToAncestorContent(SystemViewBaseGroupInstance* ancestor, const QPointF& point) const;
    QRectF mapToAncestorContent(SystemViewBaseGroupInstance* ancestor, const QRectF& rect) const;

    // Tree.
    Q_INVOKABLE SystemViewBaseGroupInstance* parentGroup() const;
    void setParentGroup(SystemViewBaseGroupInstance* group);
    bool isAtFirstLevel() const { return _isAtFirstLevel; }
    void _setisAtFirstLevel(bool value);
    int depth() const;
    bool isChildOf(const SystemViewBaseInstance* other) const;
    bool isParentOf(const SystemViewBaseInstance* other) const;
    bool isDescendantOf(const SystemViewBaseInstance* other) const;
    bool isAncestorOf(const SystemViewBaseInstance* other) const;
    bool isSiblingOf(const SystemViewBaseInstance* other) const;
    SystemViewBaseGroupInstance* lowestCommonAncestor(const SystemViewBaseInstance* other) const;
    SystemViewBaseGroupInstance* firstLevelAncestor() const;

    // Agents above.
    bool hasAnAgentAncestor() const { return getAgentAncestor() != nullptr; }
    Q_INVOKABLE bool isAgentOrHasAnAgentAncestor() const { return isAgent() || hasAnAgentAncestor(); }
    SystemViewBaseGroupInstance* getAgentAncestor() const;
    bool hasAPureAgentAncestor() const;
    bool hasARunningAgentAncestor() const;

    // Kinds and capabilities.
    virtual bool isTool() const { return false; }
    virtual bool isGroup() const { return false; }
    virtual bool isAgent() const { return false; }
    virtual bool isPureAgent() const { return false; }
    virtual bool hasAnAgentDescendant() const { return false; }
    // Whether this instance is a class instance with running agents (class instances say so).
    virtual bool _hasRunningAgentsInfo() const { return false; }
    virtual double defaultContentScale() const { return 1.0; }
    virtual double contentScale() const { return 1.0; }
    virtual double contentScaleRelativeCoefficient() const { return 1.0; }
    virtual bool cornerResizingPreservesAspectRatio() const { return false; }
    virtual bool otherResizingPreservesAspectRatio() const { return false; }
    virtual bool simulationActive() const { return _simulationActive; }
    bool canOpenCodeGeneration() const { return _canOpenCodeGeneration; }
    void setcanOpenCodeGeneration(bool value);
    bool canOpenLibrary() const { return _canOpenLibrary; }
    void setcanOpenLibrary(bool value);
    bool canOpenPalette() const { return _canOpenPalette; }
    void setcanOpenPalette(bool value);
    bool canBeLocked() const { return _canBeLocked; }
    void setcanBeLocked(bool value);

    // Ports (class and tool instances have some).
    virtual SystemViewBaseIO* getIO(SystemViewIOSubType::Value subType, const QString& name, bool fallback) const;
    SystemViewBaseIO* getInput(const QString& name, bool fallback) const;
    SystemViewBaseIO* getOutput(const QString& name, bool fallback) const;
    SystemViewBaseIO* getTriggerInput() const;
    SystemViewBaseIO* getTriggerOutput() const;
    // Whether links may be attached to that IO (class instances ask their controller).
    virtual bool acceptsLinksOn(SystemViewBaseIO* io) const
    {
        Q_UNUSED(io);
        return true;
    }

    // Selection, lock and display.
    bool selected() const { return _selected; }
    bool locked() const { return _locked; }
    void select();
    void unselect();
    void lock();
    void unlock();
    void increaseSystemViewQmlItems();
    void decreaseSystemViewQmlItems();
    bool isDisplayedInSystemView() const { return _qmlItemCount > 0; }

    // JSON.
    virtual QJsonObject exportToJsonObject(bool withChildren) const;
    virtual void initFromJsonObject(const QJsonObject& json, QList<JsonDocumentError>* errors, const QString& path);
    static QSizeF _getSizeFromJson(const QJsonObject& json);

    // Painting with a QPainter (exports): every instance paints itself in its own coordinates.
    virtual void renderToPainter(QPainter& painter, const SystemViewThemePalette& palette) const;
    // The instance's own look in its own coordinates, without its children and links (the live view
    // draws those as items of their own).
    virtual void paintOwnLook(QPainter& painter, const SystemViewThemePalette& palette) const { _paint(painter, palette); }
    // Where a port sits on the instance, in its own coordinates.
    virtual QPointF getPaintPositionOfTriggerOrIO(SystemViewBaseIO* io) const;
    virtual bool isPaintedIOCollapsed(SystemViewIO* io) const;
    // Port and label primitives, also used by the tools' own painting.
    static void paintTrigger(QPainter& painter, const SystemViewThemePalette& palette, bool filled,
                             const QPointF& centre, double scale);
    static void paintCollapsedIO(QPainter& painter, const SystemViewThemePalette& palette, const QPointF& centre,
                                 double scale);
    static void paintIO(QPainter& painter, const SystemViewThemePalette& palette, SystemViewIO* io,
                        const QPointF& centre, double scale);
    static void paintIOLabel(QPainter& painter, const SystemViewThemePalette& palette, SystemViewIO* io,
                             const QPointF& port, double width, bool markMissing, double offset);
    static QColor paintIOColor(const SystemViewThemePalette& palette, SystemViewIO* io);

    // Notifications of the document.
    virtual void onAllLinksReady() {}
    virtual void onAllInstancesReady() {}

    // Position and size without the geometry bracket.
    bool _setPosition(double x, double y);
    void _translate(double dx, double dy);
    void _notifyGeometryChanged();
    virtual bool _restoreSystemViewData(const QRectF& rect, double z, double contentScale);
    bool _setWidth(double width);
    bool _setHeight(double height);
    bool _setSize(double width, double height);
    bool _setMinimumWidth(double value);
    bool _setMinimumHeight(double value);
    bool _setMinimumSize(double width, double height);
    bool _setMaximumWidth(double value);
    bool _setMaximumHeight(double value);
    bool _setMaximumSize(double width, double height);
    bool _checkWidth();
    bool _checkHeight();
    bool _setGeometry(double x, double y, double width, double height);
    double _currentAspectRatio() const;
    static QSizeF _fixSizeToPreserveAspectRatio(double width, double height, double aspectRatio, bool enlarge);
    QSizeF _fixSizeToPreserveCurrentAspectRatio(double width, double height, bool enlarge) const;

    // Qt's fuzzy comparison of doubles (a NaN is never equal).
    static bool fuzzyEqual(double a, double b);

public Q_SLOTS:
    void startDrag();
    void dragTo(const QPointF& position);
    void dragTo(double x, double y);
    void dragBy(double dx, double dy);
    void finishDrag();
    void startResize(QQuickItem::TransformOrigin origin);
    void resize(QQuickItem::TransformOrigin origin, double x, double y, double width, double height);
    void finishResize(QQuickItem::TransformOrigin origin);
    void fitToContent();

private Q_SLOTS:
    // The destruction slots of the properties' family: these properties are plain values, with
    // no object to follow.
    void _onxDestroyed(QObject*) {}
    void _onyDestroyed(QObject*) {}
    void _onzDestroyed(QObject*) {}
    void _onwidthDestroyed(QObject*) {}
    void _onheightDestroyed(QObject*) {}
    void _onminimumWidthDestroyed(QObject*) {}
    void _onmaximumWidthDestroyed(QObject*) {}
    void _onminimumHeightDestroyed(QObject*) {}
    void _onmaximumHeightDestroyed(QObject*) {}
    void _onsimulationActiveDestroyed(QObject*) {}
    void _oncanOpenCodeGenerationDestroyed(QObject*) {}
    void _oncanOpenLibraryDestroyed(QObject*) {}
    void _oncanOpenPaletteDestroyed(QObject*) {}
    void _oncanBeLockedDestroyed(QObject*) {}

Q_SIGNALS:
    void xChanged();
    void yChanged();
    void zChanged();
    void widthChanged();
    void heightChanged();
    void minimumWidthChanged();
    void maximumWidthChanged();
    void minimumHeightChanged();
    void maximumHeightChanged();
    void simulationActiveChanged();
    void canOpenCodeGenerationChanged();
    void canOpenLibraryChanged();
    void canOpenPaletteChanged();
    void canBeLockedChanged();
    void nameChanged();
    void contentScaleChanged();
    void contentScaleRelativeCoefficientChanged();
    void cornerResizingPreservesAspectRatioChanged();
    void isAgentChanged();
    void isAtFirstLevelChanged();
    void hasARunningAgentAncestorChanged();
    void isDisplayedInSystemViewChanged();
    void geometryChangesStarted();
    void geometryChanged(const QRectF& newGeometry);
    void geometryChangesFinished();
    void minimumOrMaximumGeometryChanged();
    void selectedChanged();
    void lockedChanged();

public:
    // The links ending on this instance, which it tells of its agent flag.
    SystemViewLinkEnds& linkEnds() { return _linkEnds; }

protected:
    // isAgentChanged, told to the links too.
    void _emitIsAgentChanged();

    // Told of a new name just before nameChanged goes out.
    virtual void _beforeNameChanged() {}

    // The default look: a black outline of the integer rectangle.
    virtual void _paint(QPainter& painter, const SystemViewThemePalette& palette) const;

    // The behaviour of each kind during a resize gesture.
    virtual void _startResize(QQuickItem::TransformOrigin origin) = 0;
    virtual void _resize(QQuickItem::TransformOrigin origin, double x, double y, double width, double height) = 0;
    virtual void _finishResize(QQuickItem::TransformOrigin origin) = 0;
    virtual bool _fitToContent() = 0;

private:
    double xOr0() const { return qIsNaN(_x) ? 0.0 : _x; }
    double yOr0() const { return qIsNaN(_y) ? 0.0 : _y; }
    // The size, its bounds and their signals along one axis.
    struct Dimension
    {
        double& extent;
        double& minimum;
        double& maximum;
        void (SystemViewBaseInstance::*changed)();
        void (SystemViewBaseInstance::*minimumChanged)();
        void (SystemViewBaseInstance::*maximumChanged)();
        double clamped(double value) const;
    };
    Dimension _dimension(bool width);
    bool _setExtent(bool width, double value);
    bool _checkExtent(bool width);
    bool _setBound(bool width, bool minimum, double value);
    // The group ancestors, from the parent upwards.
    QList<SystemViewBaseGroupInstance*> _ancestors() const;

    QString _uuid;
    double _x;
    double _y;
    double _z;
    double _width = 0;
    double _height = 0;
    double _minimumWidth;
    double _maximumWidth;
    double _minimumHeight;
    double _maximumHeight;
    bool _simulationActive = false;
    bool _canOpenCodeGeneration = false;
    bool _canOpenLibrary = false;
    bool _canOpenPalette = false;
    bool _canBeLocked = false;
    QString _name;
    SystemView* _systemView = nullptr;
    int _qmlItemCount = 0;
    quint64 _creationIndex = 0;
    bool _isAtFirstLevel = false;
    bool _selected = false;
    bool _locked = false;
    SystemViewLinkEnds _linkEnds;
};
