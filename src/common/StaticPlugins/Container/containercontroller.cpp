/*
 * Reads a container's appearance from its JSON data, writes it back, paints it for exports and
 * turns requested edits into undo steps. State changes go through setters that compare, store and
 * then signal, and setting the image also switches the flags that lock the aspect ratio. Edits of
 * the name, opacity and colours are dropped when they change nothing; live edits go straight to
 * the view and leave no step. An image takes a longer path: a pool thread reads the file into an
 * ImageInfo, then _onImageLoaded pushes the command. Image and colour exclude each other, so
 * reading and writing the data both branch on _hasFillImage.
 */
#include "Container/containercontroller.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QFutureWatcher>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QStandardPaths>
#include <algorithm>
#include <QThreadPool>
#include <QUrl>
#include <QtConcurrent/QtConcurrentRun>
#include <QtDebug>
#include <cmath>
#include <limits>

#include "Container/containercommands.h"
#include "document/system/systemviewthemepalette.h"
#include "document/system/systemviewtoolinstance.h"
#include "document/systemdocumenthandler.h"
#include "global/outsideresources.h"
#include "undoredo/undoredo.h"
#include "utils/ZkUtils.h"

namespace {
// These keys are the document format: updateFromData, exportData and updateFillOpacity share them,
// so changing one makes values in existing documents read as missing.
const QString CONTAINER_JSON_KEY_BORDER_COLOR = QStringLiteral("borderColor");
const QString CONTAINER_JSON_KEY_FILL_OPACITY = QStringLiteral("fillOpacity");
const QString CONTAINER_JSON_KEY_FILL_IMAGE = QStringLiteral("fillImage");
const QString CONTAINER_JSON_KEY_FILL_IMAGE_PATH = QStringLiteral("fillImagePath");
const QString CONTAINER_JSON_KEY_FILL_IMAGE_WIDTH = QStringLiteral("fillImageWidth");
const QString CONTAINER_JSON_KEY_FILL_IMAGE_HEIGHT = QStringLiteral("fillImageHeight");
const QString CONTAINER_JSON_KEY_FILL_COLOR = QStringLiteral("fillColor");

constexpr double CORNER_RADIUS = 5.0;

QString picturesFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
}

// A colour of the document as stored: any integer (values outside the enumeration are kept), a
// fraction cut to its integer part. A number beyond the integers (1e300) is no colour: the key
// reads as missing, with a warning.
SystemDocumentColor::Value colorFromJson(const QString& key, const QJsonValue& value, SystemDocumentColor::Value missing)
{
    // A value that is not a number gives 0 here, so a text such as "y" reads as colour 0 and not
    // as missing.
    const double number = value.toDouble();
    // Converting a double outside the int range is undefined, hence the test before the cast. The
    // bounds are exclusive and one beyond the range because the cast cuts fractions: -2147483648.5
    // passes and becomes -2147483648, while 2147483648 is refused. The negated form makes NaN fail
    // as well.
    if (!(number > double(std::numeric_limits<int>::min()) - 1.0 && number < double(std::numeric_limits<int>::max()) + 1.0)) {
        qWarning() << "A container's" << key << "is no colour:" << value;
        return missing;
    }
    return SystemDocumentColor::Value(int(number));
}
} // namespace

// The folder must start as the pictures folder: setting an empty path on a new controller is no
// change, so setimageFilePath would return before filling it in.
ContainerController::ContainerController(SystemViewGroupToolInstance* instance, QObject* parent)
    : SystemViewGroupToolInstanceController(instance, parent)
    , _imagesDirectory(picturesFolder())
{
}

ContainerController::~ContainerController() = default;

double ContainerController::aspectRatioForImage(const QSize& size)
{
    if (size.width() < 1 || size.height() < 1)
        return 0.0;
    // The division must be done in doubles, or 100 x 200 would give 0. That size gives 0.5, while
    // 4000 x 2 gives 2000 and is cut to 100.
    const double ratio = double(size.width()) / double(size.height());
    return std::clamp(ratio, 1.0 / MAX_IMAGE_ASPECT_RATIO, MAX_IMAGE_ASPECT_RATIO);
}

double ContainerController::clampOpacity(double value)
{
    // NaN fails every comparison, so it would pass through min and max unchanged and then differ
    // from itself in opacitiesEqual, signalling a change at each call.
    if (std::isnan(value))
        return 0.0;
    return std::max(std::min(value, 1.0), 0.0);
}

bool ContainerController::opacitiesEqual(double a, double b)
{
    // The tolerance is relative, a million-millionth of the smaller value: near 0.3 a difference
    // up to about 3e-13 counts as equal, which absorbs rounding. Against 0 the tolerance is 0, so
    // a tiny opacity still differs from none.
    return std::abs(a - b) * 1000000000000.0 <= std::min(std::abs(a), std::abs(b));
}

void ContainerController::setfillOpacity(double value)
{
    // Clamping comes before the comparison, so setting 1.7 on an opacity of 1 is no change and
    // emits nothing.
    value = clampOpacity(value);
    if (opacitiesEqual(value, _fillOpacity))
        return;
    _fillOpacity = value;
    Q_EMIT fillOpacityChanged();
}

void ContainerController::setfillColor(SystemDocumentColor::Value value)
{
    if (value == _fillColor)
        return;
    _fillColor = value;
    Q_EMIT fillColorChanged();
}

void ContainerController::setborderColor(SystemDocumentColor::Value value)
{
    if (value == _borderColor)
        return;
    _borderColor = value;
    Q_EMIT borderColorChanged();
}

void ContainerController::_setHasFillImage(bool value)
{
    if (value == _hasFillImage)
        return;
    _hasFillImage = value;
    // Set before the signal, so that a listener to hasFillImageChanged already finds the matching
    // resizing rule.
    setotherResizingPreservesAspectRatio(value);
    Q_EMIT hasFillImageChanged();
}

void ContainerController::_setallowsHorizontalAndVerticalResizing(bool value)
{
    if (value == _allowsHorizontalAndVerticalResizing)
        return;
    _allowsHorizontalAndVerticalResizing = value;
    Q_EMIT allowsHorizontalAndVerticalResizingChanged();
}

void ContainerController::_setimagesDirectory(const QString& value)
{
    if (value == _imagesDirectory)
        return;
    _imagesDirectory = value;
    Q_EMIT imagesDirectoryChanged();
}

// The image string is the source of the other flags: a non-empty one turns free resizing off and
// ratio-keeping on, an empty one does the reverse. They are updated before fillImageChanged, so
// its listeners see a consistent state.
void ContainerController::setfillImage(const QString& value)
{
    if (value == _fillImage)
        return;
    _fillImage = value;
    const bool hasImage = !value.isEmpty();
    _setHasFillImage(hasImage);
    _setallowsHorizontalAndVerticalResizing(!hasImage);
    setforceCornerResizingPreservesAspectRatio(hasImage);
    Q_EMIT fillImageChanged();
}

void ContainerController::setimageFilePath(const QString& value)
{
    if (value == _imageFilePath)
        return;
    _imageFilePath = value;
    // The folder follows the file, and falls back to the pictures folder when there is no path.
    _setimagesDirectory(value.isEmpty() ? picturesFolder() : QFileInfo(value).path());
    Q_EMIT imageFilePathChanged();
}

void ContainerController::setimageSize(const QSize& value)
{
    if (value == _imageSize)
        return;
    _imageSize = value;
    Q_EMIT imageSizeChanged();
}

// The image goes last: when fillImageChanged fires, the path and size already belong to the new
// image.
void ContainerController::updateFromImageInfo(const ImageInfo& info)
{
    setimageFilePath(info.filePath);
    setimageSize(info.imageSize);
    setfillImage(info.fillImage);
}

void ContainerController::resetImageInfo()
{
    setimageFilePath(QString());
    // A size of -1 x -1 stands for an unknown size, as in a new controller and in a default
    // ImageInfo.
    setimageSize(QSize(-1, -1));
    setfillImage(QString());
}

// The image is read before the fill colour because setfillImage decides _hasFillImage, which
// selects the branch below.
void ContainerController::updateFromData(const QJsonObject& data, bool)
{
    setborderColor(data.contains(CONTAINER_JSON_KEY_BORDER_COLOR)
                       ? colorFromJson(CONTAINER_JSON_KEY_BORDER_COLOR, data.value(CONTAINER_JSON_KEY_BORDER_COLOR),
                                       SystemDocumentColor::NONE)
                       : SystemDocumentColor::NONE);
    // The default applies only when the key is absent. A value that is no number reads as 0, so
    // "x" makes the fill invisible instead of giving 0.08.
    setfillOpacity(data.contains(CONTAINER_JSON_KEY_FILL_OPACITY) ? data.value(CONTAINER_JSON_KEY_FILL_OPACITY).toDouble()
                                                                   : DEFAULT_FILL_OPACITY);
    if (data.contains(CONTAINER_JSON_KEY_FILL_IMAGE)) {
        // The image is the picture's bytes inline: an address of anything else (a file, the
        // network) is never loaded, and the container keeps its colour. Without an image the path
        // and size stay as they were (they are written only with one).
        QString image = data.value(CONTAINER_JSON_KEY_FILL_IMAGE).toString();
        if (!image.isEmpty() && !OutsideResources::isInlineData(image)) {
            // Only the start of the string is logged, since it can be as long as a whole picture.
            qWarning().noquote() << "A container's image is not inline data: left out" << image.left(256);
            image.clear();
        }
        setfillImage(image);
    } else {
        resetImageInfo();
    }

    if (_hasFillImage) {
        // A stored fill colour is ignored beside an image, and exportData will not write it again.
        setfillColor(SystemDocumentColor::NONE);
        setimageFilePath(data.value(CONTAINER_JSON_KEY_FILL_IMAGE_PATH).toString());
        // Both sides are needed: with a width of 400 and no height the size becomes -1 x -1 and
        // the container keeps its shape.
        if (data.contains(CONTAINER_JSON_KEY_FILL_IMAGE_WIDTH) && data.contains(CONTAINER_JSON_KEY_FILL_IMAGE_HEIGHT)) {
            const int width = data.value(CONTAINER_JSON_KEY_FILL_IMAGE_WIDTH).toInt();
            const int height = data.value(CONTAINER_JSON_KEY_FILL_IMAGE_HEIGHT).toInt();
            setimageSize(QSize(width, height));
            SystemViewGroupToolInstance* tool = instance();
            // The size is kept as written, but the shape is bounded: 400 x 200 asks for a ratio of
            // 2, 300 x 3 for 100 and not more. A side that is no whole number reads as 0, which
            // gives ratio 0 and leaves the container's shape alone.
            if (const double ratio = aspectRatioForImage(QSize(width, height)); tool && ratio > 0)
                tool->ensureAspectRatio(ratio);
        } else {
            setimageSize(QSize(-1, -1));
        }
    } else {
        setfillColor(data.contains(CONTAINER_JSON_KEY_FILL_COLOR)
                         ? colorFromJson(CONTAINER_JSON_KEY_FILL_COLOR, data.value(CONTAINER_JSON_KEY_FILL_COLOR),
                                         SystemDocumentColor::GREY)
                         : SystemDocumentColor::GREY);
    }
}

// Defaults are written out too, so empty data comes back with a border colour, an opacity and a
// fill colour. The image keys and the colour key are never written together.
QJsonObject ContainerController::exportData() const
{
    QJsonObject json{{CONTAINER_JSON_KEY_BORDER_COLOR, int(_borderColor)}, {CONTAINER_JSON_KEY_FILL_OPACITY, _fillOpacity}};
    if (_hasFillImage) {
        json.insert(CONTAINER_JSON_KEY_FILL_IMAGE, _fillImage);
        json.insert(CONTAINER_JSON_KEY_FILL_IMAGE_PATH, _imageFilePath);
        json.insert(CONTAINER_JSON_KEY_FILL_IMAGE_WIDTH, _imageSize.width());
        json.insert(CONTAINER_JSON_KEY_FILL_IMAGE_HEIGHT, _imageSize.height());
    } else {
        json.insert(CONTAINER_JSON_KEY_FILL_COLOR, int(_fillColor));
    }
    return json;
}

// Painted from back to front: colour, image, border, name. The outer save and restore keep pen,
// brush, font and hints from reaching what the caller paints next.
void ContainerController::paintInstanceBackground(QPainter& painter, const SystemViewThemePalette& palette)
{
    SystemViewGroupToolInstance* tool = instance();
    if (!tool)
        return;
    const QRectF rect(0, 0, tool->width(), tool->height());
    // Also decides the shape of the border below: rounded around a visible colour, square around
    // an image or an empty fill.
    const bool roundedFill = _fillOpacity > 0 && !_hasFillImage && _fillColor != SystemDocumentColor::NONE;
    painter.save();
    if (roundedFill) {
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(Qt::NoPen);
        painter.setBrush(palette.colorWithOpacity(_fillColor, float(_fillOpacity)));
        painter.drawRoundedRect(rect, CORNER_RADIUS, CORNER_RADIUS, Qt::AbsoluteSize);
    }
    if (_fillOpacity > 0 && !_fillImage.isEmpty()) {
        // Base64 contains no comma, so the part after the last comma is the payload whatever the
        // data URL's header says.
        const QByteArray bytes = QByteArray::fromBase64(_fillImage.section(QLatin1Char(','), -1).toLatin1());
        const QImage image = QImage::fromData(bytes);
        // Bytes that decode to no picture are skipped, and the border and name are still painted.
        if (!image.isNull()) {
            painter.save();
            // Multiplied so that an opacity already set on the painter still counts. The inner
            // save and restore confine it to the image, leaving border and name opaque.
            painter.setOpacity(painter.opacity() * _fillOpacity);
            // The picture is stretched to the whole container; it keeps its proportions as long as
            // the container has the image's ratio.
            painter.drawImage(rect, image, QRectF(image.rect()));
            painter.restore();
        }
    }
    if (_borderColor != SystemDocumentColor::NONE) {
        const QColor color = palette.colorWithOpacity(_borderColor, 1.0f);
        if (color.isValid()) {
            painter.setPen(QPen(color, 1.0));
            painter.setBrush(Qt::NoBrush);
            if (roundedFill)
                painter.drawRoundedRect(rect, CORNER_RADIUS, CORNER_RADIUS, Qt::AbsoluteSize);
            else
                painter.drawRect(rect);
        }
    }
    if (!tool->name().isEmpty()) {
        painter.setPen(palette.textColor());
        QFont font(QStringLiteral("Asap Condensed"));
        font.setPointSize(20);
        font.setWeight(QFont::Weight(600));
        font.setItalic(false);
        painter.setFont(font);
        painter.setRenderHint(QPainter::Antialiasing, true);
        // Leaves 8 units free at the left, right and top: a container 400 wide gives the name 384,
        // and a longer name ends in an ellipsis.
        const QRectF textRect(8, 8, rect.width() - 16, rect.height() - 8);
        const QString text = QFontMetrics(font).elidedText(tool->name(), Qt::ElideRight, int(textRect.width()));
        painter.drawText(textRect, Qt::AlignTop | Qt::AlignHCenter, text);
    }
    painter.restore();
}

ImageInfo ContainerController::_getImageData(const QString& filePath)
{
    if (filePath.isEmpty())
        return {};
    const auto refused = [&filePath](const char* why) {
        qWarning() << why << filePath;
        return ImageInfo();
    };
    QFile file(filePath);
    // A folder is refused explicitly, with the same warning as a file that cannot be opened.
    if (QFileInfo(filePath).isDir() || !file.open(QIODevice::ReadOnly))
        return refused("Can not open file");
    // Refuses by the reported size before anything is read; the bounded read below covers a file
    // whose size changes after this check.
    if (file.size() > MAX_IMAGE_FILE_SIZE)
        return refused("The image is larger than a document may hold:");
    QImageReader reader(&file);
    reader.setAutoDetectImageFormat(true);
    if (!reader.canRead())
        return refused("Can not read file");
    const QString format = QString::fromLatin1(reader.format());
    // The size can stay unknown for a readable image, when its format does not give one without
    // decoding.
    const QSize size = reader.size().isValid() ? reader.size() : QSize(-1, -1);
    // The reader works on this same file and may have moved its position; without going back, the
    // copied bytes could lack their beginning.
    if (!file.seek(0))
        return {};
    bool tooLarge = false;
    const QByteArray bytes = ZkUtils::readBounded(file, MAX_IMAGE_FILE_SIZE, &tooLarge);
    if (tooLarge)
        return refused("The image is larger than a document may hold:");
    if (bytes.isEmpty())
        return {};
    // A PNG gives "image/png", so its data URL starts with "data:image/png;base64,".
    const QString mime = format.isEmpty() ? QStringLiteral("image") : QStringLiteral("image/%1").arg(format);
    return {filePath, QStringLiteral("data:%1;base64,%2").arg(mime, QString::fromLatin1(bytes.toBase64())), size};
}

// Must run before the first live updateName of an edit: called later, it would record a half-typed
// name as the one to return to.
void ContainerController::saveName()
{
    if (SystemViewGroupToolInstance* tool = instance())
        _savedName = tool->name();
}

void ContainerController::updateName(const QString& value, bool immediately)
{
    SystemViewGroupToolInstance* tool = instance();
    if (!tool)
        return;
    if (immediately) {
        _nameEditedLive = true;
        tool->setname(value);
        return;
    }
    // The live edit ends here: the view goes back to the saved name, and the rename (if any) is
    // one undo step from it.
    if (_nameEditedLive) {
        // Clearing the flag keeps a later rename without typing from jumping back to this saved
        // name first.
        _nameEditedLive = false;
        tool->setname(_savedName);
    }
    // Compared after the return to the saved name: "Plant" typed over and then restored to "Plant"
    // leaves no step.
    if (tool->name() == value)
        return;
    SystemDocumentHandler::instance()->updateInstanceName(tool, value);
}

void ContainerController::updateFillOpacity(double value, bool immediately)
{
    value = clampOpacity(value);
    if (immediately) {
        setfillOpacity(value);
        return;
    }
    // The former value comes from the stored data because previews have already moved
    // _fillOpacity. Stored 0.3, dragged to 0.7 and released at 0.9, the step runs from 0.3 to 0.9.
    const QJsonObject data = instanceData();
    const double previous = clampOpacity(data.contains(CONTAINER_JSON_KEY_FILL_OPACITY)
                                             ? data.value(CONTAINER_JSON_KEY_FILL_OPACITY).toDouble()
                                             : DEFAULT_FILL_OPACITY);
    if (opacitiesEqual(previous, value)) {
        // A preview that ends on the stored value leaves no step and shows the stored value again.
        setfillOpacity(previous);
        return;
    }
    UndoRedo::instance()->push(new UpdateContainerFillOpacityCommand(this, previous, value));
}

void ContainerController::updateFillColor(SystemDocumentColor::Value value)
{
    // Colours have no preview, so the controller's own value is the one to compare with. Under an
    // image it is NONE, so choosing a real colour passes and replaces the image.
    if (value != _fillColor)
        UndoRedo::instance()->push(new UpdateContainerFillColorCommand(this, value));
}

void ContainerController::updateBorderColor(SystemDocumentColor::Value value)
{
    if (value != _borderColor)
        UndoRedo::instance()->push(new UpdateContainerBorderColorCommand(this, value));
}

QString ContainerController::pathFromTypedText(const QString& text)
{
    const QString typed = text.trimmed();
    if (typed.startsWith(QStringLiteral("file:")))
        return QUrl(typed).toLocalFile();
    if (typed == QStringLiteral("~") || typed.startsWith(QStringLiteral("~/")))
        return QDir::homePath() + typed.mid(1);
    // Anything else stays as typed, including "~other/x.png": only the user's own home folder is
    // expanded above.
    return typed;
}

void ContainerController::updateFillImage(const QString& typedPath)
{
    const QString filePath = pathFromTypedText(typedPath);
    if (filePath.isEmpty())
        return;
    // The image chosen last wins: a load still running for an earlier choice is dropped.
    if (_pendingLoad) {
        // Disconnecting stops the result from being delivered; the read itself runs on in the pool
        // and its result is discarded.
        _pendingLoad->disconnect(this);
        _pendingLoad->deleteLater();
    }
    auto* watcher = new QFutureWatcher<ImageInfo>(this);
    _pendingLoad = watcher;
    // Connected before setFuture, so that even a load that ends at once is reported.
    connect(watcher, &QFutureWatcher<ImageInfo>::finished, this, [this, watcher]() { _onImageLoaded(watcher); });
    watcher->setFuture(QtConcurrent::run(QThreadPool::globalInstance(), &ContainerController::_getImageData, filePath));
}

void ContainerController::_onImageLoaded(QFutureWatcher<ImageInfo>* watcher)
{
    // Deleted later and not here, because this runs inside the watcher's own finished signal.
    watcher->deleteLater();
    if (watcher != _pendingLoad)
        return;
    // Cleared before the result is looked at, so a refused file also ends the loading state.
    _pendingLoad = nullptr;
    // A future may finish without a result, and result() may be called only when there is one.
    const ImageInfo info = watcher->future().resultCount() > 0 ? watcher->future().result() : ImageInfo();
    SystemViewGroupToolInstance* tool = instance();
    // An empty image means the file was refused or gave no bytes: the container stays as it is and
    // no step is made. The instance is fetched anew because time has passed since the request.
    if (!info.fillImage.isEmpty() && tool) {
        if (!instanceSystemView()) {
            qWarning() << "Container" << tool->uuid() << "is in no system view: its image is not applied";
        } else {
            UndoRedo::instance()->push(new UpdateContainerFillImageCommand(tool, this, info));
        }
    }
}
