#pragma once

#include <QFont>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QUrl>
#include <QXmlStreamAttributes>

#include "graphics/svg/ZkSimpleSvgModels.h"

class QIODevice;
class QXmlStreamReader;

// Reads one SVG file with Qt's streaming XML reader into the model tree of ZkSimpleSvgModels.h,
// synchronously, in its constructor; the subset read is the one the vector items draw. The
// parser owns the tree (svgRoot and every model created outside it) and releases it when it is
// cleared or destroyed.
//
// Hostile files stay bounded: a file larger than ZkSvgUtils::MAXIMUM_FILE_SIZE is not read,
// elements nested deeper than MAXIMUM_ELEMENT_DEPTH or more than MAXIMUM_ELEMENT_COUNT elements
// fail the parse with a warning, and XML entity expansion is limited by the XML reader.
class ZkSimpleSvgParser : public QObject
{
    Q_OBJECT

public:
    // What the font cache remembers of a resolved family name.
    struct FontSubstitutionInfo
    {
        QString family;
        bool hasWeight = false;
        int weight = 400;
        bool hasStyle = false;
        bool italic = false;
    };

    static const QFont DEFAULT_FONT;
    static const QHash<QString, QString> FONT_FAMILIES_SUBSTITUTIONS;
    static constexpr int MAXIMUM_ELEMENT_DEPTH = 256;
    static constexpr int MAXIMUM_ELEMENT_COUNT = 100000;
    // The largest font the text items draw (Qt's glyphs end at 65,535 pixels); larger font-size
    // values are lowered to it with a warning.
    static constexpr int MAXIMUM_FONT_PIXEL_SIZE = 65535;

    explicit ZkSimpleSvgParser(const QUrl& url, QObject* parent = nullptr);
    ~ZkSimpleSvgParser() override;

    ZkSimpleSvgRootModel* svgRoot() const { return _svgRoot; }

    ZkSimpleSvgItemModel* getSvgElement(const QString& id) const;
    bool containsSvgElement(const QString& id) const { return getSvgElement(id) != nullptr; }
    int numberOfDuplicatesForSvgElement(const QString& id) const;
    bool hasDuplicatesOfSvgElement(const QString& id) const { return numberOfDuplicatesForSvgElement(id) > 0; }
    QSet<QString> svgElementsIDs() const;
    QHash<QString, ZkSimpleSvgItemModel*> svgElementsById() const { return _svgElementsById; }
    int svgElementsCount() const { return _elementCount; }

Q_SIGNALS:
    void svgRootChanged();

protected:
    // For the tests and the fuzzer: a parser that reads nothing until _parseDevice is called.
    explicit ZkSimpleSvgParser(QObject* parent);

    bool _parseFile(const QUrl& url);
    // Reads an open device; `path` names it in messages. Clears first.
    bool _parseDevice(QIODevice* device, const QString& path);
    void _clear();
    void _clearTemp();
    void _startElement(QStringView name, const QXmlStreamAttributes& attributes);
    void _endElement(QStringView name);
    void _characters(QStringView text);
    void _addItem(ZkSimpleSvgItemModel* item);
    void _removeItem(ZkSimpleSvgItemModel* item);
    void _addGradient(ZkSimpleSvgGradientModel* gradient);
    ZkSimpleSvgGradientModel* _getGradient(const QString& id) const;
    QColor _getGradientColor(ZkSimpleSvgGradientModel* gradient) const;
    void _applyAttributes(ZkSimpleSvgItemModel* model, ZkSimpleSvgItemModel* inheritFrom,
                          const QXmlStreamAttributes& attributes);
    // A CSS length in user units (px); `emSize` is the font size in px that one em stands for.
    // A percentage or text that is not a length gives 0 (ok false).
    static double _parseLength(const QString& text, double emSize = 16.0, bool* ok = nullptr);

private Q_SLOTS:
    void _onsvgRootDestroyed(QObject* root);

private:
    void _setSvgRoot(ZkSimpleSvgRootModel* root);
    void _applyFont(ZkSimpleSvgTextModel* model, const QXmlStreamAttributes& attributes);
    void _resolveFontFamily(QFont& font, const QString& value);
    void _fail(const QString& reason);

    ZkSimpleSvgRootModel* _svgRoot = nullptr;
    QHash<QString, QString> _fontFamiliesSubstitutions;
    QSet<QString> _unmatchedFontFamilies;
    QHash<QString, FontSubstitutionInfo> _fontCache;
    QHash<QString, ZkSimpleSvgItemModel*> _svgElementsById;
    QHash<QString, ZkSimpleSvgGradientModel*> _gradientsById;
    QList<ZkSimpleSvgGradientModel*> _gradients;
    QHash<QString, QList<ZkSimpleSvgItemModel*>> _pendingFillReferences;
    QHash<QString, QList<ZkSimpleSvgItemModel*>> _pendingStrokeReferences;
    ZkSimpleSvgGroupModel* _currentContainer = nullptr;
    ZkSimpleSvgTextModel* _currentText = nullptr;
    ZkSimpleSvgTextModel* _currentTextTarget = nullptr;
    QList<ZkSimpleSvgTextModel*> _spansOfCurrentText;
    ZkSimpleSvgGradientModel* _currentGradient = nullptr;
    QList<ZkSimpleSvgUseModel*> _useElements;
    bool _insideClipPath = false;
    bool _insideMask = false;
    int _elementCount = 0;
    bool _parsed = false;
    // Models created outside any container (before the first svg element or after it closed):
    // owned here, released with the tree.
    QList<QPointer<ZkSimpleSvgItemModel>> _orphanModels;
    // While a device is read: the reader (to stop it) and the depth and count of open elements.
    QXmlStreamReader* _reader = nullptr;
    int _elementDepth = 0;
    int _xmlElementCount = 0;
};
