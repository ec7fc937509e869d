// The command line: arguments separated by NUL bytes.
#include "FuzzSupport.h"
#include "app/CommandLine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> args;
  std::string current;
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      args.push_back(std::move(current));
      // A moved-from string has unspecified content, so it is cleared before reuse.
      current.clear();
    } else {
      current += char(data[i]);
    }
  }
  // The last argument has no terminator; empty input therefore yields one empty argument.
  args.push_back(std::move(current));
  app::ParseResult r = app::parseCommandLine(args);
  (void)r;
  return 0;
}
