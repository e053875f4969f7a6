#include "ui/misc/iconfontprovider.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtDebug>

IconFontProvider::IconFontProvider(const QString& configFile, const int& size)
    : _size(size)
{
    QFile file(configFile);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning() << "Could not open icon font configuration" << configFile;
        return;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (!document.isObject()) {
        qWarning() << "Icon font configuration" << configFile << "is not a JSON object:" << error.errorString();
        return;
    }
    for (const QJsonValue& value : document.object().value(QStringLiteral("glyphs")).toArray()) {
        const QJsonObject glyph = value.toObject();
        const QString css = glyph.value(QStringLiteral("css")).toString().toLower();
        const qint64 code = glyph.value(QStringLiteral("code")).toInteger(-1);
        // Code points only: anything else is left out.
        if (css.isEmpty() || code <= 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            continue;
        const char32_t point = char32_t(code);
        _glyphs.insert(QStringLiteral("icon") + css, QString::fromUcs4(&point, 1));
    }
}

QString IconFontProvider::getText(const QString& name) const
{
    return _glyphs.value(name.toLower());
}
