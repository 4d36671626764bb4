#include "TItemTag.h"

namespace {

// Tag names and keys match without regard to the case of ASCII letters only.
bool SameAsciiNoCase(QStringView text, QLatin1StringView lower) {
    if (text.size() != lower.size()) {
        return false;
    }
    for (qsizetype i = 0; i < text.size(); ++i) {
        char16_t c = text[i].unicode();
        if (c >= u'A' && c <= u'Z') {
            c += u'a' - u'A';
        }
        if (c != lower[i].unicode()) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool TItemTag::IsItemTag(const QString& tagName) {
    return SameAsciiNoCase(tagName, QLatin1StringView("p"));
}

bool TItemTag::IsNameField(const QString& field) {
    const qsizetype equals = field.indexOf(u'=');
    return equals >= 0 &&
           SameAsciiNoCase(QStringView(field).first(equals), QLatin1StringView("name"));
}

QString TItemTag::ItemName(const QStringList& params) {
    for (const QString& field : params) {
        if (IsNameField(field)) {
            return field.mid(field.indexOf(u'=') + 1);
        }
    }
    return {};
}
