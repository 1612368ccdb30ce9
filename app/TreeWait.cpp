/*
 * Searches the registry in order for a division still lacking its definition.
 */
#include "TreeWait.h"

#include "Dictionary.h"
#include "Word.h"
#include "helloApp.h"

const char* TreeWait::missing(Dictionary& dict) {
    if (dict.complete()) return nullptr;
    for (int i = 0; i < helloApp::newWordPtr; i++) {
        const Word* word = helloApp::allWords[i];
        // The mark alone is not enough: mDeathCount must have reached 20.
        if (word->dividesAtNextDraw() && !dict.arrived(word->mText)) return word->mText;
    }
    return nullptr;
}
