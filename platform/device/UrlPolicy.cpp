/*
 * Checks an address step by step and returns the reason for the first rule it breaks, or an empty
 * string when it passes. refusal tests length and control bytes, then the scheme, and splits off
 * the part up to the first '/', '?' or '#'. Market addresses branch off there to their own check,
 * while web addresses go on through user name, port, host and the remaining characters. printable
 * is separate and prepares even refused addresses for the log.
 */
#include "platform/device/UrlPolicy.h"

#include <cctype>
#include <algorithm>
#include <cstdio>

namespace fp {
namespace {

bool isControl(unsigned char c) { return c < 0x20 || c == 0x7f; }

std::string lower(std::string_view s) {
  std::string out(s);
  // The cast matters: tolower is undefined for negative values, which a plain char can hold for
  // bytes from 0x80 up.
  for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

bool validScheme(std::string_view s) {
  if (s.empty() || !std::isalpha(static_cast<unsigned char>(s[0]))) return false;
  for (char c : s)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return false;
  return true;
}

bool isHex(unsigned char c) { return std::isxdigit(c) != 0; }

// A host name of letters, digits and hyphens in dot-separated labels (non-ASCII names arrive in
// their ASCII form), a dotted IPv4 address, or an IPv6 address in brackets.
bool validHost(std::string_view h) {
  if (h.empty()) return false;
  if (h.front() == '[') {
    // Four characters is the shortest form, '[::]'. '[abcd]' is long enough and all hexadecimal,
    // but fails below for want of a colon.
    if (h.size() < 4 || h.back() != ']') return false;
    bool colon = false;
    for (unsigned char c : h.substr(1, h.size() - 2)) {
      if (!isHex(c) && c != ':' && c != '.') return false;
      colon |= c == ':';
    }
    return colon;
  }
  if (h.size() > 253) return false;
  size_t start = 0;
  // The <= gives a trailing dot one more round with an empty label, so 'a.' is refused. For 'a.b'
  // the last label ends at 3, start becomes 4 and the loop stops.
  while (start <= h.size()) {
    size_t end = std::min(h.find('.', start), h.size());
    std::string_view label = h.substr(start, end - start);
    if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-') return false;
    for (unsigned char c : label)
      if (!std::isalnum(c) && c != '-') return false;
    start = end + 1;
  }
  return true;
}

// What may follow the host: the characters an address can hold, anything else percent-encoded.
std::string badRestChar(std::string_view rest) {
  static const std::string_view kAllowed = "-._~:/?#@!$&'()*+,;=";
  for (size_t i = 0; i < rest.size(); ++i) {
    auto c = static_cast<unsigned char>(rest[i]);
    if (c == '%') {
      // Both digits must lie inside the text: '%4' at the end fails because i + 2 equals the size,
      // while '%41' just fits.
      if (i + 2 >= rest.size() || !isHex(static_cast<unsigned char>(rest[i + 1])) ||
          !isHex(static_cast<unsigned char>(rest[i + 2])))
        return "a '%' not followed by two hexadecimal digits (percent-encoding)";
      // Skips the two digits; the loop's own step passes the '%'.
      i += 2;
    } else if (c == ' ') {
      return "a space (write it as %20)";
    } else if (c >= 0x80) {
      return "a character that is not percent-encoded";
    } else if (!std::isalnum(c) && kAllowed.find(char(c)) == std::string_view::npos) {
      return std::string("the character '") + char(c) + "'";
    }
  }
  return {};
}

// A store package name: dot-separated parts, each a letter then letters, digits or '_'.
bool validPackage(std::string_view p) {
  if (p.empty() || p.size() > 255) return false;
  size_t start = 0;
  while (start <= p.size()) {
    size_t end = std::min(p.find('.', start), p.size());
    std::string_view part = p.substr(start, end - start);
    if (part.empty() || !std::isalpha(static_cast<unsigned char>(part[0]))) return false;
    for (unsigned char c : part)
      if (!std::isalnum(c) && c != '_') return false;
    start = end + 1;
  }
  return true;
}

// market://details?id=<package>[&...], market://dev?id=..., market://search?q=...
std::string marketRefusal(std::string_view rest) {
  const char* forms = "a market: address is market://details?id=<package>, market://dev?id=... or market://search?q=...";
  size_t q = rest.find('?');
  if (q == std::string_view::npos) return forms;
  std::string_view page = rest.substr(0, q), query = rest.substr(q + 1);
  // An unknown page leaves the key empty. That needs its own test below, since every query starts
  // with an empty string.
  std::string_view key = page == "details" || page == "dev" ? "id=" : page == "search" ? "q=" : "";
  if (key.empty() || !query.starts_with(key)) return forms;
  if (std::string bad = badRestChar(query); !bad.empty()) return "the address holds " + bad;
  if (page == "details") {
    // The query is known to start with 'id=', so an '&' sits at 3 or later and the subtraction
    // cannot wrap. In 'id=com.a.b&x=1' it is at 10, which leaves the 7 characters of 'com.a.b'.
    std::string_view id = query.substr(3, query.find('&') == std::string_view::npos ? std::string_view::npos
                                                                                     : query.find('&') - 3);
    if (!validPackage(id)) return "malformed package name in the market: address";
  } else if (query.size() == key.size()) {
    return forms;
  }
  return {};
}

}  // namespace

std::string UrlPolicy::refusal(std::string_view url) {
  if (url.empty()) return "the address is empty";
  if (url.size() > kMaxLength) return "the address is longer than " + std::to_string(kMaxLength) + " bytes";
  for (unsigned char c : url)
    if (isControl(c)) return "the address contains a control character";
  // The first colon ends the scheme; one before a port comes later.
  size_t colon = url.find(':');
  if (colon == std::string_view::npos || !validScheme(url.substr(0, colon)))
    return "the address does not start with a scheme such as https:";
  std::string scheme = lower(url.substr(0, colon));
  if (scheme != "http" && scheme != "https" && scheme != "market")
    return "the scheme '" + scheme + ":' is not allowed (only http:, https: and market:)";
  std::string_view rest = url.substr(colon + 1);
  if (rest.substr(0, 2) != "//") return "malformed address: '//' must follow '" + scheme + ":'";
  rest.remove_prefix(2);
  // With no path, query or fragment this is npos, and the authority below takes all that is left.
  const size_t end = rest.find_first_of("/?#");
  std::string_view authority = rest.substr(0, end);
  if (authority.empty()) return "malformed address: no host after '" + scheme + "://'";
  if (scheme == "market") return marketRefusal(rest);  // names a store page, not a host
  // '@' is let through here only so that the next check can name the user name as the reason. A
  // '%' stops here, so a host cannot be percent-encoded.
  for (unsigned char c : authority)
    if (!std::isalnum(c) && std::string_view(".-:[]@").find(char(c)) == std::string_view::npos)
      return "malformed host in the address";
  if (authority.find('@') != std::string_view::npos) return "the address carries a user name before the host";
  std::string_view host = authority;
  // A port follows the last ':' outside an IPv6 address's brackets.
  if (size_t c = authority.rfind(':'); c != std::string_view::npos && authority.find(']', c) == std::string_view::npos) {
    // '[::1]:8080' has no ']' after its last colon, so it splits into '[::1]' and '8080'. In plain
    // '[::1]' the bracket follows the last colon and no port is looked for.
    host = authority.substr(0, c);
    std::string_view port = authority.substr(c + 1);
    // At most five digits keeps std::stoi within int, and digits is tested before it runs, so it
    // never meets text it would throw on. '65536' gets this far and fails on the range.
    bool digits = !port.empty() && port.size() <= 5;
    for (unsigned char d : port) digits = digits && std::isdigit(d);
    if (!digits || std::stoi(std::string(port)) < 1 || std::stoi(std::string(port)) > 65535)
      return "malformed port in the address (a number from 1 to 65535)";
  }
  if (!validHost(host)) return "malformed host in the address";
  if (end != std::string_view::npos)
    if (std::string bad = badRestChar(rest.substr(end)); !bad.empty()) return "the address holds " + bad;
  return {};
}

std::string UrlPolicy::printable(std::string_view url) {
  // Counts bytes of the input, not of the output: if all 200 are escaped, the result is 800
  // characters plus the dots.
  constexpr size_t kShown = 200;
  std::string out;
  for (size_t i = 0; i < url.size() && i < kShown; ++i) {
    auto c = static_cast<unsigned char>(url[i]);
    // The backslash is escaped as well, so a literal '\x0a' in an address prints as '\x5cx0a' and
    // cannot pass for an escaped line feed.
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
