/*
 * Gathers dictionary text of three formats into one map of terms, with a second map for first
 * senses. TSV lines are stored one by one; the entries of a dictd database are listed, sorted and
 * joined before they are stored; WordNet glosses pile up in mGlosses over the parts, so
 * finishWordnet has to follow the last addWordnetPart. Each route lower-cases a term and asks
 * termProblem about it before add stores it. A bad term costs only itself (skip), while unusable
 * input ends the reader through stop, with the terms stored so far left in place. For a term in
 * several sources, the reader called last wins.
 */
#include "TermCollector.h"

#include "DictReader.h"
#include "AccentFold.h"
#include "DictdDatabase.h"
#include "DictdHeadword.h"
#include "DictdProse.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <sstream>

namespace {

// ---- UTF-8 ----------------------------------------------------------------

// Length of the valid UTF-8 sequence at text[i], or 0 when it is invalid
// (stray continuation byte, overlong form, surrogate, beyond U+10FFFF, cut).
size_t utf8SequenceLength(const std::string& text, size_t i) {
    const unsigned char c = text[i];
    // A NUL counts as a valid one-byte character here, so callers that can't store one have to
    // look for it themselves.
    if (c < 0x80) return 1;
    size_t length;
    uint32_t code;
    // 0xC0 and 0xC1 could only begin overlong forms and 0xF5 upwards only codes beyond U+10FFFF,
    // so they are refused as first bytes. The mask keeps the bits of the code that the first byte
    // carries.
    if (c >= 0xC2 && c <= 0xDF)
        length = 2, code = c & 0x1F;
    else if (c >= 0xE0 && c <= 0xEF)
        length = 3, code = c & 0x0F;
    else if (c >= 0xF0 && c <= 0xF4)
        length = 4, code = c & 0x07;
    else
        return 0;
    // Has to come before the loop, which reads the bytes up to i + length - 1 unchecked.
    if (i + length > text.size()) return 0;
    for (size_t k = 1; k < length; k++) {
        const unsigned char next = text[i + k];
        if ((next & 0xC0) != 0x80) return 0;
        code = code << 6 | (next & 0x3F);
    }
    // Smallest code that needs a sequence of each length, indexed by length (2 to 4 here). E0 80
    // 80 has the right shape but decodes to 0, below 0x800, so it is overlong; ED A0 80 decodes to
    // 0xD800, a surrogate.
    const uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < least[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return length;
}

// A Latin-1 byte is its own code point, so one from 0x80 up becomes two bytes: 0xE9 gives 0xC0 | 3
// = 0xC3 and 0x80 | 0x29 = 0xA9, "é". The result is valid UTF-8 whatever the input.
std::string latin1ToUtf8(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        const unsigned char c = ch;
        if (c < 0x80) {
            out += ch;
        } else {
            out += static_cast<char>(0xC0 | c >> 6);
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// Text with each byte that is not part of valid UTF-8 read as Windows-1252
// (the bytes it leaves undefined go).
std::string repairedUtf8(const std::string& text) {
    if (firstInvalidUtf8(text) == std::string::npos) return text;
    static const char* const windows1252[32] = {
        "€", "",  "‚", "ƒ", "„", "…", "†", "‡", "ˆ", "‰", "Š", "‹", "Œ", "", "Ž", "",
        "",  "‘", "’", "“", "”", "•", "–", "—", "˜", "™", "š", "›", "œ", "", "ž", "Ÿ"};
    std::string out;
    for (size_t i = 0; i < text.size();) {
        // A valid sequence is tried at each position first and a bad byte is consumed alone, so
        // reading falls back into step at the very next byte, and valid characters around a stray
        // byte stay as they are.
        const size_t length = utf8SequenceLength(text, i);
        if (length > 0) {
            out.append(text, i, length);
            i += length;
            continue;
        }
        const unsigned char c = text[i++];
        if (c >= 0x80 && c < 0xA0) {
            // The table starts at byte 0x80: 0x93 is entry 19, the opening double quote. An empty
            // entry adds nothing, which drops the byte.
            out += windows1252[c - 0x80];
        } else {
            // Only 0xA0 to 0xFF get here, as lower bytes were valid or in the table; in this range
            // Windows-1252 agrees with Latin-1.
            out += static_cast<char>(0xC0 | c >> 6);
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// ---- Terms ------------------------------------------------------------------

std::string lowerCased(const std::string& term) {
    // toLower works in place on NUL-terminated text, hence the copy with its own NUL. The result
    // is built from the term's size, not up to the first NUL, so that a NUL inside a term is still
    // there for termProblem to find.
    std::vector<char> buffer(term.begin(), term.end());
    buffer.push_back('\0');
    DictReader::toLower(buffer.data());
    return std::string(buffer.data(), term.size());
}

// Checks a term; returns an empty text when it can go into the index, else
// why it cannot.
std::string termProblem(const std::string& term) {
    if (term.empty()) return "empty term";
    // A test of its own, since a NUL passes as valid UTF-8.
    if (term.find('\0') != std::string::npos) return "NUL byte";
    if (firstInvalidUtf8(term) != std::string::npos) return "term is not UTF-8";
    // The limit counts bytes, not characters, and a term of exactly kMaxTerm bytes is accepted.
    if (term.size() > DictReader::kMaxTerm) {
        return "term of " + std::to_string(term.size()) + " bytes is longer than " +
               std::to_string(DictReader::kMaxTerm);
    }
    return "";
}

// ---- WordNet glosses ----------------------------------------------------------

std::string trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Splits a gloss at its semicolons. When its double quotes pair up, a
// semicolon inside quotes (within an example sentence) does not split.
std::vector<std::string> glossSegments(const std::string& gloss, bool quotesPaired) {
    std::vector<std::string> segments;
    std::string current;
    bool inQuotes = false;
    for (const char c : gloss) {
        if (c == '"' && quotesPaired) inQuotes = !inQuotes;
        if (c == ';' && !inQuotes) {
            segments.push_back(trimmed(current));
            current.clear();
        } else {
            current += c;
        }
    }
    // The last segment has no semicolon after it. It is added even when empty, so the result has
    // at least one segment and callers must expect empty ones.
    segments.push_back(trimmed(current));
    return segments;
}

bool endsWith(const std::string& text, const char* tail) {
    const std::string end(tail);
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Removes a quoted example that ends a definition segment when a colon, a
// comma or a closing parenthesis introduces it ("render verbally, "recite a
// poem"" keeps "render verbally"). Quoted phrases after "e.g." or "as in"
// belong to the definition and stay.
std::string withoutTrailingExample(const std::string& segment) {
    if (segment.size() < 2 || segment.back() != '"') return segment;
    // Starts one character before the closing quote, so that it finds the quote that opens the
    // example; the size test above keeps the subtraction from wrapping.
    const size_t open = segment.rfind('"', segment.size() - 2);
    if (open == std::string::npos || open == 0) return segment;
    const std::string before = trimmed(segment.substr(0, open));
    if (before.empty()) return segment;
    const char mark = before.back();
    // The parenthesis belongs to the definition and stays, unlike a colon or comma, which only
    // leads to the example and goes with it.
    if (mark == ')') return before;
    if (mark != ':' && mark != ',') return segment;
    const std::string text = trimmed(before.substr(0, before.size() - 1));
    // Reached for "e.g.," or "e.g.:" before the quote. A plain "e.g." ends in a full stop and has
    // already been returned whole above.
    if (endsWith(text, "e.g.") || endsWith(text, "i.e.")) return segment;
    return text;
}

// The definition part of a WordNet gloss: its example sentences (the
// segments in double quotes) removed, the rest joined with "; ".
std::string definitionOfGloss(const std::string& gloss) {
    size_t quotes = 0;
    for (const char c : gloss)
        quotes += c == '"';
    // With an odd number of quotes, tracking them would take text outside quotes for quoted text,
    // so every semicolon splits instead. An example may then lie in pieces, and a quote at either
    // end of a segment marks one: a; "b; c"; "d gives four segments, of which only a stays.
    const bool paired = quotes % 2 == 0;
    std::string definition;
    for (const std::string& segment : glossSegments(gloss, paired)) {
        const bool example =
            segment.empty() || segment.front() == '"' || (!paired && segment.back() == '"');
        if (example) continue;
        const std::string kept = withoutTrailingExample(segment);
        // Nothing is left of a segment that held only a colon or comma before its example.
        if (kept.empty()) continue;
        if (!definition.empty()) definition += "; ";
        definition += kept;
    }
    return definition;
}

// The gloss of the synset at offset in a data file: the text after "| " up
// to the end of the line. False when there is none.
bool glossAt(const std::string& data, size_t offset, std::string& gloss) {
    const size_t end = offset < data.size() ? data.find('\n', offset) : std::string::npos;
    const size_t bar = offset < data.size() ? data.find(" | ", offset) : std::string::npos;
    // A bar after the line's end belongs to a later synset. As " | " holds no LF, a bar before the
    // end leaves at least its three characters, so the length below can't wrap. A last line
    // without an LF counts as having no gloss.
    if (end == std::string::npos || bar == std::string::npos || bar > end) return false;
    gloss = data.substr(bar + 3, end - bar - 3);
    return true;
}

// One line of a WordNet index file: lemma pos synset_cnt p_cnt
// [ptr_symbol...] sense_cnt tagsense_cnt synset_offset... The offsets are
// the last synset_cnt fields, in sense order.
bool parseIndexLine(const std::string& line, std::string& lemma, std::vector<size_t>& offsets) {
    std::istringstream fields(line);
    std::vector<std::string> words;
    for (std::string word; fields >> word;)
        words.push_back(word);
    if (words.size() < 4) return false;
    const size_t senses = strtoul(words[2].c_str(), nullptr, 10);
    // The first four fields are always present, so the offsets must fit in what follows them. A
    // count that is not a number reads as 0 and is refused too.
    if (senses == 0 || senses > words.size() - 4) return false;
    lemma = words[0];
    offsets.clear();
    // Counting back from the end avoids working out how many pointer symbols there are: in "abode
    // n 2 1 @ 2 0 100 200" there are nine fields and two senses, so the offsets are fields 7 and
    // 8, counted from 0.
    for (size_t i = words.size() - senses; i < words.size(); i++) {
        offsets.push_back(strtoul(words[i].c_str(), nullptr, 10));
    }
    return true;
}

} // namespace

size_t firstInvalidUtf8(const std::string& text) {
    for (size_t i = 0; i < text.size();) {
        const size_t length = utf8SequenceLength(text, i);
        if (length == 0) return i;
        i += length;
    }
    return std::string::npos;
}

void TermCollector::skip(const std::string& where, const std::string& why) {
    if (log) fprintf(log, "mkdict: %s: %s, skipped\n", where.c_str(), why.c_str());
    skipped++;
}

void TermCollector::add(const std::string& term, const std::string& definition) {
    // A first sense kept from an earlier definition would not match the new one. Callers therefore
    // set firstSenses after add, never before it.
    firstSenses.erase(term);
    auto inserted = terms.emplace(term, definition);
    if (!inserted.second) {
        inserted.first->second = definition;
        replaced++;
    }
}

bool TermCollector::stop(const std::string& why) {
    error = why;
    return false;
}

bool TermCollector::addTsvLine(std::string line, const std::string& where) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) return true;
    // Looks at the whole line, so it keeps a NUL out of the definition as well as the term.
    if (line.find('\0') != std::string::npos) {
        skip(where, "NUL byte");
        return true;
    }
    // Must come before the UTF-8 check, which Latin-1 letters would otherwise fail.
    if (latin1) line = latin1ToUtf8(line);
    const size_t bad = firstInvalidUtf8(line);
    if (bad != std::string::npos) {
        char byte[8];
        snprintf(byte, sizeof byte, "0x%02X", static_cast<unsigned char>(line[bad]));
        return stop(where + ": not UTF-8 (byte " + byte + " at column " + std::to_string(bad + 1) +
                    "); convert the file to UTF-8, or give --latin1 if it is ISO-8859-1");
    }
    const size_t tab = line.find('\t');
    if (tab == std::string::npos) return stop(where + ": no TAB between term and definition");
    const std::string term = lowerCased(line.substr(0, tab));
    const std::string problem = termProblem(term);
    if (!problem.empty()) {
        skip(where, problem);
        return true;
    }
    // Only the first TAB separates; later ones stay in the definition, which may be empty.
    add(term, line.substr(tab + 1));
    return true;
}

bool TermCollector::addWordnetPart(const std::string& index, const std::string& data,
                                   const std::string& indexName) {
    std::istringstream lines(index);
    std::string line, lemma, gloss;
    std::vector<size_t> offsets;
    // The count goes up for passed-over lines too, so messages give the line's true place in the
    // file.
    for (size_t number = 1; std::getline(lines, line); number++) {
        if (line.empty() || line[0] == ' ') continue; // licence text
        const std::string where = indexName + ":" + std::to_string(number);
        if (!parseIndexLine(line, lemma, offsets))
            return stop(where + ": not a WordNet index line");
        if (lemma.find('_') != std::string::npos) continue; // word groups
        for (const size_t offset : offsets) {
            if (!glossAt(data, offset, gloss)) {
                return stop(where + ": no synset with a gloss at offset " + std::to_string(offset));
            }
            const std::string definition = definitionOfGloss(gloss);
            // Senses add up over the parts in the order these are read. A lemma gets its entry
            // only with a first non-empty definition, so no list in mGlosses is empty and
            // finishWordnet may take its front.
            if (!definition.empty()) mGlosses[lemma].push_back(definition);
        }
    }
    return true;
}

bool TermCollector::finishWordnet() {
    for (const auto& entry : mGlosses) {
        const std::string term = lowerCased(entry.first);
        const std::string problem = termProblem(term);
        if (!problem.empty()) {
            skip("WordNet lemma " + entry.first, problem);
            continue;
        }
        std::string definition;
        for (const std::string& gloss : entry.second) {
            if (!definition.empty()) definition += "; ";
            definition += gloss;
        }
        // A NUL would end the definition early in the dictionary files.
        if (definition.find('\0') != std::string::npos) {
            return stop("WordNet gloss of " + entry.first + " holds a NUL byte");
        }
        if (firstInvalidUtf8(definition) != std::string::npos) {
            return stop("WordNet gloss of " + entry.first + " is not UTF-8");
        }
        add(term, definition);
        if (entry.second.size() > 1) firstSenses[term] = entry.second.front();
    }
    // Without this, a second call would add the same lemmas again and count them as replaced.
    mGlosses.clear();
    return true;
}

bool TermCollector::addDictd(const std::string& index, const std::string& data,
                             const std::string& indexName, const std::string& dataName) {
    std::string content;
    if (DictdDatabase::isGzip(data)) {
        std::string why;
        if (!DictdDatabase::inflate(data, content, why)) return stop(dataName + ": " + why);
    }
    // Refers to one of the two texts without copying it; content is declared outside the block
    // above because it must last as long as this reference.
    const std::string& text = DictdDatabase::isGzip(data) ? content : data;
    // Where each term's entries lie; they join in the order of the data.
    struct Place {
        std::string term, headword;
        uint64_t offset, length;
        bool operator<(const Place& other) const {
            // Brings equal terms together, and within a term puts entries at the same offset side
            // by side, which the joining loop below relies on.
            return term != other.term ? term < other.term : offset < other.offset;
        }
    };
    std::vector<Place> places;
    size_t number = 0;
    for (size_t start = 0; start < index.size();) {
        size_t end = index.find('\n', start);
        if (end == std::string::npos) end = index.size();
        std::string line = index.substr(start, end - start);
        start = end + 1;
        number++;
        const std::string where = indexName + ":" + std::to_string(number);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const size_t tab1 = line.find('\t');
        // Passes on the failure when there is no first TAB, so the one test of tab2 covers both.
        const size_t tab2 = tab1 == std::string::npos ? tab1 : line.find('\t', tab1 + 1);
        if (tab2 == std::string::npos)
            return stop(where + ": not an index line (headword, offset and length, TAB between)");
        const size_t tab3 = line.find('\t', tab2 + 1);
        const std::string headword = line.substr(0, tab1);
        const std::string fields[2] = {
            line.substr(tab1 + 1, tab2 - tab1 - 1),
            line.substr(tab2 + 1, tab3 == std::string::npos ? std::string::npos : tab3 - tab2 - 1)};
        uint64_t numbers[2];
        for (int k = 0; k < 2; k++) {
            size_t bad;
            if (!DictdDatabase::decodeNumber(fields[k], numbers[k], bad)) {
                // Columns count from 1 and tab positions from 0, so a field starts at column tab +
                // 2. In "cat", TAB, "A?", the TAB is at 3 and the bad digit at 1 in its field:
                // column 6.
                const size_t column = (k == 0 ? tab1 : tab2) + 2 + bad;
                return stop(where + ": column " + std::to_string(column) + ": the " +
                            (k == 0 ? "offset" : "length") + " \"" + fields[k] +
                            "\" is not a number in base-64 digits (A-Z a-z 0-9 + /)");
            }
        }
        // Compares with the bytes left after the offset, since offset plus length could wrap
        // round. With 100 bytes of data, offset 90 and length 20, 20 is more than the 10 left.
        if (numbers[0] > text.size() || numbers[1] > text.size() - numbers[0]) {
            return stop(where + ": the entry at byte " + std::to_string(numbers[0]) + ", " +
                        std::to_string(numbers[1]) + " bytes long, passes the end of " + dataName +
                        " (" + std::to_string(text.size()) + " bytes)");
        }
        if (headword.rfind("00-database-", 0) == 0 || headword.rfind("00database", 0) == 0)
            continue;
        if (headword.find(' ') != std::string::npos) continue;
        // The headword in its own letters ("Caf'e" is "café"); a spelling of
        // plain letters that the index gives ("Aerial" for "Aërial") stays a
        // term of its own, one with a flattened code ("caf'e") does not.
        bool flattenedCode = false;
        const std::string spelling = DictdHeadword::spelled(
            repairedUtf8(headword), repairedUtf8(text.substr(numbers[0], numbers[1])),
            &flattenedCode);
        std::vector<std::string> spellings{spelling};
        // Compared with the repaired headword, so that a mere change of encoding does not count as
        // a respelling.
        if (spelling != repairedUtf8(headword)) {
            respelled++;
            if (!flattenedCode) spellings.push_back(repairedUtf8(headword));
        }
        for (const std::string& spelt : spellings) {
            const std::string term = AccentFold::lowerCase(lowerCased(spelt).c_str());
            const std::string problem = termProblem(term);
            if (!problem.empty()) {
                skip(where, problem);
                continue;
            }
            // Keeps the headword as the index has it, because DictdProse looks for that name in
            // the entry, not for the term.
            places.push_back({term, repairedUtf8(headword), numbers[0], numbers[1]});
        }
    }
    std::sort(places.begin(), places.end());
    for (size_t i = 0; i < places.size();) {
        size_t end = i;
        std::string definition, firstSense;
        for (; end < places.size() && places[end].term == places[i].term; end++) {
            const Place& place = places[end];
            // Also drops an entry whose two spellings became the same term.
            if (end > i && place.offset == places[end - 1].offset) continue; // listed twice
            const std::string entry = repairedUtf8(text.substr(place.offset, place.length));
            std::string first;
            // The first sense is asked for until an entry gives some prose, so it comes from the
            // entry that begins the definition.
            std::string prose =
                DictdProse::prose(entry, place.headword, definition.empty() ? &first : nullptr);
            // Cuts the prose at its first NUL; without one, find gives npos, the smaller value is
            // the size, and nothing is erased.
            prose.erase(std::min(prose.find('\0'), prose.size()));
            if (prose.empty()) continue;
            if (definition.empty()) {
                first.erase(std::min(first.find('\0'), first.size()));
                firstSense = first;
                definition = prose;
            } else {
                definition += " " + prose;
            }
        }
        if (!definition.empty()) {
            add(places[i].term, definition);
            // Worth keeping only if it saves bytes. When several entries were joined, the first
            // one alone can be the shorter text even if it has a single sense.
            if (!firstSense.empty() && firstSense.size() < definition.size())
                firstSenses[places[i].term] = firstSense;
        }
        i = end;
    }
    return true;
}
