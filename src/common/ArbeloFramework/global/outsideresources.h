#pragma once

#include <QMutex>
#include <QNetworkAccessManager>
#include <QQmlNetworkAccessManagerFactory>
#include <QSet>
#include <QString>
#include <QTextDocument>
#include <QUrl>

class QQmlEngine;

// What the editor loads for texts and addresses it did not write itself (documents, plug-ins'
// data, peers, agents): nothing outside the text itself.

// A text document that shows only the text it is given: HTML and Markdown never make it load
// images or style sheets from files or the network.
class LocalOnlyTextDocument : public QTextDocument
{
public:
    using QTextDocument::QTextDocument;

protected:
    QVariant loadResource(int type, const QUrl& name) override;
};

namespace OutsideResources {

// A text as the views may show it: HTML or Markdown (Qt::AutoText: HTML when it looks like it)
// that names images or backgrounds anywhere but inline in the text itself ("data:" addresses)
// comes back, in the same format, without those references, so that no view loads anything for
// it; any other text comes back unchanged.
QString withoutOutsideResources(const QString& text, Qt::TextFormat format);

// Whether an image address is inline data ("data:"), the only kind a document may name.
bool isInlineData(const QString& address);

// Whether a link found in a text of a document, a peer or an agent may be handed to the desktop
// to open: a web or mail address (never a local file, a program or a scheme of another program).
bool mayOpenLink(const QUrl& link);

} // namespace OutsideResources

// The network access of every QML engine of the editor and its plug-ins: a request is sent only
// to the addresses the user configured (the requirements server, the news page), whose origins
// (scheme, host, port) are registered with allowAddress(); local resources (resource files, local
// files, inline data) are read as usual; any other request
// fails at once ("access denied"), with one warning for each refused origin naming the first
// address refused there. Managers are made on whatever thread asks (the image loader's thread
// too); the registered origins are shared under a lock.
class LocalOnlyNetworkAccessManagerFactory : public QQmlNetworkAccessManagerFactory
{
public:
    static LocalOnlyNetworkAccessManagerFactory* instance();
    // Gives the engine the factory, unless it already has one (before the engine loads anything).
    static void install(QQmlEngine* engine);

    // Registers the address configured for a purpose ("news", "requirements", ...), replacing the
    // one registered before for it; an empty or invalid address withdraws it.
    void allowAddress(const QString& purpose, const QUrl& address);
    // Whether a request for this address is sent (thread-safe).
    bool isAllowed(const QUrl& address) const;
    // Called for a refused address: the warning, once per origin.
    void reportRefused(const QUrl& address);

    QNetworkAccessManager* create(QObject* parent) override;

private:
    static QString originOf(const QUrl& address);

    mutable QMutex _mutex;
    QHash<QString, QString> _allowedOrigins; // purpose -> origin
    QSet<QString> _reportedOrigins;
};

// The manager the factory makes.
// Redirects are followed only within the origin asked.
class LocalOnlyNetworkAccessManager : public QNetworkAccessManager
{
public:
    explicit LocalOnlyNetworkAccessManager(QObject* parent = nullptr);

protected:
    QNetworkReply* createRequest(Operation operation, const QNetworkRequest& request, QIODevice* outgoingData) override;
};
