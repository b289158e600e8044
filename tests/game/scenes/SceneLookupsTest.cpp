// The joints between the game's objects that the compiler cannot check: a
// tag, a behaviour found by type, a HUD button's overlay. Each one that misses
// is a logged error naming what was missing; the forms for an object that may
// rightly be absent stay quiet.
#include <functional>

#include "../SceneFixture.h"
#include "game/menu/Pause.h"
#include "game/names/Find.h"
#include "game/names/HudOverlay.h"
#include "game/names/Tags.h"

using namespace engine;
using namespace game;
using namespace testing_game;

TEST(SceneLookups, AMissingObjectIsALoggedErrorAndAnAllowedAbsenceIsQuiet) {
    World w;
    GameObject* bare = w.createObject("PauseButton");
    GameObject* pad = w.createObject("Pad");
    setTag(pad, Tag::Joystick);
    struct Case {
        const char* what;
        std::function<bool()> found; // the lookup found the object it should
        const char* line;           // the error logged, or "" for none
    };
    const Case cases[] = {
        {"a missing tag", [&] { return !findWithTag(w, Tag::Player, "enemy tank"); },
         "enemy tank: no object tagged \"Player\" in the scene"},
        {"a tag that may be absent", [&] { return !findWithTagIfAny(w, Tag::Player); }, ""},
        {"a tag that is there", [&] { return findWithTag(w, Tag::Joystick, "player tank") == pad; }, ""},
        {"a missing behaviour", [&] { return !findOne<Pause>(w, "game scene: no Pause to resume"); },
         "game scene: no Pause to resume"},
        {"a behaviour that may be absent", [&] { return !findOneIfAny<Pause>(w); }, ""},
        {"a missing overlay", [&] { return !overlay(bare, HudOverlay::Big); },
         "\"PauseButton\" has no part 1 (big pressed overlay)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Log::clearRing();
        EXPECT_TRUE(c.found());
        if (*c.line) EXPECT_TRUE(Log::contains(c.line));
        else EXPECT_TRUE(Log::ring().empty()) << Log::ring().front().text;
    }
}

class SceneJointsTest : public SceneTest {};

// The HUD's pressed overlays are the parts HudOverlay names, in the scene as built.
TEST_F(SceneJointsTest, HudOverlaysAreTheButtonsPressedPictures) {
    level(1, standardRows());
    build("1", 1);
    for (const char* name : {"MenuButton", "PauseButton"}) {
        SCOPED_TRACE(name);
        GameObject* b = findAny(name);
        ASSERT_NE(b, nullptr);
        GameObject* standard = overlay(b, HudOverlay::Standard);
        GameObject* big = overlay(b, HudOverlay::Big);
        ASSERT_TRUE(standard && big);
        EXPECT_EQ(standard->name(), std::string(name) + "Pressed");
        EXPECT_EQ(big->name(), std::string(name) + "BigPressed");
    }
    seconds(3);
    for (const LogLine& l : Log::ring()) EXPECT_NE(l.level, LogLevel::Error) << l.text;
}
