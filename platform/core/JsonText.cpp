/*
 * Turns JSON text into a tree, or into one error message and nullopt. The parser's events go to a
 * builder that puts each value into the container on top of its stack, and stops the parse at a
 * syntax error or when nesting passes the limit. A stopped parse is then explained: a byte
 * position, taken from the parser or from a second scan of the text, becomes a line and column.
 */
#include "platform/core/JsonText.h"

#include <exception>

namespace fp {
namespace {

using nlohmann::json;

// Builds the tree as the library's own builder does, refusing to go deeper than maxDepth.
class DepthLimitedBuilder {
 public:
  DepthLimitedBuilder(json& root, std::size_t maxDepth) : root_(root), maxDepth_(maxDepth) {}

  bool null() { return add(nullptr); }
  bool boolean(bool v) { return add(v); }
  bool number_integer(json::number_integer_t v) { return add(v); }
  bool number_unsigned(json::number_unsigned_t v) { return add(v); }
  bool number_float(json::number_float_t v, const std::string&) { return add(v); }
  bool string(std::string& v) { return add(std::move(v)); }
  bool binary(json::binary_t& v) { return add(json::binary(std::move(v))); }
  bool start_object(std::size_t) { return open(json::object()); }
  bool key(std::string& k) {
    key_ = std::move(k);
    return true;
  }
  bool end_object() { return close(); }
  bool start_array(std::size_t) { return open(json::array()); }
  bool end_array() { return close(); }
  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& e) {
    errorAt_ = position;
    error_ = e.what();
    return false;
  }

  [[nodiscard]] bool tooDeep() const { return tooDeep_; }
  [[nodiscard]] std::size_t errorAt() const { return errorAt_; }
  [[nodiscard]] const std::string& error() const { return error_; }

 private:
  // Puts v where the parse stands: as the root, as the next array element, or under the last key
  // read. Pointers on the stack stay valid because a container grows only while it is on top, when
  // its earlier children are closed already.
  json* place(json v) {
    if (stack_.empty()) {
      root_ = std::move(v);
      return &root_;
    }
    json& top = *stack_.back();
    if (top.is_array()) {
      top.push_back(std::move(v));
      return &top.back();
    }
    json& slot = top[key_];  // a repeated key keeps the last value, as the library does
    slot = std::move(v);
    return &slot;
  }
  bool add(json v) {
    place(std::move(v));
    return true;
  }
  bool open(json v) {
    // With maxDepth 2, "[[[" stops at the third bracket, as two containers are open by then.
    // Returning false ends the parse without a parse_error call, so the flag tells the two
    // failures apart.
    if (stack_.size() >= maxDepth_) {
      tooDeep_ = true;
      return false;
    }
    stack_.push_back(place(std::move(v)));
    return true;
  }
  bool close() {
    stack_.pop_back();
    return true;
  }

  json& root_;
  std::size_t maxDepth_;
  std::vector<json*> stack_;
  std::string key_;
  bool tooDeep_ = false;
  std::size_t errorAt_ = 0;
  std::string error_;
};

// 1-based line and column of a byte offset counted from 1, as the parser counts.
std::string lineAndColumn(std::string_view text, std::size_t byte) {
  // Byte 5 of "ab\ncd" steps over a, b, the line break and c, giving 2:2. Byte 0 or 1 gives 1:1.
  std::size_t line = 1, col = 1;
  for (std::size_t i = 0; i + 1 < byte && i < text.size(); ++i) {
    if (text[i] == '\n') ++line, col = 1;
    else ++col;
  }
  return std::to_string(line) + ":" + std::to_string(col);
}

// The byte (counted from 1) of the bracket that opens level maxDepth + 1, outside strings.
std::size_t tooDeepAt(std::string_view text, std::size_t maxDepth) {
  // The builder's start events carry no position, so the brackets are counted again from the text.
  std::size_t depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (inString) {
      // Steps over the escaped character, so an escaped quote does not end the string.
      if (c == '\\') ++i;
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > maxDepth) return i + 1;
    } else if (c == ']' || c == '}') {
      if (depth) --depth;
    }
  }
  return text.size();
}

// "[json.exception.parse_error.101] parse error at line 3, column 22: syntax error ..." -> "syntax error ...":
// the place is given once, in front.
std::string plainMessage(const std::string& what) {
  std::string text = what;
  if (auto pos = text.find("syntax error"); pos != std::string::npos) return text.substr(pos);
  // Errors without that phrase, such as a number overflow, lose only the bracketed prefix.
  if (text.starts_with("[json.exception.")) {
    if (auto end = text.find("] "); end != std::string::npos) text = text.substr(end + 2);
  }
  return text;
}

}  // namespace

std::optional<json> parseJsonText(std::string_view text, const std::string& file, std::vector<std::string>& errors,
                                  std::size_t maxDepth) {
  json root;
  DepthLimitedBuilder builder(root, maxDepth);
  try {
    if (json::sax_parse(text, &builder)) return root;
  } catch (const std::exception& e) {
    // Nothing the library raises may leave the loader (out of memory included).
    errors.push_back(file + ": cannot read the JSON: " + plainMessage(e.what()));
    return std::nullopt;
  }
  if (builder.tooDeep()) {
    errors.push_back(file + ":" + lineAndColumn(text, tooDeepAt(text, maxDepth)) + ": nested deeper than " +
                     std::to_string(maxDepth) + " levels (lists and objects inside each other); nothing is loaded");
  } else {
    errors.push_back(file + ":" + lineAndColumn(text, builder.errorAt()) +
                     ": malformed JSON: " + plainMessage(builder.error()));
  }
  return std::nullopt;
}

void appendPointerStep(std::string& pointer, std::string_view key) {
  pointer += '/';
  // "a/b~c" is appended as "/a~1b~0c". Going character by character keeps an added '~' from being
  // escaped again.
  for (char c : key) {
    if (c == '~') pointer += "~0";
    else if (c == '/') pointer += "~1";
    else pointer += c;
  }
}

}  // namespace fp
