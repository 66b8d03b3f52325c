/*
 * Plays back prepared outcomes: get_picture() only logs and queues a request, and deliver() later
 * completes it from m_answers unless its address is held.
 */
#include "engine/net/scripted_http.hpp"

namespace engine {

void ScriptedHttp::answer(const std::string& url, HttpOutcome outcome) {
    m_answers[url] = std::move(outcome);
    m_held.erase(url);
}

std::shared_ptr<const HttpRequest> ScriptedHttp::get_picture(const std::string& url) {
    m_log.message("HTTP GET " + url);
    m_requested.push_back(url);
    auto request = std::make_shared<HttpRequest>(url);
    m_pending.push_back(request);
    return request;
}

void ScriptedHttp::deliver() {
    std::erase_if(m_pending, [this](const std::weak_ptr<HttpRequest>& pending) {
        const auto request = pending.lock();
        if (!request) return true;
        if (m_held.contains(request->url())) return false;
        const auto answer = m_answers.find(request->url());
        // The answer is copied, not moved, so the same address can be asked for again.
        request->complete(answer != m_answers.end() ? answer->second : HttpOutcome::failure("No network"));
        return true;
    });
}

} // namespace engine
