// Pictures taken inside a level: the content shot's desktop front end entering a level from the
// main menu in Ghost mode (nobody chases), and a measure of how much surface detail a picture
// shows.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "ContentShotFixture.h"
#include "game/menu/LevelDifficul.h"

namespace {

inline float lumaOf(const uint8_t* p) { return 0.2126f * p[0] + 0.7152f * p[1] + 0.0722f * p[2]; }

// The brightness's spread inside 16-pixel squares, averaged over the squares of a rectangle
// whose mean is at least `lit` (0: all): light falling smoothly over a flat colour barely
// spreads inside a square; boards, stones, straws, seams and the edges of shapes do.
// `counted` gets the number of squares measured.
inline float grain(const render::gl::Image& img, const Rect& r, float lit, int* counted) {
    double sum = 0;
    int blocks = 0;
    for (int by = int(r.y); by + 16 <= int(r.y + r.h); by += 16)
        for (int bx = int(r.x); bx + 16 <= int(r.x + r.w); bx += 16) {
            double s = 0, q = 0;
            for (int y = by; y < by + 16; ++y)
                for (int x = bx; x < bx + 16; ++x) {
                    const float l = lumaOf(img.at(x, y));
                    s += l;
                    q += double(l) * l;
                }
            s /= 256;
            q /= 256;
            if (s < lit) continue;
            sum += std::sqrt(std::max(0.0, q - s * s));
            ++blocks;
        }
    *counted = blocks;
    return blocks ? float(sum / blocks) : 0.0f;
}

class LevelShot : public ContentShot {
protected:
    // Into the level from the main menu in Ghost mode, past its fade.
    void enterLevel(int level) {
        openMainMenu();
        world().findObjectOfType<game::LevelDifficul>()->DifficulNow(0);
        menu().ChouseLevel(level);
        run(1.1f);
        step();
        run(5);
        ASSERT_EQ(world().activeScene(), level);
    }
};

}  // namespace
