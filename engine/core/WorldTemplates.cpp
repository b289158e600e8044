// Templates: named recipes, their never-placed template objects, and
// instantiate.
#include "engine/core/World.h"

#include "engine/core/Log.h"

namespace engine {

void World::registerTemplate(const std::string& name, TemplateRecipe recipe) {
    recipes_[name] = std::move(recipe);
}

bool World::hasTemplate(const std::string& name) const { return recipes_.count(name) != 0; }

GameObject* World::buildTemplate(const std::string& name, bool prototype) {
    auto it = recipes_.find(name);
    if (it == recipes_.end()) {
        Log::error("unknown template \"" + name + "\"");
        return nullptr;
    }
    // The flag is saved and put back rather than cleared, because a recipe may build another
    // template. A prototype recipe that calls instantiate sets it to false for the inner build,
    // then needs true again for the rest of its own.
    const bool wasProto = buildingPrototype_;
    buildingPrototype_ = prototype;
    GameObject* root = it->second(*this);
    buildingPrototype_ = wasProto;
    if (root) root->templateName_ = name;
    return root;
}

GameObject* World::templateObject(const std::string& name) {
    auto it = templateObjects_.find(name);
    if (it != templateObjects_.end()) return it->second;
    GameObject* proto = buildTemplate(name, true);
    // A null result is not kept, so a failed build is tried again at the next call. A kept
    // prototype stays in use even if its recipe is registered anew.
    if (proto) templateObjects_[name] = proto;
    return proto;
}

GameObject* World::instantiate(const std::string& templateName, Vec3 position, float rotation,
                               GameObject* parent) {
    beginConstruction();
    GameObject* root = buildTemplate(templateName, false);
    // Placed before endConstruction, so that what wakes there already has its parent, position and
    // rotation.
    if (root) place(root, position, rotation, parent);
    endConstruction();
    return root;
}

GameObject* World::instantiateInactive(const std::string& templateName, Vec3 position, float rotation,
                                       GameObject* parent) {
    if (constructionDepth_ > 0) {
        // The outer construction wakes nothing that is switched off.
        GameObject* root = instantiate(templateName, position, rotation, parent);
        // This has to happen before the outer construction ends, or the object would be woken with
        // the rest.
        if (root) root->setActive(false);
        return root;
    }
    beginConstruction();
    GameObject* root = buildTemplate(templateName, false);
    if (root) place(root, position, rotation, parent);
    endConstruction(root);
    return root;
}

void World::place(GameObject* root, Vec3 position, float rotation, GameObject* parent) {
    if (parent) root->setParent(parent, false);
    root->setPosition(position);
    root->setRotation(rotation);
}

// Copies nothing from the object: only its template name is used, and the recipe runs again.
// Changes made to the object's fields do not reach the new one. An ordinary instance carries the
// name too, so it is accepted as well.
GameObject* World::instantiate(const GameObject* templateObj, Vec3 position, float rotation,
                               GameObject* parent) {
    if (!templateObj || templateObj->templateName_.empty()) {
        Log::error("instantiate: not a template object");
        return nullptr;
    }
    return instantiate(templateObj->templateName_, position, rotation, parent);
}

} // namespace engine
