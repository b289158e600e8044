#include "game/map/CustomField.h"

namespace game {

namespace {
// Process-wide, as the match is: the custom game outlives every scene it plays in.
std::optional<CustomField>& slot() {
    static std::optional<CustomField> field;
    return field;
}
} // namespace

const std::optional<CustomField>& customField() { return slot(); }
void setCustomField(CustomField field) { slot() = std::move(field); }
void clearCustomField() { slot().reset(); }

} // namespace game
