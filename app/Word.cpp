#include "Word.h"

#include "Dictionary.h"
#include "GlyphFont.h"
#include "Snake.h"
#include "TextBatch.h"
#include "helloApp.h"
#include "lum.h"

#include <GL/gl.h>

#include <cmath>

namespace {

const int deathFrames = 21;     // frames of the death phase
const int maxDividingDepth = 4; // words deeper than this never divide
const float minScale = 0.2f;

float atLeast(float value, float floor) {
    return value > floor ? value : floor;
}

} // namespace

Word::Word()
    : mText(nullptr), mAround(0), mParent(nullptr), mDict(nullptr), mPhase(0), mDepth(0),
      mStartTheta(0), mEndTheta(0), mChild(nullptr), mMarkedForDeath(false), mDeathCount(0),
      mNewSnakeRotX(0), mNewSnakeRotY(0), mNewHue(0), mLength(0), mMeasured(false) {}

Word::Word(char* term, Snake* parent, float startTheta, float endTheta, Dictionary* dict,
           float phase)
    : mText(term), mAround((startTheta + endTheta) * (1.0f / 720.0f)), mParent(parent), mDict(dict),
      mPhase(phase), mDepth(parent->mDepth), mStartTheta(startTheta), mEndTheta(endTheta),
      mChild(nullptr), mMarkedForDeath(false), mDeathCount(0), mNewSnakeRotX(0), mNewSnakeRotY(0),
      mNewHue(0), mLength(0), mMeasured(false) {
    mQuads.text = mText;
    if (helloApp::newWordPtr < helloApp::registrySize - 1) {
        helloApp::allWords[helloApp::newWordPtr++] = this;
    }
}

// The tests that come before the random draw, cheapest first.
bool Word::canBeOffered() const {
    return mChild == nullptr && helloApp::newWordPtr < helloApp::registrySize - 1 &&
           mDepth <= maxDividingDepth;
}

bool Word::drawPasses(float draw) {
    return draw > 1.0 - helloApp::divideChance;
}

bool Word::mayStillDivide() const {
    return canBeOffered() && !helloApp::alreadyDefined(mText);
}

void Word::maybeDivide() {
    // The draw is made only for a word that passes the tests before it, and
    // the register of divided texts searched only after a draw that passes.
    if (!canBeOffered()) return;
    if (!drawPasses(lumRandomf())) return;
    if (helloApp::alreadyDefined(mText)) return;
    markForDeath();
}

Word::Growth Word::growNow() {
    if (mChild != nullptr || mMarkedForDeath || helloApp::alreadyDefined(mText))
        return Growth::AlreadyGrown;
    if (mDepth > maxDividingDepth) return Growth::TooDeep;
    if (helloApp::newWordPtr >= helloApp::registrySize - 1) return Growth::TreeFull;
    markForDeath();
    return Growth::Grows;
}

void Word::markForDeath() {
    helloApp::defined(mText);
    mMarkedForDeath = true;
    mDeathCount = 0;
    mNewSnakeRotX = lumRandomf() * 360.0f;
    mNewSnakeRotY = lumRandomf() * 360.0f;
}

bool Word::dividesAtNextDraw() const {
    return mMarkedForDeath && mDeathCount + 1 >= deathFrames;
}

void Word::divide() {
    const char* definition = mDict->lookup(mText);
    Snake* newSnake = new Snake(definition, mParent, mAround, mNewSnakeRotX, mNewSnakeRotY, mDict);
    mParent->replace(this, newSnake);
    mMarkedForDeath = false;
    mNewHue = 0.3f;
}

// Sets the colour of the word's current phase and advances the phase; returns
// the size to add to the word's scale.
float Word::applyLook(bool& justKilled) {
    if (mChild != nullptr && mChild->mDeveloping) {
        const int counter = mChild->mDevelopCounter;
        lumColorHsb(mNewHue, 0.7f, 0.7f, atLeast(counter * 0.05f, 0.2f));
        mNewHue = (0.2f - mNewHue) * 0.8f + 0.2f;
        mNewSnakeRotX *= 0.8f;
        mNewSnakeRotY *= 0.8f;
        return (20 - counter) * 0.5f;
    }
    if (mChild != nullptr) {
        lumColorHsb(0.2f, 0.7f, 0.7f, 1.0f);
        return 0;
    }
    if (mMarkedForDeath) {
        const float grow = mDeathCount * 0.5f;
        lumColorHsb(0.3f, 0.7f, 0.7f, atLeast(1.0f - mDeathCount * 0.05f, 0.2f));
        mDeathCount++;
        if (mDeathCount >= deathFrames) {
            divide();
            justKilled = true;
        }
        return grow;
    }
    lumColorHsb(0.6f, 0.7f, 0.7f, 1.0f - (mDepth - 1) * 0.15f);
    return 0;
}

// Turns to the middle of the arc and moves out to the ring, wobbling along z.
void Word::placeOnRing() const {
    lumRotatef((mEndTheta + mStartTheta) * 0.5f, 0, 0, 1);
    const float radius = static_cast<float>(mParent->mRadius);
    const float wobble = static_cast<float>(std::sin(2.0 * mPhase * M_PI / 180.0)) * radius * 0.1f *
                         (1.0f - mAround);
    lumTranslatef(0, radius, wobble);
}

float Word::textLength() {
    if (!mMeasured) {
        mLength = helloApp::appFont->advance(mText);
        mMeasured = true;
    }
    return mLength;
}

// The font's drawing of the text is the same on every frame: the text batch
// captures it once and draws it, with every other word's, under the matrix
// and colour current here.
void Word::renderText() {
    TextBatch::add(mQuads, helloApp::appFont);
}

void Word::tilt() const {
    lumRotatef(mNewSnakeRotX, 1, 0, 0);
    lumRotatef(mNewSnakeRotY, 0, 1, 0);
}

void Word::draw() {
    bool justKilled = false;
    // The wobble repeats every 180 of phase; kept within one period, the
    // phase keeps its precision however long the program runs. A ring that
    // holds its turn (RingHold) holds its words' wobble too.
    mPhase = std::fmod(mPhase + 5 * mParent->mTurnShare * Snake::sPace, 180.0f);
    lumPushMatrix();
    float scale = atLeast(mAround, minScale); // a NaN also gives the floor
    scale += applyLook(justKilled);
    // In the frame of the division the mark is cleared and the new child counts
    // as developing, so the word keeps its tilt.
    const bool tilted = mMarkedForDeath || (mChild != nullptr && mChild->mDeveloping);
    placeOnRing();
    const float length = textLength();

    lumPushMatrix();
    lumScalef(scale, scale, scale);
    lumTranslatef(-length * 0.5f, 0, 0);
    if (tilted) tilt();
    renderText();
    lumPopMatrix();

    lumColorHsb(0.6f, 0.7f, 0.7f, 1.0f - (mDepth - 1) * 0.2f);
    if (mChild != nullptr && !justKilled) {
        // The child hangs from the start of the text, in the ring's units
        // rather than the word's scaled ones; the same place as scaling by
        // 1 / scale, without dividing by a scale that can pass through 0.
        lumTranslatef(-length * 0.5f * scale, 0, 0);
        if (tilted) tilt();
        mChild->draw();
    }
    lumPopMatrix();
}
