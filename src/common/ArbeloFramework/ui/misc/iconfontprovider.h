#pragma once

#include <QHash>
#include <QString>

// The glyphs of an icon font, read from the font's JSON configuration: an object whose "glyphs"
// array lists each glyph's name ("css") and code point ("code"). A glyph is asked for by "icon"
// followed by its name ("iconAlarm" for "alarm"), without regard to letter case.
class IconFontProvider
{
public:
    IconFontProvider(const QString& configFile, const int& size);

    int size() const { return _size; }
    // The glyph's text, or a null string when the font has no glyph of that name.
    QString getText(const QString& name) const;

private:
    int _size;
    QHash<QString, QString> _glyphs;
};
