/*
 * Decides whether a redirect may be followed, by comparing where two addresses lead. Each address
 * is reduced to a lower-case scheme and host, a port and a mark for credentials; one that cannot
 * be read that way yields nothing and leads to a refusal. The answer is the reason as text, with
 * empty meaning allowed.
 */
#include "engine/net/http_limits.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>
#include <string_view>

namespace engine {

namespace {

// The parts of an http or https address a redirect is judged by.
struct Origin {
    std::string scheme;
    std::string host;
    int port = 0;
    bool credentials = false;
};

std::string lower(std::string_view text) {
    std::string out(text);
    // The unsigned char matters: std::tolower is undefined for negative values, which a plain char
    // can hold.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

std::optional<Origin> origin_of(std::string_view url) {
    const auto scheme_end = url.find("://");
    if (scheme_end == std::string_view::npos) return std::nullopt;
    Origin o;
    o.scheme = lower(url.substr(0, scheme_end));
    if (o.scheme != "http" && o.scheme != "https") return std::nullopt;
    std::string_view authority = url.substr(scheme_end + 3);
    // Cut before looking for '@' or ':', since a path or query may contain either.
    authority = authority.substr(0, authority.find_first_of("/?#"));
    // The last '@' ends the user part, so whatever precedes it cannot pass for the host.
    if (const auto at = authority.rfind('@'); at != std::string_view::npos) {
        o.credentials = true;
        authority.remove_prefix(at + 1);
    }
    std::string_view port;
    if (authority.starts_with('[')) { // an IPv6 literal
        const auto close = authority.find(']');
        if (close == std::string_view::npos) return std::nullopt;
        // The brackets stay in the host. In "[::1]:8080" the closing one is at 4, the colon at 5,
        // and the port starts at 6.
        o.host = lower(authority.substr(0, close + 1));
        if (close + 1 < authority.size()) {
            if (authority[close + 1] != ':') return std::nullopt;
            port = authority.substr(close + 2);
        }
    } else {
        const auto colon = authority.find(':');
        o.host = lower(authority.substr(0, colon));
        if (colon != std::string_view::npos) port = authority.substr(colon + 1);
    }
    if (o.host.empty()) return std::nullopt;
    o.port = o.scheme == "https" ? 443 : 80;
    if (!port.empty()) {
        // All of the text must be a number from 1 to 65535: "80x" stops early, and "0" and "70000"
        // are out of range.
        const auto [end, ec] = std::from_chars(port.data(), port.data() + port.size(), o.port);
        if (ec != std::errc() || end != port.data() + port.size() || o.port <= 0 || o.port > 65535) return std::nullopt;
    }
    return o;
}

} // namespace

// The target is checked first, as the later tests read its fields. If the starting address cannot
// be parsed, no redirect from it is allowed.
std::string redirect_refusal(const std::string& from, const std::string& to) {
    const auto here = origin_of(from);
    const auto there = origin_of(to);
    if (!there) return "a redirect to \"" + to + "\", which is not an http or https address";
    if (there->credentials) return "a redirect to an address with a user name or password";
    if (!here || there->host != here->host) return "a redirect to another host (" + there->host + ")";
    if (here->scheme == "https" && there->scheme == "http") return "a redirect from https down to http";
    const bool upgrade = here->scheme == "http" && there->scheme == "https";
    const bool same_port = there->port == here->port;
    // Going from http on 80 to https on 443 passes although the ports differ; 8080 to 8443 does
    // not, while 8080 on both sides passes as the same port.
    const bool default_ports = upgrade && here->port == 80 && there->port == 443;
    if (!same_port && !default_ports)
        return "a redirect to another port (" + std::to_string(there->port) + ") of " + there->host;
    return {};
}

} // namespace engine
