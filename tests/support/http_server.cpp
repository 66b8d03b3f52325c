/*
 * A small HTTP server on the loopback address that answers each path with the reply a test has
 * set. One thread accepts connections and hands each to a thread of its own, which reads one
 * request, answers it and closes. Waits are cut into short polls so that every thread soon notices
 * the stop flag, and a mutex guards the table of replies.
 */
#include "tests/support/http_server.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace test {

namespace {

// The longest a thread sleeps before it looks at the stop flag again. The limit below works out at
// 1500 polls, or 30 seconds.
constexpr int k_poll_ms = 20;
// Nothing a test does lasts longer; after it every connection gives up.
constexpr int k_max_polls = 30 * 1000 / k_poll_ms;

// send may take only part of the data, so it is repeated from where it stopped. MSG_NOSIGNAL turns
// a client that has hung up into a false result; without it SIGPIPE could end the test program.
bool send_all(int socket, const std::string& data) {
    std::size_t sent = 0;
    while (sent < data.size()) {
        const ssize_t n = ::send(socket, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return false;
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

std::string reason(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 302:
        return "Found";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    default:
        return "Status";
    }
}

} // namespace

HttpServer::HttpServer() {
    m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    // The port in the address is still 0, so bind picks a free one and getsockname reads back
    // which.
    if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
        ::listen(m_listener, 16) != 0 || ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &size) != 0)
        throw std::runtime_error("test HTTP server: no loopback port");
    m_port = ntohs(address.sin_port);
    // Started last, as the thread uses the listener at once.
    m_acceptor = std::thread([this] { accept_loop(); });
}

HttpServer::~HttpServer() {
    m_stop = true;
    // The acceptor is joined first because it alone adds to the connections; after that the list
    // can be walked without a lock.
    m_acceptor.join();
    for (auto& c : m_connections) c.join();
    ::close(m_listener);
}

void HttpServer::on(const std::string& path, Reply reply) {
    std::lock_guard lock(m_mutex);
    m_replies[path] = std::move(reply);
}

std::string HttpServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(m_port) + path;
}

void HttpServer::accept_loop() {
    while (!m_stop) {
        pollfd ready{m_listener, POLLIN, 0};
        if (::poll(&ready, 1, k_poll_ms) <= 0) continue;
        const int client = ::accept(m_listener, nullptr, nullptr);
        if (client >= 0) m_connections.emplace_back([this, client] { serve(client); });
    }
}

void HttpServer::serve(int client) {
    std::string request;
    for (int polls = 0; polls < k_max_polls && !m_stop && request.find("\r\n\r\n") == std::string::npos; ++polls) {
        pollfd ready{client, POLLIN, 0};
        if (::poll(&ready, 1, k_poll_ms) <= 0) continue;
        char buffer[1024];
        const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        request.append(buffer, static_cast<std::size_t>(n));
    }
    const auto start = request.find(' ');
    const auto end = request.find(' ', start + 1);
    // The path lies between the first two spaces. In "GET /a.png HTTP/1.1" they are at 3 and 10,
    // which gives 6 characters from position 4.
    const std::string path = start == std::string::npos ? "" : request.substr(start + 1, end - start - 1);
    if (!request.empty()) ++m_requests;
    Reply reply;
    {
        // The reply is copied under the lock and sent after it is released, so a slow answer does
        // not hold up a test that sets another.
        std::lock_guard lock(m_mutex);
        const auto it = m_replies.find(path);
        reply = it != m_replies.end() ? it->second : Reply{404, {}, "not here", false, 0};
    }

    if (reply.never_answer) {
        for (int polls = 0; polls < k_max_polls && !m_stop; ++polls) ::poll(nullptr, 0, k_poll_ms);
    } else {
        std::string head =
            "HTTP/1.0 " + std::to_string(reply.status) + " " + reason(reply.status) + "\r\n" + reply.headers;
        // A streamed reply states no length; its end is the closing of the connection.
        if (reply.stream_bytes == 0) head += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
        head += "\r\n";
        if (send_all(client, head) && send_all(client, reply.body)) {
            const std::string chunk(64 * 1024, 'x');
            // Sends whole chunks of 65536 bytes, so 100000 stream bytes become two chunks, 131072
            // bytes.
            for (std::size_t sent = 0; sent < reply.stream_bytes && !m_stop && send_all(client, chunk);
                 sent += chunk.size())
                m_streamed += chunk.size();
        }
    }
    ::close(client);
}

} // namespace test
