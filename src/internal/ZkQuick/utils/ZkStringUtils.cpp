#include "ZkStringUtils.h"

#include <QJSEngine>
#include <QStringList>

ZkStringUtils::ZkStringUtils(QObject* parent)
    : QObject(parent)
{
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
}

ZkStringUtils* ZkStringUtils::instance()
{
    static ZkStringUtils _instance;
    return &_instance;
}

ZkStringUtils* ZkStringUtils::qmlSingleton(QQmlEngine*, QJSEngine*)
{
    return instance();
}

QString ZkStringUtils::unaccent(const QString& value)
{
    const QString decomposed = value.normalized(QString::NormalizationForm_KD);
    QString result;
    result.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        const QChar::Category category = c.category();
        if (category != QChar::Mark_NonSpacing && category != QChar::Mark_SpacingCombining) {
            result.append(c);
        }
    }
    return result;
}

QString ZkStringUtils::uncamelize(const QString& value)
{
    if (value.isEmpty()) {
        return {};
    }
    auto isUpper = [](QChar c) {
        const char16_t u = c.unicode();
        if (u < 0x80) {
            return u >= u'A' && u <= u'Z';
        }
        return c.category() == QChar::Letter_Uppercase;
    };

    QStringList words;
    const qsizetype length = value.size();
    qsizetype start = 0;
    for (qsizetype i = 1; i < length; ++i) {
        if (isUpper(value.at(i)) && (i == length - 1 || !isUpper(value.at(i + 1)))) {
            const QString word = value.mid(start, i - start).trimmed();
            if (!word.isEmpty()) {
                words.append(word);
            }
            start = i;
        }
    }
    words.append(value.mid(start));
    return words.join(QLatin1Char(' '));
}
