#include "Reading.h"

#include "Dictionary.h"
#include "HandGrowths.h"
#include "TextBatch.h"
#include "Word.h"
#include "helloApp.h"

#include <algorithm>
#include <cstdio>
#include <cmath>

namespace {

// A pointer that moves less than this many pixels stays at rest.
constexpr float kStillPixels = 3;
// Two presses further apart than this many pixels are not a double click.
constexpr float kDoublePixels = 12;

bool near(float x0, float y0, float x1, float y1, float distance) {
    return std::fabs(x0 - x1) <= distance && std::fabs(y0 - y1) <= distance;
}

std::string lowerCase(const char* text) {
    std::string lower = text;
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

// The word's slot in the registry.
int slotOf(const Word* word) {
    const int registered = std::max(helloApp::wordPtr, helloApp::newWordPtr);
    for (int i = 0; i < registered; i++)
        if (helloApp::allWords[i] == word) return i;
    return -1;
}

} // namespace

bool Reading::panelsInWindow = true;

void Reading::pointerAt(float x, float y, double ms) {
    if (near(x, y, mX, mY, kStillPixels)) return;
    mX = x;
    mY = y;
    mStillSince = ms;
    mRead = false;
    if (mPanelInWindow) leave(ms);
}

Word* Reading::wordAt(float x, float y) {
    const TextBatch::Quads* quads = TextBatch::textAt(x, y, kLeastEm);
    if (quads == nullptr) return nullptr;
    const int registered = std::max(helloApp::wordPtr, helloApp::newWordPtr);
    for (int i = 0; i < registered; i++)
        if (helloApp::allWords[i] != nullptr && &helloApp::allWords[i]->quads() == quads)
            return helloApp::allWords[i];
    return nullptr;
}

std::string Reading::whyNot(int growth) {
    switch (static_cast<Word::Growth>(growth)) {
    case Word::Growth::AlreadyGrown:
        return "already grown";
    case Word::Growth::TooDeep:
        return "too deep to grow";
    case Word::Growth::TreeFull:
        return "the tree is full";
    case Word::Growth::Grows:
        break;
    }
    return "";
}

bool Reading::leftPress(float x, float y, double ms) {
    const bool twice = ms - mLastPress <= kDoubleMs && near(x, y, mPressX, mPressY, kDoublePixels);
    mLastPress = twice ? -1e9 : ms; // a third press starts anew
    mPressX = x;
    mPressY = y;
    if (!twice) return false;
    growAt(x, y, ms);
    return true;
}

bool Reading::growAt(float x, float y, double ms) {
    Word* word = wordAt(x, y);
    if (word == nullptr) return false;
    const Word::Growth growth = word->growNow();
    // A line for whoever watches the program's output (its tests).
    if (growth == Word::Growth::Grows) {
        HandGrowths::grown(slotOf(word));
        std::printf("grown by a double click: %s\n", word->mText);
    } else
        std::printf("not grown by a double click: %s (%s)\n", word->mText,
                    whyNot(static_cast<int>(growth)).c_str());
    std::fflush(stdout);
    show(word, whyNot(static_cast<int>(growth)), ms);
    mX = x;
    mY = y;
    mStillSince = ms;
    mRead = true;
    return true;
}

bool Reading::readAt(float x, float y, double ms) {
    Word* word = wordAt(x, y);
    if (word == nullptr) return false;
    show(word, "", ms);
    return true;
}

void Reading::leave(double ms) {
    if (mWord != nullptr && mLeavingAt < 0) mLeavingAt = ms;
}

ReadingPanel::Page Reading::page() const {
    return mWord != nullptr ? mPanel.page() : ReadingPanel::Page{};
}

ReadingPanel::Page Reading::pageOf(const Word& word, const std::string& note) const {
    ReadingPanel::Page page;
    page.word = word.mText;
    page.definition = mDict->lookup(word.mText);
    const std::string found = mDict->termFound(word.mText);
    if (!found.empty() && found != lowerCase(word.mText)) page.found = page.word + " → " + found;
    page.note = note;
    return page;
}

void Reading::show(Word* word, const std::string& note, double ms) {
    if (word != mWord || mLeavingAt >= 0) mShownAt = ms;
    mWord = word;
    mLeavingAt = -1;
    mPanel.show(pageOf(*word, note));
}

float Reading::alpha(double ms) const {
    const float in = static_cast<float>(std::clamp((ms - mShownAt) / 150.0, 0.0, 1.0));
    if (mLeavingAt < 0) return in;
    return in * static_cast<float>(std::clamp(1 - (ms - mLeavingAt) / kFadeMs, 0.0, 1.0));
}

void Reading::frameDrawn(double ms, GlyphFont* font, int width, int height) {
    if (mPanelInWindow && !mRead && ms - mStillSince >= kRestMs && mX >= 0) {
        mRead = true;
        if (Word* word = wordAt(mX, mY)) {
            show(word, "", ms);
            // A line for whoever watches the program's output (its tests).
            std::printf("read: %s\n", word->mText);
            std::fflush(stdout);
        }
    }
    if (mWord == nullptr) return;
    const float a = alpha(ms);
    if (mLeavingAt >= 0 && !(a > 0)) {
        mWord = nullptr;
        return;
    }
    float corners[8];
    if (TextBatch::shownPlace(&mWord->quads(), corners)) {
        mWordX = (corners[0] + corners[4]) / 2;
        mWordY = (corners[1] + corners[5]) / 2;
        ReadingPanel::drawMark(corners, a, width, height);
    }
    if (mPanelInWindow) mPanel.draw(font, a, mWordX, mWordY, width, height);
}

void Reading::forget() {
    mWord = nullptr;
}
