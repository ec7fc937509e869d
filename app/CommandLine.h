#pragma once
// The fourpaths command line: parsed into Options, with clear messages for bad input.
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
  bool help = false;
  bool headless = false;
  std::optional<int> frames;           ///< --frames N: run N frames, then quit (headless or windowed)
  std::optional<int> level;            ///< --level N: start level N (1-based)
  std::optional<std::string> scene;    ///< --scene NAME: start in this scene
  std::string screen = "1080x1920";    ///< --screen WxH or a profile name
  std::optional<std::string> dataDir;  ///< --data-dir DIR
  std::optional<std::string> script;   ///< --script FILE: automation script ("-" = stdin)
  std::optional<std::string> screenshot;  ///< --screenshot FILE: save the last frame as PNG
  std::optional<bool> online;          ///< --online / --offline
  std::optional<std::string> content;  ///< --content DIR: folder with resources/ and scenes/
  std::optional<std::string> sdkConfig;  ///< --sdk-config FILE: how the ads, consent and analytics services behave
  std::optional<std::string> promoBase;  ///< --promo-base URL: where the cross-promotion texts and pictures come from
  unsigned long long seed = 1;         ///< --seed N
  bool verbose = false;                ///< --verbose: print debug lines
};

struct ParseResult {
  Options options;
  std::string error;  ///< non-empty: the message to print; exit status 2
};

[[nodiscard]] ParseResult parseCommandLine(const std::vector<std::string>& args);
[[nodiscard]] std::string usage();

}  // namespace app
