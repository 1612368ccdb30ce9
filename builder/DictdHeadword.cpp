/*
 * Scans an entry for spans between backslashes or braces and builds two strings from each: a
 * flattened one to compare with the headword, and one with its accent codes turned into letters.
 * The first span whose flattened form equals the headword exactly supplies the result; otherwise
 * the headword comes back unchanged.
 */
#include "DictdHeadword.h"

#include "DictdProse.h"

#include <cctype>

namespace {

// How the index flattens an accent code: "'e" keeps its apostrophe, any other
// code keeps only its letters ("AE", "e" for "\"e").
std::string flattened(const std::string& code) {
    if (!code.empty() && code[0] == '\'') return code;
    std::string letters;
    for (const char c : code) {
        if (std::isalpha(static_cast<unsigned char>(c))) letters += c;
    }
    return letters;
}

} // namespace

std::string DictdHeadword::spelled(const std::string& headword, const std::string& entry,
                                   bool* flattenedCode) {
    *flattenedCode = false;
    for (size_t at = 0; at < entry.size(); at++) {
        const char open = entry[at];
        if (open != '\\' && open != '{') continue;
        const char close = open == '\\' ? '\\' : '}';
        const size_t end = entry.find_first_of(std::string(1, close) + "\n{}", at + 1);
        // With no closer, line break or brace left, no later span can close either.
        if (end == std::string::npos) break;
        // A span cut by a line break or brace is dropped, but scanning resumes just after its
        // opener, so a brace inside it can still open one.
        if (entry[end] != close) continue;
        const std::string spelling = entry.substr(at + 1, end - at - 1);
        if (open == '\\') at = end; // a pronunciation's closing backslash opens nothing
        if (spelling.find('[') == std::string::npos) continue;
        std::string flat, letters;
        bool apostrophe = false, known = true;
        for (size_t i = 0; i < spelling.size() && known; i++) {
            const char c = spelling[i];
            // Only marks outside brackets are dropped here; the quote in ["e] is taken with its
            // code below.
            if (c == '"' || c == '`' || c == '*') continue; // stress and syllable marks
            if (c != '[') {
                flat += c;
                letters += c;
                continue;
            }
            const size_t shut = spelling.find(']', i);
            if (shut == std::string::npos) {
                known = false;
                break;
            }
            const std::string code = spelling.substr(i + 1, shut - i - 1);
            const std::string letter = DictdProse::accent(code);
            // One code without a letter rules out the whole spelling.
            known = !letter.empty();
            flat += flattened(code);
            letters += letter;
            apostrophe = apostrophe || (!code.empty() && code[0] == '\'');
            i = shut;
        }
        // For d['e]*class['e], flat is d'eclass'e and letters is déclassé.
        if (known && flat == headword) {
            *flattenedCode = apostrophe;
            return letters;
        }
    }
    return headword;
}
