// Posters: the picture of the moment at a multiple of the window's size,
// drawn tile by tile into an offscreen framebuffer and written row by row
// into a numbered TIFF file ("poster-0000.tif", "poster-0001.tif", ...), so
// that the whole image is never held in memory.
//
// The picture is drawn again for each tile by a function of the caller's,
// which gets the tile's clip matrix: the matrix that takes the window's clip
// coordinates to the tile's, a sub-frustum of the same camera cut at whole
// pixels of the poster, so that the tiles meet without seams.
#ifndef POSTER_H
#define POSTER_H

#include <functional>
#include <string>

class Poster {
  public:
    // Largest side of a poster, in pixels.
    static constexpr int kMaxSide = 16384;
    static constexpr int kDefaultScale = 4;

    // The largest scale up to kDefaultScale at which a screenWidth x
    // screenHeight window makes a poster within kMaxSide: the scale when
    // none is asked for.
    static int defaultScale(int screenWidth, int screenHeight);
    // The clip matrix (by columns) of the tile whose lower-left pixel is
    // (x, y) and whose size is w x h in a picture of pw x ph pixels: it takes
    // the tile's part of the window's picture to the whole of clip space.
    static void tileClip(int x, int y, int w, int h, int pw, int ph, float m[16]);
    // The scale that value asks for, or 0 when it is not acceptable (error
    // says why).
    static int parseScale(const char* value, int screenWidth, int screenHeight, std::string& error);

    // Tiles of at most tileWidth x tileHeight pixels: the strip of rows that
    // one row of tiles fills is the memory a poster takes.
    explicit Poster(int scale, int tileWidth = 2048, int tileHeight = 256);

    // Renders a poster of scale times width x height pixels (the window's
    // size), calling draw once for each tile with its clip matrix, with the
    // tile's framebuffer bound and its viewport set. Prints
    // "poster-NNNN.tif: saved" once the file is whole; a file that can't be
    // written is reported with the reason and the program goes on. Returns
    // whether the poster was saved.
    bool render(int width, int height, const std::function<void(const float* clip)>& draw);

    int scale() const { return mScale; }
    // The name the next poster will get.
    std::string nextName();

  private:
    int mScale;
    int mTileWidth, mTileHeight;
    int mCount; // the next poster's number; -1 until the first poster
};

#endif
