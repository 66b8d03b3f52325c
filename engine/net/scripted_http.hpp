#pragma once

#include "engine/core/log.hpp"
#include "engine/net/http_client.hpp"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace engine {

// Downloads without a network (headless runs, tests): each address gets the
// answer a test gave it, the frame after it is asked for; any other address
// fails as if the device were offline. Every request is logged and kept.
class ScriptedHttp final : public HttpClient {
public:
    explicit ScriptedHttp(Log& log) : m_log(log) {}

    // Every later request for `url` ends this way; held requests end too.
    void answer(const std::string& url, HttpOutcome outcome);
    // Requests for `url` wait, like a server that has not answered yet,
    // until answer() is given for it.
    void hold(const std::string& url) { m_held.insert(url); }
    const std::vector<std::string>& requested() const { return m_requested; }

    std::shared_ptr<const HttpRequest> get_picture(const std::string& url) override;
    void deliver() override;

private:
    Log& m_log;
    std::map<std::string, HttpOutcome> m_answers;
    std::set<std::string> m_held;
    std::vector<std::string> m_requested;
    std::vector<std::weak_ptr<HttpRequest>> m_pending;
};

} // namespace engine
