#include "ladder_server/store/postgres/postgres.h"

#include <poll.h>

#include <algorithm>

namespace ladder::postgres {

namespace {

constexpr std::string_view kSchemes[] = {"postgresql://", "postgres://"};

bool HasParameter(std::string_view url, std::string_view name) {
    const auto query = url.find('?');
    if (query == std::string_view::npos) {
        return false;
    }
    for (std::size_t at = query; at != std::string_view::npos; at = url.find('&', at + 1)) {
        if (url.substr(at + 1, name.size() + 1) == std::string(name) + "=") {
            return true;
        }
    }
    return false;
}

void AddParameter(std::string& url, std::string_view name, std::string_view value) {
    if (url.find('?') == std::string::npos) {
        url += '?';
    } else if (url.back() != '?' && url.back() != '&') {
        url += '&';
    }
    url.append(name).append("=").append(value);
}

}  // namespace

bool LooksAlive(pqxx::connection& connection) {
    if (!connection.is_open() || connection.sock() < 0) {
        return false;
    }
    pollfd socket{connection.sock(), POLLIN, 0};
    return poll(&socket, 1, 0) == 0;
}

bool IsUrl(std::string_view text) {
    return std::any_of(std::begin(kSchemes), std::end(kSchemes), [text](std::string_view scheme) {
        return text.substr(0, scheme.size()) == scheme;
    });
}

std::string WithLadderDefaults(std::string url) {
    if (!HasParameter(url, "connect_timeout")) {
        AddParameter(url, "connect_timeout", "10");
    }
    if (!HasParameter(url, "application_name")) {
        AddParameter(url, "application_name", "quillmark-ladderd");
    }
    // Last, so it wins over one the URL gives: every text the ladder sends and reads is UTF-8.
    AddParameter(url, "client_encoding", "UTF8");
    return url;
}

std::string Redacted(std::string_view url) {
    std::string text(url);
    // A password in the authority part: scheme://user:password@host...
    const auto schemeEnd = text.find("://");
    if (schemeEnd != std::string::npos) {
        const auto authorityStart = schemeEnd + 3;
        const auto authorityEnd = text.find_first_of("/?", authorityStart);
        const auto at =
            text.rfind('@', authorityEnd == std::string::npos ? text.size() : authorityEnd);
        if (at != std::string::npos && at >= authorityStart) {
            const auto colon = text.find(':', authorityStart);
            if (colon != std::string::npos && colon < at) {
                text.replace(colon + 1, at - colon - 1, "***");
            }
        }
    }
    // And any given as a parameter: ...?password=...&sslpassword=...
    const auto query = text.find('?');
    for (auto start = query; start != std::string::npos; start = text.find('&', start + 1)) {
        const auto equals = text.find('=', start + 1);
        const auto end = std::min(text.find('&', start + 1), text.size());
        if (equals == std::string::npos || equals > end) {
            continue;
        }
        const std::string_view name = std::string_view(text).substr(start + 1, equals - start - 1);
        if (name.size() >= 8 && name.substr(name.size() - 8) == "password") {
            text.replace(equals + 1, end - equals - 1, "***");
        }
    }
    return text;
}

bool Storable(std::string_view text) {
    return text.find('\0') == std::string_view::npos;
}

}  // namespace ladder::postgres
