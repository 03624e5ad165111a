/*
 * Answers HTTP requests with files from one folder and, when one is given, a design file. Each new
 * connection gets a handler that waits until the blank line ending the request's head has arrived.
 * Answer then checks the request line and File picks the bytes, and both build complete replies
 * through Response or Refusal. Every reply announces that the connection closes, so nothing is
 * kept between requests.
 */
#include "pageserver.h"

#include <QCoreApplication>
#include <QFile>
#include <QTcpSocket>
#include <array>
#include <cctype>
#include <utility>

namespace {

// A request's head is small: anything longer is no request of the page's.
constexpr qsizetype kLongestHead = 16 * 1024;

struct Kind {
    const char* ending;
    const char* type;
};

constexpr std::array<Kind, 9> kKinds{{
    {".html", "text/html; charset=utf-8"},
    {".css", "text/css; charset=utf-8"},
    {".js", "text/javascript; charset=utf-8"},
    {".wasm", "application/wasm"},
    {".svg", "image/svg+xml"},
    {".webmanifest", "application/manifest+json"},
    {".json", "application/json"},
    {".png", "image/png"},
    {".txt", "text/plain; charset=utf-8"},
}};

// The match is case-sensitive, and a null result means the name is not served, even if such a file
// exists.
const char* TypeOf(const QByteArray& name) {
    for (const Kind& kind : kKinds)
        if (name.endsWith(kind.ending))
            return kind.type;
    return nullptr;
}

// Content-Length counts the body even when `withBody` is false, so HEAD reports the length GET
// would send. `extra` holds whole header lines, each with its own line break, because only the
// blank line is added after it.
QByteArray Response(const char* status, const QByteArray& body, const char* type,
                    const QByteArray& extra = {}, bool withBody = true) {
    QByteArray head = QByteArray("HTTP/1.1 ") + status + "\r\n";
    head += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    head += QByteArray("Content-Type: ") + type + "\r\n";
    head += "X-Content-Type-Options: nosniff\r\nCache-Control: no-cache\r\nConnection: close\r\n";
    head += extra + "\r\n";
    return withBody ? head + body : head;
}

QByteArray Refusal(const char* status, const char* why, const QByteArray& extra = {}) {
    return Response(status, QByteArray(why) + "\n", "text/plain; charset=utf-8", extra);
}

// A name of the page's own folder: letters, digits, '-', '_' and '.', never a path.
bool IsPlainName(const QByteArray& name) {
    // Refusing a leading dot rules out ".." as well as hidden files.
    if (name.isEmpty() || name.startsWith('.'))
        return false;
    // Percent signs fail too, so an escaped name such as "%2e%2e" is refused, not decoded. The
    // cast matters because isalnum is undefined for negative values other than EOF.
    for (const char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.'))
            return false;
    return true;
}

// An empty file gives an empty array, not nullopt; nullopt means missing, not a regular file, or
// not to be opened.
std::optional<QByteArray> Read(const std::filesystem::path& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return std::nullopt;
    QFile file(QString::fromStdString(path.string()));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

} // namespace

PageServer::PageServer(std::filesystem::path site, std::optional<std::filesystem::path> design)
    : m_site(std::move(site)), m_design(std::move(design)) {
    QObject::connect(&m_server, &QTcpServer::newConnection, this, [this] { Take(); });
}

std::optional<std::string> PageServer::Listen(const QHostAddress& address, quint16 port) {
    if (!m_server.listen(address, port))
        return m_server.errorString().toStdString();
    return std::nullopt;
}

void PageServer::Take() {
    // One signal may stand for several waiting connections, so the queue is emptied.
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
            // Peeking leaves the bytes in the socket, so the next readyRead sees the head from its
            // start. The one extra byte tells a full head from an overlong one: 16384 bytes
            // without a blank line still wait, 16385 are refused.
            const QByteArray head = socket->peek(kLongestHead + 1);
            const bool whole = head.contains("\r\n\r\n");
            if (!whole && head.size() <= kLongestHead)
                return; // more of the head is on its way
            socket->write(
                whole ? Answer(head.left(head.indexOf("\r\n\r\n")))
                      : Refusal("431 Request Header Fields Too Large", "The request is too long."));
            // Qt sends what is still waiting to be written before it closes, and the disconnected
            // signal then frees the socket.
            socket->disconnectFromHost();
        });
    }
}

QByteArray PageServer::Answer(const QByteArray& request) const {
    const QList<QByteArray> words = request.left(request.indexOf("\r\n")).split(' ');
    if (words.size() != 3 || !words[2].startsWith("HTTP/1."))
        return Refusal("400 Bad Request", "That is not a request of a web page.");
    const QByteArray& method = words[0];
    if (method != "GET" && method != "HEAD")
        return Refusal("405 Method Not Allowed",
                       "This computer serves the page and the design to read; it takes no "
                       "changes.",
                       "Allow: GET, HEAD\r\n");
    QByteArray path = words[1];
    // The query plays no part in the choice of file: "/app.js?v=2" is looked up as "/app.js".
    const qsizetype query = path.indexOf('?');
    if (query >= 0)
        path.truncate(query);
    return File(path, method == "GET");
}

QByteArray PageServer::File(const QByteArray& path, bool withBody) const {
    const char* const notFound = "404 Not Found";
    // Tested before the folder, so a file of this name in the site is never reached.
    if (path == "/design.txt") {
        if (!m_design)
            return Refusal(notFound, "No design is served.");
        const auto bytes = Read(*m_design);
        if (!bytes)
            return Refusal(notFound, "The design file cannot be read.");
        // Percent-encoding keeps the header plain ASCII on one line: "my rug.txt" is sent as
        // "my%20rug.txt".
        const std::string name = m_design->filename().string();
        return Response("200 OK", *bytes, "text/plain; charset=iso-8859-1",
                        "X-Design-Name: " + QByteArray(name.c_str()).toPercentEncoding() + "\r\n",
                        withBody);
    }
    const QByteArray name = path == "/" ? QByteArray("index.html") : path.mid(1);
    const char* const type = TypeOf(name);
    // These tests must come before the name is joined to the folder. The slash needs its own test,
    // since mid(1) drops whatever stands first and "xindex.html" would otherwise pass as
    // "index.html".
    if (!path.startsWith('/') || !IsPlainName(name) || !type)
        return Refusal(notFound, "There is no such file here.");
    const auto bytes = Read(m_site / name.toStdString());
    if (!bytes)
        return Refusal(notFound, "There is no such file here.");
    return Response("200 OK", *bytes, type, {}, withBody);
}

std::optional<std::filesystem::path> FindSite() {
    const std::filesystem::path program = QCoreApplication::applicationDirPath().toStdString();
    for (const std::filesystem::path& site : {program / ".." / "share" / "tavorin" / "web",
                                              std::filesystem::path(TAVORIN_BUILT_SITE)}) {
        std::error_code error;
        if (std::filesystem::is_regular_file(site / "index.html", error) &&
            std::filesystem::is_regular_file(site / "tavorin.wasm", error))
            return site;
    }
    return std::nullopt;
}
