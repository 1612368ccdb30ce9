#include "Reading.h"

#include "Dictionary.h"
#include "HandGrowths.h"
#include "RingHold.h"
#include "Snake.h"
#include "TextPicking.h"
#include "Word.h"
#include "helloApp.h"
#include "lum.h"

#include <algorithm>
#include <unordered_set>
#include <cstdio>
#include <cmath>

namespace {

// A pointer that moves less than this many pixels stays at rest.
constexpr float kStillPixels = 3;
// Two presses further apart than this many pixels are not a double click.
constexpr float kDoublePixels = 12;
// A pointer this many pixels off a word's box still takes it (a word's box
// is its glyphs' box; a hand or a finger lands a little beside small type),
// or half the word's em when that is more, up to twice as many.
constexpr float kSlackPixels = 8;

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

// The word of the registry whose quads these are, or null.
Word* wordOf(const GlyphQuads* quads) {
    if (quads == nullptr) return nullptr;
    const int registered = std::max(helloApp::wordPtr, helloApp::newWordPtr);
    for (int i = 0; i < registered; i++)
        if (helloApp::allWords[i] != nullptr && &helloApp::allWords[i]->quads() == quads)
            return helloApp::allWords[i];
    return nullptr;
}

// The box around four corners (x, y four times); false when one is not finite.
bool cornerBounds(const float corners[8], float b[4]) {
    TextPicking::cornerBounds(corners, b);
    return std::isfinite(b[0] + b[1] + b[2] + b[3]);
}

// The box of a word in the window's last frame (left, bottom, right, top)
// and its em; false when that frame did not draw it.
bool boundsOf(const Word* word, float b[4], float* em = nullptr) {
    float corners[8];
    if (word == nullptr || !TextPicking::shownPlace(&word->quads(), corners, em)) return false;
    return cornerBounds(corners, b);
}

// How far x, y lies outside the box b (0 inside it), in pixels.
float outside(const float b[4], float x, float y) {
    const float dx = std::max({b[0] - x, 0.0f, x - b[2]});
    const float dy = std::max({b[1] - y, 0.0f, y - b[3]});
    return std::hypot(dx, dy);
}

// How far x, y lies outside the quadrilateral of the corners (x, y four
// times, in turn around it), 0 inside it: a word seen at a slant covers far
// less than its box. Infinite for corners that are not finite (a text
// reaching behind the eye).
float outsideQuad(const float c[8], float x, float y) {
    float sum = 0;
    for (int i = 0; i < 8; i++)
        sum += c[i];
    if (!std::isfinite(sum)) return INFINITY;
    bool left = false, right = false;
    float least = INFINITY;
    for (int i = 0; i < 4; i++) {
        const float ax = c[2 * i], ay = c[2 * i + 1];
        const float bx = c[(2 * i + 2) % 8], by = c[(2 * i + 3) % 8];
        const float ex = bx - ax, ey = by - ay;
        const float cross = ex * (y - ay) - ey * (x - ax);
        left = left || cross > 0;
        right = right || cross < 0;
        const float length2 = ex * ex + ey * ey;
        const float t =
            length2 > 0 ? std::clamp(((x - ax) * ex + (y - ay) * ey) / length2, 0.0f, 1.0f) : 0;
        least = std::min(least, std::hypot(x - (ax + t * ex), y - (ay + t * ey)));
    }
    return left && right ? least : 0;
}

// How far x, y lies outside the glyphs' quadrilateral of a text in the
// window's last frame, with its em; infinite when that frame did not draw it.
float outsideText(const GlyphQuads* quads, float x, float y, float* em = nullptr) {
    float corners[8];
    if (quads == nullptr || !TextPicking::shownPlace(quads, corners, em)) return INFINITY;
    return outsideQuad(corners, x, y);
}

// A word swells while it grows: in its death phase, and while its ring
// develops.
bool swelling(const Word* word) {
    return word->mMarkedForDeath || (word->mChild != nullptr && word->mChild->mDeveloping);
}

// The texts a pointer can aim at: all but those of the words that swell
// as they grow, large, faded and turned away, for less than two seconds; a
// pointer looks through them to the words they pass over.
std::vector<TextPicking::Shown> aimable(std::vector<TextPicking::Shown> texts) {
    std::unordered_set<const GlyphQuads*> swollen;
    const int registered = std::max(helloApp::wordPtr, helloApp::newWordPtr);
    for (int i = 0; i < registered; i++)
        if (helloApp::allWords[i] != nullptr && swelling(helloApp::allWords[i]))
            swollen.insert(&helloApp::allWords[i]->quads());
    texts.erase(std::remove_if(texts.begin(), texts.end(),
                               [&](const TextPicking::Shown& t) {
                                   return !Reading::offers(t) || swollen.count(t.quads) != 0;
                               }),
                texts.end());
    return texts;
}

// A text seen as haze rather than as a word: magnified past reading near the
// eye (and faint, as deep rings are), or a sliver seen edge on.
bool haze(const TextPicking::Shown& t) {
    return t.em > Reading::kHazeHeights * static_cast<float>(lumWindowHeight) ||
           t.baseline < Reading::kEdgeOn * t.em;
}

float slack(float em) {
    return std::clamp(em / 2, kSlackPixels, 2 * kSlackPixels);
}

void tell(const char* what, const Word* word) {
    // A line for whoever watches the program's output (its tests).
    std::printf("%s: %s\n", what, word->mText);
    std::fflush(stdout);
}

} // namespace

bool Reading::panelsInWindow = true;

void Reading::pointerAt(float x, float y, double ms) {
    if (near(x, y, mX, mY, kStillPixels)) return;
    // A pointer that had rested sets out now.
    if (ms - mLastMove > kAimMs / 2) mMovingSince = ms;
    mLastMove = ms;
    mX = x;
    mY = y;
    mStillSince = ms;
    const Word* front = wordAt(x, y);
    if (marked() != nullptr && onWord(mWord, x, y) && (front == nullptr || front == mWord)) {
        // Still on the word read (no other word drawn over it there): it
        // stays read, and the rest is its own.
        mRead = true;
        mAim = mWord;
        return;
    }
    mRead = false;
    mAim = aimedAt(x, y, ms);
    leave(ms);
}

// The word at x, y in the frame seen when the hand set out for it (a ring
// may have turned it from there since): the frame drawn when the pointer
// started to move, or kAimMs before it came to rest if it moved for longer
// (a hand looks again on its way), or, for a pointer that jumped there (a
// touch), the frame shown as it touched; of the frames from a little before
// that moment to now, the nearest to it whose glyphs were under the point,
// in front of any other there; else the word there now, or near it.
Word* Reading::aimedAt(float x, float y, double ms) const {
    const double setOut = std::max(mMovingSince, ms - kAimMs);
    std::vector<const SeenFrame*> frames;
    for (const SeenFrame& frame : mSeen)
        if (frame.ms >= setOut - kAimMs / 2 && frame.ms <= ms) frames.push_back(&frame);
    std::sort(frames.begin(), frames.end(), [setOut](const SeenFrame* a, const SeenFrame* b) {
        return std::fabs(a->ms - setOut) < std::fabs(b->ms - setOut);
    });
    // The word whose glyphs were under the point then, in front of any
    // other there, as the window showed it.
    for (const SeenFrame* frame : frames)
        if (Word* word = wordOf(textSeenAt(aimable(frame->words), x, y))) return word;
    return wordNear(x, y);
}

void Reading::keepFrame(double ms) {
    SeenFrame frame;
    frame.ms = ms;
    if (mSeen.size() >= 12) mSeen.pop_front();
    frame.words = TextPicking::shownTexts();
    mSeen.push_back(std::move(frame));
}

bool Reading::onWord(const Word* word, float x, float y) const {
    // A word read that swells as it grows is where it was before it swelled.
    if (word == mWord && swelling(word) && mSteadyEm > 0)
        return outsideQuad(mSteadyCorners, x, y) <= slack(mSteadyEm);
    float em = 0;
    return word != nullptr && outsideText(&word->quads(), x, y, &em) <= slack(em);
}

bool Reading::offers(const TextPicking::Shown& t) {
    if (!(t.em >= kLeastEm)) return false;
    // A text reaching behind the eye has no box in the window: its corners
    // there are projected through the eye to elsewhere (or NaN).
    for (int corner = 0; corner < 4; corner++) {
        const float u = t.box[corner == 1 || corner == 2 ? 2 : 0];
        const float v = t.box[corner >= 2 ? 3 : 1];
        if (!(t.m[3] * u + t.m[7] * v + t.m[11] > 0)) return false;
    }
    float b[4];
    TextPicking::shownBounds(t, b);
    if (!std::isfinite(b[0] + b[1] + b[2] + b[3])) return false;
    // Nor is a word beyond the window's edge offered, nor one so near the
    // eye that the window shows a piece of a letter of it: nobody sees it.
    const float w = static_cast<float>(lumWindowWidth), h = static_cast<float>(lumWindowHeight);
    if (b[2] < 0 || b[3] < 0 || b[0] >= w || b[1] >= h) return false;
    return b[2] - b[0] <= kMostWindows * w && b[3] - b[1] <= kMostWindows * h;
}

const GlyphQuads* Reading::textSeenAt(const std::vector<TextPicking::Shown>& texts, float x,
                                      float y) {
    return TextPicking::textAmong(texts, x, y, kLeastEm,
                                  [](const TextPicking::Shown& t) { return !haze(t); });
}

Word* Reading::wordAt(float x, float y) {
    return wordOf(textSeenAt(aimable(TextPicking::shownTexts()), x, y));
}

Word* Reading::wordNear(float x, float y) {
    if (Word* word = wordAt(x, y)) return word;
    const GlyphQuads* nearest = nullptr;
    float least = 0;
    for (const TextPicking::Shown& t : aimable(TextPicking::shownTexts())) {
        float b[4];
        TextPicking::shownBounds(t, b);
        if (outside(b, x, y) > slack(t.em)) continue;
        const float off = outsideText(t.quads, x, y);
        if (off <= slack(t.em) && (nearest == nullptr || off < least)) {
            nearest = t.quads;
            least = off;
        }
    }
    return wordOf(nearest);
}

std::vector<const Word*> Reading::heldWords(bool lingering, float x, float y) const {
    std::vector<const Word*> held;
    if (marked() != nullptr) held.push_back(mWord);
    if (!lingering) return held;
    if (mAim != nullptr && mX >= 0) held.push_back(mAim);
    for (const TextPicking::Shown& t : TextPicking::shownTexts()) {
        if (!offers(t)) continue;
        float b[4];
        TextPicking::shownBounds(t, b);
        if (outside(b, x, y) > RingHold::kNearPixels) continue;
        if (outsideText(t.quads, x, y) > RingHold::kNearPixels) continue;
        if (const Word* word = wordOf(t.quads)) held.push_back(word);
    }
    return held;
}

// Takes an int because the header only declares Word, and a nested enum can't be named from that.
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
    if (!growMarked(ms)) growAt(x, y, ms);
    return true;
}

bool Reading::growAt(float x, float y, double ms) {
    Word* word = wordAt(x, y);
    if (word == nullptr) return false;
    grow(word, ms);
    return true;
}

bool Reading::growMarked(double ms, const char* how) {
    if (marked() == nullptr) return false;
    grow(mWord, ms, how);
    return true;
}

void Reading::grow(Word* word, double ms, const char* how) {
    const Word::Growth growth = word->growNow();
    // A line for whoever watches the program's output (its tests).
    if (growth == Word::Growth::Grows) {
        HandGrowths::grown(slotOf(word));
        std::printf("grown by %s: %s\n", how, word->mText);
    } else
        std::printf("not grown by %s: %s (%s)\n", how, word->mText,
                    whyNot(static_cast<int>(growth)).c_str());
    std::fflush(stdout);
    show(word, whyNot(static_cast<int>(growth)), ms);
    mStillSince = ms;
    mRead = true;
    mAim = word;
}

bool Reading::readAimed(double ms) {
    Word* word = mAim != nullptr ? mAim : wordNear(mX, mY);
    mRead = true;
    if (word == nullptr) return false;
    show(word, "", ms);
    return true;
}

bool Reading::readAt(float x, float y, double ms) {
    Word* word = wordNear(x, y);
    if (word == nullptr) return false;
    show(word, "", ms);
    return true;
}

bool Reading::step(int dx, int dy, double ms) {
    if (dx == 0 && dy == 0) return false;
    float from[2] = {lumWindowWidth / 2.0f, lumWindowHeight / 2.0f};
    float b[4];
    const Word* current = marked();
    if (boundsOf(current, b)) {
        from[0] = (b[0] + b[2]) / 2;
        from[1] = (b[1] + b[3]) / 2;
    }
    const float length = std::hypot(static_cast<float>(dx), static_cast<float>(dy));
    const float ux = dx / length, uy = dy / length;
    // The nearest word ahead: the distance along the direction, with what
    // lies to the side counted twice, within 45 degrees of it; failing any,
    // anywhere ahead.
    const GlyphQuads* best[2] = {nullptr, nullptr};
    float bestScore[2] = {0, 0};
    for (const TextPicking::Shown& t : TextPicking::shownTexts()) {
        if (!offers(t) || (current != nullptr && t.quads == &current->quads())) continue;
        if (std::find(mStepped.begin(), mStepped.end(), t.quads) != mStepped.end()) continue;
        TextPicking::shownBounds(t, b);
        const float cx = (b[0] + b[2]) / 2, cy = (b[1] + b[3]) / 2;
        if (cx < 0 || cy < 0 || cx >= lumWindowWidth || cy >= lumWindowHeight) continue;
        const float along = (cx - from[0]) * ux + (cy - from[1]) * uy;
        const float across = std::fabs((cx - from[0]) * uy - (cy - from[1]) * ux);
        if (!(along > 1)) continue;
        const int cone = across <= along ? 0 : 1;
        const float score = along + 2 * across;
        if (best[cone] == nullptr || score < bestScore[cone]) {
            best[cone] = t.quads;
            bestScore[cone] = score;
        }
    }
    Word* word = wordOf(best[0] != nullptr ? best[0] : best[1]);
    if (word == nullptr) return false;
    mStepped.push_back(&word->quads());
    if (mStepped.size() > kSteppedKept) mStepped.pop_front();
    show(word, "", ms);
    mStillSince = ms;
    mRead = true;
    mAim = word;
    tell("read", word);
    return true;
}

void Reading::end(double ms) {
    leave(ms);
    mStepped.clear();
    mRead = true;
    mAim = nullptr;
}

void Reading::leave(double ms) {
    if (mWord != nullptr && mLeavingAt < 0) {
        mLeavingAt = ms;
        mChanges++;
    }
}

ReadingPanel::Page Reading::page() const {
    return marked() != nullptr ? mPanel.page() : ReadingPanel::Page{};
}

bool Reading::markedBounds(float bounds[4]) const {
    return wordBounds(marked(), bounds);
}

bool Reading::wordBounds(const Word* word, float bounds[4]) const {
    // A word read that swells as it grows is where it was before it swelled:
    // the panel keeps clear of that, not of a word grown over the window.
    if (word != nullptr && word == mWord && swelling(word) && mSteadyEm > 0)
        return cornerBounds(mSteadyCorners, bounds);
    return boundsOf(word, bounds);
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
    if (word != mWord && !TextPicking::shownPlace(&word->quads(), mSteadyCorners, &mSteadyEm))
        mSteadyEm = 0;
    mWord = word;
    mLeavingAt = -1;
    mPanel.show(pageOf(*word, note));
    mChanges++;
}

float Reading::alpha(double ms) const {
    const float in = static_cast<float>(std::clamp((ms - mShownAt) / 150.0, 0.0, 1.0));
    if (mLeavingAt < 0) return in;
    // The two fades multiply: shown at 1000 and left at 1100, the alpha at 1120 is 0.8 * 0.95 =
    // 0.76.
    return in * static_cast<float>(std::clamp(1 - (ms - mLeavingAt) / kFadeMs, 0.0, 1.0));
}

void Reading::frameDrawn(double ms, GlyphFont* font, int width, int height) {
    keepFrame(ms);
    if (mReadsResting && !mRead && ms - mStillSince >= kRestMs && mX >= 0) {
        mRead = true;
        // The word aimed at when the pointer came to rest, wherever its ring
        // has turned it since; else whatever has come under the pointer.
        Word* word = mAim != nullptr ? mAim : wordAt(mX, mY);
        if (word != nullptr) {
            show(word, "", ms);
            tell("read", word);
        }
    }
    if (mWord == nullptr) return;
    const float a = alpha(ms);
    if (mLeavingAt >= 0 && !(a > 0)) {
        mWord = nullptr;
        return;
    }
    float corners[8], bounds[4], em = 0;
    if (boundsOf(mWord, bounds, &em) && !swelling(mWord) &&
        TextPicking::shownPlace(&mWord->quads(), mSteadyCorners))
        mSteadyEm = em;
    const bool drawn = wordBounds(mWord, bounds);
    if (TextPicking::shownPlace(&mWord->quads(), corners)) {
        mWordX = (corners[0] + corners[4]) / 2;
        mWordY = (corners[1] + corners[5]) / 2;
        ReadingPanel::drawMark(corners, a, width, height);
    }
    if (mPanelInWindow)
        mPanel.draw(font, a, mWordX, mWordY, width, height, drawn ? bounds : nullptr);
}

void Reading::forget() {
    mWord = nullptr;
    mAim = nullptr;
    mSeen.clear();
}
