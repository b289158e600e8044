// The templates of the field's cells and the colour key that names them.
// A block object stands at its cell's lower-left corner (c * 32, r * 32); its
// pictures sit at the cell's centre or, for the four wall parts, at the
// centres of the cell's quarters.
#include "game/scenes/FieldTemplates.h"

#include "engine/audio/Audio.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/Animator.h"
#include "engine/render/Sprite.h"
#include "engine/render/Textures.h"
#include "game/bonuses/BaseTrigger.h"
#include "game/map/Block.h"
#include "game/map/CellCode.h"
#include "game/map/Wall.h"
#include "game/names/Tags.h"

namespace game {

using namespace engine;

namespace {

int tex(const std::string& path) { return Textures::instance().load(path); }

// The Block goes on the block's root object: buildGameScene asks each template object for its
// Block and passes it to the Loader, so a cell template built without this call would not give the
// Loader a usable entry.
Block* addBlock(GameObject* o, int code, Color32 key) {
    auto* b = o->addComponent<Block>();
    b->mapId = code;
    b->colorId = key;
    b->xOffset = 0;
    return b;
}

// Shared by Brick, Steel and BaseWall, which differ only in name, code, key colour and the steel
// flag. The root holds the Block, Wall and WallCleanse but no collider; the solid area is made of
// four child parts, each with its own collider and WallTrigger, so a quarter can be dealt with
// apart from the rest.
GameObject* wallBlock(World& w, const char* name, int code, Color32 key, bool steel) {
    GameObject* root = w.createObject(name);
    setTag(root, Tag::Wall);
    addBlock(root, code, key);
    auto* wall = root->addComponent<Wall>();
    wall->isInvulnarable = steel;
    root->addComponent<WallCleanse>();
    const int brick = tex("sprites/field/brick_part");
    const int steelTex = tex("sprites/field/steel_part");
    // Parts in order: lower-left, lower-right, upper-left, upper-right.
    const Vec3 at[4] = {{8, 8, 0}, {24, 8, 0}, {8, 24, 0}, {24, 24, 0}};
    // The parts are 16 units wide and centred at 8 and 24, so on each axis they span 0 to 16 and
    // 16 to 32 and fill the 32-unit cell without gap or overlap. Wall::parts is filled in this
    // same order, so its index i is the quarter at[i].
    for (int i = 0; i < 4; ++i) {
        GameObject* part = w.createObject(std::string(name) + "Part" + std::to_string(i), root);
        setTag(part, Tag::Wall);
        part->setLocalPosition(at[i]);
        auto* s = part->addComponent<Sprite>();
        s->texture = steel ? steelTex : brick;
        s->size = {16, 16};
        s->sortingLayer = kLayerWalls;
        s->reportsVisibility = false; // scenery: nothing listens for it leaving the view
        part->addComponent<Collider>(Vec2{16, 16});
        auto* t = part->addComponent<WallTrigger>();
        // Both pictures are handed over whatever the wall starts as, so a part has the brick and
        // the steel texture at hand when its kind changes.
        t->brickSprite = brick;
        t->steelSprite = steelTex;
        t->isInvulnarable = steel;
        wall->parts.push_back(t);
    }
    return root;
}

// The root stands at the cell's corner, so the picture is moved by half a cell to (16, 16). The
// child is returned so that the caller can add to it or rename it.
GameObject* cellPicture(World& w, GameObject* root, const std::string& texture, int layer) {
    GameObject* pic = w.createObject(root->name() + "Sprite", root);
    pic->setLocalPosition({16, 16, 0});
    auto* s = pic->addComponent<Sprite>();
    s->texture = tex(texture);
    s->size = {32, 32};
    s->sortingLayer = layer;
    s->reportsVisibility = false;
    return pic;
}

} // namespace

// Built on the first call and shared afterwards. The templates below pick their colours by
// position in this list, not by code: BaseWall has code 5 but reads entry 3. Moving or inserting
// an entry means changing those indices too.
const std::vector<KeyEntry>& colourKey() {
    static const std::vector<KeyEntry> key = {
        {"Brick", cell::kBrick, {180, 80, 30, 255}},       {"Steel", cell::kSteel, {180, 180, 180, 255}},
        {"Spawn", cell::kSpawn, {255, 0, 255, 255}},       {"BaseWall", cell::kBaseWall, {255, 128, 0, 255}},
        {"Woods", cell::kWoods, {0, 160, 0, 255}},         {"Water", cell::kWater, {0, 64, 255, 255}},
        {"Ice", cell::kIce, {200, 240, 255, 255}},         {"Base", cell::kBase, {255, 255, 0, 255}},
    };
    return key;
}

// Each name registered here must match a templateName in colourKey(): buildGameScene looks
// templates up by that name and silently skips an entry that has none.
void registerFieldTemplates(World& w) {
    w.registerTemplate("Brick", [](World& world) {
        return wallBlock(world, "Brick", 1, colourKey()[0].colour, false);
    });
    w.registerTemplate("Steel", [](World& world) {
        return wallBlock(world, "Steel", 2, colourKey()[1].colour, true);
    });
    // The ring around the base: brick that the base-defence bonus turns to steel.
    w.registerTemplate("BaseWall", [](World& world) {
        return wallBlock(world, "BaseWall", 5, colourKey()[3].colour, false);
    });
    // A marker cell: it has a Block for the map but no picture and no collider.
    w.registerTemplate("Spawn", [](World& world) {
        GameObject* root = world.createObject("Spawn");
        addBlock(root, 3, colourKey()[2].colour);
        return root;
    });
    w.registerTemplate("Woods", [](World& world) {
        GameObject* root = world.createObject("Woods");
        addBlock(root, 6, colourKey()[4].colour);
        GameObject* part = cellPicture(world, root, "sprites/field/woods", kLayerWoods);
        part->setName("WoodsPart");
        setTag(part, Tag::Wood);
        // This collider needs no offset because the part already sits at the cell's centre. Water
        // and Base put theirs on the root, at the corner, and so shift it by (16, 16).
        part->addComponent<Collider>(Vec2{32, 32});
        return root;
    });
    w.registerTemplate("Water", [](World& world) {
        GameObject* root = world.createObject("Water");
        setTag(root, Tag::Water);
        addBlock(root, 7, colourKey()[5].colour);
        root->addComponent<WaterClear>();
        root->addComponent<Collider>(Vec2{32, 32}, Vec2{16, 16});
        GameObject* pic = cellPicture(world, root, "sprites/field/water_0", kLayerGround);
        auto* anim = pic->addComponent<Animator>();
        anim->addClip("Waves", {tex("sprites/field/water_0"), tex("sprites/field/water_1"), tex("sprites/field/water_2")},
                      2.5f, true);
        anim->states.push_back({"Waves", {}});
        return root;
    });
    w.registerTemplate("Ice", [](World& world) {
        GameObject* root = world.createObject("Ice");
        addBlock(root, 8, colourKey()[6].colour);
        cellPicture(world, root, "sprites/field/ice", kLayerGround);
        return root;
    });
    // The base fills 2 x 2 cells and every one of them carries its code, so the
    // template is a quarter that shows its own quarter of the picture.
    w.registerTemplate("Base", [](World& world) {
        GameObject* root = world.createObject("Base");
        setTag(root, Tag::Base);
        addBlock(root, 9, colourKey()[7].colour);
        root->addComponent<BaseQuarter>();
        root->addComponent<BaseTrigger>();
        root->addComponent<Collider>(Vec2{32, 32}, Vec2{16, 16});
        // The q00 picture is only a starting value; BaseQuarter::awake replaces it according to
        // the cell.
        cellPicture(world, root, "sprites/field/base_q00", kLayerWalls);
        return root;
    });
}

// Relies on the object already standing at its cell, since the quarter comes from the position
// alone.
void BaseQuarter::awake() {
    const Vec3 p = gameObject()->position();
    // Multiplying by 0.03125 divides by 32 exactly, giving the cell's column and row, and their
    // parity picks the quarter, x first. A cell at (416, 32) is column 13, row 1, so it shows q11.
    // This works only while the base's lower-left cell has an even column and an even row.
    const int qx = static_cast<int>(p.x * 0.03125f) % 2, qy = static_cast<int>(p.y * 0.03125f) % 2;
    const std::string q = std::to_string(qx) + std::to_string(qy);
    GameObject* pic = part(gameObject(), BaseQuarterPart::Picture);
    if (!pic) return;
    auto* s = pic->getComponent<Sprite>();
    const int whole = tex("sprites/field/base_q" + q);
    const int broken = tex("sprites/field/base_destroyed_q" + q);
    if (s) s->texture = whole;
    auto* anim = pic->addComponent<Animator>();
    anim->addClip("Standing", {whole}, 1, true);
    anim->addClip("Destroyed", {broken}, 1, true);
    anim->declareBool("IsDestroyed");
    // Destroyed carries the condition and is listed ahead of Standing, which has none and serves
    // as the fallback.
    anim->states.push_back({"Destroyed", {{"IsDestroyed", AnimCondition::Op::IsTrue, 0}}});
    anim->states.push_back({"Standing", {}});
}

GameObject* buildBorder(World& w) {
    // Four strips around the 26 x 26 field, one cell thick, drawn in tiles.
    GameObject* border = w.createObject("Border");
    const int tile = tex("sprites/field/border");
    struct Strip {
        const char* name;
        float x, y, wCells, hCells;
    };
    const Strip strips[] = {
        {"BorderLeft", -32, -32, 1, 28}, {"BorderRight", 832, -32, 1, 28},
        {"BorderBottom", 0, -32, 26, 1}, {"BorderTop", 0, 832, 26, 1},
    };
    // The side strips are 28 cells high, from -32 to 864, and so own the corners; the top and
    // bottom strips span only 0 to 832, which keeps the strips from overlapping.
    for (const Strip& s : strips) {
        GameObject* o = w.createObject(s.name, border);
        setTag(o, Tag::Border);
        o->setPosition({s.x, s.y, 0});
        const float bw = s.wCells * 32, bh = s.hCells * 32;
        // The strip's object is at its lower-left corner, so the collider is shifted by half its
        // size. BorderLeft is 32 x 896, which puts its centre at (-16, 416). One collider serves
        // the whole strip; the tiles below are pictures only.
        o->addComponent<Collider>(Vec2{bw, bh}, Vec2{bw / 2, bh / 2});
        o->addComponent<BorderTrigger>();
        for (int i = 0; i < static_cast<int>(s.wCells); ++i)
            for (int j = 0; j < static_cast<int>(s.hCells); ++j) {
                GameObject* t = w.createObject("BorderTile", o);
                t->setLocalPosition({static_cast<float>(i) * 32 + 16, static_cast<float>(j) * 32 + 16, 0});
                auto* sp = t->addComponent<Sprite>();
                sp->texture = tile;
                sp->size = {32, 32};
                sp->sortingLayer = kLayerWalls;
                sp->reportsVisibility = false;
            }
    }
    return border;
}

} // namespace game
