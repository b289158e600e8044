#pragma once
// The player's gun: two bullets made once and reused. At tank levels 1 and 2
// one shot may fly, at least 0.25 s apart; from level 3 a second press sends
// the second bullet 0.15 s later.
#include <string>

#include "engine/audio/Audio.h"
#include "engine/core/Behaviour.h"

namespace game {

class WeaponController : public engine::Behaviour {
public:
    // Template name of the bullet; empty: the template "Bullet".
    std::string bulletTemplate;
    engine::Ref<engine::GameObject> bulletInUse, bulletInUse2;
    engine::GameObject* gun = nullptr; // the muzzle, turned with the hull
    bool permissionFire = true;
    bool permissionFire2 = true;
    bool firstShootDone = false;

    static constexpr double kCoolDown = 0.25;     // real seconds between shots at levels 1-2
    static constexpr double kSecondBullet = 0.15; // real seconds to the second bullet

    void fixedUpdate() override;

    void Fire();
    void Initialize();
    void StartOnShoot();
    void RotateBullet(engine::GameObject* bullet);

    engine::Sequence resetFire();
    engine::Sequence WaitTillPermission();
    engine::Sequence waitTillFireSecondBullet();

private:
    void playShot();
    void followTankLevel();
};

} // namespace game
