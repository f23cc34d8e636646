// SPDX-License-Identifier: MIT
#pragma once

// Texts as the windows' code holds them: UTF-16, as the design's tables are
// written (u"..."), whatever front end draws them.

#include <span>
#include <string>
#include <string_view>

namespace tk {

using Text = std::u16string;
using TextView = std::u16string_view;

// The texts that are not empty, one separator between each two.
inline Text joined(std::span<const TextView> texts, char16_t separator = u' ')
{
    Text result;
    for (TextView text : texts) {
        if (text.empty())
            continue;
        if (!result.empty())
            result += separator;
        result += text;
    }
    return result;
}

inline Text joined(std::initializer_list<TextView> texts, char16_t separator = u' ')
{
    return joined(std::span<const TextView>(texts.begin(), texts.size()), separator);
}

// The code points of a UTF-16 text; a lone surrogate counts as one.
template<typename Visit>
void forEachCodePoint(TextView text, Visit &&visit)
{
    for (std::size_t index = 0; index < text.size(); ++index) {
        const char32_t unit = text[index];
        const bool high = unit >= 0xD800 && unit <= 0xDBFF;
        if (high && index + 1 < text.size()) {
            const char32_t low = text[index + 1];
            if (low >= 0xDC00 && low <= 0xDFFF) {
                ++index;
                visit(char32_t(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00)));
                continue;
            }
        }
        visit(unit);
    }
}

} // namespace tk
