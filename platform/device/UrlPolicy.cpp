#include "platform/device/UrlPolicy.h"

#include <cctype>
#include <cstdio>

namespace fp {
namespace {

bool isControl(unsigned char c) { return c < 0x20 || c == 0x7f; }

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

bool validScheme(std::string_view s) {
  if (s.empty() || !std::isalpha(static_cast<unsigned char>(s[0]))) return false;
  for (char c : s)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return false;
  return true;
}

// Host names (UTF-8 allowed), IPv4, [IPv6] and a port; no user name, no spaces, no backslash.
bool validHostChar(unsigned char c) {
  return std::isalnum(c) || c == '.' || c == '-' || c == ':' || c == '[' || c == ']' || c == '_' || c >= 0x80;
}

}  // namespace

std::string UrlPolicy::refusal(std::string_view url) {
  if (url.empty()) return "the address is empty";
  if (url.size() > kMaxLength) return "the address is longer than " + std::to_string(kMaxLength) + " bytes";
  for (unsigned char c : url)
    if (isControl(c)) return "the address contains a control character";
  size_t colon = url.find(':');
  if (colon == std::string_view::npos || !validScheme(url.substr(0, colon)))
    return "the address does not start with a scheme such as https:";
  std::string scheme = lower(url.substr(0, colon));
  if (scheme != "http" && scheme != "https" && scheme != "market")
    return "the scheme '" + scheme + ":' is not allowed (only http:, https: and market:)";
  std::string_view rest = url.substr(colon + 1);
  if (rest.substr(0, 2) != "//") return "malformed address: '//' must follow '" + scheme + ":'";
  rest.remove_prefix(2);
  std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
  if (authority.empty()) return "malformed address: no host after '" + scheme + "://'";
  if (scheme == "market") return {};  // market://details?id=... names a store page, not a host
  for (unsigned char c : authority) {
    if (c == '@') return "the address carries a user name before the host";
    if (!validHostChar(c)) return "malformed host in the address";
  }
  return {};
}

std::string UrlPolicy::printable(std::string_view url) {
  constexpr size_t kShown = 200;
  std::string out;
  for (size_t i = 0; i < url.size() && i < kShown; ++i) {
    auto c = static_cast<unsigned char>(url[i]);
    if (isControl(c) || c == '\\') {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02x", c);
      out += buf;
    } else {
      out += char(c);
    }
  }
  if (url.size() > kShown) out += "...";
  return out;
}

}  // namespace fp
