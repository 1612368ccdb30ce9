/*
 * Walks the registry with a cursor kept between calls, dividing eligible words directly instead of
 * playing their death frames.
 */
#include "TreeGrowth.h"

#include "Word.h"
#include "helloApp.h"
#include "lum.h"

int growTreeTo(int target) {
    static int next = 0;
    while (helloApp::newWordPtr < target && next < helloApp::newWordPtr) {
        Word* word = helloApp::allWords[next++];
        if (word->mChild != nullptr || word->mDepth > 4 || helloApp::alreadyDefined(word->mText))
            continue;
        helloApp::defined(word->mText);
        // divide() hands both angles to the new ring, so they are set first.
        word->mNewSnakeRotX = lumRandomf() * 360.0f;
        word->mNewSnakeRotY = lumRandomf() * 360.0f;
        word->divide();
    }
    helloApp::wordPtr = helloApp::newWordPtr;
    return helloApp::wordPtr;
}
