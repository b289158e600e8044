#pragma once
// What a wall asks of a shot that hits it: whether the player fired it (the
// player's top grade breaks steel). The bullet, a piece on the field, answers;
// the wall stands on the floor under the pieces and cannot name the bullet.
namespace game {

class ShotOwner {
public:
    virtual bool firedByPlayer() const = 0;

protected:
    ~ShotOwner() = default; // never deleted through this face
};

} // namespace game
