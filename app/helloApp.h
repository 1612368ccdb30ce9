// The word-snake application: one ring of words grown from the definition of
// "Definition", whose words divide into rings of their own definitions. The
// static members are the state that every word shares.
//
// The application owns what it makes: the tree of rings (which owns its
// words), the dictionary, the fonts it opens and its helpers; it frees them
// when it goes, and a tree as soon as it is let go. The program keeps its
// one application until the process ends from inside the main loop, held by
// the framework (lumRegisterApp); its film recorder is the framework's, which
// keeps every recorder until the process ends.
#ifndef HELLOAPP_H
#define HELLOAPP_H

#include "Mat4.h"
#include "Settings.h"
#include "luApp.h"

#include <map>
#include <string>
#include <vector>

class Dictionary;
class luRecorder;
class Poster;
class Reading;
class RingHold;
class GlyphFont;
class Snake;
class TreeCompletion;
class TreeCycle;
class ViewDrift;
class Word;

class helloApp final : public luApp {
  public:
    // Slots of the two registries; at most registrySize - 1 words register.
    static constexpr int registrySize = 10000;

    Snake* startSnake;
    float posX;
    float posY;
    float epoch;
    float hue;
    Dictionary* mDictionary;
    luRecorder* mRecorder; // the film that `v` starts and ends

    // Word registry: words that may be offered a division, in order of construction.
    static Word** allWords;
    static int wordPtr;    // entries the idle step visits
    static int newWordPtr; // entries filled
    // Texts that have divided (the words' own text pointers), plus the start term.
    static char** definedWords;
    static int definedPtr;
    static float divideChance;
    static GlyphFont* appFont;

    // Whether word equals (exactly, case-sensitive) a text that has divided.
    static bool alreadyDefined(const char* word);
    // Registers word as divided; the pointer is kept, not the text.
    static void defined(char* word);

    // The settings choose the start word, the text's look, the posters'
    // scale (0: Poster::defaultScale), regrowth and wandering.
    explicit helloApp(const Settings& settings = Settings());
    // Why the dictionary could not be loaded (lines for standard error);
    // empty when it was. The application can't run without it.
    const std::string& loadError() const;
    // Frees the tree, the dictionary and the fonts; needs the GL context
    // when the first draw has opened the fonts.
    ~helloApp();
    helloApp(const helloApp&) = delete;
    helloApp& operator=(const helloApp&) = delete;
    void idle() override;
    void draw() override;
    void mouseMove(float x, float y) override;
    void mouseDown(float x, float y, int button) override;
    using luApp::mouseDrag;
    void mouseDrag(float x, float y, int button) override;
    void mouseUp(float x, float y, int button) override;
    void keyDown(char key) override;
    void specialKeyDown(int key) override;
    // Grows a new tree from word from now on (the tree shown is freed at
    // once), as if the program had started with it: the random numbers from
    // the run's seed again, the ring drawn once before its words are offered
    // divisions, so that a run started with word and the seed grows the same
    // tree at the same steps; word must be acceptable (StartWord::acceptable).
    void growFrom(const std::string& word);
    // In the reading modes: steers the view as a pointer at x, y (window
    // pixels from the bottom left) did in the default run (the page's drag
    // of a finger, its return to the starting view).
    void steerTo(float x, float y);
    // In the reading modes: the pointer or a finger at x, y (window pixels
    // from the bottom left) points: the word it rests on is aimed at and read,
    // and its ring holds its turn (RingHold); the page's touches come here.
    void pointTo(float x, float y);
    // Nobody points any more (the pointer off the picture, or resting where
    // the platform put it): no ring is held for it, and the picture calms no
    // more for it (the word read still holds its own).
    void pointerGone() override;
    // A finger lifted: it holds no ring any more.
    void fingerLifted();
    // Reading and growing the words; null when off (plain kiosk mode).
    Reading* reading() const { return mReading; }
    // Renders the picture of the last frame into a poster (what `p` does
    // with the scale of the settings); whether it was saved.
    bool poster(Poster& to);
    // Draws the picture of the last frame again, still, into the bound
    // framebuffer and viewport: clip takes the window's clip coordinates to
    // the target's, and the words' glyphs are rasterised for scale times the
    // window's pixels. False before the first frame.
    bool drawStill(int scale, const float* clip);
    // As drawStill, the picture of the moment t of the way from the frame
    // before the last (0) to the last (1): a picture between two steps.
    bool drawBetween(float t, int scale, const float* clip);
    // Where the tree's middle (the first ring's centre) showed in the frame
    // last drawn: "middle\tX\tY\n", window pixels from the top left.
    std::string middleLine();

    // What the platform's own controls change of the view beyond the pointer
    // (the page's pinch, wheel and double tap, app/web/), and read of it. The
    // zoom depth: the z translation of the whole scene (nearer above).
    float zoom() const;
    void setZoom(float depth);
    // The starting view's zoom again, with no zoom of the buttons going on.
    void resetZoom();
    // The scene's turn about the vertical that the pointer set at the last
    // draw, in degrees.
    float turn() const;
    // The least milliseconds between the starts of two draws from the next
    // on (40 unless set; 0: at every frame the platform offers).
    void setFrameDelay(int ms);
    // The words registered so far.
    int words() const;

  private:
    // The view of a picture: where the pointer (or the drift) puts the
    // scene, and the zoom.
    struct View {
        float x, y, zoom;
        bool operator==(const View& o) const { return x == o.x && y == o.y && zoom == o.zoom; }
    };
    // What a step's picture was drawn with besides its texts (which the
    // text batch records): the view and the veil's fade.
    struct StepLook {
        View view;
        float fade;
    };

    std::string mStartWord;            // the word the tree grows from
    std::vector<char*> mNeverDividing; // the texts registered as divided with each tree
    TreeCycle* mCycle;                 // growing, complete, winding down
    TreeCompletion* mCompletion;       // whether the tree can still grow
    ViewDrift* mDrift;                 // the view when the pointer is still (installation mode)
    bool mWander;                      // each new tree grows from a word of the last
    int mRegrowths;                    // trees grown after the first
    Poster* mPoster;                   // the posters that `p` renders
    // The window and the zoom that the first ring was last framed for
    // (installation mode); a width of 0 while it was not.
    float mFramedWidth = 0, mFramedHeight = 0, mFramedZoom = 0;
    float mFittedZoom = 0;          // the first ring's own framing, before TreeFraming drew nearer
    float mGlideReach = 1;          // the share of the glide's reach that frameTree allows
    double mFramingLookMs = 0;      // when the framing last looked (clockMs)
    GlyphFont* mFont = nullptr;     // the text font it opened (appFont while it draws)
    GlyphFont* mLookFont = nullptr; // the finer font of smooth text, if any
    std::map<int, GlyphFont*> mPosterFonts; // the posters' fonts, by raster
    bool mDisplayMotion;                    // drawn at the display's rate, between the steps
    Reading* mReading;                      // reading and growing the words; null: off
    RingHold* mHold;                        // the rings held while their words are aimed at
    bool mButtonsZoom;                      // held buttons zoom (not in kiosk mode)
    // In the reading modes the pointer points and a drag steers: the point
    // the view is steered to (the middle until the first drag), the press
    // and the drag's last place.
    bool mSteered = false;
    float mSteerX = 0, mSteerY = 0;
    bool mDragging = false;
    float mPressX = 0, mPressY = 0, mDragX = 0, mDragY = 0;
    bool mStepTaken = false;     // an idle step has run since the last draw
    bool mOffersWait = false;    // the next idle step offers no divisions (a tree from growFrom)
    StepLook mBefore{}, mLast{}; // of the step before the last, and of the last
    float mShownShare = 1;       // the moment of the last frame shown
    View mShownView{};           // and its view

    // Wandering in installation mode, the words of the last tree that a new
    // tree may grow from, in turn, and the next to try: a new tree too small
    // for the screen however near it is framed gives way to the next before
    // its first picture shows (passOverSmallTree).
    std::vector<std::string> mPicks;
    size_t mNextPick = 0;
    bool mCheckSize = false; // the new tree's first picture is still to be weighed
    // In installation mode, the first ring framed for the window of now is
    // still to be fitted to it by its words (fitFirstRing).
    bool mCheckFit = false;

    bool stepPicture(bool show, bool newTree = false);
    void holdRings();
    void applyView(const View& view);
    Mat4 viewMatrix(const View& view);
    void sceneMatrix(const View& view, float out[16]);
    View viewAt(float t) const;
    void showMoment(float t);
    void drawMoment(float t, const View& view, GlyphFont* font, const float* clip,
                    bool window = false);
    void firstDraw();
    void growFirstRing();
    void frameFirstRing();
    void fitZoom();
    void keepFramed();
    void frameTree();
    void regrowTree();
    void growTree();
    bool passOverSmallTree();
    bool fitFirstRing();
    void sayRegrowth();
    void releaseTree();
    GlyphFont* posterFont(int scale);
};

// State of the application module: zoom, pacing and the view of the last draw.
extern float zoomDepth; // z translation of the whole scene; kStartZoom at first
constexpr float kStartZoom = -400.0f;
extern int frameDelay; // least milliseconds between the starts of two draws
extern int zooming;    // 0 none, 1 in (left button held), 2 out (right button held)
extern float idleTime; // last clock reading of the idle step's wait
extern float drawTime; // clock reading when the last draw began
extern float viewRotX, viewRotY;
extern bool once; // the first draw's set-up has been done

#endif
