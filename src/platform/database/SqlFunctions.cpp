#include "platform/database/SqlFunctions.h"

#include <cmath>
#include <limits>

#include <QDate>

#include <sqlite3.h>

#include "platform/database/DaoPrivate.h"

namespace dao {

namespace {

bool isBlank(QChar c) { return c == u' ' || c == u'\t' || c == u'\n'; }

QVariant radixVal(const QString& s, int i, int radix)
{
    quint64 value = 0;
    bool any = false;
    for (; i < s.size(); ++i) {
        if (isBlank(s[i]))
            continue;
        const char16_t u = s[i].toLower().unicode();
        const int digit = u >= u'0' && u <= u'9' ? u - u'0' : u >= u'a' && u <= u'f' ? u - u'a' + 10 : -1;
        if (digit < 0 || digit >= radix || value > (std::numeric_limits<quint64>::max() >> 4))
            break;
        value = value * radix + digit;
        any = true;
    }
    if (!any)
        return qlonglong(0);
    if (value <= 0xFFFF)
        return qlonglong(qint16(quint16(value)));
    if (value <= 0xFFFFFFFFu)
        return qlonglong(qint32(quint32(value)));
    return qlonglong(value);
}

struct PatternItem {
    enum Kind { Literal, One, Digit, Any, Set } kind;
    char32_t ch = 0;
    bool negate = false;
    std::vector<std::pair<char32_t, char32_t>> ranges;

    bool matches(char32_t c) const
    {
        switch (kind) {
        case Literal: return QChar::toCaseFolded(c) == ch;
        case One: return true;
        case Digit: return c >= U'0' && c <= U'9';
        case Any: return true;
        case Set: {
            const char32_t f = QChar::toCaseFolded(c);
            bool in = false;
            for (const auto& [lo, hi] : ranges)
                in = in || (f >= lo && f <= hi) || (c >= lo && c <= hi);
            return in != negate;
        }
        }
        return false;
    }
};

std::vector<PatternItem> parsePattern(const QList<uint>& p)
{
    std::vector<PatternItem> items;
    for (qsizetype i = 0; i < p.size(); ++i) {
        const char32_t c = p[i];
        if (c == U'*') {
            if (items.empty() || items.back().kind != PatternItem::Any)
                items.push_back({PatternItem::Any, 0, false, {}});
        } else if (c == U'?') {
            items.push_back({PatternItem::One, 0, false, {}});
        } else if (c == U'#') {
            items.push_back({PatternItem::Digit, 0, false, {}});
        } else if (c == U'[' && p.indexOf(U']', i + 1) > i) {
            const qsizetype close = p.indexOf(U']', i + 1);
            PatternItem set{PatternItem::Set, 0, false, {}};
            qsizetype j = i + 1;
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
                char32_t lo = QChar::toCaseFolded(p[j]);
                char32_t hi = lo;
                if (j + 2 < close && p[j + 1] == U'-') {
                    hi = QChar::toCaseFolded(p[j + 2]);
                    j += 2;
                }
                set.ranges.emplace_back(lo, hi);
            }
            items.push_back(std::move(set));
            i = close;
        } else {
            items.push_back({PatternItem::Literal, QChar::toCaseFolded(c), false, {}});
        }
    }
    return items;
}

void valFunction(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    switch (sqlite3_value_type(argv[0])) {
    case SQLITE_NULL: sqlite3_result_null(ctx); return;
    case SQLITE_INTEGER: sqlite3_result_int64(ctx, sqlite3_value_int64(argv[0])); return;
    case SQLITE_FLOAT: sqlite3_result_double(ctx, sqlite3_value_double(argv[0])); return;
    default: break;
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    const QVariant v = basicVal(QString::fromUtf8(text, sqlite3_value_bytes(argv[0])));
    if (v.typeId() == QMetaType::LongLong)
        sqlite3_result_int64(ctx, v.toLongLong());
    else
        sqlite3_result_double(ctx, v.toDouble());
}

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
    const auto part = reinterpret_cast<std::intptr_t>(sqlite3_user_data(ctx));
    sqlite3_result_int(ctx, part == 0 ? date.day() : part == 1 ? date.month() : date.year());
}

void likeFunction(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    // "x LIKE y" calls like(y, x): the pattern comes first.
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const auto text = [](sqlite3_value* v) {
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
    };
    sqlite3_result_int(ctx, likeMatch(text(argv[1]), text(argv[0])) ? 1 : 0);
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
            if (j >= s.size() || !(s[j] >= u'0' && s[j] <= u'9'))
                break;
            number += expo;
            exponent = true;
            i = j - 1;
        } else {
            break;
        }
    }
    if (!digits)
        return qlonglong(0);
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
    const QList<uint> t = text.toUcs4();
    const std::vector<PatternItem> p = parsePattern(pattern.toUcs4());
    // Greedy match with backtracking to the last `*`.
    size_t ti = 0, pi = 0;
    size_t starP = SIZE_MAX, starT = 0;
    while (ti < size_t(t.size())) {
        if (pi < p.size() && p[pi].kind == PatternItem::Any) {
            starP = pi++;
            starT = ti;
        } else if (pi < p.size() && p[pi].matches(t[ti])) {
            ++pi;
            ++ti;
        } else if (starP != SIZE_MAX) {
            pi = starP + 1;
            ti = ++starT;
        } else {
            return false;
        }
    }
    while (pi < p.size() && p[pi].kind == PatternItem::Any)
        ++pi;
    return pi == p.size();
}

namespace detail {

void registerFunctions(sqlite3* db)
{
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    struct Def { const char* name; int args; void* data; void (*fn)(sqlite3_context*, int, sqlite3_value**); };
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
