#pragma once
// Where the game keeps its files: the settings store lives in dataDirectory(...) / "settings.db".
#include <filesystem>
#include <optional>
#include <string>

namespace fp {

/// The environment variable that overrides the data directory when no option is given.
inline constexpr const char* kDataDirEnv = "FOURPATHS_DATA_DIR";

/// The data directory, first of: option (the app's --data-dir), $FOURPATHS_DATA_DIR,
/// $XDG_DATA_HOME/fourpaths (absolute paths only, as XDG asks), $HOME/.local/share/fourpaths.
/// Empty values count as unset. Creates the directory if missing; a failure is logged and the
/// path is still returned, so opening the store reports it and falls back to memory.
[[nodiscard]] std::filesystem::path dataDirectory(const std::optional<std::string>& option);

}  // namespace fp
