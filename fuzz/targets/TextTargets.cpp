// The targets over text: the input script and the runner's flags.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/app/InputScript.h"
#include "engine/app/RunnerArgs.h"
#include "engine/core/Decimal.h"
#include "fuzz/targets/FuzzTargets.h"

namespace steel_fuzz {

// Parses the bytes as a script and, when it is accepted, checks every event against the bounds
// that hold for its type.
int inputScript(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto result = engine::parseInputScript(text, "fuzz.txt");
    if (const auto* err = std::get_if<engine::ScriptError>(&result)) {
        if (err->line < 1) broken("a parse error without a line number");
        return 0;
    }
    double last = 0;
    for (const engine::ScriptEvent& e : std::get<std::vector<engine::ScriptEvent>>(result)) {
        // Written as a negated comparison so that NaN fails too; infinity would pass it, hence the
        // second test. Equal times are allowed, and as last starts at 0 a negative first time is
        // refused.
        if (!(e.time >= last) || !std::isfinite(e.time)) broken("events out of time order");
        last = e.time;
        if (e.type == engine::ScriptEvent::Type::Wheel) {
            // The wheel's value counts notches, not an axis.
            if (!(e.value >= -100 && e.value <= 100) || e.value == 0 || e.value != std::trunc(e.value))
                broken("a wheel turn that is no whole number of notches in -100..100, or none");
        } else if (!(e.value >= -1 && e.value <= 1)) {
            broken("an axis value outside [-1, 1]");
        }
        if (!std::isfinite(e.x) || !std::isfinite(e.y)) broken("a pointer coordinate that is not finite");
        if (std::fabs(static_cast<double>(e.x)) > engine::kMaxPointerPixels ||
            std::fabs(static_cast<double>(e.y)) > engine::kMaxPointerPixels)
            broken("a pointer coordinate past the bound");
    }
    return 0;
}

// Turns the input into an argv, parses it, and checks that accepted options lie within their
// ranges.
int runnerFlags(const uint8_t* data, size_t size) {
    // One argument a line, at most 64 of them.
    std::vector<std::string> args{"steel-bastion"};
    std::string cur;
    // The limit is 65 because the program name already holds the first place.
    for (size_t i = 0; i < size && args.size() < 65; ++i) {
        if (data[i] == '\n') {
            // An empty line becomes an empty argument, so the parser meets those as well.
            args.push_back(cur);
            cur.clear();
        } else {
            cur += static_cast<char>(data[i]);
        }
    }
    // A last line without a newline still counts; input ending in a newline adds nothing here.
    if (!cur.empty() && args.size() < 65) args.push_back(cur);
    std::vector<const char*> argv;
    // The pointers refer into args, which must not change from here on. A NUL inside a line ends
    // that argument early.
    for (const auto& a : args) argv.push_back(a.c_str());
    engine::RunOptions o;
    std::string error;
    if (!engine::parseArguments(static_cast<int>(argv.size()), argv.data(), o, error)) {
        if (error.empty()) broken("a refusal without a message");
        return 0;
    }
    if (!(o.dt >= engine::kMinFrameTime && o.dt <= 1)) broken("a frame time outside [0.001, 1]");
    // 0 is exempt. The slack forgives rounding: with dt 0.02, an interval of 0.01999999999 still
    // passes.
    if (o.dumpEvery != 0 && !(o.dumpEvery >= o.dt * (1 - 1e-9))) broken("a dump interval below the frame time");
    if (!std::isfinite(o.until) || !std::isfinite(o.dumpEvery)) broken("a time that is not finite");
    // A negative number stands for not given, so both must be given or neither.
    if ((o.world < 0) != (o.level < 0)) broken("a world without a level");
    for (const auto& [t, file] : o.screenshots)
        if (!std::isfinite(t) || t < 0 || file.empty()) broken("a screenshot without a time or a file");
    return 0;
}

int decimal(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto plain = engine::parseDecimal(text, engine::DecimalForm::Plain);
    const auto any = engine::parseDecimal(text, engine::DecimalForm::Exponent);
    // Comparing bytes rather than values tells -0 from 0.
    if (plain && (!any || std::memcmp(&*plain, &*any, sizeof(double)) != 0))
        broken("a plain decimal read otherwise with exponents allowed");
    if (!any) return 0;
    // What we take, the C library takes too (its "C" locale here), as the same double.
    if (text.find('\0') != std::string::npos) broken("a number with a NUL byte taken");
    char* end = nullptr;
    // strtod stops at the first NUL, so the check above must come first for the length test below
    // to mean anything.
    const double theirs = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size()) broken("a number the C library reads shorter");
    if (std::memcmp(&theirs, &*any, sizeof(double)) != 0) broken("not the C library's double");
    return 0;
}

} // namespace steel_fuzz
