/*
 * Moves a damaged database out of the way under a timestamped name, the main file first and then
 * each side file that exists. The name is chosen so that neither it nor its side-file names are
 * taken, since a rename would replace an existing file. The first failure ends the work without
 * undoing earlier renames.
 */
#include "platform/storage/DamagedFile.h"

#include <chrono>
#include <ctime>
#include <system_error>

namespace fp {
namespace {

constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

std::string utcStamp() {
  std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm tm{};
  gmtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%SZ", &tm);
  return buf;
}

bool anyExists(const std::filesystem::path& base) {
  std::error_code ec;
  // symlink_status looks at the link itself, so a dangling link also counts as a taken name.
  if (std::filesystem::exists(std::filesystem::symlink_status(base, ec))) return true;
  for (const char* suffix : kCompanions)
    if (std::filesystem::exists(std::filesystem::symlink_status(base.string() + suffix, ec))) return true;
  return false;
}

// Two damaged files within one second (or a clock set back) must not overwrite each other.
std::filesystem::path freeName(const std::filesystem::path& file) {
  const std::string stem = file.string() + ".damaged-" + utcStamp();
  std::filesystem::path candidate = stem;
  // The first file of a second gets the plain stamp, the next ones "-2", "-3" and so on.
  for (int n = 2; anyExists(candidate); ++n) candidate = stem + "-" + std::to_string(n);
  return candidate;
}

}  // namespace

std::optional<std::filesystem::path> setAsideDamagedFile(const std::filesystem::path& file, std::string& error) {
  const std::filesystem::path target = freeName(file);
  std::error_code ec;
  std::filesystem::rename(file, target, ec);
  if (ec) {
    error = "cannot rename '" + file.string() + "': " + ec.message();
    return std::nullopt;
  }
  for (const char* suffix : kCompanions) {
    const std::filesystem::path companion = file.string() + suffix;
    if (!std::filesystem::exists(std::filesystem::symlink_status(companion, ec))) continue;
    // A WAL left behind would be replayed into the fresh file, so failing here fails the whole move.
    std::filesystem::rename(companion, target.string() + suffix, ec);
    // A successful rename clears ec, so what the existence check left there does not count.
    if (ec) {
      error = "moved the file to '" + target.string() + "' but cannot rename '" + companion.string() +
              "': " + ec.message();
      return std::nullopt;
    }
  }
  return target;
}

}  // namespace fp
