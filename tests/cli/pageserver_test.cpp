// The page's server over real sockets on 127.0.0.1: what it answers, what it refuses, and that no
// client can make it hold on or stop answering others.
#include "model/designfile.h"
#include "pageserver.h"
#include "support/tempdir.h"

#include <QCoreApplication>
#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// A connection of a client's own, with every wait bounded.
class Client {
public:
    // The receive timeout of five seconds is set before anything is read, so a server that never
    // answers ends a read instead of hanging the test. A failed connect does not throw; it is only
    // kept in m_connected.
    explicit Client(quint16 port) : m_fd(::socket(AF_INET, SOCK_STREAM, 0)) {
        timeval wait{5, 0};
        ::setsockopt(m_fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        m_connected = ::connect(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~Client() { ::close(m_fd); }
    // Each object owns its descriptor and closes it once; a copy would close the same number a
    // second time, perhaps after it had been given to another socket.
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    bool Connected() const { return m_connected; }
    // MSG_NOSIGNAL keeps a send to a connection the server has already closed from raising
    // SIGPIPE, which would end the whole test program. The result is dropped because the tests
    // judge by what can be read afterwards.
    void Send(const std::string& bytes) {
        (void)!::send(m_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    }
    // Whether the server closed the connection within `wait`, whatever it sent before.
    bool ClosedWithin(std::chrono::milliseconds wait) {
        timeval time{0, static_cast<suseconds_t>(wait.count() * 1000)};
        ::setsockopt(m_fd, SOL_SOCKET, SO_RCVTIMEO, &time, sizeof time);
        char buffer[4096];
        for (;;) {
            const ssize_t got = ::recv(m_fd, buffer, sizeof buffer, 0);
            // Zero is an orderly close. A reset counts as closed too, since closing a socket that
            // still has unread bytes can reach the other side as one.
            if (got == 0 || (got < 0 && errno == ECONNRESET))
                return true;
            // Any other error, a timeout among them, counts as still open.
            if (got < 0)
                return false;
        }
    }
    // Everything until the server closes the connection (or five seconds pass).
    std::string ReadToEnd() {
        std::string bytes;
        char buffer[4096];
        for (;;) {
            const ssize_t got = ::recv(m_fd, buffer, sizeof buffer, 0);
            // Close, timeout and error all end the read alike, with whatever arrived so far; a
            // server that said nothing gives an empty string, which matches no expected status.
            if (got <= 0)
                return bytes;
            bytes.append(buffer, static_cast<std::size_t>(got));
        }
    }

private:
    int m_fd;
    bool m_connected = false;
};

class PageServerTest : public testing::Test {
protected:
    // Only the files are made here. Each test calls Serve itself, so it can choose limits or
    // another design first; Ask and Host use m_server and need that call before them.
    void SetUp() override {
        fs::create_directory(m_dir / "site");
        WriteBytes(m_dir / "site" / "index.html", "<!doctype html><title>page</title>");
        WriteBytes(m_dir / "rug.txt", "a design\r\n");
    }

    // An empty design path stands for rug.txt in the test's folder. Port 0 lets the system pick a
    // free port, which Port() then tells, so tests running side by side do not collide.
    void Serve(ServeLimits limits = {}, const fs::path& design = {}) {
        m_server = std::make_unique<PageServer>(
            m_dir / "site", design.empty() ? m_dir / "rug.txt" : design, limits);
        ASSERT_FALSE(m_server->Listen(QHostAddress(QHostAddress::LocalHost), 0));
    }

    // Runs `client` on a thread of its own while this one answers, as the server's loop does.
    void WithClient(const std::function<void()>& client) {
        // Written by the client's thread and read by this one, hence atomic.
        std::atomic<bool> done = false;
        std::thread thread([&] {
            client();
            done = true;
        });
        const auto until = std::chrono::steady_clock::now() + 20s;
        // The server answers only while events are processed on this thread, so a client that
        // waits for its answer here would wait in vain. Each pass handles events for at most about
        // 10 ms before looking at done again.
        while (!done && std::chrono::steady_clock::now() < until)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // Joined even after the 20 seconds, because the thread uses locals of this call and of the
        // caller by reference. After the join the caller can read what the client stored without a
        // lock.
        thread.join();
    }

    // One new connection for each request. The answer is complete once the server closes; if it
    // stays open, the read ends at the client's timeout.
    std::string Ask(const std::string& request) {
        std::string answer;
        WithClient([&] {
            Client client(m_server->Port());
            client.Send(request);
            answer = client.ReadToEnd();
        });
        return answer;
    }

    std::string Host() const { return "Host: 127.0.0.1:" + std::to_string(m_server->Port()); }

    // Members go in reverse order, so the server is destroyed before the folder it serves from.
    TempDir m_dir;
    std::unique_ptr<PageServer> m_server;
};

std::string StatusOf(const std::string& answer) {
    // Without a line end, find gives npos and the whole answer is returned.
    return answer.substr(0, answer.find("\r\n"));
}

std::string BodyOf(const std::string& answer) {
    const auto end = answer.find("\r\n\r\n");
    // The 4 skips the blank line's own bytes: in "A: b\r\n\r\nhi" the end is found at 4 and the
    // body starts at 8. An answer with no blank line looks the same as one with an empty body.
    return end == std::string::npos ? std::string() : answer.substr(end + 4);
}

TEST_F(PageServerTest, AnswersRequestsAsTheStandardHasThemAndOnlyForItsOwnNames) {
    Serve();
    const std::string port = std::to_string(m_server->Port());
    const struct {
        std::string request;
        const char* status;
    } cases[] = {
        {"GET /design.txt HTTP/1.1\r\n" + Host() + "\r\n\r\n", "HTTP/1.1 200 OK"},
        // HTTP/1.0 needs no header lines at all.
        {"GET / HTTP/1.0\r\n\r\n", "HTTP/1.1 200 OK"},
        // Lines ended by LF alone.
        {"GET / HTTP/1.1\nHost: localhost:" + port + "\n\n", "HTTP/1.1 200 OK"},
        {"HEAD / HTTP/1.1\r\nhost: [::1]\r\n\r\n", "HTTP/1.1 200 OK"},
        // The absolute form: its host is the request's.
        {"GET http://127.0.0.1:" + port + "/design.txt HTTP/1.1\r\nHost: elsewhere\r\n\r\n",
         "HTTP/1.1 200 OK"},
        {"GET http://127.0.0.1:" + port + " HTTP/1.1\r\n\r\n", "HTTP/1.1 200 OK"},
        // A page elsewhere whose name leads here reads nothing.
        {"GET /design.txt HTTP/1.1\r\nHost: rebound.example:" + port + "\r\n\r\n",
         "HTTP/1.1 421 Misdirected Request"},
        {"GET http://rebound.example/design.txt HTTP/1.1\r\n" + Host() + "\r\n\r\n",
         "HTTP/1.1 421 Misdirected Request"},
        {"GET / HTTP/1.1\r\n\r\n", "HTTP/1.1 400 Bad Request"},
        {"GET / HTTP/1.1\r\n" + Host() + "\r\nHost: 127.0.0.1\r\n\r\n", "HTTP/1.1 400 Bad Request"},
        {"GET /\r\n\r\n", "HTTP/1.1 400 Bad Request"},
        {"PUT /design.txt HTTP/1.1\r\n" + Host() + "\r\n\r\n", "HTTP/1.1 405 Method Not Allowed"},
        {"GET /../rug.txt HTTP/1.1\r\n" + Host() + "\r\n\r\n", "HTTP/1.1 404 Not Found"},
    };
    for (const auto& [request, status] : cases)
        EXPECT_EQ(StatusOf(Ask(request)), status) << request;

    const std::string page = Ask("GET / HTTP/1.1\r\n" + Host() + "\r\n\r\n");
    // The leading line end ties the match to the start of a header line; the value is left open
    // for further directives.
    EXPECT_NE(page.find("\r\nContent-Security-Policy: default-src 'self'; "), std::string::npos);
    EXPECT_NE(page.find("\r\nReferrer-Policy: no-referrer\r\n"), std::string::npos);
    EXPECT_EQ(BodyOf(Ask("GET /design.txt HTTP/1.0\r\n\r\n")), "a design\r\n");
}

TEST_F(PageServerTest, ServesTheDesignOnlyWhileItIsAFileOfItsOwnAndNoLargerThanADesign) {
    // A name that is no UTF-8 is served as the bytes it is.
    const fs::path design = m_dir / "r\xE4g.txt";
    WriteBytes(design, "woven\r\n");
    Serve({}, design);
    const std::string request = "GET /design.txt HTTP/1.0\r\n\r\n";
    const std::string served = Ask(request);
    EXPECT_EQ(StatusOf(served), "HTTP/1.1 200 OK");
    // The byte E4 is percent-encoded, which keeps the header line plain ASCII.
    EXPECT_NE(served.find("X-Design-Name: r%E4g.txt\r\n"), std::string::npos);
    EXPECT_EQ(BodyOf(served), "woven\r\n");

    // A link put in its place since the start leads nowhere else.
    fs::remove(design);
    // The link's target is a readable file, so the refusal can only come from the link itself.
    fs::create_symlink(m_dir / "rug.txt", design);
    EXPECT_EQ(StatusOf(Ask(request)), "HTTP/1.1 503 Service Unavailable");

    // Nor does a pipe with no writer hold it.
    fs::remove(design);
    // Opening a pipe to read normally blocks until a writer comes. The server runs on this thread,
    // so such a block would also stop WithClient's loop from reaching its deadline.
    ASSERT_EQ(::mkfifo(design.c_str(), 0600), 0);
    EXPECT_EQ(StatusOf(Ask(request)), "HTTP/1.1 503 Service Unavailable");

    fs::remove(design);
    // One byte over the limit, the smallest size that must be refused.
    WriteBytes(design, std::string(kLargestDesignFile + 1, 'x'));
    const std::string large = Ask(request);
    EXPECT_EQ(StatusOf(large), "HTTP/1.1 503 Service Unavailable");
    // The status is the same as for the link and the pipe, so the body tells which refusal this
    // was.
    EXPECT_EQ(BodyOf(large), "The design file is too large to be a design's.\n");
}

TEST_F(PageServerTest, ServesTheFabricAndLoomFilesBesideTheDesignToReadOnly) {
    Serve();
    const std::string fabrics = "GET /design.txt.fabrics HTTP/1.0\r\n\r\n";
    const std::string loom = "GET /design.txt.loom HTTP/1.0\r\n\r\n";
    EXPECT_EQ(StatusOf(Ask(fabrics)), "HTTP/1.1 404 Not Found");
    // Written while the server runs: the file missing a moment ago must be found by the next
    // request.
    WriteBytes(m_dir / "rug.txt.fabrics", "9 - [3 yd] denim\n");
    WriteBytes(m_dir / "rug.txt.loom", "take-up 12.5\n");
    EXPECT_EQ(BodyOf(Ask(fabrics)), "9 - [3 yd] denim\n");
    EXPECT_EQ(BodyOf(Ask(loom)), "take-up 12.5\n");
    EXPECT_EQ(StatusOf(Ask("PUT /design.txt.loom HTTP/1.0\r\n\r\n")),
              "HTTP/1.1 405 Method Not Allowed");
    fs::remove(m_dir / "rug.txt.loom");
    ASSERT_EQ(::mkfifo((m_dir / "rug.txt.loom").c_str(), 0600), 0);
    // A file that is there but unreadable is told apart from one that is absent.
    EXPECT_EQ(BodyOf(Ask(loom)), "The loom file cannot be read.\n");
}

TEST_F(PageServerTest, ClosesWhatSaysNothingAndStaysOpenToOthersWhenFull) {
    Serve({.head = 400ms, .idle = 400ms, .connections = 3});
    std::string busy, later;
    bool idleClosed = false, trickleClosed = false;
    WithClient([&] {
        std::vector<std::unique_ptr<Client>> idle;
        // Two silent clients and the trickling one make three, the limit given above, so the next
        // connection is one too many.
        for (int i = 0; i < 2; ++i)
            idle.push_back(std::make_unique<Client>(m_server->Port()));
        Client trickle(m_server->Port());
        trickle.Send("G");
        // The connections it holds are all taken.
        Client extra(m_server->Port());
        // This client sends nothing, so its refusal must come on connecting. It has to be read
        // before the 400 ms run out and free a place.
        busy = extra.ReadToEnd();
        // A head sent a byte at a time does not hold a connection past its time.
        for (const char c : std::string("ET / HTTP/1.0\r\nX: y")) {
            // The 19 bytes at 40 ms apart take about 760 ms, past the 400 ms for a head, while no
            // gap comes near the idle limit. The head never gets its blank line, so only the
            // head's time can end it.
            trickle.Send(std::string(1, c));
            std::this_thread::sleep_for(40ms);
        }
        trickleClosed = trickle.ClosedWithin(1s);
        idleClosed = idle.front()->ClosedWithin(1s);
        // An answer here shows that the closed connections gave their places back.
        Client fresh(m_server->Port());
        fresh.Send("GET / HTTP/1.0\n\n");
        later = fresh.ReadToEnd();
    });
    EXPECT_EQ(StatusOf(busy), "HTTP/1.1 503 Service Unavailable");
    EXPECT_TRUE(idleClosed);
    EXPECT_TRUE(trickleClosed);
    EXPECT_EQ(StatusOf(later), "HTTP/1.1 200 OK");
}

} // namespace
