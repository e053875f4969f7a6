// Helpers shared by the chained style objects (layer style, text style): number comparison and
// the cycle guard of their parent chains.
#pragma once

#include <QtGlobal>
#include <cmath>

namespace SketchStyleChain {

// Fuzzy equality of the style setters: relative 1e-12, absolute 1e-12 when either is exactly 0.
inline bool fuzzyEqual(double a, double b)
{
    if (a == 0.0 || b == 0.0)
        return std::abs(a - b) <= 1e-12;
    return std::abs(a - b) * 1e12 <= qMin(std::abs(a), std::abs(b));
}

// A number counts as zero when |x| <= 1e-12.
inline bool isNull(double x)
{
    return std::abs(x) <= 1e-12;
}

// True when following `next` from `from` reaches `target` (from == target included). Chains are
// kept free of cycles by the setters, so the walk ends.
template <class Style, class Next>
bool reaches(const Style* from, const Style* target, Next next)
{
    for (const Style* s = from; s != nullptr; s = next(s)) {
        if (s == target)
            return true;
    }
    return false;
}

} // namespace SketchStyleChain
