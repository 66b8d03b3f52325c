/*
 * Downloads pictures on a worker thread that drives one curl multi handle. A request enters
 * through a locked inbox, and the worker gives it an easy handle, collects the body under size
 * limits, checks redirects and decodes the result. The main thread picks up outcomes in deliver(),
 * which also marks transfers whose request nobody holds any more. The mutex guards only the inbox
 * and the stop flag; an outcome crosses threads through the transfer's atomic flag.
 */
#include "engine/net/curl_http_client.hpp"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>

namespace engine {

// Shared by the main thread's pending list and the worker, so either side can let go first. The
// atomics are the only fields both may touch at the same time.
struct CurlHttpClient::Transfer {
    std::string url;
    std::string at; // worker only: the address now fetched, after any redirects
    long redirects = 0;
    // Set by deliver(); the worker drops the transfer on its next turn of the loop.
    std::atomic<bool> abandoned{false};
    // Set by the worker once `outcome` is written.
    std::atomic<bool> finished{false};
    HttpOutcome outcome;

    // Worker only.
    CURL* easy = nullptr;
    // Holds the current response only, as a followed redirect clears it.
    std::vector<std::uint8_t> body;
    std::size_t max_bytes = 0;
    bool over_limit = false;
    std::size_t header_bytes = 0;
    std::size_t max_header_bytes = 0;
    bool headers_over_limit = false;
    std::string refused; // why a redirect was not followed
    // curl writes here through a raw pointer, so the buffer has to live as long as the easy
    // handle.
    char error[CURL_ERROR_SIZE] = {};
};

// The thread starts last, because run() uses the multi handle, the limits and the decoder at once.
CurlHttpClient::CurlHttpClient(std::unique_ptr<const ImageDecoder> decoder, HttpLimits limits) :
    m_decoder(std::move(decoder)), m_limits(limits) {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    m_multi = curl_multi_init();
    m_worker = std::thread([this] { run(); });
}

// The wakeup cuts short a poll that could otherwise last a second. The join has to come before the
// multi handle is cleaned up, since the worker uses that handle until it returns. Requests not yet
// delivered stay undone.
CurlHttpClient::~CurlHttpClient() {
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    curl_multi_wakeup(m_multi);
    m_worker.join();
    curl_multi_cleanup(m_multi);
    curl_global_cleanup();
}

std::shared_ptr<const HttpRequest> CurlHttpClient::get_picture(const std::string& url) {
    auto request = std::make_shared<HttpRequest>(url);
    auto transfer = std::make_shared<Transfer>();
    transfer->url = url;
    transfer->at = url;
    transfer->max_bytes = m_limits.max_bytes;
    transfer->max_header_bytes = m_limits.max_header_bytes;
    // Pending keeps only a weak pointer, so the caller's reference alone keeps the request alive
    // and dropping it can be noticed.
    m_pending.push_back({request, transfer});
    {
        std::lock_guard lock(m_mutex);
        m_inbox.push_back(std::move(transfer));
    }
    // A wakeup sent while the worker is not polling makes its next poll return at once, so a
    // transfer queued just before the poll does not wait out the timeout.
    curl_multi_wakeup(m_multi);
    return request;
}

// An entry leaves the list as soon as its request is completed or found dropped, so no request is
// completed twice.
void CurlHttpClient::deliver() {
    bool abandoned = false;
    std::erase_if(m_pending, [&abandoned](Pending& pending) {
        const auto request = pending.request.lock();
        if (!request) {
            pending.transfer->abandoned = true;
            abandoned = true;
            return true;
        }
        // The acquire pairs with the release store in finish(): once the flag reads true, the
        // outcome is fully written and the worker no longer touches it.
        if (!pending.transfer->finished.load(std::memory_order_acquire)) return false;
        request->complete(std::move(pending.transfer->outcome));
        return true;
    });
    if (abandoned) curl_multi_wakeup(m_multi);
}

void CurlHttpClient::run() {
    std::vector<std::shared_ptr<Transfer>> active;
    // Takes a handle out of the multi before freeing it, as curl requires. Erasing shifts later
    // entries down, so loops that call this walk backwards.
    auto end = [this, &active](std::size_t i) {
        curl_multi_remove_handle(m_multi, active[i]->easy);
        curl_easy_cleanup(active[i]->easy);
        active[i]->easy = nullptr;
        active.erase(active.begin() + static_cast<std::ptrdiff_t>(i));
    };
    for (;;) {
        std::vector<std::shared_ptr<Transfer>> arrived;
        {
            std::lock_guard lock(m_mutex);
            if (m_stopping) break;
            // Swapping keeps the lock short; the curl setup below runs without it and does not
            // hold up get_picture().
            arrived.swap(m_inbox);
        }
        for (auto& t : arrived) {
            CURL* easy = curl_easy_init();
            curl_easy_setopt(easy, CURLOPT_URL, t->url.c_str());
            curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
            curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, m_limits.connect_timeout_ms);
            curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, m_limits.total_timeout_ms);
            // Lets curl refuse a declared length over the limit; the write callback covers bodies
            // that declare none.
            curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t->max_bytes));
            // Keeps curl from using signals for timeouts, which do not mix with threads.
            curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
            curl_easy_setopt(easy, CURLOPT_USERAGENT, "Bearblade");
            curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t->error);
            // The plus turns the lambda into a plain function pointer, which curl's variadic call
            // needs. Returning less than was offered makes curl end the transfer. With a limit of
            // 4194304 bytes, 4194000 held and 1000 arriving, the sum is 4195000 and the transfer
            // stops; exactly 4194304 would pass.
            curl_easy_setopt(
                easy, CURLOPT_WRITEFUNCTION, +[](char* data, std::size_t size, std::size_t count, void* user) {
                    auto& transfer = *static_cast<Transfer*>(user);
                    // A body without a length, or longer than it said, stops at the limit.
                    if (transfer.body.size() + size * count > transfer.max_bytes) {
                        transfer.over_limit = true;
                        return std::size_t{0};
                    }
                    transfer.body.insert(transfer.body.end(), data, data + size * count);
                    return size * count;
                });
            // curl keeps this raw pointer. It stays valid because the transfer sits on the heap
            // and the active list owns it until the handle is freed.
            curl_easy_setopt(easy, CURLOPT_WRITEDATA, t.get());
            // Many lines; a single line over curl's own bound ends the transfer
            // inside curl, and finish() tells that apart.
            curl_easy_setopt(
                easy, CURLOPT_HEADERFUNCTION, +[](char*, std::size_t size, std::size_t count, void* user) {
                    auto& transfer = *static_cast<Transfer*>(user);
                    transfer.header_bytes += size * count;
                    if (transfer.header_bytes > transfer.max_header_bytes) {
                        transfer.headers_over_limit = true;
                        return std::size_t{0};
                    }
                    return size * count;
                });
            curl_easy_setopt(easy, CURLOPT_HEADERDATA, t.get());
            curl_easy_setopt(easy, CURLOPT_PRIVATE, t.get());
            t->easy = easy;
            curl_multi_add_handle(m_multi, easy);
            active.push_back(std::move(t));
        }
        for (std::size_t i = active.size(); i-- > 0;)
            if (active[i]->abandoned) end(i);

        int running = 0;
        curl_multi_perform(m_multi, &running);
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(m_multi, &queued)) {
            if (message->msg != CURLMSG_DONE) continue;
            const auto it = std::find_if(active.begin(), active.end(),
                                         [&](const auto& t) { return t->easy == message->easy_handle; });
            if (it == active.end()) continue;
            // A followed redirect reuses the same easy handle, already back in the multi, so the
            // transfer must stay in the active list.
            if (follow_redirect(**it, message->data.result)) continue;
            finish(**it, message->data.result);
            // Comes after finish(), which still reads the status from the easy handle.
            end(static_cast<std::size_t>(it - active.begin()));
        }
        // Sleeps until a socket has work, a wakeup arrives or a second passes.
        curl_multi_poll(m_multi, nullptr, 0, 1000, nullptr);
    }
    // Transfers still running at shutdown are freed without an outcome.
    for (std::size_t i = active.size(); i-- > 0;) end(i);
}

// curl is not told to follow redirects itself, so a 3xx answer ends as a normal success and its
// target is read here. A 3xx without a target, such as 304, returns false and finish() reports it
// as an HTTP error.
bool CurlHttpClient::follow_redirect(Transfer& t, int result) const {
    long status = 0;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    const char* location = nullptr;
    curl_easy_getinfo(t.easy, CURLINFO_REDIRECT_URL, &location);
    if (static_cast<CURLcode>(result) != CURLE_OK || status < 300 || status >= 400 || !location) return false;
    // With the default limit of 3, the fourth redirect is refused.
    if (t.redirects >= m_limits.max_redirects) {
        t.refused = "more than " + std::to_string(m_limits.max_redirects) + " redirects";
        return false;
    }
    // Copied because the text belongs to the easy handle, which is about to be set up again.
    const std::string next = location;
    // Judged against the address just fetched, not the first one, so a chain that has moved up to
    // https cannot step back down.
    if (t.refused = redirect_refusal(t.at, next); !t.refused.empty()) return false;
    ++t.redirects;
    t.at = next;
    // Body and header counts start afresh for each response. The over-limit flags need no reset,
    // since a transfer that set one ended with an error and does not get here.
    t.body.clear();
    t.header_bytes = 0;
    // A handle that is done starts again only when it is removed and added back.
    curl_multi_remove_handle(m_multi, t.easy);
    curl_easy_setopt(t.easy, CURLOPT_URL, t.at.c_str());
    curl_multi_add_handle(m_multi, t.easy);
    return true;
}

// The order of the checks decides the message. A refused redirect ended with CURLE_OK, so it is
// tested first or it would show as a bare 3xx status. The limits come before the general error
// because a callback that stops a transfer otherwise reads as a write error.
void CurlHttpClient::finish(Transfer& t, int result) const {
    long status = 0;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    const auto code = static_cast<CURLcode>(result);
    if (!t.refused.empty()) {
        t.outcome = HttpOutcome::failure(t.refused);
    } else if (t.headers_over_limit || code == CURLE_OUT_OF_MEMORY) {
        // This curl reports a header line over its own bound (100 KiB) as out
        // of memory; a picture download holds nothing else that large.
        t.outcome =
            HttpOutcome::failure("response headers over the limit of " + std::to_string(t.max_header_bytes) + " bytes");
    } else if (t.over_limit || code == CURLE_FILESIZE_EXCEEDED) {
        t.outcome = HttpOutcome::failure("response over the limit of " + std::to_string(t.max_bytes) + " bytes");
    } else if (code != CURLE_OK) {
        t.outcome = HttpOutcome::failure(t.error[0] ? t.error : curl_easy_strerror(code));
    } else if (status < 200 || status >= 300) {
        t.outcome = HttpOutcome::http_error(static_cast<int>(status));
    } else {
        std::string error;
        // Decoding here keeps the work off the main thread. A 2xx body that does not decode
        // becomes a failure with status 0.
        auto picture = m_decoder->decode(t.body, error);
        t.outcome = picture ? HttpOutcome::success(std::move(picture), static_cast<int>(status))
                            : HttpOutcome::failure(std::move(error));
    }
    t.body = {};
    // Must stay the last step: from here on the main thread may move the outcome away.
    t.finished.store(true, std::memory_order_release);
}

} // namespace engine
