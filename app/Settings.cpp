/*
 * Turns the command line and the environment into a Settings, with one row of kRules for each
 * setting. parse first lets getopt_long collect the option values as text, then walks the table:
 * an option given is applied, otherwise the row's variable is looked up, and both go through a
 * Setter that checks the text and stores the result. The checks between settings and the
 * screensaver's defaults come last, since they look at several rows at once. A setter that returns
 * false ends the parse with a message, and the Settings may by then be partly filled.
 */
#include "Settings.h"

#include "Poster.h"
#include "StartWord.h"
#include "TreeCycle.h"
#include "lum.h"

#include <getopt.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

#ifndef WS_VERSION
// The build may define the version text; without it version() still has something to print.
#define WS_VERSION "unknown"
#endif

namespace {

// ---------------------------------------------------------------------------
// The checks of single values, shared by options and variables.

bool digitsOnly(const char* text, size_t most) {
    // strspn counts the leading digits, and the text passes only if it ends right there, so signs,
    // spaces and an empty text are refused. The limit `most` also keeps the callers' conversions
    // in range: nine digits give at most 999999999, which fits an int.
    const size_t digits = std::strspn(text, "0123456789");
    return digits > 0 && digits <= most && text[digits] == '\0';
}

// 0, 1 or the empty text (as unset) for an on/off variable.
bool readSwitch(const char* value, bool& on) {
    // On any other text `on` is left as it was and the caller gets false.
    if (*value == '\0' || std::strcmp(value, "0") == 0) {
        on = false;
        return true;
    }
    if (std::strcmp(value, "1") == 0) {
        on = true;
        return true;
    }
    return false;
}

bool setStart(Settings& s, const char* value) {
    if (!StartWord::acceptable(value)) return false;
    s.startWord = value;
    return true;
}

bool setRegrow(Settings& s, const char* value) {
    // 0 minutes stands for no regrow time. parse relies on this: a screensaver with 0 here takes
    // kSaverRegrowMinutes, so an empty variable gets that default too.
    if (*value == '\0') { // an empty variable is as good as none
        s.regrowMinutes = 0;
        return true;
    }
    return TreeCycle::parseMinutes(value, s.regrowMinutes);
}

bool setWander(Settings& s, const char* value) {
    return readSwitch(value, s.wander);
}

bool setText(Settings& s, const char* value) {
    return TextLook::parse(value, s.textLook);
}

bool setStats(Settings& s, const char* value) {
    return readSwitch(value, s.stats);
}

bool setFrameWords(Settings& s, const char* value) {
    return readSwitch(value, s.frameWords);
}

bool setFrameMiddle(Settings& s, const char* value) {
    return readSwitch(value, s.frameMiddle);
}

bool setFilm(Settings& s, const char* value) {
    if (*value == '\0') return true;
    // A decimal number above 0, read as the regrow time's minutes are.
    double seconds = 0;
    // The number goes into a local first, so a refused value leaves filmSeconds untouched. 3600
    // itself is accepted.
    if (!TreeCycle::parseMinutes(value, seconds) || seconds > 3600) return false;
    s.filmSeconds = seconds;
    return true;
}

bool setFilmSize(Settings& s, const char* value) {
    if (*value == '\0') return true;
    // Split at the first x: "3840x2160" gives "3840" and "2160". A second x ends up in the height,
    // where digitsOnly refuses it, as it refuses a missing side.
    const char* x = std::strchr(value, 'x');
    if (x == nullptr) return false;
    const std::string width(value, x);
    if (!digitsOnly(width.c_str(), 5) || !digitsOnly(x + 1, 5)) return false;
    const int w = std::atoi(width.c_str()), h = std::atoi(x + 1);
    // Five digits allow up to 99999, so the range is still checked here. Both sides are stored
    // only once both have passed.
    if (w < 16 || h < 16 || w > 16384 || h > 16384) return false;
    s.filmSize[0] = w;
    s.filmSize[1] = h;
    return true;
}

bool setFilmRate(Settings& s, const char* value) {
    if (*value == '\0') return true;
    // digitsOnly keeps out signs and fractions, and three digits still allow 0 and 121 to 999,
    // which the range below refuses.
    if (!digitsOnly(value, 3)) return false;
    const int rate = std::atoi(value);
    if (rate < 1 || rate > 120) return false;
    s.filmRate = rate;
    return true;
}

bool setMotion(Settings& s, const char* value) {
    // An empty text means the default, "step"; it is written out, not left alone, so an earlier
    // "display" in the same Settings would be undone.
    if (*value == '\0' || std::strcmp(value, "step") == 0) {
        s.displayMotion = false;
        return true;
    }
    if (std::strcmp(value, "display") != 0) return false;
    s.displayMotion = true;
    return true;
}

// 0, 1 or unset as a switch; "read": kiosk mode in which the words can be
// read and grown.
bool setKiosk(Settings& s, const char* value) {
    // kioskReading is assigned for every value, so "1", "0" or an empty text clears it. "read"
    // must be caught before readSwitch, which knows only 0, 1 and the empty text.
    s.kioskReading = std::strcmp(value, "read") == 0;
    if (s.kioskReading) {
        s.kiosk = true;
        return true;
    }
    return readSwitch(value, s.kiosk);
}

// --kiosk alone (as 1) or --kiosk=read.
bool setReading(Settings& s, const char* value) {
    return readSwitch(value, s.reading);
}

// An option is there to turn kiosk mode on, so "0" is refused here though the variable may hold
// it. The bare --kiosk arrives as "1", while --kiosk=1 has been made empty by parse and never gets
// this far.
bool setKioskOption(Settings& s, const char* value) {
    return std::strcmp(value, "0") != 0 && setKiosk(s, value);
}

bool setGeometry(Settings& s, const char* value) {
    // hasArea is true only for a text that lumParseScreenArea accepted. An empty text counts as
    // success without an area, so the return value tells "unset" from "malformed", which hasArea
    // alone can't.
    s.hasArea = *value != '\0' && lumParseScreenArea(value, s.area);
    return *value == '\0' || s.hasArea;
}

bool setMonitor(Settings& s, const char* value) {
    if (*value == '\0') return true;
    // Only the form is checked: up to 9999. Whether the screen has such a monitor is not known
    // here. parse takes any number from 0 up as a monitor chosen.
    if (!digitsOnly(value, 4)) return false;
    s.monitor = std::atoi(value);
    return true;
}

bool setPosterScale(Settings& s, const char* value) {
    // The form here; whether the poster's sides fit is checked against the
    // screen once it is known.
    if (!digitsOnly(value, 9) || std::atol(value) < 1) return false;
    // Nine digits at most have passed, so the conversion to int can't overflow. An empty text has
    // already been refused, unlike in most setters here, because digitsOnly wants at least one
    // digit.
    s.posterScale = std::atoi(value);
    return true;
}

bool setSeed(Settings& s, const char* value) {
    if (*value == '\0') return true;
    if (!digitsOnly(value, 10)) return false;
    // Ten digits reach 9999999999, more than 32 bits hold, so the number is read into a wider type
    // and compared before it is narrowed. 4294967295 passes, 4294967296 does not. hasSeed is
    // needed because 0 is a seed like any other.
    const unsigned long long seed = std::strtoull(value, nullptr, 10);
    if (seed > 0xffffffffULL) return false;
    s.hasSeed = true;
    s.seed = static_cast<unsigned>(seed);
    return true;
}

bool noControlCharacters(const std::string& text) {
    // The bytes are taken as unsigned: as signed ones, those from 0x80 up, which make up UTF-8
    // letters, would be negative and fail the test below 0x20.
    for (const unsigned char c : text) {
        if (c < 0x20 || c == 0x7f) return false;
    }
    return true;
}

// A path given on the command line, relative to the directory the command
// was given in (where the program still is), as an absolute one; empty when
// that directory can't be named.
std::string absolute(const char* path) {
    if (*path == '/') return path;
    char here[4096];
    if (getcwd(here, sizeof here) == nullptr) return std::string();
    return std::string(here) + "/" + path;
}

// The variable names a folder by its absolute path only, never one relative
// to wherever the program happens to run.
bool setDataDirVariable(Settings& s, const char* value) {
    std::string folder(value);
    if (folder.empty()) return true;
    if (folder[0] != '/' || folder.size() > 4000 || !noControlCharacters(folder)) return false;
    // "/data//" becomes "/data". The size test keeps the root folder "/" from being stripped to
    // nothing.
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    s.dataDir = folder;
    return true;
}

// On the command line a folder may be relative: to the directory the
// command was given in, which is where the program still is.
bool setDataDirOption(Settings& s, const char* value) {
    // An empty option is refused before absolute() sees it, which would otherwise turn it into the
    // current directory with a slash after it.
    if (*value == '\0') return false;
    return setDataDirVariable(s, absolute(value).c_str());
}

// The folder for what the program writes, absolute: it becomes the working
// directory when the first file is written.
bool setOutputVariable(Settings& s, const char* value) {
    if (*value == '\0') return true;
    // Only the form of the path is checked, not whether the folder exists, since it may be made
    // later, when the first file is written.
    if (*value != '/' || std::strlen(value) > 4000 || !noControlCharacters(value)) return false;
    s.output = value;
    return true;
}

bool setOutputOption(Settings& s, const char* value) {
    if (*value == '\0') return false;
    // The path has to be made absolute now: the working directory changes to this folder later,
    // and a relative path would then lead somewhere else.
    return setOutputVariable(s, absolute(value).c_str());
}

bool setRoot(Settings& s, const char* value) {
    return readSwitch(value, s.root);
}

// A window's id as xscreensaver writes it ("0x2c00007") or in decimal; X
// gives ids of at most 29 bits, never 0.
bool setWindowId(Settings& s, const char* value) {
    if (*value == '\0') return true;
    const bool hex = value[0] == '0' && (value[1] == 'x' || value[1] == 'X');
    // The prefix is skipped before the digits are counted, so "0x" alone has length 0 and is
    // refused. "0x2c00007" leaves "2c00007", which is 46137351 in decimal.
    const char* digits = hex ? value + 2 : value;
    const size_t length = std::strspn(digits, hex ? "0123456789abcdefABCDEF" : "0123456789");
    if (length == 0 || length > 10 || digits[length] != '\0') return false;
    // Ten hexadecimal digits are 40 bits, which unsigned long long holds, so the range check sees
    // the true number and not one cut short.
    const unsigned long long id = std::strtoull(digits, nullptr, hex ? 16 : 10);
    if (id == 0 || id > 0x1fffffffULL) return false;
    s.windowId = static_cast<unsigned long>(id);
    return true;
}

bool setFrameFile(Settings& s, const char* value) {
    // Every text is taken, the empty one included; an empty --frame-file never arrives here
    // because parse refuses it first.
    s.frameFile = value;
    return true;
}

bool setLastFrame(Settings& s, const char* value) {
    if (*value == '\0') return true;
    if (!digitsOnly(value, 9)) return false;
    s.lastFrame = std::atol(value);
    return true;
}

// ---------------------------------------------------------------------------
// The table of settings: each an option, its variable and how to say what a
// value must be.

using Setter = bool (*)(Settings&, const char*);

// One setting, as parse, longOptions and valueFollows read it. `needs` may be null only for a
// switch whose setter can't refuse the value parse hands it, because parse appends `needs` to its
// message. `must` may be null only where `variable` is null too, since it is printed when a
// variable is refused.
struct Rule {
    const char* option;      // without the leading "--"; null: a variable only
    bool takesValue;         // else a switch: the option alone turns it on
    const char* variable;    // null: an option only
    Setter set;              // a variable's value, or an option's
    Setter setOption;        // an option's value where it differs; null: set
    const char* needs;       // "--start needs ..."
    bool echo;               // whether the refused value may be shown
    const char* must;        // "WORDSNAKE_START must be ..." (after "must ")
    bool maybeValue = false; // a switch that may take a value: --kiosk or --kiosk=read
};

// A row's position is its identity: getopt_long returns it as the option's code, it indexes the
// arrays in parse, and the constants after the table name some rows by it. Rows are also applied
// in this order. The table has to stay shorter than 58 rows, because ':' (58) and '?' (63) are
// getopt's own answers and would be mistaken for a row.
constexpr Rule kRules[] = {
    {"start", true, "WORDSNAKE_START", setStart, nullptr,
     "one word of letters of at most 97 bytes, without spaces, control characters or symbols",
     false,
     "be one word of letters of at most 97 bytes, without spaces, control characters or symbols, "
     "or be unset to start from \"Definition\""},
    {"regrow", true, "WORDSNAKE_REGROW", setRegrow, nullptr, "a positive number of minutes", true,
     "be a number of minutes above 0 (such as 30 or 0.5), or be unset to keep the full tree"},
    {"wander", false, "WORDSNAKE_WANDER", setWander, nullptr, nullptr, false,
     "be 1 (each new tree grows from a word of the last) or 0"},
    {"smooth", false, "WORDSNAKE_TEXT", setText, nullptr, nullptr, false,
     "be \"smooth\", \"plain\" or unset"},
    {"kiosk", false, "WORDSNAKE_KIOSK", setKiosk, setKioskOption, "no value, or \"read\"", false,
     "be 1 (kiosk mode), \"read\" (kiosk mode in which the words can be read and grown), or 0 or "
     "unset (none)",
     true},
    {"geometry", true, "WORDSNAKE_GEOMETRY", setGeometry, nullptr,
     "WIDTHxHEIGHT+X+Y in screen pixels, such as 1920x1080+1920+0", true,
     "be WIDTHxHEIGHT+X+Y in screen pixels, such as 1920x1080+1920+0, or be unset for the whole "
     "screen"},
    {"monitor", true, "WORDSNAKE_MONITOR", setMonitor, nullptr,
     "the number of a monitor (0, 1, ...)", true,
     "be the number of a monitor (0, 1, ...), or be unset for the whole screen"},
    {"poster-scale", true, "WORDSNAKE_POSTER", setPosterScale, nullptr, "a whole number from 1 up",
     true, "be a whole number from 1 up"},
    {"seed", true, "WORDSNAKE_SEED", setSeed, nullptr, "a whole number from 0 to 4294967295", true,
     "be a whole number from 0 to 4294967295, or be unset for a seed from the clock"},
    {"data", true, "WORDSNAKE_DATA_DIR", setDataDirVariable, setDataDirOption,
     "a folder that holds index.def, data.def and SCALS___.PFB", false,
     "name a folder by its absolute path (at most 4000 bytes, no control characters), or be "
     "unset to read the data files from the working directory"},
    {"output", true, "WORDSNAKE_OUTPUT", setOutputVariable, setOutputOption,
     "a folder for grabs, posters and films", false,
     "name a folder by its absolute path (no control characters), or be unset to write grabs, "
     "posters and films into the working directory"},
    {"frame-file", true, "WORDSNAKE_FRAME_FILE", setFrameFile, nullptr, "a file name", false,
     "be a file name"},
    {"frame-words", false, "WORDSNAKE_FRAME_WORDS", setFrameWords, nullptr, nullptr, false,
     "be 1 (the frame file lists the words drawn), or 0 or unset (only the count)"},
    {"frame-middle", false, "WORDSNAKE_FRAME_MIDDLE", setFrameMiddle, nullptr, nullptr, false,
     "be 1 (the frame file says where the tree's middle shows), or 0 or unset (not)"},
    {"stats", false, "WORDSNAKE_STATS", setStats, nullptr, nullptr, false,
     "be 1 (print the frame figures at exit), or 0 or unset (none)"},
    {"film", true, "WORDSNAKE_FILM", setFilm, nullptr, "a number of seconds above 0, at most 3600",
     true, "be a number of seconds above 0, at most 3600, or be unset for no film"},
    {"film-size", true, "WORDSNAKE_FILM_SIZE", setFilmSize, nullptr,
     "WIDTHxHEIGHT in pixels, each from 16 to 16384, such as 3840x2160", true,
     "be WIDTHxHEIGHT in pixels, each from 16 to 16384, or be unset for the screen's size"},
    {"film-rate", true, "WORDSNAKE_FILM_RATE", setFilmRate, nullptr,
     "a whole number of frames a second from 1 to 120", true,
     "be a whole number of frames a second from 1 to 120, or be unset for 25"},
    {"read", false, "WORDSNAKE_READ", setReading, nullptr, nullptr, false,
     "be 1 (a resting pointer reads a word, a double click grows it), or 0 or unset (none)"},
    {"motion", true, "WORDSNAKE_MOTION", setMotion, nullptr,
     "\"display\" (drawn at the display's rate) or \"step\"", true,
     "be \"display\" (drawn at the display's rate), \"step\" or unset"},
    {"root", false, nullptr, setRoot, nullptr, nullptr, false, nullptr},
    {"window-id", true, "XSCREENSAVER_WINDOW", setWindowId, nullptr,
     "the id of a window, such as 0x2c00007", true,
     "be the id of a window, such as 0x2c00007 (as xscreensaver sets it), or be unset"},
    {nullptr, true, "WORDSNAKE_FRAMES", setLastFrame, nullptr, nullptr, false,
     "be a whole number of frames, or be unset"},
};
// Taken from the table, so the arrays in parse grow with it when a row is added.
constexpr int kRuleCount = sizeof kRules / sizeof kRules[0];

// std::strcmp can't be counted on in a constant expression, so this loop does the comparison for
// the static_assert. It stops at the first difference or at the end of `a`: "geo" against
// "geometry" compares '\0' with 'm' and gives false.
constexpr bool sameText(const char* a, const char* b) {
    while (*a != '\0' && *a == *b) {
        a++;
        b++;
    }
    return *a == *b;
}

// The rules that the others' checks name.
constexpr int kRegrow = 1, kWander = 2, kGeometry = 5, kMonitor = 6, kPosterScale = 7;
// Stops the build when a row added or moved shifts one of the named rules; the constants then need
// their new positions.
static_assert(sameText(kRules[kRegrow].option, "regrow") &&
                  sameText(kRules[kWander].option, "wander") &&
                  sameText(kRules[kGeometry].option, "geometry") &&
                  sameText(kRules[kMonitor].option, "monitor") &&
                  sameText(kRules[kPosterScale].option, "poster-scale"),
              "the rules' order");
// A screensaver hack's installation mode, unless its settings say otherwise:
// a new tree two minutes after each is complete, as the service has it.
constexpr double kSaverRegrowMinutes = 2;
// These two share the code space with the positions in the table and with getopt's ':' and '?', so
// they lie far above both.
constexpr int kHelp = 1000;
constexpr int kVersion = 1001;

// A refused value is shown only when it is short and printable: it may hold
// anything, control characters included.
bool showable(const char* value) {
    const size_t length = std::strlen(value);
    if (length > 40) return false;
    for (size_t i = 0; i < length; i++) {
        const unsigned char c = static_cast<unsigned char>(value[i]);
        // Bytes from 0x80 up are refused as well, so a value with accented letters is not echoed
        // either. An empty value counts as showable.
        if (c < 0x20 || c >= 0x7f) return false;
    }
    return true;
}

// The first member of an Outcome tells the caller whether to go on, the second is the exit status
// if not; 2 marks a mistake in the command line.
Settings::Outcome usageError(FILE* err, const std::string& what) {
    std::fprintf(err, "wordsnake: %s\nTry 'wordsnake --help' for more information.\n",
                 what.c_str());
    return {false, 2};
}

std::vector<option> longOptions() {
    std::vector<option> options;
    for (int i = 0; i < kRuleCount; i++) {
        // Rows with a variable alone have no name to offer getopt; skipping them leaves gaps in
        // the list but not in the codes, because i is the position in kRules and not in this list.
        if (kRules[i].option == nullptr) continue;
        const int argument = kRules[i].maybeValue   ? optional_argument
                             : kRules[i].takesValue ? required_argument
                                                    : no_argument;
        // With a null flag pointer getopt_long returns the last member, here the rule's position.
        // The name points at a string literal, so it outlives this function.
        options.push_back({kRules[i].option, argument, nullptr, i});
    }
    options.push_back({"help", no_argument, nullptr, kHelp});
    options.push_back({"version", no_argument, nullptr, kVersion});
    // getopt_long finds the end of the list by this entry of zeros.
    options.push_back({nullptr, 0, nullptr, 0});
    return options;
}

// Whether the rule of the long option text ("--name" or "--name=value")
// takes its value from the next argument.
bool valueFollows(const char* text) {
    // A value after '=' is already part of this argument, so nothing follows.
    if (std::strncmp(text, "--", 2) != 0 || std::strchr(text, '=') != nullptr) return false;
    for (const Rule& rule : kRules) {
        // A value that may be left out is only ever joined by '=', so --kiosk never claims the
        // argument after it.
        if (rule.option != nullptr && rule.takesValue && !rule.maybeValue &&
            std::strcmp(text + 2, rule.option) == 0)
            return true;
    }
    return false;
}

// The command line with xscreensaver's spelling of its hacks' options, one
// dash (-root, -window-id ID), read as the long options; a value of another
// option, and anything after "--", stays as it was.
std::vector<char*> saverSpelling(int argc, char** argv) {
    // Static, because the returned list points at them after the call, and arrays instead of
    // literals, because getopt wants plain char pointers.
    static char root[] = "--root";
    static char windowId[] = "--window-id";
    // A copy of the pointers: the rewriting here and getopt's reordering then leave the caller's
    // argv alone. The null added after them ends the list as argv itself is ended.
    std::vector<char*> words(argv, argv + argc);
    words.push_back(nullptr);
    for (int i = 1; i < argc; i++) {
        if (std::strcmp(words[i], "--") == 0) break;
        if (std::strcmp(words[i], "-root") == 0) words[i] = root;
        if (std::strcmp(words[i], "-window-id") == 0) words[i] = windowId;
        // Steps over the value, so in "--start -root" the second word stays a value and is not
        // made into --root. The test comes after the rewriting so that -window-id, now
        // --window-id, has its ID stepped over too.
        if (valueFollows(words[i])) i++;
    }
    return words;
}

// The option as the user wrote it, without a value, for "needs a value".
std::string optionText(char** argv, int index) {
    std::string text = argv[index];
    const size_t equals = text.find('=');
    // "--start=word" gives "--start", so a message never repeats the value.
    return equals == std::string::npos ? text : text.substr(0, equals);
}

} // namespace

// Can serve as the env of parse: it gives null for a variable that isn't set, which parse skips.
// The text belongs to the environment and is not to be freed.
const char* Settings::processEnvironment(const char* name) {
    return std::getenv(name);
}

std::string Settings::version() {
    return std::string("wordsnake ") + WS_VERSION;
}

// Returns {true, 0} when the program may start, otherwise the exit status to end with: 0 after
// --help or --version, 2 for the command line, 1 for a variable. Nothing is written to settings
// until the whole command line has been read, so a mistake in its syntax leaves them as they were.
Settings::Outcome Settings::parse(int argc, char** argv, const Environment& env, Settings& settings,
                                  FILE* out, FILE* err) {
    const std::vector<option> options = longOptions();
    std::vector<char*> spelled = saverSpelling(argc, argv);
    argv = spelled.data();
    // The text for each rule, or null when its option wasn't given. An option given twice
    // overwrites its entry, so the last one counts.
    const char* given[kRuleCount] = {};
    bool decided[kRuleCount] = {}; // by the command line or a variable with a value
    // What a bare switch stands for, as text, so that it passes through the same setter as its
    // variable would.
    static char on[] = "1";
    static char smooth[] = "smooth";
    // getopt keeps its place in globals: start afresh, and say nothing of
    // its own.
    optind = 0;
    opterr = 0;
    for (;;) {
        // The argument this round starts at, for naming an unknown option below. The 0 set above
        // only asks getopt to start afresh; the first argument is number 1.
        const int before = optind == 0 ? 1 : optind;
        // The ":" names no short options, and as the leading character it makes getopt answer ':'
        // for a missing value, which would otherwise come back as '?' like an unknown option.
        const int code = getopt_long(argc, argv, ":", options.data(), nullptr);
        if (code == -1) break;
        if (code == kHelp) {
            std::fputs(usage().c_str(), out);
            return {false, 0};
        }
        if (code == kVersion) {
            std::fprintf(out, "%s\n", version().c_str());
            return {false, 0};
        }
        if (code == ':')
            return usageError(err, "option '" + optionText(argv, optind - 1) + "' needs a value");
        if (code == '?') {
            // For "--bogus" getopt has moved past the argument, so it is the one before optind. In
            // a cluster such as "-xy" it stays on the argument until the last letter, and the
            // place noted before the call is the right one.
            const int at = optind > before ? optind - 1 : before;
            const char* given = argv[at < argc ? at : argc - 1];
            return usageError(err, std::string("unknown option '") +
                                       (showable(given) ? given : "...") + "'");
        }
        // Only positions in the table are left at this point; the codes for help, version and
        // getopt's two complaints have all returned.
        const Rule& rule = kRules[code];
        // A switch's value, when given, is never its plain "on": --kiosk=1
        // is refused as an empty value is.
        if (rule.maybeValue)
            given[code] = optarg == nullptr ? on : std::strcmp(optarg, "1") == 0 ? "" : optarg;
        else
            given[code] = !rule.takesValue ? (rule.set == setText ? smooth : on) : optarg;
    }
    // getopt normally moves arguments that are no options to the end, so a stray word is found
    // here even if options came after it.
    if (optind < argc)
        return usageError(err, std::string("unexpected argument '") +
                                   (showable(argv[optind]) ? argv[optind] : "...") + "'");
    if (given[kMonitor] != nullptr && given[kGeometry] != nullptr)
        return usageError(err, "--geometry and --monitor both name a part of the screen: give one "
                               "of them");

    // Rows are applied in the table's order, whatever order the options were typed in, so the
    // first refusal reported follows the table.
    for (int i = 0; i < kRuleCount; i++) {
        const Rule& rule = kRules[i];
        if (given[i] != nullptr) {
            const Setter set = rule.setOption ? rule.setOption : rule.set;
            // An empty value on the command line is a mistake, never "unset".
            decided[i] = true;
            // The empty text is refused before the setter runs, since many setters would take it
            // as "unset" and succeed.
            if (*given[i] != '\0' && set(settings, given[i])) continue;
            std::string what = std::string("--") + rule.option + " needs " + rule.needs;
            if (rule.echo && showable(given[i])) what += std::string(", not '") + given[i] + "'";
            return usageError(err, what);
        }
        // An option of the pair that names a part of the screen wins over
        // the other's variable.
        if ((i == kGeometry && given[kMonitor]) || (i == kMonitor && given[kGeometry])) continue;
        // The variable is looked up only when the option wasn't given, so a malformed variable
        // does no harm next to a good option.
        const char* value = rule.variable ? env(rule.variable) : nullptr;
        if (value == nullptr) continue;
        // An empty variable leaves the setting undecided: on a screensaver window
        // WORDSNAKE_WANDER=0 keeps wandering off, while WORDSNAKE_WANDER= lets the default turn it
        // on.
        decided[i] = *value != '\0';
        if (!rule.set(settings, value)) {
            // The value itself is not echoed: it may hold control characters.
            std::fprintf(err, "%s must %s\n", rule.variable, rule.must);
            return {false, 1};
        }
    }
    // Only the two variables together can lead here: both options were refused above, and one
    // option makes the loop skip the other's variable.
    if (settings.hasArea && settings.monitor >= 0) {
        std::fprintf(err, "WORDSNAKE_GEOMETRY and WORDSNAKE_MONITOR both name a part of the "
                          "screen: set one of them\n");
        return {false, 1};
    }
    // Has to come after the loop, when the rows that ask for such a window and those that set
    // these two values have been applied. 0 is enough to show that no regrow time is set, but
    // false is both wander's default and a possible choice, hence the look at decided.
    if (settings.saverWindow()) {
        if (settings.regrowMinutes == 0) settings.regrowMinutes = kSaverRegrowMinutes;
        if (!decided[kWander]) settings.wander = true;
    }
    // The option is named whenever it was given, since its variable was then never read.
    if (settings.hasArea)
        settings.areaSource = given[kGeometry] ? "--geometry" : "WORDSNAKE_GEOMETRY";
    // 0 means that no scale was given, which setPosterScale can't store itself because it refuses
    // numbers below 1.
    if (settings.posterScale > 0)
        settings.posterScaleSource = given[kPosterScale] ? "--poster-scale" : "WORDSNAKE_POSTER";
    return {true, 0};
}

// The text is one raw string, printed by --help just as it stands, line breaks included. Nothing
// ties it to kRules: a changed option, variable, limit or default, such as kSaverRegrowMinutes in
// the entry for --root, has to be changed here by hand as well.
std::string Settings::usage() {
    return R"(Usage: wordsnake [OPTION]...
Shows a dictionary as a ring of words that divide into rings of their own
definitions, full screen. It reads index.def, data.def and the font
SCALS___.PFB from the working directory (or --data), and writes grabs,
posters and films there.

Options (each also read from its variable when the option is not given):
  --start WORD        grows the tree from the definition of WORD, not of
                      "Definition" (WORDSNAKE_START)
  --regrow MINUTES    installation mode: once the tree has been complete
                      for MINUTES, it fades and a new one grows
                      (WORDSNAKE_REGROW; such as 30, or 0.5)
  --wander            with --regrow: each new tree grows from a word of the
                      last one (WORDSNAKE_WANDER=1)
  --smooth            smooth text: small words grey out evenly instead of
                      sparkling (WORDSNAKE_TEXT=smooth)
  --kiosk             kiosk mode, for a screen in a public place: keys and
                      buttons do nothing, Ctrl+Alt+Shift+Q, SIGTERM or
                      SIGINT end it, and the screen is kept awake
                      (WORDSNAKE_KIOSK=1)
  --read              reading the words: a pointer resting on a word shows
                      it large with its definition, a double click grows
                      it (WORDSNAKE_READ=1)
  --kiosk=read        kiosk mode for a touch screen: keys do nothing, but
                      resting on a word reads it and a double tap grows
                      it (WORDSNAKE_KIOSK=read)
  --geometry WxH+X+Y  fills only that part of the screen, in screen pixels,
                      such as 1920x1080+1920+0 (WORDSNAKE_GEOMETRY)
  --monitor N         fills only monitor N, numbered as xrandr
                      --listmonitors numbers them from 0; beyond the
                      monitors present, the first (WORDSNAKE_MONITOR)
  --poster-scale N    a poster (p) is N times the window's size; 4 unless
                      given (WORDSNAKE_POSTER)
  --seed N            a fixed seed for the random numbers: the same words
                      divide at the same steps (WORDSNAKE_SEED)
  --data DIR          reads the dictionary files and the font from DIR
                      (WORDSNAKE_DATA_DIR, an absolute path)
  --output DIR        writes grabs, posters and films into DIR, made when
                      the first is written (WORDSNAKE_OUTPUT)
  --film SECONDS      renders a film of the first SECONDS of the tree's
                      life, frame by frame off screen, into the next free
                      film-NNNN.mp4 (made by ffmpeg), and ends; the view
                      drifts through the tree as in installation mode
                      (WORDSNAKE_FILM)
  --film-size WxH     the film's size in pixels, the screen's unless given
                      (WORDSNAKE_FILM_SIZE)
  --film-rate N       the film's frames a second, 25 unless given
                      (WORDSNAKE_FILM_RATE)
  --motion MODE       display: the picture moves at the display's rate,
                      each frame drawn at its moment between the tree's
                      steps; step (the default): one picture a step, 25 a
                      second (WORDSNAKE_MOTION)
  --stats             prints at exit one line of figures: the frames drawn
                      and the tree's steps, each a second (WORDSNAKE_STATS=1)
  --root, -root       an xscreensaver hack: draws on the root window, or
                      into the window of XSCREENSAVER_WINDOW when it is
                      set; no key or button does anything, SIGTERM ends
                      it, and --regrow 2 --wander hold unless set
  --window-id ID      the same, drawn into the window ID, such as
                      0x2c00007 (XSCREENSAVER_WINDOW); also -window-id
  --frame-file FILE   rewrites FILE with the number of frames drawn after
                      each frame, for tests (WORDSNAKE_FRAME_FILE)
  --frame-words       with --frame-file: after the count, a line for each
                      word drawn (WORDSNAKE_FRAME_WORDS=1)
  --frame-middle      with --frame-file: then a line with the window point
                      where the tree's middle shows (WORDSNAKE_FRAME_MIDDLE=1)
  --help              prints this text and ends
  --version           prints the version and ends

Keys and mouse:
  mouse movement     turns and shifts the scene (move it to bring the first
                     ring into view)
  pointer resting    with --read, over a word for a moment: shows the word
                     large with its definition, until the pointer moves on
  double click       with --read, on a word: it grows its ring of words at
                     once, if it may (the word read, if one is)
  drag               with --read: shifts and turns the scene, which follows the
                     hand; the pointer, shown, only points
  arrow keys         with --read: read the nearest word that way; Enter grows
                     it, Escape ends the reading
  left button held   zooms in
  right button held  zooms out
  g                  saves the window as the next free screen-NNNN.tif
  p                  saves a poster of the moment, 4 times the window's size
                     (--poster-scale), as the next free poster-NNNN.tif
  v                  starts a film of the window into the next free
                     screen-NNNN.mp4 (made by ffmpeg); v again ends it
  F1                 switches between full screen and a window
  Escape             ends the program
In kiosk mode no key or button does anything (with --kiosk=read, resting on
a word and a double click still read and grow words; nothing zooms);
Ctrl+Alt+Shift+Q, SIGTERM or SIGINT end the program.

Until the pointer first moves the scene is drawn as if it stood near the
lower-left corner. In installation mode (--regrow) nobody needs to be at
the mouse: the view starts on the first ring in the middle of the screen
and drifts slowly through the tree while the pointer rests, and each new
tree starts in the middle again. Choose a regrow time as long as a visitor
should look at a finished tree: a WordNet tree takes one to two minutes to
grow, so --regrow 2 shows about one tree every four minutes.
For a screen with no window manager (X started for this alone), start it
with xinit or a service of your own: the window covers the whole screen
(or the monitor chosen) from its top-left corner.

Exit status: 0 when ended by Escape, in kiosk mode as asked, or as a
screensaver hack by SIGTERM or its window's end, 1 when the
files it needs cannot be read or a variable's value is refused, 2 for a
mistake in the command line.
)";
}
