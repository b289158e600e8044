/*
 * Walks the live canvases to draw them and to find what lies under the pointer, and hands pointer
 * events to behaviours. Drawing and hit testing share forEachObject, so the graphic drawn last is
 * the one a press finds. A press is tied to its handler's object in captures_ by pointer id, and
 * the drags and release that follow go to that object wherever the pointer is by then. Button
 * looks are refreshed after late update and again just before drawing.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIGraphic.h"

namespace engine {

namespace {
// Parents come before their children and siblings in child order, so children draw on top. A
// skipped child takes its whole subtree with it. The first object is not tested here, as
// canvases() has already done so.
void visit(GameObject* o, const UiFrame& f, const std::function<void(GameObject*, const UiFrame&)>& fn) {
    fn(o, f);
    for (GameObject* ch : o->children())
        if (ch->activeSelf() && !ch->isDestroyed()) visit(ch, RectTransform::childFrame(f, ch), fn);
}

// Uses the same test as deliver. If the two differed, an object could capture a press that none of
// its behaviours receives.
bool hasHandler(const GameObject* o) {
    for (const auto& c : o->components())
        if (auto* b = asBehaviour(c.get()); b && b->isActiveAndEnabled() && b->handlesPointer())
            return true;
    return false;
}

// Every pointer handler on the object gets the event (a fire button may carry
// a Button and the game's own press handler side by side). A handler may
// switch the others off or destroy the object, so each is checked again just
// before its call.
void deliver(GameObject* o, const PointerEvent& e) {
    if (!o) return;
    // Gathered before the first call, so a handler that adds or removes components does not
    // disturb the loop over them.
    std::vector<Ref<Behaviour>> handlers;
    for (const auto& c : o->components())
        if (auto* b = asBehaviour(c.get()); b && b->isActiveAndEnabled() && b->handlesPointer())
            handlers.emplace_back(b);
    for (auto& ref : handlers) {
        Behaviour* b = ref.get();
        if (!b || !b->isActiveAndEnabled() || b->gameObject()->isDestroyed()) continue;
        switch (e.phase) {
        case PointerEvent::Phase::Down: b->onPointerDown(e); break;
        case PointerEvent::Phase::Drag: b->onPointerDrag(e); break;
        case PointerEvent::Phase::Up: b->onPointerUp(e); break;
        }
    }
}
} // namespace

Rect UiSystem::screenArea() const {
    // An area that was set explicitly wins over the render system's.
    if (areaSet_) return area_;
    if (auto* r = world_.findSystem<RenderSystem>()) return r->gameArea();
    return area_;
}

void UiSystem::add(Canvas* c) {
    // A canvas listed twice would be drawn twice.
    for (auto& r : canvases_)
        if (r.get() == c) return;
    canvases_.emplace_back(c);
}

void UiSystem::remove(Canvas* c) {
    canvases_.erase(std::remove_if(canvases_.begin(), canvases_.end(),
                                   [c](const Ref<Canvas>& r) { return !r.get() || r.raw() == c; }),
                    canvases_.end());
}

std::vector<Canvas*> UiSystem::canvases() const {
    std::vector<Canvas*> out;
    for (const auto& r : canvases_) {
        Canvas* c = r.get();
        if (!c || !c->isActiveAndEnabled() || c->gameObject()->isDestroyed()) continue;
        bool nested = false;
        // A canvas below another live one is reached by the outer one's walk, so listing it too
        // would draw it twice. Once the outer canvas is switched off, the inner one counts as a
        // root. RectTransform::frameOf picks its canvas by the same rule.
        for (const GameObject* p = c->gameObject()->parent(); p && !nested; p = p->parent())
            if (const auto* pc = p->getComponent<Canvas>(); pc && pc->isActiveAndEnabled()) nested = true;
        if (!nested) out.push_back(c);
    }
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortOrder != b->sortOrder) return a->sortOrder < b->sortOrder;
        return a->serial() < b->serial();
    });
    return out;
}

void UiSystem::forEachObject(Rect area, const std::function<void(GameObject*, const UiFrame&)>& fn) const {
    for (Canvas* c : canvases()) visit(c->gameObject(), RectTransform::rootFrame(*c, area), fn);
}

UiSystem::Hit UiSystem::hitAt(Vec2 screen) const {
    Hit hit;
    const Canvas* hitCanvas = nullptr;
    // Later in drawing order is on top, so the last graphic under the point wins.
    forEachObject(screenArea(), [&](GameObject* o, const UiFrame& f) {
        for (const auto& c : o->components()) {
            auto* g = componentCast<UIGraphic>(c.get());
            if (!g || !g->raycastTarget || !g->isActiveAndEnabled()) continue;
            if (!f.screenRect().contains(screen)) continue;
            hit.graphic = g;
            hitCanvas = f.canvas;
        }
    });
    if (!hit.graphic) return hit;
    const GameObject* root = hitCanvas->gameObject();
    // Climbing from the graphic lets a press on a label inside a button reach the button. Only the
    // top graphic's ancestors are searched, so a graphic without a handler still blocks whatever
    // lies beneath it. The canvas's own object is tested before the climb stops.
    for (GameObject* o = hit.graphic->gameObject(); o; o = o->parent()) {
        if (hasHandler(o)) {
            hit.handler = o;
            break;
        }
        if (o == root) break;
    }
    return hit;
}

UIGraphic* UiSystem::graphicAt(Vec2 screen) const { return hitAt(screen).graphic; }
GameObject* UiSystem::handlerAt(Vec2 screen) const { return hitAt(screen).handler; }

GameObject* UiSystem::captor(int pointerId) const {
    auto it = captures_.find(pointerId);
    return it == captures_.end() ? nullptr : it->second.get();
}

void UiSystem::frameInput(World&) {
    for (const PointerEvent& e : Input::takePointerEvents()) {
        if (e.phase == PointerEvent::Phase::Down) {
            // A release we never heard of (focus lost mid-press): end the old
            // press first, so its holder does not stay held.
            if (GameObject* old = captor(e.pointerId)) {
                captures_.erase(e.pointerId);
                // The made-up release carries the position of the new press.
                PointerEvent up = e;
                up.phase = PointerEvent::Phase::Up;
                deliver(old, up);
            }
            GameObject* h = handlerAt(e.screen);
            // A press that finds no handler is not captured, so its drags and release are dropped
            // further down.
            if (!h) continue;
            captures_[e.pointerId] = Ref<GameObject>(h);
            deliver(h, e);
        } else {
            auto it = captures_.find(e.pointerId);
            if (it == captures_.end()) continue;
            GameObject* h = it->second.get();
            // The object was read out first, because erasing invalidates `it`. Erasing before
            // delivery means the pointer is already free while the release handlers run.
            if (e.phase == PointerEvent::Phase::Up) captures_.erase(it);
            if (h && !h->isDestroyed()) deliver(h, e);
        }
    }
}

void UiSystem::refreshButtons() {
    // Copy: a look change may not, but a careless one could, switch buttons.
    const std::vector<Button*> live = buttons_;
    // Buttons taken out by an earlier refreshLook in this loop are skipped, since the copy may
    // still hold their pointers.
    for (Button* b : live)
        if (std::find(buttons_.begin(), buttons_.end(), b) != buttons_.end() && b->isActiveAndEnabled()) b->refreshLook();
}

void UiSystem::removeButton(Button* b) { buttons_.erase(std::remove(buttons_.begin(), buttons_.end(), b), buttons_.end()); }

void UiSystem::afterLateUpdate(World&) { refreshButtons(); }

// A press held across the unload is forgotten, so its later drags and release reach nobody.
void UiSystem::sceneUnloaded(World&) { captures_.clear(); }

void UiSystem::appendDraw(DrawList& list, Rect area) {
    if (canvases().empty()) return;
    refreshButtons();
    // Nothing of the UI spills into the letterbox bars.
    DrawCmd clip;
    clip.kind = DrawCmd::Kind::Clip;
    clip.dst = area;
    list.cmds.push_back(clip);
    // Laid out in the area passed in, whereas hit tests use screenArea(); drawing and touch line
    // up when the two are equal.
    forEachObject(area, [&](GameObject* o, const UiFrame& f) {
        for (const auto& c : o->components())
            if (auto* g = componentCast<UIGraphic>(c.get()); g && g->isActiveAndEnabled()) g->appendDraw(f, list);
    });
    // Ends the clip, so commands added to the list later are not cut to the UI's area.
    DrawCmd reset;
    reset.kind = DrawCmd::Kind::ClipReset;
    list.cmds.push_back(reset);
}

} // namespace engine
