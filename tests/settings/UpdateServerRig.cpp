/*
 * Runs a Python HTTP or HTTPS server in a child process for the update tests and talks to it only
 * through files in a private temporary folder. The server writes its port to one file, reads its
 * replies from another at each request, and appends each request as one JSON line to a log that
 * Requests parses. Start must succeed before the other calls mean anything; Stop kills the child.
 */
#include "settings/UpdateServerRig.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <cstdio>

#ifndef TARVIX_UPDATE_SERVER_SCRIPT
#error "TARVIX_UPDATE_SERVER_SCRIPT must name update_server.py"
#endif

namespace {
QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
}  // namespace

bool UpdateServerRig::Start(bool tls) {
    if (!m_dir.isValid()) return false;
    m_tls = tls;
    // An empty replies file is written before launch so the server finds one from its first
    // request.
    if (!SetReplies({})) return false;
    QStringList args = {QStringLiteral(TARVIX_UPDATE_SERVER_SCRIPT),
                        "--port-file", m_dir.filePath("port"),
                        "--replies", m_dir.filePath("replies.json"),
                        "--log", m_dir.filePath("requests.log")};
    if (tls) {
        QProcess openssl;
        openssl.start("openssl", {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2",
                                  "-subj", "/CN=127.0.0.1", "-addext",
                                  "subjectAltName=IP:127.0.0.1", "-keyout",
                                  m_dir.filePath("key.pem"), "-out", CertFile()});
        if (!openssl.waitForFinished(60000) || openssl.exitCode() != 0) return false;
        args << "--cert" << CertFile() << "--key" << m_dir.filePath("key.pem");
    }
    m_process = std::make_unique<QProcess>();
    m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process->start("python3", args);
    if (!m_process->waitForStarted(10000)) return false;
    QElapsedTimer clock;
    clock.start();
    // Waits up to 20 s for the port file, checking every 20 ms whether the server has exited; a
    // port of 0 or text that is not a number makes Start fail.
    while (clock.elapsed() < 20000) {
        const QByteArray port = ReadAll(m_dir.filePath("port"));
        if (!port.isEmpty()) {
            m_port = port.trimmed().toInt();
            return m_port > 0;
        }
        if (m_process->state() == QProcess::NotRunning) return false;
        m_process->waitForFinished(20);
    }
    return false;
}

void UpdateServerRig::Stop() {
    if (!m_process) return;
    // On Unix, kill sends SIGKILL; the wait reaps the child before the process object is dropped.
    m_process->kill();
    m_process->waitForFinished(5000);
    m_process.reset();
}

bool UpdateServerRig::SetReplies(const QJsonObject& replies) {
    // The new replies go to a side file first, so the server never sees a half-written
    // replies.json.
    QFile f(m_dir.filePath("replies.json.tmp"));
    if (!f.open(QIODevice::WriteOnly)) return false;
    f.write(QJsonDocument(replies).toJson());
    f.close();
    // Replaced in one step: the server reads the file at every request.
    return ::rename(QFile::encodeName(m_dir.filePath("replies.json.tmp")).constData(),
                    QFile::encodeName(m_dir.filePath("replies.json")).constData()) == 0;
}

QList<UpdateServerRig::Request> UpdateServerRig::Requests() const {
    QList<Request> out;
    // Each nonblank log line is one JSON object; headers are name and value pairs, and the body is
    // hex, decoded back to raw bytes so a trailing zero byte survives.
    for (const QByteArray& line : ReadAll(m_dir.filePath("requests.log")).split('\n')) {
        if (line.trimmed().isEmpty()) continue;
        const QJsonObject o = QJsonDocument::fromJson(line).object();
        Request r;
        r.method = o["method"].toString();
        r.path = o["path"].toString();
        for (const QJsonValue& h : o["headers"].toArray())
            r.headers.append({h.toArray()[0].toString(), h.toArray()[1].toString()});
        r.body = QByteArray::fromHex(o["body"].toString().toLatin1());
        out.append(r);
    }
    return out;
}

void UpdateServerRig::ClearRequests() {
    // Removing the log leaves Requests empty until the server logs its next request.
    QFile::remove(m_dir.filePath("requests.log"));
}
