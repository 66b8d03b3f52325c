/*
 * Starts picture downloads through the page and turns the page's answers into outcomes for the
 * callers. get_picture files an entry under a new id and hands the transfer to the page, whose
 * answer comes back through bearblade_http_arrived to arrived, which only stores the outcome.
 * Requests are completed in deliver alone, so a caller sees no result until deliver runs.
 */
#include "engine/net/web_http_client.hpp"

#include <emscripten.h>

// The page's side of a transfer, in web/platform.js.
extern "C" {
void bearblade_http_get(engine::WebHttpClient* client, int id, const char* url, int max_bytes, int connect_timeout_ms,
                        int total_timeout_ms);
void bearblade_http_cancel(engine::WebHttpClient* client, int id);
void bearblade_http_cancel_all(engine::WebHttpClient* client);

// Called by the page when transfer `id` of `client` ends; `body` is the
// page's to free.
EMSCRIPTEN_KEEPALIVE void bearblade_http_arrived(engine::WebHttpClient* client, int id, int status,
                                                 const char* final_url, const std::uint8_t* body, int size,
                                                 const char* error) {
    // A null body becomes an empty span whatever size says. The address and the error become
    // std::string here, so both must be non-null.
    client->arrived(id, status, final_url,
                    std::span<const std::uint8_t>(body, body ? static_cast<std::size_t>(size) : 0), error);
}
}

namespace engine {

namespace {

bool spoken_scheme(const std::string& url) { return url.starts_with("http://") || url.starts_with("https://"); }

} // namespace

WebHttpClient::WebHttpClient(std::unique_ptr<const ImageDecoder> decoder, HttpLimits limits) :
    m_decoder(std::move(decoder)), m_limits(limits) {}

// The page was given this object's raw pointer with each transfer, so they are called off before
// it goes.
WebHttpClient::~WebHttpClient() { bearblade_http_cancel_all(this); }

std::shared_ptr<const HttpRequest> WebHttpClient::get_picture(const std::string& url) {
    auto request = std::make_shared<HttpRequest>(url);
    const int id = m_next_id++;
    Pending& pending = m_pending[id];
    // Held weakly: dropping the request is how a caller gives up the download, which deliver
    // notices.
    pending.request = request;
    pending.url = url;
    if (!spoken_scheme(url)) {
        pending.finished = true;
        pending.outcome = HttpOutcome::failure("only http and https addresses are downloaded");
        return request;
    }
    bearblade_http_get(this, id, url.c_str(), static_cast<int>(m_limits.max_bytes),
                       static_cast<int>(m_limits.connect_timeout_ms), static_cast<int>(m_limits.total_timeout_ms));
    return request;
}

void WebHttpClient::arrived(int id, int status, const std::string& final_url, std::span<const std::uint8_t> body,
                            const std::string& error) {
    const auto it = m_pending.find(id);
    // An answer can come after deliver has erased the entry of a dropped request.
    if (it == m_pending.end()) return;
    Pending& pending = it->second;
    pending.finished = true;
    const std::string refused =
        final_url.empty() || final_url == pending.url ? std::string() : redirect_refusal(pending.url, final_url);
    if (!refused.empty()) {
        pending.outcome = HttpOutcome::failure(refused);
    } else if (!error.empty()) {
        // Tested before the status, because a failed transfer has status 0 and would otherwise be
        // reported as an HTTP error.
        pending.outcome = HttpOutcome::failure(error);
    } else if (status < 200 || status >= 300) {
        pending.outcome = HttpOutcome::http_error(status);
    } else {
        std::string why;
        auto picture = m_decoder->decode(body, why);
        pending.outcome =
            picture ? HttpOutcome::success(std::move(picture), status) : HttpOutcome::failure(std::move(why));
    }
}

void WebHttpClient::deliver() {
    std::erase_if(m_pending, [this](auto& entry) {
        auto& [id, pending] = entry;
        const auto request = pending.request.lock();
        if (!request) {
            // A finished transfer has nothing left to cancel.
            if (!pending.finished) bearblade_http_cancel(this, id);
            return true;
        }
        if (!pending.finished) return false;
        request->complete(std::move(pending.outcome));
        return true;
    });
}

} // namespace engine
