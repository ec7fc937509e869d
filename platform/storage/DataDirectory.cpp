/*
 * Picks the data directory from the first usable source, makes the path absolute and creates it
 * with its missing parents. Choosing and creating are separate steps: a source that is set but
 * cannot be created is reported, not passed over for the next one.
 */
#include "platform/storage/DataDirectory.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

#include "platform/core/Log.h"

namespace fp {
namespace {

std::optional<std::string> env(const char* name) {
  const char* v = std::getenv(name);
  if (!v || !*v) return std::nullopt;
  return std::string(v);
}

// $HOME is unset under some service managers; the password database still knows.
std::filesystem::path homeDirectory() {
  if (auto home = env("HOME")) return *home;
  // The record belongs to the C library and later lookups may overwrite it; returning a path
  // copies the text.
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && *pw->pw_dir) return pw->pw_dir;
  return std::filesystem::temp_directory_path();
}

std::filesystem::path choose(const std::optional<std::string>& option) {
  if (option && !option->empty()) return *option;
  if (auto dir = env(kDataDirEnv)) return *dir;
  // A relative value is ignored: "data" falls through to the home directory.
  if (auto xdg = env("XDG_DATA_HOME"); xdg && std::filesystem::path(*xdg).is_absolute())
    return std::filesystem::path(*xdg) / "fourpaths";
  return homeDirectory() / ".local" / "share" / "fourpaths";
}

}  // namespace

std::filesystem::path dataDirectory(const std::optional<std::string>& option) {
  std::filesystem::path dir = choose(option);
  std::error_code ec;
  std::filesystem::path absolute = std::filesystem::absolute(dir, ec);
  // Started in /srv, "a/../b" becomes /srv/b. If that fails, the path stays as given.
  if (!ec) dir = absolute.lexically_normal();
  std::filesystem::create_directories(dir, ec);
  if (ec || !std::filesystem::is_directory(dir, ec))
    log::error("Cannot create the data directory '" + dir.string() + "': " +
               (ec ? ec.message() : std::string("a file is in the way")));
  return dir;
}

}  // namespace fp
