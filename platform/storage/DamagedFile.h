#pragma once
// Setting a damaged settings file aside: renamed next to itself, never deleted.
#include <filesystem>
#include <optional>
#include <string>

namespace fp {

/// Renames file to "<name>.damaged-<UTC timestamp>" and its -wal, -shm and -journal companions
/// to the same name plus their suffix, so the set still opens together for a later look.
/// Returns the new path of the main file, or nullopt with the reason in error.
[[nodiscard]] std::optional<std::filesystem::path> setAsideDamagedFile(const std::filesystem::path& file,
                                                                       std::string& error);

}  // namespace fp
