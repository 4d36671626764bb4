#include "THtmlTemplateList.h"

#include "TBase64.h"
#include "TMemIniFile.h"
#include "TStringUtility.h"

namespace {
const QString Section = QStringLiteral("HtmlTemplate");
QString EntrySection(int64_t i) {
    return QStringLiteral("HtmlTemplate_") + QString::number(i);
}
}  // namespace

void THtmlTemplateList::SaveToIni(TMemIniFile& ini) const {
    ini.WriteInteger(Section, QStringLiteral("Count"), GetCount());
    for (int i = 0; i < GetCount(); ++i) {
        const THtmlTemplate& t = *Get(i);
        ini.WriteString(EntrySection(i), QStringLiteral("Name"), t.Name);
        ini.WriteInteger(EntrySection(i), QStringLiteral("CharCode"), t.GetCharCode());
        ini.WriteAscii(EntrySection(i), QStringLiteral("Html"), TBase64::Encode(t.Html));
    }
}

void THtmlTemplateList::LoadFromIni(const TMemIniFile& ini) {
    Clear();
    const int32_t count = ini.ReadInteger(Section, QStringLiteral("Count"), 0);
    // An index without a section has no name and is skipped, so only the sections present
    // are read.
    for (const int32_t i : ini.SectionIndexes(QStringLiteral("HtmlTemplate_"))) {
        if (i >= count)
            break;
        const QString name = ini.ReadString(EntrySection(i), QStringLiteral("Name"), QString());
        const int32_t code = ini.ReadInteger(EntrySection(i), QStringLiteral("CharCode"), 0);
        QByteArray html = TStringUtility::Utf8FromBase64(
            ini.ReadStringView(EntrySection(i), QStringLiteral("Html")));
        if (name.isEmpty() || html.isEmpty())
            continue;
        Add(THtmlTemplate::FromUtf8(name, code, std::move(html)));
    }
}
