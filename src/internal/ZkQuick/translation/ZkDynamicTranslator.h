#pragma once

#include <QHash>
#include <QList>
#include <QLocale>
#include <QObject>
#include <QString>

class QJSEngine;
class QQmlEngine;
class QTranslator;

// Loads Qt translation files (".qm") of any number of languages up front and switches the
// application's language at run time: the translators of the previous language leave the
// application, those of the new one are installed and the QML engine that asked for the
// singleton re-evaluates its translated strings.
class ZkDynamicTranslator : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString language READ language WRITE setlanguage NOTIFY languageChanged)

public:
    explicit ZkDynamicTranslator(QObject* parent = nullptr);
    ~ZkDynamicTranslator() override;

    static ZkDynamicTranslator* instance();
    // Records `engine` as the engine to retranslate (a later engine replaces it).
    static ZkDynamicTranslator* qmlSingleton(QQmlEngine* engine, QJSEngine* scriptEngine);

    QString language() const { return _language; }
    // Switches language; the comparison with the current one is case-sensitive, the lookup of
    // translators is not (they are registered under lower-case keys).
    void setlanguage(const QString& value);

Q_SIGNALS:
    void languageChanged();
    void qmlEngineChanged();

public Q_SLOTS:
    // Registers every "<prefix>_<language>.qm" file of a directory.
    void loadAllTranslationFiles(const QString& directory, const QString& prefix);
    // Registers one file for a language. Nothing is installed until the next switch to it.
    void loadTranslationFile(const QString& file, const QString& language);
    // Picks the registered language that best fits the locale's UI languages.
    void initWithLocale(const QLocale& locale);
    // Leaves the current language and deletes every translator.
    void clear();

private Q_SLOTS:
    void _onqmlEngineDestroyed(QObject* engine);

private:
    void _setQmlEngine(QQmlEngine* engine);
    void _deleteAllTranslators();

    QString _language;
    QQmlEngine* _qmlEngine = nullptr;
    QHash<QString, QList<QTranslator*>> _translators;
};
