/*
 * Shares a text out among several fonts, character by character. fontOf asks the holders in order
 * and remembers the answer, drawn turns that into the bytes and the font to use, and the measuring
 * and capturing methods pass these on to the font chosen. A font and its holder have the same
 * index in mFonts and mHolders, and the code relies on it throughout. With a layout, measuring
 * skips the split and hands the text over whole.
 */
#include "FallbackGlyphFont.h"

#include "FreeTypeGlyphFont.h"
#include "TextUtil.h"

#include <algorithm>

namespace {

// Joins the payload bits of one character, its byte count choosing the form: "ǣ" is C7 A3, so 0x07
// << 6 | 0x23 gives 0x1E3. No bytes, or more than four, give 0.
unsigned long codePointOf(const std::string& c) {
    const auto* b = reinterpret_cast<const unsigned char*>(c.data());
    switch (c.size()) {
    case 1:
        return b[0];
    case 2:
        return (b[0] & 0x1Fu) << 6 | (b[1] & 0x3Fu);
    case 3:
        return (b[0] & 0x0Fu) << 12 | (b[1] & 0x3Fu) << 6 | (b[2] & 0x3Fu);
    case 4:
        return (b[0] & 0x07u) << 18 | (b[1] & 0x3Fu) << 12 | (b[2] & 0x3Fu) << 6 | (b[3] & 0x3Fu);
    default:
        return 0;
    }
}

// The characters of text (valid UTF-8), each as its bytes.
std::vector<std::string> charactersOf(const char* text) {
    std::vector<std::string> list;
    for (const char* p = text; *p != '\0';) {
        // At least one byte a step, so that the loop moves on even if the length comes back as 0.
        const int length = std::max(1, utf8CharLength(p));
        list.emplace_back(p, static_cast<size_t>(length));
        p += length;
    }
    return list;
}

} // namespace

FallbackGlyphFont::FallbackGlyphFont(std::vector<GlyphFont*> fonts,
                                     std::vector<FreeTypeGlyphFont*> holders, GlyphFont* layout)
    : mFonts(std::move(fonts)), mHolders(std::move(holders)), mLayout(layout) {}

FallbackGlyphFont::~FallbackGlyphFont() {
    for (GlyphFont* font : mFonts)
        delete font;
    for (FreeTypeGlyphFont* holder : mHolders) {
        // The fallback fonts stand in both lists and are gone by now, so only a holder absent from
        // mFonts is deleted here, such as make's holder for the primary. The layout is not owned
        // and stays.
        if (std::find(mFonts.begin(), mFonts.end(), holder) == mFonts.end()) delete holder;
    }
}

FallbackGlyphFont* FallbackGlyphFont::make(GlyphFont* primary, const std::string& primaryPath,
                                           const std::vector<std::string>& fallbackPaths,
                                           int factor, GlyphFont* layout) {
    std::vector<GlyphFont*> fonts{primary};
    // Serves only to answer holds, so it needs neither the finer raster nor a layout. When it is
    // null it still keeps index 0, so that the fallbacks' numbers match in both lists.
    std::vector<FreeTypeGlyphFont*> holders{FreeTypeGlyphFont::open(primaryPath, 1, nullptr)};
    for (const std::string& path : fallbackPaths) {
        FreeTypeGlyphFont* font = FreeTypeGlyphFont::open(path, factor, layout);
        if (font == nullptr) continue;
        fonts.push_back(font);
        holders.push_back(font);
    }
    return new FallbackGlyphFont(fonts, holders, layout);
}

const std::vector<std::string>& FallbackGlyphFont::fallbackPaths() {
    static const std::vector<std::string> paths{
        "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
        "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf"};
    return paths;
}

int FallbackGlyphFont::fontOf(const std::string& character) {
    // ASCII is the words' font's own, always: a plain text never meets the others.
    if (character.size() == 1 && static_cast<unsigned char>(character[0]) < 0x80) return 0;
    const auto known = mFontOf.find(character);
    if (known != mFontOf.end()) return known->second;
    const unsigned long c = codePointOf(character);
    int font = -1;
    for (size_t i = 0; i < mHolders.size() && font < 0; i++) {
        if (mHolders[i] != nullptr && mHolders[i]->holds(c)) font = static_cast<int>(i);
    }
    // A miss is remembered too, as -1, so the holders are searched once for a character.
    mFontOf[character] = font;
    return font;
}

std::string FallbackGlyphFont::drawn(const std::string& character, int& font) {
    font = fontOf(character);
    if (font >= 0) return character;
    font = 0;
    return "?";
}

float FallbackGlyphFont::advance(const char* text) {
    if (mLayout != nullptr) return mLayout->advance(text);
    // Runs of one font, each laid out by its font.
    float total = 0;
    std::string run;
    int runFont = 0;
    for (const std::string& character : charactersOf(text)) {
        int font = 0;
        const std::string shown = drawn(character, font);
        // A change of font closes the run: if font 2 draws "日", then "a日b" is measured as "a" by
        // font 0, "日" by font 2 and "b" by font 0. Whole runs let a font kern within them.
        if (font != runFont && !run.empty()) {
            total += mFonts[static_cast<size_t>(runFont)]->advance(run.c_str());
            run.clear();
        }
        runFont = font;
        run += shown;
    }
    if (!run.empty()) total += mFonts[static_cast<size_t>(runFont)]->advance(run.c_str());
    return total;
}

float FallbackGlyphFont::characterAdvance(const char* text) {
    if (mLayout != nullptr) return mLayout->characterAdvance(text);
    const std::vector<std::string> list = charactersOf(text);
    if (list.empty()) return 0;
    int font = 0, nextFont = -1;
    std::string pair = drawn(list[0], font);
    if (list.size() > 1) {
        const std::string next = drawn(list[1], nextFont);
        if (nextFont == font) pair += next; // kerned only within a font
    }
    return mFonts[static_cast<size_t>(font)]->characterAdvance(pair.c_str());
}

bool FallbackGlyphFont::capture(const std::vector<std::string>& characters,
                                std::vector<Shape>& shapes) {
    shapes.assign(characters.size(), Shape());
    for (size_t f = 0; f < mFonts.size(); f++) {
        std::vector<std::string> mine;
        std::vector<size_t> places;
        for (size_t i = 0; i < characters.size(); i++) {
            int font = 0;
            const std::string shown = drawn(characters[i], font);
            if (static_cast<size_t>(font) != f) continue;
            mine.push_back(shown);
            places.push_back(i);
        }
        if (mine.empty()) continue;
        std::vector<Shape> made;
        if (!mFonts[f]->capture(mine, made)) return false;
        // Puts each shape back at its character's index: if font 0 draws the first and third of
        // three characters, places is {0, 2} and made[1] goes to shapes[2].
        for (size_t k = 0; k < places.size() && k < made.size(); k++)
            shapes[places[k]] = made[k];
    }
    return true;
}
