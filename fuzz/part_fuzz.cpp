// libFuzzer target for the parts of a dictionary that arrives in parts (the
// web page's): the part reader (DictPart) and the merge into the running
// dictionary (Dictionary::merge).
//
// The running dictionary holds a few terms and settled words before each
// input. The input is cut into up to three parts (its first byte gives the
// cuts; its second bit by bit whether each part gets the length header that
// its own index would have, so that most parts pass the header and reach the
// records). Each is merged in turn and compared with a plain reference model
// of the part format: a part the model finds sound is merged, and every
// lookup and every arrived() answer then matches the model's dictionary; a
// part it finds unsound is refused, and the dictionary answers exactly as
// before, its buffer unchanged. Any difference aborts.
#include "DictPart.h"
#include "DictReader.h"
#include "Dictionary.h"
#include "reference_text.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

void check(bool ok, const char* what) {
    referencetext::check(ok, "part_fuzz", what);
}
using referencetext::lowerCased;
using referencetext::textContent;

// The running dictionary as a reference: its terms with their definitions,
// its settled words, and the bytes of definitions it holds.
struct Model {
    std::map<std::string, std::string> terms;
    std::set<std::string> settled;
    size_t filled = 0;

    // Takes in a part the way the format says; false, changing nothing, for
    // a part that is not sound.
    bool merge(const std::string& part) {
        if (part.size() < 4) return false;
        size_t indexBytes = 0;
        for (int i = 3; i >= 0; i--)
            indexBytes = indexBytes << 8 | static_cast<unsigned char>(part[i]);
        if (indexBytes > part.size() - 4) return false;
        const std::string index = textContent(part.substr(4, indexBytes));
        const std::string data = textContent(part.substr(4 + indexBytes));
        if (!data.empty() && data.back() != '\0') return false;
        if (data.size() >= Dictionary::kDefBufferSize - filled) return false;
        std::vector<std::pair<std::string, std::string>> defined;
        std::vector<std::string> words;
        for (size_t at = 0; at < index.size();) {
            const size_t lf = index.find('\n', at);
            if (lf == std::string::npos) return false;
            const size_t line = lf + 1 - at;
            if (line < 3 || line > DictReader::kMaxTermLine || lf + 5 > index.size()) return false;
            const std::string text = index.substr(at, line - 2);
            if (text.find('\0') != std::string::npos) return false;
            uint32_t offset = 0;
            for (int i = 4; i >= 1; i--)
                offset = offset << 8 | static_cast<unsigned char>(index[lf + i]);
            if (index[lf - 1] == DictReader::kSettledMark) {
                words.push_back(lowerCased(text));
            } else {
                if (offset >= data.size() || (offset > 0 && data[offset - 1] != '\0')) return false;
                defined.emplace_back(text, data.substr(offset, data.find('\0', offset) - offset));
            }
            at = lf + 5;
        }
        for (auto& [term, definition] : defined)
            terms[term] = definition;
        settled.insert(words.begin(), words.end());
        filled += data.size();
        return true;
    }

    std::string lookup(const std::string& query) const {
        for (std::string key = lowerCased(query); !key.empty(); key.pop_back()) {
            const auto found = terms.find(key);
            if (found != terms.end()) return found->second;
        }
        return "";
    }
    bool arrived(const std::string& query) const {
        const std::string key = lowerCased(query);
        return terms.count(key) > 0 || settled.count(key) > 0;
    }
};

// One part as the page's server would send it: a length header, the index
// records (the term lines, with their offsets), the definitions.
std::string partOf(const std::vector<std::pair<std::string, std::string>>& entries,
                   const std::vector<std::string>& settled) {
    std::string index, data;
    auto offset = [&](uint32_t at) {
        for (int i = 0; i < 4; i++)
            index += static_cast<char>(at >> (8 * i) & 0xFF);
    };
    for (const auto& [term, definition] : entries) {
        index += term + "\t\n";
        offset(static_cast<uint32_t>(data.size()));
        data += definition + '\0';
    }
    for (const std::string& word : settled) {
        index += word + DictReader::kSettledMark + "\n";
        offset(0);
    }
    std::string part;
    for (int i = 0; i < 4; i++)
        part += static_cast<char>(index.size() >> (8 * i) & 0xFF);
    return part + index + data;
}

const std::string kBase = partOf({{"definition", "a statement of the meaning of a word"},
                                  {"word", "a unit of language"},
                                  {"a", "the first letter"}},
                                 {"words"});

// One dictionary serves every input (see dict_fuzz): between inputs it
// forgets its terms and settled words, and its used buffer is zeroed.
Dictionary* dictionary = nullptr;

std::vector<std::string> queries(const Model& model, const std::string& input) {
    std::vector<std::string> q = {"",     "a",     "an",    "Definition",         "definitions",
                                  "word", "words", "WORDY", std::string(300, 'a')};
    for (const auto& [term, definition] : model.terms)
        q.push_back(term);
    q.insert(q.end(), model.settled.begin(), model.settled.end());
    size_t pos = 0;
    for (int n = 0; n < 64 && pos < input.size(); n++) {
        size_t end = input.find_first_of(std::string("\n\t\x01 \0", 5), pos);
        if (end == std::string::npos) end = input.size();
        q.push_back(input.substr(pos, end - pos));
        pos = end + 1;
    }
    return q;
}

void compare(const Model& model, const std::string& input) {
    check(dictionary->mDefinitions->count == static_cast<int>(model.terms.size()),
          "term count differs");
    check(dictionary->mFilled == model.filled, "definition bytes differ");
    for (const std::string& query : queries(model, input)) {
        const char* answer = dictionary->lookup(query.c_str());
        check(answer != nullptr, "null answer");
        if (*answer) {
            check(answer >= dictionary->mDefBuffer &&
                      answer < dictionary->mDefBuffer + dictionary->mFilled,
                  "answer outside the merged definitions");
        }
        check(model.lookup(query) == answer, "answer differs from the model");
        check(model.arrived(query) == dictionary->arrived(query.c_str()),
              "arrived differs from the model");
    }
    for (size_t i = dictionary->mFilled; i < dictionary->mFilled + 64; i++)
        check(dictionary->mDefBuffer[i] == 0, "buffer not zero after the merged definitions");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    dictionary = new Dictionary();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    if (size < 2) return 0;
    const std::string input(reinterpret_cast<const char*>(bytes) + 2, size - 2);
    memset(dictionary->mDefBuffer, 0, dictionary->mFilled);
    dictionary->clear();
    dictionary->completed();
    dictionary->mFilled = 0;
    dictionary->expectMore();
    Model model;
    check(dictionary->merge(kBase.data(), kBase.size()) && model.merge(kBase),
          "the base part is refused");
    // Cuts at two points of the input that the first byte picks.
    const size_t a = input.size() * (bytes[0] & 0x0F) / 15;
    const size_t b = a + (input.size() - a) * (bytes[0] >> 4) / 15;
    const std::string pieces[] = {input.substr(0, a), input.substr(a, b - a), input.substr(b)};
    for (int i = 0; i < 3; i++) {
        std::string part = pieces[i];
        // With a header of its own: the records are the piece up to its first
        // NUL, the definitions the rest.
        if (bytes[1] >> i & 1) {
            const size_t records = std::min(part.find('\0'), part.size());
            std::string header;
            for (int k = 0; k < 4; k++)
                header += static_cast<char>(records >> (8 * k) & 0xFF);
            part = header + part;
        }
        const bool sound = model.merge(part);
        check(dictionary->merge(part.data(), part.size()) == sound,
              sound ? "a sound part is refused" : "a part that is not sound is merged");
        check(DictPart(part.data(), part.size()).ok() == sound, "the reader's verdict differs");
        compare(model, input);
    }
    return 0;
}
