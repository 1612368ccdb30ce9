// A view that moves when nobody moves the pointer, for installation mode.
//
// The view is where the pointer would be: a position in window pixels, which
// the application turns into the scene's shift and turn as it does the
// pointer's. When the pointer has not moved for kStillMs (or never has), the
// view glides by itself along a slow, smooth path around the middle of the
// window, where the tree's middle stays on screen: a Lissajous figure that
// widens from the middle to kReach of the window each way over kWidenMs (a
// young tree stays in the middle while it grows), approached and followed at
// no more than
// kMaxSpeed window widths a second (a slow hand on the pointer), easing in
// over kEaseMs. A pointer move takes over at once: the view goes on from
// where the glide left it, following the pointer's moves, and comes back to
// the pointer's own place as the pointer travels (kReturnPx of travel take
// the difference down by a factor e). Switched off, the view is the pointer.
#ifndef VIEWDRIFT_H
#define VIEWDRIFT_H

class ViewDrift {
  public:
    static constexpr double kStillMs = 20000;
    static constexpr double kEaseMs = 4000;
    static constexpr float kReach = 0.125f;   // of the window's width and height, each way
    static constexpr float kMaxSpeed = 0.03f; // window widths a second
    static constexpr float kReturnPx = 400;
    static constexpr double kWidenMs = 20000;   // the path's reach grows to kReach
    static constexpr double kPeriodXMs = 53000; // the path's periods across and up
    static constexpr double kPeriodYMs = 37000;

    explicit ViewDrift(bool enabled) : mEnabled(enabled) {}
    bool enabled() const { return mEnabled; }
    bool drifting() const { return mEnabled && mDrifting; }

    // The first ring shows: the view starts in the middle of a window of
    // width x height, and glides from there unless the pointer has moved.
    void start(float width, float height, double nowMs, float& x, float& y);
    // The scene's z translation at which a first ring of ringRadius units,
    // seen from eyeDistance (the distance at which a unit is a pixel), fills
    // kFill of the smaller side of a width x height window across its
    // radius; never nearer to the eye than the plane where a unit is a pixel
    // (a small first ring stays small: the rings that grow from it are
    // larger, and a closer view would lose them off the screen) nor farther
    // than kFarthest times eyeDistance (a long definition's ring is seen
    // whole). A new tree starts so in installation mode.
    static float fittingZoom(float ringRadius, float width, float height, float eyeDistance);
    static constexpr float kFill = 0.45f;
    static constexpr float kFarthest = 4.0f;
    // The pointer moved to (px, py) at nowMs: sets the view (x, y).
    void pointerMoved(float px, float py, double nowMs, float& x, float& y);
    // A frame at nowMs: glides the view (x, y) when the pointer has been
    // still. While it glides, a window that changed its size (the first
    // frames come before the window is full screen) keeps the view at the
    // same place relative to it. scale is the scene's scale at its zoom (see
    // TreeFraming::scaleAt): a scene framed nearer moves the tree's middle
    // as many times farther for the same view, so the path's reach, and the
    // view while it glides, keep within kReach / scale of the middle (the
    // tree's middle stays within 3 kReach of the window's middle, on the
    // screen); a bound that narrows takes the view along at no more than
    // the glide's pace again each way.
    void step(double nowMs, float width, float height, float& x, float& y, float scale = 1);
    // The nearest scale at which the view (x, y) keeps the tree's middle
    // within the glide's bound, 3 kReach of a width x height window from its
    // middle (the middle shows 3 (x - width / 2) times the scale from it):
    // the framing comes no nearer than that while the view glides, since a
    // bound that narrows faster than the view may follow would carry the
    // middle off the screen. Infinite for a view in the middle.
    static float mostScale(float x, float y, float width, float height);

  private:
    bool mEnabled;
    bool mDrifting = true; // the pointer has not moved yet
    double mLastMoveMs = 0;
    double mDriftSince = 0;
    double mLastStepMs = 0;
    float mLastPointerX = 0, mLastPointerY = 0;
    float mOffsetX = 0, mOffsetY = 0; // the view less the pointer, after a takeover
    float mWidth = 0, mHeight = 0;    // the window's size at the last step
    bool mInside = false;             // the glide has brought the view within its bound

    void beginGlide(double nowMs);
};

#endif
