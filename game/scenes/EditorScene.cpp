// Scene 3: the level editor. The field in the middle, drawn by a camera
// placed and sized as the game scene's (the same fitting at every screen
// shape), so a level looks here as it will in play. The palette stands in
// the room on the left, the tool bar on the right, both clear of the field
// at every shape from 4:3 to 21:9 (the room beside the field is at least
// 420 canvas units on each side). The question before leaving unsaved
// changes lies over it all.
#include <string>

#include "engine/audio/Audio.h"
#include "engine/core/World.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusNavigation.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "game/frontend/CameraAspect.h"
#include "game/frontend/InitializeMenu.h"
#include "game/match/LevelScope.h"
#include "game/names/SceneId.h"
#include "game/names/Tags.h"
#include "game/scenes/FieldTemplates.h"
#include "game/scenes/Scenes.h"
#include "game/scenes/UiParts.h"
#include "game/workshop/EditorChoosers.h"
#include "game/workshop/EditorField.h"
#include "game/workshop/EditorScreen.h"
#include "game/workshop/FieldPointer.h"

namespace game {

using namespace engine;

namespace {

const Color kGold = Color::rgb8(0xf7, 0xcb, 0x45);
constexpr float kColumnWidth = 380, kMargin = 16;
// Offsets count down from the top of the column. A pitch of 88 with a height of 80 leaves 8 units
// between buttons, and the sixth is centred at -160 - 5 * 88 = -600.
constexpr float kPaletteTop = -160, kPalettePitch = 88, kPaletteHeight = 80;
// Two tools of 186 and a gap of 8 fill the column's 380 exactly, so these widths must change
// together.
constexpr float kToolTop = -60, kToolPitch = 84, kToolWidth = 186, kToolHeight = 76;

// The palette's pictures: the field's own art for each material.
struct Material {
    const char* key;
    const char* art; // "" for free ground: the field's own dark
};
// The order matters: the index goes to ChooseMaterial, and the index plus one is shown as the key
// that picks the material.
constexpr Material kMaterials[6] = {
    {"EditorFree", ""},         {"EditorBrick", "sprites/field/brick_part"}, {"EditorSteel", "sprites/field/steel_part"},
    {"EditorWoods", "sprites/field/woods"}, {"EditorWater", "sprites/field/water_0"}, {"EditorIce", "sprites/field/ice"},
};

// The label is inset by 20 and 12 units and kept on one line that shrinks to fit, so a long
// translation stays inside the button. A 186 by 76 tool leaves 166 by 64 for its text.
Button* smallButton(World& w, GameObject* parent, const std::string& name, const std::string& key, Vec2 at, Vec2 size) {
    Button* b = uiButton(w, name, parent, at, size, "button_small");
    UIText* t = keyLabel(w, name + "Label", b->gameObject(), key, {0, 2}, {size.x - 20, size.y - 12}, 28);
    t->wrap = false;
    t->shrinkToFit = true;
    return b;
}

// A value between two arrow buttons, under its name: a chooser's stepper.
struct Stepper {
    Button* prev;
    Button* next;
    UIText* value;
};
// Only lays the stepper out: the caller connects the arrows and keeps the value text. The arrows
// are centred 100 to each side and 84 wide, so they begin 58 from the middle, just clear of the
// value's half width of 55.
Stepper stepper(World& w, GameObject* parent, const std::string& name, const std::string& key, Vec2 at) {
    UIText* label = keyLabel(w, name + "Label", parent, key, {at.x, at.y + 62}, {300, 44}, 28);
    label->wrap = false;
    label->shrinkToFit = true;
    Stepper s{uiButton(w, name + "Prev", parent, {at.x - 100, at.y}, {84, 84}, "button_small"),
              uiButton(w, name + "Next", parent, {at.x + 100, at.y}, {84, 84}, "button_small"), nullptr};
    for (auto [b, art] : {std::pair{s.prev, "icon_arrow_left"}, std::pair{s.next, "icon_arrow_right"}}) {
        auto* img = uiBox(w, b->gameObject()->name() + "Icon", b->gameObject(), {0, 0}, {48, 48})
                        ->addComponent<UIImage>(std::string("sprites/ui/") + art);
        // The icon lies over the button and must let the pointer through to it.
        img->raycastTarget = false;
    }
    s.value = uiLabel(w, name + "Value", parent, "1", at, {110, 84}, 44);
    s.value->font = kPixelFont;
    s.value->color = kGold;
    return s;
}

// A panel over the whole screen (dimmed), built hidden.
GameObject* chooserPanel(World& w, GameObject* canvas, const std::string& name, const std::string& titleKey, Vec2 size) {
    // The root is still active on return. Each chooser's builder adds its controls first and hides
    // the root as its last step.
    GameObject* root = uiFill(w, name, canvas, {0, 0, 0, 0.7f}, true);
    auto* img = uiBox(w, name + "Box", root, {0, 0}, size)->addComponent<UIImage>("sprites/ui/panel_small");
    img->border = {8, 8, 8, 8};
    // The title hangs on the root, not the box. Both are centred on the screen, so half the box
    // height less 60 puts it near the box's top: a height of 760 gives y 320.
    UIText* title = keyLabel(w, name + "Title", root, titleKey, {0, size.y / 2 - 60}, {size.x - 80, 64}, 40);
    title->color = kGold;
    title->wrap = false;
    title->shrinkToFit = true;
    return root;
}

RosterChooser* buildRosterChooser(World& w, GameObject* canvas, EditorScreen* editor) {
    GameObject* root = chooserPanel(w, canvas, "RosterChooser", "EditorEnemies", {1160, 760});
    auto* c = root->addComponent<RosterChooser>();
    c->editor = editor;
    // Handlers hold a Ref and test it, so a press after the chooser is gone does nothing.
    Ref<RosterChooser> self = c;
    const Stepper world = stepper(w, root, "RosterWorld", "EditorWorld", {-260, 170});
    const Stepper line = stepper(w, root, "RosterLine", "EditorRosterLine", {260, 170});
    world.prev->onClick([self] { if (self) self->StepWorld(-1); });
    world.next->onClick([self] { if (self) self->StepWorld(1); });
    line.prev->onClick([self] { if (self) self->StepLine(-1); });
    line.next->onClick([self] { if (self) self->StepLine(1); });
    c->worldText = world.value;
    c->lineText = line.value;
    c->caption = uiLabel(w, "RosterCaption", root, "", {0, 66}, {1040, 50}, 30);
    // The twenty tanks in the order they come, ten a row; a press sets the next grade.
    for (int i = 0; i < editor::kEnemies; ++i) {
        // Slot 0 is at x -450 and slot 9 at 450. Slot 10 starts the second row at -450, 100 lower.
        // Slots of 92 leave 8 between them.
        const float x = -450.f + static_cast<float>(i % 10) * 100.f, y = i < 10 ? -40.f : -140.f;
        Button* b = uiButton(w, "RosterSlot" + std::to_string(i + 1), root, {x, y}, {92, 92}, "button_small");
        auto* icon = uiBox(w, "RosterSlotIcon" + std::to_string(i + 1), b->gameObject(), {0, 2}, {64, 64})
                         ->addComponent<UIImage>("sprites/ui/tally_enemy_1");
        icon->raycastTarget = false;
        // The handler passes the index from 0, although the object's name counts from 1.
        b->onClick([self, i] { if (self) self->CycleSlot(i); });
        // Pushed in slot order, so slotIcons[i] is the picture of the slot that CycleSlot(i)
        // changes.
        c->slotIcons.push_back(icon);
    }
    Button* done = smallButton(w, root, "RosterDone", "EditorDone", {0, -290}, {320, 90});
    done->onClick([self] { if (self) self->Close(); });
    // The focus is set on Done, so a confirm press there closes the chooser and does not change a
    // tank.
    uiFocusPanel(w, root)->focus(done);
    root->setActive(false);
    return c;
}

// Works as the roster chooser does, with one stepper for the world and one for the level. Take and
// Close are separate handlers, so going back does not call Take.
LevelChooser* buildLevelChooser(World& w, GameObject* canvas, EditorScreen* editor) {
    GameObject* root = chooserPanel(w, canvas, "LevelChooser", "EditorFromLevel", {900, 560});
    auto* c = root->addComponent<LevelChooser>();
    c->editor = editor;
    Ref<LevelChooser> self = c;
    const Stepper world = stepper(w, root, "FromWorld", "EditorWorld", {-200, 60});
    const Stepper level = stepper(w, root, "FromLevel", "EditorLevel", {200, 60});
    world.prev->onClick([self] { if (self) self->StepWorld(-1); });
    world.next->onClick([self] { if (self) self->StepWorld(1); });
    level.prev->onClick([self] { if (self) self->StepLevel(-1); });
    level.next->onClick([self] { if (self) self->StepLevel(1); });
    c->worldText = world.value;
    c->levelText = level.value;
    // The two buttons differ in width but share outer edges: this one spans -350 to 10, the other
    // 70 to 350.
    Button* take = smallButton(w, root, "FromTake", "EditorStartFrom", {-170, -170}, {360, 90});
    Button* back = smallButton(w, root, "FromBack", "EditorBack", {210, -170}, {280, 90});
    take->onClick([self] { if (self) self->Take(); });
    back->onClick([self] { if (self) self->Close(); });
    uiFocusPanel(w, root)->focus(take);
    root->setActive(false);
    return c;
}

} // namespace

void buildEditorScene(World& w) {
    LevelScope::clear(w);

    // --- the field, as the game scene shows it --------------------------
    GameObject* cam = w.createObject("Main Camera");
    cam->setPosition({416, 416, 0});
    auto* c = cam->addComponent<Camera>();
    c->size = CameraAspect::orthographicSizeFor(InitializeMenu::ensureAspect(), 450);
    c->background = Color::rgb8(16, 16, 24);
    // The walls and the border look their sounds up by tag, as in play.
    const struct {
        const char* name;
        Tag tag;
        const char* clip;
    } sounds[] = {{"BrickHitted", Tag::BrickHitted, "sounds/brick_hit"},
                  {"InvulBrickHitted", Tag::InvulBrickHitted, "sounds/steel_hit"},
                  {"Explosion", Tag::Explosion, "sounds/base_destroyed"}};
    for (const auto& s : sounds) {
        GameObject* o = w.createObject(s.name);
        setTag(o, s.tag);
        o->addComponent<SoundSource>(s.clip);
    }
    buildBorder(w);
    GameObject* fieldObj = w.createObject("EditorField");
    auto* field = fieldObj->addComponent<EditorField>();

    // --- the screen ------------------------------------------------------
    GameObject* canvas = uiCanvas(w, "EditorCanvas");
    // Behind the panels: the pointer on the field.
    GameObject* catcher = uiFill(w, "FieldTouch", canvas, {0, 0, 0, 0}, true);
    auto* pointer = catcher->addComponent<FieldPointer>();
    pointer->camera = c;

    GameObject* editorObj = w.createObject("Editor");
    auto* editor = editorObj->addComponent<EditorScreen>();
    editor->field = field;
    pointer->editor = editor;
    // Shared by the handlers below, which test it at each press and do nothing once the editor is
    // gone.
    Ref<EditorScreen> ed = editor;

    // The left column: the title, the unsaved flag, the palette, the problems.
    GameObject* left = uiBox(w, "EditorLeft", canvas, {kMargin + kColumnWidth / 2, 0}, {kColumnWidth, 0}, {0, 1});
    UIText* title = keyLabel(w, "EditorTitle", left, "Workshop", {0, -48}, {kColumnWidth, 60}, 40);
    title->font = kPixelFont;
    title->color = kGold;
    title->wrap = false;
    title->shrinkToFit = true;
    UIText* unsaved = keyLabel(w, "EditorUnsaved", left, "EditorUnsaved", {0, -100}, {kColumnWidth, 40}, 26);
    unsaved->color = Color::rgb8(0xff, 0x9a, 0x5a);
    unsaved->wrap = false;
    unsaved->shrinkToFit = true;
    editor->unsavedLabel = unsaved;
    for (int i = 0; i < 6; ++i) {
        const Material& m = kMaterials[i];
        const std::string name = std::string("Material") + std::to_string(i + 1);
        Button* b = uiButton(w, name, left, {0, kPaletteTop - static_cast<float>(i) * kPalettePitch},
                             {kColumnWidth, kPaletteHeight}, "button_small");
        // Positions across the button are measured from its middle. The icon spans -174 to -118,
        // the key number -109 to -79 and the name -60 to 160, so they do not overlap within the
        // half width of 190.
        GameObject* icon = uiBox(w, name + "Icon", b->gameObject(), {-kColumnWidth / 2 + 44, 0}, {56, 56});
        auto* img = icon->addComponent<UIImage>();
        img->raycastTarget = false;
        if (*m.art) img->setTexture(m.art);
        else img->color = Color::rgb8(16, 16, 24);
        // The key that chooses it, then its name.
        uiLabel(w, name + "Key", b->gameObject(), std::to_string(i + 1), {-kColumnWidth / 2 + 96, 0}, {30, 60}, 26)
            ->color = kGold;
        UIText* t = keyLabel(w, name + "Label", b->gameObject(), m.key, {50, 2}, {kColumnWidth - 160, 64}, 30,
                             TextAnchor::MiddleLeft);
        t->wrap = false;
        t->shrinkToFit = true;
        b->onClick([ed, i] { if (ed) ed->ChooseMaterial(i); });
        // Pushed in material order, so an index into the palette matches the one given to
        // ChooseMaterial.
        editor->palette.push_back(b);
    }

    // The right column: the tools in rows of two.
    GameObject* right = uiBox(w, "EditorRight", canvas, {-kMargin - kColumnWidth / 2, 0}, {kColumnWidth, 0}, {1, 1});
    struct Tool {
        const char* name;
        const char* key;
    };
    // Handlers are attached further down by row and column, not by name. Moving an entry here
    // without moving its handler would leave a button doing another's work.
    const std::vector<std::vector<Tool>> rows = {
        {{"ToolPencil", "EditorCell"}, {"ToolBlock", "EditorBlock"}},
        {{"ToolLine", "EditorLine"}, {"ToolRectangle", "EditorRectangle"}},
        {{"ToolFill", "EditorFill"}, {"ToolMirror", "EditorMirror"}},
        {{"ToolUndo", "EditorUndo"}, {"ToolRedo", "EditorRedo"}},
        {{"ToolClear", "EditorClear"}, {"ToolBack", "EditorBack"}},
        {{"ToolFromLevel", "EditorFromLevel"}, {"ToolEnemies", "EditorEnemies"}},
        {{"ToolSave", "EditorSave"}, {"ToolCopyCode", "EditorCopyCode"}},
        {{"ToolPasteCode", "EditorPasteCode"}, {"ToolPlay", "EditorPlay"}},
    };
    // The columns are centred at -97 and 97, so the buttons span -190 to -4 and 4 to 190.
    const float colX[2] = {-(kToolWidth + 8) / 2, (kToolWidth + 8) / 2};
    int r = 0;
    for (const auto& row : rows) {
        std::vector<Ref<Button>> out;
        for (size_t k = 0; k < row.size(); ++k) {
            Button* b = smallButton(w, right, row[k].name, row[k].key,
                                    {colX[k], kToolTop - static_cast<float>(r) * kToolPitch}, {kToolWidth, kToolHeight});
            out.push_back(b);
        }
        editor->tools.push_back(out);
        ++r;
    }
    // Captures the locals by reference, so it may be used only while this function runs and must
    // not be kept in a click handler. It does no range check: rows go from 0 to 7 and columns from
    // 0 to 1, and the grid has to be filled first.
    auto button = [&](int row, int col) { return editor->tools[static_cast<size_t>(row)][static_cast<size_t>(col)].get(); };
    // In editor::Tool's order, as toolButtons is indexed.
    for (int i = 0; i < editor::kTools; ++i) {
        // Reads the grid two per row: i = 3 gives row 1, column 1, the rectangle. The drawing
        // tools must therefore come first in the grid and end before index 5, the mirror switch,
        // which has its own handler.
        Button* b = button(i / 2, i % 2);
        const auto t = static_cast<editor::Tool>(i);
        b->onClick([ed, t] { if (ed) ed->ChooseTool(t); });
        editor->toolButtons.push_back(b);
    }
    editor->mirrorButton = button(2, 1);
    button(2, 1)->onClick([ed] { if (ed) ed->ToggleMirror(); });
    button(3, 0)->onClick([ed] { if (ed) ed->Undo(); });
    button(3, 1)->onClick([ed] { if (ed) ed->Redo(); });
    button(4, 0)->onClick([ed] { if (ed) ed->Clear(); });
    button(4, 1)->onClick([ed] { if (ed) ed->Back(); });

    // Leaving is a callback, so the choice of the next scene is made here and not in the editor.
    editor->onLeave = [] { loadScene(SceneId::Menu); };

    // The choosers are created after both columns so that they cover them when open, and before
    // the two buttons that open them.
    RosterChooser* roster = buildRosterChooser(w, canvas, editor);
    LevelChooser* from = buildLevelChooser(w, canvas, editor);
    // This r is the handler's own Ref to the chooser, unrelated to the row counter above.
    button(5, 0)->onClick([r = Ref<LevelChooser>(from)] { if (r) r->Open(); });
    button(5, 1)->onClick([r = Ref<RosterChooser>(roster)] { if (r) r->Open(); });
    button(6, 0)->onClick([ed] { if (ed) ed->Save(); });
    button(6, 1)->onClick([ed] { if (ed) ed->CopyCode(); });
    button(7, 0)->onClick([ed] { if (ed) ed->PasteCode(); });
    button(7, 1)->onClick([ed] { if (ed) ed->Play(); });
    // Under the tools: what the last save or code did.
    UIText* status = uiLabel(w, "EditorStatus", right, "", {0, kToolTop - 8.5f * kToolPitch - 70}, {kColumnWidth, 200}, 24,
                             TextAnchor::UpperLeft);
    status->color = kGold;
    editor->statusText = status;
    // Under the palette: the rules' problems, or that the level is ready.
    UIText* problems = uiLabel(w, "EditorProblems", left, "", {0, kPaletteTop - 5.5f * kPalettePitch - 200},
                               {kColumnWidth, 340}, 24, TextAnchor::UpperLeft);
    editor->problemsText = problems;

    // --- leaving with unsaved changes --------------------------------------
    GameObject* leave = uiFill(w, "EditorLeave", canvas, {0, 0, 0, 0.65f}, true);
    auto* panelImg = uiBox(w, "EditorLeavePanel", leave, {0, 0}, {760, 340})->addComponent<UIImage>("sprites/ui/panel_small");
    panelImg->border = {8, 8, 8, 8};
    keyLabel(w, "EditorLeaveQuestion", leave, "EditorLeaveUnsaved", {0, 60}, {680, 120}, 38);
    Button* yes = uiButton(w, "EditorLeaveYes", leave, {-150, -80}, {260, 96}, "button_small");
    Button* no = uiButton(w, "EditorLeaveNo", leave, {150, -80}, {260, 96}, "button_small");
    keyLabel(w, "EditorLeaveYesLabel", yes->gameObject(), "Yes", {0, 4}, {236, 80}, 32);
    keyLabel(w, "EditorLeaveNoLabel", no->gameObject(), "No", {0, 4}, {236, 80}, 32);
    yes->onClick([ed] { if (ed) ed->LeaveConfirmed(); });
    no->onClick([ed] { if (ed) ed->LeaveCancelled(); });
    uiFocusPanel(w, leave)->focus(no); // a stray Return keeps the work
    leave->setActive(false);
    editor->leavePanel = leave;

    // --- keys and pad --------------------------------------------------
    editor->attach(uiFocusPanel(w, canvas));
}

} // namespace game
