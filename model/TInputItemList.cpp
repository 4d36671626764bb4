#include "TInputItemList.h"

#include "TMemIniFile.h"

namespace {
const QString Section = QStringLiteral("InputItem");
}

void TInputItemList::SaveToIni(TMemIniFile& ini) const {
    ini.WriteInteger(Section, QStringLiteral("Count"), GetCount());
    for (int i = 0; i < GetCount(); ++i)
        Get(i)->SaveToIni(ini, Section + QString::number(i));
}

void TInputItemList::LoadFromIni(const TMemIniFile& ini) {
    Clear();
    const int32_t count = ini.ReadInteger(Section, QStringLiteral("Count"), 0);
    // An index without a section gives no item, so only the sections present are read.
    for (const int32_t i : ini.SectionIndexes(Section)) {
        if (i >= count)
            break;
        if (auto item = CreateInputItemFromIni(ini, Section + QString::number(i)))
            Add(std::move(item));
    }
}
