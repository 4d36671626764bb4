#include "TFtpListParser.h"

#include "TCodePage.h"

#include <QRegularExpression>
#include <QStringDecoder>

#include <algorithm>
#include <vector>

namespace {

// "04-27-00  12:09PM  <DIR>  name" and "04-27-2000  09:01  1234  name". Anchored, and no
// two unbounded runs of blanks can share out one run between them, so a line is read in
// linear time however many blanks it holds.
const QRegularExpression DosLine(
    QStringLiteral(R"(^(\d{2})-(\d{2})-(\d{2}|\d{4})\s+(\d{1,2}):(\d{2})(?:\s*([AaPp][Mm]))?)"
                   R"(\s++(<DIR>|\d+)\s+(.+)$)"));

int MonthNumber(const QString& name) {
    static const QStringList months = {
        QStringLiteral("jan"), QStringLiteral("feb"), QStringLiteral("mar"), QStringLiteral("apr"),
        QStringLiteral("may"), QStringLiteral("jun"), QStringLiteral("jul"), QStringLiteral("aug"),
        QStringLiteral("sep"), QStringLiteral("oct"), QStringLiteral("nov"), QStringLiteral("dec")};
    return int(months.indexOf(name.toLower())) + 1;
}

bool NotLater(QDate date, QTime time, const QDateTime& now) {
    return date < now.date() || (date == now.date() && time <= now.time());
}

// "Mon dd hh:mm" names no year: the most recent such moment not later than now. Eight years
// back always reach a 29 February.
QDate DateWithoutYear(int month, int day, QTime time, const QDateTime& now) {
    for (int year = now.date().year(); year >= now.date().year() - 8; --year) {
        const QDate date(year, month, day);
        if (date.isValid() && NotLater(date, time, now))
            return date;
    }
    return {};
}

// The blanks of a listing line: ASCII white space, as servers write it.
bool IsBlank(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\v' || c == u'\f' || c == u'\n';
}

bool IsDigits(QStringView s) {
    return !s.isEmpty() &&
           std::all_of(s.begin(), s.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// The runs of non-blank characters of a line, in order, in one pass.
std::vector<QStringView> Fields(QStringView line) {
    std::vector<QStringView> fields;
    for (qsizetype i = 0; i < line.size();) {
        if (IsBlank(line[i])) {
            ++i;
            continue;
        }
        const qsizetype start = i;
        while (i < line.size() && !IsBlank(line[i]))
            ++i;
        fields.push_back(line.sliced(start, i - start));
    }
    return fields;
}

bool IsMode(QStringView field) {
    static const QString types = QStringLiteral("-bcdlpsDn");
    static const QString modes = QStringLiteral("-rwxsStTlL");
    if (field.size() < 10 || !types.contains(field[0]))
        return false;
    return std::all_of(field.begin() + 1, field.begin() + 10,
                       [](QChar c) { return modes.contains(c); });
}

// A Unix line: type and mode, then links, owner and group as far as present, size (or a
// device's "major, minor"), month, day, year or time, one blank and the name. The fields
// before the size are not counted, so the first place where size and date follow each other
// decides, and each place is tried in constant time: the line is read in linear time.
struct TUnixFields {
    QStringView Mode;
    QStringView Size;  // empty for a device
    QStringView Month;
    QStringView Day;
    QStringView YearOrTime;
    QStringView Name;
};

// The size, device or not, starting at fields[k]: how many fields it takes, or 0.
int SizeFields(const std::vector<QStringView>& fields, size_t k) {
    const QStringView f = fields[k];
    if (IsDigits(f))
        return 1;
    const qsizetype comma = f.indexOf(u',');
    if (comma <= 0 || !IsDigits(f.first(comma)))
        return 0;
    if (comma + 1 < f.size())
        return IsDigits(f.sliced(comma + 1)) ? 1 : 0;
    return k + 1 < fields.size() && IsDigits(fields[k + 1]) ? 2 : 0;
}

bool IsYearOrTime(QStringView f) {
    if (f.size() == 4)
        return IsDigits(f);
    const qsizetype colon = f.indexOf(u':');
    return (colon == 1 || colon == 2) && f.size() == colon + 3 && IsDigits(f.first(colon)) &&
           IsDigits(f.sliced(colon + 1));
}

// The size, month, day and year or time starting at fields[k], with the name behind them.
std::optional<TUnixFields> UnixFieldsAt(const std::vector<QStringView>& fields, size_t k,
                                        QStringView line) {
    const int sizeFields = SizeFields(fields, k);
    const size_t m = k + static_cast<size_t>(sizeFields);
    if (sizeFields == 0 || m + 2 >= fields.size())
        return std::nullopt;
    const QStringView month = fields[m];
    const QStringView day = fields[m + 1];
    const QStringView when = fields[m + 2];
    const bool letters = month.size() == 3 && std::all_of(month.begin(), month.end(), [](QChar c) {
                             return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
                         });
    if (!letters || day.size() > 2 || !IsDigits(day) || !IsYearOrTime(when))
        return std::nullopt;
    // One blank after the year or time; everything behind it is the name.
    const qsizetype nameStart = (when.data() - line.data()) + when.size() + 1;
    if (nameStart >= line.size())
        return std::nullopt;
    const QStringView size = sizeFields == 1 && IsDigits(fields[k]) ? fields[k] : QStringView();
    return TUnixFields{fields[0], size, month, day, when, line.sliced(nameStart)};
}

std::optional<TUnixFields> SplitUnix(QStringView line) {
    const std::vector<QStringView> fields = Fields(line);
    if (fields.size() < 5 || fields[0].data() != line.data() || !IsMode(fields[0]))
        return std::nullopt;
    // The field right after the mode is the size only when no later one can be: a device's
    // "1, 3" there reads as size 3, as listings have always been read here.
    for (size_t k = 2; k + 3 < fields.size(); ++k) {
        if (std::optional<TUnixFields> found = UnixFieldsAt(fields, k, line))
            return found;
    }
    return UnixFieldsAt(fields, 1, line);
}

std::optional<TFtpListEntry> ParseUnix(const QString& line, const QDateTime& now) {
    const std::optional<TUnixFields> f = SplitUnix(line);
    if (!f)
        return std::nullopt;
    const int month = MonthNumber(f->Month.toString());
    const int day = f->Day.toInt();
    if (month == 0)
        return std::nullopt;
    QDate date;
    QTime time(0, 0);
    if (f->YearOrTime.size() == 4) {
        date = QDate(f->YearOrTime.toInt(), month, day);
    } else {
        const qsizetype colon = f->YearOrTime.indexOf(u':');
        time = QTime(f->YearOrTime.first(colon).toInt(), f->YearOrTime.sliced(colon + 1).toInt());
        if (!time.isValid())
            return std::nullopt;
        date = DateWithoutYear(month, day, time, now);
    }
    if (!date.isValid())
        return std::nullopt;

    TFtpListEntry entry;
    entry.Permissions = f->Mode.toString();
    const QChar type = f->Mode[0];
    entry.IsDir = type == u'd';
    entry.Size = f->Size.isEmpty() ? 0 : f->Size.toLongLong();
    entry.ModifiedAt = QDateTime(date, time);
    entry.Name = f->Name.toString();
    if (type == u'l') {
        const qsizetype arrow = entry.Name.indexOf(QStringLiteral(" -> "));
        if (arrow > 0)
            entry.Name.truncate(arrow);
    }
    return entry;
}

std::optional<TFtpListEntry> ParseDos(const QString& line) {
    const QRegularExpressionMatch m = DosLine.match(line);
    if (!m.hasMatch())
        return std::nullopt;
    int year = m.captured(3).toInt();
    if (m.captured(3).size() == 2)
        year += year < 70 ? 2000 : 1900;
    int hour = m.captured(4).toInt();
    const QString half = m.captured(6).toUpper();
    if (!half.isEmpty()) {
        if (hour < 1 || hour > 12)
            return std::nullopt;
        hour = hour % 12 + (half == u"PM" ? 12 : 0);
    }
    const QDate date(year, m.captured(1).toInt(), m.captured(2).toInt());
    const QTime time(hour, m.captured(5).toInt());
    if (!date.isValid() || !time.isValid())
        return std::nullopt;

    TFtpListEntry entry;
    entry.IsDir = m.captured(7) == u"<DIR>";
    entry.Size = entry.IsDir ? 0 : m.captured(7).toLongLong();
    entry.ModifiedAt = QDateTime(date, time);
    entry.Name = m.captured(8);
    return entry;
}

}  // namespace

int TFtpListParser::CodePageOf(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString decoded = utf8.decode(bytes);  // the decoder's error state is the answer
    return utf8.hasError() ? TCodePage::ShiftJis : TCodePage::Utf8;
}

QString TFtpListParser::Decode(const QByteArray& bytes) {
    return TCodePage::Decode(bytes, CodePageOf(bytes));
}

std::optional<TFtpListEntry> TFtpListParser::ParseLine(const QString& line, const QDateTime& now) {
    if (std::optional<TFtpListEntry> entry = ParseUnix(line, now))
        return entry;
    return ParseDos(line);
}

QList<TFtpListEntry> TFtpListParser::Parse(const QByteArray& listing, const QDateTime& now) {
    QList<TFtpListEntry> entries;
    for (QByteArray line : listing.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.size() > MaxLineBytes)
            continue;
        // Each line is decoded on its own: one server may hold names in both encodings.
        if (std::optional<TFtpListEntry> entry = ParseLine(Decode(line), now)) {
            entry->CodePage = CodePageOf(line);
            entries.append(*entry);
        }
    }
    return entries;
}
