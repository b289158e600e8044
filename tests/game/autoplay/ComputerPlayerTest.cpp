// The computer player's decisions on small hand-made fields: it shoots what
// it has in line, turns on an enemy beside it, shoots its way through brick,
// never at its own base, answers a bullet it sees coming, drives on ice by
// the slide a press gives, and decides the same from the same seed; the
// skills differ in how often they answer a bullet and whom they hunt first.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "game/autoplay/ComputerPlayer.h"
#include "game/map/CellCode.h"

namespace game {
namespace {

// A 26 x 26 field from rows of text, top row first: '.' free, '#' brick,
// '@' steel, 'o' base ring, 'E' base, '-' ice; missing rows and columns are free.
Grid field(const std::vector<std::string>& rowsTopFirst = {}) {
    Grid g(26, 26);
    for (size_t i = 0; i < rowsTopFirst.size(); ++i) {
        const int r = 25 - static_cast<int>(i);
        for (size_t c = 0; c < rowsTopFirst[i].size() && c < 26; ++c) {
            const char ch = rowsTopFirst[i][c];
            g(r, static_cast<int>(c)) = ch == '#' ? cell::kBrick : ch == '@' ? cell::kSteel : ch == 'o' ? cell::kBaseWall
                                        : ch == 'E' ? cell::kBase : ch == '-' ? cell::kIce : cell::kFree;
        }
    }
    return g;
}

FieldView viewAt(const Grid& g, int ax, int ay, Facing facing) {
    FieldView v;
    v.map = &g;
    v.playing = true;
    v.ax = ax;
    v.ay = ay;
    v.px = static_cast<float>(ax) * 32.f;
    v.py = static_cast<float>(ay) * 32.f;
    v.facing = facing;
    v.gunReady = true;
    return v;
}

void addEnemy(FieldView& v, int ax, int ay) {
    v.enemies.push_back({static_cast<float>(ax) * 32.f, static_cast<float>(ay) * 32.f, Facing::Down});
}

// The first decision that presses or fires anything, within `frames`.
AutoplayDecision firstAction(ComputerPlayer& p, const FieldView& v, int frames = 20) {
    for (int i = 0; i < frames; ++i) {
        const AutoplayDecision d = p.decide(v);
        if (d.fire || d.horizontal != 0 || d.vertical != 0) return d;
    }
    return {};
}

TEST(ComputerPlayer, ShootsAnEnemyInLineAndTurnsOnOneBeside) {
    const Grid g = field();
    struct Case {
        const char* what;
        int ex, ey;
        Facing facing;
        float h, v;
        bool fire;
    } cases[] = {
        {"straight ahead", 12, 16, Facing::Up, 0, 0, true},
        {"ahead, a column off", 13, 16, Facing::Up, 0, 0, true},
        {"to the left", 4, 10, Facing::Up, -1, 0, false},
        {"to the right", 20, 10, Facing::Up, 1, 0, false},
        {"behind", 12, 4, Facing::Up, 0, -1, false},
    };
    for (const Case& c : cases) {
        for (AutoplaySkill s : {AutoplaySkill::Easy, AutoplaySkill::Middle, AutoplaySkill::Hard}) {
            ComputerPlayer p(s, 7);
            FieldView v = viewAt(g, 12, 10, c.facing);
            addEnemy(v, c.ex, c.ey);
            const AutoplayDecision d = firstAction(p, v);
            EXPECT_EQ(d.fire, c.fire) << c.what << ", skill " << autoplaySkillName(s);
            EXPECT_EQ(d.horizontal, c.h) << c.what << ", skill " << autoplaySkillName(s);
            EXPECT_EQ(d.vertical, c.v) << c.what << ", skill " << autoplaySkillName(s);
        }
    }
}

TEST(ComputerPlayer, HoldsFireWhenSteelOrItsOwnBaseIsInTheWay) {
    // Steel between the tank and the enemy: no shot, whatever the skill.
    std::vector<std::string> rows(26, "..........................");
    rows[25 - 13] = "............@@............";
    const Grid steel = field(rows);
    ComputerPlayer p(AutoplaySkill::Hard, 1);
    FieldView v = viewAt(steel, 12, 10, Facing::Up);
    addEnemy(v, 12, 18);
    for (int i = 0; i < 30; ++i) EXPECT_FALSE(p.decide(v).fire) << "frame " << i;

    // At the start, facing the ring with the enemy beyond it: the ring is ours.
    std::vector<std::string> base(26, "..........................");
    base[25 - 2] = "...........oooo...........";
    base[25 - 1] = "...........oEEo...........";
    base[25 - 0] = "...........oEEo...........";
    const Grid ring = field(base);
    ComputerPlayer q(AutoplaySkill::Hard, 1);
    FieldView w = viewAt(ring, 8, 1, Facing::Right);
    addEnemy(w, 17, 1);
    for (int i = 0; i < 30; ++i) {
        const AutoplayDecision d = q.decide(w);
        EXPECT_FALSE(d.fire && w.facing == Facing::Right) << "frame " << i << ": a shot into the base ring";
    }
}

TEST(ComputerPlayer, ShootsOpenTheBrickThatBlocksItsWay) {
    // A brick wall right across the field above the tank; the enemy is beyond it.
    std::vector<std::string> rows(26, "..........................");
    rows[25 - 12] = "##########################";
    rows[25 - 13] = "##########################";
    const Grid g = field(rows);
    ComputerPlayer p(AutoplaySkill::Middle, 3);
    FieldView v = viewAt(g, 5, 11, Facing::Up);
    addEnemy(v, 20, 22);
    bool fired = false;
    for (int i = 0; i < 30 && !fired; ++i) {
        const AutoplayDecision d = p.decide(v);
        fired = d.fire;
    }
    EXPECT_TRUE(fired) << "the wall is shot at";
}

TEST(ComputerPlayer, AnswersABulletComingAtIt) {
    const Grid g = field();
    // Head on, gun ready and facing it: shoots back.
    {
        ComputerPlayer p(AutoplaySkill::Hard, 5);
        FieldView v = viewAt(g, 12, 5, Facing::Up);
        v.enemyBullets.push_back({12 * 32.f + 32.f, 10 * 32.f, Facing::Down, 480});
        EXPECT_TRUE(p.decide(v).fire);
    }
    // From the side and far enough: steps out of its way, up or down.
    {
        ComputerPlayer p(AutoplaySkill::Hard, 5);
        FieldView v = viewAt(g, 12, 12, Facing::Up);
        v.enemyBullets.push_back({22 * 32.f, 12 * 32.f, Facing::Left, 240});
        const AutoplayDecision d = p.decide(v);
        EXPECT_FALSE(d.fire);
        EXPECT_EQ(d.horizontal, 0.f);
        EXPECT_NE(d.vertical, 0.f) << "a sideways step across the bullet's line";
    }
    // A bullet from the side, too near to step out of its band: answered by
    // turning on it or holding back from its band. The hard and middle
    // players react every time, the easy one only now and then (a beginner
    // mostly does not see it). Answered: any decision of its first look differs from a twin's
    // that has no bullet in view.
    struct Case {
        AutoplaySkill skill;
        bool always, sometimes;
    } cases[] = {
        {AutoplaySkill::Easy, false, true},
        {AutoplaySkill::Middle, true, true}, // when it does not step aside, it holds back from the band
        {AutoplaySkill::Hard, true, true},
    };
    for (const Case& c : cases) {
        bool all = true, any = false;
        for (uint64_t seed = 1; seed <= 40; ++seed) {
            ComputerPlayer seeing(c.skill, seed), blind(c.skill, seed);
            FieldView v = viewAt(g, 12, 12, Facing::Up);
            const FieldView without = v;
            v.enemyBullets.push_back({18 * 32.f, 12 * 32.f, Facing::Left, 240});
            bool answered = false;
            for (int i = 0; i < 20; ++i) {
                const AutoplayDecision a = seeing.decide(v), b = blind.decide(without);
                answered = a.fire != b.fire || a.horizontal != b.horizontal || a.vertical != b.vertical;
                if (answered || b.fire || b.horizontal != 0 || b.vertical != 0) break; // its first look
            }
            all = all && answered;
            any = any || answered;
        }
        EXPECT_EQ(all, c.always) << autoplaySkillName(c.skill);
        EXPECT_EQ(any, c.sometimes) << autoplaySkillName(c.skill);
    }
}

// Which enemy it goes for first, by skill: the hard player hunts a bonus
// carrier before a nearer plain enemy, and takes an enemy heading down the
// wide lane to the base for the base's danger sooner than the others do.
TEST(ComputerPlayer, HardHuntsCarriersFirstAndDefendsTheBaseEarlier) {
    const Grid g = field();
    struct Enemy {
        int x, y;
        bool carrier;
    };
    struct Case {
        const char* what;
        Enemy first, second;  // `second` is the one a hard player should pick
        bool hardPicksSecond, middlePicksSecond;
    } cases[] = {
        {"a carrier beyond a plain enemy", {20, 10, false}, {3, 17, true}, true, false},
        {"an enemy at the lane's edge beyond one off it", {2, 8, false}, {17, 17, false}, true, false},
        {"two plain enemies", {20, 10, false}, {3, 17, false}, false, false},
    };
    for (const Case& c : cases) {
        for (AutoplaySkill s : {AutoplaySkill::Middle, AutoplaySkill::Hard}) {
            ComputerPlayer p(s, 3);
            FieldView v = viewAt(g, 12, 6, Facing::Up);
            for (const Enemy& e : {c.first, c.second})
                v.enemies.push_back({static_cast<float>(e.x) * 32.f, static_cast<float>(e.y) * 32.f, Facing::Down, e.carrier});
            for (int i = 0; i < 3; ++i) p.decide(v);
            // A goal is a spot on one of the four rays out of an enemy.
            const auto onRays = [&](const Enemy& e) { return p.goalX() == e.x || p.goalY() == e.y; };
            const bool second = onRays(c.second) && !onRays(c.first);
            const bool expected = s == AutoplaySkill::Hard ? c.hardPicksSecond : c.middlePicksSecond;
            EXPECT_EQ(second, expected) << c.what << ", skill " << autoplaySkillName(s) << ": goal " << p.goalX() << "," << p.goalY();
            if (!expected) {
                EXPECT_TRUE(onRays(c.first)) << c.what << ", skill " << autoplaySkillName(s);
            }
        }
    }
}

// A press on ice slides the tank one to six cells, steering gone until it
// stops. The field: the base's ring at the bottom, free rows 3 and 4 above
// it, ice from row 5 up to row 20.
TEST(ComputerPlayer, OnIceItPressesForTheSlideThatEndsWellAndShootsWhileSliding) {
    std::vector<std::string> rows(26, "..........................");
    for (int r = 5; r <= 20; ++r) rows[static_cast<size_t>(25 - r)] = "--------------------------";
    rows[25 - 2] = "...........oooo...........";
    rows[25 - 1] = "...........oEEo...........";
    rows[25 - 0] = "...........oEEo...........";
    const Grid g = field(rows);
    struct Case {
        const char* what;
        int ax, ay;
        Facing facing;
        float h, v; // the first press
    } cases[] = {
        // Nothing to hunt: back to the guard above the ring. A slide down ends
        // there at the latest, the ring stops it; across or up it ends on ice.
        {"above the guard", 12, 8, Facing::Up, 0, -1},
        {"above the guard, facing away", 12, 9, Facing::Left, 0, -1},
        // Beside the lane, the slide down ends on the free rows, where the
        // tank can steer again.
        {"beside the lane", 4, 7, Facing::Right, 0, -1},
    };
    for (const Case& c : cases) {
        for (AutoplaySkill s : {AutoplaySkill::Middle, AutoplaySkill::Hard}) {
            ComputerPlayer p(s, 2);
            const AutoplayDecision d = firstAction(p, viewAt(g, c.ax, c.ay, c.facing));
            EXPECT_FALSE(d.fire) << c.what << ", skill " << autoplaySkillName(s);
            EXPECT_EQ(d.horizontal, c.h) << c.what << ", skill " << autoplaySkillName(s);
            EXPECT_EQ(d.vertical, c.v) << c.what << ", skill " << autoplaySkillName(s);
        }
    }
    // Mid-slide an enemy comes in line ahead: shot at (the gun works while
    // sliding), except by the easy player, who does not think of it.
    for (AutoplaySkill s : {AutoplaySkill::Easy, AutoplaySkill::Middle, AutoplaySkill::Hard}) {
        ComputerPlayer p(s, 2);
        FieldView v = viewAt(g, 12, 10, Facing::Up);
        v.playing = false;
        v.sliding = true;
        addEnemy(v, 12, 18);
        const AutoplayDecision d = firstAction(p, v);
        EXPECT_EQ(d.fire, s != AutoplaySkill::Easy) << autoplaySkillName(s);
        EXPECT_TRUE(d.horizontal == 0 && d.vertical == 0) << "no steering while sliding, skill " << autoplaySkillName(s);
    }
}

TEST(ComputerPlayer, SameSeedSameDecisions) {
    std::vector<std::string> rows(26, "..........................");
    rows[25 - 8] = "...####......@@.....###...";
    rows[25 - 16] = "..@@@....#####.......@@...";
    const Grid g = field(rows);
    auto run = [&](uint64_t seed) {
        ComputerPlayer p(AutoplaySkill::Middle, seed);
        std::string trace;
        for (int i = 0; i < 400; ++i) {
            FieldView v = viewAt(g, 3 + (i / 40) % 18, 2 + (i / 25) % 20, kFacings[static_cast<size_t>(i / 7 % 4)]);
            addEnemy(v, (i * 7) % 24, 10 + (i * 3) % 14);
            v.enemyBullets.push_back({static_cast<float>((i * 37) % 800), static_cast<float>((i * 53) % 800),
                                      kFacings[static_cast<size_t>(i % 4)], 480});
            const AutoplayDecision d = p.decide(v);
            trace += std::to_string(static_cast<int>(d.horizontal)) + std::to_string(static_cast<int>(d.vertical)) +
                     (d.fire ? "f" : ".");
        }
        return trace;
    };
    EXPECT_EQ(run(11), run(11));
}

// Custom levels may be laid out in ways no shipped level is; whatever the
// field, every skill decides without reading outside its tables (the
// sanitizer build runs this) and gives a press the stick can make. The first
// look of a level comes before the tank's anchor is tracked: it is still at
// (0, 0), a row no tank stands on, while the tank is at its start.
TEST(ComputerPlayer, DecidesOnOddFieldsAtEverySkill) {
    auto filled = [](int side, int32_t code) {
        Grid g(side, side);
        for (int32_t& c : g.cells) c = code;
        return g;
    };
    auto with = [](Grid g, std::initializer_list<std::pair<int, int>> cells, int32_t code) {
        for (auto [r, c] : cells) g(r, c) = code;
        return g;
    };
    struct Case {
        const char* what;
        Grid g;
    };
    const Case cases[] = {
        {"all ice", filled(26, cell::kIce)},
        {"ice in the bottom-left cell", with(field(), {{0, 0}}, cell::kIce)},
        {"ice in the top-left cell", with(field(), {{25, 0}}, cell::kIce)},
        {"ice in the top-right cell", with(field(), {{25, 25}}, cell::kIce)},
        {"ice in the bottom-right cell", with(field(), {{0, 25}}, cell::kIce)},
        {"all water but the start", with(filled(26, cell::kWater), {{0, 8}, {0, 9}, {1, 8}, {1, 9}}, cell::kFree)},
        {"all woods", filled(26, cell::kWoods)},
        {"64 x 64, ice in its corners and past the field",
         with(filled(64, cell::kFree), {{0, 0}, {63, 0}, {0, 63}, {63, 63}, {25, 26}, {26, 25}, {40, 10}}, cell::kIce)},
    };
    struct At {
        int ax, ay;
        float px, py;
    };
    const At places[] = {
        {0, 0, 256, 32},    // the first look: the anchor not yet tracked, the tank at its start
        {8, 1, 256, 32},    // the start
        {0, 1, 0, 32},      {24, 25, 768, 800}, {0, 25, 0, 800}, {24, 1, 768, 32},
    };
    for (const Case& c : cases) {
        for (AutoplaySkill s : {AutoplaySkill::Easy, AutoplaySkill::Middle, AutoplaySkill::Hard}) {
            for (const At& at : places) {
                SCOPED_TRACE(std::string(c.what) + ", skill " + autoplaySkillName(s) + ", anchor " +
                             std::to_string(at.ax) + "," + std::to_string(at.ay));
                ComputerPlayer p(s, 5);
                FieldView v = viewAt(c.g, at.ax, at.ay, Facing::Up);
                v.floor = &c.g;
                v.px = at.px;
                v.py = at.py;
                addEnemy(v, 12, 24);
                v.enemies.push_back({3 * 32.f, 20 * 32.f, Facing::Left, true});
                v.enemyBullets.push_back({at.px + 32.f, at.py + 200.f, Facing::Down, 480});
                v.bonusXY = {9 * 32.f + 16, 2 * 32.f + 16};
                for (int i = 0; i < 40; ++i) {
                    const AutoplayDecision d = p.decide(v);
                    ASSERT_TRUE(d.horizontal == 0 || d.vertical == 0);
                    ASSERT_TRUE(d.horizontal == 0 || std::fabs(d.horizontal) == 1);
                    ASSERT_TRUE(d.vertical == 0 || std::fabs(d.vertical) == 1);
                }
                if (p.goalX() >= 0) {
                    EXPECT_TRUE(p.goalX() < ComputerPlayer::kAnchors && p.goalY() >= 1 && p.goalY() <= ComputerPlayer::kAnchors);
                }
            }
        }
    }
    // An anchor below the field counts as the nearest one on it: the ice in
    // the cell under it is not taken for ice under the tank.
    const Grid corner = with(field(), {{0, 0}}, cell::kIce);
    for (AutoplaySkill s : {AutoplaySkill::Easy, AutoplaySkill::Middle, AutoplaySkill::Hard}) {
        auto trace = [&](int ay) {
            ComputerPlayer p(s, 5);
            FieldView v = viewAt(corner, 0, ay, Facing::Up);
            v.floor = &corner;
            v.px = 256;
            v.py = 32;
            addEnemy(v, 12, 24);
            std::string t;
            for (int i = 0; i < 60; ++i) {
                const AutoplayDecision d = p.decide(v);
                t += std::to_string(static_cast<int>(d.horizontal)) + std::to_string(static_cast<int>(d.vertical)) +
                     (d.fire ? "f" : ".");
            }
            return t;
        };
        EXPECT_EQ(trace(0), trace(1)) << autoplaySkillName(s);
    }
}

TEST(ComputerPlayer, SkillNames) {
    AutoplaySkill s;
    for (auto [name, want] : {std::pair{"easy", AutoplaySkill::Easy}, {"1", AutoplaySkill::Easy},
                              {"middle", AutoplaySkill::Middle}, {"2", AutoplaySkill::Middle},
                              {"hard", AutoplaySkill::Hard}, {"3", AutoplaySkill::Hard}}) {
        ASSERT_TRUE(autoplaySkillFromName(name, s)) << name;
        EXPECT_EQ(s, want) << name;
    }
    EXPECT_FALSE(autoplaySkillFromName("medium", s));
    EXPECT_FALSE(autoplaySkillFromName("0", s));
    EXPECT_FALSE(autoplaySkillFromName(nullptr, s));
}

} // namespace
} // namespace game
