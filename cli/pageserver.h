#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QTcpServer>
#include <filesystem>
#include <optional>
#include <string>

// The web page served from this computer, so that a phone or tablet on the same network opens it
// and the design at the loom. It serves the page's files from `site` and, read-only, the design
// named as /design.txt; it answers GET and HEAD only, and nothing it serves writes anything.
class PageServer : public QObject {
public:
    PageServer(std::filesystem::path site, std::optional<std::filesystem::path> design);

    // Listens on `address` and `port` (0: any free port); why not, when it cannot.
    std::optional<std::string> Listen(const QHostAddress& address, quint16 port);
    quint16 Port() const { return m_server.serverPort(); }

    // The answer to one request: its head and body, as sent. Public so that the rules of what is
    // served are seen apart from the network.
    QByteArray Answer(const QByteArray& request) const;

private:
    void Take();
    QByteArray File(const QByteArray& path, bool withBody) const;

    std::filesystem::path m_site;
    std::optional<std::filesystem::path> m_design;
    QTcpServer m_server;
};

// The page's files: beside an installed program (share/tavorin/web), or else as built from the
// source. Nothing when neither holds the page.
std::optional<std::filesystem::path> FindSite();
