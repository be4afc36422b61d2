#pragma once
// Runs tests/settings/update_server.py on 127.0.0.1 for one test (plain HTTP, or HTTPS with a
// self-signed certificate made for the test) and reads what it was sent.
#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <memory>

class UpdateServerRig {
public:
    struct Request {
        QString method, path;
        QList<QPair<QString, QString>> headers;
        QByteArray body;
        QString Header(const QString& name) const {
            for (const auto& h : headers)
                if (h.first.compare(name, Qt::CaseInsensitive) == 0) return h.second;
            return {};
        }
    };

    ~UpdateServerRig() { Stop(); }

    // Starts the server; with tls, first makes a certificate for 127.0.0.1 (CertFile()).
    bool Start(bool tls = false);
    void Stop();
    int Port() const { return m_port; }
    QString Origin() const {
        return QStringLiteral("%1://127.0.0.1:%2").arg(m_tls ? "https" : "http").arg(m_port);
    }
    QString CertFile() const { return m_dir.filePath(QStringLiteral("cert.pem")); }
    QString Folder() const { return m_dir.path(); }

    // Replies by app_key ("*": every other key): {"status", "body", "size", "close"}.
    bool SetReplies(const QJsonObject& replies);
    // The requests received so far, oldest first.
    QList<Request> Requests() const;
    void ClearRequests();

private:
    QTemporaryDir m_dir;
    std::unique_ptr<QProcess> m_process;
    int m_port = 0;
    bool m_tls = false;
};
