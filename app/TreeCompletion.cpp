#include "TreeCompletion.h"

#include "Word.h"
#include "helloApp.h"
#include "lum.h"

void TreeCompletion::begin() {
    mComplete = false;
    mSettled = 0;
}

bool TreeCompletion::complete() {
    if (mComplete) return true;
    // The cheap test first: no draw passes the chance figure any more. Else
    // every word must fail another test for good.
    const bool noDrawPasses = !Word::drawPasses(lumRandomfMax());
    if (!noDrawPasses && !everyWordSettled()) return false;
    // A word in its death phase still divides, and its ring brings new words.
    mComplete = !divisionUnderWay();
    return mComplete;
}

// Words only ever lose the chance to divide (a child is never taken back, the
// register of divided texts only grows), so the words passed over stay so;
// each step looks again only from the first word that could still divide.
bool TreeCompletion::everyWordSettled() {
    while (mSettled < helloApp::wordPtr && !helloApp::allWords[mSettled]->mayStillDivide())
        mSettled++;
    return mSettled >= helloApp::wordPtr;
}

bool TreeCompletion::divisionUnderWay() {
    for (int i = 0; i < helloApp::wordPtr; i++) {
        if (helloApp::allWords[i]->mMarkedForDeath) return true;
    }
    return false;
}
