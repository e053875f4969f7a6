#pragma once

#include <QHash>
#include <QQuickImageProvider>
#include <QString>

// An icon font served as QML images ("image://<provider id>/iconTimer?color=red&pixelsize=32") and
// as glyph texts (getText). The glyphs are read from the font's JSON configuration: its "name" is
// the font family drawn with, and each object of its "glyphs" array gives a glyph's name ("css")
// and code point ("code"). A glyph is asked for by "icon" followed by its name, without regard to
// letter case. The font itself must already be known to the font database.
//
// Read-only after construction: requestImage may run on the QML engine's image threads.
class IconFontProvider : public QQuickImageProvider
{
public:
    // Sizes of images are limited to this many pixels in each direction, whatever a URL asks for.
    static constexpr int MAXIMUM_IMAGE_SIZE = 4096;

    IconFontProvider(const QString& configFilePath, const int& defaultPixelSize);
    ~IconFontProvider() override;

    // The glyph rendered in the query's colour ("color", black by default) at its pixel size
    // ("pixelsize", the default pixel size otherwise), or fitted into requestedSize when that is
    // valid ("preserveaspectcrop=true" keeps the glyph's height even when it is wider than the
    // requested width). An unknown glyph gives a red square of the default pixel size.
    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;

    // The glyph's text, or a null string when the font has no glyph of that name.
    QString getText(const QString& glyphName) const;

    int defaultPixelSize() const { return _defaultPixelSize; }
    QString fontName() const { return _fontName; }

private:
    int _defaultPixelSize;
    QString _fontName;
    QHash<QString, QString> _glyphs;
};
