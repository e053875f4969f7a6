#pragma once

#include <QObject>
#include <QString>

class QJSEngine;
class QQmlEngine;

// Text transformations shared by the editor: accent stripping for searches, and splitting of
// camel-case identifiers into words.
class ZkStringUtils : public QObject
{
    Q_OBJECT

public:
    explicit ZkStringUtils(QObject* parent = nullptr);

    static ZkStringUtils* instance();
    static ZkStringUtils* qmlSingleton(QQmlEngine* engine, QJSEngine* scriptEngine);

public Q_SLOTS:
    // Compatibility decomposition (NFKD) without non-spacing and spacing combining marks.
    QString unaccent(const QString& value);
    // "helloWorld" -> "hello World", "XMLParser" -> "XML Parser".
    QString uncamelize(const QString& value);
};
