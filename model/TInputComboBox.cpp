#include "TInputComboBox.h"

#include <algorithm>

#include "TMemIniFile.h"

TInputComboBox::TInputComboBox(const TInputComboBox& other) : TInputBase(other) {
    for (int i = 0; i < other.FItems.GetCount(); ++i) {
        FItems.Add(std::make_unique<TInputComboBoxItem>(*other.FItems.Get(i)));
    }
}

void TInputComboBox::SaveToIni(TMemIniFile& ini, const QString& section) const {
    TInputBase::SaveToIni(ini, section);
    const int count = FItems.GetCount();
    ini.WriteString(section, QStringLiteral("ItemCount"), QString::number(unsigned(count)));
    for (int n = 0; n < count; ++n) {
        const TInputComboBoxItem& item = *FItems.Get(n);
        ini.WriteString(section, QStringLiteral("ItemCaption_%1").arg(n), item.Caption);
        ini.WriteString(section, QStringLiteral("ItemValue_%1").arg(n), item.Value);
    }
}

void TInputComboBox::LoadFromIni(const TMemIniFile& ini, const QString& section) {
    FItems.Clear();
    TInputBase::LoadFromIni(ini, section);
    const int32_t count = ini.ReadInteger(section, QStringLiteral("ItemCount"), 0);
    const std::vector<int32_t> keyed = KeyedChoices(ini, section);
    // Every n below the count is a choice, empty when its keys are missing. Past the last
    // key the count alone makes at most MaxChoicesWithoutKeys choices.
    const int64_t lastKeyed = keyed.empty() ? -1 : keyed.back();
    const int64_t end =
        std::min<int64_t>(count, std::max<int64_t>(lastKeyed + 1, MaxChoicesWithoutKeys));
    int64_t next = 0;
    for (const int32_t n : keyed) {
        if (n >= end)
            break;
        // A gap the document cannot pay for ends the list there, so it stays a prefix of
        // the choices the rules make.
        if (!AddEmptyChoices(ini, n - next))
            return;
        AddItem(ini.ReadString(section, QStringLiteral("ItemCaption_%1").arg(n), QString()),
                ini.ReadString(section, QStringLiteral("ItemValue_%1").arg(n), QString()));
        next = int64_t{n} + 1;
    }
    AddEmptyChoices(ini, end - next);
}

std::vector<int32_t> TInputComboBox::KeyedChoices(const TMemIniFile& ini, const QString& section) {
    std::vector<int32_t> keyed = ini.KeyIndexes(section, QStringLiteral("ItemCaption_"));
    const std::vector<int32_t> values = ini.KeyIndexes(section, QStringLiteral("ItemValue_"));
    keyed.insert(keyed.end(), values.begin(), values.end());
    std::sort(keyed.begin(), keyed.end());
    keyed.erase(std::unique(keyed.begin(), keyed.end()), keyed.end());
    return keyed;
}

bool TInputComboBox::AddEmptyChoices(const TMemIniFile& ini, int64_t count) {
    const int64_t granted = ini.GrantUndescribed(count);
    for (int64_t i = 0; i < granted; ++i)
        AddItem(QString(), QString());
    return granted == std::max<int64_t>(count, 0);
}
