#pragma once
// Finds the line breaks of a text in bytes or in UTF-16: CR LF, a lone CR and a lone LF each
// end a line. The next CR and the next LF are remembered, so a text with only one kind of
// break is searched once, not to its end for the other kind on every line.

#include <QtGlobal>

#include <algorithm>
#include <cstring>

template <typename Char>
class TLineBreaks {
public:
    TLineBreaks(const Char* begin, const Char* end)
        : FBegin(begin), FEnd(end), FCr(Find(begin, end, '\r')), FLf(Find(begin, end, '\n')) {}

    static constexpr bool IsBreak(Char c) { return c == '\r' || c == '\n'; }

    // The first CR or LF at or after p, or the end. Positions asked for must not go back.
    const Char* Next(const Char* p) {
        if (FCr < p)
            FCr = Find(p, FEnd, '\r');
        if (FLf < p)
            FLf = Find(p, FEnd, '\n');
        return std::min(FCr, FLf);
    }

    // Past the break at p: CR LF counts as one.
    static const Char* Skip(const Char* p, const Char* end) {
        return p + 1 < end && p[0] == '\r' && p[1] == '\n' ? p + 2 : p + 1;
    }

    // Calls onLine(begin, end) for every line, the empty one after a final break included.
    template <typename OnLine>
    void ForEach(OnLine onLine) {
        for (const Char* start = FBegin;;) {
            const Char* end = Next(start);
            onLine(start, end);
            if (end == FEnd)
                return;
            start = Skip(end, FEnd);
        }
    }

    // The first c in [p, end), or end.
    static const Char* Find(const Char* p, const Char* end, Char c) {
        if (p >= end)
            return end;
        if constexpr (sizeof(Char) == 1) {
            const void* hit = std::memchr(p, c, end - p);
            return hit ? static_cast<const Char*>(hit) : end;
        } else {
            return std::find(p, end, c);
        }
    }

private:
    const Char* FBegin;
    const Char* FEnd;
    const Char* FCr;
    const Char* FLf;
};
