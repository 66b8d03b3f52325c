#pragma once

#include "engine/net/curl_http_client.hpp"
#include "engine/net/sdl_image_decoder.hpp"

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace fuzz {

// A loopback server that answers every request with the same raw bytes (status
// line, headers and body as they stand) and closes the connection.
class RawHttpServer {
public:
    RawHttpServer() {
        m_listener = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (m_listener < 0 || bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            listen(m_listener, 16) != 0 || getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            throw std::runtime_error("cannot listen on a loopback port");
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { serve(); });
    }
    RawHttpServer(const RawHttpServer&) = delete;
    RawHttpServer& operator=(const RawHttpServer&) = delete;
    ~RawHttpServer() {
        m_stop = true;
        m_thread.join();
        close(m_listener);
    }

    void answer(std::string_view bytes) {
        std::lock_guard lock(m_mutex);
        m_answer = bytes;
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(m_port) + "/images/coba.png"; }

private:
    void serve() {
        while (!m_stop) {
            pollfd waiting{m_listener, POLLIN, 0};
            if (poll(&waiting, 1, 50) <= 0) continue;
            const int client = accept(m_listener, nullptr, nullptr);
            if (client < 0) continue;
            read_request(client);
            std::string answer;
            {
                std::lock_guard lock(m_mutex);
                answer = m_answer;
            }
            for (std::size_t sent = 0; sent < answer.size();) {
                const ssize_t n = send(client, answer.data() + sent, answer.size() - sent, MSG_NOSIGNAL);
                if (n <= 0) break;
                sent += static_cast<std::size_t>(n);
            }
            shutdown(client, SHUT_RDWR);
            close(client);
        }
    }
    // Up to the blank line that ends the request's headers, within bounds.
    static void read_request(int client) {
        std::string request;
        char chunk[1024];
        while (request.find("\r\n\r\n") == std::string::npos && request.size() < 16384) {
            pollfd readable{client, POLLIN, 0};
            if (poll(&readable, 1, 1000) <= 0) return;
            const ssize_t n = recv(client, chunk, sizeof chunk, 0);
            if (n <= 0) return;
            request.append(chunk, static_cast<std::size_t>(n));
        }
    }

    int m_listener = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::mutex m_mutex;
    std::string m_answer;
    std::thread m_thread;
};

// The download code as the game uses it, redirects included, with short time
// limits. The game's redirect rule keeps every input on the server's own host
// and port, so no input can send the run anywhere else.
inline std::unique_ptr<engine::CurlHttpClient> make_fuzz_client() {
    engine::HttpLimits limits;
    limits.connect_timeout_ms = 500;
    limits.total_timeout_ms = 500;
    return std::make_unique<engine::CurlHttpClient>(std::make_unique<engine::SdlImageDecoder>(), limits);
}

// One input: the bytes as the whole HTTP response to a picture download,
// handed to the main thread as a frame would take it. The request always ends,
// with a picture or a reason; aborts otherwise, as a sanitizer would. Returns
// "" for a picture, else the reason.
inline std::string fetch_response_bytes(engine::CurlHttpClient& client, RawHttpServer& server, std::string_view bytes) {
    server.answer(bytes);
    const auto request = client.get_picture(server.url());
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(8);
    while (!request->done()) {
        if (std::chrono::steady_clock::now() > give_up) __builtin_trap();
        std::this_thread::sleep_for(std::chrono::microseconds(50));
        client.deliver();
    }
    const engine::HttpOutcome& outcome = request->outcome();
    if (request->succeeded() != (outcome.picture != nullptr) || (!outcome.picture && outcome.error.empty()))
        __builtin_trap();
    return outcome.error;
}

} // namespace fuzz
