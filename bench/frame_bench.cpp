// Frame time of the word-snake drawing, against the same glyphs drawn as one
// textured vertex array in the same run.
//
// The real application draws in a full-screen window (run under Xvfb at
// 1024 x 768) with the real font and dictionary from the working directory
// (`make bench` runs it in build/run). A deterministic tree is grown: a fixed
// random seed, and the words divided in registry order, each as its death
// phase would end, until 1,000, 3,000 and 9,999 words are registered. At each
// size every ring settles, then frames are timed: the display callback's work
// (view frame, helloApp::draw, buffer swap) and glFinish. The baseline frame
// draws the glyph quads of one such frame, captured through GL feedback, with
// one glDrawArrays under the same camera and state; the two alternate, so
// that the load of a shared machine falls on both alike.
//
// Two more passes run as child processes of their own (each with its own
// window): --memory (resident memory as the tree grows, what holds it) and
// --pacing (CPU use of the idle step's wait between frames) and --recording
// (the cost of filming the window with `v`, and the frame rate it leaves). --frames runs
// the frame timing alone; --profile SIZE FRAMES draws only the program's
// frames at one tree size, for perf or callgrind (--profile-baseline: only
// the baseline's).
#include "FrameWords.h"
#include "Reading.h"
#include "Snake.h"
#include "TreeGrowth.h"
#include "Vector.h"
#include "Word.h"
#include "bench_util.h"
#include "bench_window.h"
#include "helloApp.h"
#include "luApp.h"
#include "luRecorder.h"
#include "lum.h"

#include <FTGL/ftgl.h>
#include <GL/freeglut.h>

#include <cmath>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using bench::fixed;
using bench::row;

const unsigned kSeed = 7;
const int kSizes[] = {1000, 3000, 9999};
const int kSettleFrames = 25; // a ring settles on its 22nd draw
const int kMinFrames = 15;    // timed frames of each kind, at least...
const double kMinMs = 5000;   // ...and both kinds together for at least this long
const int kMaxFrames = 300;

// ---- The application in a window of its own, driven frame by frame --------

helloApp* openProgram() {
    return bench::openProgram(kSeed, "frame_bench");
}

// What the display callback does for one frame, then waits for the drawing.
void programFrame(helloApp* app) {
    lumOpenOrvaFrame();
    app->draw();
    lumCloseOrvaFrame();
    glFinish();
}

void settle(helloApp* app) {
    for (int i = 0; i < kSettleFrames; i++)
        programFrame(app);
}

struct TreeCount {
    int rings = 0, words = 0, textBytes = 0;
};

void countTree(const Snake* snake, TreeCount& count) {
    count.rings++;
    for (int i = 0; i < snake->mWords->size(); i++) {
        const Word* word = static_cast<const Word*>(snake->mWords->elementAt(i));
        count.words++;
        count.textBytes += static_cast<int>(std::strlen(word->mText));
        if (word->mChild != nullptr) countTree(word->mChild, count);
    }
}

// ---- Baseline: the frame's glyph quads as one vertex array -----------------

struct Vertex { // the layout of GL_T2F_C4UB_V3F
    GLfloat s, t;
    GLubyte r, g, b, a;
    GLfloat x, y, z;
};
static_assert(sizeof(Vertex) == 24, "interleaved vertex layout");

// The glyphs of one frame as triangles (GL feedback hands quads back as
// triangle pairs), in drawing order.
struct Quads {
    std::vector<Vertex> vertices;
    int polygons = 0;
};

// Half the edge of the box the capture sees: wide enough for the whole tree,
// fine enough that positions keep a small fraction of a unit.
const float kHalf = 100000.0f;

GLubyte channel(GLfloat value) {
    return static_cast<GLubyte>(std::lround(std::fmin(1.0f, std::fmax(0.0f, value)) * 255.0f));
}

Vertex modelVertex(const GLfloat* v, float width, float height) {
    const float q = v[11] != 0 ? v[11] : 1.0f;
    return {v[8] / q,
            v[9] / q,
            channel(v[4]),
            channel(v[5]),
            channel(v[6]),
            channel(v[7]),
            v[0] / width * 2 * kHalf - kHalf,
            v[1] / height * 2 * kHalf - kHalf,
            -(2 * v[2] - 1) * kHalf};
}

// Reads feedback polygons (GL_4D_COLOR_TEXTURE) back into model units: under
// the orthographic box, window coordinates map linearly back to the units of
// the frame, whose model-view matrix starts as the identity. Each polygon
// becomes a fan of triangles.
Quads parseFeedback(const std::vector<GLfloat>& buffer, GLint count, float width, float height) {
    const int stride = 12;
    Quads quads;
    for (GLint i = 0; i < count;) {
        if (static_cast<GLint>(buffer[i++]) != GL_POLYGON_TOKEN) break;
        const int n = static_cast<int>(buffer[i++]);
        quads.polygons++;
        for (int k = 1; k + 1 < n; k++) {
            quads.vertices.push_back(modelVertex(&buffer[i], width, height));
            quads.vertices.push_back(modelVertex(&buffer[i + k * stride], width, height));
            quads.vertices.push_back(modelVertex(&buffer[i + (k + 1) * stride], width, height));
        }
        i += n * stride;
    }
    return quads;
}

// Draws one frame of the program in feedback mode under an orthographic box
// instead of the camera, and returns its glyph quads.
Quads captureQuads(helloApp* app) {
    static std::vector<GLfloat> buffer(8 << 20);
    for (;;) {
        lumOpenOrvaFrame();
        lumMatrixMode(GL_PROJECTION);
        lumLoadIdentity();
        lumOrtho(-kHalf, kHalf, -kHalf, kHalf, -kHalf, kHalf);
        lumMatrixMode(GL_MODELVIEW);
        glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_4D_COLOR_TEXTURE, buffer.data());
        glRenderMode(GL_FEEDBACK);
        app->draw();
        const GLint count = glRenderMode(GL_RENDER);
        lumCloseOrvaFrame();
        if (count >= 0) return parseFeedback(buffer, count, app->W, app->H);
        buffer.resize(buffer.size() * 2);
    }
}

// The textures the font has made (the benchmark makes none of its own).
std::vector<GLuint> fontTextures() {
    std::vector<GLuint> names;
    for (GLuint name = 1; name < 4096; name++)
        if (glIsTexture(name)) names.push_back(name);
    return names;
}

// The same frame as the program's, its glyphs drawn as one vertex array.
void drawBaseline(const Quads& quads, GLuint texture) {
    lumOpenOrvaFrame();
    glClearColor(1.0f, 0.89f, 0.69f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glDisable(GL_LIGHTING);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBindTexture(GL_TEXTURE_2D, texture);
    glInterleavedArrays(GL_T2F_C4UB_V3F, 0, quads.vertices.data());
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(quads.vertices.size()));
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    glBindTexture(GL_TEXTURE_2D, 0);
}

void baselineFrame(const Quads& quads, GLuint texture) {
    drawBaseline(quads, texture);
    lumCloseOrvaFrame();
    glFinish();
}

// ---- Is the baseline the same picture? ----------------------------------------

// Takes a settled tree back by one frame: a draw only moves the spin of the
// rings and the wobble of the words once every ring has settled.
void rewind(Snake* snake) {
    snake->mCircleOffset -= 1;
    for (int i = 0; i < snake->mWords->size(); i++) {
        Word* word = static_cast<Word*>(snake->mWords->elementAt(i));
        word->mPhase -= 5;
        if (word->mChild != nullptr) rewind(word->mChild);
    }
}

std::vector<unsigned char> readBack(int width, int height) {
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

void writePpm(const std::string& name, const std::vector<unsigned char>& pixels, int width,
              int height) {
    FILE* file = std::fopen(name.c_str(), "wb");
    if (!file) return;
    std::fprintf(file, "P6\n%d %d\n255\n", width, height);
    for (int y = height - 1; y >= 0; y--)
        std::fwrite(&pixels[static_cast<size_t>(y) * width * 3], 3, width, file);
    std::fclose(file);
}

// Share of pixels, in per cent, that differ by more than a few levels in some
// channel, and of pixels that are not background in the program's frame.
struct Difference {
    double differing = 0, covered = 0;
};

Difference compare(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
    const unsigned char cream[3] = {255, 227, 176};
    size_t differing = 0, covered = 0;
    for (size_t i = 0; i < a.size(); i += 3) {
        bool differs = false, background = true;
        for (int c = 0; c < 3; c++) {
            differs = differs || std::abs(a[i + c] - b[i + c]) > 8;
            background = background && std::abs(a[i + c] - cream[c]) <= 2;
        }
        differing += differs;
        covered += !background;
    }
    const double pixels = static_cast<double>(a.size() / 3);
    return {100.0 * differing / pixels, 100.0 * covered / pixels};
}

// Draws the program's frame, takes the tree back to the same state, captures
// the glyphs of that state and draws them as the baseline: the two pictures
// should be the same. WS_BENCH_GRAB names a folder for both pictures.
Difference checkBaseline(helloApp* app, GLuint texture, Quads& quads) {
    const int width = static_cast<int>(app->W), height = static_cast<int>(app->H);
    lumOpenOrvaFrame();
    app->draw();
    const std::vector<unsigned char> program = readBack(width, height);
    lumCloseOrvaFrame();
    rewind(app->startSnake);
    quads = captureQuads(app);
    drawBaseline(quads, texture);
    const std::vector<unsigned char> baseline = readBack(width, height);
    lumCloseOrvaFrame();
    if (const char* folder = std::getenv("WS_BENCH_GRAB")) {
        const std::string stem =
            std::string(folder) + "/frame-" + std::to_string(helloApp::wordPtr);
        writePpm(stem + "-program.ppm", program, width, height);
        writePpm(stem + "-baseline.ppm", baseline, width, height);
    }
    return compare(program, baseline);
}

// ---- Timing ---------------------------------------------------------------

struct FrameTimes {
    double program = 0, baseline = 0;       // wall ms per frame, medians
    double programCpu = 0, baselineCpu = 0; // main thread CPU ms per frame, medians
    int frames = 0;
};

FrameTimes timeFrames(helloApp* app, const Quads& quads, GLuint texture) {
    for (int i = 0; i < 2; i++) {
        programFrame(app);
        baselineFrame(quads, texture);
    }
    std::vector<double> program, baseline, programCpu, baselineCpu;
    const double start = bench::wallMs();
    for (int n = 0; n < kMaxFrames && (n < kMinFrames || bench::wallMs() - start < kMinMs); n++) {
        const double t0 = bench::wallMs(), c0 = bench::threadCpuMs();
        programFrame(app);
        const double t1 = bench::wallMs(), c1 = bench::threadCpuMs();
        baselineFrame(quads, texture);
        const double t2 = bench::wallMs(), c2 = bench::threadCpuMs();
        program.push_back(t1 - t0);
        programCpu.push_back(c1 - c0);
        baseline.push_back(t2 - t1);
        baselineCpu.push_back(c2 - c1);
    }
    FrameTimes times;
    times.program = bench::median(program);
    times.baseline = bench::median(baseline);
    times.programCpu = bench::median(programCpu);
    times.baselineCpu = bench::median(baselineCpu);
    times.frames = static_cast<int>(program.size());
    return times;
}

// The idle step's offer of a division to every registered word, with a chance
// figure that lets none pass; microseconds, median of a few sweeps.
double sweepMicros() {
    const float chance = helloApp::divideChance;
    helloApp::divideChance = 0;
    std::vector<double> times;
    for (int r = 0; r < 31; r++) {
        const double t0 = bench::wallMs();
        for (int i = 0; i < helloApp::wordPtr; i++)
            helloApp::allWords[i]->maybeDivide();
        times.push_back((bench::wallMs() - t0) * 1000);
    }
    helloApp::divideChance = chance;
    return bench::median(times);
}

void frameRows(int size, const TreeCount& tree, const Quads& quads, const Difference& difference,
               const FrameTimes& t) {
    char what[96], note[300];
    std::snprintf(what, sizeof what, "frame, %d words", helloApp::wordPtr);
    std::snprintf(note, sizeof note,
                  "%d words drawn in %d rings, %zu triangles, %d frames each; text covers %.0f%% "
                  "of the window, baseline differs in %.2f%%",
                  tree.words, tree.rings, quads.vertices.size() / 3, t.frames, difference.covered,
                  difference.differing);
    row(what, fixed(t.program, "ms"), fixed(t.baseline, "ms"), t.program / t.baseline,
        size == 9999 ? 1.15 : 1.2, note);
    std::snprintf(what, sizeof what, "  main thread CPU, %d words", helloApp::wordPtr);
    row(what, fixed(t.programCpu, "ms"), fixed(t.baselineCpu, "ms"), t.programCpu / t.baselineCpu,
        0, "CPU time of the drawing thread per frame, medians");
}

// The cost of reading a word: frames of the tree with a word read (marked,
// its panel over the picture) against the same frames with none, one after
// the other. The word is the largest of the picture, read again before each
// of its frames.
void readingRow(helloApp* app) {
    Reading* reading = app->reading();
    FrameWords::Spot spot;
    if (reading == nullptr || !FrameWords::largest(spot)) return;
    std::vector<double> reads, plain;
    const Word* read = nullptr;
    for (int i = 0; i < 20; i++) {
        reading->forget();
        double t0 = bench::wallMs();
        programFrame(app);
        plain.push_back(bench::wallMs() - t0);
        reading->readAt(spot.x, spot.y, lumCurrentTimeMillis());
        read = read != nullptr ? read : reading->word();
        t0 = bench::wallMs();
        programFrame(app);
        reads.push_back(bench::wallMs() - t0);
    }
    reading->forget();
    const double withWord = bench::median(reads), without = bench::median(plain);
    char what[64], note[160];
    std::snprintf(what, sizeof what, "frame with a word read, %d words", helloApp::wordPtr);
    std::snprintf(note, sizeof note,
                  "\"%s\" marked and its panel drawn, against the same tree "
                  "with no word read; 20 frames each, alternating",
                  read != nullptr ? read->mText : "");
    row(what, fixed(withWord, "ms"), fixed(without, "ms"), withWord / without, 1.05, note);
}

int timingPass() {
    helloApp* app = openProgram();
    programFrame(app); // the first draw: font and first ring
    const std::vector<GLuint> textures = fontTextures();
    for (const int size : kSizes) {
        growTreeTo(size);
        settle(app);
        // The sweep consumes random numbers; reseeding keeps the trees the same.
        const double sweep = helloApp::wordPtr < 9999 ? sweepMicros() : 0;
        lumSrand(kSeed + static_cast<unsigned>(size));
        TreeCount tree;
        countTree(app->startSnake, tree);
        Quads quads;
        const Difference difference = checkBaseline(app, textures.empty() ? 0 : textures[0], quads);
        if (textures.size() != 1)
            std::printf("note: %zu font textures; the baseline binds the first\n", textures.size());
        frameRows(size, tree, quads, difference,
                  timeFrames(app, quads, textures.empty() ? 0 : textures[0]));
        if (size == kSizes[sizeof kSizes / sizeof kSizes[0] - 1]) readingRow(app);
        if (sweep > 0) {
            char what[64];
            std::snprintf(what, sizeof what, "idle sweep, %d words", helloApp::wordPtr);
            row(what, fixed(sweep, "us", 0), "", 0, 0, "maybeDivide on every registered word");
        }
    }
    return 0;
}

// ---- Memory ---------------------------------------------------------------

void memoryRow(const char* stage, const char* note = "") {
    char value[96];
    std::snprintf(value, sizeof value, "RSS %.0f MB (anon %.0f), peak %.0f",
                  bench::statusKb("VmRSS:") / 1024.0, bench::statusKb("RssAnon:") / 1024.0,
                  bench::statusKb("VmHWM:") / 1024.0);
    row(std::string("memory, ") + stage, value, fixed(bench::heapMb(), "MB heap"), 0, 0, note);
}

// Bytes of the font's glyph textures, at one byte a texel (alpha only).
double fontTextureMb() {
    double bytes = 0;
    for (const GLuint name : fontTextures()) {
        GLint width = 0, height = 0;
        glBindTexture(GL_TEXTURE_2D, name);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
        bytes += static_cast<double>(width) * height;
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    return bytes / (1024.0 * 1024.0);
}

int memoryPass() {
    memoryRow("process start");
    lumOpen();
    lumSrand(kSeed);
    memoryRow("framework open", "GLUT, X and the GL libraries loaded");
    const double heap0 = bench::heapMb();
    helloApp* app = new helloApp();
    char note[240];
    std::snprintf(note, sizeof note, "the dictionary: %.1f MB of heap", bench::heapMb() - heap0);
    memoryRow("dictionary loaded", note);
    bench::openWindow(app, "frame_bench");
    programFrame(app);
    std::snprintf(note, sizeof note, "GL context, frame buffers, font; glyph textures %.1f MB",
                  fontTextureMb());
    memoryRow("window, first frame", note);
    double treeMb = 0;
    for (const int size : kSizes) {
        const double before = bench::heapMb();
        growTreeTo(size);
        treeMb += bench::heapMb() - before;
        settle(app);
        TreeCount tree;
        countTree(app->startSnake, tree);
        std::snprintf(note, sizeof note,
                      "%d words in %d rings: the tree holds %.1f MB of heap, %.0f bytes a word "
                      "(Word %zu, text buffer %d, Snake %zu), before the words' glyph quads; "
                      "the rest is the GL driver's working memory of a frame",
                      tree.words, tree.rings, treeMb, treeMb * 1048576.0 / tree.words, sizeof(Word),
                      Snake::wordBufferSize, sizeof(Snake));
        char stage[64];
        std::snprintf(stage, sizeof stage, "%d words settled", helloApp::wordPtr);
        memoryRow(stage, note);
    }
    for (int round = 0; round < 4; round++)
        settle(app);
    memoryRow("100 frames later", "the driver's working memory comes and goes with each frame");
    // Before the frame's glyphs went to OpenGL as one batch, the full tree
    // peaked at 246 MB (each word's display list, and the driver's memory
    // for a draw per word).
    const double peakMb = bench::statusKb("VmHWM:") / 1024.0;
    bench::aimRow("peak resident memory, full tree", fixed(peakMb, "MB", 0), "246 MB before",
                  "<= 186 MB", peakMb <= 186, "at least 60 MB below the word-by-word drawing");
    return 0;
}

// ---- CPU while pacing -------------------------------------------------------

struct PacingFigures {
    double wall = 0, idleWall = 0, idleCpu = 0, mainCpu = 0, processCpu = 0;
    std::vector<double> intervals; // ms between the starts of consecutive draws
    int frames = 0;
};

// Runs idle and draw as the main loop does, for seconds, with the idle step's
// own wait between frames.
PacingFigures pace(helloApp* app, double seconds) {
    PacingFigures f;
    const double start = bench::wallMs(), cpu0 = bench::threadCpuMs();
    const double process0 = bench::processCpuMs();
    double lastDraw = -1;
    while (bench::wallMs() - start < seconds * 1000) {
        const double t0 = bench::wallMs(), c0 = bench::threadCpuMs();
        app->idle();
        const double drawStart = bench::wallMs();
        f.idleWall += drawStart - t0;
        f.idleCpu += bench::threadCpuMs() - c0;
        if (lastDraw >= 0) f.intervals.push_back(drawStart - lastDraw);
        lastDraw = drawStart;
        programFrame(app);
        f.frames++;
    }
    f.wall = bench::wallMs() - start;
    f.mainCpu = bench::threadCpuMs() - cpu0;
    f.processCpu = bench::processCpuMs() - process0;
    return f;
}

// With cpuAim, the aim is the first ring's: at most 10% of a core at 25
// frames/s; otherwise only the frame rate is aimed at.
void pacingRow(const char* what, const PacingFigures& f, bool cpuAim) {
    const double core = 100 * f.processCpu / f.wall, rate = f.frames * 1000 / f.wall;
    char value[96], note[240];
    std::snprintf(value, sizeof value, "%.1f%% of a core, %.2f frames/s", core, rate);
    std::snprintf(note, sizeof note,
                  "in this process over %.0f s: draw start to start p50 %.1f ms, p99 %.1f ms; "
                  "main thread %.1f%% of a core, the idle step %.1f%% of its own time",
                  f.wall / 1000, bench::percentile(f.intervals, 0.5),
                  bench::percentile(f.intervals, 0.99), 100 * f.mainCpu / f.wall,
                  100 * f.idleCpu / f.idleWall);
    const bool rateMet = std::fabs(rate - 25) <= 0.3;
    if (cpuAim)
        bench::aimRow(what, value, "", "<= 10% at 25.0 +- 0.3/s", core <= 10 && rateMet, note);
    else
        bench::aimRow(what, value, "", "25.0 +- 0.3/s", rateMet, note);
}

int pacingPass() {
    helloApp* app = openProgram();
    programFrame(app);
    programFrame(app);
    pacingRow("pacing, first ring", pace(app, 10), true);
    growTreeTo(1000);
    settle(app);
    pacingRow("pacing, 1,000 words", pace(app, 10), false);
    return 0;
}

// The full tree of a dictionary that fills the registry within seconds,
// paced as the program paces it once no word is offered a division.
int fullPacingPass() {
    char cwd[4096];
    const std::string here = getcwd(cwd, sizeof cwd);
    const std::string folder = bench::fullTreeFolder(here);
    if (chdir(folder.c_str()) != 0) return 1;
    helloApp* app = openProgram();
    programFrame(app);
    growTreeTo(helloApp::registrySize - 1);
    settle(app);
    pacingRow("pacing, full registry (in this process)", pace(app, 10), false);
    std::system(("rm -rf '" + folder + "'").c_str());
    return 0;
}

// ---- Recording ----------------------------------------------------------------

struct RecordingFigures {
    PacingFigures plain, filmed;
    double mainMs = 0, waitMs = 0, cpuMs = 0, encoderMs = 0, stopMs = 0; // per frame but stopMs
    long frames = 0;
};

// The paced loop for seconds without a film and then with one (the program's
// own read-back and writer thread, ffmpeg encoding), at the tree as it stands.
RecordingFigures recordAtThisSize(helloApp* app, double seconds) {
    RecordingFigures f;
    f.plain = pace(app, seconds);
    if (!app->mRecorder->start()) std::exit(1);
    f.filmed = pace(app, seconds);
    f.frames = app->mRecorder->frameCount();
    f.mainMs = app->mRecorder->mainMillis() / static_cast<double>(f.frames);
    f.waitMs = app->mRecorder->waitMillis() / static_cast<double>(f.frames);
    f.cpuMs = app->mRecorder->cpuMillis() / static_cast<double>(f.frames);
    const double t0 = bench::wallMs();
    app->mRecorder->stop();
    f.stopMs = bench::wallMs() - t0;
    f.encoderMs = app->mRecorder->encoderCpuMillis() / static_cast<double>(f.frames);
    return f;
}

void recordingRows(const char* stage, const RecordingFigures& f) {
    const double plainRate = f.plain.frames * 1000 / f.plain.wall;
    const double filmedRate = f.filmed.frames * 1000 / f.filmed.wall;
    const double plainCpu = f.plain.mainCpu / f.plain.frames;
    char what[96], value[64], base[64], note[300];
    std::snprintf(what, sizeof what, "recording, %s: main thread", stage);
    std::snprintf(value, sizeof value, "%.2f ms a frame", f.mainMs);
    std::snprintf(base, sizeof base, "%.2f ms (frame CPU)", plainCpu);
    std::snprintf(note, sizeof note,
                  "read-back and hand-over of each frame (wall), %.2f ms of it waiting for a "
                  "free buffer, %.2f ms main thread CPU; the film closed %.0f ms after v",
                  f.waitMs, f.cpuMs, f.stopMs);
    row(what, value, base, f.mainMs / plainCpu, 0, note);
    std::snprintf(what, sizeof what, "recording, %s: frames/s", stage);
    std::snprintf(value, sizeof value, "%.1f /s (%ld frames)", filmedRate, f.frames);
    std::snprintf(base, sizeof base, "%.1f /s unfilmed", plainRate);
    std::snprintf(
        note, sizeof note,
        "paced at %d ms as the program is; 25 frames/s (24 or more) while filming: %s; ffmpeg "
        "%.1f ms CPU a frame; the program's process CPU %.0f%% of a core filming, "
        "%.0f%% not",
        frameDelay, filmedRate >= 24 ? "held" : "NOT held", f.encoderMs,
        100 * f.filmed.processCpu / f.filmed.wall, 100 * f.plain.processCpu / f.plain.wall);
    row(what, value, base, plainRate / filmedRate, 1.1, note);
}

// Films of the first ring and of a tree of 3,000 words, made in a folder of
// their own that is removed afterwards.
int recordingPass() {
    helloApp* app = openProgram();
    programFrame(app); // the font is read here, from the working directory
    char folder[] = "/tmp/frame_bench-XXXXXX";
    if (!mkdtemp(folder) || chdir(folder) != 0) return 1;
    settle(app);
    char stage[64];
    std::snprintf(stage, sizeof stage, "first ring (%d words)", helloApp::wordPtr);
    recordingRows(stage, recordAtThisSize(app, 5));
    growTreeTo(3000);
    settle(app);
    std::snprintf(stage, sizeof stage, "%d words", helloApp::wordPtr);
    recordingRows(stage, recordAtThisSize(app, 5));
    std::remove(app->mRecorder->fileName()); // the second film, and the first
    std::remove("screen-0000.mp4");
    if (chdir("/") != 0 || rmdir(folder) != 0)
        std::fprintf(stderr, "frame_bench: %s left\n", folder);
    return 0;
}

// For profilers: the program's frames alone, at a settled tree of size words,
// for the given number of frames (callgrind: --toggle-collect=*profiledFrames*).
__attribute__((noinline)) void profiledFrames(helloApp* app, int frames) {
    for (int i = 0; i < frames; i++)
        programFrame(app);
}

__attribute__((noinline)) void profiledBaselineFrames(const Quads& quads, GLuint texture,
                                                      int frames) {
    for (int i = 0; i < frames; i++)
        baselineFrame(quads, texture);
}

// With baseline, the baseline's frames of the same glyphs instead.
int profilePass(int size, int frames, bool baseline) {
    helloApp* app = openProgram();
    programFrame(app);
    growTreeTo(size);
    settle(app);
    const Quads quads = baseline ? captureQuads(app) : Quads();
    const std::vector<GLuint> textures = fontTextures();
    if (baseline) baselineFrame(quads, textures.empty() ? 0 : textures[0]); // its shaders built
    const double t0 = bench::wallMs(), c0 = bench::threadCpuMs();
    if (baseline)
        profiledBaselineFrames(quads, textures.empty() ? 0 : textures[0], frames);
    else
        profiledFrames(app, frames);
    std::printf("%d frames at %d words: %.2f ms a frame, main thread CPU %.2f ms\n", frames,
                helloApp::wordPtr, (bench::wallMs() - t0) / frames,
                (bench::threadCpuMs() - c0) / frames);
    // The next frame as a picture, to compare two builds pixel for pixel.
    if (const char* folder = std::getenv("WS_BENCH_GRAB")) {
        const int width = static_cast<int>(app->W), height = static_cast<int>(app->H);
        lumOpenOrvaFrame();
        if (baseline)
            drawBaseline(quads, textures.empty() ? 0 : textures[0]);
        else
            app->draw();
        writePpm(std::string(folder) + "/profile-" + std::to_string(size) + ".ppm",
                 readBack(width, height), width, height);
        lumCloseOrvaFrame();
    }
    return 0;
}

// Runs this program again with one argument, and waits for it.
void runChild(const char* self, const char* mode) {
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0) {
        execl(self, self, mode, static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        std::fprintf(stderr, "frame_bench %s failed\n", mode);
}

} // namespace

int main(int argc, char** argv) {
    if (access("index.def", R_OK) != 0 || access("data.def", R_OK) != 0 ||
        access("SCALS___.PFB", R_OK) != 0 || std::getenv("DISPLAY") == nullptr) {
        std::fprintf(stderr, "frame_bench: run it under X where index.def, data.def and "
                             "SCALS___.PFB are ('make bench')\n");
        return 1;
    }
    // The application prints its loading line; the table is what counts here.
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "--memory") return memoryPass();
    if (mode == "--pacing") return pacingPass();
    if (mode == "--full-pacing") return fullPacingPass();
    if (mode == "--recording") return recordingPass();
    if (mode == "--frames") return timingPass();
    if ((mode == "--profile" || mode == "--profile-baseline") && argc > 3)
        return profilePass(std::atoi(argv[2]), std::atoi(argv[3]), mode == "--profile-baseline");
    runChild("/proc/self/exe", "--memory");
    runChild("/proc/self/exe", "--pacing");
    runChild("/proc/self/exe", "--full-pacing");
    runChild("/proc/self/exe", "--recording");
    return timingPass();
}
