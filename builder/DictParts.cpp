#include "DictParts.h"

#include "DictReader.h"
#include "Dictionary.h"
#include "FittingSelection.h"
#include "Hashtable.h"

#include <algorithm>
#include <cstdint>
#include <unordered_set>

namespace {

// Resolves words to term numbers as Dictionary::lookup does.
class Terms {
  public:
    explicit Terms(const std::vector<std::string>& terms)
        : mNumbers(terms.size()), mTable(static_cast<int>(terms.size() * 4 / 3 + 16)) {
        for (size_t i = 0; i < terms.size(); i++) {
            mNumbers[i] = static_cast<uint32_t>(i);
            mTable.put(terms[i].c_str(), &mNumbers[i]);
        }
    }
    Terms(const Terms&) = delete;
    Terms& operator=(const Terms&) = delete;

    // The number of the term that word's lookup finds, or -1.
    int64_t resolve(const std::string& word) {
        const void* found = Dictionary::longestBeginning(mTable, word.c_str(), mWork);
        return found ? int64_t(*static_cast<const uint32_t*>(found)) : -1;
    }
    // Whether word, lower-cased as lookups fold it, is a term itself.
    bool isTerm(const std::string& lower) const { return mTable.get(lower.c_str()) != nullptr; }

  private:
    std::vector<uint32_t> mNumbers;
    Hashtable mTable;
    char mWork[Dictionary::kTempTermSize];
};

std::string lowerCased(std::string_view word) {
    std::string lower(word.substr(0, Dictionary::kTempTermSize - 1));
    DictReader::toLower(&lower[0]);
    return lower;
}

// Content as text reading gives it back: each LF as CR LF.
void appendText(std::string& to, const std::string& content) {
    for (const char c : content) {
        if (c == '\n') to += '\r';
        to += c;
    }
}

void appendRecord(std::string& index, const std::string& line, uint32_t offset) {
    std::string record = line;
    for (int i = 0; i < 4; i++)
        record += static_cast<char>(offset >> (8 * i) & 0xFF);
    appendText(index, record);
}

} // namespace

DictParts::DictParts(const std::vector<std::string>& terms,
                     const std::vector<std::string>& definitions, const std::string& start,
                     size_t firstBytes)
    : partOf(terms.size(), 0) {
    Terms table(terms);
    // Breadth first from the start term, then the rest.
    std::vector<char> seen(terms.size(), 0);
    std::vector<int> divisions; // of each term of order, from the start term
    auto visit = [&](int64_t number, int depth) {
        if (number < 0 || seen[number]) return;
        seen[number] = 1;
        order.push_back(static_cast<size_t>(number));
        divisions.push_back(depth);
    };
    visit(table.resolve(start), 0);
    for (size_t next = 0; next < order.size(); next++) {
        FittingSelection::words(definitions[order[next]], [&](std::string_view word) {
            visit(table.resolve(std::string(word)), divisions[next] + 1);
        });
    }
    size_t reached = 0;
    while (reached < divisions.size() && divisions[reached] <= kReachDivisions)
        reached++;
    for (size_t i = 0; i < terms.size(); i++)
        visit(static_cast<int64_t>(i), kReachDivisions + 1);
    assignParts(definitions, firstBytes);
    reach = reached == 0 ? 0 : partOf[order[reached - 1]] + 1;

    // Each word that is not a term settles where its term arrives.
    std::vector<std::vector<std::string>> settledIn(parts.size());
    std::unordered_set<std::string> done;
    for (const size_t t : order) {
        FittingSelection::words(definitions[t], [&](std::string_view word) {
            std::string lower = lowerCased(word);
            // A word of more than one line never settles: it waits for the
            // whole dictionary.
            if (lower.find_first_of("\r\n") != std::string::npos) return;
            if (table.isTerm(lower) || !done.insert(lower).second) return;
            const int64_t found = table.resolve(lower);
            settledIn[found >= 0 ? partOf[found] : partOf[t]].push_back(std::move(lower));
            settled++;
        });
    }
    write(terms, definitions, settledIn);
}

void DictParts::assignParts(const std::vector<std::string>& definitions, size_t firstBytes) {
    size_t part = 0, bytes = 0, budget = 0; // the first part: the start term alone
    for (const size_t t : order) {
        const size_t size = definitions[t].size() + 1;
        if (bytes > 0 && bytes + size > budget) {
            part++;
            bytes = 0;
            budget = budget == 0 ? firstBytes : std::min(budget * 2, kMostBytes);
        }
        partOf[t] = part;
        bytes += size;
    }
    parts.assign(order.empty() ? 0 : part + 1, std::string());
}

void DictParts::write(const std::vector<std::string>& terms,
                      const std::vector<std::string>& definitions,
                      const std::vector<std::vector<std::string>>& settledIn) {
    std::vector<std::string> index(parts.size()), data(parts.size());
    // Within a part, the terms and the settled words go in byte order: alike
    // terms with alike definitions side by side compress better.
    for (size_t t = 0; t < terms.size(); t++) {
        const size_t p = partOf[t];
        appendRecord(index[p], terms[t] + "\t\n", static_cast<uint32_t>(data[p].size()));
        data[p] += definitions[t];
        data[p] += '\0';
    }
    for (size_t p = 0; p < parts.size(); p++) {
        std::vector<std::string> words = settledIn[p];
        std::sort(words.begin(), words.end());
        for (const std::string& word : words)
            appendRecord(index[p], word + DictReader::kSettledMark + "\n", 0);
        std::string& out = parts[p];
        const size_t length = index[p].size();
        for (int i = 0; i < 4; i++)
            out += static_cast<char>(length >> (8 * i) & 0xFF);
        out += index[p];
        appendText(out, data[p]);
    }
    for (size_t t = 0; t < terms.size(); t++) {
        if (terms[t].empty()) continue;
        std::string& list = termLists[static_cast<unsigned char>(terms[t][0])];
        list += terms[t] + '\t' + std::to_string(partOf[t]) + '\n';
    }
}
