/*
 * Turns the argument list into a CommandLine, checking each value as it is read. The first fault
 * stops the parse: error receives a message and the caller gets an empty optional, never a
 * half-filled result. An option given twice keeps its last value. Rules that involve two options
 * wait until the loop is done, because the options may come in either order.
 */
#include "CommandLine.h"

#include <charconv>
#include <cmath>

namespace th {
namespace {

// Succeeds only if the whole text is one number that fits T. "12x" stops at the x and leaves ptr
// short of end, an empty text is invalid, and 99999999999 is out of range for a 32-bit int.
// from_chars skips no leading spaces and takes no plus sign.
template <class T> bool ParseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

} // namespace

const char* Usage() {
    return "usage: trailhaul [--headless] [--prefs FILE] [--settings FILE] [--content DIR] [--scene NAME]\n"
           "                 [--frames N | --seconds S] [--fixed-dt SECONDS] [--screenshot FILE]\n"
           "                 [--autoplay] [--mission N] [--mode Day|Night] [--bike N] [--screenshots DIR]\n"
           "                 [--driver careful|human] [--seed N] [--log FILE] [--debug-draw] [--soak-log "
           "FILE]\n";
}

// Reading starts at args[0], so the caller must leave out the program name, which would be refused
// as an unknown argument.
std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& args, std::string& error) {
    CommandLine cl;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument and advances the loop's own i, so the value is not then parsed
        // as an option. Anything starting with two dashes counts as a missing value: "--log
        // --headless" is an error. A single dash passes, so "--frames -5" gets as far as the range
        // check.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
                error = a + " needs a value";
                return false;
            }
            // An empty value would read as the option not given: --log '' would log nowhere.
            if (args[i + 1].empty()) {
                error = a + " needs a value, not an empty one";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") cl.headless = true;
        else if (a == "--autoplay") cl.autoplay = true;
        else if (a == "--debug-draw") cl.debugDraw = true;
        else if (a == "--prefs") { if (!value(cl.prefsFile)) return {}; }
        else if (a == "--settings") { if (!value(cl.settingsFile)) return {}; }
        else if (a == "--content") { if (!value(cl.contentDir)) return {}; }
        else if (a == "--scene") { if (!value(cl.scene)) return {}; }
        else if (a == "--screenshot") { if (!value(cl.screenshotFile)) return {}; }
        else if (a == "--screenshots") { if (!value(cl.screenshotDir)) return {}; }
        else if (a == "--log") { if (!value(cl.logFile)) return {}; }
        else if (a == "--soak-log") { if (!value(cl.soakLog)) return {}; }
        else if (a == "--frames") {
            long n = 0;
            if (!value(v)) return {};
            if (!ParseNumber(v, n) || n < 0) { error = "--frames needs a whole number of frames, 0 or more"; return {}; }
            cl.frames = n;
        } else if (a == "--seconds") {
            double s = 0;
            if (!value(v)) return {};
            // from_chars also reads "inf" and "nan", and nan would slip past s < 0, hence the
            // isfinite test.
            if (!ParseNumber(v, s) || !std::isfinite(s) || s < 0) {
                error = "--seconds needs a positive number of seconds";
                return {};
            }
            cl.seconds = s;
        } else if (a == "--fixed-dt") {
            // The range test below is a negated "inside the range", not "below or above", so that
            // nan, which fails every comparison, is refused too.
            double s = 0;
            if (!value(v)) return {};
            // With tinier steps game time practically stands still (1e-300 never reaches a
            // --seconds limit or a timeout); more than a second is no frame rate at all.
            if (!ParseNumber(v, s) || !(s >= kMinFixedDt && s <= kMaxFixedDt)) {
                error = "--fixed-dt needs a number of seconds from 0.0001 to 1";
                return {};
            }
            cl.fixedDt = s;
        } else if (a == "--mission" || a == "--bike") {
            // Both options share the parsing but not the range: missions count from 1, bikes from
            // 0, so 0 is valid only for a bike.
            int n = 0;
            if (!value(v)) return {};
            bool mission = a == "--mission";
            if (!ParseNumber(v, n) || (mission && (n < 1 || n > 40)) || (!mission && (n < 0 || n > 3))) {
                error = mission ? "--mission needs a mission number from 1 to 40" : "--bike needs a bike number from 0 to 3";
                return {};
            }
            (mission ? cl.mission : cl.bike) = n;
        } else if (a == "--driver") {
            // Stored before it is checked, which does no harm: on a bad value cl is dropped with
            // the empty return.
            if (!value(cl.driver)) return {};
            if (cl.driver != "careful" && cl.driver != "human") {
                error = "--driver is careful or human";
                return {};
            }
        } else if (a == "--seed") {
            if (!value(v)) return {};
            // The type does the range check: 4294967296 overflows uint32_t and a minus sign is not
            // accepted for an unsigned type, so both fail in ParseNumber.
            uint32_t n = 0;
            if (!ParseNumber(v, n)) {
                error = "--seed needs a whole number from 0 to 4294967295";
                return {};
            }
            cl.seed = n;
        } else if (a == "--mode") {
            if (!value(cl.mode)) return {};
            // The match is case-sensitive, so "night" is refused.
            if (cl.mode != "Day" && cl.mode != "Night") { error = "--mode is Day or Night"; return {}; }
        } else {
            // Stray values land here too: in "--headless yes" the flag takes no value, so "yes" is
            // read as an argument of its own.
            error = "unknown argument " + a;
            return {};
        }
    }
    if (cl.frames && cl.seconds) {
        error = "--frames and --seconds cannot be combined";
        return {};
    }
    return cl;
}

} // namespace th
