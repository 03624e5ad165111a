#include "pageserver.h"

#include "model/atomicfile.h"
#include "model/designfile.h"
#include "model/fabrics.h"
#include "model/loomsettings.h"

#include <QCoreApplication>
#include <QHostInfo>
#include <QNetworkInterface>
#include <QTcpSocket>
#include <QTimer>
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

// The page runs only its own scripts and engine, talks only to this server, and tells no other
// site where it was opened from.
constexpr const char* kPagePolicy =
    "Content-Security-Policy: default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; "
    "style-src 'self'; img-src 'self' data: blob:; connect-src 'self'; worker-src 'self'; "
    "manifest-src 'self'; object-src 'none'; base-uri 'none'; form-action 'none'; "
    "frame-ancestors 'none'\r\nReferrer-Policy: no-referrer\r\n";

// The match is case-sensitive, and a null result means the name is not served, even if such a file
// exists.
const char* TypeOf(const QByteArray& name) {
    for (const Kind& kind : kKinds)
        if (name.endsWith(kind.ending))
            return kind.type;
    return nullptr;
}

QByteArray Response(const char* status, const QByteArray& body, const char* type,
                    const QByteArray& extra = {}, bool withBody = true) {
    QByteArray head = QByteArray("HTTP/1.1 ") + status + "\r\n";
    head += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    head += QByteArray("Content-Type: ") + type + "\r\n";
    head += "X-Content-Type-Options: nosniff\r\nCache-Control: no-cache\r\nConnection: close\r\n";
    head += kPagePolicy;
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

std::optional<QByteArray> Read(const std::filesystem::path& path) {
    std::string problem;
    bool tooLarge = false;
    const auto bytes = ReadRegularFile(path, kLargestDesignFile * 64, problem, tooLarge, "page");
    if (!bytes)
        return std::nullopt;
    return QByteArray(bytes->data(), static_cast<qsizetype>(bytes->size()));
}

// Where a request's head ends: after a blank line, its line ends CR LF or, as the standard lets
// a server take them, LF alone. -1 while it has not ended.
qsizetype EndOfHead(const QByteArray& bytes) {
    const qsizetype crlf = bytes.indexOf("\r\n\r\n");
    const qsizetype lf = bytes.indexOf("\n\n");
    if (crlf < 0)
        return lf;
    return lf < 0 ? crlf : std::min(crlf, lf);
}

// A request's head as its lines, each without its line end.
QList<QByteArray> LinesOf(const QByteArray& head) {
    QList<QByteArray> lines = head.split('\n');
    for (QByteArray& line : lines)
        if (line.endsWith('\r'))
            line.chop(1);
    return lines;
}

// The host a request names: the Host field's value, once; nothing when it gives none, and an
// empty one when it gives it more than once.
std::optional<QByteArray> HostField(const QList<QByteArray>& lines) {
    std::optional<QByteArray> host;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon < 0 || lines[i].left(colon).trimmed().toLower() != "host")
            continue;
        if (host)
            return QByteArray();
        host = lines[i].mid(colon + 1).trimmed();
    }
    return host;
}

} // namespace

PageServer::PageServer(std::filesystem::path site, std::optional<std::filesystem::path> design,
                       ServeLimits limits)
    : m_site(std::move(site)), m_limits(limits) {
    if (design) {
        std::string problem;
        m_design = FollowLinks(std::filesystem::absolute(*design), problem).value_or(*design);
    }
    QObject::connect(&m_server, &QTcpServer::newConnection, this, [this] { Take(); });
}

std::optional<std::string> PageServer::Listen(const QHostAddress& address, quint16 port) {
    if (!m_server.listen(address, port))
        return m_server.errorString().toStdString();
    m_ownHosts = {"localhost", "127.0.0.1", "[::1]"};
    QList<QHostAddress> addresses{address};
    if (address == QHostAddress(QHostAddress::AnyIPv4) || address == QHostAddress::Any) {
        addresses = QNetworkInterface::allAddresses();
        const QByteArray name = QHostInfo::localHostName().toLower().toUtf8();
        if (!name.isEmpty())
            m_ownHosts += {name, name + ".local"};
    }
    for (const QHostAddress& own : addresses) {
        QHostAddress plain = own;
        plain.setScopeId({});
        const QByteArray text = plain.toString().toLatin1();
        m_ownHosts.insert(plain.protocol() == QAbstractSocket::IPv6Protocol ? "[" + text + "]"
                                                                            : text);
    }
    return std::nullopt;
}

void PageServer::Take() {
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        if (m_open >= m_limits.connections) {
            socket->write(Refusal("503 Service Unavailable",
                                  "Too many connections at once: try again in a moment.",
                                  "Retry-After: 1\r\n"));
            socket->disconnectFromHost();
            QTimer::singleShot(m_limits.idle, socket, [socket] { socket->abort(); });
            continue;
        }
        ++m_open;
        QObject::connect(socket, &QObject::destroyed, this, [this] { --m_open; });
        // Qt reads no more than a head's worth ahead of what is taken: a client that sends
        // without end fills nothing.
        socket->setReadBufferSize(kLongestHead + 1);
        auto* deadline = new QTimer(socket);
        deadline->setSingleShot(true);
        QObject::connect(deadline, &QTimer::timeout, socket, [socket] { socket->abort(); });
        deadline->start(m_limits.head);
        QObject::connect(socket, &QTcpSocket::bytesWritten, deadline,
                         [deadline, this] { deadline->start(m_limits.idle); });
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, deadline] {
            if (socket->property("answered").toBool())
                return;
            const QByteArray bytes = socket->peek(kLongestHead + 1);
            const qsizetype end = EndOfHead(bytes);
            if (end < 0 && bytes.size() <= kLongestHead)
                return; // more of the head is on its way
            socket->setProperty("answered", true);
            socket->write(end >= 0 ? Answer(bytes.left(end))
                                   : Refusal("431 Request Header Fields Too Large",
                                             "The request is too long."));
            deadline->start(m_limits.idle);
            socket->disconnectFromHost();
        });
    }
}

bool PageServer::IsOwnHost(QByteArray host) const {
    host = host.toLower();
    // The port goes: a name of this computer is its own on any port.
    const qsizetype colon = host.lastIndexOf(':');
    if (colon >= 0 && host.indexOf(']') < colon)
        host.truncate(colon);
    return m_ownHosts.contains(host);
}

QByteArray PageServer::Answer(const QByteArray& head) const {
    const QList<QByteArray> lines = LinesOf(head);
    const QList<QByteArray> words = lines.front().split(' ');
    if (words.size() != 3 || !words[2].startsWith("HTTP/1."))
        return Refusal("400 Bad Request", "That is not a request of a web page.");
    const QByteArray& method = words[0];
    QByteArray path = words[1];
    std::optional<QByteArray> host = HostField(lines);
    // A request may name the whole address; its host then stands for the Host field.
    if (path.toLower().startsWith("http://")) {
        const qsizetype slash = path.indexOf('/', 7);
        host = path.mid(7, slash < 0 ? -1 : slash - 7);
        path = slash < 0 ? QByteArray("/") : path.mid(slash);
    }
    if (host ? host->isEmpty() : words[2] != "HTTP/1.0")
        return Refusal("400 Bad Request", "A request names its host once.");
    if (host && !IsOwnHost(*host))
        return Refusal("421 Misdirected Request",
                       "This computer serves the page under its own names only.");
    if (method != "GET" && method != "HEAD")
        return Refusal("405 Method Not Allowed",
                       "This computer serves the page and the design to read; it takes no "
                       "changes.",
                       "Allow: GET, HEAD\r\n");
    const qsizetype query = path.indexOf('?');
    if (query >= 0)
        path.truncate(query);
    return File(path, method == "GET");
}

QByteArray PageServer::Design(const std::filesystem::path& file, const char* kind,
                              bool withBody) const {
    std::error_code error;
    if (!std::filesystem::exists(std::filesystem::symlink_status(file, error)))
        return Refusal("404 Not Found", "There is no such file beside the design.");
    // One read, no larger than a design file can be, that never waits on a pipe or follows a
    // link put in the file's place since the start.
    std::string problem;
    bool tooLarge = false;
    const auto bytes =
        ReadRegularFile(file, kLargestDesignFile, problem, tooLarge, kind, Links::Refused);
    // The file is there, but cannot be given now: the page says so and changes nothing.
    if (!bytes) {
        const std::string what =
            std::string("The ") + (std::string_view(kind) == "design" ? "design file" : kind);
        return Refusal(
            "503 Service Unavailable",
            (what + (tooLarge ? " is too large to be a design's." : " cannot be read.")).c_str());
    }
    const std::string name = m_design->filename().string();
    return Response("200 OK", QByteArray(bytes->data(), static_cast<qsizetype>(bytes->size())),
                    "text/plain; charset=iso-8859-1",
                    "X-Design-Name: " + QByteArray(name.c_str()).toPercentEncoding() + "\r\n",
                    withBody);
}

QByteArray PageServer::File(const QByteArray& path, bool withBody) const {
    if (path.startsWith("/design.txt") && !m_design)
        return Refusal("404 Not Found", "No design is served.");
    // The design and, read-only beside it, its fabrics and its loom.
    if (path == "/design.txt")
        return Design(*m_design, "design", withBody);
    if (path == "/design.txt.fabrics")
        return Design(FabricFileToRead(*m_design), "fabric file", withBody);
    if (path == "/design.txt.loom")
        return Design(LoomFileFor(*m_design), "loom file", withBody);
    const QByteArray name = path == "/" ? QByteArray("index.html") : path.mid(1);
    const char* const type = TypeOf(name);
    const char* const notFound = "404 Not Found";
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
