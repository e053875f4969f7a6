#pragma once

#include <QHash>
#include <QObject>
#include <QQuickItem>
#include <QSet>
#include <QTransform>
#include <QUrl>
#include <memory>

class ZkSimpleSvgItemModel;
class ZkSimpleSvgParser;
class ZkSimpleSvgRootModel;
class ZkSvgVectorGroupItem;

// An SVG file parsed by the toolkit's own parser (synchronously, when svgFile is set), shared by
// the vector items that show it. Publishes the root's view box.
class ZkSvgVectorFileCache : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QUrl svgFile READ svgFile WRITE setsvgFile NOTIFY svgFileChanged)
    Q_PROPERTY(int viewboxX READ viewboxX NOTIFY viewboxXChanged)
    Q_PROPERTY(int viewboxY READ viewboxY NOTIFY viewboxYChanged)
    Q_PROPERTY(int viewboxWidth READ viewboxWidth NOTIFY viewboxWidthChanged)
    Q_PROPERTY(int viewboxHeight READ viewboxHeight NOTIFY viewboxHeightChanged)
    Q_PROPERTY(bool svgFileLoaded READ svgFileLoaded NOTIFY svgFileLoadedChanged)

public:
    explicit ZkSvgVectorFileCache(QObject* parent = nullptr);
    ~ZkSvgVectorFileCache() override;

    QUrl svgFile() const { return _svgFile; }
    void setsvgFile(const QUrl& url);
    int viewboxX() const { return _viewboxX; }
    int viewboxY() const { return _viewboxY; }
    int viewboxWidth() const { return _viewboxWidth; }
    int viewboxHeight() const { return _viewboxHeight; }
    bool svgFileLoaded() const { return _svgFileLoaded; }

    bool containsSvgElement(const QString& id) const;
    bool hasDuplicatesOfSvgElement(const QString& id) const;
    int numberOfDuplicatesForSvgElement(const QString& id) const;
    QSet<QString> svgElementsIDs() const;
    ZkSimpleSvgItemModel* getSvgElement(const QString& id) const;
    ZkSimpleSvgRootModel* getSvgRoot() const;

Q_SIGNALS:
    void svgFileChanged();
    void viewboxXChanged();
    void viewboxYChanged();
    void viewboxWidthChanged();
    void viewboxHeightChanged();
    void svgFileLoadedChanged();

private:
    QUrl _svgFile;
    int _viewboxX = 0;
    int _viewboxY = 0;
    int _viewboxWidth = 1;
    int _viewboxHeight = 1;
    bool _svgFileLoaded = false;
    std::unique_ptr<ZkSimpleSvgParser> _parser;
};

// Shows the whole file of a ZkSvgVectorFileCache, or the one element named by svgElementId, as a
// tree of live Qt Quick items: a group item per named container, a vector shape item per shape,
// a text item per text and an image item per image, in the file's user coordinates. Created items
// with an SVG id are found again with getSvgElement. The content is rebuilt from scratch on every
// change of the cache, its file, the id or displayWholeSvgFile.
//
// Building is bounded: a use element whose target contains it (directly or through further uses)
// is skipped, uses nest at most MAXIMUM_USE_DEPTH deep, group items nest at most as deep as the
// parser nests elements, and at most MAXIMUM_ITEM_COUNT items are created per build; each limit
// logs one warning per build.
class ZkSvgVectorItem : public QQuickItem
{
    Q_OBJECT
    Q_PROPERTY(ZkSvgVectorFileCache* svgVectorFileCache READ svgVectorFileCache WRITE setsvgVectorFileCache NOTIFY
                   svgVectorFileCacheChanged)
    Q_PROPERTY(QString svgElementId READ svgElementId WRITE setsvgElementId NOTIFY svgElementIdChanged)
    Q_PROPERTY(bool svgElementIdExists READ svgElementIdExists NOTIFY svgElementIdExistsChanged)
    Q_PROPERTY(bool displayWholeSvgFile READ displayWholeSvgFile WRITE setdisplayWholeSvgFile NOTIFY
                   displayWholeSvgFileChanged)
    Q_PROPERTY(ZkSvgVectorGroupItem* item READ item NOTIFY itemChanged)
    Q_PROPERTY(bool useAdvancedContains READ useAdvancedContains WRITE setuseAdvancedContains NOTIFY
                   useAdvancedContainsChanged)
    Q_PROPERTY(double hitTestAreaMargin READ hitTestAreaMargin WRITE sethitTestAreaMargin NOTIFY
                   hitTestAreaMarginChanged)
    Q_PROPERTY(double svgX READ svgX NOTIFY svgXChanged)
    Q_PROPERTY(double svgY READ svgY NOTIFY svgYChanged)
    Q_PROPERTY(double svgWidth READ svgWidth NOTIFY svgWidthChanged)
    Q_PROPERTY(double svgHeight READ svgHeight NOTIFY svgHeightChanged)

public:
    static constexpr int MAXIMUM_USE_DEPTH = 32;
    static constexpr int MAXIMUM_ITEM_COUNT = 50000;

    explicit ZkSvgVectorItem(QQuickItem* parent = nullptr);
    ~ZkSvgVectorItem() override;

    ZkSvgVectorFileCache* svgVectorFileCache() const { return _svgVectorFileCache; }
    void setsvgVectorFileCache(ZkSvgVectorFileCache* cache);
    QString svgElementId() const { return _svgElementId; }
    void setsvgElementId(const QString& id);
    bool svgElementIdExists() const { return _svgElementIdExists; }
    bool displayWholeSvgFile() const { return _displayWholeSvgFile; }
    void setdisplayWholeSvgFile(bool value);
    ZkSvgVectorGroupItem* item() const { return _item; }
    bool useAdvancedContains() const { return _useAdvancedContains; }
    void setuseAdvancedContains(bool value);
    double hitTestAreaMargin() const { return _hitTestAreaMargin; }
    void sethitTestAreaMargin(double value);
    double svgX() const { return _svgX; }
    double svgY() const { return _svgY; }
    double svgWidth() const { return _svgWidth; }
    double svgHeight() const { return _svgHeight; }

    // The item created for an SVG id (blanks around it ignored, Illustrator's duplicate suffixes
    // tried), or null.
    QQuickItem* getSvgElement(const QString& id) const;
    // Number of items created by the last build.
    int createdItemCount() const { return _createdItemCount; }

    bool contains(const QPointF& point) const override;

Q_SIGNALS:
    void svgVectorFileCacheChanged();
    void svgElementIdChanged();
    void svgElementIdExistsChanged();
    void displayWholeSvgFileChanged();
    void itemChanged();
    void useAdvancedContainsChanged();
    void hitTestAreaMarginChanged();
    void svgXChanged();
    void svgYChanged();
    void svgWidthChanged();
    void svgHeightChanged();

public Q_SLOTS:
    void _buildContent();
    void _onSvgVectorFileCacheUpdated();
    void _onSvgVectorFileCacheDestroyed(QObject* sender);
    void _onitemDestroyed(QObject* item);

protected:
    void componentComplete() override;

    void _clearContent();
    void _buildContentFromSvgItemModel(ZkSimpleSvgItemModel* model);
    QQuickItem* _instantiateSvgItemModel(ZkSimpleSvgItemModel* model, QQuickItem* parentItem, bool hidden, double opacity,
                                         const QTransform& transform, double& maxStrokeWidth);
    void _addItem(const QString& id, const QString& svgId, QQuickItem* item);
    static void _setItemTransformation(QQuickItem* item, const QTransform& transform);

private:
    QQuickItem* _instantiateUse(ZkSimpleSvgItemModel* model, QQuickItem* parentItem, bool hidden, double opacity,
                                const QTransform& transform, double& maxStrokeWidth);
    QQuickItem* _instantiateNamedGroup(ZkSimpleSvgItemModel* model, QQuickItem* parentItem, bool hidden,
                                       double opacity, const QTransform& transform, double& maxStrokeWidth);
    QQuickItem* _instantiateShape(ZkSimpleSvgItemModel* model, QQuickItem* parentItem, double opacity,
                                  const QTransform& transform, double& maxStrokeWidth);
    void _finishItem(ZkSimpleSvgItemModel* model, QQuickItem* item, bool hidden);
    // True (with one warning per build) once MAXIMUM_ITEM_COUNT items exist.
    bool _itemLimitReached();
    void _reportDepth();
    void _setSvgBox(const QRectF& box);

    ZkSvgVectorFileCache* _svgVectorFileCache = nullptr;
    QString _svgElementId;
    bool _svgElementIdExists = false;
    bool _displayWholeSvgFile = false;
    ZkSvgVectorGroupItem* _item = nullptr;
    bool _useAdvancedContains = false;
    double _hitTestAreaMargin = 0;
    double _svgX = 0;
    double _svgY = 0;
    double _svgWidth = 0;
    double _svgHeight = 0;
    QHash<QString, QQuickItem*> _itemsById;

    // State of one build: containers and use targets being instantiated (to stop use cycles),
    // the depth of nested uses, the items created and the limits already reported.
    QSet<const ZkSimpleSvgItemModel*> _modelsInProgress;
    int _useDepth = 0;
    int _groupDepth = 0;
    int _createdItemCount = 0;
    bool _cycleReported = false;
    bool _depthReported = false;
    bool _countReported = false;
    QMetaObject::Connection _idConnection;
    QMetaObject::Connection _wholeFileConnection;
};
