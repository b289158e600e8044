// The share code: every shipped level goes through it and comes back whole, it
// is short enough for a chat, and a mistyped code is refused with its reason.
#include <gtest/gtest.h>

#include <random>

#include "../SceneFixture.h"
#include "engine/core/Log.h"
#include "game/editor/EditorDocument.h"
#include "game/editor/ShareCode.h"
#include "game/localisation/Localisation.h"

using namespace game;
using namespace game::editor;

namespace {

class ShareCodes : public testing_game::SceneTest {};

TEST_F(ShareCodes, EveryShippedLevelComesBackWholeInACodeThatFitsAChat) {
    size_t longest = 0;
    for (int world = 1; world <= 5; ++world)
        for (int n = 1; n <= 35; ++n) {
            SCOPED_TRACE(std::to_string(world) + "-" + std::to_string(n));
            auto level = EditorLevel::shipped(world, n);
            ASSERT_TRUE(level);
            level->setName("Уровень " + std::to_string(n));
            const auto code = encodeShareCode(*level);
            ASSERT_TRUE(code);
            longest = std::max(longest, code->size());
            const CodeRead back = decodeShareCode(*code);
            ASSERT_TRUE(back.ok()) << codeErrorCode(back.error);
            EXPECT_EQ(*back.level, *level);
        }
    // A chat message holds a few hundred characters at the least.
    EXPECT_LT(longest, 300u);
    // Even a field of random cells stays under the bound the decoder reads.
    EditorLevel noise = EditorLevel::blank();
    std::mt19937 rng(7);
    for (int i = 0; i < kCells; ++i) noise.paint({i / kSide, i % kSide}, static_cast<Material>(rng() % 3 == 0 ? 0 : 1 + rng() % 3));
    // ... kept playable: a free lane down the middle column pair.
    for (int r = 0; r < kSide; ++r)
        for (int c : {6, 7}) noise.paint({r, c}, Material::Free);
    for (int c = 0; c < kSide; ++c)
        for (int r : {22, 23, 2, 3}) noise.paint({r, c}, Material::Free);
    const auto code = encodeShareCode(noise);
    ASSERT_TRUE(code);
    EXPECT_LT(code->size(), 600u);
    EXPECT_EQ(*decodeShareCode(*code).level, noise);
}

TEST_F(ShareCodes, AMistypedCodeIsRefusedWithItsReasonAndNeverLoadedHalf) {
    auto level = EditorLevel::shipped(2, 7);
    ASSERT_TRUE(level);
    const std::string code = *encodeShareCode(*level);
    auto with = [&code](size_t at, char ch) {
        std::string s = code;
        s[at] = ch;
        return s;
    };
    // A character swapped for a neighbour in the alphabet, anywhere.
    const char swapped = code[20] == 'A' ? 'B' : 'A';
    struct Case {
        const char* what;
        std::string text;
        CodeError want;
    };
    const Case cases[] = {
        {"nothing", "", CodeError::Empty},
        {"spaces", "  \n ", CodeError::Empty},
        {"a sentence", "hello there", CodeError::NotACode},
        {"a newer version", "SB9" + code.substr(3), CodeError::Newer},
        {"a character outside the alphabet", with(30, '#'), CodeError::BadCharacter},
        {"a U, which no code has", with(31, 'U'), CodeError::BadCharacter},
        {"the last half missing", code.substr(0, code.size() / 2), CodeError::Cut},
        {"only the version", "SB1", CodeError::Cut},
        {"one character mistyped", with(20, swapped), CodeError::BadCheck},
        {"two neighbours swapped", code.substr(0, 21) + code[22] + code[21] + code.substr(23),
         code[21] == code[22] ? CodeError::None : CodeError::BadCheck},
        {"the last character dropped", code.substr(0, code.size() - 1), CodeError::Cut},
        {"a character more", code + "7", CodeError::BadCheck},
        {"far too long", "SB1" + std::string(5000, 'A'), CodeError::NotACode},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Log::clearRing();
        const CodeRead r = decodeShareCode(c.text);
        EXPECT_EQ(codeErrorCode(r.error), std::string(codeErrorCode(c.want)));
        if (c.want != CodeError::None) {
            EXPECT_FALSE(r.level);
            EXPECT_TRUE(engine::Log::contains("share code refused"));
        }
    }
    // Read as typed or pasted: either case, O for 0, I and L for 1, wrapped in lines and dashes.
    std::string loose;
    for (size_t i = 0; i < code.size(); ++i) {
        char ch = code[i];
        if (i > 3 && ch == '0') ch = 'o';
        else if (i > 3 && ch == '1') ch = (i % 2) ? 'I' : 'l';
        else if (ch >= 'A' && ch <= 'Z' && i % 3 == 0) ch = static_cast<char>(ch - 'A' + 'a');
        loose += ch;
        if (i % 40 == 39) loose += "\n- ";
    }
    const CodeRead r = decodeShareCode("  " + loose + "  ");
    ASSERT_TRUE(r.ok()) << codeErrorCode(r.error);
    EXPECT_EQ(*r.level, *level);
    // The position is the character's place in the text as given.
    EXPECT_EQ(decodeShareCode("  " + with(30, '#')).position, 33);
    Localisation::CurrentLanguage = Languages::German;
    Localisation::LoadLanguage();
    EXPECT_EQ(codeErrorText(decodeShareCode(with(30, '#'))), "Der Code hat an Stelle 31 ein falsches Zeichen");
    Localisation::reset();
    // A level that breaks a rule is not shared.
    EditorLevel draft = *level;
    for (int c = 0; c < kSide; ++c) draft.paint({12, c}, Material::Steel);
    EXPECT_FALSE(encodeShareCode(draft));
}

} // namespace
