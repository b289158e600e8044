#pragma once
// What a bullet does to what it touches, by the other object's tag. The other
// side (a wall part, a tank, the base) reacts in its own behaviour.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace game {

class PistoletBonus;
class BulletController;

class BulletTrigger : public engine::Behaviour {
public:
    // Explosion templates (set in the template).
    std::string blowforBullet = "BlowForBullet";
    std::string wallBlow = "WallBlow";
    std::string blowPlayer = "BlowPlayer";
    engine::Ref<PistoletBonus> playerPistolUp;

    void awake() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerStay(engine::Collider& other) override;

    engine::Sequence Lock();

private:
    BulletController* bullet() const;
    void countDown();
    void explode(const std::string& templateName, engine::Vec3 at);
    void retire();
    void retireAtFrameEnd();
};

} // namespace game
