#pragma once
// No window, no sound card: a fixed frame time, the reference screen size and
// English unless told otherwise. Screenshots go through the software renderer.
#include "engine/app/Platform.h"

namespace engine {

class HeadlessPlatform : public Platform {
public:
    HeadlessPlatform(double dt, int w = 1920, int h = 1080) : dt_(dt), w_(w), h_(h) {}
    void pumpEvents(World&) override {}
    double frameTime() override { return dt_; }
    int screenWidth() const override { return w_; }
    int screenHeight() const override { return h_; }
    std::string deviceLanguage() const override { return "English"; }
private:
    double dt_;
    int w_, h_;
};

} // namespace engine
