/*
 * Writes each line to stderr if its level reaches the print level, then hands it to the sinks
 * whatever its level. Sinks and print level live in one process-wide state, built on first use. A
 * capture is itself a sink, registered for as long as it lives.
 */
#include "platform/core/Log.h"

#include <cstdio>
#include <map>

namespace fp {
namespace {
struct LogState {
  LogLevel printLevel = LogLevel::Info;
  std::map<int, std::function<void(const LogLine&)>> sinks;
  int nextId = 1;
};
LogState& state() {
  static LogState s;
  return s;
}
const char* levelName(LogLevel l) {
  switch (l) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}
}  // namespace

namespace log {
void write(LogLevel level, std::string_view text) {
  LogState& s = state();
  // The precision bounds the print, as a string_view need not end in a null.
  if (level >= s.printLevel) std::fprintf(stderr, "[%s] %.*s\n", levelName(level), int(text.size()), text.data());
  if (s.sinks.empty()) return;
  LogLine line{level, std::string(text)};
  // Copy: a sink may add or remove sinks.
  auto sinks = s.sinks;
  for (auto& [id, sink] : sinks) sink(line);
}
void setPrintLevel(LogLevel level) { state().printLevel = level; }
int addSink(std::function<void(const LogLine&)> sink) {
  // Ids count up and are not reused, so sinks run in the order they were added.
  int id = state().nextId++;
  state().sinks[id] = std::move(sink);
  return id;
}
void removeSink(int id) { state().sinks.erase(id); }
}  // namespace log

LogCapture::LogCapture() {
  // The sink holds this object's address, so the destructor must remove it.
  sink_ = log::addSink([this](const LogLine& l) { lines_.push_back(l); });
}
LogCapture::~LogCapture() { log::removeSink(sink_); }

bool LogCapture::contains(std::string_view fragment) const {
  for (auto& l : lines_)
    if (l.text.find(fragment) != std::string::npos) return true;
  return false;
}
int LogCapture::count(std::string_view exact) const {
  int n = 0;
  for (auto& l : lines_) n += l.text == exact;
  return n;
}

}  // namespace fp
