#pragma once

#include <QStringListModel>

// The style names of one font family (the font database's, in the framework's order), with a
// tolerant lookup of a style name: "Regular" finds a family's "Normal", "Oblique" its "Italic".
class QmlFontStylesListModel : public QStringListModel
{
    Q_OBJECT
    Q_PROPERTY(QString fontFamily READ fontFamily WRITE setfontFamily NOTIFY fontFamilyChanged)

public:
    explicit QmlFontStylesListModel(QObject* parent = nullptr);

    QString fontFamily() const { return _fontFamily; }
    void setfontFamily(const QString& family);

    // The row of the style named `value` (letter case ignored, taken literally), else the first
    // row of the same simple style (regular or italic), else -1.
    Q_INVOKABLE qsizetype indexOf(const QString& value) const;

Q_SIGNALS:
    void fontFamilyChanged();

private:
    QString _fontFamily;
};
