/*
 * Keeps two lists of growths: those made in this tree, and those still to be made again, sorted by
 * step. Growths by hand enter the record directly; replayed ones wait until an idle step reaches
 * their number and enter it only if the word really grows. Both count from one origin, so it must
 * be set when a tree begins.
 */
#include "HandGrowths.h"

#include "DecimalText.h"
#include "Word.h"
#include "helloApp.h"
#include "lum.h"

#include <algorithm>

long HandGrowths::sOrigin = 0;
std::vector<HandGrowths::Growth> HandGrowths::sRecord;
std::vector<HandGrowths::Growth> HandGrowths::sPending;

// The growths still to replay stay, so a list given before the tree begins is kept.
void HandGrowths::treeBegins(long counter) {
    sOrigin = counter;
    sRecord.clear();
}

void HandGrowths::grown(int word) {
    if (word < 0) return; // not registered: no division of it is replayed
    sRecord.push_back({lumRunStats().steps - sOrigin, word});
}

void HandGrowths::replay(const std::vector<Growth>& growths) {
    sPending = growths;
    // Stable, so growths at the same step keep the order they were given in.
    std::stable_sort(sPending.begin(), sPending.end(),
                     [](const Growth& a, const Growth& b) { return a.step < b.step; });
}

void HandGrowths::due(long counter) {
    const long step = counter - sOrigin;
    // Growths of steps gone by (a list given late) are dropped: their tree
    // has gone another way.
    while (!sPending.empty() && sPending.front().step <= step) {
        const Growth growth = sPending.front();
        sPending.erase(sPending.begin());
        if (growth.step < step || growth.word < 0 || growth.word >= helloApp::registrySize)
            continue;
        Word* word = helloApp::allWords[growth.word];
        if (word != nullptr && growth.word < std::max(helloApp::wordPtr, helloApp::newWordPtr) &&
            word->growNow() == Word::Growth::Grows)
            sRecord.push_back(growth);
    }
}

std::string HandGrowths::text(const std::vector<Growth>& growths) {
    std::string text;
    for (const Growth& g : growths) {
        if (!text.empty()) text += '-';
        text += std::to_string(g.step) + '.' + std::to_string(g.word);
    }
    return text;
}

bool HandGrowths::parse(const std::string& text, std::vector<Growth>& growths) {
    std::vector<Growth> read;
    size_t at = 0;
    while (at < text.size()) {
        // A '-' at the very end fails too, since no number follows it; an empty text gives an
        // empty list.
        if (!read.empty() && text[at++] != '-') return false;
        const long step = DecimalText::read(text, at, 9);
        if (step < 0 || at >= text.size() || text[at++] != '.') return false;
        const long word = DecimalText::read(text, at, 4);
        if (word < 0 || word >= helloApp::registrySize) return false;
        read.push_back({step, static_cast<int>(word)});
    }
    growths = read;
    return true;
}
