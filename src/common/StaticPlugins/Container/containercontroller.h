#pragma once

#include <QFutureWatcher>
#include <QPointer>
#include <QSize>
#include <QString>

#include "document/format/systemdocumentfile.h"
#include "document/system/systemviewbaseinstancecontroller.h"
#include "global/arbeloenums.h"

// A loaded background image: the file it came from, its bytes as a data URL and its pixel size.
struct ImageInfo
{
    QString filePath;
    QString fillImage;
    QSize imageSize = QSize(-1, -1);

    bool operator==(const ImageInfo& other) const
    {
        return filePath == other.filePath && imageSize == other.imageSize && fillImage == other.fillImage;
    }
    bool operator!=(const ImageInfo& other) const { return !(*this == other); }
};

// The controller of one container: its appearance (read-only for QML), the instance data it reads
// and writes, the painting of its background in exports and the edits QML asks for. Each committed
// edit is one undo step; live edits (a name being typed, a slider being dragged) change only the
// view until they are committed.
class ContainerController : public SystemViewGroupToolInstanceController
{
    Q_OBJECT
    Q_PROPERTY(bool allowsHorizontalAndVerticalResizing READ allowsHorizontalAndVerticalResizing NOTIFY
                   allowsHorizontalAndVerticalResizingChanged)
    Q_PROPERTY(QString imagesDirectory READ imagesDirectory NOTIFY imagesDirectoryChanged)
    Q_PROPERTY(double fillOpacity READ fillOpacity NOTIFY fillOpacityChanged)
    Q_PROPERTY(SystemDocumentColor::Value fillColor READ fillColor NOTIFY fillColorChanged)
    Q_PROPERTY(bool hasFillImage READ hasFillImage NOTIFY hasFillImageChanged)
    Q_PROPERTY(QString fillImage READ fillImage NOTIFY fillImageChanged)
    Q_PROPERTY(QString imageFilePath READ imageFilePath NOTIFY imageFilePathChanged)
    Q_PROPERTY(QSize imageSize READ imageSize NOTIFY imageSizeChanged)
    Q_PROPERTY(SystemDocumentColor::Value borderColor READ borderColor NOTIFY borderColorChanged)

public:
    static constexpr double DEFAULT_FILL_OPACITY = 0.08;
    // The largest image file a container takes: the document keeps its bytes in Base64 (a third
    // larger), and a larger one would alone make the document bigger than the document reader
    // reads, which no save then writes (SystemDocumentFile::MAX_FILE_SIZE).
    static constexpr qint64 MAX_IMAGE_FILE_SIZE = SystemDocumentFile::MAX_FILE_SIZE / 4 * 3;

    explicit ContainerController(SystemViewGroupToolInstance* instance, QObject* parent = nullptr);
    ~ContainerController() override;

    bool allowsHorizontalAndVerticalResizing() const { return _allowsHorizontalAndVerticalResizing; }
    QString imagesDirectory() const { return _imagesDirectory; }
    double fillOpacity() const { return _fillOpacity; }
    SystemDocumentColor::Value fillColor() const { return _fillColor; }
    bool hasFillImage() const { return _hasFillImage; }
    QString fillImage() const { return _fillImage; }
    QString imageFilePath() const { return _imageFilePath; }
    QSize imageSize() const { return _imageSize; }
    SystemDocumentColor::Value borderColor() const { return _borderColor; }

    // State setters of the commands and the data reader (each signals only a change).
    void setfillOpacity(double value);
    void setfillColor(SystemDocumentColor::Value value);
    void setfillImage(const QString& value);
    void setimageFilePath(const QString& value);
    void setimageSize(const QSize& value);
    void setborderColor(SystemDocumentColor::Value value);
    void updateFromImageInfo(const ImageInfo& info);
    void resetImageInfo();
    ImageInfo getImageInfo() const { return {_imageFilePath, _fillImage, _imageSize}; }

    // Reads an image file (on any thread: it touches nothing of a controller, and may outlive it):
    // its format and size from its header and its bytes as a data URL; an empty info with a
    // warning when the file cannot be opened or read or is too large, without one when no byte
    // comes.
    static ImageInfo _getImageData(const QString& filePath);
    // The file named by a typed path: blanks around it dropped, a "file:" URL or a path starting
    // with "~/" (the home folder) made a local path.
    static QString pathFromTypedText(const QString& text);
    // The shape an image of that size gives its container: its aspect ratio, kept within
    // 1:MAX_IMAGE_ASPECT_RATIO and MAX_IMAGE_ASPECT_RATIO:1 (a size written in a document, or the
    // header of a strip of pixels, could make a container millions of times wider than high, which
    // the view can no longer draw); 0 when a side is below 1 (no shape to keep).
    static constexpr double MAX_IMAGE_ASPECT_RATIO = 100;
    static double aspectRatioForImage(const QSize& size);
    // Opacities are kept within [0, 1].
    static double clampOpacity(double value);
    static bool opacitiesEqual(double a, double b);

    void updateFromData(const QJsonObject& data, bool settingUp) override;
    QJsonObject exportData() const override;
    void paintInstanceBackground(QPainter& painter, const SystemViewThemePalette& palette) override;

    // Whether an image load is running (the last one asked for).
    bool isLoadingImage() const { return _pendingLoad != nullptr; }

public Q_SLOTS:
    // Records the name to which a live edit of the name goes back on commit.
    void saveName();
    // Live (immediately): the name changes in the view only. Commit: one undoable rename from the
    // saved name.
    void updateName(const QString& value, bool immediately = false);
    void updateFillOpacity(double value, bool immediately = false);
    void updateFillColor(SystemDocumentColor::Value value);
    // Loads the image of a typed path (see pathFromTypedText) off the GUI thread; the image chosen
    // last is the one applied.
    void updateFillImage(const QString& typedPath);
    void updateBorderColor(SystemDocumentColor::Value value);

Q_SIGNALS:
    void allowsHorizontalAndVerticalResizingChanged();
    void imagesDirectoryChanged();
    void fillOpacityChanged();
    void fillColorChanged();
    void fillImageChanged();
    void imageFilePathChanged();
    void imageSizeChanged();
    void borderColorChanged();
    void hasFillImageChanged();

private Q_SLOTS:
    // The property pattern's hooks for destroyed objects: these properties hold values.
    void _onallowsHorizontalAndVerticalResizingDestroyed(QObject*) {}
    void _onimagesDirectoryDestroyed(QObject*) {}
    void _onfillOpacityDestroyed(QObject*) {}
    void _onfillColorDestroyed(QObject*) {}
    void _onfillImageDestroyed(QObject*) {}
    void _onimageFilePathDestroyed(QObject*) {}
    void _onimageSizeDestroyed(QObject*) {}
    void _onborderColorDestroyed(QObject*) {}

private:
    void _setHasFillImage(bool value);
    void _setallowsHorizontalAndVerticalResizing(bool value);
    void _setimagesDirectory(const QString& value);
    void _onImageLoaded(QFutureWatcher<ImageInfo>* watcher);

    bool _allowsHorizontalAndVerticalResizing = true;
    QString _imagesDirectory;
    double _fillOpacity = DEFAULT_FILL_OPACITY;
    SystemDocumentColor::Value _fillColor = SystemDocumentColor::GREY;
    bool _hasFillImage = false;
    QString _fillImage;
    QString _imageFilePath;
    QSize _imageSize = QSize(-1, -1);
    SystemDocumentColor::Value _borderColor = SystemDocumentColor::NONE;
    QString _savedName;
    bool _nameEditedLive = false;
    QPointer<QFutureWatcher<ImageInfo>> _pendingLoad;
};

Q_DECLARE_METATYPE(ImageInfo)
