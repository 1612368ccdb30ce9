// Films rendered, not recorded: the tree's life from its first ring, step by
// step, each frame drawn off screen at the film's size and handed to ffmpeg,
// however long that takes, so that no frame is ever dropped and a film of 10 s
// at 60 frames a second holds exactly 600. The film keeps its own time: the
// tree steps every 40 ms of it, and a frame that falls between two steps
// shows the picture of its moment, each text's place and colour taken that
// far from the one step to the next. Nobody is at the pointer: the view drifts
// through the tree as in installation mode. The same seed gives the same film.
#ifndef FILM_H
#define FILM_H

class helloApp;
struct Settings;

class Film {
  public:
    static constexpr int kStepMs = 40; // the tree's step, as the window's
    // The largest tile a frame is drawn in; a larger frame is drawn in tiles.
    static constexpr int kTileWidth = 1920, kTileHeight = 1080;

    // How many frames a film of seconds at rate holds.
    static long frameCount(double seconds, int rate);
    // The first step at or after the moment of frame.
    static long stepAfter(long frame, int rate);
    // How far the moment of frame lies from step - 1 (0) to step (1).
    static float shareOfStep(long frame, int rate, long step);

    // Renders the film that settings ask for (--film, --film-size,
    // --film-rate) with app into the next free "film-NNNN.mp4" of the output
    // folder, saying how far it got as it goes (a bar on a terminal, else a
    // line at each tenth), then "film-NNNN.mp4: N frames". Returns the
    // program's exit status: 1, after a line on standard error, when the film
    // can't be made (no ffmpeg, a size GL can't draw, a folder that can't be
    // written), before any frame is rendered.
    static int render(helloApp& app, const Settings& settings);
};

#endif
