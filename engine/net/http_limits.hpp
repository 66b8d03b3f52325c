#pragma once

#include <cstddef>
#include <string>

namespace engine {

// What a download may cost and where it may lead. Everything downloaded comes
// from the network, so every transfer is bounded in time and size; every
// backend of HttpClient holds to the same figures and the same rule.
struct HttpLimits {
    long connect_timeout_ms = 5000;
    long total_timeout_ms = 15000;
    std::size_t max_bytes = 4 * 1024 * 1024;
    long max_redirects = 3;
    // All the response's header lines together.
    std::size_t max_header_bytes = 64 * 1024;
};

// Why a redirect from `from` to `to` (both absolute addresses) is not followed,
// or empty when it is. A download may move only on its own host and port,
// from http up to https (port 80 to 443 when neither is given) and never down,
// and never to an address with a user name or password: an answer must not be
// able to send the player's machine to another host or to a local service.
std::string redirect_refusal(const std::string& from, const std::string& to);

} // namespace engine
