// Axes from keys, pad and stick; the reset that forgets held directions; the
// device language.
#include <gtest/gtest.h>

#include "engine/app/Platform.h"
#include "engine/input/Input.h"

using namespace engine;

// Each row feeds some input and reads both axes within the same frame. Up and right are positive,
// and the sum is held to the range -1 to 1: stick 0.6 plus key D would be 1.6 and reads as 1.
TEST(Input, AxesCombineKeysPadStickAndScriptsClamped) {
    Input::clearAll();
    const struct {
        const char* what;
        void (*apply)();
        float h, v;
    } cases[] = {
        {"nothing", [] {}, 0, 0},
        {"right arrow", [] { Input::keyEvent(Key::Right, true); }, 1, 0},
        {"D and right together stay at 1", [] { Input::keyEvent(Key::Right, true); Input::keyEvent(Key::D, true); }, 1, 0},
        {"left and right cancel", [] { Input::keyEvent(Key::Left, true); Input::keyEvent(Key::Right, true); }, 0, 0},
        {"W up", [] { Input::keyEvent(Key::W, true); }, 0, 1},
        {"pad down", [] { Input::padEvent(PadButton::DPadDown, true); }, 0, -1},
        {"stick inside the dead zone", [] { Input::padStick(0.05f, 0.05f); }, 0, 0},
        {"stick diagonal", [] { Input::padStick(0.6f, -0.6f); }, 0.6f, -0.6f},
        {"stick plus key clamps", [] { Input::padStick(0.6f, 0); Input::keyEvent(Key::D, true); }, 1, 0},
        {"scripted axis", [] { Input::setAxis("Horizontal", -0.25f); }, -0.25f, 0},
        {"a key tapped inside one frame", [] { Input::keyEvent(Key::Left, true); Input::keyEvent(Key::Left, false); }, -1, 0},
        {"a pad button tapped inside one frame", [] { Input::padEvent(PadButton::DPadUp, true); Input::padEvent(PadButton::DPadUp, false); }, 0, 1},
    };
    for (const auto& c : cases) {
        // Input's state is static, so held keys, the stick and scripted axes would otherwise carry
        // over into the next row.
        Input::clearAll();
        c.apply();
        EXPECT_FLOAT_EQ(Input::getAxis("Horizontal"), c.h) << c.what;
        EXPECT_FLOAT_EQ(Input::getAxis("Vertical"), c.v) << c.what;
    }
    // An axis name it does not know reads 0, even though the last row's tap still has Vertical at
    // 1.
    EXPECT_EQ(Input::getAxis("Jump"), 0);
    Input::clearAll();
    Input::keyEvent(Key::Left, true);
    Input::keyEvent(Key::Left, false);
    // The key was pressed and released before this call, so the tap counted for the frame that
    // ends here and is gone in the next.
    Input::beginFrame();
    EXPECT_EQ(Input::getAxis("Horizontal"), 0) << "a tap lasts its own frame only";
}

TEST(Input, ResetForgetsHeldDirectionsUntilReleasedAndEdgesLastOneFrame) {
    Input::clearAll();
    Input::keyEvent(Key::Up, true);
    Input::padStick(0, -1);
    Input::setAxis("Horizontal", 1);
    EXPECT_TRUE(Input::getKeyDown(Key::Up));
    // Drops the scripted axis and ignores the held key and stick from here on, though neither has
    // been let go.
    Input::resetAxes();
    EXPECT_EQ(Input::getAxis("Vertical"), 0);
    EXPECT_EQ(Input::getAxis("Horizontal"), 0);
    Input::beginFrame();
    EXPECT_FALSE(Input::getKeyDown(Key::Up));
    EXPECT_EQ(Input::getAxis("Vertical"), 0) << "still held, still ignored";
    // The release is what ends the ignoring; the press after it then counts as new, within the
    // same frame.
    Input::keyEvent(Key::Up, false);
    Input::keyEvent(Key::Up, true);
    // Centres the stick, which was pulling down, so that the key alone gives 1.
    Input::padStick(0, 0);
    EXPECT_EQ(Input::getAxis("Vertical"), 1) << "pressed again: counts";
    Input::keyEvent(Key::Back, true);
    EXPECT_TRUE(Input::escapePressed()) << "the Android back key is Escape";
    Input::clearAll();
}

TEST(Input, NamesRoundTrip) {
    for (const char* n : {"Up", "Down", "Left", "Right", "W", "A", "S", "D", "Space", "Escape", "Return", "F11"}) {
        Key k;
        // ASSERT and not EXPECT, because k has no value to read if the lookup fails.
        ASSERT_TRUE(Input::keyFromName(n, k)) << n;
        EXPECT_STREQ(Input::keyName(k), n);
    }
    Key k;
    // Names are matched with their case: "Up" is a key, "up" is not.
    EXPECT_FALSE(Input::keyFromName("up", k));
    PadButton b;
    EXPECT_TRUE(Input::padFromName("DPadLeft", b));
    EXPECT_FALSE(Input::padFromName("Z", b));
}

TEST(Platform, LanguageFromLocale) {
    // The language code is matched whatever its case, as "PT" shows, and the country decides only
    // between the kinds of Chinese. A code it does not know gives Unknown, but an empty one gives
    // English.
    const struct {
        const char* lang;
        const char* country;
        const char* name;
    } cases[] = {
        {"en", "US", "English"}, {"ru", "", "Russian"},  {"be", "BY", "Belarusian"},
        {"uk", "UA", "Ukrainian"}, {"cs", "CZ", "Czech"}, {"PT", "BR", "Portuguese"},
        {"zh", "", "Chinese"},   {"zh", "CN", "ChineseSimplified"}, {"zh", "TW", "ChineseTraditional"},
        {"xx", "", "Unknown"},   {"", "", "English"},
    };
    for (const auto& c : cases) EXPECT_EQ(languageFromLocale(c.lang, c.country), c.name) << c.lang << "-" << c.country;
}
