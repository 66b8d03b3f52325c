#pragma once

#include "engine/net/http_client.hpp"
#include "engine/net/http_limits.hpp"
#include "engine/net/image_decoder.hpp"

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>

namespace engine {

// Picture downloads in the browser build, through the browser's fetch on the
// main thread, with the same limits as the desktop's: http and https only, a
// size cap and time-outs; a body that does not decode is a failed download.
// The browser follows redirects itself, up to its own count; a download that
// ends at an address the redirect rule refuses fails as one the desktop would
// not have followed.
class WebHttpClient final : public HttpClient {
public:
    explicit WebHttpClient(std::unique_ptr<const ImageDecoder> decoder, HttpLimits limits = {});
    WebHttpClient(const WebHttpClient&) = delete;
    WebHttpClient& operator=(const WebHttpClient&) = delete;
    ~WebHttpClient() override;

    std::shared_ptr<const HttpRequest> get_picture(const std::string& url) override;
    void deliver() override;

    // The page's answer to transfer `id`: the HTTP status (0 when the transfer
    // failed), the address it ended at, the body, and why it failed.
    void arrived(int id, int status, const std::string& final_url, std::span<const std::uint8_t> body,
                 const std::string& error);

private:
    struct Pending {
        std::weak_ptr<HttpRequest> request;
        std::string url;
        bool finished = false;
        HttpOutcome outcome;
    };

    std::unique_ptr<const ImageDecoder> m_decoder;
    HttpLimits m_limits;
    int m_next_id = 1;
    std::map<int, Pending> m_pending;
};

} // namespace engine
