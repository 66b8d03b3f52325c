#pragma once

#include "engine/net/http_client.hpp"
#include "engine/net/http_limits.hpp"
#include "engine/net/image_decoder.hpp"

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

typedef void CURLM;

namespace engine {

// Picture downloads over libcurl. Transfers and decoding run on one worker
// thread; only http and https are spoken, and redirects are followed here, one
// by one, only where redirect_refusal() allows, so an answer can never point
// the game at a local file, another host or a local service.
class CurlHttpClient final : public HttpClient {
public:
    explicit CurlHttpClient(std::unique_ptr<const ImageDecoder> decoder, HttpLimits limits = {});
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;
    ~CurlHttpClient() override;

    std::shared_ptr<const HttpRequest> get_picture(const std::string& url) override;
    void deliver() override;

private:
    struct Transfer;
    struct Pending {
        std::weak_ptr<HttpRequest> request;
        std::shared_ptr<Transfer> transfer;
    };

    void run();
    // Starts the transfer again at its redirect, when it got one that may be
    // followed. False when the transfer is over.
    bool follow_redirect(Transfer& transfer, int result) const;
    void finish(Transfer& transfer, int result) const;

    std::unique_ptr<const ImageDecoder> m_decoder;
    HttpLimits m_limits;
    CURLM* m_multi = nullptr;
    // Main thread only.
    std::vector<Pending> m_pending;
    // Shared with the worker.
    std::mutex m_mutex;
    std::vector<std::shared_ptr<Transfer>> m_inbox;
    bool m_stopping = false;
    std::thread m_worker;
};

} // namespace engine
