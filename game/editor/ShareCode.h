#pragma once
// A level as a short text that fits in a chat message: "SB1" and then the
// level in a base-32 alphabet made for reading aloud and typing (digits and
// capitals without I, L, O and U; read in either case, with O read as 0 and
// I and L as 1; spaces, line breaks and dashes are skipped, so a code that a
// chat wrapped still reads). The version is the digit after "SB", and a
// CRC-32 over the whole code refuses a mistyped one: a code is loaded whole or
// not at all. The layout of the bytes is in docs/editor.md.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "game/editor/EditorLevel.h"

namespace game::editor {

enum class CodeError : uint8_t {
    None,
    Empty,        // nothing but spaces
    NotACode,     // does not start with "SB" and a version digit
    Newer,        // a version this game does not know yet
    BadCharacter, // a character outside the alphabet (position says where)
    Cut,          // fewer characters than the code says it has
    BadCheck,     // the check does not match: a character mistyped or missing
    Broken,       // the check matches but it holds no playable level (made by hand)
};
// "empty", "bad-check", ...: logs, the dump and tests.
const char* codeErrorCode(CodeError e);
// The string-table key of the text the screen shows ("{0}" in the
// BadCharacter text is the position; codeErrorText fills it in).
const char* codeErrorTextKey(CodeError e);

struct CodeRead {
    CodeError error = CodeError::None;
    int position = 0; // BadCharacter: the character's place in the text, from 1
    std::optional<EditorLevel> level;
    bool ok() const { return error == CodeError::None; }
};
// The screen's text for a refused code, in the language in use.
std::string codeErrorText(const CodeRead& read);

inline constexpr int kShareCodeVersion = 1;
// No code is near this long (a level of random cells is under 500); past it
// the text is not read at all.
inline constexpr size_t kMaxShareCodeChars = 4096;

// Nothing for a level that breaks a layout rule (a draft is not shared),
// with a log line; else the code, the same for the same level.
std::optional<std::string> encodeShareCode(const EditorLevel& level);
// Every refusal is also a log line.
CodeRead decodeShareCode(std::string_view text);

} // namespace game::editor
