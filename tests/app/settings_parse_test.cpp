// The command line and the environment, read into one settings value: what
// each option and variable sets, which wins, and every refusal with its
// status and message.
#include "Settings.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Everything one parse leaves behind: the settings it filled in, whether to run or which status to
// end with, and the text written to each stream. Tests compare these values instead of starting
// the program.
struct Parsed {
    Settings settings;
    Settings::Outcome outcome;
    std::string out;
    std::string err;
};

// Takes over the file: it is read from its start and then closed, so the caller must not use it
// again. The rewind is needed because parse has just written to the same stream, leaving its
// position at the end.
std::string contents(FILE* file) {
    std::rewind(file);
    std::string text;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        text.append(buffer, n);
    std::fclose(file);
    return text;
}

// Runs Settings::parse as main would, but with a made-up environment and with temporary files for
// the two output streams. The arguments are taken by value because the program name is put in
// front and argv needs pointers to writable characters.
Parsed parse(std::vector<std::string> args, const std::map<std::string, std::string>& env = {}) {
    args.insert(args.begin(), "wordsnake");
    // The pointers are gathered only after the insert above. Anything that grows or reorders args
    // later would move the strings and leave argv pointing at freed memory.
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(&arg[0]);
    // As in main, argv ends with a null pointer that the count leaves out: for "--seed" "0" the
    // count is 3 and argv holds four entries.
    argv.push_back(nullptr);
    Parsed parsed;
    FILE* out = std::tmpfile();
    FILE* err = std::tmpfile();
    // The lookup gives null for a name the map lacks and a pointer to an empty string for one set
    // to "", so parse can tell unset from empty. The pointers belong to env, which outlives the
    // call.
    parsed.outcome = Settings::parse(
        static_cast<int>(args.size()), argv.data(),
        [&env](const char* name) -> const char* {
            const auto found = env.find(name);
            return found == env.end() ? nullptr : found->second.c_str();
        },
        parsed.settings, out, err);
    // Read only once parse has returned, when all its text is written; each call also closes its
    // file.
    parsed.out = contents(out);
    parsed.err = contents(err);
    return parsed;
}

// The second line of every usage error, compared letter for letter. The refusals of bad variables
// come without it.
const char* const kTry = "Try 'wordsnake --help' for more information.\n";

TEST(SettingsParse, NothingGivenIsThePlainProgram) {
    const Parsed p = parse({});
    EXPECT_TRUE(p.outcome.run);
    EXPECT_EQ(p.settings.startWord, "Definition");
    EXPECT_EQ(p.settings.regrowMinutes, 0);
    EXPECT_FALSE(p.settings.wander || p.settings.kiosk || p.settings.kioskReading ||
                 p.settings.hasArea || p.settings.hasSeed);
    EXPECT_EQ(p.settings.textLook, TextLook::Plain);
    // Unset values lie outside what a user may ask for. Monitors count from 0, so none is -1,
    // while poster scales start at 1 and regrowing needs more than 0 minutes, so 0 means off for
    // both.
    EXPECT_EQ(p.settings.monitor, -1);
    EXPECT_EQ(p.settings.posterScale, 0);
    EXPECT_EQ(p.settings.dataDir, "");
    // Joining the two streams checks in one go that neither got any text.
    EXPECT_EQ(p.err + p.out, "");
}

// Each option, in both of getopt's spellings where it takes a value, and
// each variable, set the same field.
TEST(SettingsParse, EachOptionAndEachVariableSetsItsField) {
    // Each row gives one setting in three ways, with one check for all of them. An option without
    // a value repeats itself in both spellings, and so does "--kiosk=read", whose optional value
    // has to be joined on. The data folder row also shows that a trailing slash is dropped:
    // "/srv/words/" is kept as "/srv/words".
    const struct {
        std::vector<std::string> option;
        std::vector<std::string> optionJoined;
        std::pair<std::string, std::string> variable;
        bool (*check)(const Settings&);
    } cases[] = {
        {{"--start", "cynic's"},
         {"--start=cynic's"},
         {"WORDSNAKE_START", "cynic's"},
         [](const Settings& s) { return s.startWord == "cynic's"; }},
        {{"--regrow", "2.5"},
         {"--regrow=2.5"},
         {"WORDSNAKE_REGROW", "2.5"},
         [](const Settings& s) { return s.regrowMinutes == 2.5; }},
        {{"--wander"},
         {"--wander"},
         {"WORDSNAKE_WANDER", "1"},
         [](const Settings& s) { return s.wander; }},
        {{"--smooth"},
         {"--smooth"},
         {"WORDSNAKE_TEXT", "smooth"},
         [](const Settings& s) { return s.textLook == TextLook::Smooth; }},
        {{"--kiosk"},
         {"--kiosk"},
         {"WORDSNAKE_KIOSK", "1"},
         [](const Settings& s) { return s.kiosk && !s.kioskReading; }},
        {{"--kiosk=read"},
         {"--kiosk=read"},
         {"WORDSNAKE_KIOSK", "read"},
         [](const Settings& s) { return s.kiosk && s.kioskReading; }},
        {{"--geometry", "512x768+512+0"},
         {"--geometry=512x768+512+0"},
         {"WORDSNAKE_GEOMETRY", "512x768+512+0"},
         [](const Settings& s) {
             // The option is written size first, but the area is kept place first: x, y, width,
             // height. So 512x768+512+0 becomes 512, 0, 512, 768.
             return s.hasArea && s.area[0] == 512 && s.area[1] == 0 && s.area[2] == 512 &&
                    s.area[3] == 768;
         }},
        {{"--monitor", "1"},
         {"--monitor=1"},
         {"WORDSNAKE_MONITOR", "1"},
         [](const Settings& s) { return s.monitor == 1; }},
        {{"--poster-scale", "2"},
         {"--poster-scale=2"},
         {"WORDSNAKE_POSTER", "2"},
         [](const Settings& s) { return s.posterScale == 2; }},
        {{"--seed", "4294967295"},
         {"--seed=4294967295"},
         {"WORDSNAKE_SEED", "4294967295"},
         [](const Settings& s) { return s.hasSeed && s.seed == 4294967295u; }},
        {{"--data", "/srv/words/"},
         {"--data=/srv/words/"},
         {"WORDSNAKE_DATA_DIR", "/srv/words/"},
         [](const Settings& s) { return s.dataDir == "/srv/words"; }},
        {{"--output", "/srv/pictures"},
         {"--output=/srv/pictures"},
         {"WORDSNAKE_OUTPUT", "/srv/pictures"},
         [](const Settings& s) { return s.output == "/srv/pictures"; }},
        {{"--motion", "display"},
         {"--motion=display"},
         {"WORDSNAKE_MOTION", "display"},
         [](const Settings& s) { return s.displayMotion; }},
        {{"--motion", "step"},
         {"--motion=step"},
         {"WORDSNAKE_MOTION", "step"},
         [](const Settings& s) { return !s.displayMotion; }},
        {{"--read"},
         {"--read"},
         {"WORDSNAKE_READ", "1"},
         [](const Settings& s) { return s.reading && !s.kiosk; }},
        {{"--stats"},
         {"--stats"},
         {"WORDSNAKE_STATS", "1"},
         [](const Settings& s) { return s.stats; }},
        {{"--frame-file", "/tmp/f"},
         {"--frame-file=/tmp/f"},
         {"WORDSNAKE_FRAME_FILE", "/tmp/f"},
         [](const Settings& s) { return s.frameFile == "/tmp/f"; }},
        {{"--frame-words"},
         {"--frame-words"},
         {"WORDSNAKE_FRAME_WORDS", "1"},
         [](const Settings& s) { return s.frameWords; }},
        {{"--frame-middle"},
         {"--frame-middle"},
         {"WORDSNAKE_FRAME_MIDDLE", "1"},
         [](const Settings& s) { return s.frameMiddle && !s.frameWords; }},
    };
    for (const auto& c : cases) {
        const std::string name = c.variable.first;
        // Three separate parses, each with only one source given: the spaced option, the joined
        // option, then the variable with no arguments. A row thus can't pass because another
        // spelling set the field.
        for (const Parsed& p : {parse(c.option), parse(c.optionJoined), parse({}, {c.variable})}) {
            EXPECT_TRUE(p.outcome.run) << name << ": " << p.err;
            EXPECT_TRUE(c.check(p.settings)) << name;
        }
    }
}

TEST(SettingsParse, AnOptionWinsOverItsVariable) {
    // Even a variable whose value would be refused is not looked at.
    const Parsed p = parse({"--start", "cat", "--regrow", "1"},
                           {{"WORDSNAKE_START", "two words"}, {"WORDSNAKE_REGROW", "soon"}});
    // Both variables would end the run if they were read: "two words" and "soon" are refused in
    // BadVariablesAreRefusedByName.
    EXPECT_TRUE(p.outcome.run) << p.err;
    EXPECT_EQ(p.settings.startWord, "cat");
    EXPECT_EQ(p.settings.regrowMinutes, 1);
    // Of the two ways to name a part of the screen, the option's wins too.
    const Parsed q = parse({"--monitor", "0"}, {{"WORDSNAKE_GEOMETRY", "10x10+0+0"}});
    // Giving both from the same source is an error, but across sources the option silently drops
    // the variable. Hence the run goes on with monitor 0 and no area.
    EXPECT_TRUE(q.outcome.run) << q.err;
    EXPECT_EQ(q.settings.monitor, 0);
    EXPECT_FALSE(q.settings.hasArea);
}

// Not every variable belongs in this list: WORDSNAKE_START and WORDSNAKE_POSTER are refused when
// empty, as BadVariablesAreRefusedByName shows. The kiosk row uses "0", which also means off.
TEST(SettingsParse, EmptyVariablesAreAsGoodAsUnset) {
    const Parsed p = parse({}, {{"WORDSNAKE_REGROW", ""},
                                {"WORDSNAKE_WANDER", ""},
                                {"WORDSNAKE_TEXT", ""},
                                {"WORDSNAKE_KIOSK", "0"},
                                {"WORDSNAKE_GEOMETRY", ""},
                                {"WORDSNAKE_SEED", ""},
                                {"WORDSNAKE_DATA_DIR", ""}});
    EXPECT_TRUE(p.outcome.run) << p.err;
    EXPECT_FALSE(p.settings.hasArea || p.settings.hasSeed || p.settings.kiosk);
    EXPECT_EQ(p.settings.dataDir, "");
}

TEST(SettingsParse, ARelativeDataFolderOnTheCommandLineIsTakenFromHere) {
    char here[4096];
    // The buffer holds no usable text if getcwd fails, so the test has to stop before building the
    // expected path from it.
    ASSERT_NE(getcwd(here, sizeof here), nullptr);
    const Parsed p = parse({"--data", "run/words"});
    EXPECT_TRUE(p.outcome.run) << p.err;
    // Only the option is completed from the working directory. The same kind of relative name in
    // WORDSNAKE_DATA_DIR is refused.
    EXPECT_EQ(p.settings.dataDir, std::string(here) + "/run/words");
}

TEST(SettingsParse, HelpAndVersionAnswerOnStandardOutput) {
    // A valid option comes first, to show that asking for help still ends the run, with status 0
    // as it is no mistake.
    const Parsed help = parse({"--start", "cat", "--help"});
    EXPECT_FALSE(help.outcome.run);
    EXPECT_EQ(help.outcome.status, 0);
    // Searching backwards from position 0 can only match at the very start, so this is a test for
    // how the text begins: 0 on a match, npos otherwise.
    EXPECT_EQ(help.out.rfind("Usage: wordsnake [OPTION]...\n", 0), 0u);
    // The two spaces put before each name look for its entry in the indented list, so a mention
    // after a single space in running text doesn't count. A new option needs adding here to be
    // covered.
    for (const char* option :
         {"--start",       "--regrow",       "--wander",       "--smooth",    "--kiosk",
          "--geometry",    "--monitor",      "--poster-scale", "--seed",      "--data",
          "--output",      "--read",         "--motion",       "--stats",     "--frame-file",
          "--frame-words", "--frame-middle", "--root",         "--window-id", "--help",
          "--version"})
        EXPECT_NE(help.out.find(std::string("  ") + option), std::string::npos) << option;
    const Parsed version = parse({"--version"});
    EXPECT_FALSE(version.outcome.run);
    EXPECT_EQ(version.outcome.status, 0);
    EXPECT_EQ(version.out.rfind("wordsnake ", 0), 0u);
    EXPECT_EQ(version.out.back(), '\n');
    EXPECT_EQ(help.err + version.err, "");
}

// A mistake on the command line: one line, a pointer at --help, status 2.
TEST(SettingsParse, UsageErrorsSayOneLineAndPointAtHelp) {
    // The lines leave out the "wordsnake: " in front and the pointer at --help, which the loop
    // adds. Several rows sit just past a limit: 98 letters where 97 are allowed, and 4294967296
    // where the seed ends at 4294967295. In "--kiosk" "read" the value stands apart, so it is
    // taken as a stray argument rather than as the kiosk's value.
    const struct {
        std::vector<std::string> args;
        const char* line;
    } cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"-x"}, "unknown option '-x'"},
        {{"--kiosk="}, "--kiosk needs no value, or \"read\""},
        {{"--kiosk=0"}, "--kiosk needs no value, or \"read\""},
        {{"--kiosk=1"}, "--kiosk needs no value, or \"read\""},
        {{"--kiosk=reading"}, "--kiosk needs no value, or \"read\""},
        {{"--kiosk", "read"}, "unexpected argument 'read'"},
        {{"--regrow="}, "--regrow needs a positive number of minutes, not ''"},
        {{"--monitor="}, "--monitor needs the number of a monitor (0, 1, ...), not ''"},
        {{"--output="}, "--output needs a folder for grabs, posters and films"},
        {{"extra"}, "unexpected argument 'extra'"},
        {{"--start"}, "option '--start' needs a value"},
        {{"--start="},
         "--start needs one word of letters of at most 97 bytes, without spaces, control "
         "characters or symbols"},
        {{"--start", "two words"},
         "--start needs one word of letters of at most 97 bytes, without spaces, "
         "control characters or symbols"},
        {{"--start", "\xF0\x9F\x90\x8D"},
         "--start needs one word of letters of at most 97 bytes, without spaces, "
         "control characters or symbols"},
        {{"--start", std::string(98, 'w')},
         "--start needs one word of letters of at most 97 bytes, without "
         "spaces, control characters or symbols"},
        {{"--regrow", "0"}, "--regrow needs a positive number of minutes, not '0'"},
        {{"--regrow", "1e3"}, "--regrow needs a positive number of minutes, not '1e3'"},
        {{"--geometry", "1024x768"},
         "--geometry needs WIDTHxHEIGHT+X+Y in screen pixels, such as "
         "1920x1080+1920+0, not '1024x768'"},
        {{"--monitor", "one"}, "--monitor needs the number of a monitor (0, 1, ...), not 'one'"},
        {{"--monitor", "-1"}, "--monitor needs the number of a monitor (0, 1, ...), not '-1'"},
        {{"--poster-scale", "0"}, "--poster-scale needs a whole number from 1 up, not '0'"},
        {{"--seed", "4294967296"},
         "--seed needs a whole number from 0 to 4294967295, not "
         "'4294967296'"},
        {{"--motion", "smooth"},
         "--motion needs \"display\" (drawn at the display's rate) or \"step\", not 'smooth'"},
        {{"--seed", "abc"}, "--seed needs a whole number from 0 to 4294967295, not 'abc'"},
        {{"--data", ""}, "--data needs a folder that holds index.def, data.def and SCALS___.PFB"},
        {{"--geometry", "10x10+0+0", "--monitor", "1"},
         "--geometry and --monitor both name a part of the screen: give one of them"},
        // A value with control characters is never echoed.
        {{"--regrow", "\x1b[2J"}, "--regrow needs a positive number of minutes"},
    };
    for (const auto& c : cases) {
        const Parsed p = parse(c.args);
        EXPECT_FALSE(p.outcome.run) << c.line;
        EXPECT_EQ(p.outcome.status, 2) << c.line;
        // The whole text is compared, so any rewording of a refusal, even its punctuation, has to
        // be made in the table too.
        EXPECT_EQ(p.err, std::string("wordsnake: ") + c.line + "\n" + kTry);
        EXPECT_EQ(p.out, "");
    }
}

// A bad value in a variable: its name and what it must be, status 1.
TEST(SettingsParse, BadVariablesAreRefusedByName) {
    // A message here is only the beginning of what is expected, so rows for the same variable can
    // be cut short after the first. The long folder is a slash and 4000 letters, 4001 bytes in
    // all, one over the limit.
    const struct {
        const char* name;
        std::string value;
        const char* message;
    } cases[] = {
        {"WORDSNAKE_START", "two words",
         "WORDSNAKE_START must be one word of letters of at most 97 bytes, without spaces, "
         "control characters or symbols, or be unset to start from \"Definition\""},
        {"WORDSNAKE_START", "", "WORDSNAKE_START must be one word"},
        {"WORDSNAKE_REGROW", "soon", "WORDSNAKE_REGROW must be a number of minutes above 0"},
        {"WORDSNAKE_REGROW", "-3", "WORDSNAKE_REGROW must be a number of minutes above 0"},
        {"WORDSNAKE_WANDER", "yes",
         "WORDSNAKE_WANDER must be 1 (each new tree grows from a word of the last) or 0"},
        {"WORDSNAKE_WANDER", " 1", "WORDSNAKE_WANDER must be 1"},
        {"WORDSNAKE_TEXT", "sharp", "WORDSNAKE_TEXT must be \"smooth\", \"plain\" or unset"},
        {"WORDSNAKE_KIOSK", "yes",
         "WORDSNAKE_KIOSK must be 1 (kiosk mode), \"read\" (kiosk mode in which the words can be "
         "read and grown), or 0 or unset (none)"},
        {"WORDSNAKE_GEOMETRY", "1024x768",
         "WORDSNAKE_GEOMETRY must be WIDTHxHEIGHT+X+Y in screen pixels, such as "
         "1920x1080+1920+0, or be unset for the whole screen"},
        {"WORDSNAKE_MONITOR", "first", "WORDSNAKE_MONITOR must be the number of a monitor"},
        {"WORDSNAKE_POSTER", "0", "WORDSNAKE_POSTER must be a whole number from 1 up"},
        {"WORDSNAKE_POSTER", "", "WORDSNAKE_POSTER must be a whole number from 1 up"},
        {"WORDSNAKE_MOTION", "Display",
         "WORDSNAKE_MOTION must be \"display\" (drawn at the display's rate), \"step\" or unset"},
        {"WORDSNAKE_SEED", "abc", "WORDSNAKE_SEED must be a whole number from 0 to 4294967295"},
        {"WORDSNAKE_SEED", "-1", "WORDSNAKE_SEED must be a whole number from 0 to 4294967295"},
        {"WORDSNAKE_DATA_DIR", "words",
         "WORDSNAKE_DATA_DIR must name a folder by its absolute path (at most 4000 bytes, no "
         "control characters), or be unset to read the data files from the working directory"},
        {"WORDSNAKE_DATA_DIR", "/a\nb", "WORDSNAKE_DATA_DIR must name a folder"},
        {"WORDSNAKE_DATA_DIR", "/" + std::string(4000, 'a'),
         "WORDSNAKE_DATA_DIR must name a folder"},
        {"WORDSNAKE_FRAMES", "many", "WORDSNAKE_FRAMES must be a whole number of frames"},
    };
    for (const auto& c : cases) {
        // The variable is given alone, without arguments, so the refusal can only come from it.
        const Parsed p = parse({}, {{c.name, c.value}});
        EXPECT_FALSE(p.outcome.run) << c.name << "=" << c.value;
        EXPECT_EQ(p.outcome.status, 1) << c.name << "=" << c.value;
        EXPECT_EQ(p.err.rfind(c.message, 0), 0u) << p.err;
        // The first line break must be the last character, which makes the message exactly one
        // line.
        EXPECT_EQ(p.err.find('\n'), p.err.size() - 1) << p.err;
        // The value itself is never echoed: it may hold anything.
        if (c.value.size() > 2) {
            // Values of one or two bytes are left out because they may occur in the message by
            // chance, as "0" does, and an empty one is found in any text. A new row needs a value
            // its message doesn't contain: "Display" passes only because the message writes it
            // with a small d.
            EXPECT_EQ(p.err.find(c.value), std::string::npos) << p.err;
        }
    }
    // Each value is fine by itself; only the pair is refused. The status is 1, where the same
    // clash between two options gives 2.
    const Parsed both =
        parse({}, {{"WORDSNAKE_GEOMETRY", "10x10+0+0"}, {"WORDSNAKE_MONITOR", "1"}});
    EXPECT_EQ(both.outcome.status, 1);
    EXPECT_EQ(both.err, "WORDSNAKE_GEOMETRY and WORDSNAKE_MONITOR both name a part of the "
                        "screen: set one of them\n");
}

// The longest start word and data folder pass; one byte more does not.
TEST(SettingsParse, LimitsAreInclusive) {
    // The partner of this row is the 98-letter word in UsageErrorsSayOneLineAndPointAtHelp; change
    // both together if the limit moves.
    EXPECT_TRUE(parse({"--start", std::string(97, 'w')}).outcome.run);
    // The slash counts too: 1 + 3999 is the 4000 bytes allowed.
    EXPECT_TRUE(parse({}, {{"WORDSNAKE_DATA_DIR", "/" + std::string(3999, 'a')}}).outcome.run);
    // The lowest seed, which must count as given and not as missing or wrong. The highest,
    // 4294967295, is in the table of options.
    EXPECT_TRUE(parse({"--seed", "0"}).outcome.run);
}

// Parsing twice in one process starts afresh (getopt keeps its place in
// globals).
TEST(SettingsParse, ASecondParseStartsAfresh) {
    // The failing parse has to come first, as it leaves getopt's place beyond "--bogus". If the
    // next parse went on from index 2, it would skip "--start" and meet "cat" as a stray argument.
    EXPECT_EQ(parse({"--bogus"}).outcome.status, 2);
    const Parsed p = parse({"--start", "cat"});
    EXPECT_TRUE(p.outcome.run) << p.err;
    EXPECT_EQ(p.settings.startWord, "cat");
}

} // namespace

// An xscreensaver hack: the saver's own spelling of its options (one dash)
// and its variable name the window; the hack grows and wanders unless told
// otherwise; a value after an option that takes one is never read as the
// saver's option.
TEST(SettingsParse, AScreensaverHackDrawsIntoTheSaversWindow) {
    // Rows cover each way of naming the window and their order of precedence. 0x2c00007 and
    // 46137351 are the same id in hexadecimal and decimal, 0x1fffffff is the highest id taken, and
    // an id given as an option wins over the saver's variable. An empty variable counts as unset.
    const struct {
        std::vector<std::string> args;
        std::map<std::string, std::string> env;
        bool root;
        // 0 stands for no id given; it can't be mistaken for a real one, since 0 is refused as an
        // id below.
        unsigned long windowId;
    } cases[] = {
        {{"-root"}, {}, true, 0},
        {{"--root"}, {}, true, 0},
        {{"-window-id", "0x2c00007"}, {}, false, 0x2c00007},
        {{"--window-id", "46137351"}, {}, false, 46137351},
        {{"--window-id=0X1fffffff"}, {}, false, 0x1fffffff},
        {{"--root"}, {{"XSCREENSAVER_WINDOW", "0x600008"}}, true, 0x600008},
        {{}, {{"XSCREENSAVER_WINDOW", "0x600008"}}, false, 0x600008},
        {{"--window-id", "0x10"}, {{"XSCREENSAVER_WINDOW", "0x600008"}}, false, 0x10},
        {{"--root"}, {{"XSCREENSAVER_WINDOW", ""}}, true, 0},
    };
    for (const auto& c : cases) {
        const Parsed p = parse(c.args, c.env);
        const std::string what = c.args.empty() ? "(variable)" : c.args[0];
        // Ends the test at the first refused row, as the settings of a refused parse are not worth
        // comparing.
        ASSERT_TRUE(p.outcome.run) << what << ": " << p.err;
        EXPECT_EQ(p.settings.root, c.root) << what;
        EXPECT_EQ(p.settings.windowId, c.windowId) << what;
        // Either the root flag or an id is enough: some rows have only one of them.
        EXPECT_TRUE(p.settings.saverWindow()) << what;
        // The hack's own default, two minutes, where the plain program has 0 and never regrows by
        // itself.
        EXPECT_EQ(p.settings.regrowMinutes, 2) << what;
        EXPECT_TRUE(p.settings.wander) << what;
    }
    // What the hack's settings give wins over its defaults.
    EXPECT_EQ(parse({"--root", "--regrow", "0.5"}).settings.regrowMinutes, 0.5);
    // A variable beats the hack's defaults just as an option does, and a "0" can switch wandering
    // off again.
    EXPECT_EQ(parse({"--root"}, {{"WORDSNAKE_REGROW", "30"}}).settings.regrowMinutes, 30);
    EXPECT_FALSE(parse({"--root"}, {{"WORDSNAKE_WANDER", "0"}}).settings.wander);
    // Outside a saver's window nothing changes.
    const Parsed plain = parse({"--start", "-root"});
    // Here "-root" is used up as the value of --start, so no window is asked for and the plain
    // defaults stay.
    EXPECT_FALSE(plain.settings.saverWindow());
    EXPECT_EQ(plain.settings.regrowMinutes, 0);
    EXPECT_FALSE(plain.settings.wander);
    // The saver's spelling stays a value, and after "--" an argument.
    EXPECT_EQ(parse({"--frame-file", "-root"}).settings.frameFile, "-root");
    // After "--" nothing is read as an option, and the message repeats the argument with its
    // single dash, as it was typed.
    EXPECT_EQ(parse({"--", "-root"}).err,
              std::string("wordsnake: unexpected argument '-root'\n") + kTry);
    // Ids that X never gives, on the command line and in the variable.
    for (const char* id : {"0", "0x", "0x0", "x10", "0x20000000", "12a", "-5", "0x1 "}) {
        // Each bad id is tried both ways, since the option and the variable must agree on what an
        // id is. 0x20000000 is one above the highest id taken, and "0x1 " fails for its trailing
        // space alone. "-5" still reaches the check as a value, because an option that needs a
        // value takes the next argument even when it starts with a dash.
        const Parsed bad = parse({"--window-id", id});
        EXPECT_EQ(bad.outcome.status, 2) << id;
        EXPECT_EQ(
            bad.err.rfind("wordsnake: --window-id needs the id of a window, such as 0x2c00007", 0),
            0u)
            << bad.err;
        const Parsed variable = parse({}, {{"XSCREENSAVER_WINDOW", id}});
        EXPECT_EQ(variable.outcome.status, 1) << id;
        // The same ids give status 1 here instead of 2, and the message names the variable, not
        // the option.
        EXPECT_EQ(variable.err.rfind("XSCREENSAVER_WINDOW must be the id of a window", 0), 0u)
            << variable.err;
    }
    // The saver's one-dash spelling is reported under the two-dash name, so both spellings share
    // one message.
    EXPECT_EQ(parse({"-window-id"}).err,
              std::string("wordsnake: option '--window-id' needs a value\n") + kTry);
}
