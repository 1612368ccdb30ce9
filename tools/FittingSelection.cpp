#include "FittingSelection.h"

#include "Dictionary.h"
#include "Hashtable.h"
#include "HashtableEntry.h"

#include <cstdint>
#include <unordered_map>

namespace {

// The words of a definition as a ring cuts them: at single spaces, runs of
// spaces making no empty words, at most kMaxWords, each cut to the bytes of
// whole UTF-8 characters that fit its buffer.
template <typename Visit> void forEachWord(const std::string& definition, Visit visit) {
    char word[FittingSelection::kWordBufferSize];
    size_t count = 0;
    for (size_t i = 0; i < definition.size() && count < FittingSelection::kMaxWords;) {
        if (definition[i] == ' ') {
            i++;
            continue;
        }
        size_t end = definition.find(' ', i);
        if (end == std::string::npos) end = definition.size();
        size_t length = end - i;
        if (length > sizeof word - 1) {
            length = sizeof word - 1;
            // Back to the start of the character that does not fit whole.
            while (length > 0 &&
                   (static_cast<unsigned char>(definition[i + length]) & 0xC0) == 0x80)
                length--;
        }
        definition.copy(word, length, i);
        word[length] = '\0';
        visit(word);
        count++;
        i = end;
    }
}

// The table keeps what it holds for the life of the program; the builder
// makes several and gives each back.
void release(Hashtable& table) {
    for (int i = 0; i < table.tableLength; i++) {
        for (HashtableEntry* entry = table.table[i]; entry;) {
            HashtableEntry* next = entry->next;
            delete[] entry->key;
            // Not through Object, whose destructor is not virtual.
            entry->~HashtableEntry();
            ::operator delete(entry);
            entry = next;
        }
    }
    delete[] table.table;
    table.table = nullptr;
    table.tableLength = 0;
}

} // namespace

std::vector<size_t>
FittingSelection::reachable(const std::vector<const std::string*>& terms,
                            const std::vector<const std::string*>& definitions) {
    std::vector<uint32_t> numbers(terms.size());
    Hashtable table(static_cast<int>(terms.size() * 4 / 3 + 16));
    for (size_t i = 0; i < terms.size(); i++) {
        numbers[i] = static_cast<uint32_t>(i);
        table.put(terms[i]->c_str(), &numbers[i]);
    }
    std::vector<char> seen(terms.size(), 0);
    std::vector<size_t> order;
    char work[Dictionary::kTempTermSize];
    // Words come back often; each is resolved once.
    std::unordered_map<std::string, int64_t> resolved;
    auto reach = [&](const char* word) {
        auto known = resolved.find(word);
        if (known == resolved.end()) {
            const void* found = Dictionary::longestBeginning(table, word, work);
            const int64_t number = found ? int64_t(*static_cast<const uint32_t*>(found)) : -1;
            known = resolved.emplace(word, number).first;
        }
        if (known->second < 0) return;
        const size_t number = static_cast<size_t>(known->second);
        if (seen[number]) return;
        seen[number] = 1;
        order.push_back(number);
    };
    reach(kStartTerm);
    for (size_t next = 0; next < order.size(); next++)
        forEachWord(*definitions[order[next]], reach);
    release(table);
    return order;
}

FittingSelection::FittingSelection(const std::map<std::string, std::string>& terms,
                                   const std::map<std::string, std::string>& firstSenses,
                                   size_t budget, bool shorten) {
    std::vector<const std::string*> names, full, chosen;
    size_t total = 0;
    for (const auto& entry : terms) {
        names.push_back(&entry.first);
        full.push_back(&entry.second);
        total += entry.second.size() + 1;
    }
    const bool fits = total <= budget;
    chosen = full;
    if (shorten && !fits) {
        for (size_t i = 0; i < names.size(); i++) {
            const auto first = firstSenses.find(*names[i]);
            if (first != firstSenses.end() && first->second.size() < full[i]->size())
                chosen[i] = &first->second;
        }
    }
    const std::vector<size_t> inSources = reachable(names, full);
    reachableInSources = inSources.size();

    // Reachable terms first, then the rest.
    std::vector<size_t> order = fits ? std::vector<size_t>() : reachable(names, chosen);
    std::vector<char> kept(names.size(), 0);
    {
        std::vector<char> listed(names.size(), 0);
        for (const size_t i : order)
            listed[i] = 1;
        for (size_t i = 0; i < names.size(); i++) {
            if (!listed[i]) order.push_back(i);
        }
    }
    for (const size_t i : order) {
        const size_t size = chosen[i]->size() + 1;
        if (bytes + size > budget) {
            leftOut++;
            continue;
        }
        kept[i] = 1;
        bytes += size;
    }
    std::vector<const std::string*> keptNames, keptDefinitions;
    for (size_t i = 0; i < names.size(); i++) {
        if (!kept[i]) continue;
        written.emplace_back(names[i], chosen[i]);
        keptNames.push_back(names[i]);
        keptDefinitions.push_back(chosen[i]);
        shortened += chosen[i] != full[i];
    }
    // What is written is what was read when everything fits.
    reachableKept = fits ? reachableInSources : reachable(keptNames, keptDefinitions).size();
}
