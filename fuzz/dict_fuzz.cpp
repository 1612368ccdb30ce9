// libFuzzer target for the dictionary loader and lookup.
//
// The input is split into an "index.def" and a "data.def" (its first two
// bytes give the index size), which are written to a scratch directory and
// loaded into a Dictionary by DictReader. Every term line of the index, words of the data and
// a few fixed texts are then looked up, and each answer (and, as if more of
// the dictionary were to come, whether the word has arrived: a term, or a
// word settled by a line that ends in the settled mark) is compared with a
// plain reference model of the file format; the text reader is also checked
// against the CR LF rule with small block sizes. Any difference aborts.
#include "AccentFold.h"
#include "DictReader.h"
#include "Dictionary.h"
#include "reference_text.h"
#include "TextReader.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

void check(bool ok, const char* what) {
    referencetext::check(ok, "dict_fuzz", what);
}
using referencetext::lowerCased;
using referencetext::textContent;

// The file format as a reference: text content, records, skip rules. A term
// line that ends in the settled mark names a settled word, not a term.
struct Model {
    std::map<std::string, uint32_t> terms;
    std::set<std::string> settled;
    std::string data;

    Model(const std::string& indexRaw, const std::string& dataRaw) {
        data = textContent(dataRaw).substr(0, DictReader::kMaxDataBytes);
        const std::string index = textContent(indexRaw);
        size_t pos = 0;
        while (pos < index.size()) {
            const size_t lf = index.find('\n', pos);
            const size_t lineEnd = lf == std::string::npos ? index.size() : lf + 1;
            size_t length = lineEnd - pos;
            bool valid = true;
            if (length > DictReader::kMaxTermLine) {
                if (lf == std::string::npos) return; // last line without LF
                valid = false;
                length = DictReader::kMaxTermLine;
            }
            if (lineEnd + 4 > index.size()) return;
            uint32_t offset = 0;
            for (int i = 3; i >= 0; i--)
                offset = offset << 8 | (unsigned char)index[lineEnd + i];
            const std::string line = index.substr(pos, length - 2);
            const std::string text = line.substr(0, line.find('\0')); // a C text ends at NUL
            if (valid && length >= 2 && index[pos + length - 2] == DictReader::kSettledMark)
                settled.insert(lowerCased(text));
            else if (valid && length >= 2 && offset < data.size())
                terms[text] = offset;
            pos = lineEnd + 4;
        }
    }

    std::string lookup(const char* query) const {
        std::string key = lowerCased(query);
        // At each length the key as it stands, then (beyond ASCII) its other
        // spellings, which AccentFold's own tests hold to their tables.
        for (; !key.empty(); key.pop_back()) {
            std::vector<std::string> spellings{key};
            for (const std::string& other : AccentFold::alternatives(key.c_str()))
                spellings.push_back(other);
            for (const std::string& spelling : spellings) {
                const auto found = terms.find(spelling);
                if (found == terms.end()) continue;
                const size_t end = data.find('\0', found->second);
                return data.substr(found->second,
                                   end == std::string::npos ? end : end - found->second);
            }
        }
        return "";
    }
    // Whether a lookup of query answers as in the whole dictionary, while
    // more is expected: a term of its own, or a settled word.
    bool arrived(const char* query) const {
        const std::string key = lowerCased(query);
        return terms.count(key) > 0 || settled.count(key) > 0;
    }
};

void writeRaw(const char* name, const std::string& bytes) {
    FILE* f = fopen(name, "wb");
    check(f != nullptr, "can't write the scratch files");
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
}

// One dictionary serves every input: allocating and zero-filling its
// 9,200,000-byte buffer for each one would dominate the run. Between inputs
// it forgets its terms and the used part of its buffer is zeroed again.
Dictionary* dictionary = nullptr;
size_t bufferUsed = 0;

Dictionary* reload(const Model& model) {
    dictionary->completed(); // forgets the settled words of the last input
    dictionary->clear();
    memset(dictionary->mDefBuffer, 0, bufferUsed);
    bufferUsed = model.data.size();
    DictReader reader("dictionary.html", dictionary);
    reader.parse();
    return dictionary;
}

// Queries: every piece of the index between LFs, words of the data, and
// texts around the 254-character limit.
std::vector<std::string> queries(const std::string& index, const std::string& data) {
    std::vector<std::string> q = {"", "a", "Definition", std::string(300, 'a'),
                                  std::string(254, 'b') + "c"};
    for (const std::string* text : {&index, &data}) {
        size_t pos = 0;
        for (int n = 0; n < 64 && pos < text->size(); n++) {
            size_t end = text->find_first_of(std::string("\n \0", 3), pos);
            if (end == std::string::npos) end = text->size();
            q.push_back(text->substr(pos, end - pos));
            pos = end + 1;
        }
    }
    return q;
}

void checkLookups(const std::string& index, const std::string& data) {
    const Model model(index, data);
    Dictionary* d = reload(model);
    check(d->mDefinitions->count == static_cast<int>(model.terms.size()), "term count differs");
    for (const std::string& query : queries(index, data)) {
        const char* text = query.c_str();
        const char* answer = d->lookup(text);
        check(answer != nullptr, "null answer");
        if (*answer) {
            check(answer >= d->mDefBuffer && answer < d->mDefBuffer + model.data.size(),
                  "answer outside the loaded definitions");
        }
        check(model.lookup(text) == answer, "answer differs from the model");
    }
    // As if more were to come: which words answer as they will.
    d->expectMore();
    for (const std::string& query : queries(index, data))
        check(model.arrived(query.c_str()) == d->arrived(query.c_str()),
              "arrived differs from the model");
    d->completed();
    for (size_t i = model.data.size(); i < model.data.size() + 64; i++) {
        check(d->mDefBuffer[i] == 0, "buffer not zero after the loaded definitions");
    }
}

// Reads the raw bytes back through TextReader in small blocks, mixing line
// and fixed-count reads.
void checkTextReader(const std::string& raw, unsigned char shape) {
    FILE* f = tmpfile();
    check(f != nullptr, "no temporary file");
    fwrite(raw.data(), 1, raw.size(), f);
    rewind(f);
    TextReader reader(f, 2 + shape % 7);
    std::string got;
    char buffer[16];
    for (int turn = 0;; turn++) {
        const size_t n = (turn + shape) % 3 == 0 ? reader.read(buffer, 1 + shape % 5)
                                                 : reader.readLine(buffer, 2 + turn % 14);
        if (n == 0) break;
        got.append(buffer, n);
    }
    fclose(f);
    check(got == textContent(raw), "text reader breaks the CR LF rule");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    char dir[] = "/tmp/dict-fuzz-XXXXXX";
    if (!mkdtemp(dir) || chdir(dir) != 0) abort();
    writeRaw("index.def", "");
    writeRaw("data.def", "");
    dictionary = new Dictionary();
    check(dictionary->mDefinitions->tableLength == 116000, "the table starts with 116000 buckets");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    if (size < 2) return 0;
    const std::string input(reinterpret_cast<const char*>(bytes) + 2, size - 2);
    const size_t split = (bytes[0] | bytes[1] << 8) % (input.size() + 1);
    const std::string index = input.substr(0, split);
    const std::string data = input.substr(split);
    writeRaw("index.def", index);
    writeRaw("data.def", data);
    checkLookups(index, data);
    checkTextReader(input, bytes[0]);
    return 0;
}
