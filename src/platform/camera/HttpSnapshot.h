// An IP camera's snapshot address, as most network cameras serve one: one HTTP GET per picture,
// with the user and password of the address, given up after two seconds.
#pragma once

#include "camera/CameraSource.h"

#include <QNetworkAccessManager>
#include <QUrl>

class HttpSnapshot : public CameraSource {
    Q_OBJECT
public:
    /// url: "http://user:password@host/snapshot.jpg" (user and password optional).
    explicit HttpSnapshot(const QUrl& url, int timeoutMs = 2000, QObject* parent = nullptr);

protected:
    void fetch(int ticket, const QDateTime& touched) override;

private:
    void finished(QNetworkReply* reply);
    QUrl m_url; // without user and password: they are given when the camera asks for them
    QString m_user, m_password;
    int m_timeoutMs;
    QNetworkAccessManager m_net;
};
