#include "Snake.h"

#include "GlyphFont.h"
#include "TextUtil.h"
#include "Vector.h"
#include "helloApp.h"
#include "lum.h"

#include <GL/gl.h>

#include <cmath>
#include <cstring>
#include <string>

float Snake::sPace = 1;

namespace {

const int developFrames = 21;

char* newWordText(const char* word) {
    char* text = new char[Snake::wordBufferSize];
    copyValidUtf8(text, Snake::wordBufferSize, word);
    return text;
}

float sum(const std::vector<float>& values) {
    float total = 0;
    for (const float value : values)
        total += value;
    return total;
}

// Widths that share out the ring: the advances weighted by the scales. When
// they add up to nothing (a single word has weight 0), the plain advances; when
// even those add up to nothing, equal shares.
std::vector<float> arcWidths(const std::vector<char*>& texts, const std::vector<float>& scales) {
    std::vector<float> plain;
    std::vector<float> weighted;
    for (size_t i = 0; i < texts.size(); i++) {
        plain.push_back(helloApp::appFont->advance(texts[i]));
        weighted.push_back(plain.back() * scales[i]);
    }
    if (sum(weighted) > 0) return weighted;
    if (sum(plain) > 0) return plain;
    return std::vector<float>(texts.size(), 1.0f);
}

} // namespace

Snake::Snake(const char* definition, Snake* parent, float around, float rotX, float rotY,
             Dictionary* dict)
    : Word(), mWords(new Vector()), mDefLen(static_cast<int>(std::strlen(definition))), mRadius(0),
      mFinalRadius(0), mXRot(rotX), mYRot(rotY), mDepth(parent != nullptr ? parent->mDepth + 1 : 1),
      mCircleOffset(0), mDeveloping(true), mDevelopCounter(0) {
    mParent = parent;
    mAround = around;
    mDict = dict;
    std::vector<char*> texts;
    std::vector<float> scales;
    cutWords(definition, texts, scales);
    if (texts.empty()) {
        texts.push_back(newWordText("Empty"));
        scales.push_back(1.0f);
    }
    const float totalAdvance = placeWords(texts, scales);
    mFinalRadius = static_cast<int>(totalAdvance / (2.0 * M_PI));
    mRadius = 4 * mFinalRadius;
}

Snake::~Snake() {
    for (int i = 0; i < mWords->size(); i++) {
        Word* word = static_cast<Word*>(mWords->elementAt(i));
        delete word->mChild;
        delete[] word->mText;
        delete word;
    }
    delete mWords;
}

// Cuts the definition at single spaces into word texts (at most maxWords) and
// weighs each: one minus the share of the definition taken by the words so far.
void Snake::cutWords(const char* definition, std::vector<char*>& texts,
                     std::vector<float>& scales) const {
    std::string work(definition);
    int accumLen = 0;
    char* rest = nullptr;
    for (char* word = strtok_r(&work[0], " ", &rest);
         word != nullptr && texts.size() < static_cast<size_t>(maxWords);
         word = strtok_r(nullptr, " ", &rest)) {
        accumLen += static_cast<int>(std::strlen(word));
        scales.push_back(1.0f - static_cast<float>(accumLen) / static_cast<float>(mDefLen));
        texts.push_back(newWordText(word));
    }
}

// Builds the words on arcs from 360 down to 20 degrees, each as wide as its
// share of the total width; returns that total.
float Snake::placeWords(const std::vector<char*>& texts, const std::vector<float>& scales) {
    const std::vector<float> widths = arcWidths(texts, scales);
    const float totalAdvance = sum(widths);
    float cumAdvance = 0;
    for (size_t i = 0; i < texts.size(); i++) {
        const float startTheta = 360.0f - 340.0f * cumAdvance / totalAdvance;
        cumAdvance += widths[i];
        const float endTheta = 360.0f - 340.0f * cumAdvance / totalAdvance;
        mWords->addElement(
            new Word(texts[i], this, startTheta, endTheta, mDict, startTheta * 1.8f));
    }
    return totalAdvance;
}

void Snake::replace(Word* word, Snake* snake) {
    for (int i = 0; i < mWords->size(); i++) {
        if (mWords->elementAt(i) == word) {
            word->mChild = snake;
            return;
        }
    }
}

void Snake::draw() {
    // One degree a frame (less while a visitor holds the ring), kept within a
    // turn: a float that only grew would stop changing after 2^24 frames, and
    // the ring with it.
    mCircleOffset = std::fmod(mCircleOffset + mTurnShare * sPace, 360.0f);
    mDeveloping = mDevelopCounter < developFrames;
    if (mDeveloping) {
        mRadius = static_cast<int>((mRadius - mFinalRadius) * 0.6 + mFinalRadius);
        mDevelopCounter++;
    } else {
        mRadius = mFinalRadius;
    }
    lumPushMatrix();
    lumRotatef(mXRot, 1, 0, 0);
    lumRotatef(mYRot, 0, 1, 0);
    lumRotatef(mCircleOffset, 0, 0, 1);
    for (int i = 0; i < mWords->size(); i++) {
        static_cast<Word*>(mWords->elementAt(i))->draw();
    }
    lumPopMatrix();
}
