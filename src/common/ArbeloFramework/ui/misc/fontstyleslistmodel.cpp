/*
 * Fills a string list with the styles of one family and finds a style's row in two passes: by name
 * without regard to case, then by the class simpleStyleClass gives it.
 */
#include "ui/misc/fontstyleslistmodel.h"

#include <QJSEngine>

#include "global/arbeloutils.h"

namespace {
// 2: italic or oblique, 1: normal or regular, 0: anything else.
int simpleStyleClass(const QString& style)
{
    const QString lower = style.toLower();
    if (lower == QLatin1String("italic") || lower == QLatin1String("oblique"))
        return 2;
    if (lower == QLatin1String("normal") || lower == QLatin1String("regular"))
        return 1;
    return 0;
}
} // namespace

QmlFontStylesListModel::QmlFontStylesListModel(QObject* parent)
    : QStringListModel(parent)
{
    // Lets the QML engine's garbage collector delete a parentless model once no script refers to
    // it.
    QJSEngine::setObjectOwnership(this, QJSEngine::JavaScriptOwnership);
}

void QmlFontStylesListModel::setfontFamily(const QString& family)
{
    if (family == _fontFamily)
        return;
    _fontFamily = family;
    const QStringList styles = ArbeloUtils::instance()->getFontStyles(family);
    // An equal list is not set again, which spares attached views a model reset.
    if (styles != stringList())
        setStringList(styles);
    emit fontFamilyChanged();
}

qsizetype QmlFontStylesListModel::indexOf(const QString& value) const
{
    const QStringList styles = stringList();
    if (value.isEmpty() || styles.isEmpty())
        return -1;
    for (qsizetype row = 0; row < styles.size(); ++row) {
        if (styles.at(row).compare(value, Qt::CaseInsensitive) == 0)
            return row;
    }
    const int wanted = simpleStyleClass(value);
    // Class 0 is no match: otherwise "Bold" would find "Light", both being class 0.
    if (wanted == 0)
        return -1;
    for (qsizetype row = 0; row < styles.size(); ++row) {
        if (simpleStyleClass(styles.at(row)) == wanted)
            return row;
    }
    return -1;
}
