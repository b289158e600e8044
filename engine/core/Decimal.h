#pragma once
// Decimal text to double, our own: the same answer on every toolchain we
// build with (some standard libraries have no std::from_chars for doubles)
// and in every locale (strtod reads "0,5" under a German one). The result is
// the double nearest the text's exact value, ties to even, as a correct
// std::from_chars or strtod gives, so a number reads back bit for bit.
#include <optional>
#include <string_view>

namespace engine {

enum class DecimalForm {
    // [-]digits[.digits]: "2", "0.50", "-1", ".5", "7." (input scripts).
    Plain,
    // [+|-]digits[.digits][(e|E)[+|-]digits]: also "1e-3", "+2", "2.5E2" (flags).
    Exponent,
};

// The whole of `text` as a number of that form, or nothing: another
// character anywhere (a space, a comma, hexadecimal, "inf", "nan"), no digit
// in the mantissa, or a value too large for a double. A value too small for
// one reads as the nearest, which may be 0.
std::optional<double> parseDecimal(std::string_view text, DecimalForm form = DecimalForm::Plain);

} // namespace engine
