#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QSet>
#include <QTcpServer>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

// How much of this computer the server may be made to hold: a phone at the loom asks for a few
// files, while a page elsewhere on the network (or a broken client) may open connections and say
// nothing, or read an answer a byte at a time.
struct ServeLimits {
    // A request's head must come whole within this long of the connection.
    std::chrono::milliseconds head{10'000};
    // An answer that makes no progress this long is given up, and its connection closed.
    std::chrono::milliseconds idle{10'000};
    // Connections open at once; one more is answered "busy" and closed.
    int connections = 64;
};

// The web page served from this computer, so that a phone or tablet on the same network opens it
// and the design at the loom. It serves the page's files from `site` and, read-only, the design
// named as /design.txt, with its fabric and loom files as /design.txt.fabrics and
// /design.txt.loom; it answers GET and HEAD only, and nothing it serves writes anything.
// Only requests that name this computer as their host are answered, so that another site's page
// cannot read the design through a name of its own that leads here.
class PageServer : public QObject {
public:
    PageServer(std::filesystem::path site, std::optional<std::filesystem::path> design,
               ServeLimits limits = {});

    // Listens on `address` and `port` (0: any free port); why not, when it cannot. Listening on
    // every address answers to each of this computer's addresses and names.
    std::optional<std::string> Listen(const QHostAddress& address, quint16 port);
    quint16 Port() const { return m_server.serverPort(); }

    // The answer to one request's head (without the blank line that ends it): its head and body,
    // as sent. Public so that the rules of what is served are seen apart from the network.
    QByteArray Answer(const QByteArray& head) const;

private:
    void Take();
    bool IsOwnHost(QByteArray host) const;
    QByteArray File(const QByteArray& path, bool withBody) const;
    // The design, or a file beside it, as served: read once, bounded, never a pipe or a link.
    QByteArray Design(const std::filesystem::path& file, const char* kind, bool withBody) const;

    std::filesystem::path m_site;
    // The design as the path named it at start, every link followed then: what stands there
    // later is served only while it is a file of its own, not a link to another.
    std::optional<std::filesystem::path> m_design;
    ServeLimits m_limits;
    QSet<QByteArray> m_ownHosts;
    int m_open = 0;
    QTcpServer m_server;
};

// The page's files: beside an installed program (share/tavorin/web), or else as built from the
// source. Nothing when neither holds the page.
std::optional<std::filesystem::path> FindSite();
