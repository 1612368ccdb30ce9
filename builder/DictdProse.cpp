#include "DictdProse.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <vector>

namespace {

// ---- Accent codes ---------------------------------------------------------------

// Codes of a mark and a letter, and named codes, with the text they stand for.
const std::map<std::string, std::string>& accentTable() {
    static const std::map<std::string, std::string> table = {
        {"'a", "á"},     {"'e", "é"},     {"'i", "í"},    {"'o", "ó"},      {"'u", "ú"},
        {"'y", "ý"},     {"'A", "Á"},     {"'E", "É"},    {"'I", "Í"},      {"'O", "Ó"},
        {"'U", "Ú"},     {"'c", "ć"},     {"'n", "ń"},    {"'s", "ś"},      {"'z", "ź"},
        {"`a", "à"},     {"`e", "è"},     {"`i", "ì"},    {"`o", "ò"},      {"`u", "ù"},
        {"`A", "À"},     {"`E", "È"},     {"\"a", "ä"},   {"\"e", "ë"},     {"\"i", "ï"},
        {"\"o", "ö"},    {"\"u", "ü"},    {"\"y", "ÿ"},   {"\"A", "Ä"},     {"\"E", "Ë"},
        {"\"I", "Ï"},    {"\"O", "Ö"},    {"\"U", "Ü"},   {"^a", "â"},      {"^e", "ê"},
        {"^i", "î"},     {"^o", "ô"},     {"^u", "û"},    {"^A", "Â"},      {"^E", "Ê"},
        {"^O", "Ô"},     {"~a", "ã"},     {"~e", "ẽ"},    {"~i", "ĩ"},      {"~n", "ñ"},
        {"~o", "õ"},     {"~u", "ũ"},     {"~N", "Ñ"},    {"=a", "ā"},      {"=e", "ē"},
        {"=i", "ī"},     {"=o", "ō"},     {"=u", "ū"},    {"=y", "ȳ"},      {"=A", "Ā"},
        {"=E", "Ē"},     {"=I", "Ī"},     {"=O", "Ō"},    {"=U", "Ū"},      {"=ae", "ǣ"},
        {",c", "ç"},     {",C", "Ç"},     {",s", "ş"},    {"a^", "ă"},      {"e^", "ĕ"},
        {"i^", "ĭ"},     {"o^", "ŏ"},     {"u^", "ŭ"},    {"A^", "Ă"},      {"E^", "Ĕ"},
        {"I^", "Ĭ"},     {"O^", "Ŏ"},     {"U^", "Ŭ"},    {"ae", "æ"},      {"AE", "Æ"},
        {"oe", "œ"},     {"OE", "Œ"},     {"eth", "ð"},   {"ETH", "Ð"},     {"thorn", "þ"},
        {"THORN", "Þ"},  {"imac", "ī"},   {"ng", "ŋ"},    {"yogh", "ȝ"},    {"deg", "°"},
        {"sect", "§"},   {"root", "√"},   {"th", "th"},   {"asl", "a"},     {"aum", "a"},
        {"add", "a"},    {"udd", "u"},    {"oo^", "oo"},  {"=oo", "oo"},    {"pound", "£"},
        {"cent", "¢"},   {"dagger", "†"}, {"para", "¶"},  {"middot", "·"},  {"frac12", "½"},
        {"frac14", "¼"}, {"frac34", "¾"}, {"times", "×"}, {"divide", "÷"},  {"alpha", "α"},
        {"beta", "β"},   {"gamma", "γ"},  {"delta", "δ"}, {"epsilon", "ε"}, {"zeta", "ζ"},
        {"eta", "η"},    {"theta", "θ"},  {"iota", "ι"},  {"kappa", "κ"},   {"lambda", "λ"},
        {"mu", "μ"},     {"nu", "ν"},     {"xi", "ξ"},    {"omicron", "ο"}, {"pi", "π"},
        {"rho", "ρ"},    {"sigma", "σ"},  {"tau", "τ"},   {"upsilon", "υ"}, {"phi", "φ"},
        {"chi", "χ"},    {"psi", "ψ"},    {"omega", "ω"},
    };
    return table;
}

bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// ---- Lines --------------------------------------------------------------------

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

bool isBlank(const std::string& line) {
    return line.find_first_not_of(" \t") == std::string::npos;
}

size_t indentOf(const std::string& line) {
    size_t n = 0;
    for (const char c : line) {
        if (c == ' ')
            n++;
        else if (c == '\t')
            n += 8;
        else
            break;
    }
    return n;
}

// A quotation: an indented paragraph with an author after "--".
bool isQuotation(const std::vector<std::string>& lines, size_t first, size_t end) {
    if (indentOf(lines[first]) < 8) return false;
    for (size_t i = first; i < end; i++) {
        const size_t dashes = lines[i].find("--");
        if (dashes != std::string::npos && dashes + 2 < lines[i].size() &&
            isupper(static_cast<unsigned char>(lines[i][dashes + 2])))
            return true;
    }
    return false;
}

// The lines of the entry but its indented quotations; the headword line
// first.
std::vector<std::string> withoutQuotations(const std::vector<std::string>& lines) {
    std::vector<std::string> kept;
    for (size_t i = 0; i < lines.size();) {
        if (isBlank(lines[i])) {
            i++;
            continue;
        }
        size_t end = i;
        while (end < lines.size() && !isBlank(lines[end]))
            end++;
        if (kept.empty() || !isQuotation(lines, i, end)) {
            kept.insert(kept.end(), lines.begin() + i, lines.begin() + end);
        }
        i = end;
    }
    return kept;
}

// Lower-cased A to Z and the capitals of Latin-1 in UTF-8 (À to Þ).
std::string folded(const std::string& text) {
    std::string out = text;
    for (size_t i = 0; i < out.size(); i++) {
        const unsigned char c = out[i];
        if (c >= 'A' && c <= 'Z') out[i] = static_cast<char>(c + 32);
        if (c == 0xC3 && i + 1 < out.size()) {
            const unsigned char next = out[i + 1];
            if (next >= 0x80 && next <= 0x9E && next != 0x97)
                out[i + 1] = static_cast<char>(next + 32);
            i++;
        }
    }
    return out;
}

// The lines of the entry with its headword lines as one: a headword line of
// Webster's that goes on to a second unindented line with its own
// pronunciation ("Archaeobacteria \\Ar*ch[ae]\"o*bac*te\"ri*a\\, n."). A
// block of unindented names above a blank line, the headword among them
// (FOLDOC's "less than" and "<"), goes but for the headword.
std::vector<std::string> withoutHeadwords(std::vector<std::string> lines,
                                          const std::string& headword) {
    while (lines.size() > 1 && indentOf(lines[1]) == 0 && !isBlank(lines[1]) &&
           lines[0].find('\\') != std::string::npos && lines[1].find('\\') != std::string::npos) {
        lines[0] += " " + lines[1];
        lines.erase(lines.begin() + 1);
    }
    size_t names = 0;
    bool named = false;
    while (names < lines.size() && names < 40 && !isBlank(lines[names]) &&
           indentOf(lines[names]) == 0 && lines[names].find('\\') == std::string::npos) {
        named = named || folded(lines[names]) == folded(headword);
        names++;
    }
    if (names > 1 && named && names < lines.size() && isBlank(lines[names])) {
        lines.erase(lines.begin(), lines.begin() + names);
        lines.insert(lines.begin(), headword);
    }
    return lines;
}

bool startsWithNoCase(const std::string& text, size_t at, const std::string& prefix) {
    if (prefix.empty() || text.size() - at < prefix.size()) return false;
    return folded(text.substr(at, prefix.size())) == folded(prefix);
}

// What follows the headword and its pronunciations on the first line.
std::string afterHead(const std::string& line, const std::string& headword) {
    const size_t backslash = line.rfind('\\');
    size_t at = line.find_first_not_of(" \t");
    if (at == std::string::npos) return "";
    if (backslash != std::string::npos) {
        at = backslash + 1;
    } else if (startsWithNoCase(line, at, headword)) {
        const size_t after = at + headword.size();
        if (after < line.size() && isalnum(static_cast<unsigned char>(line[after]))) return line;
        at = after;
    } else {
        return line;
    }
    // A pronunciation in parentheses may follow: one word, or words with
    // accent codes or stress marks; not a label such as "(Zool.)".
    const size_t text = line.find_first_not_of(" \t,", at);
    if (text != std::string::npos && line[text] == '(') {
        const size_t close = line.find(')', text);
        if (close != std::string::npos) {
            const std::string inside = line.substr(text, close - text);
            if (inside.find_first_of(" .") == std::string::npos ||
                inside.find_first_of("[\"*`") != std::string::npos)
                at = close + 1;
        }
    }
    return line.substr(at);
}

// Removes a sense number ("1.", "(a)", "({b})") from the start of a line;
// returns the number, 0 for a letter or none.
int takeSenseMark(std::string& line, bool& found) {
    found = false;
    size_t at = line.find_first_not_of(" \t");
    if (at == std::string::npos) return 0;
    size_t digits = at;
    while (digits < line.size() && isdigit(static_cast<unsigned char>(line[digits])))
        digits++;
    size_t end = std::string::npos;
    int number = 0;
    if (digits > at && digits - at <= 3 && digits < line.size() && line[digits] == '.') {
        end = digits + 1;
        number = atoi(line.c_str() + at);
    } else if (line.compare(at, 2, "({") == 0 && line.size() > at + 4 && isLetter(line[at + 2]) &&
               line.compare(at + 3, 2, "})") == 0) {
        end = at + 5;
    } else if (line[at] == '(' && line.size() > at + 2 && isLetter(line[at + 1]) &&
               line[at + 2] == ')') {
        end = at + 3;
    }
    if (end == std::string::npos || (end < line.size() && line[end] != ' ')) return 0;
    found = true;
    line = line.substr(end);
    return number;
}

// ---- Text -----------------------------------------------------------------------

std::string replaceAccents(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); i++) {
        if (text[i] == '[') {
            const size_t close = text.find(']', i + 1);
            if (close != std::string::npos && close - i <= 8) {
                const std::string letter = DictdProse::accent(text.substr(i + 1, close - i - 1));
                if (!letter.empty()) {
                    out += letter;
                    i = close;
                    continue;
                }
            }
        }
        out += text[i];
    }
    return out;
}

// Removes what lies between open and close, nested groups included; an
// unpaired mark goes alone.
std::string withoutGroups(const std::string& text, char open, char close) {
    std::string out;
    out.reserve(text.size());
    size_t depth = 0;
    std::string pending; // text inside open groups, kept if one never closes
    for (size_t i = 0; i < text.size(); i++) {
        const char c = text[i];
        if (c == open && (open != close || depth == 0)) {
            depth++;
            continue;
        }
        if (c == close && depth > 0) {
            depth--;
            if (depth == 0) pending.clear();
            continue;
        }
        if (c == close) continue; // unpaired closing mark
        if (depth > 0)
            pending += c;
        else
            out += c;
    }
    return out + pending;
}

// Removes Webster's pronunciations between backslashes ("\\Con\"sta*ble\\"):
// up to 80 bytes without the characters of code, so that the escapes of a
// program ("printf(\"Hello\\n\");") stay.
std::string withoutPronunciationsInBackslashes(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); i++) {
        if (text[i] == '\\') {
            const size_t close = text.find('\\', i + 1);
            if (close != std::string::npos && close - i <= 80 &&
                text.find_first_of("(){};=", i) > close) {
                i = close;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

// Removes <...> tags of up to 80 bytes on one line that start with a letter
// and hold no quotes; a lone '<' stays, and so does a quoted "<" ... ">".
std::string withoutTags(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); i++) {
        if (text[i] == '<' && i + 1 < text.size() && isLetter(text[i + 1])) {
            const size_t close = text.find_first_of("<>\"", i + 1);
            if (close != std::string::npos && text[close] == '>' && close - i <= 80) {
                i = close;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

bool isUrl(std::string word) {
    if (word.size() < 5 || !strchr("hfwmngt(<\"", word[0])) return false;
    while (!word.empty() && (word[0] == '(' || word[0] == '<' || word[0] == '"'))
        word.erase(0, 1);
    for (const char* scheme : {"http://", "https://", "ftp://", "www.",
                               "mailto:", "news:", "file:/", "gopher://", "telnet://"}) {
        if (word.compare(0, strlen(scheme), scheme) == 0) return true;
    }
    return false;
}

// What stays of a word that is a URL: the closing parentheses that do not
// belong to it and the punctuation after them.
std::string closingOfUrl(const std::string& word) {
    size_t opened = 0;
    while (opened < word.size() && word[opened] == '(')
        opened++;
    size_t tail = word.size();
    while (tail > 0 && strchr(").,;:", word[tail - 1]))
        tail--;
    std::string rest;
    size_t closed = 0;
    for (size_t i = tail; i < word.size(); i++) {
        if (word[i] == ')' && closed++ < opened) continue;
        rest += word[i];
    }
    return rest;
}

// The start of the name that signs a quotation: "--Milton.", "--Jer. Taylor.",
// "--1 Cor. xi." (a lone "--" is a dash).
bool isAttribution(const std::string& word) {
    return word.size() > 2 && word[0] == '-' && word[1] == '-' &&
           (isupper(static_cast<unsigned char>(word[2])) ||
            isdigit(static_cast<unsigned char>(word[2])));
}

// Whether words[at] ends the name of an author that starts at words[start].
bool endsName(const std::vector<std::string>& words, size_t at, size_t start) {
    const std::string& word = words[at];
    if (word.back() != '.') return false;
    const size_t letters = word.size() - 1 - (at == start ? 2 : 0);
    if (letters > 3 || at + 1 >= words.size()) return true;
    const std::string& next = words[at + 1];
    const bool abbreviated = next.size() <= 4 && next.back() == '.';
    return !isupper(static_cast<unsigned char>(next[0])) && !abbreviated;
}

// A revision date of FOLDOC: "(1994-11-07)".
bool isDate(const std::string& word) {
    if (word.size() < 12 || word[0] != '(' || word[11] != ')') return false;
    for (size_t i = 1; i <= 10; i++) {
        const bool dash = i == 5 || i == 8;
        if (dash ? word[i] != '-' : !isdigit(static_cast<unsigned char>(word[i]))) return false;
    }
    return true;
}

// ---- Pronunciations and labels ------------------------------------------------

// What the builder puts where a sense begins, so that its pronunciation and
// labels can be told from the prose; no entry keeps the byte.
const char kSenseStart = '\x01';
const char* const kSenseMark = "\x01";

// An accent code that only pronunciations use: a letter with a breve ("o^"),
// a macron, a dot or a bar ("=a", ".a", "-e"), or a named sound ("ng").
bool isSoundCode(const std::string& code) {
    if (code.size() == 2 && isLetter(code[0]) && code[1] == '^') return true;
    if (code.size() == 2 && strchr("=.-", code[0]) && isLetter(code[1])) return true;
    for (const char* sound : {"asl", "aum", "add", "udd", "imac", "ng", "th", "=oo", "oo^"}) {
        if (code == sound) return true;
    }
    return false;
}

// A stress mark of Webster's ('"' or '`') between the letters (or accent
// codes) of one word.
bool hasStress(const std::string& text) {
    const bool syllables = text.find('*') != std::string::npos;
    for (size_t i = 1; i < text.size(); i++) {
        if (text[i] != '"' && text[i] != '`') continue;
        const unsigned char before = text[i - 1];
        const char after = i + 1 < text.size() ? text[i + 1] : ' ';
        if (!isLetter(before) && before != ']' && before < 0x80) continue;
        if (isLetter(after) || after == '[' || after == '*' || after == '\'' ||
            static_cast<unsigned char>(after) >= 0xC0)
            return true;
        // The stress of the last syllable: "Ad*pressed\"", "pre*my[^a]r\"".
        if (syllables && after != '\0' && strchr(" ,;)", after)) return true;
    }
    return false;
}

// A pronunciation that Webster's left out or sends elsewhere: "(#; 277)",
// "(? or ?)", "(?; see {Dis-})", "(#)"; a lone "(?)" may be a doubt.
bool isPlaceholder(const std::string& text) {
    if (text.empty() || (text[0] != '#' && text[0] != '?')) return false;
    if (text.size() == 1) return text[0] == '#';
    return text[1] == ';' || text.compare(1, 4, " or ") == 0;
}

bool hasSoundCode(const std::string& text) {
    for (size_t open = text.find('['); open != std::string::npos; open = text.find('[', open + 1)) {
        const size_t close = text.find(']', open);
        if (close == std::string::npos) return false;
        if (isSoundCode(text.substr(open + 1, close - open - 1))) return true;
    }
    return false;
}

// Removes the pronunciations in parentheses, which may run over lines:
// "(k[o^]n\"st[.a]*b'l or k[u^]n\"st[.a]*b'l)". One tells itself by the
// stress marks or the accent codes of sounds before any braces in it.
std::string withoutPronunciations(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); i++) {
        if (text[i] == '(') {
            const size_t close = text.find_first_of("()", i + 1);
            if (close != std::string::npos && text[close] == ')' && close - i <= 200) {
                // Cross-references may follow the sounds ("see {Asthma}").
                const std::string inside = text.substr(i + 1, close - i - 1);
                const std::string sounds = inside.substr(0, inside.find('{'));
                if (hasStress(sounds) || hasSoundCode(sounds) || isPlaceholder(inside)) {
                    i = close;
                    continue;
                }
            }
        }
        out += text[i];
    }
    return out;
}

// Takes the syllable and stress marks out of the words in braces that carry
// them, as the words run in at the end of an entry do: "{Ab*bre\"vi*a*tor}"
// gives "{Abbreviator}". Accent codes in the word stay.
std::string withoutStressInBraces(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); i++) {
        out += text[i];
        if (text[i] != '{') continue;
        const size_t close = text.find_first_of("{}", i + 1);
        if (close == std::string::npos || text[close] != '}') continue;
        const std::string inside = text.substr(i + 1, close - i - 1);
        if (!hasStress(inside)) continue;
        size_t depth = 0;
        for (const char c : inside) {
            depth += c == '[';
            if (c == ']' && depth > 0) depth--;
            if (depth > 0 || !strchr("*\"`", c)) out += c;
        }
        out += '}';
        i = close;
    }
    return out;
}

// A mark of stress or syllables in a pronunciation: "sh*s", "dev·nuhl",
// "wib'l", "fr@-boz'".
bool hasSyllableMark(const std::string& text) {
    for (const char* mark : {"*", "'", "\"", "·", "´", "ˈ", "ˌ", "@"}) {
        if (text.find(mark) != std::string::npos) return true;
    }
    return false;
}

// A pronunciation between slashes within the text, over one word or up to
// six ("(/sis´ee/ or", "/H·P ukkkhhhh/"), told by its marks of stress or
// syllables: the index of the word after it, at when there is none; rest
// gets the punctuation around it.
size_t afterSlashedPronunciation(const std::vector<std::string>& list, size_t at,
                                 std::string& rest) {
    const std::string& first = list[at];
    const size_t open = first.find_first_not_of('(');
    if (open == std::string::npos || first[open] != '/') return at;
    std::string inside;
    for (size_t i = at; i < list.size() && i < at + 6 && list[i] != kSenseMark; i++) {
        const std::string& word = list[i];
        const size_t from = i == at ? open + 1 : 0;
        const size_t end = word.find_last_not_of(",;:.)");
        const bool last = end != std::string::npos && end >= from && word[end] == '/';
        inside += " " + word.substr(from, last ? end - from : std::string::npos);
        if (!last) continue;
        if (inside.find('/') != std::string::npos || !hasSyllableMark(inside)) return at;
        rest = first.substr(0, open) + word.substr(end + 1);
        return i + 1;
    }
    return at;
}

// A word without the punctuation around it.
std::string bare(const std::string& word) {
    const size_t start = word.find_first_not_of(",;:");
    const size_t end = word.find_last_not_of(",;:");
    return start == std::string::npos ? "" : word.substr(start, end - start + 1);
}

// The language of the plural after it: "E. pl.", "L. pl.", "Gr. pl.".
bool isLanguageOfPlural(const std::vector<std::string>& list, size_t at) {
    const std::string word = bare(list[at]);
    return word.size() >= 2 && word.size() <= 3 && isupper(static_cast<unsigned char>(word[0])) &&
           word.back() == '.' && at + 1 < list.size() && bare(list[at + 1]).rfind("pl", 0) == 0;
}

// A label of inflection: "imp.", "p. p.", "pl.", "sing.".
bool isInflection(const std::string& word) {
    const std::string text = bare(word);
    for (const char* label : {"pl.", "p.", "pr.", "imp.", "vb.", "&", "sing.", "pres.", "obs.",
                              "p.p.", "pp.", "pl", "superl.", "compar.", "comp."}) {
        if (text == label) return true;
    }
    return false;
}

// A label of part of speech or inflection: "n.", "v. t.", "adj.", "pl.",
// or labels joined by a comma or semicolon ("n.;pl.", "n.,v.").
bool isLabel(const std::string& word) {
    const std::string text = bare(word);
    const size_t semicolon = text.find_first_of(";,");
    if (semicolon != std::string::npos)
        return isLabel(text.substr(0, semicolon)) && isLabel(text.substr(semicolon + 1));
    for (const char* label :
         {"n.",      "a.",      "v.",    "t.",     "i.",     "adv.",  "prep.",  "conj.",
          "interj.", "pron.",   "adj.",  "vt.",    "vi.",    "v.t.",  "v.i.",   "n.pl.",
          "prop.",   "pref.",   "suff.", "prefix", "suffix", "fem.",  "masc.",  "impers.",
          "pred.",   "prenom.", "f.",    "pro.",   "prov.",  "excl.", "quant.", "abbrev.",
          "infix.",  "vt",      "vi",    "n",      "adj",    "adv",   "v"}) {
        if (text == label) return true;
    }
    return isInflection(word);
}

// Where the pronunciation between slashes that starts at list[at] ends (one
// word or up to six: "/siks dub*l oh wun/"); at when there is none.
size_t afterSlashed(const std::vector<std::string>& list, size_t at) {
    if (list[at].front() != '/') return at;
    for (size_t i = at; i < list.size() && i < at + 6 && list[i] != kSenseMark; i++) {
        const std::string word = bare(list[i]);
        if (word.empty()) continue;
        const std::string text = word.back() == '.' ? word.substr(0, word.size() - 1) : word;
        if (!text.empty() && text.back() == '/' && (i > at || text.size() >= 2)) return i + 1;
    }
    return at;
}

// The plural forms after "pl.", up to the word that ends them with a full
// stop ("pl. E. {Acacias}, L. {Acaci[ae]}."); at when no such word follows.
size_t afterPlurals(const std::vector<std::string>& list, size_t at) {
    for (size_t i = at; i < list.size() && i < at + 8 && list[i] != kSenseMark; i++) {
        const std::string& word = list[i];
        if (word == ".") return i + 1;
        if (word.back() == '.' && word.size() > 3) return i + 1;
    }
    return at;
}

// Where the prose of a sense starts whose first word is list[at], past the
// pronunciations and labels before it. The labels of an inflected form stay
// when the sense is what they say: "imp. & p. p. of Abridge".
size_t proseStart(const std::vector<std::string>& list, size_t at) {
    size_t pronounced = at, labelled = at, labels = 0;
    bool inflected = false;
    for (size_t i = at; i < list.size();) {
        const std::string& word = list[i];
        if (bare(word).empty() || word == "." || word == "or") {
            i++;
            continue;
        }
        const size_t slashed = afterSlashed(list, i);
        if (slashed > i) {
            i = pronounced = labelled = slashed;
            continue;
        }
        if (!isLabel(word) && !isLanguageOfPlural(list, i)) break;
        inflected = inflected || isInflection(word);
        // "n.; pl. Geese." names the plural; "n. pl." says the word is one.
        const std::string& before = i > at ? list[i - 1] : list[i];
        const bool forms = !labels || before.back() == ';' || before.back() == ',' ||
                           isLanguageOfPlural(list, i - 1);
        labels++;
        i++;
        const std::string label = bare(word);
        const bool joined = label.size() > 4 && label.compare(label.size() - 4, 4, ";pl.") == 0;
        if ((label == "pl" || label == "pl.") && forms) i = afterPlurals(list, i);
        if (joined) i = afterPlurals(list, i);
        labelled = i;
    }
    if (inflected && labelled < list.size() && list[labelled] == "of") return pronounced;
    return labelled;
}

// ---- Prose ----------------------------------------------------------------------

std::vector<std::string> words(const std::string& text) {
    std::vector<std::string> list;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
            i++;
        size_t end = i;
        while (end < text.size() && text[end] != ' ' && text[end] != '\t')
            end++;
        if (end > i) list.push_back(text.substr(i, end - i));
        i = end;
    }
    return list;
}

// Drops _emphasis_ marks around a word, keeping underscores inside it.
std::string withoutEmphasis(std::string word) {
    size_t start = 0;
    while (start < word.size() && (word[start] == '(' || word[start] == '"'))
        start++;
    if (start < word.size() && word[start] == '_') word.erase(start, 1);
    size_t end = word.size();
    while (end > 0 && strchr(".,;:!?)\"'", word[end - 1]))
        end--;
    if (end > 0 && word[end - 1] == '_') word.erase(end - 1, 1);
    return word;
}

// What is kept of one word of the text: URLs go (the punctuation after them
// stays), marks of emphasis go.
std::string keptOfWord(const std::string& w) {
    return isUrl(w) ? closingOfUrl(w) : withoutEmphasis(w);
}

// Words joined with single spaces, without URLs, dates, marks of emphasis,
// the pronunciations and labels that start a sense, spaces before
// punctuation and empty parentheses.
std::string tidy(const std::string& text) {
    const std::vector<std::string> list = words(text);
    std::string out;
    for (size_t i = proseStart(list, 0); i < list.size(); i++) {
        const std::string& w = list[i];
        if (w == kSenseMark) {
            i = proseStart(list, i + 1) - 1;
            continue;
        }
        if (isDate(w)) continue;
        if (isAttribution(w)) {
            // The author's name runs to a word ending in a full stop that
            // is not an abbreviation ("Jer.", "Cor.") with more to follow.
            size_t last = i;
            while (last + 1 < list.size() && last < i + 3 && !endsName(list, last, i))
                last++;
            i = last;
            continue;
        }
        std::string rest;
        const size_t slashed = afterSlashedPronunciation(list, i, rest);
        const std::string word = slashed > i ? rest : keptOfWord(w);
        if (slashed > i) i = slashed - 1;
        if (word.empty() || word == "()") continue;
        const bool attach = !out.empty() && (strchr(",;:.)!?", word[0]) != nullptr) &&
                            (word.size() == 1 || !isalnum(static_cast<unsigned char>(word[1])));
        if (!out.empty() && !attach && out.back() != '(') out += ' ';
        out += word;
    }
    // Punctuation left at the start by removed markup.
    const size_t start = out.find_first_not_of(",;:. ");
    if (start == std::string::npos) return "";
    out.erase(0, start);
    // Parentheses emptied by removed markup (a function's "main()" stays).
    for (size_t at = 0; (at = out.find("()", at)) != std::string::npos;) {
        if (at > 0 && out[at - 1] != ' ') {
            at += 2;
            continue;
        }
        size_t from = at, to = at + 2;
        if (from > 0 && out[from - 1] == ' ')
            from--;
        else if (to < out.size() && out[to] == ' ')
            to++;
        out.erase(from, to - from);
    }
    return out;
}

// Whether the brace at text[at] is a character quoted in the prose ("{").
bool isQuoted(const std::string& text, size_t at) {
    if (at == 0 || at + 1 >= text.size()) return false;
    const char before = text[at - 1], after = text[at + 1];
    return (before == '"' || before == '\'') && after == before;
}

// The joined lines without markup, as prose.
std::string markupFree(const std::string& joined) {
    std::string text = replaceAccents(withoutStressInBraces(withoutPronunciations(joined)));
    // Sense letters within a line: "({a})".
    for (size_t at = 0; (at = text.find("({", at)) != std::string::npos;) {
        if (at + 4 < text.size() && isLetter(text[at + 2]) && text.compare(at + 3, 2, "})") == 0)
            text.erase(at, 5);
        else
            at += 2;
    }
    text = withoutGroups(text, '[', ']');
    text = withoutTags(withoutPronunciationsInBackslashes(text));
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); i++) {
        const char c = text[i];
        if ((c != '{' && c != '}') || isQuoted(text, i)) out += c;
    }
    return tidy(out);
}

} // namespace

std::string DictdProse::accent(const std::string& code) {
    const auto& table = accentTable();
    const auto found = table.find(code);
    if (found != table.end()) return found->second;
    if (code.size() == 2 && strchr("'`\"^~=,.-*", code[0]) && isLetter(code[1]))
        return code.substr(1);
    if (code.size() == 2 && isLetter(code[0]) && code[1] == '^') return code.substr(0, 1);
    return "";
}

std::string DictdProse::prose(const std::string& entry, const std::string& headword,
                              std::string* firstSense) {
    std::string text = entry;
    std::replace(text.begin(), text.end(), kSenseStart, ' ');
    std::vector<std::string> lines =
        withoutQuotations(withoutHeadwords(splitLines(text), headword));
    if (lines.empty()) {
        if (firstSense) firstSense->clear();
        return "";
    }
    lines[0] = afterHead(lines[0], headword);
    std::string joined;
    size_t secondSense = std::string::npos;
    for (std::string& line : lines) {
        bool found = true, sense = false;
        for (int guard = 0; found && guard < 3; guard++) {
            const int number = takeSenseMark(line, found);
            if (found && number >= 2 && secondSense == std::string::npos)
                secondSense = joined.size();
            sense = sense || found;
        }
        joined += sense ? std::string(" ") + kSenseMark + " " : " ";
        joined += line;
    }
    const std::string whole = markupFree(joined);
    if (firstSense) {
        *firstSense =
            secondSense == std::string::npos ? whole : markupFree(joined.substr(0, secondSense));
    }
    return whole;
}

std::string DictdProse::firstSense(const std::string& entry, const std::string& headword) {
    std::string first;
    prose(entry, headword, &first);
    return first;
}
