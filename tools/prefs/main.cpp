// trailhaul-prefs: reads and edits a player's save file, for players and testers.
// It never moves or repairs a file that is not a save store; only the game does that.

#include "engine/io/Prefs.h"

#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>

namespace {

constexpr int kOk = 0;
constexpr int kNoSuchKey = 1;
// Covers a FILE that is not a save store as well as bad arguments. The four values are also
// spelled out in kUsageText and expected by the tool's tests, so change them together.
constexpr int kUsage = 2;
constexpr int kStoreError = 3;

constexpr const char* kUsageText =
    "usage: trailhaul-prefs FILE list | get KEY | set KEY int|str VALUE | reset\n"
    "  list            one line per key, sorted by key: KEY<TAB>int|str<TAB>VALUE\n"
    "                  (tab, newline, carriage return, NUL and backslash in keys and values\n"
    "                  are written as \\t, \\n, \\r, \\0 and \\\\)\n"
    "  get KEY         the value as stored\n"
    "  set KEY int N   N is a 32-bit signed integer\n"
    "  set KEY str S   S is any text; the key's old value and type are replaced\n"
    "  reset           deletes every key\n"
    "list and get never create FILE or change what it holds, and read it in a read-only\n"
    "file or folder too; set and reset create FILE if it does not exist.\n"
    "exit status: 0 done, 1 get found no such key, 2 bad arguments or FILE is not a save store,\n"
    "3 FILE could not be read or written\n";

// Returns the exit status, so main can report a problem and leave in one statement.
int Usage(const char* problem) {
    std::fprintf(stderr, "trailhaul-prefs: %s\n%s", problem, kUsageText);
    return kUsage;
}

bool ParseInt(std::string_view text, int32_t& value) {
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    // from_chars takes no leading space or plus sign and reports a number out of range as an
    // error. It does accept a valid start: for "12x" it reads 12 and stops at the x, so the whole
    // text counts only if stop reached the end.
    return error == std::errc() && stop == end && !text.empty();
}

// Keeps each entry on one line with two tabs as separators, whatever the key or value holds. The
// backslash is doubled so the result can be read back: a NUL becomes \0, while a stored backslash
// followed by 0 becomes \\0.
std::string Escaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\0':
            out += "\\0";
            break;
        default:
            out += c;
        }
    }
    return out;
}

void Print(std::string_view text) {
    // Writes by length, since a value may hold a NUL, where fputs or %s would stop.
    std::fwrite(text.data(), 1, text.size(), stdout);
}

// Filled by Parse and read by Run. isInt tells which of the two values a set uses; the other keeps
// its default.
struct Command {
    std::string file;
    std::string name;
    std::string key;
    bool isInt = false;
    int32_t intValue = 0;
    std::string stringValue;
};

// Checks every argument before the file is touched, so a typo never creates or changes a file.
const char* Parse(int argc, char** argv, Command& command) {
    if (argc < 3) return "expected FILE and a command";
    command.file = argv[1];
    command.name = argv[2];
    // Counts as argc does, with the program's name, FILE and the command included: "set KEY int 5"
    // makes 6.
    int expected = 0;
    if (command.name == "list" || command.name == "reset")
        expected = 3;
    else if (command.name == "get")
        expected = 4;
    else if (command.name == "set")
        expected = 6;
    else
        return "unknown command";
    // The exact match also guards the reads below: argv[3] exists for get and set, argv[4] and
    // argv[5] for set.
    if (argc != expected) return "wrong number of arguments for this command";
    if (command.name == "get" || command.name == "set") command.key = argv[3];
    if (command.name != "set") return nullptr;

    std::string_view type = argv[4];
    if (type == "int") {
        command.isInt = true;
        if (!ParseInt(argv[5], command.intValue)) return "the value is not a 32-bit integer";
    } else if (type == "str") {
        command.stringValue = argv[5];
    } else {
        return "the type must be int or str";
    }
    return nullptr;
}

int Run(const Command& command) {
    // Reading commands open with ExistingOnly, so asking about a mistyped path doesn't create a
    // store there.
    bool reads = command.name == "list" || command.name == "get";
    th::PrefsOpenResult opened = th::Prefs::Open(command.file, reads ? th::PrefsOpenMode::ExistingOnly
                                                                     : th::PrefsOpenMode::CreateIfMissing);
    switch (opened.status) {
    case th::PrefsOpenStatus::Opened:
        break;
    case th::PrefsOpenStatus::Missing:
        // A store that doesn't exist lists as an empty one, with no output and status 0, but get
        // has no value to give and reports the key as missing.
        if (command.name == "list") return kOk;
        std::fprintf(stderr, "trailhaul-prefs: no key \"%s\": %s\n", command.key.c_str(),
                     opened.message.c_str());
        return kNoSuchKey;
    case th::PrefsOpenStatus::NotAStore:
        std::fprintf(stderr, "trailhaul-prefs: %s; left it untouched\n", opened.message.c_str());
        return kUsage;
    case th::PrefsOpenStatus::MovedAside:
    case th::PrefsOpenStatus::ReadOnly:
    case th::PrefsOpenStatus::Failed:
        std::fprintf(stderr, "trailhaul-prefs: %s\n", opened.message.c_str());
        return kStoreError;
    }
    // Every other status has returned by now, so only an opened store gets here.
    th::Prefs& prefs = *opened.prefs;

    if (command.name == "list") {
        // Entries are printed in the order they come; nothing is sorted here, so the order that
        // the usage text promises rests on Entries.
        for (const th::PrefsEntry& entry : prefs.Entries()) {
            bool isInt = entry.type == th::PrefsType::Int;
            Print(Escaped(entry.key) + (isInt ? "\tint\t" : "\tstr\t") +
                  (isInt ? std::to_string(entry.intValue) : Escaped(entry.stringValue)) + "\n");
        }
        return kOk;
    }
    if (command.name == "get") {
        std::optional<th::PrefsEntry> entry = prefs.Find(command.key);
        if (!entry) {
            std::fprintf(stderr, "trailhaul-prefs: no key \"%s\" in %s\n", command.key.c_str(),
                         command.file.c_str());
            return kNoSuchKey;
        }
        // Not escaped, unlike list: the value goes out byte for byte, with one newline added.
        Print((entry->type == th::PrefsType::Int ? std::to_string(entry->intValue) : entry->stringValue) +
              "\n");
        return kOk;
    }
    // Parse lets no other command through, so what is left is reset or set. A failed write ends
    // with the same status as a store that could not be opened.
    bool saved = command.name == "reset" ? prefs.Clear()
                 : command.isInt         ? prefs.WriteInt(command.key, command.intValue)
                                         : prefs.WriteString(command.key, command.stringValue);
    return saved ? kOk : kStoreError;
}

} // namespace

int main(int argc, char** argv) {
    // Help is asked for only when it is the sole argument; in "-h list" the "-h" is taken as FILE.
    if (argc == 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h")) {
        std::fputs(kUsageText, stdout);
        return kOk;
    }
    Command command;
    // Parse returns null when the arguments are good, so Run never sees a half-filled command.
    if (const char* problem = Parse(argc, argv, command)) return Usage(problem);
    return Run(command);
}
