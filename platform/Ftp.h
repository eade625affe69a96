#pragma once
// FTP client: stands in for the Internet transfer control (RemoteHost,
// UserName, Password, Execute "PUT"/"QUIT", StillExecuting, ResponseCode,
// ResponseInfo). Built on libcurl.
//
// One session is one connection with one login, reused for every request
// of the session. Server, user and password are handed to libcurl as
// options, never as the text of a URL; remote paths are encoded segment by
// segment. While a request runs, `whileWaiting` is called every few
// milliseconds (the program lets its windows paint there), and abort() ends
// the running request at once.
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace kv {

struct FtpAccess {
    QString server;    // host name or address, optionally ":port" ("[v6]:port")
    QString user;
    QString password;  // handed to libcurl only; never logged or shown
    int connectTimeoutMs = 30000;
    int replyTimeoutMs = 30000;  // also ends a transfer that stalls this long
};

class FtpSession {
public:
    explicit FtpSession(FtpAccess access);
    ~FtpSession();
    FtpSession(const FtpSession&) = delete;
    FtpSession& operator=(const FtpSession&) = delete;

    // Sends a local file to the remote path: relative to the login folder
    // ("BelDaten/index.html"), or absolute when it starts with '/'. Missing
    // remote folders are created. False on failure (see lastError()).
    bool put(const QString& localPath, const QString& remotePath);
    // Renames a file in a remote folder ("" is the login folder): one
    // RNFR/RNTO pair, nothing deleted; a server that does not rename over an
    // existing file refuses it.
    bool rename(const QString& remoteFolder, const QString& from, const QString& to);
    // Deletes a file in a remote folder.
    bool remove(const QString& remoteFolder, const QString& name);
    // The names of the files in a remote folder (NLST, without folder parts).
    bool list(const QString& remoteFolder, QStringList& names);
    // Ends the session politely (QUIT) and closes the connection.
    void quit();

    // Ends the running request (from a handler that runs while waiting);
    // every later request fails at once.
    void abort();
    bool aborted() const;

    std::function<void()> whileWaiting;

    // The server's last reply of the failed request (code and text), or
    // code 0 and a German description where the server gave none (no
    // connection, timeout, connection dropped).
    int responseCode() const;
    QString responseText() const;
    // The last failed request ended without a reply of the server (no
    // connection, dropped, timed out, aborted): every later one fails too.
    bool connectionLost() const;
    // The last failed request was the login, refused by the server.
    bool loginDenied() const;

    // The file names of a name listing (NLST) as the server sent it: one
    // per line (CR LF, LF or CR), a leading folder part dropped, blanks
    // around a name and blank lines skipped.
    static QStringList nameList(const QByteArray& listing);

    // The remote path as a URL path (for tests): segments percent-encoded,
    // an absolute path marked by "%2F".
    static QString urlPath(const QString& remotePath);

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace kv
