// Our decimal reader replaces the standard library's (some toolchains lack
// it for doubles), so it must give the very double a correct one does: the
// scripts, recordings and flags of every run read through it, and a last bit
// off would move a dump.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "engine/core/Decimal.h"

using engine::DecimalForm;
using engine::parseDecimal;

namespace {

bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

std::string hexOf(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%a", v);
    return buf;
}

} // namespace

TEST(Decimal, AcceptedTextsReadAsTheNearestDouble) {
    struct Case {
        std::string text;
        DecimalForm form;
        double value;
    };
    const double tiny = std::numeric_limits<double>::denorm_min();
    const Case cases[] = {
        {"2", DecimalForm::Plain, 2},
        {"0.50", DecimalForm::Plain, 0.5},
        {"-1", DecimalForm::Plain, -1},
        {".5", DecimalForm::Plain, 0.5},
        {"7.", DecimalForm::Plain, 7},
        {"-0", DecimalForm::Plain, -0.0},
        {"-.25", DecimalForm::Plain, -0.25},
        {"000123.4500", DecimalForm::Plain, 123.45},
        {"0.1", DecimalForm::Plain, 0.1},
        {"0.016667", DecimalForm::Plain, 0.016667},
        {"0.01666666666666667", DecimalForm::Plain, 0.01666666666666667},
        {"1" + std::string(39, '0'), DecimalForm::Plain, 1e39},
        {"0.00000000000000000000000000000123", DecimalForm::Plain, 1.23e-30},
        // Past 2^53 the halfway cases go to the even neighbour.
        {"9007199254740993", DecimalForm::Plain, 9007199254740992.0},
        {"9007199254740995", DecimalForm::Plain, 9007199254740996.0},
        // Many digits: only the last decides which side of halfway it is.
        {"9007199254740993" + std::string(900, '0') + "1e-901", DecimalForm::Exponent, 9007199254740994.0},
        {"1e-3", DecimalForm::Exponent, 1e-3},
        {"1E3", DecimalForm::Exponent, 1000},
        {"+2", DecimalForm::Exponent, 2},
        {"2.5e+2", DecimalForm::Exponent, 250},
        {"-1.5E-2", DecimalForm::Exponent, -0.015},
        {"1e-300", DecimalForm::Exponent, 1e-300},
        {"1e-12", DecimalForm::Exponent, 1e-12},
        {"2.2250738585072011e-308", DecimalForm::Exponent, 2.2250738585072011e-308},
        {"1.7976931348623157e308", DecimalForm::Exponent, DBL_MAX},
        {"4.9406564584124654e-324", DecimalForm::Exponent, tiny},
        // Half the smallest double goes to the even neighbour, 0; a hair more does not.
        {"2.4703282292062327e-324", DecimalForm::Exponent, 0},
        {"2.4703282292062328e-324", DecimalForm::Exponent, tiny},
        {"1e-400", DecimalForm::Exponent, 0},
        {"0e999999999999", DecimalForm::Exponent, 0},
        // A long run of zeros and an exponent of more digits than a saturating count allows for.
        {"0." + std::string(1000005, '0') + "1e1000010", DecimalForm::Exponent, 1e4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.size() > 60 ? c.text.substr(0, 60) + "..." : c.text);
        const auto v = parseDecimal(c.text, c.form);
        ASSERT_TRUE(v.has_value());
        EXPECT_TRUE(sameBits(*v, c.value)) << hexOf(*v) << " != " << hexOf(c.value);
    }
}

TEST(Decimal, RefusedTexts) {
    struct Case {
        std::string text;
        DecimalForm form;
    };
    const Case cases[] = {
        {"", DecimalForm::Plain},        {"-", DecimalForm::Plain},        {".", DecimalForm::Plain},
        {"-.", DecimalForm::Plain},      {"+1", DecimalForm::Plain},       {"1e3", DecimalForm::Plain},
        {"1E3", DecimalForm::Plain},     {"inf", DecimalForm::Plain},      {"nan", DecimalForm::Plain},
        {"0x10", DecimalForm::Plain},    {"1,5", DecimalForm::Plain},      {" 1", DecimalForm::Plain},
        {"1 ", DecimalForm::Plain},      {"1.2.3", DecimalForm::Plain},    {"--1", DecimalForm::Plain},
        {"1-", DecimalForm::Plain},      {"١", DecimalForm::Plain},        {"1" + std::string(400, '0'), DecimalForm::Plain},
        {"", DecimalForm::Exponent},     {"1e", DecimalForm::Exponent},    {"1e+", DecimalForm::Exponent},
        {"e3", DecimalForm::Exponent},   {".e3", DecimalForm::Exponent},   {"1.5e3.2", DecimalForm::Exponent},
        {"1e999", DecimalForm::Exponent}, {"-1e999", DecimalForm::Exponent}, {"1.7976931348623159e308", DecimalForm::Exponent},
        {"infinity", DecimalForm::Exponent}, {"NaN", DecimalForm::Exponent}, {"0x1p-4", DecimalForm::Exponent},
        {" 1", DecimalForm::Exponent},   {"1f", DecimalForm::Exponent},    {"++1", DecimalForm::Exponent},
        {"+-1", DecimalForm::Exponent},  {"1e5e5", DecimalForm::Exponent}, {"1,5", DecimalForm::Exponent},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.form == DecimalForm::Plain ? "plain: '" : "exponent: '") + c.text.substr(0, 40) + "'");
        EXPECT_FALSE(parseDecimal(c.text, c.form).has_value());
    }
}

// Against the C library's reader (in the "C" locale of a test) on the texts
// our scripts, recordings and flags hold: fixed decimals of every length a
// recording writes, shortest round trips, long random digit strings, and the
// exact halfway points between neighbouring doubles, where one bit of error
// would show.
TEST(Decimal, SameDoubleAsTheCLibraryOnEveryKindOfText) {
    std::mt19937_64 rng(2027);
    std::uniform_real_distribution<double> seconds(0, 20000);
    std::uniform_int_distribution<uint64_t> anyBits;
    char buf[1200];
    const auto check = [&](const std::string& text, DecimalForm form) {
        const auto ours = parseDecimal(text, form);
        const double theirs = std::strtod(text.c_str(), nullptr);
        if (!std::isfinite(theirs)) {
            EXPECT_FALSE(ours.has_value()) << text << " is too large for a double";
            return;
        }
        ASSERT_TRUE(ours.has_value()) << text;
        ASSERT_TRUE(sameBits(*ours, theirs)) << text << ": " << hexOf(*ours) << " != " << hexOf(theirs);
    };
    for (int i = 0; i < 10000; ++i) {
        // A clock, a stick value, a pixel: as the recorder and the scripts write them.
        const double t = i < 5000 ? i * (1.0 / 60.0) : seconds(rng);
        std::snprintf(buf, sizeof buf, "%.*f", i % 18, t);
        check(buf, DecimalForm::Plain);
        std::snprintf(buf, sizeof buf, "%.17g", t);
        check(buf, DecimalForm::Exponent);
        // Any finite double at all, in its shortest-but-exact and its long forms.
        double any;
        const uint64_t bits = anyBits(rng);
        std::memcpy(&any, &bits, sizeof any);
        if (!std::isfinite(any)) continue;
        std::snprintf(buf, sizeof buf, "%.17g", any);
        check(buf, DecimalForm::Exponent);
        std::snprintf(buf, sizeof buf, "%.*e", static_cast<int>(i % 40), any);
        check(buf, DecimalForm::Exponent);
        // Random digits with the point and the exponent anywhere.
        std::string digits;
        const int n = 1 + static_cast<int>(rng() % 30);
        for (int k = 0; k < n; ++k) digits += static_cast<char>('0' + rng() % 10);
        digits.insert(rng() % (digits.size() + 1), ".");
        check(digits + "e" + std::to_string(static_cast<int>(rng() % 660) - 340), DecimalForm::Exponent);
#if LDBL_MANT_DIG >= 54
        // The exact midpoint between a double and the next one up, and a hair either side of it.
        const double next = std::nextafter(std::fabs(any), INFINITY);
        if (std::isfinite(next)) {
            const long double mid = (static_cast<long double>(std::fabs(any)) + next) / 2;
            std::snprintf(buf, sizeof buf, "%.800Le", mid);
            std::string exact = buf;
            const auto e = exact.find('e');
            std::string mantissa = exact.substr(0, e);
            while (mantissa.back() == '0') mantissa.pop_back();
            const std::string exponent = exact.substr(e);
            check(mantissa + exponent, DecimalForm::Exponent);
            check(mantissa + "1" + exponent, DecimalForm::Exponent);
            if (mantissa.back() != '.') {
                std::string less = mantissa; // its last digit is not 0
                --less.back();
                check(less + "9" + exponent, DecimalForm::Exponent);
            }
        }
#endif
    }
}
