#pragma once
// The level editor's screen: the cursor, the material and the tool, and
// every input that paints. Mouse, touch, keys and pad all end in the same
// few operations (paint at a cell, choose a material or a tool, undo, redo),
// so every way in paints the same.
//
// Keys and pad: the screen's FocusNavigation hands its moves and presses
// here. On the field they move the cursor and paint; past the field's left
// edge the focus goes to the palette, past its right edge to the tool bar,
// and there a press presses the focused button.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "game/editor/EditorDocument.h"
#include "game/editor/LevelRules.h"

namespace engine {
class Button;
class FocusNavigation;
class GameObject;
class UIText;
}

namespace game {

class EditorField;

enum class EditorZone : int { Palette, Field, Tools };

class EditorScreen : public engine::Behaviour {
public:
    // Holding a finger still on one cell this long picks the material under it.
    static constexpr double kLongPress = 0.6;

    // Set in the scene.
    engine::Ref<EditorField> field;
    engine::Ref<engine::FocusNavigation> keys;
    std::vector<engine::Ref<engine::Button>> palette;  // one per material, in the palette's order
    // The tool bar in rows of two, top first.
    std::vector<std::vector<engine::Ref<engine::Button>>> tools;
    std::vector<engine::Ref<engine::Button>> toolButtons; // by editor::Tool
    engine::Ref<engine::Button> mirrorButton;
    engine::Ref<engine::UIText> unsavedLabel;
    engine::Ref<engine::UIText> problemsText; // the rules' problems, in the player's language
    engine::Ref<engine::UIText> statusText;   // what the last save or code did
    engine::Ref<engine::GameObject> leavePanel; // "leave without saving?"
    std::function<void()> onLeave;              // where Back goes

    // The level and the tools' state (tool, material, mirror, cursor, undo).
    const editor::EditorDocument& document() const { return doc_; }
    EditorZone zone() const { return zone_; }
    // A line or rectangle begun by a key press, waiting for its other end.
    bool anchored() const { return keyStroke_; }
    // The rules' problems with the field as it is (run again on every change).
    const std::vector<editor::LevelProblem>& problems() const { return problems_; }
    // The Workshop file the level was opened from or last saved to; "" for a new one.
    const std::string& file() const { return file_; }
    // The status line's text (a save's outcome, a refused code).
    std::string status() const;

    // --- the buttons' operations ---
    void ChooseMaterial(int index);
    void ChooseTool(editor::Tool t);
    void ToggleMirror();
    void Undo();
    void Redo();
    void Clear();
    // Into the player's Workshop folder: a new file the first time, the same
    // one after. A level with problems is saved too, as a draft.
    void Save();
    // The share code to the clipboard (a level with problems has none), and
    // a level from the clipboard's code.
    void CopyCode();
    void PasteCode();
    // Plays the level at once with the game's normal rules (a level with
    // problems cannot be played); after its tally the editor opens again on
    // it, as it was left.
    void Play();

    // A new roster, a level to start from: each one undo step.
    void SetRoster(const editor::Roster& r);
    void StartFrom(const editor::EditorLevel& level);
    // Back, Escape: asks first while there are unsaved changes.
    void Back();
    void LeaveConfirmed();
    void LeaveCancelled();

    // --- the field's pointer, in cells (the mouse, a finger) ---
    // `finger`: a touch (the mouse is pointer 0), which a long press may turn
    // into a pick.
    void pointerDown(editor::Cell at, bool erase, bool finger = false);
    void pointerDrag(editor::Cell at);
    void pointerUp();
    // The finger held still on its cell: the stroke is given back and the
    // material under it chosen.
    void longPress();

    // --- keys and pad, as the focus navigation hands them on ---
    void move(int dx, int dy);
    void submit();

    void attach(engine::FocusNavigation* nav);
    void start() override;
    void update() override;
    void lateUpdate() override;
    void onApplicationFocus(bool focused) override;

private:
    void changed();
    void say(const std::string& text);
    void refreshLooks();
    void focusZone();
    void stepMaterial(int by);

    // The level being edited while its game is played: the game scene's
    // load destroys the editor, and the editor opened after the tally takes
    // the level back from here. Process-wide for that one hand-over only.
    struct Parked {
        editor::EditorLevel level;
        std::string file;
    };
    static inline std::optional<Parked> parked_;

    editor::EditorDocument doc_;
    std::vector<editor::LevelProblem> problems_;
    std::string file_;
    uint64_t shownRevision_ = UINT64_MAX;
    EditorZone zone_ = EditorZone::Field;
    int paletteRow_ = 0, toolRow_ = 0, toolCol_ = 0;

    // The pointer's stroke: a finger held still on its cell may become a pick.
    bool pointerStroke_ = false;
    bool strokeByFinger_ = false;
    bool strokeMoved_ = false;
    editor::Cell strokeCell_;
    double strokeStart_ = 0;
    // A line or rectangle drawn by keys: the stroke runs from the first press
    // to the second, following the cursor.
    bool keyStroke_ = false;
    editor::Cell keyAnchor_;
};

} // namespace game
