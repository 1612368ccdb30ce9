/*
 * Both searches scan the registered words in registry order for texts the dictionary still lacks,
 * and a complete dictionary skips the scan.
 */
#include "TreeWait.h"

#include "Dictionary.h"
#include "Word.h"
#include "helloApp.h"

const char* TreeWait::missing(Dictionary& dict) {
    if (dict.complete()) return nullptr;
    for (int i = 0; i < helloApp::newWordPtr; i++) {
        const Word* word = helloApp::allWords[i];
        // True from a death count of 20: the next draw raises it to 21 and divides.
        if (word->dividesAtNextDraw() && !dict.arrived(word->mText)) return word->mText;
    }
    return nullptr;
}

std::vector<const char*> TreeWait::dividingSoon(Dictionary& dict, size_t most) {
    std::vector<const char*> soon;
    if (dict.complete()) return soon;
    for (int i = 0; i < helloApp::newWordPtr && soon.size() < most; i++) {
        const Word* word = helloApp::allWords[i];
        // Pushes the word's own pointer, not a copy, so it is valid only until the tree is
        // released.
        if (word->mMarkedForDeath && !dict.arrived(word->mText)) soon.push_back(word->mText);
    }
    return soon;
}
