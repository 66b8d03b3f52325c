#pragma once

#include "engine/core/routine.hpp"
#include "engine/ui/image.hpp"

#include <memory>
#include <string>

namespace engine {

// How a download ended. A picture means success; otherwise `status` is the
// HTTP status of a refused request (0 when the transfer itself failed) and
// `error` says why in words a log can show.
struct HttpOutcome {
    int status = 0;
    std::string error;
    std::shared_ptr<const Picture> picture;

    static HttpOutcome success(std::shared_ptr<const Picture> picture, int status = 200) {
        return {status, {}, std::move(picture)};
    }
    static HttpOutcome http_error(int status) { return {status, "HTTP status " + std::to_string(status), nullptr}; }
    static HttpOutcome failure(std::string error) { return {0, std::move(error), nullptr}; }
};

// One GET request as the main thread sees it. Its outcome arrives at the start
// of the frame after the transfer ends, so a routine waiting on finished()
// goes on in that frame. Dropping the last reference abandons the request:
// a scene that is left takes its downloads with it.
class HttpRequest {
public:
    explicit HttpRequest(std::string url) : m_url(std::move(url)) {}
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

    const std::string& url() const { return m_url; }
    bool done() const { return m_done; }
    bool succeeded() const { return m_done && m_outcome.picture != nullptr; }
    const HttpOutcome& outcome() const { return m_outcome; }
    // For a routine: co_await request->finished(), holding the request meanwhile.
    WaitUntil finished() const {
        return WaitUntil{[this] { return m_done; }};
    }

    // The client hands the outcome over, on the main thread, once.
    void complete(HttpOutcome outcome) {
        m_outcome = std::move(outcome);
        m_done = true;
    }

private:
    std::string m_url;
    HttpOutcome m_outcome;
    bool m_done = false;
};

// Downloads pictures by HTTP GET.
class HttpClient {
public:
    virtual ~HttpClient() = default;
    // Starts the download of a PNG or JPEG picture; a body that does not
    // decode counts as a failed download.
    virtual std::shared_ptr<const HttpRequest> get_picture(const std::string& url) = 0;
    // Hands finished downloads to their requests. The engine calls it at the
    // start of every frame.
    virtual void deliver() = 0;
};

} // namespace engine
