#pragma once
// The platform log: levelled lines to stderr (or a sink), and a capture for tests.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace fp {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

/// One line written to the log.
struct LogLine {
  LogLevel level = LogLevel::Info;
  std::string text;
};

namespace log {
void write(LogLevel level, std::string_view text);  ///< Write one line at the given level.
inline void debug(std::string_view t) { write(LogLevel::Debug, t); }      ///< Detail for --verbose runs.
inline void info(std::string_view t) { write(LogLevel::Info, t); }        ///< Something worth knowing.
inline void warning(std::string_view t) { write(LogLevel::Warning, t); }  ///< Handled, but likely a mistake.
inline void error(std::string_view t) { write(LogLevel::Error, t); }      ///< Something did not happen.

/// Lines below this level are not printed to stderr (captures and sinks still get them).
void setPrintLevel(LogLevel level);
/// Adds a sink that receives every line; returns an id for removeSink.
int addSink(std::function<void(const LogLine&)> sink);
void removeSink(int id);  ///< Stops a sink added by addSink.
}  // namespace log

/// Records every log line while it lives; tests assert on what was written.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  [[nodiscard]] const std::vector<LogLine>& lines() const { return lines_; }  ///< Every line so far.
  [[nodiscard]] bool contains(std::string_view fragment) const;  ///< Any line containing fragment.
  [[nodiscard]] int count(std::string_view exact) const;           ///< Lines equal to exact.
  void clear() { lines_.clear(); }  ///< Forgets the lines so far.

 private:
  std::vector<LogLine> lines_;
  int sink_ = 0;
};

}  // namespace fp
