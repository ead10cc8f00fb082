/*
 * Gives SQL its VAL, DAY, MONTH, YEAR and LIKE, and gives C++ callers the same number reading and
 * pattern matching. registerFunctions binds the SQLite callbacks to a connection; each callback
 * unpacks its arguments, and VAL and LIKE hand the work to code shared with basicVal and
 * likeMatch. A LIKE pattern is first parsed into a list of items, then run over the raw UTF-8
 * bytes of the text, with a quicker search for a plain ASCII word between two stars. SQL parses a
 * pattern once and keeps it with the statement, while likeMatch parses it on each call.
 */
#include "platform/database/SqlFunctions.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <limits>

#include <QDate>

#include <sqlite3.h>

#include "platform/database/DaoPrivate.h"

namespace dao {

namespace {

// A carriage return is not a blank here, so it ends a number.
bool isBlank(QChar c) { return c == u' ' || c == u'\t' || c == u'\n'; }

// Reads digits from position `i` up to the first character that is no digit of the radix: "&O18"
// gives 1, as 8 is not octal. No digit at all gives 0.
QVariant radixVal(const QString& s, int i, int radix)
{
    quint64 value = 0;
    bool any = false;
    for (; i < s.size(); ++i) {
        if (isBlank(s[i]))
            continue;
        const char16_t u = s[i].toLower().unicode();
        const int digit = u >= u'0' && u <= u'9' ? u - u'0' : u >= u'a' && u <= u'f' ? u - u'a' + 10 : -1;
        // The limit is checked before the multiplication, so value * 16 + 15 still fits in 64
        // bits. A hex number thus keeps at most sixteen significant digits, and reading stops
        // there.
        if (digit < 0 || digit >= radix || value > (std::numeric_limits<quint64>::max() >> 4))
            break;
        value = value * radix + digit;
        any = true;
    }
    if (!any)
        return qlonglong(0);
    // The size of the value, not the count of digits written, picks the width: &HFFFF and
    // &H0000FFFF both give -1, &H8000 gives -32768, and &H10000 goes on to the 32-bit case and
    // gives 65536.
    if (value <= 0xFFFF)
        return qlonglong(qint16(quint16(value)));
    if (value <= 0xFFFFFFFFu)
        return qlonglong(qint32(quint32(value)));
    return qlonglong(value);
}

// Reads one code point of UTF-8 at `p` (before `end`) and moves past it; a malformed byte reads
// as U+FFFD and moves one byte on, so any text can be matched.
char32_t nextCodePoint(const unsigned char*& p, const unsigned char* end)
{
    const unsigned char c = *p++;
    if (c < 0x80)
        return c;
    // The lead byte tells how many bytes follow: C2-DF one, E0-EF two, F0-F7 three. Stray
    // continuation bytes, C0, C1 and F8 upwards cannot start a character.
    int extra = c >= 0xF0 && c < 0xF8 ? 3 : c >= 0xE0 ? (c < 0xF0 ? 2 : -1) : c >= 0xC2 ? 1 : -1;
    if (extra < 0 || end - p < extra)
        return 0xFFFD;
    // The mask keeps the lead byte's payload bits: 0x1F, 0x0F or 0x07. For E2 82 AC, `extra` is 2
    // and the value goes 0x2, 0x82, 0x20AC.
    char32_t value = c & (0x3F >> extra);
    for (int i = 0; i < extra; ++i) {
        if ((p[i] & 0xC0) != 0x80)
            return 0xFFFD;
        value = (value << 6) | (p[i] & 0x3F);
    }
    // `p` moves past the following bytes only once all of them have proved valid, so a broken
    // sequence costs one byte and the next character is not swallowed.
    p += extra;
    return value;
}

// Folding maps one code point to one code point, so `?` and a literal still stand for a single
// character each.
char32_t folded(char32_t c)
{
    if (c < 0x80)
        return c >= U'A' && c <= U'Z' ? c + 32 : c;
    return QChar::toCaseFolded(c);
}

// The upper-case form of an ASCII letter; any other byte as it is.
unsigned char asciiUpper(unsigned char c) { return c >= 'a' && c <= 'z' ? c - 32 : c; }

// One step of a parsed pattern. Each kind but Any takes exactly one character; matchUtf8 handles
// Any itself. parseItems fills the fields by position, so their order matters.
struct PatternItem {
    enum Kind { Literal, One, Digit, Any, Set } kind;
    // For Literal alone, and already folded: `matches` folds only the text's character.
    char32_t ch = 0;
    bool negate = false;
    std::vector<std::pair<char32_t, char32_t>> ranges;

    bool matches(char32_t c) const
    {
        switch (kind) {
        case Literal: return folded(c) == ch;
        case One: return true;
        case Digit: return c >= U'0' && c <= U'9';
        case Any: return true;
        case Set: {
            const char32_t f = folded(c);
            bool in = false;
            // The bounds were folded by parseItems, and the character is tried both folded and as
            // written. Against "[ -a]" (32 to 97), B folds to 98 and falls outside, but as written
            // it is 66 and matches.
            for (const auto& [lo, hi] : ranges)
                in = in || (f >= lo && f <= hi) || (c >= lo && c <= hi);
            return in != negate;
        }
        }
        return false;
    }
};

struct Pattern {
    std::vector<PatternItem> items;
    // Empty when the pattern has any other shape, which sends matchUtf8 to the general matching.
    std::string inner;  // for "*text*" with ASCII text alone: that text in lower case
};

std::vector<PatternItem> parseItems(const char* utf8, size_t size)
{
    // The pattern is decoded whole first, so the index steps below count characters, not bytes.
    std::vector<char32_t> p;
    for (auto* s = reinterpret_cast<const unsigned char*>(utf8), *end = s + size; s < end;)
        p.push_back(nextCodePoint(s, end));
    const auto closeAfter = [&](size_t i) {
        for (size_t j = i + 1; j < p.size(); ++j)
            if (p[j] == U']')
                return j;
        // Zero can mean "no bracket" because a closing one stands at index 1 or later. An unclosed
        // `[` then falls through to the last branch and matches itself.
        return size_t(0);
    };
    std::vector<PatternItem> items;
    for (size_t i = 0; i < p.size(); ++i) {
        const char32_t c = p[i];
        if (c == U'*') {
            // A run of stars becomes one item, so the item after a star is never another star.
            if (items.empty() || items.back().kind != PatternItem::Any)
                items.push_back({PatternItem::Any, 0, false, {}});
        } else if (c == U'?') {
            items.push_back({PatternItem::One, 0, false, {}});
        } else if (c == U'#') {
            items.push_back({PatternItem::Digit, 0, false, {}});
        } else if (const size_t close = c == U'[' ? closeAfter(i) : 0; close > 0) {
            PatternItem set{PatternItem::Set, 0, false, {}};
            size_t j = i + 1;
            // Only a `!` right after the bracket negates. "[!]" leaves a negated set without
            // ranges, which matches any one character.
            if (j < close && p[j] == U'!') {
                set.negate = true;
                ++j;
            }
            if (close == i + 1)  // "[]" matches the empty text: nothing to add
            {
                i = close;
                continue;
            }
            for (; j < close; ++j) {
                char32_t lo = folded(p[j]);
                char32_t hi = lo;
                // A dash makes a range only with a character on both sides inside the brackets:
                // "[a-]" holds `a` and `-`. Bounds in descending order, as in "[z-a]", match
                // nothing.
                if (j + 2 < close && p[j + 1] == U'-') {
                    hi = folded(p[j + 2]);
                    j += 2;
                }
                set.ranges.emplace_back(lo, hi);
            }
            items.push_back(std::move(set));
            i = close;
        } else {
            items.push_back({PatternItem::Literal, folded(c), false, {}});
        }
    }
    return items;
}

// Matches UTF-8 text against a parsed pattern without converting the text: greedy, with
// backtracking to the last `*`. After a `*` followed by a plain ASCII character, the text is
// scanned ahead to the next place that character (or any non-ASCII one) stands.
Pattern parsePattern(const char* utf8, size_t size)
{
    Pattern pattern{parseItems(utf8, size), {}};
    const auto& items = pattern.items;
    // With "*Abc*", `inner` becomes "abc". A lone star gives one item and so leaves it empty.
    if (items.size() >= 3 && items.front().kind == PatternItem::Any && items.back().kind == PatternItem::Any
        && std::all_of(items.begin() + 1, items.end() - 1,
                       [](const PatternItem& i) { return i.kind == PatternItem::Literal && i.ch < 0x80; }))
        for (size_t i = 1; i + 1 < items.size(); ++i)
            pattern.inner += char(items[i].ch);
    return pattern;
}

// "*text*" on ASCII text: a plain search for the lower-case text. Unknown (-1) once a non-ASCII
// byte is met, as such a character may fold to one of the text's; `resume` is then the first place
// a match not yet ruled out can start.
int containsAscii(const unsigned char* t, const unsigned char* end, const std::string& inner, const unsigned char*& resume)
{
    const unsigned char* const begin = t;
    // Needs a non-empty `inner`, which matchUtf8 checks before the call.
    const auto first = static_cast<unsigned char>(inner[0]);
    const unsigned char firstUpper = asciiUpper(first);
    const size_t n = inner.size();
    for (; t < end; ++t) {
        if (*t >= 0x80) {
            // With n = 3 and the first non-ASCII byte at offset 10, `resume` is offset 8: a match
            // starting at 7 or before would end in ASCII bytes already searched.
            resume = size_t(t - begin) >= n - 1 ? t - (n - 1) : begin;  // the bytes before are ASCII
            return -1;
        }
        // The length test also keeps t[k] below within the text.
        if ((*t != first && *t != firstUpper) || size_t(end - t) < n)
            continue;
        size_t k = 1;
        // A candidate cut short by a non-ASCII byte is not a refusal: the outer loop reaches that
        // byte and answers unknown. The Kelvin sign U+212A, for one, folds to `k`.
        while (k < n && t[k] < 0x80 && folded(t[k]) == static_cast<unsigned char>(inner[k]))
            ++k;
        if (k == n)
            return 1;
    }
    return 0;
}

// The whole text must match, not just a part. Empty text skips the loop and matches only an empty
// pattern or a lone star.
bool matchUtf8(const char* utf8, size_t size, const Pattern& pattern)
{
    const auto& p = pattern.items;
    if (!pattern.inner.empty()) {
        const auto* t = reinterpret_cast<const unsigned char*>(utf8);
        const unsigned char* resume = t;
        const int found = containsAscii(t, t + size, pattern.inner, resume);
        if (found >= 0)
            return found == 1;
        size -= size_t(resume - t);  // the pattern begins with `*`: the rest alone decides
        utf8 = reinterpret_cast<const char*>(resume);
    }
    const auto* t = reinterpret_cast<const unsigned char*>(utf8);
    const auto* const end = t + size;
    const auto skipToCandidate = [&](const unsigned char* from, size_t item) {
        // Scanning ahead helps only when an ASCII literal follows the star; for anything else the
        // next character is already a candidate.
        if (item >= p.size() || p[item].kind != PatternItem::Literal || p[item].ch >= 0x80)
            return from;
        const auto want = static_cast<unsigned char>(p[item].ch);
        const unsigned char wantUpper = asciiUpper(want);
        for (; from < end; ++from)
            if (*from == want || *from == wantUpper || *from >= 0x80)
                break;
        return from;
    };
    size_t pi = 0;
    // Only the last star is remembered: the items before it have matched as early as they can, so
    // giving an earlier star more text could not help.
    size_t starP = SIZE_MAX;
    const unsigned char* starT = nullptr;
    while (t < end) {
        if (pi < p.size() && p[pi].kind == PatternItem::Any) {
            starP = pi++;
            t = starT = skipToCandidate(t, pi);
            continue;
        }
        bool matched = false;
        const unsigned char* next = t;
        if (*t < 0x80 && pi < p.size() && p[pi].kind == PatternItem::Literal) {
            // ASCII text against a literal: folding is the ASCII lower case
            ++next;
            matched = folded(*t) == p[pi].ch;
        } else {
            // Text left over after the last item also comes here: it matches nothing, so the last
            // star must take more or the match fails.
            const char32_t c = nextCodePoint(next, end);
            matched = pi < p.size() && p[pi].matches(c);
        }
        if (matched) {
            ++pi;
            t = next;
        } else if (starP != SIZE_MAX) {
            // The star takes one more whole character and the items after it start again. For
            // "*ab" on "aab", `b` fails at offset 1, `starT` moves from 0 to 1, and "ab" then
            // matches to the end.
            pi = starP + 1;
            nextCodePoint(starT, end);
            t = starT = skipToCandidate(starT, pi);
        } else {
            return false;
        }
    }
    // A star left at the end of the pattern matches the empty rest.
    while (pi < p.size() && p[pi].kind == PatternItem::Any)
        ++pi;
    return pi == p.size();
}

// Null stays Null and numbers pass unchanged; other values are read as text by basicVal.
void valFunction(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    switch (sqlite3_value_type(argv[0])) {
    case SQLITE_NULL: sqlite3_result_null(ctx); return;
    case SQLITE_INTEGER: sqlite3_result_int64(ctx, sqlite3_value_int64(argv[0])); return;
    case SQLITE_FLOAT: sqlite3_result_double(ctx, sqlite3_value_double(argv[0])); return;
    default: break;
    }
    // The text is fetched before its byte count, since fetching may convert the value and change
    // that count.
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    const QVariant v = basicVal(QString::fromUtf8(text, sqlite3_value_bytes(argv[0])));
    if (v.typeId() == QMetaType::LongLong)
        sqlite3_result_int64(ctx, v.toLongLong());
    else
        sqlite3_result_double(ctx, v.toDouble());
}

// Serves DAY, MONTH and YEAR; text that gives no valid date yields Null, not an error.
void datePartFunction(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    const QDate date = dateOfIsoText(QString::fromUtf8(text));
    if (!date.isValid()) {
        sqlite3_result_null(ctx);
        return;
    }
    // The user data is a small number stored in the pointer itself, set in registerFunctions: 0
    // day, 1 month, 2 year. It must not be dereferenced.
    const auto part = reinterpret_cast<std::intptr_t>(sqlite3_user_data(ctx));
    sqlite3_result_int(ctx, part == 0 ? date.day() : part == 1 ? date.month() : date.year());
}

void likeFunction(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    // "x LIKE y" calls like(y, x): the pattern comes first. It stays the same for a whole query, so
    // it is parsed once and kept with the statement; the row's text is matched as the engine holds it.
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    auto* pattern = static_cast<Pattern*>(sqlite3_get_auxdata(ctx, 0));
    if (!pattern) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
        pattern = new Pattern(parsePattern(text, size_t(sqlite3_value_bytes(argv[0]))));
        // The engine owns the pattern from here and may delete it even during this call, so the
        // pointer is fetched again before use. It is kept between rows only when the pattern is
        // constant in the statement.
        sqlite3_set_auxdata(ctx, 0, pattern, [](void* p) { delete static_cast<Pattern*>(p); });
        pattern = static_cast<Pattern*>(sqlite3_get_auxdata(ctx, 0));
        if (!pattern) {
            sqlite3_result_error_nomem(ctx);
            return;
        }
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[1]));
    sqlite3_result_int(ctx, matchUtf8(text, size_t(sqlite3_value_bytes(argv[1])), *pattern) ? 1 : 0);
}

}  // namespace

QVariant basicVal(const QString& s)
{
    int i = 0;
    const auto skipBlanks = [&] {
        while (i < s.size() && isBlank(s[i]))
            ++i;
    };
    skipBlanks();
    // The prefix must come before any sign, with its letter directly after the `&`: "-&H10" and "&
    // H10" both give 0.
    if (i + 1 < s.size() && s[i] == u'&') {
        const QChar r = s[i + 1].toUpper();
        if (r == u'H')
            return radixVal(s, i + 2, 16);
        if (r == u'O')
            return radixVal(s, i + 2, 8);
        return qlonglong(0);
    }
    QString number;
    if (i < s.size() && (s[i] == u'-' || s[i] == u'+')) {
        number += s[i++];
    }
    bool digits = false;
    bool point = false;
    bool exponent = false;
    for (; i < s.size(); ++i) {
        const QChar c = s[i];
        if (isBlank(c))
            continue;
        if (c >= u'0' && c <= u'9') {
            number += c;
            digits = true;
        } else if (c == u'.' && !point && !exponent) {
            number += c;
            point = true;
        } else if ((c.toUpper() == u'E' || c.toUpper() == u'D') && digits && !exponent) {
            // An exponent counts only when digits follow (an optional sign between).
            int j = i + 1;
            while (j < s.size() && isBlank(s[j]))
                ++j;
            QString expo = QStringLiteral("e");
            if (j < s.size() && (s[j] == u'-' || s[j] == u'+'))
                expo += s[j++];
            while (j < s.size() && isBlank(s[j]))
                ++j;
            // The number is left as it was before the letter, so "12E" gives the integer 12.
            if (j >= s.size() || !(s[j] >= u'0' && s[j] <= u'9'))
                break;
            number += expo;
            exponent = true;
            // The loop's own step then lands on the first exponent digit. In "1.5 D + 3" the D is
            // at 4 and the digit at 8, so `i` becomes 7 and the text collected ends as "1.5e+3",
            // or 1500.
            i = j - 1;
        } else {
            break;
        }
    }
    if (!digits)
        return qlonglong(0);
    // Whole numbers beyond 64 bits fail toLongLong and fall through to a double, as
    // 9223372036854775808 does.
    if (!point && !exponent) {
        bool ok = false;
        const qlonglong n = number.toLongLong(&ok);
        if (ok)
            return n;
    }
    return number.toDouble();
}

bool likeMatch(const QString& text, const QString& pattern)
{
    // The byte arrays must outlive the match, which reads them in place.
    const QByteArray t = text.toUtf8(), p = pattern.toUtf8();
    return matchUtf8(t.constData(), size_t(t.size()), parsePattern(p.constData(), size_t(p.size())));
}

namespace detail {

void registerFunctions(sqlite3* db)
{
    // Deterministic tells the engine that equal arguments give equal results, so it may compute a
    // constant call once. A function added here must keep to that.
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    struct Def { const char* name; int args; void* data; void (*fn)(sqlite3_context*, int, sqlite3_value**); };
    // Registering "like" with two arguments replaces the engine's own, and with it the LIKE
    // operator. LIKE with ESCAPE calls a three-argument form, which this leaves alone.
    const Def defs[] = {
        {"VAL", 1, nullptr, valFunction},
        {"DAY", 1, reinterpret_cast<void*>(std::intptr_t(0)), datePartFunction},
        {"MONTH", 1, reinterpret_cast<void*>(std::intptr_t(1)), datePartFunction},
        {"YEAR", 1, reinterpret_cast<void*>(std::intptr_t(2)), datePartFunction},
        {"like", 2, nullptr, likeFunction},
    };
    for (const Def& def : defs)
        check(db, sqlite3_create_function_v2(db, def.name, def.args, flags, def.data, def.fn, nullptr, nullptr, nullptr),
              QString::fromLatin1(def.name));
}

}  // namespace detail

}  // namespace dao
