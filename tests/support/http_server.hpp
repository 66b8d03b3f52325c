#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace test {

// A small HTTP/1.0 server on a loopback port, for download tests. Each path
// answers as the test set it; unknown paths get 404. Every connection is
// served on its own thread and every loop is bounded, so a stuck client
// cannot hang the suite.
class HttpServer {
public:
    struct Reply {
        int status = 200;
        std::string headers; // extra header lines, each ending in "\r\n"
        std::string body;
        bool never_answer = false;    // accept, read the request, then say nothing
        std::size_t stream_bytes = 0; // send this many bytes of body, with no length given
    };

    HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;
    ~HttpServer();

    void on(const std::string& path, Reply reply);
    // "http://127.0.0.1:PORT" followed by `path`.
    std::string url(const std::string& path) const;
    // Body bytes sent by streamed replies so far.
    std::size_t streamed() const { return m_streamed; }
    // Requests it has been sent so far.
    std::size_t requests() const { return m_requests; }

private:
    void accept_loop();
    void serve(int client);

    int m_listener = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<std::size_t> m_streamed{0};
    std::atomic<std::size_t> m_requests{0};
    std::mutex m_mutex;
    std::map<std::string, Reply> m_replies;
    std::vector<std::thread> m_connections;
    std::thread m_acceptor;
};

} // namespace test
