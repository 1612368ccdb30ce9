#include "helloApp.h"

#include "DataFolder.h"
#include "Dictionary.h"
#include "GlyphCache.h"
#include "GlyphFont.h"
#include "HandGrowths.h"
#include "HoldRecord.h"
#include "PictureRecord.h"
#include "Poster.h"
#include "Reading.h"
#include "RingHold.h"
#include "Snake.h"
#include "StartWord.h"
#include "TextBatch.h"
#include "TextPicking.h"
#include "TreeCompletion.h"
#include "TextLook.h"
#include "TreeCycle.h"
#include "TreeFraming.h"
#include "ViewDrift.h"
#include "Wander.h"
#include "Word.h"
#include "luRecorder.h"
#include "lum.h"

#include <GL/freeglut.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>

// ===========================================================================
// Registries shared by all words: static members and their two operations.
// The arrays are allocated once, before main, and kept for the process's
// life; the words and texts they point to belong to the tree (releaseTree).
// ===========================================================================

Word** helloApp::allWords = new Word*[helloApp::registrySize];
int helloApp::wordPtr = 0;
int helloApp::newWordPtr = 0;
char** helloApp::definedWords = new char*[helloApp::registrySize];
int helloApp::definedPtr = 0;
float helloApp::divideChance = 0.001f;
GlyphFont* helloApp::appFont = nullptr;

bool helloApp::alreadyDefined(const char* word) {
    for (int i = 0; i < definedPtr; i++) {
        if (std::strcmp(word, definedWords[i]) == 0) return true;
    }
    return false;
}

void helloApp::defined(char* word) {
    // The start term plus one text per registered word fit exactly; a full
    // register keeps what it has rather than writing past its end.
    if (definedPtr >= registrySize) return;
    definedWords[definedPtr++] = word;
}

// ===========================================================================
// The application.
// ===========================================================================

// File-level state of the application: zoom, pacing and the view of the last draw.
float zoomDepth = kStartZoom;
int frameDelay = 40;
int zooming = 0;
float idleTime = 0;
float drawTime = 0;
float viewRotX = 0;
float viewRotY = 0;
bool once = false;

float helloApp::zoom() const {
    return zoomDepth;
}

void helloApp::setZoom(float depth) {
    zoomDepth = depth;
}

void helloApp::resetZoom() {
    zooming = 0;
    zoomDepth = kStartZoom;
}

float helloApp::turn() const {
    return viewRotY;
}

void helloApp::setFrameDelay(int ms) {
    frameDelay = ms > 0 ? ms : 0;
}

int helloApp::words() const {
    return newWordPtr;
}

namespace {

float now() {
    return static_cast<float>(lumCurrentTimeMillis());
}

double tickMs() {
    return lumTimeStep >= 1 ? lumTimeStep : 1;
}

// The clock in milliseconds, whatever its time step: the tree's life is
// timed in real minutes.
double clockMs() {
    return lumCurrentTimeMillis() * tickMs();
}

char* newText(const std::string& text) {
    char* copy = new char[text.size() + 1];
    std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

// The texts that never divide: the start word in lower case (A to Z, as
// lookups fold it), as "definition" is for the default start; a start word
// of one's own also as it was given.
std::vector<char*> neverDividingTexts(const std::string& startWord) {
    std::string lower = startWord;
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    std::vector<char*> texts{newText(lower)};
    if (startWord != lower && startWord != StartWord::kDefault) texts.push_back(newText(startWord));
    return texts;
}

// The most of the background that covers a tree that winds down: a trace of
// it stays until the new tree takes its place, so that the screen of an
// installation never stands empty between two trees.
constexpr float kVeilMost = 0.9f;

// Covers the picture with the background colour: the fade of a tree that
// winds down, fade from 0 (none) to 1 (as far as it goes).
void drawVeil(float fade) {
    const float alpha = fade * kVeilMost;
    if (!(alpha > 0)) return;
    static const float corners[] = {-1, -1, 1, -1, -1, 1, 1, 1};
    lumPushClipSpace();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    lumColor4f(1.0f, 0.89f, 0.69f, alpha);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(2, GL_FLOAT, 0, corners);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glDisableClientState(GL_VERTEX_ARRAY);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_DEPTH_TEST);
    lumPopClipSpace();
}

// Opens the text font on the first draw, inside the GL context, from the
// folder of the data files; null (the font has said why on standard error)
// when it cannot be opened or sized.
GlyphFont* openFont() {
    return GlyphFont::open();
}

// The look of the text that the environment chose, read at construction.
TextLook::Look textLook = TextLook::Plain;

// The smooth look draws with the font rasterised finer, from mipmaps; its
// layout stays the plain font's. Without the finer font (the page's baked
// glyphs come at one raster) the plain font's glyphs get the mipmaps. Returns
// the finer font, the caller's to free, or null.
GlyphFont* setTextLook() {
    if (textLook != TextLook::Smooth) return nullptr;
    GlyphFont* finer = GlyphFont::openFiner(TextLook::kSmoothRaster, helloApp::appFont);
    GlyphCache::setLook(finer, true, TextLook::kSmoothBias);
    return finer;
}

// Degrees of turn for a pointer position across an extent of the window.
float turnFor(float pos, float extent) {
    return extent > 0 ? 360.0f / extent * pos : 0.0f;
}

// The glyph boxes of the texts of the frame last drawn in a window of width
// x height, in its pixels: what the framing weighs.
std::vector<TreeFraming::Box> shownBoxes(float width, float height) {
    std::vector<TreeFraming::Box> boxes;
    for (const TextPicking::Shown& text : TextPicking::shownTexts()) {
        TreeFraming::Box box{width, height, 0, 0};
        float xs[4], ys[4];
        int seen = 0;
        for (int corner = 0; corner < 4; corner++) {
            const float u = text.box[corner == 1 || corner == 2 ? 2 : 0];
            const float v = text.box[corner >= 2 ? 3 : 1];
            const float* m = text.m;
            const float w = m[3] * u + m[7] * v + m[11];
            if (!(w > 0)) continue;
            const float x = ((m[0] * u + m[4] * v + m[8]) / w + 1) * 0.5f * width;
            const float y = ((m[1] * u + m[5] * v + m[9]) / w + 1) * 0.5f * height;
            box = {std::min(box.x0, x), std::min(box.y0, y), std::max(box.x1, x),
                   std::max(box.y1, y)};
            xs[seen] = x;
            ys[seen] = y;
            seen++;
        }
        if (seen == 0) continue;
        // The share of the box the text's own quad covers: a word turned
        // aslant or seen edge on covers little of its box.
        if (seen == 4) {
            float twice = 0;
            for (int i = 0; i < 4; i++)
                twice += xs[i] * ys[(i + 1) % 4] - xs[(i + 1) % 4] * ys[i];
            const float area = (box.x1 - box.x0) * (box.y1 - box.y0);
            if (area > 0) box.fill = std::clamp(std::fabs(twice) * 0.5f / area, 0.0f, 1.0f);
        }
        boxes.push_back(box);
    }
    return boxes;
}

// Words of the last tree tried in turn for a new tree too small for the
// screen; the last of them grows whatever its size.
constexpr size_t kMostPicks = 8;

} // namespace

helloApp::helloApp(const Settings& settings) : luApp() {
    mStartWord = settings.startWord;
    textLook = settings.textLook;
    mPoster =
        new Poster(settings.posterScale > 0 ? settings.posterScale
                                            : Poster::defaultScale(glutGet(GLUT_SCREEN_WIDTH),
                                                                   glutGet(GLUT_SCREEN_HEIGHT)));
    mCycle = new TreeCycle(settings.regrowMinutes);
    mWander = settings.wander;
    mDisplayMotion = settings.displayMotion;
    mCompletion = new TreeCompletion();
    // The view drifts where nobody may be at the pointer: installation mode
    // and films.
    mDrift = new ViewDrift(mCycle->regrows() || settings.filmSeconds > 0);
    mNeverDividing = neverDividingTexts(mStartWord);
    mRegrowths = 0;
    startSnake = nullptr;
    posY = 0.3f;
    posX = posY;
    epoch = now();
    hue = 0;
    once = false;
    std::printf("Loading. Please wait...\n");
    std::fflush(stdout);
    mDictionary = new Dictionary();
    if (loadError().empty()) StartWord::tellShownTerm(mStartWord, *mDictionary);
    mRecorder = new luRecorder();
    // Reading comes on top of the pointer's turning and zooming when asked
    // for (the page always asks); kiosk mode keeps it off unless it reads.
    const bool reads = settings.kiosk ? settings.kioskReading : settings.reading;
    mReading = reads ? new Reading(mDictionary) : nullptr;
    // There a ring holds its turn while its word is aimed at or read.
    mHold = new RingHold(reads);
    mButtonsZoom = !settings.kiosk;
}

const std::string& helloApp::loadError() const {
    return mDictionary->loadError();
}

// The tree goes first: its words' glyphs come from the fonts. The fonts at
// finer rasters lay out with the text font, so that goes last.
helloApp::~helloApp() {
    releaseTree();
    delete mReading;
    delete mHold;
    mRecorder->stop();
    for (const auto& [scale, font] : mPosterFonts)
        delete font;
    delete mLookFont;
    if (appFont == mFont) appFont = nullptr;
    delete mFont;
    for (char* text : mNeverDividing)
        delete[] text;
    delete mDictionary;
    delete mPoster;
    delete mDrift;
    delete mCompletion;
    delete mCycle;
}

void helloApp::keyDown(char key) {
    // Reading with the keys: Enter grows the word read; Escape ends the
    // reading of a word, and the program only when none is read.
    if (mReading != nullptr && (key == 13 || key == 10)) {
        mHold->visitorActs();
        mReading->growMarked(clockMs(), "Enter");
    }
    if (mReading != nullptr && key == 27 && mReading->marked() != nullptr) {
        mReading->end(clockMs());
        return;
    }
    if (key == 'g') screenGrab();
    if (key == 'p' && lumPostersToFiles()) poster(*mPoster);
    // A v after a film that ended by itself (ffmpeg failed, a full disk)
    // is most likely meant to end it: it says that the film has ended, and
    // the next v starts a new one.
    if (key == 'v') {
        if (mRecorder->recording()) {
            mRecorder->stop();
        } else if (!mRecorder->endedAlone().empty()) {
            std::fprintf(stderr, "%s; v again starts a new film\n",
                         mRecorder->endedAlone().c_str());
            mRecorder->forgetEnd();
        } else {
            mRecorder->start();
        }
    }
    // The film is complete before Escape winds the program down.
    if (key == 27) mRecorder->stop();
    luApp::keyDown(key);
}

void helloApp::specialKeyDown(int key) {
    // A film keeps one window size: switching the screen mode ends it first.
    if (key == GLUT_KEY_F1) mRecorder->stop();
    // The arrow keys step the reading from word to word.
    if (mReading != nullptr) {
        if (key == GLUT_KEY_LEFT || key == GLUT_KEY_RIGHT || key == GLUT_KEY_UP ||
            key == GLUT_KEY_DOWN)
            mHold->visitorActs();
        if (key == GLUT_KEY_LEFT) mReading->step(-1, 0, clockMs());
        if (key == GLUT_KEY_RIGHT) mReading->step(1, 0, clockMs());
        if (key == GLUT_KEY_UP) mReading->step(0, 1, clockMs());
        if (key == GLUT_KEY_DOWN) mReading->step(0, -1, clockMs());
    }
    luApp::specialKeyDown(key);
}

// In the default run the pointer steers the view; in the reading modes it
// points, and the view holds still under it (the drift of installation mode
// learns of the visitor all the same).
void helloApp::mouseMove(float x, float y) {
    if (mReading == nullptr) {
        mDrift->pointerMoved(x, y, clockMs(), posX, posY);
        return;
    }
    mDrift->pointerMoved(mSteerX, mSteerY, clockMs(), posX, posY);
    pointTo(x, y);
}

void helloApp::pointTo(float x, float y) {
    if (mReading == nullptr) return;
    mHold->pointerAt(x, y, clockMs());
    mReading->pointerAt(x, y, clockMs());
}

void helloApp::pointerGone() {
    mHold->pointerGone();
}

void helloApp::fingerLifted() {
    mHold->pointerLifted();
}

// Reading: a button held and moved more than a few pixels steers, the
// scene following the hand (a third of the default run's shift, which is
// three pixels a pixel), and starts no zoom from then on.
void helloApp::mouseDrag(float x, float y, int) {
    if (mReading == nullptr) {
        mDrift->pointerMoved(x, y, clockMs(), posX, posY);
        return;
    }
    constexpr float kDragPixels = 12;
    if (!mDragging && std::hypot(x - mPressX, y - mPressY) > kDragPixels) {
        mDragging = true;
        zooming = 0;
        mDragX = mPressX;
        mDragY = mPressY;
    }
    if (mDragging) {
        steerTo(mSteerX + (x - mDragX) / 3, mSteerY + (y - mDragY) / 3);
        mDragX = x;
        mDragY = y;
    } else {
        mDrift->pointerMoved(mSteerX, mSteerY, clockMs(), posX, posY);
    }
    pointTo(x, y);
}

void helloApp::steerTo(float x, float y) {
    mSteered = true;
    mSteerX = x;
    mSteerY = y;
    mDrift->pointerMoved(mSteerX, mSteerY, clockMs(), posX, posY);
}

// A double click of the left button grows the word marked (or under it) and
// leaves no zoom running.
void helloApp::mouseDown(float x, float y, int button) {
    luApp::mouseDown(x, y, button);
    mPressX = x;
    mPressY = y;
    mDragging = false;
    if (button == 0 && mReading != nullptr && mReading->leftPress(x, y, clockMs())) {
        zooming = 0;
        return;
    }
    if (!mButtonsZoom) return;
    if (button == 0) zooming = 1;
    if (button == 2) zooming = 2;
}

void helloApp::mouseUp(float, float, int button) {
    mDragging = false;
    if (button == 0 && zooming == 1) zooming = 0;
    if (button == 2 && zooming == 2) zooming = 0;
}

void helloApp::idle() {
    // Words grown by hand in the run that is replayed, before the draws.
    HandGrowths::due(lumRunStats().steps);
    if (zooming == 1)
        zoomDepth += 50;
    else if (zooming == 2)
        zoomDepth -= 50;

    if (wordPtr < 4)
        divideChance = 0.0005f;
    else
        divideChance = 0.0005f - wordPtr * 0.0001f * 0.0005f;

    // A full registry offers no divisions, but the frames keep their pace.
    const bool full = wordPtr >= registrySize - 1;
    if (mOffersWait) {
        mOffersWait = false;
    } else {
        if (!full) {
            for (int i = 0; i < wordPtr; i++)
                allWords[i]->maybeDivide();
        }
        if (once) mCycle->step(clockMs(), full, !full && mCompletion->complete(), wordPtr);
    }

    mStepTaken = true;
    // Frames start at least frameDelay milliseconds apart: the step sleeps
    // until the next draw is due (with display motion the main loop paces).
    idleTime = lumWaitForFrame(drawTime, frameDelay);
}

// Each draw shows the step's picture; with display motion, each draw shows
// the moment of the frame between the last two steps' pictures, after
// recording the step's picture when a step has been taken since.
void helloApp::draw() {
    drawTime = now();
    bool step = true;
    // A new tree too small for the screen is passed over before it shows:
    // the picture is drawn again with the next.
    for (bool passedOver = false;; passedOver = true) {
        if (!mDisplayMotion) {
            if (!stepPicture(true, passedOver)) return;
        } else {
            step = passedOver || !once || mStepTaken;
            mStepTaken = false;
            if (step && !stepPicture(false, passedOver)) return;
            showMoment(lumMotionShare());
        }
        if (!(mCheckSize && passOverSmallTree()) && !(mCheckFit && fitFirstRing())) break;
    }
    // The finished picture, before the swap shows it: a film of the window
    // takes a frame a step, 25 a second, whatever the display's rate.
    if (step) mRecorder->frame();
    // The page of a word read is over the window's picture, not the film's.
    if (mReading != nullptr)
        mReading->frameDrawn(clockMs(), appFont, lumWindowWidth, lumWindowHeight);
}

// The picture of a step: a new tree when one is due, the view moved on, the
// tree drawn (shown, or only recorded by the text batch) and the veil. False
// when nothing can be drawn (no font: the program is ending).
bool helloApp::stepPicture(bool show, bool newTree) {
    newWordPtr = wordPtr;
    newTree = newTree || !once;
    if (!once) {
        firstDraw();
        if (!once) return false;
    } else if (mCycle->regrowDue()) {
        regrowTree();
        newTree = true;
    }

    if (show) {
        glClearColor(1.0f, 0.89f, 0.69f, 1.0f); // cream
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glDisable(GL_LIGHTING);
    lumColorHsb(0.6f, 0.7f, 0.7f, 1.0f);
    if (mReading != nullptr && !mSteered) {
        // Reading: until the first drag the view is the one of a pointer in
        // the window's middle pixel, the first ring in the middle.
        mSteerX = std::floor(W / 2);
        mSteerY = H - 1 - std::floor(H / 2);
        if (!mDrift->enabled()) {
            posX = mSteerX;
            posY = mSteerY;
        }
    }
    // The glide keeps within its bound for the scene's scale, narrowed further
    // while the tree covers too little of the window (frameTree).
    mDrift->step(clockMs(), W, H, posX, posY,
                 TreeFraming::scaleAt(zoomDepth, viewEyeDistance) / mGlideReach);
    keepFramed();
    const View view{posX, posY, zoomDepth};
    applyView(view);
    TextBatch::setScene();

    holdRings();

    lumPushMatrix();
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    startSnake->draw();
    TextBatch::flush(show);
    lumPopMatrix();
    frameTree();
    // A new tree's first picture has none before it to come from.
    mBefore = newTree ? StepLook{view, mCycle->fade()} : mLast;
    mLast = {view, mCycle->fade()};
    mShownShare = 1;
    mShownView = view;
    if (show) drawVeil(mLast.fade);
    mCycle->frameDrawn();

    wordPtr = newWordPtr; // words built in this draw are offered divisions from now on
    return true;
}

// In the reading modes, before the tree is drawn: the ring of the word read,
// or of the word a lingering pointer aims at, and the rings it hangs from
// ease to a stop; the rings let go ease back to their turn; the picture
// calms while a visitor is there (RingHold). What holds is recorded, and a
// run that was shared adds what held its rings (HoldRecord).
void helloApp::holdRings() {
    if (mReading == nullptr || !mHold->on()) return;
    const double ms = clockMs();
    float x = 0, y = 0;
    const bool lingering = mHold->lingers(ms, x, y);
    std::vector<Snake*> rings =
        mHold->settled(RingHold::ringsOf(mReading->heldWords(lingering, x, y)));
    bool calm = mHold->visitorThere();
    HoldRecord::step(lumRunStats().steps, calm, rings);
    mHold->step(rings, calm);
}

// The pointer shifts the scene three units a pixel and turns it a full turn
// across the window: on GL's model-view, and the same as a matrix of its own
// made on the CPU (viewMatrix), step for step.
void helloApp::applyView(const View& view) {
    lumTranslatef((view.x - W * 0.5f) * 3 + W * 0.5f, (view.y - H * 0.5f) * 3 + H * 0.5f,
                  view.zoom);
    viewRotY = turnFor(view.x, W);
    lumRotatef(viewRotY, 0, 1, 0);
    viewRotX = turnFor(view.y, H);
    lumRotatef(viewRotX, 0.1f, 0, 0);
}

Mat4 helloApp::viewMatrix(const View& view) {
    viewRotY = turnFor(view.x, W);
    viewRotX = turnFor(view.y, H);
    Mat4 m;
    m.translate((view.x - W * 0.5f) * 3 + W * 0.5f, (view.y - H * 0.5f) * 3 + H * 0.5f, view.zoom)
        .rotate(viewRotY, 0, 1, 0)
        .rotate(viewRotX, 0.1f, 0, 0);
    return m;
}

// The view of the moment t between the last two steps: the pointer's where
// a hand leads it, at once; the drift's and the zoom, which move with the
// steps, taken that far between the two.
helloApp::View helloApp::viewAt(float t) const {
    const View& from = mBefore.view;
    const View& to = mLast.view;
    View view{posX, posY, from.zoom + (to.zoom - from.zoom) * t};
    if (mDrift->drifting()) {
        view.x = from.x + (to.x - from.x) * t;
        view.y = from.y + (to.y - from.y) * t;
    }
    return view;
}

// A frame of display motion: the picture of its moment, in the window.
void helloApp::showMoment(float t) {
    static const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    mShownShare = t;
    mShownView = viewAt(t);
    drawMoment(t, mShownView, nullptr, identity, true);
}

std::string helloApp::middleLine() {
    float m[16];
    sceneMatrix(mShownView, m);
    char line[80];
    if (!(m[15] > 0)) return "middle\tbehind\n";
    const float x = (m[12] / m[15] + 1) * 0.5f * W, y = (1 - m[13] / m[15]) * 0.5f * H;
    std::snprintf(line, sizeof line, "middle\t%.0f\t%.0f\n", x, y);
    return line;
}

// The font of the posters: the text font rasterised again at the poster's
// scale, up to 4 times the window's raster (which keeps the glyph textures
// of a large poster small), one for each raster asked for, opened when first
// asked for and kept with the text font. Null (each text drawn with the
// glyphs the frame used) at the window's own scale, and where no finer font
// can be had.
GlyphFont* helloApp::posterFont(int scale) {
    const int finer = std::min(scale, 4);
    if (finer <= 1) return nullptr;
    GlyphFont*& font = mPosterFonts[finer];
    if (font == nullptr) font = GlyphFont::openFiner(finer, appFont);
    return font;
}

// The picture of the last frame at the poster's scale: the same texts under
// each tile's clip matrix, with the poster's glyphs, and the same veil.
// Nothing moves meanwhile.
bool helloApp::poster(Poster& to) {
    if (!once) return false;
    const int scale = to.scale();
    return to.render(lumWindowWidth, lumWindowHeight,
                     [this, scale](const float* clip) { drawStill(scale, clip); });
}

bool helloApp::drawStill(int scale, const float* clip) {
    if (!once) return false;
    drawMoment(mShownShare, mShownView, posterFont(scale), clip);
    return true;
}

bool helloApp::drawBetween(float t, int scale, const float* clip) {
    if (!once) return false;
    drawMoment(t, viewAt(t), posterFont(scale), clip);
    return true;
}

// The projection times the scene's model-view of view: what takes the scene
// to clip coordinates, made on the CPU as GL would make it.
void helloApp::sceneMatrix(const View& view, float out[16]) {
    Mat4::multiply(lumCameraMatrix().m, viewMatrix(view).m, out);
}

// The picture of the moment t between the last two steps under view, drawn
// from the record: the step's own picture again when it is the last step's
// moment and view; else every text's place in the scene and colour taken
// that far, under view.
void helloApp::drawMoment(float t, const View& view, GlyphFont* font, const float* clip,
                          bool window) {
    glClearColor(1.0f, 0.89f, 0.69f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_LIGHTING);
    if (t >= 1 && view == mLast.view) {
        PictureRecord::redrawBetween(1, font, clip, 0, nullptr, window);
    } else {
        float scene[16];
        sceneMatrix(view, scene);
        PictureRecord::redrawBetween(t, font, clip, 0, scene, window);
    }
    drawVeil(mBefore.fade + (mLast.fade - mBefore.fade) * t);
}

void helloApp::firstDraw() {
    mFont = appFont = openFont();
    if (appFont == nullptr) {
        // Nothing can be drawn without it: the program ends with status 1.
        lumEndMainLoop(1);
        return;
    }
    mLookFont = setTextLook();
    growFirstRing();
    HandGrowths::treeBegins(lumRunStats().steps);
    HoldRecord::treeBegins(lumRunStats().steps);
    mCycle->begin(clockMs());
    frameFirstRing();
    // The pointer shows where it points when the words are read.
    lumShowPointer(mReading != nullptr);
    once = true;
}

// The first ring, from the start word's definition; the start word itself
// never divides.
void helloApp::growFirstRing() {
    mCompletion->begin();
    for (char* text : mNeverDividing)
        defined(text);
    startSnake = new Snake(mDictionary->lookup(mStartWord.c_str()), nullptr, 0, 0, 0, mDictionary);
    wordPtr = newWordPtr;
}

// In installation mode every tree starts in the middle of the screen, its
// first ring filling a good part of it, and the drift goes on from there:
// with nobody at the pointer the screen never stands empty.
void helloApp::frameFirstRing() {
    if (!mDrift->enabled()) return;
    mDrift->start(W, H, clockMs(), posX, posY);
    mGlideReach = 1;
    fitZoom();
}

// The zoom at which the first ring fills the window of now.
void helloApp::fitZoom() {
    zoomDepth =
        ViewDrift::fittingZoom(static_cast<float>(startSnake->mFinalRadius), W, H, viewEyeDistance);
    mFramedWidth = W;
    mFramedHeight = H;
    mFramedZoom = zoomDepth;
    mFittedZoom = zoomDepth;
    mCheckFit = mDrift->enabled();
}

// After the first picture of a tree framed for the window, in installation
// mode: a first ring whose words reach past the window (the ring's radius
// fits it, the words at its top and bottom stick out: a saver's small
// preview, a short wide window) is framed back out until they fit, and drawn
// again (true); the framing comes no nearer than that for the tree.
bool helloApp::fitFirstRing() {
    mCheckFit = false;
    const float spread = startSnake->mFinalRadius > 0
                             ? static_cast<float>(startSnake->mRadius) / startSnake->mFinalRadius
                             : 1;
    const float k = TreeFraming::fittingShrink(shownBoxes(W, H), W, H, spread);
    if (!(k < 1)) return false;
    zoomDepth =
        viewEyeDistance - viewEyeDistance / (TreeFraming::scaleAt(zoomDepth, viewEyeDistance) * k);
    mFramedZoom = zoomDepth;
    mFittedZoom = zoomDepth;
    return true;
}

// In installation mode, while nobody is at the pointer and nobody has
// zoomed, a tree too small for the screen is framed nearer (and back out as
// it outgrows the window): a look at the texts last drawn in the window
// every fifth of a second at most.
void helloApp::frameTree() {
    const double nowMs = clockMs();
    if (!mCycle->regrows() || !mDrift->drifting() || mFramedWidth <= 0 ||
        zoomDepth != mFramedZoom) {
        mFramingLookMs = nowMs;
        return;
    }
    if (nowMs - mFramingLookMs < 200) return;
    const float seconds = static_cast<float>(nowMs - mFramingLookMs) / 1000;
    mFramingLookMs = nowMs;
    const std::vector<TreeFraming::Box> boxes = shownBoxes(W, H);
    mGlideReach = TreeFraming::nextReach(mGlideReach, TreeFraming::share(boxes, W, H), seconds);
    // A first ring framed smaller than the plain scale to fit the window
    // fills it already: while the tree is young, nearer would only cut its
    // words at the edges (a saver's small preview).
    float most = ViewDrift::mostScale(posX, posY, W, H);
    if (mFittedZoom < 0 && boxes.size() < TreeFraming::kManyBoxes)
        most = std::min(most, TreeFraming::scaleAt(mFittedZoom, viewEyeDistance));
    zoomDepth =
        TreeFraming::nextZoom(zoomDepth, mFittedZoom, boxes, W, H, viewEyeDistance, seconds, most);
    mFramedZoom = zoomDepth;
}

// The first frames come before the window is full screen: a tree framed for
// the window of then is framed again for its size now, unless someone has
// zoomed since.
void helloApp::keepFramed() {
    if (mFramedWidth <= 0 || zoomDepth != mFramedZoom) return;
    if (W != mFramedWidth || H != mFramedHeight) fitZoom();
}

void helloApp::growFrom(const std::string& word) {
    const std::vector<char*> old = mNeverDividing;
    mStartWord = word;
    mNeverDividing = neverDividingTexts(word);
    if (once) {
        // As the run's first tree grows: from the seed, its ring drawn once
        // before its words are first offered divisions.
        lumSrand(lumSeed());
        regrowTree();
        mOffersWait = true;
        HandGrowths::replay({});
        HandGrowths::treeBegins(lumRunStats().steps + 1);
        HoldRecord::replay({});
        HoldRecord::treeBegins(lumRunStats().steps + 1);
    }
    for (char* text : old)
        delete[] text;
}

// Frees the tree with every ring, word and text in it, and empties the
// registries that point into it, slots included: nothing is left that
// points to what was freed. The text batch lets go of the words' glyphs as
// they go (GlyphQuads).
void helloApp::releaseTree() {
    if (startSnake == nullptr) return; // the registries are the tree's
    if (mReading != nullptr) mReading->forget();
    mHold->forget();
    delete startSnake;
    startSnake = nullptr;
    std::fill(allWords, allWords + std::max(wordPtr, newWordPtr), nullptr);
    std::fill(definedWords, definedWords + definedPtr, nullptr);
    wordPtr = 0;
    newWordPtr = 0;
    definedPtr = 0;
}

// Frees the tree that has wound down, with everything it held, and grows a
// new first ring, from the start word or, wandering, from a word of the last
// tree; the zoom goes back to where it started. Wandering in installation
// mode, the regrowth is said once the tree's first picture has shown it large
// enough for the screen (passOverSmallTree).
void helloApp::regrowTree() {
    if (mWander) {
        mPicks = Wander::picks(mStartWord, *mDictionary, kMostPicks);
        mNextPick = 1;
        if (!mPicks.empty()) mStartWord = mPicks.front();
    }
    growTree();
    ++mRegrowths;
    mCheckSize = mWander && mCycle->regrows() && mDrift->enabled() && mPicks.size() > 1;
    if (!mCheckSize) sayRegrowth();
}

// A new tree from mStartWord in place of the one there.
void helloApp::growTree() {
    releaseTree();
    if (mWander) {
        for (char* text : mNeverDividing)
            delete[] text;
        mNeverDividing = neverDividingTexts(mStartWord);
    }
    zoomDepth = kStartZoom;
    growFirstRing();
    mCycle->begin(clockMs());
    frameFirstRing();
}

// After the first picture of a wandering tree: a tree whose words would cover
// too little of the window however near the framing brought them (a ring of
// two short words) is passed over, said, and a tree from the next word of the
// last tree grows in its place (true: draw again); else, or when no word is
// left to try, the regrowth is said.
bool helloApp::passOverSmallTree() {
    mCheckSize = false;
    const float spread = startSnake->mFinalRadius > 0
                             ? static_cast<float>(startSnake->mRadius) / startSnake->mFinalRadius
                             : 1;
    const float share = TreeFraming::framedShare(shownBoxes(W, H), W, H, viewEyeDistance, zoomDepth,
                                                 mFittedZoom, spread);
    if (share >= TreeFraming::kLeastFramedShare || mNextPick >= mPicks.size()) {
        sayRegrowth();
        return false;
    }
    std::printf("a tree from \"%s\" is too small for the screen: passed over\n",
                mStartWord.c_str());
    mStartWord = mPicks[mNextPick++];
    growTree();
    mCheckSize = true;
    return true;
}

void helloApp::sayRegrowth() {
    std::printf("regrowth %d: a new tree from \"%s\"\n", mRegrowths, mStartWord.c_str());
    std::fflush(stdout);
}
