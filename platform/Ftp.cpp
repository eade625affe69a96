/*
 * Runs FTP uploads, renames, deletions and listings over one libcurl connection per session. Each
 * operation sets its options on the shared easy handle, then setUrl gives the address and perform
 * drives the transfer, calling whileWaiting between rounds. The static callbacks move the data and
 * note the server's last reply, from which perform fills the error code and text. Options stay on
 * the handle, so every operation must set upload, body and command list anew. After a lost
 * connection, an abort or quit, all further requests fail.
 */
#include "platform/Ftp.h"

#include <QFile>
#include <QUrl>

#include <curl/curl.h>

#include <algorithm>
#include <mutex>

namespace kv {

namespace {

void GlobalInit()
{
    // libcurl's global setup must be done before the first handle is made; call_once also holds
    // back sessions built on other threads until it has finished.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Host and port of the server text ("host", "host:21", "[::1]:21").
void SplitServer(const QString& server, QString& host, QString& port)
{
    host = server.trimmed();
    port.clear();
    // "[::1]:21" gives host "[::1]", brackets kept, and port "21". Without brackets the last colon
    // starts the port, so an IPv6 address has to be written with them.
    if (host.startsWith(u'[')) {
        const int end = host.indexOf(u']');
        if (end >= 0) {
            const QString rest = host.mid(end + 1);
            host = host.left(end + 1);
            if (rest.startsWith(u':'))
                port = rest.mid(1);
        }
        return;
    }
    const int colon = host.lastIndexOf(u':');
    if (colon >= 0) {
        port = host.mid(colon + 1);
        host = host.left(colon);
    }
}

// A German text for a failure without a reply of the server.
QString NoReplyText(CURLcode c)
{
    switch (c) {
    case CURLE_COULDNT_RESOLVE_HOST:
        return QStringLiteral("Der FTP-Server wurde nicht gefunden.");
    case CURLE_COULDNT_CONNECT:
        return QStringLiteral("Der FTP-Server hat die Verbindung abgelehnt oder ist nicht erreichbar.");
    case CURLE_OPERATION_TIMEDOUT:
        return QStringLiteral("Der FTP-Server hat nicht rechtzeitig geantwortet.");
    case CURLE_GOT_NOTHING:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_PARTIAL_FILE:
        return QStringLiteral("Die Verbindung zum FTP-Server wurde unterbrochen.");
    case CURLE_ABORTED_BY_CALLBACK:
        return QStringLiteral("Die Übertragung wurde abgebrochen.");
    case CURLE_READ_ERROR:
        return QStringLiteral("Eine Datei konnte nicht gelesen werden.");
    default:
        return QStringLiteral("Die Übertragung ist fehlgeschlagen.");
    }
}

// Failures that leave a reply of the server behind that has nothing to do
// with them: the code and text are ours then.
bool NoReply(CURLcode c)
{
    switch (c) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_GOT_NOTHING:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_PARTIAL_FILE:
    case CURLE_ABORTED_BY_CALLBACK:
    case CURLE_READ_ERROR:
    case CURLE_FTP_ACCEPT_FAILED:
    case CURLE_FTP_ACCEPT_TIMEOUT:
    case CURLE_FTP_CANT_GET_HOST:
        return true;
    default:
        return false;
    }
}

} // namespace

struct FtpSession::Private {
    FtpAccess access;
    CURLM* multi = nullptr;
    CURL* easy = nullptr;
    // Never cleared, so an aborted session stays unusable. It is a plain bool: call abort() on the
    // thread that runs the request, for instance from whileWaiting.
    bool aborted = false;
    // The server's last reply line of the running request.
    int replyCode = 0;
    QString replyText;
    bool replied = false;
    // One login per session: a second greeting means libcurl opened a new
    // connection after the server dropped the first; the request ends then.
    bool loggedIn = false;
    // Set by the header callback and read by perform, which cannot tell this case from libcurl's
    // result alone.
    bool reconnected = false;
    // The result of the last failed request.
    int code = 0;
    QString text;
    CURLcode result = CURLE_OK;
    // A request ended without a reply: the connection is gone for good.
    bool lost = false;
    QFile* upload = nullptr;
    // Where a listing goes; other replies with data are dropped.
    QByteArray* download = nullptr;

    static size_t write(char* data, size_t size, size_t n, void* self)
    {
        auto* p = static_cast<Private*>(self);
        if (p->download)
            p->download->append(data, qsizetype(size * n));
        // The full count is returned for dropped data too; any other number makes libcurl fail the
        // transfer.
        return size * n;
    }

    static size_t header(char* data, size_t size, size_t n, void* self)
    {
        auto* p = static_cast<Private*>(self);
        const QString line = QString::fromUtf8(data, qsizetype(size * n)).trimmed();
        // "550 No such file" gives code 550 and the text after the fourth character. In a reply of
        // several lines the last one starting with three digits wins; other lines are ignored.
        if (line.size() >= 3 && line.at(0).isDigit() && line.at(1).isDigit() && line.at(2).isDigit()) {
            p->replyCode = line.left(3).toInt();
            p->replyText = line.mid(4).trimmed();
            p->replied = true;
            if (p->replyCode == 220 && p->loggedIn) {
                p->reconnected = true;
                // Returning less than the received size makes libcurl give up, before it logs in a
                // second time. 220 is the server's greeting and 230 its consent to the login, so
                // the first greeting passes.
                return 0;
            }
            if (p->replyCode == 230)
                p->loggedIn = true;
        }
        return size * n;
    }

    static size_t read(char* buffer, size_t size, size_t n, void* self)
    {
        auto* p = static_cast<Private*>(self);
        if (!p->upload)
            return 0;
        const qint64 got = p->upload->read(buffer, qint64(size * n));
        // 0 tells libcurl that the file has ended. A read error is -1 and must become the abort
        // value, since a cast would turn it into a huge count.
        return got < 0 ? CURL_READFUNC_ABORT : size_t(got);
    }

    // The URL of a remote path on the server, built part by part.
    bool setUrl(const QString& path)
    {
        QString host, port;
        SplitServer(access.server, host, port);
        CURLU* u = curl_url();
        bool ok = curl_url_set(u, CURLUPART_SCHEME, "ftp", 0) == CURLUE_OK
                  && curl_url_set(u, CURLUPART_HOST, host.toUtf8().constData(), 0) == CURLUE_OK
                  && curl_url_set(u, CURLUPART_PATH, path.toUtf8().constData(), 0) == CURLUE_OK;
        if (ok && !port.isEmpty())
            ok = curl_url_set(u, CURLUPART_PORT, port.toUtf8().constData(), 0) == CURLUE_OK;
        // The easy handle gets the new address before the reset below frees the previous one.
        if (ok)
            curl_easy_setopt(easy, CURLOPT_CURLU, u);
        // libcurl copies what it needs when the request starts; the handle
        // stays until then.
        curlu.reset(u);
        return ok;
    }
    struct UrlFree {
        void operator()(CURLU* u) const { curl_url_cleanup(u); }
    };
    std::unique_ptr<CURLU, UrlFree> curlu;

    // Runs the prepared request, letting the caller's loop run meanwhile.
    bool perform()
    {
        // Also the case after quit(), which leaves both handles null.
        if (aborted || !easy || !multi) {
            code = 0;
            text = NoReplyText(CURLE_ABORTED_BY_CALLBACK);
            result = CURLE_ABORTED_BY_CALLBACK;
            lost = true;
            return false;
        }
        // Starting again here would make libcurl connect and log in anew.
        if (lost) {
            code = 0;
            text = NoReplyText(CURLE_RECV_ERROR);
            result = CURLE_RECV_ERROR;
            return false;
        }
        // Cleared so that a failure cannot be reported with the reply to an earlier request.
        replied = false;
        replyCode = 0;
        replyText.clear();
        curl_multi_add_handle(multi, easy);
        // This local hides the member of the same name, which receives the value after the loop.
        CURLcode result = CURLE_OK;
        bool done = false;
        while (!done) {
            int running = 0;
            curl_multi_perform(multi, &running);
            int left = 0;
            while (CURLMsg* m = curl_multi_info_read(multi, &left)) {
                if (m->msg == CURLMSG_DONE && m->easy_handle == easy) {
                    // The message belongs to libcurl and does not outlast the handle's removal, so
                    // the result is copied out.
                    result = m->data.result;
                    done = true;
                }
            }
            if (done)
                break;
            // Waits at most 20 ms for network activity, which sets how often whileWaiting runs and
            // how soon an abort is noticed.
            curl_multi_poll(multi, nullptr, 0, 20, nullptr);
            if (whileWaiting)
                whileWaiting();
            if (aborted) {
                result = CURLE_ABORTED_BY_CALLBACK;
                break;
            }
        }
        // Ends a transfer that is still running after an abort, and frees the easy handle for the
        // next request.
        curl_multi_remove_handle(multi, easy);
        this->result = result;
        // On success code and text keep the values of the last failure; only the result is
        // renewed.
        if (result == CURLE_OK)
            return true;
        // Tested first, because the recorded reply is then the greeting of the new connection and
        // says nothing about the request.
        if (reconnected) {
            code = 0;
            text = NoReplyText(CURLE_RECV_ERROR);
            lost = true;
        } else if (NoReply(result) || !replied) {
            code = 0;
            text = NoReplyText(result);
            lost = true;
        } else {
            // The server itself refused, for example with 550. The connection still stands and the
            // next request may use it.
            code = replyCode;
            text = replyText;
        }
        return false;
    }

    // Runs raw commands after changing into a remote folder.
    bool commands(const QString& folder, const QList<QByteArray>& lines);

    std::function<void()> whileWaiting;
};

FtpSession::FtpSession(FtpAccess access) : d(std::make_unique<Private>())
{
    GlobalInit();
    d->access = std::move(access);
    d->multi = curl_multi_init();
    d->easy = curl_easy_init();
    // One connection for the whole session.
    curl_multi_setopt(d->multi, CURLMOPT_MAXCONNECTS, 1L);
    curl_easy_setopt(d->easy, CURLOPT_PROTOCOLS_STR, "ftp");
    // libcurl copies string options, so the temporary byte arrays may go at once.
    curl_easy_setopt(d->easy, CURLOPT_USERNAME, d->access.user.toUtf8().constData());
    curl_easy_setopt(d->easy, CURLOPT_PASSWORD, d->access.password.toUtf8().constData());
    curl_easy_setopt(d->easy, CURLOPT_CONNECTTIMEOUT_MS, long(d->access.connectTimeoutMs));
    // Rounded up to whole seconds, at least one: 1500 ms gives 2 and 0 ms gives 1, since 0 would
    // have another meaning for libcurl.
    const long sekunden = std::max(1L, long((d->access.replyTimeoutMs + 999) / 1000));
    curl_easy_setopt(d->easy, CURLOPT_SERVER_RESPONSE_TIMEOUT, sekunden);
    curl_easy_setopt(d->easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    // Ends a transfer that stays below one byte per second for that long; the reply timeout above
    // covers only the waiting for answers.
    curl_easy_setopt(d->easy, CURLOPT_LOW_SPEED_TIME, sekunden);
    curl_easy_setopt(d->easy, CURLOPT_HEADERFUNCTION, &Private::header);
    curl_easy_setopt(d->easy, CURLOPT_HEADERDATA, d.get());
    curl_easy_setopt(d->easy, CURLOPT_READFUNCTION, &Private::read);
    curl_easy_setopt(d->easy, CURLOPT_READDATA, d.get());
    curl_easy_setopt(d->easy, CURLOPT_WRITEFUNCTION, &Private::write);
    curl_easy_setopt(d->easy, CURLOPT_WRITEDATA, d.get());
    // Keeps libcurl from using signals for timeouts, which would disturb a program with several
    // threads.
    curl_easy_setopt(d->easy, CURLOPT_NOSIGNAL, 1L);
    // Folders missing on the way to an upload are created, then entered again.
    curl_easy_setopt(d->easy, CURLOPT_FTP_CREATE_MISSING_DIRS, long(CURLFTP_CREATE_DIR_RETRY));
}

FtpSession::~FtpSession()
{
    // The easy handle goes first: it still refers to the Private object and to the multi handle.
    if (d->easy)
        curl_easy_cleanup(d->easy);
    if (d->multi)
        curl_multi_cleanup(d->multi);
}

QString FtpSession::urlPath(const QString& remotePath)
{
    const bool absolute = remotePath.startsWith(u'/');
    QStringList parts = remotePath.split(u'/');
    if (absolute)
        parts.removeFirst();
    QStringList encoded;
    for (const QString& p : parts)
        encoded << QString::fromLatin1(QUrl::toPercentEncoding(p));
    // An FTP URL path is relative to the login folder; "%2F" in front makes it start at the root.
    // "/a/b c" becomes "/%2Fa/b%20c" and "x/y" becomes "/x/y". Encoding part by part keeps the
    // separating slashes.
    return (absolute ? QStringLiteral("/%2F") : QStringLiteral("/")) + encoded.join(u'/');
}

bool FtpSession::put(const QString& localPath, const QString& remotePath)
{
    QFile f(localPath);
    if (!f.open(QIODevice::ReadOnly)) {
        // No request was sent, so the session is not marked as lost and the next file can still go
        // out.
        d->code = 0;
        d->text = QStringLiteral("Die Datei %1 konnte nicht gelesen werden.").arg(localPath);
        d->result = CURLE_READ_ERROR;
        return false;
    }
    d->whileWaiting = whileWaiting;
    d->upload = &f;
    curl_easy_setopt(d->easy, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(d->easy, CURLOPT_NOBODY, 0L);
    curl_easy_setopt(d->easy, CURLOPT_POSTQUOTE, nullptr);
    // The announced size lets libcurl notice when fewer bytes were sent.
    curl_easy_setopt(d->easy, CURLOPT_INFILESIZE_LARGE, curl_off_t(f.size()));
    const bool ok = d->setUrl(urlPath(remotePath)) && d->perform();
    // The file object ends with this method, so the read callback must not keep its address.
    d->upload = nullptr;
    return ok;
}

namespace {

QString FolderOf(const QString& remoteFolder)
{
    QString folder = remoteFolder;
    // The closing slash tells libcurl that the last part is a folder to enter, not a file. An
    // empty folder stays empty and means the login folder.
    if (!folder.isEmpty() && !folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

} // namespace

bool FtpSession::Private::commands(const QString& folder, const QList<QByteArray>& lines)
{
    curl_slist* list = nullptr;
    for (const QByteArray& l : lines)
        list = curl_slist_append(list, l.constData());
    curl_easy_setopt(easy, CURLOPT_UPLOAD, 0L);
    // Without a body there is no transfer: libcurl enters the folder and then sends the commands
    // in order. A refused command ends the list, so RNTO is not sent after a failed RNFR.
    curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
    curl_easy_setopt(easy, CURLOPT_POSTQUOTE, list);
    const bool ok = setUrl(urlPath(FolderOf(folder))) && perform();
    // The easy handle keeps only the pointer to the list, so it is taken away before the list is
    // freed.
    curl_easy_setopt(easy, CURLOPT_POSTQUOTE, nullptr);
    curl_slist_free_all(list);
    return ok;
}

bool FtpSession::rename(const QString& remoteFolder, const QString& from, const QString& to)
{
    d->whileWaiting = whileWaiting;
    return d->commands(remoteFolder, {"RNFR " + from.toUtf8(), "RNTO " + to.toUtf8()});
}

bool FtpSession::remove(const QString& remoteFolder, const QString& name)
{
    d->whileWaiting = whileWaiting;
    return d->commands(remoteFolder, {"DELE " + name.toUtf8()});
}

bool FtpSession::list(const QString& remoteFolder, QStringList& names)
{
    d->whileWaiting = whileWaiting;
    // Emptied first, so a failed listing leaves no old names behind.
    names.clear();
    QByteArray data;
    d->download = &data;
    curl_easy_setopt(d->easy, CURLOPT_UPLOAD, 0L);
    curl_easy_setopt(d->easy, CURLOPT_NOBODY, 0L);
    curl_easy_setopt(d->easy, CURLOPT_POSTQUOTE, nullptr);
    // Asks for bare names instead of full directory lines, which nameList could not take apart.
    // Reset afterwards, as the option would stay on the handle.
    curl_easy_setopt(d->easy, CURLOPT_DIRLISTONLY, 1L);
    const bool ok = d->setUrl(urlPath(FolderOf(remoteFolder))) && d->perform();
    curl_easy_setopt(d->easy, CURLOPT_DIRLISTONLY, 0L);
    d->download = nullptr;
    if (!ok)
        return false;
    names = nameList(data);
    return true;
}

QStringList FtpSession::nameList(const QByteArray& listing)
{
    QStringList names;
    // Lines end in CR LF, LF or CR.
    QByteArray lines = listing;
    // CR LF becomes two line ends; the empty line between them is dropped below.
    lines.replace('\r', '\n');
    for (const QByteArray& line : lines.split('\n')) {
        QString name = QString::fromUtf8(line).trimmed();
        // Some servers name the folder too.
        name = name.mid(name.lastIndexOf(u'/') + 1).trimmed();
        if (!name.isEmpty())
            names << name;
    }
    return names;
}

void FtpSession::quit()
{
    // Closing the easy handle's connection sends QUIT.
    if (d->easy) {
        curl_easy_cleanup(d->easy);
        d->easy = nullptr;
    }
    if (d->multi) {
        curl_multi_cleanup(d->multi);
        // Null handles make perform refuse further requests and leave the destructor nothing to
        // free.
        d->multi = nullptr;
    }
}

void FtpSession::abort()
{
    // Only sets the flag: a running request ends after its next call of whileWaiting.
    d->aborted = true;
}

bool FtpSession::aborted() const
{
    return d->aborted;
}

int FtpSession::responseCode() const
{
    // 0 when the text is one of ours, otherwise the server's reply code.
    return d->code;
}

QString FtpSession::responseText() const
{
    return d->text;
}

bool FtpSession::connectionLost() const
{
    return d->lost;
}

bool FtpSession::loginDenied() const
{
    // Refers to the latest request that set a result, so a later success makes it false again.
    return d->result == CURLE_LOGIN_DENIED;
}

} // namespace kv
