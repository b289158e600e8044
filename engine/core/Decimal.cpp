#include "engine/core/Decimal.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

namespace {

// Digits past this many change the value by less than any double can show,
// except for which side of a halfway point it falls on: a dropped digit that
// is not zero is kept as a one after the last digit kept (no halfway point
// between two doubles has more than 767 significant digits).
constexpr std::size_t kKeptDigits = 800;

// A whole number of any size, little-endian words, no zero word on top.
struct BigNumber {
    std::vector<uint32_t> w;

    void mulAdd(uint32_t m, uint32_t add) {
        uint64_t carry = add;
        for (uint32_t& x : w) {
            const uint64_t t = static_cast<uint64_t>(x) * m + carry;
            x = static_cast<uint32_t>(t);
            carry = t >> 32;
        }
        if (carry) w.push_back(static_cast<uint32_t>(carry));
    }
    void mulPow5(long long k) {
        constexpr uint32_t k5to13 = 1220703125u;
        for (; k >= 13; k -= 13) mulAdd(k5to13, 0);
        uint32_t rest = 1;
        for (; k > 0; --k) rest *= 5;
        mulAdd(rest, 0);
    }
    int bits() const {
        if (w.empty()) return 0;
        int top = 0;
        for (uint32_t x = w.back(); x; x >>= 1) ++top;
        return static_cast<int>(32 * (w.size() - 1)) + top;
    }
    void shiftLeft(int n) {
        if (w.empty() || n <= 0) return;
        const int words = n / 32, bitsIn = n % 32;
        if (bitsIn) {
            uint32_t carry = 0;
            for (uint32_t& x : w) {
                const uint32_t next = x >> (32 - bitsIn);
                x = (x << bitsIn) | carry;
                carry = next;
            }
            if (carry) w.push_back(carry);
        }
        w.insert(w.begin(), static_cast<std::size_t>(words), 0u);
    }
    void shiftRightOne() {
        for (std::size_t i = 0; i < w.size(); ++i) w[i] = (w[i] >> 1) | (i + 1 < w.size() ? w[i + 1] << 31 : 0u);
        while (!w.empty() && w.back() == 0) w.pop_back();
    }
    bool atLeast(const BigNumber& b) const {
        if (w.size() != b.w.size()) return w.size() > b.w.size();
        for (std::size_t i = w.size(); i-- > 0;)
            if (w[i] != b.w[i]) return w[i] > b.w[i];
        return true;
    }
    // *this -= b, for b <= *this.
    void subtract(const BigNumber& b) {
        int64_t borrow = 0;
        for (std::size_t i = 0; i < w.size(); ++i) {
            int64_t t = static_cast<int64_t>(w[i]) - borrow - (i < b.w.size() ? static_cast<int64_t>(b.w[i]) : 0);
            borrow = t < 0;
            if (t < 0) t += int64_t{1} << 32;
            w[i] = static_cast<uint32_t>(t);
        }
        while (!w.empty() && w.back() == 0) w.pop_back();
    }
};

// The double nearest digits × 10^exp10 (digits: no leading zero, at least one).
double nearest(const std::string& digits, long long exp10, bool& overflow) {
    overflow = false;
    const long long magnitude = static_cast<long long>(digits.size()) + exp10; // value < 10^magnitude
    if (magnitude > 310) {
        overflow = true;
        return 0;
    }
    if (magnitude < -330) return 0; // under half the smallest double

#if FLT_EVAL_METHOD == 0
    // Both numbers exact as doubles: one rounding, by the hardware (Clinger).
    static constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                        1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    if (digits.size() <= 15 && exp10 >= -22 && exp10 <= 22) {
        uint64_t m = 0;
        for (char c : digits) m = m * 10 + static_cast<uint64_t>(c - '0');
        const double v = static_cast<double>(m);
        return exp10 >= 0 ? v * kPow10[exp10] : v / kPow10[-exp10];
    }
#endif

    // Exactly: value = num / den × 2^exp10, with num = digits × 5^exp10 or
    // den = 5^-exp10. Scaled by 2^t so the quotient q has 54 bits, then
    // rounded to the bits a double keeps (fewer below the normal range).
    BigNumber num, den;
    for (std::size_t i = 0; i < digits.size(); i += 9) {
        uint32_t chunk = 0, scale = 1;
        for (std::size_t k = i; k < digits.size() && k < i + 9; ++k) {
            chunk = chunk * 10 + static_cast<uint32_t>(digits[k] - '0');
            scale *= 10;
        }
        num.mulAdd(scale, chunk);
    }
    den.w = {1};
    if (exp10 >= 0) num.mulPow5(exp10);
    else den.mulPow5(-exp10);
    int t = 53 - (num.bits() - den.bits()); // num / den × 2^t in (2^52, 2^54)
    if (t >= 0) num.shiftLeft(t);
    else den.shiftLeft(-t);
    BigNumber top = den;
    top.shiftLeft(53);
    if (!num.atLeast(top)) {
        num.shiftLeft(1);
        ++t;
    }
    uint64_t q = 0;
    for (int k = 53; k >= 0; --k) {
        if (num.atLeast(top)) {
            num.subtract(top);
            q |= uint64_t{1} << k;
        }
        top.shiftRightOne();
    }
    const bool remainder = !num.w.empty();
    const long long lsb = exp10 - t; // q's last bit is worth 2^lsb
    // Bits to drop: one for a normal double, more below 2^-1022.
    const long long drop = std::max(1LL, -1074 - lsb);
    if (drop > 54) return 0;
    uint64_t m = q >> drop;
    const bool half = (q >> (drop - 1)) & 1;
    const bool below = remainder || (q & ((uint64_t{1} << (drop - 1)) - 1)) != 0;
    if (half && (below || (m & 1))) ++m;
    const double v = std::ldexp(static_cast<double>(m), static_cast<int>(lsb + drop));
    overflow = !std::isfinite(v);
    return v;
}

} // namespace

std::optional<double> parseDecimal(std::string_view s, DecimalForm form) {
    std::size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '-' || (s[i] == '+' && form == DecimalForm::Exponent))) {
        negative = s[i] == '-';
        ++i;
    }
    std::string digits; // significant ones, the first not zero
    long long exp10 = 0;
    bool point = false, dropped = false;
    std::size_t mantissaDigits = 0;
    for (; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '.') {
            if (point) return std::nullopt;
            point = true;
            continue;
        }
        if (c < '0' || c > '9') break;
        ++mantissaDigits;
        if (digits.empty() && c == '0') {
            if (point) --exp10;
        } else if (digits.size() < kKeptDigits) {
            digits += c;
            if (point) --exp10;
        } else {
            dropped = dropped || c != '0';
            if (!point) ++exp10;
        }
    }
    if (mantissaDigits == 0) return std::nullopt;
    if (i < s.size()) {
        if (form != DecimalForm::Exponent || (s[i] != 'e' && s[i] != 'E')) return std::nullopt;
        ++i;
        bool negativeExp = false;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) negativeExp = s[i++] == '-';
        if (i == s.size()) return std::nullopt;
        long long e = 0;
        for (; i < s.size(); ++i) {
            if (s[i] < '0' || s[i] > '9') return std::nullopt;
            // Saturated far past any double's range and any text's length
            // of digits, so it cannot wrap and still outweighs them.
            if (e < 1'000'000'000'000'000) e = e * 10 + (s[i] - '0');
        }
        exp10 += negativeExp ? -e : e;
    }
    if (digits.empty()) return negative ? -0.0 : 0.0;
    if (dropped) {
        digits += '1';
        --exp10;
    }
    bool overflow = false;
    const double v = nearest(digits, exp10, overflow);
    if (overflow) return std::nullopt;
    return negative ? -v : v;
}

} // namespace engine
