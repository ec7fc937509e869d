/*
 * Turns the argument list into Options or into one error message. parseCommandLine walks the
 * arguments from left to right, checks each value before storing it and stops at the first
 * mistake, so the caller must look at error before using the options. Numbers go through parseInt,
 * while screen and scene names are judged by the platform's own rules. usage() and the --screen
 * error take their profile names from the same list, so they cannot disagree.
 */
#include "app/CommandLine.h"

#include <charconv>

#include "platform/core/Resources.h"
#include "platform/input/ScreenProfile.h"

namespace app {
namespace {

// Accepts the text only if all of it is a decimal number within min and max, both included. "12x"
// stops at the x and fails, as do an empty text and "+5". out may already be changed when the
// result is false, so use it only on true.
bool parseInt(const std::string& s, long long min, long long max, long long& out) {
  const char* end = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), end, out);
  return ec == std::errc() && p == end && out >= min && out <= max;
}

// "1080x1920, 1080x2400, ...": the screen profiles the game is tested on.
std::string profileNames() {
  std::string names;
  for (const auto& p : fp::ScreenProfile::known()) names += (names.empty() ? "" : ", ") + p.name;
  return names;
}

}  // namespace

// Apart from the profile names the text is written by hand, so an option added to the parser needs
// its line here.
std::string usage() {
  return std::string("Usage: fourpaths [options]\n"
         "\n"
         "Plays Four Paths in a phone-shaped window, or headless for tests and automation.\n"
         "\n"
         "Options:\n"
         "  --help               show this text and exit\n"
         "  --headless           run without a window or sound, with a fixed frame time\n"
         "  --frames N           run N frames, then quit (headless, or in the window: N frames shown)\n"
         "  --level N            start level N (1 = the first level)\n"
         "  --scene NAME         start in the scene NAME instead of the first of the build list\n"
         "  --screen WxH|NAME    upright screen size in pixels (default 1080x1920), or a profile with its safe area:\n"
         "                       ") + profileNames() + "\n" +
         "  --data-dir DIR       keep the saved progress in DIR (also FOURPATHS_DATA_DIR)\n"
         "  --script FILE        run an automation script (JSON lines; - reads standard input)\n"
         "  --screenshot FILE    save the last frame as a PNG image\n"
         "  --online, --offline  pretend the network is reachable or not\n"
         "  --content DIR        folder holding resources/ and scenes/\n"
         "  --promo-base URL     fetch the cross-promotion panel from URL, e.g. http://127.0.0.1:8765/\n"
         "                       (also FOURPATHS_PROMO_BASE; build/dev/promo-server serves a sample)\n"
         "  --seed N             random seed (default 1)\n"
         "  --sdk-config FILE    how the simulated ads, consent and analytics services behave (docs/sdk.md)\n"
         "  --verbose            print the game's debug lines\n";
}

// Expects the arguments without the program name, since the first is already read as an option. A
// repeated option keeps its last value, and --help does not stop the checks on what follows it.
ParseResult parseCommandLine(const std::vector<std::string>& args) {
  ParseResult r;
  Options& o = r.options;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument whatever it looks like, which lets "-" through for --script and
    // sends "-5" to parseInt for a proper message. It moves i forward, but a still names the
    // option.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        r.error = "fourpaths: " + a + " needs a value (see --help)";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string v;
    long long n = 0;
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--verbose") {
      o.verbose = true;
    } else if (a == "--online" || a == "--offline") {
      // Stays unset when neither is given, which differs from offline.
      o.online = a == "--online";
    } else if (a == "--promo-base") {
      if (!value(v)) return r;
      if (!v.starts_with("http://") && !v.starts_with("https://")) {
        r.error = "fourpaths: --promo-base expects an http:// or https:// address, e.g. http://127.0.0.1:8765/, not '" +
                  v + "'";
        return r;
      }
      o.promoBase = v;
    } else if (a == "--frames" || a == "--level" || a == "--seed") {
      if (!value(v)) return r;
      // Frames and level stop at 100000000, which fits the int they are cast to below; the seed
      // may go up to 2^62. Zero frames are allowed, but levels start at 1.
      long long max = a == "--seed" ? (1LL << 62) : 100000000;
      long long min = a == "--frames" ? 0 : (a == "--level" ? 1 : 0);
      if (!parseInt(v, min, max, n)) {
        r.error = "fourpaths: " + a + " expects a whole number" + (a == "--level" ? " of 1 or more" : "") +
                  ", not '" + v + "'";
        return r;
      }
      if (a == "--frames") o.frames = int(n);
      else if (a == "--level") o.level = int(n);
      else o.seed = (unsigned long long)n;
    } else if (a == "--scene" || a == "--screen" || a == "--data-dir" || a == "--script" || a == "--screenshot" ||
               a == "--content" || a == "--sdk-config") {
      if (!value(v)) return r;
      // An empty argument can come from an unset shell variable in quotes.
      if (v.empty()) {
        r.error = "fourpaths: " + a + " needs a non-empty value";
        return r;
      }
      // byName understands sizes as well as profile names. The text itself is stored, and
      // buildEngine looks it up again.
      if (a == "--screen" && !fp::ScreenProfile::byName(v)) {
        r.error = "fourpaths: --screen expects WxH with each side from " + std::to_string(fp::ScreenProfile::kMinSide) +
                  " to " + std::to_string(fp::ScreenProfile::kMaxSide) + " pixels (e.g. 1080x2400) or a profile name (" +
                  profileNames() + "), not '" + v + "'";
        return r;
      }
      if (a == "--screen") {
        // The screens are laid out for portrait phones and tablets only: refuse rather than play clipped.
        if (const auto p = fp::ScreenProfile::byName(v); p && p->width > p->height) {
          // Appended piece by piece: g++ 12 warns falsely about "literal" + std::string at -O3.
          r.error = "fourpaths: --screen ";
          r.error += v;
          r.error += " is landscape; Four Paths plays upright only, with the width at most the height (e.g. ";
          r.error += std::to_string(p->height);
          r.error += 'x';
          r.error += std::to_string(p->width);
          r.error += ')';
          return r;
        }
      }
      if (a == "--scene") {
        // The same check as the automation command "load", so both accept the same scene names.
        if (std::string why = fp::Resources::pathRefusal(v, "scene name"); !why.empty()) {
          r.error = "fourpaths: --scene: " + why;
          return r;
        }
      }
      // The last else stands for --content, the one name left from the condition above; a new
      // option in that list needs its own branch here.
      if (a == "--scene") o.scene = v;
      else if (a == "--screen") o.screen = v;
      else if (a == "--data-dir") o.dataDir = v;
      else if (a == "--script") o.script = v;
      else if (a == "--screenshot") o.screenshot = v;
      else if (a == "--sdk-config") o.sdkConfig = v;
      else o.content = v;
    } else {
      // A bare word such as a file name ends up here too, as there are no positional arguments.
      r.error = "fourpaths: unknown option '" + a + "' (see --help)";
      return r;
    }
  }
  return r;
}

}  // namespace app
