// A ring of words spelling out one definition. It is born at four times its
// final radius and contracts over 21 frames, spins a degree a frame, and is
// tilted once and for all by the angles it is built with.
#ifndef SNAKE_H
#define SNAKE_H

#include "Word.h"

#include <vector>

class Vector;

class Snake : public Word {
  public:
    Vector* mWords;      // the ring's words (Word*), in the order of the definition
    int mDefLen;         // length of the definition text
    int mRadius;         // current radius
    int mFinalRadius;    // radius after development
    float mXRot;         // fixed tilt about x, degrees
    float mYRot;         // fixed tilt about y, degrees
    int mDepth;          // nesting depth of the ring: 1 for the first ring
    float mCircleOffset; // spin about the ring's own axis, degrees
    bool mDeveloping;
    int mDevelopCounter; // development frames drawn so far (0 to 21)
    // The share of its degree a frame the ring turns at its next draw, and
    // of their wobble its words take: 1 but while a visitor aims at one of
    // its words or reads it in the reading modes (RingHold).
    float mTurnShare = 1;
    // The share of its turn every ring takes, before its own: 1 but while a
    // visitor is there in the reading modes (RingHold).
    static float sPace;

    // Most words a ring holds, and the buffer of each word text (bytes with
    // the terminating NUL): longer definitions and words are cut.
    static constexpr int maxWords = 4000;
    static constexpr int wordBufferSize = 80;

    // The definition is only read. Builds and registers one Word per word.
    Snake(const char* definition, Snake* parent, float around, float rotX, float rotY,
          Dictionary* dict);
    // A ring owns its words, their texts and the rings grown from them: all
    // go with it. Only a tree that nothing refers to any more is freed: the
    // registries hold its words until they are emptied with it
    // (helloApp::releaseTree), and the text batch forgets the texts of the
    // words that go (GlyphQuads).
    ~Snake() override;
    // Attaches snake as the child of word, if word is one of this ring's words.
    void replace(Word* word, Snake* snake);
    void draw() override;

  private:
    void cutWords(const char* definition, std::vector<char*>& texts,
                  std::vector<float>& scales) const;
    float placeWords(const std::vector<char*>& texts, const std::vector<float>& scales);
};

#endif
