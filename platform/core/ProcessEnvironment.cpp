#include "platform/core/ProcessEnvironment.h"

#include <cstdlib>
#include <mutex>
#include <string_view>

extern char** environ;

namespace fp {
namespace {

struct Own {
  std::mutex mutex;
  std::vector<std::string> entries;  // "NAME=", one per variable set for the process's libraries
};
Own& own() {
  static Own* o = new Own;  // never destroyed: a child may be started while statics go
  return *o;
}

}  // namespace

bool ProcessEnvironment::setForOwnLibraries(const std::string& name, const std::string& value) {
  if (name.empty() || name.find('=') != std::string::npos) return false;
  if (std::getenv(name.c_str())) return false;
  if (setenv(name.c_str(), value.c_str(), 0) != 0) return false;
  Own& o = own();
  std::lock_guard lock(o.mutex);
  o.entries.push_back(name + "=");
  return true;
}

std::vector<char*> ProcessEnvironment::forChildren() {
  Own& o = own();
  std::lock_guard lock(o.mutex);
  std::vector<char*> out;
  for (char** e = environ; e && *e; ++e) {
    const std::string_view entry(*e);
    bool ours = false;
    for (const std::string& prefix : o.entries) ours = ours || entry.starts_with(prefix);
    if (!ours) out.push_back(*e);
  }
  out.push_back(nullptr);
  return out;
}

}  // namespace fp
