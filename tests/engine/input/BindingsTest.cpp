// The player's key and pad map: a binding that would give one key to two
// actions is refused with the action that has it; the map survives the
// store, and a broken one in the store gives the defaults, logged.
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/input/Bindings.h"
#include "engine/prefs/PrefStore.h"

using namespace engine;
using Kind = Bindings::Outcome::Kind;

namespace {

// Bindings::instance() is one object shared by the whole test binary. Resetting on entry drops
// what an earlier test bound, and resetting on exit runs even when a failed ASSERT returns early.
struct Reset {
    Reset() { Bindings::instance().resetToDefaults(); }
    ~Reset() { Bindings::instance().resetToDefaults(); }
};

} // namespace

// Each row makes one bind call on the default map and checks the whole outcome: its kind, the
// action that holds the key, and what the key is reserved for. Then it checks the map itself,
// which must hold the new name or be exactly as before.
TEST(Bindings, ARemapThatClashesIsRefusedNamingTheClash) {
    struct Case {
        const char* what;
        bool pad;
        Action action;
        int slot;
        const char* name;
        Kind kind;
        Action other;
        const char* reservedFor;
    };
    // Action::Count in the sixth column means that no action is in the way. W is refused even for
    // Up's slot 0, because Up already has it in slot 1; giving a slot the key it already holds is
    // no clash.
    const Case cases[] = {
        {"a free key", false, Action::Fire, 1, "J", Kind::Bound, Action::Count, nullptr},
        {"the key it has already", false, Action::Fire, 0, "Space", Kind::Bound, Action::Count, nullptr},
        {"another action's key", false, Action::Fire, 0, "W", Kind::Taken, Action::Up, nullptr},
        {"the action's own other slot", false, Action::Up, 0, "W", Kind::Taken, Action::Up, nullptr},
        {"the back key", false, Action::Pause, 1, "Escape", Kind::Reserved, Action::Count, "Back"},
        {"the menus' confirm key", false, Action::Menu, 0, "Return", Kind::Reserved, Action::Count, "Confirm"},
        {"the fullscreen key", false, Action::Menu, 0, "F11", Kind::Reserved, Action::Count, "Fullscreen"},
        {"a free pad button", true, Action::Fire, 0, "rightshoulder", Kind::Bound, Action::Count, nullptr},
        {"another action's pad button", true, Action::Fire, 0, "start", Kind::Taken, Action::Pause, nullptr},
        {"the pad's back button", true, Action::Menu, 0, "back", Kind::Reserved, Action::Count, "Back"},
        {"no name at all", false, Action::Fire, 0, "", Kind::Unknown, Action::Count, nullptr},
        {"a slot that is not there", false, Action::Fire, 2, "J", Kind::Unknown, Action::Count, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Made inside the loop, so every row is judged against the defaults and not against what
        // the row before it bound.
        Reset reset;
        Bindings& b = Bindings::instance();
        const std::string before = b.toText();
        const auto o = c.pad ? b.bindPad(c.action, c.name) : b.bindKey(c.action, c.slot, c.name);
        EXPECT_EQ(o.kind, c.kind);
        EXPECT_EQ(o.other, c.other);
        // A null reason and an empty one count as equal here.
        EXPECT_STREQ(o.reservedFor ? o.reservedFor : "", c.reservedFor ? c.reservedFor : "");
        if (o.ok()) {
            EXPECT_EQ(c.pad ? b.pad(c.action) : b.key(c.action, c.slot), c.name);
        } else {
            EXPECT_EQ(b.toText(), before) << "a refused binding changes nothing";
        }
        // Whatever happened, no key or button works two actions.
        for (const char* k : {"Up", "W", "Down", "S", "Left", "A", "Right", "D", "Space", "P", "M", "J"}) {
            // This counts slots, not actions, so a key sitting in both slots of one action would
            // give 2 and fail as well.
            int owners = 0;
            for (size_t a = 0; a < kActions; ++a)
                for (int s = 0; s < Bindings::kKeySlots; ++s) owners += b.key(static_cast<Action>(a), s) == k;
            EXPECT_LE(owners, 1) << k;
        }
    }
}

TEST(Bindings, TheMapSurvivesTheStoreAndABrokenOneGivesTheDefaults) {
    Reset reset;
    // The process id keeps test runs at the same time out of each other's directory, and
    // remove_all clears what an earlier run with that id may have left.
    const auto dir = std::filesystem::temp_directory_path() / ("steel-bindings-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    Bindings& b = Bindings::instance();
    {
        // Each store lives in its own block, so the second one can learn of the bindings only from
        // what the first wrote to dir.
        PrefStore store;
        store.open(dir);
        ASSERT_TRUE(b.bindKey(Action::Fire, 0, "Left Ctrl").ok());
        ASSERT_TRUE(b.bindKey(Action::Up, 1, "I").ok());
        ASSERT_TRUE(b.bindPad(Action::Fire, "rightshoulder").ok());
        b.save(store);
        ASSERT_TRUE(store.save());
    }
    // Without this the shared map would still hold the new bindings, and the checks after load
    // would pass even if load did nothing.
    b.resetToDefaults();
    {
        PrefStore store;
        store.open(dir); // the next start
        b.load(store);
        EXPECT_EQ(b.key(Action::Fire, 0), "Left Ctrl");
        EXPECT_EQ(b.key(Action::Up, 1), "I");
        EXPECT_EQ(b.pad(Action::Fire), "rightshoulder");
        EXPECT_EQ(b.key(Action::Down, 0), "Down") << "what was not changed is the default";
        // Back to the defaults: the store forgets the map.
        b.resetToDefaults();
        b.save(store);
        EXPECT_FALSE(store.hasKey(Bindings::kPrefKey));
    }
    std::filesystem::remove_all(dir);

    struct Case {
        const char* what;
        const char* text;
    };
    // A clash may be with a default the text never mentions: giving Fire the key W fails because
    // Up holds W by default, and "start" fails because Pause holds it. The lists have two entries,
    // one per slot, except in the row about length.
    const Case broken[] = {
        {"not JSON", "{keys"},
        {"not an object", "[1, 2]"},
        {"a key list of the wrong length", R"({"keys": {"Fire": ["J"]}})"},
        {"a key that is a number", R"({"keys": {"Fire": [1, ""]}})"},
        {"one key on two actions", R"({"keys": {"Fire": ["W", ""]}})"},
        {"one button on two actions", R"({"pad": {"Fire": "start"}})"},
        {"a reserved key", R"({"keys": {"Menu": ["Escape", ""]}})"},
    };
    for (const Case& c : broken) {
        SCOPED_TRACE(c.what);
        PrefStore store;
        store.setString(Bindings::kPrefKey, c.text);
        // Moves the map off its defaults first, so isDefault() below shows that load put them back
        // and did not merely leave the map alone.
        ASSERT_TRUE(b.bindKey(Action::Fire, 1, "J").ok());
        // Emptied for each row, so the last line in the ring cannot be the refusal logged for an
        // earlier one.
        Log::clearRing();
        b.load(store);
        EXPECT_TRUE(b.isDefault());
        ASSERT_FALSE(Log::ring().empty());
        EXPECT_NE(Log::ring().back().text.find("controls in the store refused"), std::string::npos);
    }
}
