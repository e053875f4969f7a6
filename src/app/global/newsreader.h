#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QTimer>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;

// Fetches the editor's news page when created and then every hour. The first page received
// (since creation, or since the server last answered "not found") is the news: html is kept and
// newNotification emitted; a "not found" withdraws it; other failures change nothing.
class TessmarkNewsReader : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString html READ html NOTIFY htmlChanged)
    Q_PROPERTY(bool hasNewNotification READ hasNewNotification NOTIFY hasNewNotificationChanged)

public:
    static constexpr int FETCH_INTERVAL_MS = 3600 * 1000;
    // A larger page is not taken (the editor keeps it in memory and shows it): a reply announcing
    // more is stopped at its headers, one sending more is stopped once past the limit.
    static constexpr qint64 MAX_PAGE_SIZE = 4 * 1024 * 1024;
    // The settings key of the news page's address.
    static const QString URL_KEY;

    explicit TessmarkNewsReader(QObject* parent = nullptr);

    QString html() const { return _html; }
    bool hasNewNotification() const { return _hasNewNotification; }
    static QUrl serverUrl();

Q_SIGNALS:
    void htmlChanged();
    void hasNewNotificationChanged();
    void newNotification();

private Q_SLOTS:
    void replyFinished(QNetworkReply* reply);
    // One request for the page (the timer's tick).
    void _fetch();

private:
    void _sethtml(const QString& value);
    void _sethasNewNotification(bool value);
    // Takes what arrived of the reply into its page, and stops it once it is past the limit.
    void _readPart(QNetworkReply* reply);
    void _stopTooLarge(QNetworkReply* reply);

    QString _html;
    bool _hasNewNotification = false;
    QTimer _timer;
    QNetworkAccessManager* _network = nullptr;
    // The pages being received, and the replies stopped for their size.
    QHash<QNetworkReply*, QByteArray> _pages;
    QSet<QNetworkReply*> _tooLarge;
};
