#include "FittingSelection.h"

#include "Dictionary.h"
#include "Hashtable.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <unordered_map>

namespace {

// The words of a definition as a ring cuts them: at single spaces, runs of
// spaces making no empty words, at most kMaxWords, each cut to the bytes of
// whole UTF-8 characters that fit its buffer.
template <typename Visit> void forEachWord(const std::string& definition, Visit visit) {
    const size_t most = FittingSelection::kWordBufferSize - 1;
    size_t count = 0;
    for (size_t i = 0; i < definition.size() && count < FittingSelection::kMaxWords;) {
        if (definition[i] == ' ') {
            i++;
            continue;
        }
        size_t end = definition.find(' ', i);
        if (end == std::string::npos) end = definition.size();
        size_t length = end - i;
        if (length > most) {
            length = most;
            // Back to the start of the character that does not fit whole.
            while (length > 0 &&
                   (static_cast<unsigned char>(definition[i + length]) & 0xC0) == 0x80)
                length--;
        }
        visit(std::string_view(definition.data() + i, length));
        count++;
        i = end;
    }
}

// Resolves words to term numbers as Dictionary::lookup resolves them, each
// distinct word once.
class Resolver {
  public:
    explicit Resolver(const std::vector<const std::string*>& terms)
        : mNumbers(terms.size()), mTable(static_cast<int>(terms.size() * 4 / 3 + 16)) {
        for (size_t i = 0; i < terms.size(); i++) {
            mNumbers[i] = static_cast<uint32_t>(i);
            mTable.put(terms[i]->c_str(), &mNumbers[i]);
        }
    }
    Resolver(const Resolver&) = delete;
    Resolver& operator=(const Resolver&) = delete;

    // The term's number, or -1. The words must outlive the resolver.
    int64_t resolve(std::string_view word) {
        const auto known = mResolved.find(word);
        if (known != mResolved.end()) return known->second;
        char text[FittingSelection::kWordBufferSize + 16];
        const size_t length = std::min(word.size(), sizeof text - 1);
        word.copy(text, length);
        text[length] = '\0';
        const void* found = Dictionary::longestBeginning(mTable, text, mWork);
        const int64_t number = found ? int64_t(*static_cast<const uint32_t*>(found)) : -1;
        mResolved.emplace(word, number);
        return number;
    }

    size_t size() const { return mNumbers.size(); }

  private:
    std::vector<uint32_t> mNumbers;
    Hashtable mTable;
    char mWork[Dictionary::kTempTermSize];
    std::unordered_map<std::string_view, int64_t> mResolved;
};

// Term numbers reached from the start term, breadth first.
std::vector<size_t> breadthFirst(Resolver& resolver,
                                 const std::vector<const std::string*>& definitions) {
    std::vector<char> seen(resolver.size(), 0);
    std::vector<size_t> order;
    auto reach = [&](std::string_view word) {
        const int64_t number = resolver.resolve(word);
        if (number < 0 || seen[number]) return;
        seen[number] = 1;
        order.push_back(static_cast<size_t>(number));
    };
    reach(FittingSelection::kStartTerm);
    for (size_t next = 0; next < order.size(); next++)
        forEachWord(*definitions[order[next]], reach);
    return order;
}

} // namespace

void FittingSelection::words(const std::string& definition,
                             const std::function<void(std::string_view)>& visit) {
    forEachWord(definition, visit);
}

std::vector<size_t>
FittingSelection::reachable(const std::vector<const std::string*>& terms,
                            const std::vector<const std::string*>& definitions) {
    Resolver resolver(terms);
    return breadthFirst(resolver, definitions);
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
    // Both passes over what was read resolve words in the same terms.
    Resolver all(names);
    reachableInSources = breadthFirst(all, full).size();

    // Reachable terms first, then the rest.
    std::vector<size_t> order = fits ? std::vector<size_t>() : breadthFirst(all, chosen);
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
